#pragma once
// A class instance of an object graph and the metadata it shares with the
// other instances of its class.
#include "platform/nrbf/node.hpp"
#include "platform/nrbf/types.hpp"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat::nrbf {

// One member of a class: its name and declared type.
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

std::shared_ptr<const ClassLayout> makeLayout(std::string name, std::string library, std::vector<MemberInfo> members);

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

  // Whether the object is an instance of a value type (a .NET struct or
  // enumeration). The writer writes such an object in place, with an id
  // below zero, wherever its slot declares a type, and boxes it (a record of
  // its own with an id above zero, like any object) in a slot declared
  // Object, as .NET does. A value is written in full at every place it
  // appears: it is never shared. The reader marks each object that a stream
  // wrote in place with an id below zero.
  bool isValueType() const { return valueType_; }
  void setValueType(bool valueType) { valueType_ = valueType; }

 private:
  std::shared_ptr<const ClassLayout> layout_;
  std::vector<Node> values_;
  bool valueType_ = false;
};

}  // namespace plat::nrbf
