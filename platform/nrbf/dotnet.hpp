#pragma once
// The standard .NET Framework 4 types a save file holds, laid out as .NET's
// own serialiser writes them, and the readers that take them apart again:
// List<T>, Dictionary<TKey,TValue>, System.Version and enumerations. DateTime
// and TimeSpan need no helper: they are primitives (Node(DateTime{...})).
//
// The readers take graphs from files, so they check the shape they rely on
// and return std::nullopt when it is not there.
#include "platform/nrbf/graph.hpp"
#include "platform/nrbf/types.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plat::nrbf {

// The library every system class belongs to.
inline constexpr std::string_view kCoreLibrary =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

// The assembly-qualified name of a type as it appears inside a generic type
// name: "System.String, mscorlib, ...", "SeasonData, Assembly-CSharp, ...".
std::string qualifiedTypeName(const TypeInfo& type);

// How a member declares an array of `element`: String[] for strings, a
// primitive array for primitives, Object[] for objects, "Name[]" of the same
// class kind for classes, and "System.X[][]" (a system class) for arrays.
TypeInfo arrayTypeOf(const TypeInfo& element);

// An array of `element` written the way .NET writes it (compact records for
// primitives, strings and objects; the general record otherwise, Jagged for
// arrays of arrays).
Node makeTypedArray(const TypeInfo& element, std::vector<Node> elements);

// The capacity of a List<T> filled by Add from empty: 0, then 4, doubling.
std::int32_t listCapacity(std::size_t count);

// System.Collections.Generic.List`1[[elementTypeName]] with members _items
// (an array of listCapacity(items.size()) entries, the unused tail null or
// zero), _size and _version (the number of Adds, items.size()).
Node makeList(std::string_view elementTypeName, const TypeInfo& elementType, std::vector<Node> items);
// The same with the name given by qualifiedTypeName(elementType).
Node makeList(const TypeInfo& elementType, std::vector<Node> items);
// The first _size entries of _items; nullopt when `list` is not a List`1
// object or its members do not agree.
std::optional<std::vector<Node>> listItems(const Node& list);

// The bucket count of a Dictionary filled by Add from empty: 0 when empty,
// else .NET's prime sequence 3, 7, 17, 37, 89, 197, 431, ... up to the first
// that holds `count`.
std::int32_t dictionaryHashSize(std::size_t count);

// System.Collections.Generic.Dictionary`2[[K],[V]] with members Version (the
// number of Adds), Comparer (GenericEqualityComparer`1[[K]], a class without
// members, for string and primitive keys; ObjectEqualityComparer`1[[K]] for
// other keys), HashSize (dictionaryHashSize) and KeyValuePairs (an array of
// KeyValuePair`2[[K],[V]] values, with members key and value). Like .NET, an
// empty dictionary has no KeyValuePairs member at all.
Node makeDictionary(const TypeInfo& keyType, const TypeInfo& valueType, std::vector<std::pair<Node, Node>> pairs);
// The key/value pairs in stored order; nullopt when `dictionary` is not a
// Dictionary`2 object or its members do not agree (a pair without a key, a
// missing KeyValuePairs with a non-zero HashSize...).
std::optional<std::vector<std::pair<Node, Node>>> dictionaryPairs(const Node& dictionary);

// System.Version with _Major, _Minor, _Build and _Revision; .NET stores -1 for
// a part that was not given.
Node makeVersion(std::int32_t major, std::int32_t minor, std::int32_t build = -1, std::int32_t revision = -1);
std::optional<std::array<std::int32_t, 4>> versionParts(const Node& version);

// An enumeration value: a value object of the enum type with one Int32 member
// value__. A member holding it is declared TypeInfo::userClass(typeName,
// library) (or systemClass for a system enum, with `library` empty).
Node makeEnum(std::string typeName, std::string library, std::int32_t value);
// The same with a layout made once by enumLayout, for code that writes many
// values of one enum (each makeEnum above makes a layout of its own, which
// the writer then has to compare).
std::shared_ptr<const ClassLayout> enumLayout(std::string typeName, std::string library);
Node makeEnum(const std::shared_ptr<const ClassLayout>& layout, std::int32_t value);
std::optional<std::int32_t> enumValue(const Node& value);

}  // namespace plat::nrbf
