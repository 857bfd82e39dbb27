#include "shell/counters/item_option_ui.hpp"

#include <string>

#include "core/sprite_provider.hpp"
#include "data/item_option_static.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/i18n/localization.hpp"
#include "platform/render/sprite.hpp"
#include "platform/text/format.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

void ItemOptionUI::Init(const ItemOption& option) {
  itemOption = option;
  Refresh();
}

void ItemOptionUI::Refresh() {
  plat::GameObject* anchor = optionAnchor.get();
  if (itemOption.optionType == ItemOption::OptionType::None) {
    if (anchor) anchor->setActive(false);
    return;
  }
  if (anchor) anchor->setActive(true);
  const float v = itemOption.optionValue;
  if (plat::Text* text = optionValueText.get()) text->text = plat::text::format("{0}{1:P0}", v > 0 ? "+" : "", v);

  const ItemOptionStatic* record = ItemOptionStatic::Find(itemOption.optionType);
  if (!record) {
    const char* name = OptionTypeName(itemOption.optionType);
    plat::currentLog().writeOnce(
        plat::LogLevel::Warning,
        "ItemOptionUI: no ItemOptionStatic for the option type '" +
            (*name ? std::string(name) : std::to_string(static_cast<int>(itemOption.optionType))) + "'");
    return;
  }
  if (plat::Image* image = optionImage.get()) {
    if (std::shared_ptr<plat::Sprite> sprite = SpriteProvider::GetSprite(record->showcaseSprite)) {
      image->sprite = std::move(sprite);
      if (!image->preserveAspect) image->setNativeSize();
    } else {
      plat::currentLog().writeOnce(plat::LogLevel::Warning,
                                   "ItemOptionUI: the sprite provider has no picture '" + record->showcaseSprite + "'");
    }
  }
  if (plat::Text* desc = optionDescText.get()) {
    const std::string text = plat::Localization::get(record->descString);
    if (!text.empty()) desc->text = text;
  }
}
