#pragma once
// Internal: the check that guards the library against programming errors of
// its callers (a malformed graph given to the writer, a bad index). It stays
// on in release builds because the alternative is writing a corrupt file.
namespace plat::nrbf::detail {

[[noreturn]] void checkFailed(const char* what, const char* file, int line);

}  // namespace plat::nrbf::detail

#define PLAT_NRBF_CHECK(cond, what) \
  ((cond) ? static_cast<void>(0) : ::plat::nrbf::detail::checkFailed((what), __FILE__, __LINE__))
