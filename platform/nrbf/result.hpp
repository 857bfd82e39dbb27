#pragma once
// The error value of the NRBF reader and a small expected-like result type.
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <variant>

namespace plat::nrbf {

// What was wrong with a stream, and where: `offset` is the byte offset in the
// input at which the fault was found.
struct Error {
  std::size_t offset = 0;
  std::string message;

  // "offset N: message", for logs and error dialogs.
  std::string describe() const { return "offset " + std::to_string(offset) + ": " + message; }
};

// Either a value or an Error. Reading the side that is not there is a
// programming error and aborts with a message.
template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : v_(std::in_place_index<0>, std::move(value)) {}
  Result(Error error) : v_(std::in_place_index<1>, std::move(error)) {}

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { return std::get<0>(checked(true)); }
  const T& value() const& { return std::get<0>(checked(true)); }
  T&& value() && { return std::get<0>(std::move(checked(true))); }
  const Error& error() const { return std::get<1>(checked(false)); }

  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

 private:
  std::variant<T, Error>& checked(bool wantValue) {
    check(wantValue);
    return v_;
  }
  const std::variant<T, Error>& checked(bool wantValue) const {
    check(wantValue);
    return v_;
  }
  void check(bool wantValue) const {
    if (ok() != wantValue) {
      std::fputs(wantValue ? "plat::nrbf::Result: value() called on an error\n"
                           : "plat::nrbf::Result: error() called on a value\n",
                 stderr);
      std::abort();
    }
  }

  std::variant<T, Error> v_;
};

}  // namespace plat::nrbf
