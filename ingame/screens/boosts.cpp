/*
 * Keeps the HUD's boost buttons in step with the boost levels held in the match's game data and
 * sells the next level through a dialog. A button listens for level changes, redraws when its own
 * boost is named, and opens a dialog copy that Init fills in. The paid and the video route both
 * end in raise(), which writes the new level and closes the dialog. They share isDone, so one
 * opening of the dialog raises at most one level.
 */
#include "ingame/screens/boosts.hpp"

#include <algorithm>

#include "core/prefab_provider.hpp"
#include "core/sprite_provider.hpp"
#include "data/boost_static.hpp"
#include "data/user_data.hpp"
#include "match/data_class.hpp"
#include "online/ads/ads_controller.hpp"
#include "platform/core/game_object.hpp"
#include "platform/text/format.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "shell/ads/reward_video_offer.hpp"
#include "shell/counters/tq_cost_control.hpp"
#include "shell/dialogs/dialog_services.hpp"
#include "shell/main/game_control.hpp"
#include "shell/screens/screen_common.hpp"

std::string boosts::SignedValue(int32_t value, bool percentage) {
  return plat::text::format(percentage ? "{0:+0;-#}%" : "{0:+0;-#}", value);
}

// --- BoostInGameUI ----------------------------------------------------------

void BoostInGameUI::onEnable() {
  DataClass* hub = screens::liveHub();
  if (!hub) return;
  hub->gameData.OnBoostLevelChange.add_OnAction(this, &BoostInGameUI::OnBoostLevelChange);
  listening_ = true;
  UpdateUI();
}

void BoostInGameUI::onDisable() {
  // onEnable can return before subscribing, when there is no live hub; the flag keeps the removal
  // paired with an actual subscription.
  if (!listening_) return;
  listening_ = false;
  if (DataClass* hub = DataClass::Instance())
    hub->gameData.OnBoostLevelChange.remove_OnAction(this, &BoostInGameUI::OnBoostLevelChange);
}

void BoostInGameUI::OnBoostLevelChange(const std::string& id, const int32_t& /*level*/) {
  if (id == boostName) UpdateUI();
}

void BoostInGameUI::UpdateUI() {
  DataClass* hub = screens::liveHub();
  if (!hub) return;
  const int32_t level = hub->gameData.GetBoostLevel(boostName);
  if (plat::GameObject* mark = boostOkObject.get()) mark->setActive(level > 0);
  if (plat::GameObject* btn = btnObj.get()) btn->setActive(true);
  const BoostStatic* boost = BoostStatic::Find(boostName);
  if (!boost || boost->boostValue.empty()) return;
  // The button shows the effect the next purchase would give, and the last value once the top is
  // reached. With three values, levels 0, 1, 2 and 3 read entries 0, 1, 2 and 2. A negative level
  // counts as 0.
  const size_t index = std::min(static_cast<size_t>(std::max(level, 0)), boost->boostValue.size() - 1);
  if (plat::Text* t = effectText.get()) t->text = boosts::SignedValue(boost->boostValue[index], boost->isPercentage);
}

void BoostInGameUI::ButtonSelect() {
  DataClass* hub = screens::liveHub();
  const BoostStatic* boost = BoostStatic::Find(boostName);
  if (!hub || !boost) return;
  // The top level equals the number of values: with three values, level 3 opens no dialog.
  if (hub->gameData.GetBoostLevel(boostName) >= static_cast<int32_t>(boost->boostValue.size())) return;
  plat::GameObject* copy = PrefabProvider::InstancePrefab(boosts::kDialogTemplate, plat::Value{}, kScreenLayerTag);
  if (!copy) return;
  if (DialogueBoost* dialog = copy->getComponent<DialogueBoost>()) dialog->Init(boostName);
}

// --- DialogueBoost ----------------------------------------------------------

BoostStatic* DialogueBoost::record() const {
  return BoostStatic::Find(boostName);
}

void DialogueBoost::Init(const std::string& name) {
  boostName = name;
  DataClass* hub = screens::liveHub();
  const BoostStatic* boost = record();
  if (!hub || !boost) return;
  boostLevel = hub->gameData.GetBoostLevel(boostName);
  const auto level = static_cast<size_t>(std::max(boostLevel, 0));
  if (plat::Image* icon = iconImage.get()) {
    icon->sprite = SpriteProvider::GetSprite(boost->boostIcon);
    icon->setNativeSize();
  }
  if (plat::Text* t = descText.get()) t->text = screens::localized(boost->boostDescString);
  if (TqCostControl* c = priceCost.get(); c && level < boost->boostCost.size()) c->Cost(boost->boostCost[level]);
  // Level counts bought steps, so the present effect is entry level - 1 and the next one is entry
  // level: level 2 shows entries 1 and 2. Testing boostLevel first keeps the unsigned level - 1
  // from wrapping at level 0, where the current text and the arrow are hidden.
  const bool hasCurrent = boostLevel > 0 && level - 1 < boost->boostValue.size();
  if (plat::Text* t = currentEffectText.get()) {
    t->gameObject().setActive(hasCurrent);
    if (hasCurrent) t->text = plat::text::format("+{0}<size=42>%</size>", boost->boostValue[level - 1]);
  }
  if (plat::GameObject* arrow = arrowObj.get()) arrow->setActive(hasCurrent);
  if (plat::Text* t = nextEffectText.get(); t && level < boost->boostValue.size())
    t->text = plat::text::format("+{0}<size=48>%</size>", boost->boostValue[level]);
}

void DialogueBoost::onEnable() {
  if (GameControl* control = GameControl::Instance()) control->boostMenuIsPop = true;
  isDone = false;
  if (plat::GameObject* free = freeBtnObj.get()) free->setActive(ADSController::IsVideoReady());
}

void DialogueBoost::onDisable() {
  if (GameControl* control = GameControl::Instance()) control->boostMenuIsPop = false;
}

// Does not test isDone itself, so callers must. The flag is set before the level is written, and
// the level is read again here instead of using boostLevel, which dates from Init.
void DialogueBoost::raise() {
  DataClass* hub = DataClass::Instance();
  if (!hub) return;
  isDone = true;
  hub->gameData.SetBoostLevel(boostName, hub->gameData.GetBoostLevel(boostName) + 1);
  Kill();
}

void DialogueBoost::ButtonAct_Upgrade() {
  DataClass* hub = screens::liveHub();
  const BoostStatic* boost = record();
  if (isDone || !hub || !boost) return;
  const int32_t level = hub->gameData.GetBoostLevel(boostName);
  if (level < 0 || level >= static_cast<int32_t>(boost->boostCost.size())) return;
  // A refused payment leaves before anything is saved or raised; a successful one is saved before
  // the level goes up.
  if (!hub->userData->ConsumeCost(boost->boostCost[static_cast<size_t>(level)])) return;
  hub->SaveUserData();
  raise();
}

void DialogueBoost::ButtonAct_AdRward() {
  if (isDone || !record()) return;
  plat::Ref<DialogueBoost> self(this);
  RewardVideoOffer::Show([self] {
    // The video may finish after the dialog is gone, or after a paid upgrade, hence the reference
    // and the second look at isDone.
    if (DialogueBoost* d = self.get(); d && !d->isDone) d->raise();
  });
}
