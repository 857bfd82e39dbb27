/*
 * Turns a price into an amount text and a currency picture. Both setters store their value and
 * then branch on its type: free and notAvailable write a fixed text and hide the picture, while
 * bucks and coin pick the short or full form of the amount and show the picture. The setters share
 * one text and one image, so the last call decides what is seen, while cost and costDouble each
 * keep their own value.
 */
#include "shell/counters/tq_cost_control.hpp"

#include <string>

#include "core/double_extension.hpp"
#include "core/sprite_provider.hpp"
#include "core/utility.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/render/sprite.hpp"
#include "platform/text/format.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

void TqCostControl::showText(const std::string& text) {
  if (plat::Text* t = amountText.get()) t->text = text;
}

void TqCostControl::hidePicture() {
  if (plat::Image* image = costType.get()) image->gameObject().setActive(false);
}

void TqCostControl::showPicture(TqCostType type) {
  plat::Image* image = costType.get();
  if (!image) return;
  image->gameObject().setActive(true);
  const char* name = CostTypeName(type);
  std::shared_ptr<plat::Sprite> sprite = SpriteProvider::GetSprite(name);
  // Without a sprite the object is already active and keeps the picture it had. The warning goes
  // through writeOnce, as prices may be set again and again.
  if (!sprite) {
    plat::currentLog().writeOnce(plat::LogLevel::Warning,
                                 std::string("TqCostControl: the sprite provider has no picture '") + name + "'");
    return;
  }
  image->sprite = std::move(sprite);
  // Has to follow the assignment, since the native size is taken from the sprite the image now
  // holds.
  if (!image->preserveAspect) image->setNativeSize();
}

void TqCostControl::Cost(const TqCost& value) {
  cost = value;
  switch (value.type) {
    case TqCostType::free:
      showText(value.amount > 0 ? "FREE" : "");
      hidePicture();
      return;
    case TqCostType::notAvailable:
      showText("-");
      hidePicture();
      return;
    case TqCostType::bucks:
    case TqCostType::coin:
      // The limit itself is still written in full: with shortingLimit 10000, 10000 gets the prefix
      // and all its digits, while 10001 is abbreviated and goes without the prefix.
      if (shortingLimit > 0 && value.amount > shortingLimit)
        showText(TqUtility::intToSimple(value.amount, true));
      else
        showText(prefixString + plat::text::formatValue(value.amount, ""));
      showPicture(value.type);
      return;
  }
}

void TqCostControl::CostDouble(const TqDoubleCost& value) {
  costDouble = value;
  switch (value.type) {
    case TqCostType::free:
      showText("");
      hidePicture();
      return;
    case TqCostType::notAvailable:
      showText("-");
      hidePicture();
      return;
    case TqCostType::bucks:
    case TqCostType::coin: {
      // Held in a local so that the comparison and both text forms use the same number.
      const double amount = value.Amount();
      if (shortingLimit > 0 && amount > shortingLimit)
        showText(TqUtility::intToSimple(amount, true));
      else
        showText(prefixString + DoubleExtension::SizedString(amount, 3));
      showPicture(value.type);
      return;
    }
  }
}
