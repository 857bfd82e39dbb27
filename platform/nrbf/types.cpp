#include "platform/nrbf/types.hpp"

#include "platform/nrbf/check.hpp"

#include <cstdio>
#include <cstdlib>

namespace plat::nrbf {

namespace detail {

void checkFailed(const char* what, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: plat::nrbf check failed: %s\n", file, line, what);
  std::abort();
}

}  // namespace detail

bool isValuePrimitive(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::Char:
    case PrimitiveType::Decimal:
    case PrimitiveType::Double:
    case PrimitiveType::Int16:
    case PrimitiveType::Int32:
    case PrimitiveType::Int64:
    case PrimitiveType::SByte:
    case PrimitiveType::Single:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime:
    case PrimitiveType::UInt16:
    case PrimitiveType::UInt32:
    case PrimitiveType::UInt64: return true;
    case PrimitiveType::None:
    case PrimitiveType::Null:
    case PrimitiveType::String: break;
  }
  return false;
}

std::string_view primitiveName(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Boolean: return "Boolean";
    case PrimitiveType::Byte: return "Byte";
    case PrimitiveType::Char: return "Char";
    case PrimitiveType::Decimal: return "Decimal";
    case PrimitiveType::Double: return "Double";
    case PrimitiveType::Int16: return "Int16";
    case PrimitiveType::Int32: return "Int32";
    case PrimitiveType::Int64: return "Int64";
    case PrimitiveType::SByte: return "SByte";
    case PrimitiveType::Single: return "Single";
    case PrimitiveType::TimeSpan: return "TimeSpan";
    case PrimitiveType::DateTime: return "DateTime";
    case PrimitiveType::UInt16: return "UInt16";
    case PrimitiveType::UInt32: return "UInt32";
    case PrimitiveType::UInt64: return "UInt64";
    case PrimitiveType::Null: return "Null";
    case PrimitiveType::String: return "String";
    case PrimitiveType::None: break;
  }
  return "None";
}

std::string describeType(const TypeInfo& t) {
  switch (t.binaryType) {
    case BinaryType::Primitive: return std::string(primitiveName(t.primitive));
    case BinaryType::String: return "String";
    case BinaryType::Object: return "Object";
    case BinaryType::SystemClass: return "system class " + t.className;
    case BinaryType::Class: return "class " + t.className;
    case BinaryType::ObjectArray: return "Object[]";
    case BinaryType::StringArray: return "String[]";
    case BinaryType::PrimitiveArray: return std::string(primitiveName(t.primitive)) + "[]";
  }
  return "unknown type";
}

}  // namespace plat::nrbf
