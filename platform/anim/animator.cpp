/*
 * Runs one small state machine per layer and turns the result into a pose. evaluate first steps
 * the states and transitions of all layers, then samples and blends their clips, writes the pose,
 * and calls the events last. The run state is built lazily from `controller` by ensureController,
 * so code that indexes layers_ or params_ relies on that call having been made. Calls such as play
 * change the run state between or during evaluations and raise generation_, by which evaluate
 * notices that its remaining events are out of date.
 */
#include "platform/anim/animator.hpp"

#include <algorithm>
#include <cmath>

#include "platform/anim/anim_system.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"

namespace plat {

// Accepts either the bare state name or the layer name, a dot and the state name, by comparing
// hashes.
bool AnimatorStateInfo::isName(std::string_view name) const {
  const int h = animatorHash(name);
  return h == shortNameHash || h == fullPathHash;
}

// Starts over even when `c` is the controller already running, unlike assigning the field, which
// ensureController notices only when the pointer differs.
void Animator::setController(std::shared_ptr<AnimatorController> c) {
  controller = std::move(c);
  restart();
}

// Compares pointers, so a controller assigned straight to the field is picked up at the next use.
// False means there is no controller or it has no layers, and nothing may be indexed.
bool Animator::ensureController() const {
  if (running_ != controller) restart();
  return running_ && !layers_.empty();
}

void Animator::restart() const {
  // Another controller brings other clips. The same one, restarted as the
  // animator is enabled again, is bound again in place: the hierarchy may
  // have changed while it was off.
  if (running_ != controller)
    bindings_.clear();
  else
    bindings_.invalidate();
  // Must follow the comparison above, which needs the old value.
  running_ = controller;
  layers_.clear();
  params_.clear();
  ++generation_;
  if (!running_) return;
  for (size_t i = 0; i < running_->layers.size(); ++i) {
    const AnimatorLayer& l = running_->layers[i];
    LayerRun run;
    run.current.state = l.defaultState;
    // The first layer is the base the others blend onto, so its weight from the controller is
    // ignored.
    run.weight = i == 0 ? 1.f : l.weight;
    layers_.push_back(run);
  }
  // Kept parallel to the controller's parameters: an index found there is valid here. Values set
  // earlier are lost and the defaults return.
  for (const AnimatorParameter& p : running_->parameters)
    params_.push_back(Param{p.defaultFloat, p.defaultInt, p.defaultBool});
}

// Null for an unknown hash or a different type, which makes the setters do nothing and the getters
// return false or 0. The pointer goes into params_ and is good only until the next restart.
const Animator::Param* Animator::param(int hash, AnimatorParameterType type) const {
  if (!ensureController()) return nullptr;
  int i = running_->findParameter(hash);
  if (i < 0 || running_->parameters[static_cast<size_t>(i)].type != type) return nullptr;
  return &params_[static_cast<size_t>(i)];
}

Animator::Param* Animator::param(int hash, AnimatorParameterType type) {
  return const_cast<Param*>(static_cast<const Animator*>(this)->param(hash, type));
}

// Only the flag is set here; stepLayer clears it when a transition that tests it is taken.
void Animator::setTrigger(int hash) {
  if (Param* p = param(hash, AnimatorParameterType::Trigger)) p->b = true;
}
void Animator::resetTrigger(int hash) {
  if (Param* p = param(hash, AnimatorParameterType::Trigger)) p->b = false;
}
void Animator::setBool(int hash, bool v) {
  if (Param* p = param(hash, AnimatorParameterType::Bool)) p->b = v;
}
void Animator::setInteger(int hash, int v) {
  if (Param* p = param(hash, AnimatorParameterType::Int)) p->i = v;
}
void Animator::setFloat(int hash, float v) {
  if (Param* p = param(hash, AnimatorParameterType::Float)) p->f = v;
}
bool Animator::getTrigger(int hash) const {
  const Param* p = param(hash, AnimatorParameterType::Trigger);
  return p && p->b;
}
bool Animator::getBool(int hash) const {
  const Param* p = param(hash, AnimatorParameterType::Bool);
  return p && p->b;
}
int Animator::getInteger(int hash) const {
  const Param* p = param(hash, AnimatorParameterType::Int);
  return p ? p->i : 0;
}
float Animator::getFloat(int hash) const {
  const Param* p = param(hash, AnimatorParameterType::Float);
  return p ? p->f : 0.f;
}

// Any negative `layer` searches from the first layer up. A result of 0 or more also tells the
// caller that the controller is set up, so running_ and layers_ can be indexed with it.
int Animator::resolveLayer(int stateHash, int layer) const {
  if (!ensureController()) return -1;
  const int n = static_cast<int>(running_->layers.size());
  if (layer >= n) return -1;
  if (layer >= 0) return running_->layers[static_cast<size_t>(layer)].findState(stateHash) >= 0 ? layer : -1;
  for (int i = 0; i < n; ++i)
    if (running_->layers[static_cast<size_t>(i)].findState(stateHash) >= 0) return i;
  return -1;
}

// Expects valid indices from resolveLayer or a transition. The new run is marked fresh, so its
// first step shows the start time itself without advancing.
void Animator::begin(size_t li, int state, float seconds, float normalizedTime) {
  const AnimatorState& st = running_->layers[li].states[static_cast<size_t>(state)];
  StateRun run;
  run.state = state;
  // Equal times mean that no exit time counts as passed at the start. In a 2 second clip,
  // normalizedTime 0.5 starts at 1 second.
  run.time = run.prevTime = normalizedTime * st.clipLength();
  LayerRun& l = layers_[li];
  if (seconds <= 0) {
    l.current = run;
    l.fading = false;
  } else {
    // The heavier state becomes the one to fade out. Interrupting a 0.4 second fade at 0.3 keeps
    // the incoming state; at 0.1 the outgoing one stays.
    if (l.fading && l.fadeElapsed > 0.5f * l.fadeDuration) l.current = l.next;
    l.next = run;
    l.fading = true;
    l.fadeElapsed = 0;
    l.fadeDuration = seconds;
  }
  ++generation_;
}

namespace {

// A state asked for by name that the controller does not have: the call
// does nothing, and the name goes to the log once.
void logUnknownState(const Animator& a, std::string_view state) {
  currentLog().writeOnce(LogLevel::Warning,
                         "animator of '" + a.gameObject().name() + "' has no state '" + std::string(state) + "'");
}

}  // namespace

bool Animator::play(std::string_view state, int layer, float normalizedTime) {
  const bool played = play(stringToHash(state), layer, normalizedTime);
  // Searches all layers again, so a state that exists but not on the requested layer fails without
  // a log entry. Without a controller nothing is logged either.
  if (!played && running_ && resolveLayer(stringToHash(state), -1) < 0) logUnknownState(*this, state);
  return played;
}

bool Animator::crossFade(std::string_view state, float seconds, int layer, float normalizedTime) {
  const bool faded = crossFade(stringToHash(state), seconds, layer, normalizedTime);
  if (!faded && running_ && resolveLayer(stringToHash(state), -1) < 0) logUnknownState(*this, state);
  return faded;
}

bool Animator::play(int stateHash, int layer, float normalizedTime) {
  const int li = resolveLayer(stateHash, layer);
  if (li < 0) return false;
  const size_t l = static_cast<size_t>(li);
  const int s = running_->layers[l].findState(stateHash);
  LayerRun& run = layers_[l];
  // A negative time keeps a state going instead of restarting it. If it is the one fading in, the
  // fade is cut short and its time carries over. If it is the one fading out, it starts again at 0
  // through begin.
  if (normalizedTime < 0) {
    if (run.fading && run.next.state == s) {
      run.current = run.next;
      run.fading = false;
      ++generation_;
      return true;
    }
    if (!run.fading && run.current.state == s) return true;
    normalizedTime = 0;
  }
  begin(l, s, 0, normalizedTime);
  return true;
}

// A negative normalizedTime simply means 0 here; a state already playing does not keep its time.
bool Animator::crossFade(int stateHash, float seconds, int layer, float normalizedTime) {
  const int li = resolveLayer(stateHash, layer);
  if (li < 0) return false;
  const size_t l = static_cast<size_t>(li);
  begin(l, running_->layers[l].findState(stateHash), seconds, normalizedTime < 0 ? 0 : normalizedTime);
  return true;
}

// Times stay unwrapped: 3 seconds into a 2 second clip gives 1.5. At speed 2 that clip reports a
// length of 1 second; speed 0 reports the plain clip length, avoiding a division by zero.
AnimatorStateInfo Animator::info(size_t li, const StateRun& s) const {
  const AnimatorState& st = running_->layers[li].states[static_cast<size_t>(s.state)];
  AnimatorStateInfo i;
  i.shortNameHash = st.shortNameHash;
  i.fullPathHash = st.fullPathHash;
  const float len = st.clipLength();
  i.normalizedTime = s.time / len;
  i.length = st.speed != 0 ? len / std::abs(st.speed) : len;
  i.speed = st.speed;
  i.loop = st.loops();
  return i;
}

AnimatorStateInfo Animator::currentStateInfo(int layer) const {
  if (!ensureController() || layer < 0 || layer >= static_cast<int>(layers_.size())) return {};
  return info(static_cast<size_t>(layer), layers_[static_cast<size_t>(layer)].current);
}

AnimatorStateInfo Animator::nextStateInfo(int layer) const {
  if (!isInTransition(layer)) return {};
  return info(static_cast<size_t>(layer), layers_[static_cast<size_t>(layer)].next);
}

// ensureController comes first because it may rebuild layers_, whose size is tested next.
// nextStateInfo relies on these bounds checks.
bool Animator::isInTransition(int layer) const {
  return ensureController() && layer >= 0 && layer < static_cast<int>(layers_.size()) &&
         layers_[static_cast<size_t>(layer)].fading;
}

bool Animator::hasState(int layer, int stateHash) const {
  return resolveLayer(stateHash, layer) >= 0;
}

int Animator::layerCount() const {
  return ensureController() ? static_cast<int>(layers_.size()) : 0;
}

float Animator::layerWeight(int layer) const {
  if (layer < 0 || layer >= layerCount()) return 0;
  return layers_[static_cast<size_t>(layer)].weight;
}

// The weight lasts until the next restart, which takes it from the controller again.
void Animator::setLayerWeight(int layer, float weight) {
  if (layer <= 0 || layer >= layerCount()) return;  // the first layer always counts fully
  layers_[static_cast<size_t>(layer)].weight = std::clamp(weight, 0.f, 1.f);
}

void Animator::rebind() {
  bindings_.invalidate();
}

void Animator::onEnable() {
  if (!listed_) {
    // listed_ keeps a later enable from adding the animator a second time.
    detail::AnimSystem::current().add(*this);
    listed_ = true;
  }
  // Like a fresh start: what played before the animator was switched off is
  // forgotten, parameters included.
  if (restartOnEnable_) {
    restart();
    restartOnEnable_ = false;
  }
}

void Animator::onDisable() {
  restartOnEnable_ = true;
}

const std::vector<detail::BoundChannel>& Animator::channels(const AnimationClip& clip) {
  return bindings_.channels(gameObject(), clip);
}

// Moves one state and records the stretch of time it covered for the events. The start counts only
// on a fresh run: after a step from 0.9 to 1.0, the step from 1.0 to 1.1 must not call an event at
// 1.0 again. Times are passed unwrapped, along with the wrap mode.
void Animator::stepState(size_t li, StateRun& s, float dt, std::vector<detail::EventSpan>& spans) {
  const AnimatorState& st = running_->layers[li].states[static_cast<size_t>(s.state)];
  const float from = s.time;
  const bool includeFrom = s.fresh;
  s.prevTime = s.time;
  if (s.fresh)
    s.fresh = false;
  else
    s.time += dt * st.speed;
  if (st.clip && !st.clip->events.empty())
    spans.push_back(detail::EventSpan{st.clip, st.wrapMode(), from, s.time, includeFrom});
}

// All conditions must hold, and an empty list holds. Triggers are only read here, so a transition
// that fails on another condition does not use them up.
bool Animator::conditionsHold(const AnimatorTransition& t) const {
  for (const AnimatorCondition& c : t.conditions) {
    const Param& p = params_[static_cast<size_t>(c.parameter)];
    const AnimatorParameterType type = running_->parameters[static_cast<size_t>(c.parameter)].type;
    const bool isInt = type == AnimatorParameterType::Int;
    bool ok = false;
    switch (c.mode) {
      case ConditionMode::If: ok = p.b; break;
      case ConditionMode::IfNot: ok = !p.b; break;
      case ConditionMode::Greater: ok = isInt ? p.i > c.threshold : p.f > c.threshold; break;
      case ConditionMode::Less: ok = isInt ? p.i < c.threshold : p.f < c.threshold; break;
      case ConditionMode::Equals: ok = p.i == static_cast<int>(c.threshold); break;
      case ConditionMode::NotEqual: ok = p.i != static_cast<int>(c.threshold); break;
    }
    if (!ok) return false;
  }
  return true;
}

// Looks at the step just made, from prevTime to time, so stepState must have run first. A state
// that does not loop keeps its exit time reached once past it.
bool Animator::exitTimeReached(size_t li, const AnimatorTransition& t) const {
  const StateRun& s = layers_[li].current;
  const AnimatorState& st = running_->layers[li].states[static_cast<size_t>(s.state)];
  const float len = st.clipLength();
  const float now = s.time / len, prev = s.prevTime / len;
  if (now < t.exitTime) return false;
  // A looping state meets an exit time below 1 once per pass, when it goes by.
  if (!st.loops() || t.exitTime >= 1) return true;
  // With exit time 0.75, a step from 1.70 to 1.80 passes it: the floors of 0.95 and 1.05 are 0 and
  // 1. A step from 1.80 to 1.90 gives 1 both times and does not.
  return std::floor(now - t.exitTime) > std::floor(prev - t.exitTime);
}

const AnimatorTransition* Animator::findTransition(size_t li) const {
  const AnimatorLayer& layer = running_->layers[li];
  const int current = layers_[li].current.state;
  // Transitions from any state come first, then the current state's, each in
  // the order written.
  for (int pass = 0; pass < 2; ++pass) {
    for (const AnimatorTransition& t : layer.transitions) {
      const bool fromAny = t.from == AnimatorTransition::kAnyState;
      if (pass == 0 ? !fromAny : t.from != current) continue;
      // Without this, a condition that stays true would restart the target state again and again.
      if (fromAny && t.to == current && !t.canTransitionToSelf) continue;
      if (t.hasExitTime && !exitTimeReached(li, t)) continue;
      if (!conditionsHold(t)) continue;
      return &t;
    }
  }
  return nullptr;
}

// Takes at most one transition per step. None is tested while a fade runs, so a trigger set
// meanwhile waits; the step that completes the fade goes on to test them.
void Animator::stepLayer(size_t li, float dt, std::vector<detail::EventSpan>& spans) {
  LayerRun& l = layers_[li];
  stepState(li, l.current, dt, spans);
  if (l.fading) {
    // Read before stepState clears the flag. The first frame of a fade thus shows the new state at
    // weight 0: with a 0.2 second fade and 0.1 second steps, the weight goes 0, 0.5, then the fade
    // is done.
    const bool wasFresh = l.next.fresh;
    stepState(li, l.next, dt, spans);
    // The absolute value lets a fade finish when the animator's speed is negative.
    if (!wasFresh) l.fadeElapsed += std::abs(dt);
    if (l.fadeElapsed >= l.fadeDuration) {
      l.current = l.next;
      l.fading = false;
    }
  }
  if (l.fading) return;
  const AnimatorTransition* t = findTransition(li);
  if (!t) return;
  // Only the triggers tested by the chosen transition are used up.
  for (const AnimatorCondition& c : t->conditions)
    if (running_->parameters[static_cast<size_t>(c.parameter)].type == AnimatorParameterType::Trigger)
      params_[static_cast<size_t>(c.parameter)].b = false;
  begin(li, t->to, t->duration, t->offset);
  // A step of 0 clears the fresh flag now, so the start time's events are called this frame and
  // the next step advances normally.
  stepState(li, l.fading ? l.next : l.current, 0, spans);
}

// Expects `out` to be empty. A state without a clip adds nothing to it.
void Animator::sampleLayer(size_t li, detail::Pose& out) {
  const LayerRun& l = layers_[li];
  auto sample = [&](const StateRun& r, detail::Pose& into) {
    const AnimatorState& st = running_->layers[li].states[static_cast<size_t>(r.state)];
    if (st.clip) detail::sampleClip(*st.clip, channels(*st.clip), st.clip->clipTime(r.time, st.wrapMode()), into);
  };
  sample(l.current, out);
  if (l.fading) {
    // Needs a buffer of its own, since `out` may be pose_ or layerPose_.
    scratch_.clear();
    sample(l.next, scratch_);
    detail::blendPose(out, scratch_, l.fadeDuration > 0 ? l.fadeElapsed / l.fadeDuration : 1.f);
  }
}

void Animator::evaluate(float dt) {
  if (!ensureController()) return;
  // Keeps the controller (and so its clips) alive through the event calls.
  std::shared_ptr<AnimatorController> hold = running_;
  // Taken for the call and given back, so the list keeps its room.
  std::vector<detail::EventSpan> spans = std::move(spans_);
  spans.clear();
  const float step = dt * speed;
  // Layers share the parameters and step in order, so a trigger used by one layer is already
  // cleared for those after it.
  for (size_t li = 0; li < layers_.size(); ++li) stepLayer(li, step, spans);

  pose_.clear();
  for (size_t li = 0; li < layers_.size(); ++li) {
    if (li == 0) {
      sampleLayer(0, pose_);
    } else if (layers_[li].weight > 0) {
      layerPose_.clear();
      sampleLayer(li, layerPose_);
      detail::blendPose(pose_, layerPose_, layers_[li].weight);
    }
  }
  // Written before the events, so the functions they call find the object in its new pose.
  detail::applyPose(pose_, runtime_);

  if (!spans.empty()) {
    Ref<Animator> self(this);
    // Taken after stepping, because transitions taken there raise the counter too.
    const uint32_t generation = generation_;
    // An event may destroy, disable or redirect this animator. If one calls play with a new state,
    // the generation differs and the remaining events of the old state are dropped.
    auto keepGoing = [&] {
      Animator* a = self.get();
      return a && !a->destroyRequested() && !a->gameObject().destroyRequested() && a->isActiveAndEnabled() &&
             a->generation_ == generation && a->controller == hold;
    };
    GameObject& target = gameObject();
    for (const detail::EventSpan& span : spans) {
      if (!keepGoing() || !detail::fireEvents(target, span, keepGoing, runtime_)) break;
    }
  }
  // Destruction waits for the end of the frame, so this object is still here.
  spans.clear();
  spans_ = std::move(spans);
}

}  // namespace plat
