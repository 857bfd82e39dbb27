#include "platform/anim/register_types.hpp"

#include "platform/anim/anim_codecs.hpp"
#include "platform/anim/animation.hpp"
#include "platform/anim/animator.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/registry.hpp"

namespace plat {

namespace {

// A by-name operation written as a lambda over the component, for overloaded
// members and default arguments.
template <class T, class R, class... A, class F>
void op(ComponentBuilder<T>& b, std::string name, F fn) {
  b.type().info->methods.push_back(detail::makeMethodInfo(
      std::move(name), false, detail::MethodSignature<R, A...>{}, [fn](Object* self, A... a) -> R {
        T* t = dynamic_cast<T*>(self);
        assert(t && "operation called on an object of another type");
        return fn(*t, a...);
      }));
}

}  // namespace

void registerAnimTypes() {
  if (Engine::exists()) registerAnimResourceKinds(Engine::current().resources());
  static const int key = 0;
  auto& reg = TypeRegistry::instance();
  if (!reg.once(&key)) return;

  registerEnumNames<WrapMode>({{"default", static_cast<int>(WrapMode::Default)},
                               {"once", static_cast<int>(WrapMode::Once)},
                               {"loop", static_cast<int>(WrapMode::Loop)},
                               {"pingPong", static_cast<int>(WrapMode::PingPong)},
                               {"clampForever", static_cast<int>(WrapMode::ClampForever)}});
  registerEnumNames<Animator::UpdateMode>({{"normal", static_cast<int>(Animator::UpdateMode::Normal)},
                                           {"unscaledTime", static_cast<int>(Animator::UpdateMode::UnscaledTime)}});
  registerEnumNames<Animation::UpdateMode>({{"normal", static_cast<int>(Animation::UpdateMode::Normal)},
                                            {"unscaledTime", static_cast<int>(Animation::UpdateMode::UnscaledTime)}});

  auto animator = reg.component<Animator>("Animator")
                      .field("controller", &Animator::controller)
                      .field("speed", &Animator::speed)
                      .field("updateMode", &Animator::updateMode);
  using S = std::string;
  op<Animator, void, S>(animator, "setTrigger", [](Animator& a, S n) { a.setTrigger(n); });
  op<Animator, void, S>(animator, "resetTrigger", [](Animator& a, S n) { a.resetTrigger(n); });
  op<Animator, void, S, bool>(animator, "setBool", [](Animator& a, S n, bool v) { a.setBool(n, v); });
  op<Animator, void, S, int32_t>(animator, "setInteger", [](Animator& a, S n, int32_t v) { a.setInteger(n, v); });
  op<Animator, void, S, float>(animator, "setFloat", [](Animator& a, S n, float v) { a.setFloat(n, v); });
  op<Animator, void, S>(animator, "play", [](Animator& a, S n) { a.play(n); });
  op<Animator, void, S, float>(animator, "crossFade", [](Animator& a, S n, float t) { a.crossFade(n, t); });
  op<Animator, void>(animator, "rebind", [](Animator& a) { a.rebind(); });

  auto animation = reg.component<Animation>("Animation")
                       .field("clip", &Animation::clip)
                       .field("clips", &Animation::clips)
                       .field("playAutomatically", &Animation::playAutomatically)
                       .field("wrapMode", &Animation::wrapMode)
                       .field("updateMode", &Animation::updateMode);
  op<Animation, void, S>(animation, "play", [](Animation& a, S n) { a.play(n); });
  op<Animation, void>(animation, "playDefault", [](Animation& a) { a.play(); });
  op<Animation, void>(animation, "stop", [](Animation& a) { a.stop(); });
  op<Animation, bool, S>(animation, "isPlaying", [](Animation& a, S n) { return a.isPlaying(n); });
}

}  // namespace plat
