#include "platform/anim/anim_system.hpp"

#include "platform/anim/animation.hpp"
#include "platform/anim/animator.hpp"

namespace plat::detail {

AnimSystem& AnimSystem::current() {
  return Engine::current().local<AnimSystem>();
}

AnimSystem::AnimSystem() {
  Engine::current().addSystem(this);
}

void AnimSystem::add(Animator& a) {
  animators_.emplace_back(&a);
}
void AnimSystem::add(Animation& a) {
  animations_.emplace_back(&a);
}

void AnimSystem::update(float dt) {
  const float unscaled = Engine::current().unscaledDeltaTime();
  // By index and by handle: hooks run from poses and events may enable new
  // players (appended, and run this frame) or destroy any of them.
  for (size_t i = 0; i < animators_.size(); ++i) {
    Animator* a = animators_[i].get();
    if (a && a->isActiveAndEnabled() && !a->destroyRequested())
      a->evaluate(a->updateMode == Animator::UpdateMode::UnscaledTime ? unscaled : dt);
  }
  for (size_t i = 0; i < animations_.size(); ++i) {
    Animation* a = animations_[i].get();
    if (a && a->isActiveAndEnabled() && !a->destroyRequested())
      a->evaluate(a->updateMode == Animation::UpdateMode::UnscaledTime ? unscaled : dt);
  }
  std::erase_if(animators_, [](const Ref<Animator>& r) { return !r; });
  std::erase_if(animations_, [](const Ref<Animation>& r) { return !r; });
}

}  // namespace plat::detail
