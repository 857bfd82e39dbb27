#pragma once
// The object graph that the NRBF reader produces and the writer consumes.
//
// A Node is a value: null, a primitive, a string, a class object or an array.
// Primitives and strings are held by value (strings are immutable and shared
// when copied); class objects and arrays are held by std::shared_ptr, so one
// object can appear in several places and the writer emits it once and refers
// to it afterwards.
//
// Cycles: an edge that closes a cycle must be a back reference
// (Node::backReference), which does not own its target; otherwise the cycle
// leaks. The reader makes exactly the edges that close a cycle into back
// references, so a graph it returns is freed with its root. A back reference
// stays valid while the graph's owning edges keep the target alive.
#include "platform/nrbf/types.hpp"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace plat::nrbf {

class ClassObject;
struct ArrayObject;

namespace detail {
struct NodeAccess;
}

template <class T>
concept PrimitiveValue =
    std::same_as<T, bool> || std::same_as<T, std::uint8_t> || std::same_as<T, std::int8_t> ||
    std::same_as<T, Char> || std::same_as<T, std::int16_t> || std::same_as<T, std::int32_t> ||
    std::same_as<T, std::int64_t> || std::same_as<T, std::uint16_t> ||
    std::same_as<T, std::uint32_t> || std::same_as<T, std::uint64_t> || std::same_as<T, float> ||
    std::same_as<T, double> || std::same_as<T, Decimal> || std::same_as<T, DateTime> ||
    std::same_as<T, TimeSpan>;

class Node {
 public:
  enum class Kind : std::uint8_t { Null, Primitive, String, Object, Array };

  Node() = default;  // null
  explicit Node(bool v) : value_(v) {}
  explicit Node(std::uint8_t v) : value_(v) {}
  explicit Node(std::int8_t v) : value_(v) {}
  explicit Node(Char v) : value_(v) {}
  explicit Node(std::int16_t v) : value_(v) {}
  explicit Node(std::int32_t v) : value_(v) {}
  explicit Node(std::int64_t v) : value_(v) {}
  explicit Node(std::uint16_t v) : value_(v) {}
  explicit Node(std::uint32_t v) : value_(v) {}
  explicit Node(std::uint64_t v) : value_(v) {}
  explicit Node(float v) : value_(v) {}
  explicit Node(double v) : value_(v) {}
  explicit Node(Decimal v) : value_(std::move(v)) {}
  explicit Node(DateTime v) : value_(v) {}
  explicit Node(TimeSpan v) : value_(v) {}
  explicit Node(std::string v) : value_(std::make_shared<const std::string>(std::move(v))) {}
  explicit Node(const char* v) : Node(std::string(v)) {}
  explicit Node(std::shared_ptr<ClassObject> object);
  explicit Node(std::shared_ptr<ArrayObject> array);

  // A reference that does not own its target: use it for the edge that
  // closes a cycle.
  static Node backReference(const std::shared_ptr<ClassObject>& object);
  static Node backReference(const std::shared_ptr<ArrayObject>& array);

  Kind kind() const;
  bool isNull() const { return kind() == Kind::Null; }
  // PrimitiveType::None unless the node is a primitive.
  PrimitiveType primitiveType() const;
  // The primitive of exactly type T, or nullptr.
  template <PrimitiveValue T>
  const T* get() const {
    return std::get_if<T>(&value_);
  }
  const std::string* asString() const;
  // The class object or array, or nullptr when the node is something else or
  // a back reference whose target is gone.
  ClassObject* asObject() const;
  ArrayObject* asArray() const;
  std::shared_ptr<ClassObject> shareObject() const;
  std::shared_ptr<ArrayObject> shareArray() const;
  bool isBackReference() const;
  // Address of the class object, array or string storage; equal for nodes
  // that share one object. nullptr for null and primitives.
  const void* identity() const;

 private:
  friend struct detail::NodeAccess;
  struct Pending {  // a reference the reader has not resolved yet
    std::int32_t id;
    std::size_t offset;
  };
  using Value = std::variant<std::monostate, bool, std::uint8_t, std::int8_t, Char, std::int16_t,
                             std::int32_t, std::int64_t, std::uint16_t, std::uint32_t,
                             std::uint64_t, float, double, Decimal, DateTime, TimeSpan,
                             std::shared_ptr<const std::string>, std::shared_ptr<ClassObject>,
                             std::shared_ptr<ArrayObject>, std::weak_ptr<ClassObject>,
                             std::weak_ptr<ArrayObject>, Pending>;
  Value value_;
};

struct MemberInfo {
  std::string name;
  TypeInfo type;
  bool operator==(const MemberInfo&) const = default;
};

// The metadata of a class record: shared by every object of the class, and
// immutable once shared.
struct ClassLayout {
  std::string name;     // "UserData", "System.Version", "MissionData+MissionType"
  std::string library;  // assembly name; empty for a system class (mscorlib)
  std::vector<MemberInfo> members;

  bool isSystem() const { return library.empty(); }
  // Index of the first member with that name.
  std::optional<std::size_t> indexOf(std::string_view member) const;
  bool operator==(const ClassLayout&) const = default;
};

std::shared_ptr<const ClassLayout> makeLayout(std::string name, std::string library,
                                              std::vector<MemberInfo> members);

// One instance of a class: a layout and one value per layout member.
class ClassObject {
 public:
  // Every value starts null. `layout` must not be null.
  explicit ClassObject(std::shared_ptr<const ClassLayout> layout);
  // `values` must have one entry per member of `layout`.
  ClassObject(std::shared_ptr<const ClassLayout> layout, std::vector<Node> values);

  const ClassLayout& layout() const { return *layout_; }
  const std::shared_ptr<const ClassLayout>& sharedLayout() const { return layout_; }
  const std::string& className() const { return layout_->name; }
  std::size_t size() const { return values_.size(); }
  const Node& value(std::size_t index) const;
  Node& value(std::size_t index);
  const std::vector<Node>& values() const { return values_; }
  // The value of the first member with that name, or nullptr.
  const Node* member(std::string_view name) const;
  Node* member(std::string_view name);

 private:
  std::shared_ptr<const ClassLayout> layout_;
  std::vector<Node> values_;
};

// Which record an array is written with.
enum class ArrayRecord : std::uint8_t {
  SinglePrimitive,  // elementType is Primitive; elements are primitives of that type
  SingleString,     // elementType is String; elements are strings or null
  SingleObject,     // elementType is Object; elements are anything
  Binary,           // general record: shape Single or Jagged, any elementType
};

struct ArrayObject {
  ArrayRecord record = ArrayRecord::SingleObject;
  BinaryArrayType shape = BinaryArrayType::Single;  // Binary only
  TypeInfo elementType = TypeInfo::objectType();
  std::vector<Node> elements;
};

// A class object node.
Node makeObject(std::shared_ptr<const ClassLayout> layout, std::vector<Node> values);
// A single-dimension array of that element type, written with the compact
// record when there is one (primitive, string, object elements) and the
// general record otherwise.
Node makeArray(TypeInfo elementType, std::vector<Node> elements);
// An array written with the general record.
Node makeBinaryArray(BinaryArrayType shape, TypeInfo elementType, std::vector<Node> elements);

// The member's value when `object` is a class object that has it, else nullptr.
const Node* member(const Node& object, std::string_view name);

// Whether `value` may be stored where `type` is declared: a primitive slot
// takes a primitive of exactly its type; a string slot a string or null; an
// array slot null or an array of the matching element type; an object or
// class slot anything.
bool fitsType(const TypeInfo& type, const Node& value);

// Whether two graphs have the same shape: equal primitives (floating point by
// bits), equal strings, class objects of equal layout with equal values,
// arrays of equal record, shape, element type and elements, and the same
// pattern of sharing (an object shared in one graph is shared at the same
// places in the other). Back references count as ordinary edges.
bool sameGraph(const Node& a, const Node& b);

}  // namespace plat::nrbf
