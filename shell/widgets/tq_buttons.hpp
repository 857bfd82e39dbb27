#pragma once
// The button components: what a press of the button on the same object does
// (see TqButtonToAction). Targets are objects set in scene data or registry
// names (GameObjectProvider); a target that is missing, a name nobody holds
// or a template that does not exist makes the press do nothing for that
// target, and the others still act.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/object.hpp"
#include "platform/core/routine.hpp"
#include "platform/core/value.hpp"
#include "shell/widgets/tq_button_to_action.hpp"

namespace plat {
class GameObject;
class Transform;
}  // namespace plat

class TqTab;

// Closes `parentObj`: kills it through the registry (or destroys it when
// there is no registry) with closeAndDestroy, else quits it through the
// registry (or deactivates it). The close waits for the end of the frame,
// so that the rest of the press sees the object, unless
// ignoreWaitEndOfFrame is set or the button's own object is inactive.
class TqButtonToClose : public TqButtonToAction {
 public:
  plat::Ref<plat::GameObject> parentObj;
  bool closeAndDestroy = false;
  bool ignoreWaitEndOfFrame = false;

  void ButtonAct() override;
  void Close();

 private:
  plat::Routine CloseAtEndOfFrame();
};

// Copies `prefabObj` and then the template named `prefabName` (each when
// set), started up with `arg` when it is not empty, under the active object
// tagged `parentTag` when that is not empty. A named template comes from the
// resource catalogue (TqResourceProvider) with loadResource, else from the
// scene's templates (PrefabProvider); a name that is in neither makes
// nothing and is logged once.
class TqButtonToInstance : public TqButtonToAction {
 public:
  plat::Ref<plat::GameObject> prefabObj;
  std::string prefabName;
  std::string arg;
  std::string parentTag;
  bool loadResource = false;

  void ButtonAct() override;
};

// Sends the by-name message `message` (with `arg` when it is not empty) to
// the button's own object with messageToSelf, to `targetObject` when set, and
// to the next registry object of `targetObjectName` (round robin) when that
// is set, in that order. Nobody need take it. Nothing when `message` is
// empty.
class TqButtonToMessage : public TqButtonToAction {
 public:
  bool messageToSelf = false;
  plat::Ref<plat::GameObject> targetObject;
  std::string targetObjectName;
  std::string message;
  std::string arg;

  void ButtonAct() override;
};

// Opens `url` with the engine's browser; only http and https addresses are
// opened. `url_ios` is the address for another device platform and is not
// used here.
class TqButtonToOpenURL : public TqButtonToAction {
 public:
  std::string url;
  std::string url_ios;

  void ButtonAct() override;
};

// Opens and closes a panel: a press quits the next registry object of
// `toggleObjectName` when it is active and starts it up with `arg`
// otherwise, then does the same for `toggelObject`. When enabled, with
// enableTogether, it starts every registry object of the name and
// `toggelObject` up (with `arg`); else with startAndDisable it quits them.
// When disabled with disableTogether it quits them. Presses are ignored
// while a versus match is in play (IsVersusMatchInPlay).
class TqButtonToToggleObject : public TqButtonToAction {
 public:
  plat::Ref<plat::GameObject> toggelObject;
  std::string toggleObjectName;
  std::string arg;
  bool enableTogether = false;
  bool disableTogether = false;
  bool startAndDisable = false;

  void ButtonAct() override;
  void onEnable() override;
  void onDisable() override;
};

// TqButtonToToggleObject without the versus-match check, for one panel of a
// set: every time it starts its panel up it quits the registry objects named
// in `siblingToggleObjName` and the objects of `siblingToggleObj`, so at
// most one panel of the set is open.
class TqButtonToRadioToggle : public TqButtonToAction {
 public:
  std::string toggleObjectName;
  plat::Ref<plat::GameObject> toggelObject;
  std::vector<std::string> siblingToggleObjName;
  std::vector<plat::Ref<plat::GameObject>> siblingToggleObj;
  std::string arg;
  bool enableTogether = false;
  bool disableTogether = false;
  bool startAndDisable = false;

  void ButtonAct() override;
  void onEnable() override;
  void onDisable() override;

 private:
  void QuitSiblings();
};

// Selects tab `selectNum` of `tabSelect`.
class TqButtonToTabSelect : public TqButtonToAction {
 public:
  plat::Ref<TqTab> tabSelect;
  int32_t selectNum = 0;

  void ButtonAct() override;
};

// A button that starts nothing (the base's empty press).
class TqButtonToInitGame : public TqButtonToAction {};

// Pops the sound `soundName` at the origin (TqUtility::soundPopAtOrigin).
class TqButtonToSoundPop : public TqButtonToAction {
 public:
  std::string soundName;

  void ButtonAct() override;
};

// Spawns `prefabObj` from the pool `poolName`, which must exist (a missing
// pool spawns nothing and is logged once). The first press resolves
// `parentTransform` when it is not set: the active object tagged
// `parentTag`, or the button's own object when the tag is empty (nothing is
// spawned while no object has the tag). The copy is placed by
// `positionType`: where the pool puts it (Ignore), at the parent's world
// position (ParentPos) or at the button's (OwnerPos), without rotation; it
// becomes a child of the parent unless dontBeChild, and its local scale is
// set to 1.
class TqButtonToSpawn : public TqButtonToAction {
 public:
  enum class PositionType : int32_t { OwnerPos = 0, ParentPos = 1, Ignore = 2 };

  std::string poolName;
  plat::Ref<plat::GameObject> prefabObj;
  plat::Ref<plat::Transform> parentTransform;
  std::string parentTag;
  PositionType positionType = PositionType::OwnerPos;
  bool dontBeChild = false;

  void ButtonAct() override;
};
