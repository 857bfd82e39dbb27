#pragma once
// One argument of a composite format: a number, a flag or a text, kept with
// its own type because the type decides how a format string applies (an
// integer accepts "D2" and "X", a float formats to its own shortest text).
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace plat::text {

class Arg {
 public:
  using Value = std::variant<int64_t, uint64_t, double, float, bool, std::string>;

  Arg(bool v) : value_(v) {}
  // A single character is text, as in the game's own strings.
  Arg(char c) : value_(std::string(1, c)) {}
  template <class T>
  requires(std::integral<T>&& std::is_signed_v<T> && !std::same_as<T, char> && !std::same_as<T, bool>) Arg(T v)
      : value_(static_cast<int64_t>(v)) {}
  template <class T>
  requires(std::integral<T>&& std::is_unsigned_v<T> && !std::same_as<T, char> && !std::same_as<T, bool>) Arg(T v)
      : value_(static_cast<uint64_t>(v)) {}
  Arg(double v) : value_(v) {}
  Arg(float v) : value_(v) {}
  Arg(std::string v) : value_(std::move(v)) {}
  Arg(std::string_view v) : value_(std::string(v)) {}
  Arg(const char* v) : value_(std::string(v ? v : "")) {}

  const Value& value() const { return value_; }

 private:
  Value value_;
};

}  // namespace plat::text
