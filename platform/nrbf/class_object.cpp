#include "platform/nrbf/class_object.hpp"

#include "platform/nrbf/check.hpp"

#include <utility>

namespace plat::nrbf {

std::optional<std::size_t> ClassLayout::indexOf(std::string_view member) const {
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (members[i].name == member) return i;
  }
  return std::nullopt;
}

std::shared_ptr<const ClassLayout> makeLayout(std::string name, std::string library, std::vector<MemberInfo> members) {
  return std::make_shared<const ClassLayout>(ClassLayout{std::move(name), std::move(library), std::move(members)});
}

ClassObject::ClassObject(std::shared_ptr<const ClassLayout> layout) : layout_(std::move(layout)) {
  PLAT_NRBF_CHECK(layout_ != nullptr, "ClassObject needs a layout");
  values_.resize(layout_->members.size());
}

ClassObject::ClassObject(std::shared_ptr<const ClassLayout> layout, std::vector<Node> values)
    : layout_(std::move(layout)), values_(std::move(values)) {
  PLAT_NRBF_CHECK(layout_ != nullptr, "ClassObject needs a layout");
  PLAT_NRBF_CHECK(values_.size() == layout_->members.size(), "ClassObject needs one value per layout member");
}

const Node& ClassObject::value(std::size_t index) const {
  PLAT_NRBF_CHECK(index < values_.size(), "ClassObject member index out of range");
  return values_[index];
}

Node& ClassObject::value(std::size_t index) {
  PLAT_NRBF_CHECK(index < values_.size(), "ClassObject member index out of range");
  return values_[index];
}

const Node* ClassObject::member(std::string_view name) const {
  const auto i = layout_->indexOf(name);
  return i ? &values_[*i] : nullptr;
}

Node* ClassObject::member(std::string_view name) {
  const auto i = layout_->indexOf(name);
  return i ? &values_[*i] : nullptr;
}

}  // namespace plat::nrbf
