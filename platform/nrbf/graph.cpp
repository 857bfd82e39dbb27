#include "platform/nrbf/graph.hpp"

#include <bit>
#include <cstdint>
#include <unordered_map>
#include <utility>

namespace plat::nrbf {

Node makeObject(std::shared_ptr<const ClassLayout> layout, std::vector<Node> values) {
  return Node(std::make_shared<ClassObject>(std::move(layout), std::move(values)));
}

Node makeValue(std::shared_ptr<const ClassLayout> layout, std::vector<Node> values) {
  auto object = std::make_shared<ClassObject>(std::move(layout), std::move(values));
  object->setValueType(true);
  return Node(std::move(object));
}

Node makeArray(TypeInfo elementType, std::vector<Node> elements) {
  auto array = std::make_shared<ArrayObject>();
  switch (elementType.binaryType) {
    case BinaryType::Primitive: array->record = ArrayRecord::SinglePrimitive; break;
    case BinaryType::String: array->record = ArrayRecord::SingleString; break;
    case BinaryType::Object: array->record = ArrayRecord::SingleObject; break;
    default: array->record = ArrayRecord::Binary; break;
  }
  array->elementType = std::move(elementType);
  array->elements = std::move(elements);
  return Node(std::move(array));
}

Node makeBinaryArray(BinaryArrayType shape, TypeInfo elementType, std::vector<Node> elements) {
  auto array = std::make_shared<ArrayObject>();
  array->record = ArrayRecord::Binary;
  array->shape = shape;
  array->elementType = std::move(elementType);
  array->elements = std::move(elements);
  return Node(std::move(array));
}

const Node* member(const Node& object, std::string_view name) {
  const ClassObject* o = object.asObject();
  return o ? o->member(name) : nullptr;
}

bool fitsType(const TypeInfo& type, const Node& value) {
  switch (type.binaryType) {
    case BinaryType::Primitive: return value.kind() == Node::Kind::Primitive && value.primitiveType() == type.primitive;
    case BinaryType::String: return value.kind() == Node::Kind::Null || value.kind() == Node::Kind::String;
    case BinaryType::StringArray:
    case BinaryType::ObjectArray:
    case BinaryType::PrimitiveArray: {
      if (value.kind() == Node::Kind::Null) return true;
      const ArrayObject* a = value.asArray();
      if (!a) return false;
      if (type.binaryType == BinaryType::StringArray) return a->elementType.binaryType == BinaryType::String;
      if (type.binaryType == BinaryType::ObjectArray) return a->elementType.binaryType == BinaryType::Object;
      return a->elementType.binaryType == BinaryType::Primitive && a->elementType.primitive == type.primitive;
    }
    case BinaryType::Object:
    case BinaryType::SystemClass:
    case BinaryType::Class: return true;
  }
  return false;
}

namespace {

// Floating-point values compare by their bits: NaN equals itself, -0 is not 0.
bool sameBits(float a, float b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}
bool sameBits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

bool samePrimitive(const Node& a, const Node& b) {
  if (a.primitiveType() != b.primitiveType()) return false;
  if (const float* x = a.get<float>()) return sameBits(*x, *b.get<float>());
  if (const double* x = a.get<double>()) return sameBits(*x, *b.get<double>());
  bool equal = false;
  auto compare = [&](auto tag) {
    using T = decltype(tag);
    if (const T* x = a.get<T>()) equal = *x == *b.get<T>();
  };
  compare(bool{});
  compare(std::uint8_t{});
  compare(std::int8_t{});
  compare(Char{});
  compare(std::int16_t{});
  compare(std::int32_t{});
  compare(std::int64_t{});
  compare(std::uint16_t{});
  compare(std::uint32_t{});
  compare(std::uint64_t{});
  compare(Decimal{});
  compare(DateTime{});
  compare(TimeSpan{});
  return equal;
}

}  // namespace

bool sameGraph(const Node& a, const Node& b) {
  // Iterative so that a long chain of objects cannot exhaust the stack.
  std::vector<std::pair<const Node*, const Node*>> work{{&a, &b}};
  std::unordered_map<const void*, const void*> aToB, bToA;
  while (!work.empty()) {
    auto [x, y] = work.back();
    work.pop_back();
    if (x->kind() != y->kind()) return false;
    switch (x->kind()) {
      case Node::Kind::Null: break;
      case Node::Kind::Primitive:
        if (!samePrimitive(*x, *y)) return false;
        break;
      case Node::Kind::String:
        if (*x->asString() != *y->asString()) return false;
        break;
      case Node::Kind::Object:
      case Node::Kind::Array: {
        const void* ix = x->identity();
        const void* iy = y->identity();
        if (!ix || !iy) {  // back references whose targets are gone
          if (ix != iy) return false;
          break;
        }
        auto fx = aToB.find(ix);
        auto fy = bToA.find(iy);
        if (fx != aToB.end() || fy != bToA.end()) {
          if (fx == aToB.end() || fy == bToA.end() || fx->second != iy) return false;
          break;
        }
        aToB.emplace(ix, iy);
        bToA.emplace(iy, ix);
        if (const ClassObject* ox = x->asObject()) {
          const ClassObject* oy = y->asObject();
          if (!(ox->layout() == oy->layout())) return false;
          for (std::size_t i = 0; i < ox->size(); ++i) work.emplace_back(&ox->value(i), &oy->value(i));
        } else {
          const ArrayObject* ax = x->asArray();
          const ArrayObject* ay = y->asArray();
          if (ax->record != ay->record || ax->shape != ay->shape || !(ax->elementType == ay->elementType) ||
              ax->elements.size() != ay->elements.size())
            return false;
          for (std::size_t i = 0; i < ax->elements.size(); ++i) work.emplace_back(&ax->elements[i], &ay->elements[i]);
        }
        break;
      }
    }
  }
  return true;
}

}  // namespace plat::nrbf
