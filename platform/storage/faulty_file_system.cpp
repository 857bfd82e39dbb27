#include "platform/storage/faulty_file_system.hpp"

#include <algorithm>
#include <cassert>

namespace plat::storage {

namespace {

constexpr const char* kInjected = "injected failure";

// "cannot read: /path: injected failure"
Error injected(const char* what, const std::filesystem::path& path) {
  return Error(what, path.string(), kInjected);
}

}  // namespace

void FaultyFileSystem::failNext(Op op, int n) {
  assert(n >= 1 && "FaultyFileSystem::failNext counts calls from 1");
  failAt_[index(op)].insert(calls_[index(op)] + n);
}

void FaultyFileSystem::failPath(Op op, const std::filesystem::path& path) {
  failPaths_[index(op)].push_back(path.lexically_normal());
}

void FaultyFileSystem::clearFailures() {
  for (auto& s : failAt_) s.clear();
  for (auto& p : failPaths_) p.clear();
}

bool FaultyFileSystem::shouldFail(Op op, const std::filesystem::path& a, const std::filesystem::path& b) {
  const std::size_t i = index(op);
  const int call = ++calls_[i];
  bool fail = false;
  if (auto it = failAt_[i].find(call); it != failAt_[i].end()) {
    failAt_[i].erase(it);
    fail = true;
  }
  const auto& paths = failPaths_[i];
  const auto matches = [&](const std::filesystem::path& p) {
    return !p.empty() && std::find(paths.begin(), paths.end(), p.lexically_normal()) != paths.end();
  };
  return fail || matches(a) || matches(b);
}

Result<Bytes> FaultyFileSystem::readAll(const std::filesystem::path& path) {
  if (shouldFail(Op::Read, path)) return injected("cannot read", path);
  return inner_.readAll(path);
}

Result<void> FaultyFileSystem::writeAll(const std::filesystem::path& path, ByteView data) {
  if (shouldFail(Op::Write, path)) {
    if (tornWrites_) (void)inner_.writeAll(path, data.first(data.size() / 2));
    return injected("cannot write", path);
  }
  return inner_.writeAll(path, data);
}

Result<void> FaultyFileSystem::remove(const std::filesystem::path& path) {
  if (shouldFail(Op::Remove, path)) return injected("cannot remove", path);
  return inner_.remove(path);
}

Result<void> FaultyFileSystem::rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (shouldFail(Op::Rename, from, to)) return Error("cannot rename", from.string() + " to " + to.string(), kInjected);
  return inner_.rename(from, to);
}

bool FaultyFileSystem::exists(const std::filesystem::path& path) {
  if (shouldFail(Op::Exists, path)) return false;
  return inner_.exists(path);
}

Result<void> FaultyFileSystem::createDirectories(const std::filesystem::path& path) {
  if (shouldFail(Op::CreateDirectories, path)) return injected("cannot create directory", path);
  return inner_.createDirectories(path);
}

}  // namespace plat::storage
