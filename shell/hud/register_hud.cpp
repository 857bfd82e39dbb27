#include "shell/hud/register_hud.hpp"

#include "platform/core/transform.hpp"
#include "platform/ui/text.hpp"
#include "shell/hud/bonus_hit_message_ui.hpp"
#include "shell/hud/hud_showcase.hpp"
#include "shell/hud/point_pop_ui.hpp"
#include "shell/widgets/tq_tab.hpp"

void registerHudTypes(plat::TypeRegistry& reg) {
  reg.component<BonusHitMessageUI>("BonusHitMessageUI")
      .field("markTab", &BonusHitMessageUI::markTab)
      .method("Init", &BonusHitMessageUI::Init);

  // By name, Init is the ring-score form; the others are for code.
  reg.component<PointPopUI>("PointPopUI")
      .field("scoreText", &PointPopUI::scoreText)
      .field("localPos", &PointPopUI::localPos)
      .field("anchor", &PointPopUI::anchor)
      .method("Init", static_cast<void (PointPopUI::*)(float, int32_t)>(&PointPopUI::Init));

  reg.component<HudShowcase>("HudShowcase")
      .field("markTemplate", &HudShowcase::markTemplate)
      .field("popTemplate", &HudShowcase::popTemplate)
      .field("parentTag", &HudShowcase::parentTag)
      .field("repeatTime", &HudShowcase::repeatTime)
      .field("hitPos", &HudShowcase::hitPos)
      .field("missPos", &HudShowcase::missPos)
      .field("popPos", &HudShowcase::popPos)
      .field("score", &HudShowcase::score)
      .field("sizeDotNum", &HudShowcase::sizeDotNum);
}
