/*
 * Carries out button presses by starting, quitting, creating, messaging or spawning objects. Most
 * handlers resolve their targets at the moment of the press, then pass them to the registry,
 * template or pool providers. The small helpers at the top hold the shared rules for arguments,
 * toggling and warnings. The toggle buttons also act when they are enabled or disabled, using the
 * same name and object pair as their press.
 */
#include "shell/widgets/tq_buttons.hpp"

#include <string_view>

#include "core/game_object_provider.hpp"
#include "core/pool_utility.hpp"
#include "core/prefab_provider.hpp"
#include "core/tq_resource_provider.hpp"
#include "platform/core/browser.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/messages.hpp"
#include "platform/pool/pools.hpp"
#include "shell/audio/sound_pop.hpp"
#include "shell/widgets/tq_tab.hpp"
#include "shell/widgets/versus_play.hpp"

namespace {

// A text argument as the registry passes it: none when empty.
plat::Value argValue(const std::string& arg) {
  // An empty text cannot be passed on as an argument: receivers get a Value without text instead.
  if (arg.empty()) return {};
  return plat::Value(arg);
}

// Presses can repeat without end, so the same text is logged only once.
void warnOnce(const std::string& text) {
  plat::currentLog().writeOnce(plat::LogLevel::Warning, text);
}

// Quits `obj` when it is active, else starts it up with `arg`; true when it
// was started.
bool toggle(plat::GameObject* obj, const plat::Value& arg) {
  // False means either that there is no object or that it was just quit. The radio button relies
  // on this to leave siblings alone in both cases.
  if (!obj) return false;
  if (obj->activeSelf()) {
    GameObjectProvider::QuitObject(obj);
    return false;
  }
  GameObjectProvider::StartupObject(obj, arg);
  return true;
}

// Every registry object of `name`, then `obj`.
void startupAll(const std::string& name, plat::GameObject* obj, const plat::Value& arg) {
  if (!name.empty()) GameObjectProvider::StartupObject(std::string_view(name), arg);
  if (obj) GameObjectProvider::StartupObject(obj, arg);
}

void quitAll(const std::string& name, plat::GameObject* obj) {
  if (!name.empty()) GameObjectProvider::QuitObject(std::string_view(name));
  if (obj) GameObjectProvider::QuitObject(obj);
}

}  // namespace

void TqButtonToClose::ButtonAct() {
  // A button whose object is inactive closes at once instead of starting a routine on it.
  if (ignoreWaitEndOfFrame || !gameObject().activeInHierarchy())
    Close();
  else
    startRoutine(CloseAtEndOfFrame());
}

plat::Routine TqButtonToClose::CloseAtEndOfFrame() {
  co_await plat::WaitEndOfFrame{};
  Close();
}

void TqButtonToClose::Close() {
  // The target is looked up here, after any wait, so one that is gone by then is skipped.
  plat::GameObject* target = parentObj.get();
  if (!target) return;
  const bool registry = GameObjectProvider::Instance() != nullptr;
  if (closeAndDestroy) {
    if (registry)
      GameObjectProvider::KillObject(target);
    else
      plat::Engine::current().destroy(*target);
  } else {
    if (registry)
      GameObjectProvider::QuitObject(target);
    else
      target->setActive(false);
  }
}

void TqButtonToInstance::ButtonAct() {
  const plat::Value a = argValue(arg);
  const std::string_view tag = parentTag;
  if (plat::GameObject* prefab = prefabObj.get()) PrefabProvider::InstancePrefab(prefab, a, tag);
  if (prefabName.empty()) return;
  if (loadResource) {
    // The name is checked before the copy is requested, so an unknown one ends in a single
    // warning. A copy made from prefabObj above stays.
    if (TqResourceProvider::preparedDict().find(prefabName) == TqResourceProvider::preparedDict().end()) {
      warnOnce("TqButtonToInstance: no resource template named '" + prefabName + "'");
      return;
    }
    TqResourceProvider::InstancePrefab(std::string_view(prefabName), a, tag);
    return;
  }
  if (!PrefabProvider::GetPrefabObject(prefabName)) {
    warnOnce("TqButtonToInstance: no template named '" + prefabName + "'");
    return;
  }
  PrefabProvider::InstancePrefab(std::string_view(prefabName), a, tag);
}

void TqButtonToMessage::ButtonAct() {
  if (message.empty()) return;
  const plat::Value a = argValue(arg);
  // An object that is reached in more than one of these ways gets the message once for each.
  if (messageToSelf) plat::sendMessage(gameObject(), message, a);
  if (plat::GameObject* target = targetObject.get()) plat::sendMessage(*target, message, a);
  if (!targetObjectName.empty())
    if (plat::GameObject* named = GameObjectProvider::GetObject(targetObjectName))
      plat::sendMessage(*named, message, a);
}

void TqButtonToOpenURL::ButtonAct() {
  if (url.empty()) return;
  if (plat::Result<void> opened = plat::browser().open(url); !opened)
    warnOnce("TqButtonToOpenURL: cannot open '" + url + "': " + opened.error().message());
}

void TqButtonToToggleObject::ButtonAct() {
  if (IsVersusMatchInPlay()) return;
  const plat::Value a = argValue(arg);
  // A name toggles one registry object per press, whereas startupAll and quitAll act on all
  // holders of the name.
  if (!toggleObjectName.empty()) toggle(GameObjectProvider::GetObject(toggleObjectName), a);
  toggle(toggelObject.get(), a);
}

void TqButtonToToggleObject::onEnable() {
  // enableTogether is tested first, so startAndDisable has no effect when both are set.
  if (enableTogether)
    startupAll(toggleObjectName, toggelObject.get(), argValue(arg));
  else if (startAndDisable)
    quitAll(toggleObjectName, toggelObject.get());
}

void TqButtonToToggleObject::onDisable() {
  if (disableTogether) quitAll(toggleObjectName, toggelObject.get());
}

void TqButtonToRadioToggle::ButtonAct() {
  const plat::Value a = argValue(arg);
  // With this panel closed and a sibling open, a press starts the panel, toggle returns true and
  // the sibling is quit. The next press quits the panel, toggle returns false and the siblings are
  // not touched.
  if (!toggleObjectName.empty() && toggle(GameObjectProvider::GetObject(toggleObjectName), a)) QuitSiblings();
  if (toggle(toggelObject.get(), a)) QuitSiblings();
}

void TqButtonToRadioToggle::onEnable() {
  if (enableTogether) {
    startupAll(toggleObjectName, toggelObject.get(), argValue(arg));
    // Unlike a press, this quits the siblings even if there was no panel to start.
    QuitSiblings();
  } else if (startAndDisable) {
    quitAll(toggleObjectName, toggelObject.get());
  }
}

void TqButtonToRadioToggle::onDisable() {
  if (disableTogether) quitAll(toggleObjectName, toggelObject.get());
}

void TqButtonToRadioToggle::QuitSiblings() {
  for (const std::string& name : siblingToggleObjName)
    if (!name.empty()) GameObjectProvider::QuitObject(std::string_view(name));
  for (const plat::Ref<plat::GameObject>& sibling : siblingToggleObj)
    if (plat::GameObject* g = sibling.get()) GameObjectProvider::QuitObject(g);
}

void TqButtonToTabSelect::ButtonAct() {
  if (TqTab* tab = tabSelect.get()) tab->TabSelect(selectNum);
}

void TqButtonToSoundPop::ButtonAct() {
  TqUtility::soundPopAtOrigin(soundName);
}

void TqButtonToSpawn::ButtonAct() {
  // The result is stored, so later presses reuse it even if parentTag changes. While no object has
  // the tag the field stays empty and the next press searches again.
  if (!parentTransform) {
    if (parentTag.empty())
      parentTransform = &transform();
    else if (plat::GameObject* tagged = tq_detail::findParentByTag(parentTag))
      parentTransform = &tagged->transform();
  }
  plat::Transform* parent = parentTransform.get();
  if (!parent) {
    warnOnce("TqButtonToSpawn: no active object tagged '" + parentTag + "'");
    return;
  }
  if (!plat::Pools::exists(poolName)) {
    warnOnce("TqButtonToSpawn: no pool named '" + poolName + "'");
    return;
  }
  plat::GameObject* prefab = prefabObj.get();
  if (!prefab) return;
  // dontBeChild only keeps the copy out of the parent's hierarchy. The parent is still required
  // above, and ParentPos still reads its position.
  plat::GameObject* under = dontBeChild ? nullptr : &parent->gameObject();
  plat::GameObject* copy = nullptr;
  switch (positionType) {
    case PositionType::Ignore: copy = PoolUtility::Spawn(poolName, prefab, under); break;
    case PositionType::ParentPos:
      copy = PoolUtility::Spawn(poolName, prefab, parent->position(), plat::math::identity(), under);
      break;
    case PositionType::OwnerPos:
      copy = PoolUtility::Spawn(poolName, prefab, transform().position(), plat::math::identity(), under);
      break;
  }
  // Local scale is relative to the parent: under a parent scaled by 2 the copy appears at 2, and
  // with no parent at 1.
  if (copy) copy->transform().setLocalScale(plat::Vec3(1.f));
}
