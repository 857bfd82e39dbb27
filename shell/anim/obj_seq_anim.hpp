#pragma once
// TqObjSeqAnim: a sequence animator over a tab group, on game time. Every
// frame it reads its curve at t, takes the entry floor(value × n) clamped to
// 0..n-1 (n being the group's tabLength) and selects it on the group, but
// only when it differs from the last one it selected (oldTab, -1 after each
// enabling). Nothing while the group is missing or empty.
//
// Written over the group type, of which it needs only tabLength and
// TabSelect(index), so that tests can watch the selections; the game's
// animator is TqObjSeqAnimOf<TqTabSelect>, registered as "TqObjSeqAnim".
#include <cstdint>
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/core/registry.hpp"
#include "platform/math/curve.hpp"
#include "shell/anim/anim_clock.hpp"

template <class TabGroup>
class TqObjSeqAnimOf : public plat::Behaviour {
 public:
  plat::Ref<TabGroup> objSeq;
  plat::Curve animCurve;
  float startTime = 0;
  int32_t oldTab = -1;

  void onEnable() override {
    startTime = tq_anim::Now(false);
    oldTab = -1;
  }
  void update() override {
    TabGroup* group = objSeq.get();
    if (!group) return;
    const int n = static_cast<int>(group->tabLength);
    if (n <= 0) return;
    const int index = tq_anim::SequenceIndex(animCurve.evaluate(tq_anim::Now(false) - startTime), n);
    if (index == oldTab) return;
    oldTab = index;
    group->TabSelect(index);
  }
};

// Registers TqObjSeqAnimOf<TabGroup> under `name` with its scene fields.
// An objSeq reference to an object without a TabGroup is refused when the
// scene loads.
template <class TabGroup>
void registerObjSeqAnim(plat::TypeRegistry& reg, std::string name = "TqObjSeqAnim") {
  using A = TqObjSeqAnimOf<TabGroup>;
  reg.component<A>(std::move(name))
      .field("objSeq", &A::objSeq)
      .field("animCurve", &A::animCurve)
      .field("startTime", &A::startTime)
      .field("oldTab", &A::oldTab);
}
