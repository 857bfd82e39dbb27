#pragma once
// The engine system that runs animators and legacy animation players once a
// frame, in the update phase (after the behaviours' updates and routines).
#include <vector>

#include "platform/core/engine.hpp"

namespace plat {
class Animator;
class Animation;
}  // namespace plat

namespace plat::detail {

class AnimSystem : public EngineSystem {
 public:
  // The system of the current engine; made and added to the engine on first use.
  static AnimSystem& current();
  AnimSystem();

  // Components add themselves when first enabled; entries of destroyed ones
  // are dropped, disabled ones skipped.
  void add(Animator& a);
  void add(Animation& a);

  void update(float dt) override;

 private:
  std::vector<Ref<Animator>> animators_;
  std::vector<Ref<Animation>> animations_;
};

}  // namespace plat::detail
