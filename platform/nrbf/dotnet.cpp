#include "platform/nrbf/dotnet.hpp"

#include "platform/nrbf/check.hpp"

#include <limits>

namespace plat::nrbf {

namespace {

constexpr std::string_view kListPrefix = "System.Collections.Generic.List`1[[";
constexpr std::string_view kDictionaryPrefix = "System.Collections.Generic.Dictionary`2[[";

std::string systemName(std::string_view name) {
  return "System." + std::string(name);
}

std::string withCore(std::string name) {
  name += ", ";
  name += kCoreLibrary;
  return name;
}

bool startsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

Node zeroOf(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Boolean: return Node(false);
    case PrimitiveType::Byte: return Node(std::uint8_t{0});
    case PrimitiveType::Char: return Node(Char{});
    case PrimitiveType::Decimal: return Node(Decimal{"0"});
    case PrimitiveType::Double: return Node(0.0);
    case PrimitiveType::Int16: return Node(std::int16_t{0});
    case PrimitiveType::Int32: return Node(std::int32_t{0});
    case PrimitiveType::Int64: return Node(std::int64_t{0});
    case PrimitiveType::SByte: return Node(std::int8_t{0});
    case PrimitiveType::Single: return Node(0.0f);
    case PrimitiveType::TimeSpan: return Node(TimeSpan{});
    case PrimitiveType::DateTime: return Node(DateTime{});
    case PrimitiveType::UInt16: return Node(std::uint16_t{0});
    case PrimitiveType::UInt32: return Node(std::uint32_t{0});
    case PrimitiveType::UInt64: return Node(std::uint64_t{0});
    default: break;
  }
  PLAT_NRBF_CHECK(false, "no zero value for this primitive type");
  return Node();
}

const std::int32_t* int32Member(const ClassObject& o, std::string_view name) {
  const Node* n = o.member(name);
  return n ? n->get<std::int32_t>() : nullptr;
}

// .NET's HashHelpers.GetPrime.
std::int32_t nextPrime(std::int64_t min) {
  static constexpr std::int32_t kPrimes[] = {
      3,      7,       11,      17,      23,      29,      37,      47,      59,      71,      89,      107,
      131,    163,     197,     239,     293,     353,     431,     521,     631,     761,     919,     1103,
      1327,   1597,    1931,    2333,    2801,    3371,    4049,    4861,    5839,    7013,    8419,    10103,
      12143,  14591,   17519,   21023,   25229,   30293,   36353,   43627,   52361,   62851,   75431,   90523,
      108631, 130363,  156437,  187751,  225307,  270371,  324449,  389357,  467237,  560689,  672827,  807403,
      968897, 1162687, 1395263, 1674319, 2009191, 2411033, 2893249, 3471899, 4166287, 4999559, 5999471, 7199369};
  for (std::int32_t p : kPrimes) {
    if (p >= min) return p;
  }
  const auto isPrime = [](std::int64_t n) {
    for (std::int64_t d = 3; d * d <= n; d += 2) {
      if (n % d == 0) return false;
    }
    return true;
  };
  for (std::int64_t i = min | 1; i < std::numeric_limits<std::int32_t>::max(); i += 2) {
    if (isPrime(i) && (i - 1) % 101 != 0) return static_cast<std::int32_t>(i);
  }
  return static_cast<std::int32_t>(min);
}

}  // namespace

std::string qualifiedTypeName(const TypeInfo& type) {
  switch (type.binaryType) {
    case BinaryType::Primitive: return withCore(systemName(primitiveName(type.primitive)));
    case BinaryType::String: return withCore("System.String");
    case BinaryType::Object: return withCore("System.Object");
    case BinaryType::SystemClass: return withCore(type.className);
    case BinaryType::Class: return type.className + ", " + type.library;
    case BinaryType::ObjectArray: return withCore("System.Object[]");
    case BinaryType::StringArray: return withCore("System.String[]");
    case BinaryType::PrimitiveArray: return withCore(systemName(primitiveName(type.primitive)) + "[]");
  }
  return {};
}

TypeInfo arrayTypeOf(const TypeInfo& element) {
  switch (element.binaryType) {
    case BinaryType::Primitive: return TypeInfo::primitiveArray(element.primitive);
    case BinaryType::String: return TypeInfo::stringArray();
    case BinaryType::Object: return TypeInfo::objectArray();
    case BinaryType::SystemClass: return TypeInfo::systemClass(element.className + "[]");
    case BinaryType::Class: return TypeInfo::userClass(element.className + "[]", element.library);
    case BinaryType::ObjectArray: return TypeInfo::systemClass("System.Object[][]");
    case BinaryType::StringArray: return TypeInfo::systemClass("System.String[][]");
    case BinaryType::PrimitiveArray:
      return TypeInfo::systemClass(systemName(primitiveName(element.primitive)) + "[][]");
  }
  return TypeInfo::objectArray();
}

Node makeTypedArray(const TypeInfo& element, std::vector<Node> elements) {
  switch (element.binaryType) {
    case BinaryType::ObjectArray:
    case BinaryType::StringArray:
    case BinaryType::PrimitiveArray: return makeBinaryArray(BinaryArrayType::Jagged, element, std::move(elements));
    default: return makeArray(element, std::move(elements));
  }
}

std::int32_t listCapacity(std::size_t count) {
  if (count == 0) return 0;
  std::size_t capacity = 4;
  while (capacity < count) capacity *= 2;
  PLAT_NRBF_CHECK(capacity <= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()), "list too long");
  return static_cast<std::int32_t>(capacity);
}

Node makeList(std::string_view elementTypeName, const TypeInfo& elementType, std::vector<Node> items) {
  const auto size = static_cast<std::int32_t>(items.size());
  const std::int32_t capacity = listCapacity(items.size());
  items.resize(static_cast<std::size_t>(capacity),
               elementType.binaryType == BinaryType::Primitive ? zeroOf(elementType.primitive) : Node());
  std::string name(kListPrefix);
  name += elementTypeName;
  name += "]]";
  auto layout = makeLayout(std::move(name), {},
                           {{"_items", arrayTypeOf(elementType)},
                            {"_size", TypeInfo::primitiveType(PrimitiveType::Int32)},
                            {"_version", TypeInfo::primitiveType(PrimitiveType::Int32)}});
  return makeObject(std::move(layout), {makeTypedArray(elementType, std::move(items)), Node(size), Node(size)});
}

Node makeList(const TypeInfo& elementType, std::vector<Node> items) {
  return makeList(qualifiedTypeName(elementType), elementType, std::move(items));
}

std::optional<std::vector<Node>> listItems(const Node& list) {
  const ClassObject* o = list.asObject();
  if (!o || !startsWith(o->className(), kListPrefix)) return std::nullopt;
  const Node* items = o->member("_items");
  const std::int32_t* size = int32Member(*o, "_size");
  if (!items || !size || *size < 0) return std::nullopt;
  if (items->isNull()) {
    if (*size != 0) return std::nullopt;
    return std::vector<Node>{};
  }
  const ArrayObject* a = items->asArray();
  if (!a || static_cast<std::size_t>(*size) > a->elements.size()) return std::nullopt;
  return std::vector<Node>(a->elements.begin(), a->elements.begin() + *size);
}

std::int32_t dictionaryHashSize(std::size_t count) {
  if (count == 0) return 0;
  PLAT_NRBF_CHECK(count <= 0x7FEFFFFD, "dictionary too large");
  std::int64_t size = nextPrime(0);
  while (size < static_cast<std::int64_t>(count)) size = nextPrime(2 * size);
  return static_cast<std::int32_t>(size);
}

Node makeDictionary(const TypeInfo& keyType, const TypeInfo& valueType, std::vector<std::pair<Node, Node>> pairs) {
  const std::string key = qualifiedTypeName(keyType);
  const std::string value = qualifiedTypeName(valueType);
  const bool equatable = keyType.binaryType == BinaryType::String || keyType.binaryType == BinaryType::Primitive;
  const std::string comparerName = std::string("System.Collections.Generic.") +
                                   (equatable ? "GenericEqualityComparer`1[[" : "ObjectEqualityComparer`1[[") + key +
                                   "]]";
  const std::string pairName = "System.Collections.Generic.KeyValuePair`2[[" + key + "],[" + value + "]]";

  const auto int32Type = TypeInfo::primitiveType(PrimitiveType::Int32);
  std::vector<MemberInfo> members = {
      {"Version", int32Type}, {"Comparer", TypeInfo::systemClass(comparerName)}, {"HashSize", int32Type}};
  const auto count = static_cast<std::int32_t>(pairs.size());
  std::vector<Node> values = {Node(count), makeObject(makeLayout(comparerName, {}, {}), {}),
                              Node(dictionaryHashSize(pairs.size()))};
  if (!pairs.empty()) {
    auto pairLayout = makeLayout(pairName, {}, {{"key", keyType}, {"value", valueType}});
    std::vector<Node> entries;
    entries.reserve(pairs.size());
    for (auto& [k, v] : pairs) entries.push_back(makeValue(pairLayout, {std::move(k), std::move(v)}));
    members.push_back({"KeyValuePairs", TypeInfo::systemClass(pairName + "[]")});
    values.push_back(makeArray(TypeInfo::systemClass(pairName), std::move(entries)));
  }
  std::string name(kDictionaryPrefix);
  name += key + "],[" + value + "]]";
  return makeObject(makeLayout(std::move(name), {}, std::move(members)), std::move(values));
}

std::optional<std::vector<std::pair<Node, Node>>> dictionaryPairs(const Node& dictionary) {
  const ClassObject* o = dictionary.asObject();
  if (!o || !startsWith(o->className(), kDictionaryPrefix)) return std::nullopt;
  const std::int32_t* hashSize = int32Member(*o, "HashSize");
  if (!hashSize || *hashSize < 0) return std::nullopt;
  const Node* pairs = o->member("KeyValuePairs");
  if (!pairs || pairs->isNull()) {
    if (*hashSize != 0) return std::nullopt;
    return std::vector<std::pair<Node, Node>>{};
  }
  const ArrayObject* a = pairs->asArray();
  if (!a) return std::nullopt;
  std::vector<std::pair<Node, Node>> out;
  out.reserve(a->elements.size());
  for (const Node& e : a->elements) {
    const ClassObject* pair = e.asObject();
    if (!pair) return std::nullopt;
    const Node* k = pair->member("key");
    const Node* v = pair->member("value");
    if (!k || !v || k->isNull()) return std::nullopt;
    out.emplace_back(*k, *v);
  }
  return out;
}

Node makeVersion(std::int32_t major, std::int32_t minor, std::int32_t build, std::int32_t revision) {
  const auto int32Type = TypeInfo::primitiveType(PrimitiveType::Int32);
  auto layout =
      makeLayout("System.Version", {},
                 {{"_Major", int32Type}, {"_Minor", int32Type}, {"_Build", int32Type}, {"_Revision", int32Type}});
  return makeObject(std::move(layout), {Node(major), Node(minor), Node(build), Node(revision)});
}

std::optional<std::array<std::int32_t, 4>> versionParts(const Node& version) {
  const ClassObject* o = version.asObject();
  if (!o || o->className() != "System.Version") return std::nullopt;
  std::array<std::int32_t, 4> parts{};
  const char* names[] = {"_Major", "_Minor", "_Build", "_Revision"};
  for (std::size_t i = 0; i < 4; ++i) {
    const std::int32_t* p = int32Member(*o, names[i]);
    if (!p) return std::nullopt;
    parts[i] = *p;
  }
  return parts;
}

std::shared_ptr<const ClassLayout> enumLayout(std::string typeName, std::string library) {
  return makeLayout(std::move(typeName), std::move(library),
                    {{"value__", TypeInfo::primitiveType(PrimitiveType::Int32)}});
}

Node makeEnum(const std::shared_ptr<const ClassLayout>& layout, std::int32_t value) {
  return makeValue(layout, {Node(value)});
}

Node makeEnum(std::string typeName, std::string library, std::int32_t value) {
  return makeEnum(enumLayout(std::move(typeName), std::move(library)), value);
}

std::optional<std::int32_t> enumValue(const Node& value) {
  const ClassObject* o = value.asObject();
  if (!o) return std::nullopt;
  const std::int32_t* v = int32Member(*o, "value__");
  if (!v) return std::nullopt;
  return *v;
}

}  // namespace plat::nrbf
