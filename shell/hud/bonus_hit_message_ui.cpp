#include "shell/hud/bonus_hit_message_ui.hpp"

#include "platform/core/game_object.hpp"
#include "shell/widgets/tq_tab.hpp"

void BonusHitMessageUI::Init(bool hit, float x, float y, float z) {
  transform().setLocalPosition(plat::Vec3(x, y, z));
  for (const plat::Ref<TqTab>& tab : markTab)
    if (TqTab* t = tab.get()) t->TabSelect(hit ? kHitTab : kMissTab);
}
