#pragma once
// The marks at the screen's edge for clays that fly off it. ClayIndicator is
// the overlay ("clayIndicator" of the shotgun HUD): each registered clay
// gets the indicator of its index, shown at the left or right edge at the
// clay's height while the clay is off the screen (mirrored on the left),
// hidden while it is on it. Each clay carries a ClayPoint, which registers
// it while it is active.
//
// One live overlay per engine (Instance): the one made last.
#include <cstdint>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"

namespace plat {
class GameObject;
class Transform;
class RectTransform;
}  // namespace plat

class ClayIndicator : public plat::Behaviour {
 public:
  static constexpr const char* kCanvasTag = "UICanvas";

  std::vector<plat::Ref<plat::RectTransform>> indicator;
  std::vector<plat::Ref<plat::RectTransform>> indicatorDir;
  std::vector<plat::Ref<plat::GameObject>> indicatorObj;
  std::vector<plat::Ref<plat::GameObject>> clay;
  std::vector<plat::Ref<plat::Transform>> clayTransform;
  std::vector<int32_t> claySide;  // 1 right of the screen's centre, 0 left
  plat::Ref<plat::RectTransform> canvas;

  static ClayIndicator* Instance();

  void SetClay(plat::GameObject* obj);
  void RemoveClay(plat::GameObject* obj);
  // The horizontal canvas position of a world point seen by the main
  // camera, measured from the canvas's centre; false without a camera.
  bool CanvasX(plat::Transform& t, float& x, float& y) const;

  void awake() override;
  void onEnable() override;
  void update() override;
  void onDestroy() override;

 private:
  void show(size_t i, bool on);
  void findCanvas();
};

class ClayPoint : public plat::Behaviour {
 public:
  void onEnable() override;
  void onDisable() override;
};
