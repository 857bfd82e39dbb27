#pragma once
// What went wrong when a save file, a shipped default or a cloud-form profile
// could not be read or written, and a small result type carrying either the
// value or that error. Messages name the file and the fault, never a key.
#include <string>
#include <utility>
#include <variant>

#include "platform/core/log.hpp"

enum class SaveFileFault {
  Missing,     // no such file or resource
  Unreadable,  // it exists but reading (or writing) it failed
  NoCipher,    // the key or vector is not configured
  Cipher,      // not whole DES blocks, or the padding is wrong: damaged or not ours
  Malformed,   // decrypts, but the object graph is not a well-formed stream
  Foreign,     // a well-formed stream whose root (or body) is not what was asked for
  Invalid,     // the root is right but a member is missing, of the wrong type or absurd
};

// "missing", "unreadable", ...: one word for tables and messages.
const char* SaveFileFaultName(SaveFileFault fault);

struct SaveFileError {
  SaveFileFault fault = SaveFileFault::Malformed;
  std::string message;
};

// Either a value or a SaveFileError. Reading the side that is not there is a
// programming error and aborts with a message.
template <class T>
class [[nodiscard]] SaveFileResult {
 public:
  SaveFileResult(T value) : v_(std::in_place_index<0>, std::move(value)) {}
  SaveFileResult(SaveFileError error) : v_(std::in_place_index<1>, std::move(error)) {}

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { return std::get<0>(checked(true)); }
  const T& value() const& { return std::get<0>(checked(true)); }
  T&& value() && { return std::get<0>(std::move(checked(true))); }
  const SaveFileError& error() const { return std::get<1>(checked(false)); }

  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

 private:
  std::variant<T, SaveFileError>& checked(bool wantValue) {
    check(wantValue);
    return v_;
  }
  const std::variant<T, SaveFileError>& checked(bool wantValue) const {
    check(wantValue);
    return v_;
  }
  void check(bool wantValue) const {
    if (ok() != wantValue) {
      plat::logFatal(wantValue ? "SaveFileResult: value() called on an error"
                               : "SaveFileResult: error() called on a value");
    }
  }

  std::variant<T, SaveFileError> v_;
};
