#pragma once
// One value of an object graph (see graph.hpp for the whole model).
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
#include <string>
#include <variant>

namespace plat::nrbf {

class ClassObject;
struct ArrayObject;

namespace detail {
struct NodeAccess;
}

template <class T>
concept PrimitiveValue = std::same_as<T, bool> || std::same_as<T, std::uint8_t> || std::same_as<T, std::int8_t> ||
    std::same_as<T, Char> || std::same_as<T, std::int16_t> || std::same_as<T, std::int32_t> ||
    std::same_as<T, std::int64_t> || std::same_as<T, std::uint16_t> || std::same_as<T, std::uint32_t> ||
    std::same_as<T, std::uint64_t> || std::same_as<T, float> || std::same_as<T, double> || std::same_as<T, Decimal> ||
    std::same_as<T, DateTime> || std::same_as<T, TimeSpan>;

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
  using Value =
      std::variant<std::monostate, bool, std::uint8_t, std::int8_t, Char, std::int16_t, std::int32_t, std::int64_t,
                   std::uint16_t, std::uint32_t, std::uint64_t, float, double, Decimal, DateTime, TimeSpan,
                   std::shared_ptr<const std::string>, std::shared_ptr<ClassObject>, std::shared_ptr<ArrayObject>,
                   std::weak_ptr<ClassObject>, std::weak_ptr<ArrayObject>, Pending>;
  Value value_;
};

}  // namespace plat::nrbf
