#pragma once
// Exclusive screen areas: at most one screen open in each named area. A
// SoloUIManager names an area after its scene object; a screen carrying
// SoloAssign takes the area when it is enabled, closing the screen that held
// it (killing a disposable one tagged "UIInstance", quitting any other).
#include <map>
#include <string>
#include <string_view>

#include "core/events.hpp"
#include "platform/core/component.hpp"
#include "platform/core/object.hpp"

namespace plat {
class GameObject;
}

class SoloUIManager : public plat::Behaviour {
 public:
  plat::Ref<plat::GameObject> currentUI;
  // Raised true when a SoloAssign takes the area, false when the holder is
  // disabled.
  TqAction<bool> OnUIIsInArea;

  // The managers by area name (the process-wide map); created on first use.
  static std::map<std::string, plat::Ref<SoloUIManager>, std::less<>>& dict();
  // The live manager of an area, or nullptr.
  static SoloUIManager* Find(std::string_view soloName);

  // Hands the area to `uiObject`. Nothing for an unknown area or when
  // uiObject already holds it. The previous holder is closed unless it is
  // inactive or already playing its close.
  static void PushUI(std::string_view soloName, plat::GameObject* uiObject);

  // Enters the manager under its object's name, replacing an earlier one.
  void onEnable() override;
};

class SoloAssign : public plat::Behaviour {
 public:
  std::string soloName;

  void onEnable() override;
  void onDisable() override;
};
