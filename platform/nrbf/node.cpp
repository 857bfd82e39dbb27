/*
 * Answers every query about a graph value by looking at the index of its variant. The pointer
 * constructors and backReference() check for null before they store anything. The object and array
 * accessors try the owning alternative first and then lock the weak one, so callers see both kinds
 * of edge alike unless they ask isBackReference(). The index constants and the table below must
 * stay in step with the order of alternatives in Node::Value.
 */
#include "platform/nrbf/node.hpp"

#include "platform/nrbf/check.hpp"

#include <utility>

namespace plat::nrbf {

namespace {

// Variant indices of Node::Value, in declaration order.
constexpr std::size_t kFirstPrimitive = 1;
constexpr std::size_t kLastPrimitive = 15;
constexpr std::size_t kString = 16;
constexpr std::size_t kObject = 17;
constexpr std::size_t kArray = 18;
constexpr std::size_t kWeakObject = 19;
constexpr std::size_t kWeakArray = 20;

// Indexed by the variant index itself, so entry 0 stands for the empty alternative and the
// primitives follow at 1 to 15. A new primitive has to be added at the same place here and in
// Node::Value.
constexpr PrimitiveType kPrimitiveOfIndex[] = {
    PrimitiveType::None,   PrimitiveType::Boolean, PrimitiveType::Byte,     PrimitiveType::SByte,
    PrimitiveType::Char,   PrimitiveType::Int16,   PrimitiveType::Int32,    PrimitiveType::Int64,
    PrimitiveType::UInt16, PrimitiveType::UInt32,  PrimitiveType::UInt64,   PrimitiveType::Single,
    PrimitiveType::Double, PrimitiveType::Decimal, PrimitiveType::DateTime, PrimitiveType::TimeSpan,
};

}  // namespace

Node::Node(std::shared_ptr<ClassObject> object) {
  PLAT_NRBF_CHECK(object != nullptr, "Node made from a null class object");
  value_ = std::move(object);
}

Node::Node(std::shared_ptr<ArrayObject> array) {
  PLAT_NRBF_CHECK(array != nullptr, "Node made from a null array");
  value_ = std::move(array);
}

Node Node::backReference(const std::shared_ptr<ClassObject>& object) {
  PLAT_NRBF_CHECK(object != nullptr, "back reference to a null class object");
  Node n;
  n.value_ = std::weak_ptr<ClassObject>(object);
  return n;
}

Node Node::backReference(const std::shared_ptr<ArrayObject>& array) {
  PLAT_NRBF_CHECK(array != nullptr, "back reference to a null array");
  Node n;
  n.value_ = std::weak_ptr<ArrayObject>(array);
  return n;
}

Node::Kind Node::kind() const {
  const std::size_t i = value_.index();
  if (i >= kFirstPrimitive && i <= kLastPrimitive) return Kind::Primitive;
  switch (i) {
    case kString: return Kind::String;
    case kObject:
    case kWeakObject: return Kind::Object;
    case kArray:
    case kWeakArray: return Kind::Array;
    // Index 0 lands here, and so does a reference the reader has not resolved yet, which therefore
    // looks like null.
    default: return Kind::Null;
  }
}

PrimitiveType Node::primitiveType() const {
  const std::size_t i = value_.index();
  // The bound guards the table: strings, pointers and unresolved references have indices beyond
  // its last entry.
  return i <= kLastPrimitive ? kPrimitiveOfIndex[i] : PrimitiveType::None;
}

const std::string* Node::asString() const {
  const auto* s = std::get_if<kString>(&value_);
  return s ? s->get() : nullptr;
}

ClassObject* Node::asObject() const {
  if (const auto* p = std::get_if<kObject>(&value_)) return p->get();
  // The owner keeps the target alive, so the raw pointer outlives the lock.
  if (const auto* w = std::get_if<kWeakObject>(&value_)) return w->lock().get();
  return nullptr;
}

ArrayObject* Node::asArray() const {
  if (const auto* p = std::get_if<kArray>(&value_)) return p->get();
  if (const auto* w = std::get_if<kWeakArray>(&value_)) return w->lock().get();
  return nullptr;
}

std::shared_ptr<ClassObject> Node::shareObject() const {
  if (const auto* p = std::get_if<kObject>(&value_)) return *p;
  // Gives a null pointer once the target is gone; otherwise the result keeps the target alive for
  // the caller.
  if (const auto* w = std::get_if<kWeakObject>(&value_)) return w->lock();
  return nullptr;
}

std::shared_ptr<ArrayObject> Node::shareArray() const {
  if (const auto* p = std::get_if<kArray>(&value_)) return *p;
  if (const auto* w = std::get_if<kWeakArray>(&value_)) return w->lock();
  return nullptr;
}

bool Node::isBackReference() const {
  return value_.index() == kWeakObject || value_.index() == kWeakArray;
}

const void* Node::identity() const {
  // Strings compare by storage, so two separately built nodes with equal text have different
  // identities.
  if (const auto* s = std::get_if<kString>(&value_)) return s->get();
  if (ClassObject* o = asObject()) return o;
  if (ArrayObject* a = asArray()) return a;
  return nullptr;
}

}  // namespace plat::nrbf
