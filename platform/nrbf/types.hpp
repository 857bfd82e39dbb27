#pragma once
// The enumerations of the .NET Remoting Binary Format and the small value
// types that carry its primitives.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// The same aliases as platform/crypto/bytes.hpp; repeating an alias of the
// same type is allowed, so either header may come first.
using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

}  // namespace plat

namespace plat::nrbf {

// First byte of every record except an untyped primitive member value.
enum class RecordType : std::uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
  MethodCall = 21,
  MethodReturn = 22,
};

// How a member (or an array element) is typed in a class record.
enum class BinaryType : std::uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

// None is not a stream value; it marks "no primitive type" in TypeInfo.
enum class PrimitiveType : std::uint8_t {
  None = 0,
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
  Null = 17,
  String = 18,
};

// Shapes of the general array record. Only the rank-1 shapes without lower
// bounds (Single, Jagged) are read and written.
enum class BinaryArrayType : std::uint8_t {
  Single = 0,
  Jagged = 1,
  Rectangular = 2,
  SingleOffset = 3,
  JaggedOffset = 4,
  RectangularOffset = 5,
};

// True for the primitive types that can be a member value: every one except
// None, Null and String.
bool isValuePrimitive(PrimitiveType type);
// "Int32", "DateTime"...: the .NET name without the "System." prefix.
std::string_view primitiveName(PrimitiveType type);

// A .NET char: one UTF-16 code unit in .NET, a Unicode scalar value here,
// written as its UTF-8 encoding.
struct Char {
  char32_t value = 0;
  bool operator==(const Char&) const = default;
};

// A .NET decimal in its invariant text form ("-12.50"), as the format stores it.
struct Decimal {
  std::string text;
  bool operator==(const Decimal&) const = default;
};

enum class DateTimeKind : std::uint8_t { Unspecified = 0, Utc = 1, Local = 2, LocalAmbiguous = 3 };

// A .NET DateTime: 100 ns ticks since 0001-01-01 in the low 62 bits of the
// stored value, the kind in the top 2 bits.
struct DateTime {
  std::int64_t ticks = 0;
  DateTimeKind kind = DateTimeKind::Unspecified;
  bool operator==(const DateTime&) const = default;

  static constexpr std::int64_t kMaxTicks = 3155378975999999999;  // 9999-12-31 23:59:59.9999999
  static constexpr std::int64_t kUnixEpochTicks = 621355968000000000;
  static constexpr std::int64_t kTicksPerSecond = 10000000;
};

// A .NET TimeSpan: signed 100 ns ticks.
struct TimeSpan {
  std::int64_t ticks = 0;
  bool operator==(const TimeSpan&) const = default;
};

// The declared type of a member or of the elements of an array: the binary
// type plus its additional information (the primitive type of Primitive and
// PrimitiveArray, the class name of SystemClass and Class, and the library of
// Class).
struct TypeInfo {
  BinaryType binaryType = BinaryType::Object;
  PrimitiveType primitive = PrimitiveType::None;
  std::string className;
  std::string library;

  static TypeInfo primitiveType(PrimitiveType type) { return {BinaryType::Primitive, type, {}, {}}; }
  static TypeInfo stringType() { return {BinaryType::String, PrimitiveType::None, {}, {}}; }
  static TypeInfo objectType() { return {BinaryType::Object, PrimitiveType::None, {}, {}}; }
  static TypeInfo systemClass(std::string name) {
    return {BinaryType::SystemClass, PrimitiveType::None, std::move(name), {}};
  }
  static TypeInfo userClass(std::string name, std::string library) {
    return {BinaryType::Class, PrimitiveType::None, std::move(name), std::move(library)};
  }
  static TypeInfo objectArray() { return {BinaryType::ObjectArray, PrimitiveType::None, {}, {}}; }
  static TypeInfo stringArray() { return {BinaryType::StringArray, PrimitiveType::None, {}, {}}; }
  static TypeInfo primitiveArray(PrimitiveType type) { return {BinaryType::PrimitiveArray, type, {}, {}}; }

  bool operator==(const TypeInfo&) const = default;
};

// "Int32", "String[]", "class SeasonData"...: for messages.
std::string describeType(const TypeInfo& type);

}  // namespace plat::nrbf
