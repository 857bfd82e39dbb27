#pragma once
// Selectors: an object moved or turned to one of several placements.
// Select(num, isAnimation) sets currentSelect and places the target at once
// (ActivateSelectImmediatley) or over time (ActivateSelect). When enabled,
// unless dontInit, a selector selects firstSelect at once.
#include <cstdint>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/math/ease.hpp"

namespace plat {
class GameObject;
class Transform;
}  // namespace plat

class TqSelect : public plat::Behaviour {
 public:
  int32_t firstSelect = 0;
  bool dontInit = true;
  int32_t selectLength = 0;
  int32_t currentSelect = 0;

  // Overridable, in this order. GetSelectLength sets and returns
  // selectLength (0 in the base); ActivateSelect does nothing in the base;
  // the base ActivateSelectImmediatley calls ActivateSelect.
  virtual int32_t GetSelectLength();
  virtual void ActivateSelect(int32_t num);
  virtual void ActivateSelectImmediatley(int32_t num);

  void Select(int32_t num, bool isAnimation);

  void awake() override;
  void onEnable() override;
};

// Moves `target` to the local (isLocal) or world position of a placement of
// posSelect. An index outside the list hides the target. The immediate form
// shows the target, stops its tweens and puts it there; the animated form
// does the same when the target was hidden, otherwise it stops the target's
// tweens and moves it there over animTime seconds with easeType.
class TqSelectPosition : public TqSelect {
 public:
  plat::Ref<plat::GameObject> target;
  std::vector<plat::Ref<plat::Transform>> posSelect;
  bool isLocal = true;
  float animTime = 0.3f;
  plat::ease::Ease easeType = plat::ease::Ease::OutQuad;

  int32_t GetSelectLength() override;
  void ActivateSelect(int32_t num) override;
  void ActivateSelectImmediatley(int32_t num) override;
};

// Turns `target` to the local (isLocal) or world rotation of a placement of
// rotSelect: at once (stopping its tweens) or, stopping earlier turns, over
// animTime seconds with easeType by the shortest way. An index outside the
// list leaves the target as it is.
class TqSelectRotate : public TqSelect {
 public:
  plat::Ref<plat::GameObject> target;
  std::vector<plat::Ref<plat::Transform>> rotSelect;
  bool isLocal = true;
  float animTime = 0.3f;
  plat::ease::Ease easeType = plat::ease::Ease::OutQuad;

  int32_t GetSelectLength() override;
  void ActivateSelect(int32_t num) override;
  void ActivateSelectImmediatley(int32_t num) override;
};
