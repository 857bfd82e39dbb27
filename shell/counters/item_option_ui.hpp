#pragma once
// ItemOptionUI: the option an equipment item carries, on the shop screen:
// the option type's picture and localized description (from its
// ItemOptionStatic record) and the value as a signed percentage.
#include "data/item_option.hpp"
#include "platform/core/component.hpp"
#include "platform/core/object.hpp"

namespace plat {
class GameObject;
class Image;
class Text;
}  // namespace plat

class ItemOptionUI : public plat::Behaviour {
 public:
  // Shown only while there is an option.
  plat::Ref<plat::GameObject> optionAnchor;
  plat::Ref<plat::Image> optionImage;
  plat::Ref<plat::Text> optionValueText;
  plat::Ref<plat::Text> optionDescText;
  ItemOption itemOption;

  // Stores the option and refreshes.
  void Init(const ItemOption& option);
  // Type None hides optionAnchor. Otherwise shows it with the type's picture
  // (sized to the sprite unless the image keeps its aspect), "+" and the
  // value for a positive value or the value alone ("{0}{1:P0}": +15 %), and
  // the description. A type without a record, a picture or a description
  // leaves that part as it was.
  void Refresh();
};
