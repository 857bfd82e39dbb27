/*
 * Small display components that each react to one trigger: a call by name, a clip event, enabling,
 * disabling or a frame. They hold no state shared between them and reach out through references,
 * the match data hub, the main state machine or the engine. A missing text, target or hub makes
 * the action do nothing.
 */
#include "shell/visual/one_purpose.hpp"

#include "data/tq_game_mode.hpp"
#include "match/data_class.hpp"
#include "match/main_flow.hpp"
#include "platform/core/app.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/messages.hpp"
#include "platform/core/resources.hpp"
#include "platform/core/time.hpp"
#include "platform/core/transform.hpp"
#include "platform/fsm/state_machine.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/text/format.hpp"
#include "platform/ui/text.hpp"

void TqSendMessage::SendMessageToTarget(const std::string& msg) {
  if (plat::GameObject* t = target.get()) plat::sendMessage(*t, msg);
}

void AnimToTextChange::ChangeText(const std::string& str) {
  if (plat::Text* t = textUI.get()) t->text = str;
}

void AnimToTextChange::EndAnimation() {
  DataClass* hub = DataClass::Instance();
  plat::fsm::StateMachine* fsm = GetMainStateMachine();
  if (!hub || !fsm) return;
  // There is no default case, so a mode outside these three sends no event.
  switch (hub->gameData.selectedGameMode) {
    case TqGameMode::AirGun: fsm->sendEvent("START_AIRGUN"); break;
    case TqGameMode::ShotGun: fsm->sendEvent("START_SHOTGUN"); break;
    case TqGameMode::AirPistol: fsm->sendEvent("START_AIRPISTOL"); break;
  }
}

void TqMeshNumberArray::DisplayNumber(int32_t num) {
  if (num < 0) return;
  const std::string digits = std::to_string(num);
  // Digits fill slots from the left: 407 on five slots shows 4, 0 and 7 and switches the last two
  // off. An empty slot reference still uses up its index, so its digit is skipped rather than
  // moved along.
  for (size_t i = 0; i < numberObject.size(); ++i) {
    plat::MeshFilter* slot = numberObject[i].get();
    if (!slot) continue;
    if (i >= digits.size()) {
      slot->gameObject().setActive(false);
      continue;
    }
    slot->gameObject().setActive(true);
    const auto digit = static_cast<size_t>(digits[i] - '0');
    slot->mesh = digit < numberMeshs.size() ? numberMeshs[digit] : nullptr;
  }
}

void AppVersionUI::awake() {
  // An assigned text is kept; the object's own one is looked up only when the reference is empty.
  if (!versionText) versionText = getComponent<plat::Text>();
}

void AppVersionUI::onEnable() {
  if (plat::Text* t = versionText.get()) t->text = plat::text::format("Ver {0}", plat::App::version());
}

void titleElementMove::update() {
  plat::Transform& t = transform();
  t.translate(plat::Vec3(-1.f, 0.f, 0.f) * speed * plat::Time::deltaTime(), plat::Space::Self);
  const plat::Vec3 p = t.localPosition();
  // The jump goes to exactly 1000 and drops any overshoot: from -503 it lands on 1000, not 997.
  // The test uses the position relative to the parent, whereas the movement follows the object's
  // own axis.
  if (p.x < -500.f) t.setLocalPosition({1000.f, p.y, p.z});
}

void DisableToGC::onDisable() {
  plat::Engine::current().resources().unloadUnused();
}
