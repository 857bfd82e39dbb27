#include "shell/hud/hud_showcase.hpp"

#include "core/pool_utility.hpp"
#include "core/prefab_provider.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "shell/hud/bonus_hit_message_ui.hpp"
#include "shell/hud/point_pop_ui.hpp"

void HudShowcase::update() {
  const float now = plat::Engine::current().time();
  if (now < nextTime_) return;
  nextTime_ = now + repeatTime;
  show();
}

void HudShowcase::show() {
  for (const bool hit : {true, false}) {
    plat::GameObject* mark = PrefabProvider::InstancePrefab(markTemplate, plat::Value{}, parentTag);
    if (!mark) {
      plat::currentLog().writeOnce(plat::LogLevel::Warning, "no marker template named '" + markTemplate + "'");
      break;
    }
    const plat::Vec3 at = hit ? hitPos : missPos;
    if (auto* ui = mark->getComponent<BonusHitMessageUI>()) ui->Init(hit, at.x, at.y, at.z);
  }
  plat::GameObject* prefab = PrefabProvider::GetPrefabObject(popTemplate);
  if (!prefab) {
    plat::currentLog().writeOnce(plat::LogLevel::Warning, "no pop-up template named '" + popTemplate + "'");
    return;
  }
  if (plat::GameObject* pop = PoolUtility::Spawn("ui", prefab, parentTag)) {
    pop->transform().setLocalPosition(popPos);
    if (auto* ui = pop->getComponent<PointPopUI>()) ui->Init(score, sizeDotNum);
  }
}
