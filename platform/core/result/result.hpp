#pragma once
// The one result type of every layer. An operation that can fail on what it
// is given from outside (a data file, a save file, a reply, the file system,
// the device) returns Result<T>: the value, or an Error that says what
// failed, where and why. Programming errors are assertions, not results.
//
// Header-only and free of the rest of the engine, so that the areas below
// the core (storage, the object-graph format, maths) use it too.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

namespace plat {

// A fault kind that callers branch on, one of an area's own enumeration
// (the save file's Missing, Foreign, Malformed...). Kinds of different
// enumerations never compare equal.
class ErrorKind {
 public:
  constexpr ErrorKind() = default;
  template <class K>
  requires std::is_enum_v<K>
  constexpr ErrorKind(K kind) : domain_(&domainOf<K>), value_(static_cast<int>(kind)) {}

  // No kind was given.
  bool none() const { return domain_ == nullptr; }
  template <class K>
  requires std::is_enum_v<K>
  bool is(K kind) const { return domain_ == &domainOf<K> && value_ == static_cast<int>(kind); }
  // The kind, when it is one of K's.
  template <class K>
  requires std::is_enum_v<K> std::optional<K> as()
  const {
    if (domain_ != &domainOf<K>) return std::nullopt;
    return static_cast<K>(value_);
  }

 private:
  template <class K>
  static constexpr char domainOf = 0;
  const char* domain_ = nullptr;
  int value_ = 0;
};

// What failed, where and why. Every text shown or logged about a failure is
// made from these parts by message(), so they read alike everywhere.
struct Error {
  std::string what;   // the operation that failed, "cannot start xdg-open"; may be empty
  std::string where;  // the place: a file, a field in a file, a key, "offset 12"; may be empty
  std::string why;    // the cause, "expected a number"
  ErrorKind kind;     // for callers that branch on the fault; none unless the area has kinds

  Error() = default;
  Error(std::string what, std::string where, std::string why, ErrorKind kind = {})
      : what(std::move(what)), where(std::move(where)), why(std::move(why)), kind(kind) {}
  // Only the cause, or the place and the cause.
  static Error because(std::string why, ErrorKind kind = {}) { return Error({}, {}, std::move(why), kind); }
  static Error at(std::string where, std::string why, ErrorKind kind = {}) {
    return Error({}, std::move(where), std::move(why), kind);
  }

  template <class K>
  requires std::is_enum_v<K>
  bool is(K k) const { return kind.is(k); }

  // The parts that are set, in the order what, where, why, joined by ": ".
  std::string message() const {
    std::string out;
    for (const std::string* part : {&what, &where, &why}) {
      if (part->empty()) continue;
      if (!out.empty()) out += ": ";
      out += *part;
    }
    return out;
  }

  // The same fault seen from outside: `place` goes before the place it
  // names (a field's error becomes the object's, then the file's).
  Error in(std::string_view place) && {
    if (!place.empty()) where = where.empty() ? std::string(place) : std::string(place) + ": " + where;
    return std::move(*this);
  }
  Error in(std::string_view place) const& { return Error(*this).in(place); }
};

namespace detail {
[[noreturn]] inline void badResultAccess(const char* what, const std::string& message) {
  std::fprintf(stderr, "plat::Result: %s%s%s\n", what, message.empty() ? "" : ": ", message.c_str());
  std::abort();
}
template <class E>
std::string messageOf(const E& e) {
  if constexpr (requires { e.message(); })
    return e.message();
  else
    return {};
}
}  // namespace detail

// Either a value or an error. Reading the side that is not there is a
// programming error and aborts with a message.
template <class T, class E = Error>
class [[nodiscard]] Result {
 public:
  template <class U = T>
  requires(std::is_constructible_v<T, U&&> && !std::is_same_v<std::remove_cvref_t<U>, Result> &&
           !std::is_same_v<std::remove_cvref_t<U>, E>) Result(U&& value)
      : v_(std::in_place_index<0>, std::forward<U>(value)) {}
  Result(E error) : v_(std::in_place_index<1>, std::move(error)) {}

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { return std::get<0>(checked(true)); }
  const T& value() const& { return std::get<0>(checked(true)); }
  T&& value() && { return std::get<0>(std::move(checked(true))); }
  const E& error() const& { return std::get<1>(checked(false)); }
  E&& error() && { return std::get<1>(std::move(checked(false))); }
  // The value, or `fallback` on an error.
  template <class U>
  T valueOr(U&& fallback) const& {
    return ok() ? std::get<0>(v_) : static_cast<T>(std::forward<U>(fallback));
  }

  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T&& operator*() && { return std::move(*this).value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

 private:
  std::variant<T, E>& checked(bool wantValue) {
    check(wantValue);
    return v_;
  }
  const std::variant<T, E>& checked(bool wantValue) const {
    check(wantValue);
    return v_;
  }
  void check(bool wantValue) const {
    if (ok() == wantValue) return;
    if (wantValue) detail::badResultAccess("value() called on an error", detail::messageOf(std::get<1>(v_)));
    detail::badResultAccess("error() called on a value", {});
  }

  std::variant<T, E> v_;
};

// Success without a value, or an error. A default-made result is a success.
template <class E>
class [[nodiscard]] Result<void, E> {
 public:
  Result() = default;
  Result(E error) : error_(std::move(error)) {}

  bool ok() const { return !error_.has_value(); }
  explicit operator bool() const { return ok(); }
  const E& error() const& {
    if (!error_) detail::badResultAccess("error() called on a success", {});
    return *error_;
  }
  E&& error() && {
    if (!error_) detail::badResultAccess("error() called on a success", {});
    return std::move(*error_);
  }

 private:
  std::optional<E> error_;
};

}  // namespace plat
