#include "platform/anim/animation.hpp"

#include "platform/anim/anim_system.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"

namespace plat {

void AnimationState::setTime(float t) {
  time_ = t;
  fresh_ = true;
}

void Animation::ensureStates() const {
  if (statesBuilt_) return;
  statesBuilt_ = true;
  auto add = [&](const std::shared_ptr<AnimationClip>& c) {
    if (!c || find(c->name())) return;
    auto s = std::make_unique<AnimationState>();
    s->name_ = c->name();
    s->clip_ = c;
    s->wrapMode_ = c->wrapMode;
    states_.push_back(std::move(s));
  };
  add(clip);
  for (auto& c : clips) add(c);
}

AnimationState* Animation::find(std::string_view name) const {
  for (auto& s : states_)
    if (s->name_ == name) return s.get();
  return nullptr;
}

AnimationState* Animation::state(std::string_view name) {
  ensureStates();
  return find(name);
}

void Animation::addClip(std::shared_ptr<AnimationClip> c, std::string name) {
  if (!c) return;
  ensureStates();
  if (AnimationState* s = find(name)) {
    s->clip_ = std::move(c);
    s->wrapMode_ = s->clip_->wrapMode;
    s->time_ = 0;
    s->fresh_ = true;
    bindings_.clear();
    return;
  }
  auto s = std::make_unique<AnimationState>();
  s->name_ = std::move(name);
  s->clip_ = std::move(c);
  s->wrapMode_ = s->clip_->wrapMode;
  states_.push_back(std::move(s));
}

int Animation::clipCount() const {
  ensureStates();
  return static_cast<int>(states_.size());
}

WrapMode Animation::modeOf(const AnimationState& s) const {
  return wrapMode != WrapMode::Default ? wrapMode : s.wrapMode_;
}

void Animation::startState(AnimationState& s) {
  for (auto& o : states_) {
    if (o.get() == &s || !o->enabled_) continue;
    o->enabled_ = false;
    o->time_ = 0;
    o->fresh_ = true;
  }
  if (!s.enabled_) {
    s.enabled_ = true;
    s.fresh_ = true;
  }
  ++generation_;
}

bool Animation::play() {
  ensureStates();
  if (!clip) return false;
  AnimationState* s = find(clip->name());
  if (!s || s->clip_ != clip) {
    addClip(clip, clip->name());
    s = find(clip->name());
  }
  startState(*s);
  return true;
}

bool Animation::play(std::string_view name) {
  AnimationState* s = state(name);
  if (!s) {
    currentLog().writeOnce(LogLevel::Warning,
                           "animation of '" + gameObject().name() + "' has no clip '" + std::string(name) + "'");
    return false;
  }
  startState(*s);
  return true;
}

void Animation::stop() {
  ensureStates();
  for (auto& s : states_) {
    s->enabled_ = false;
    s->time_ = 0;
    s->fresh_ = true;
  }
  ++generation_;
}

void Animation::stop(std::string_view name) {
  if (AnimationState* s = state(name)) {
    s->enabled_ = false;
    s->time_ = 0;
    s->fresh_ = true;
    ++generation_;
  }
}

void Animation::rewind(std::string_view name) {
  if (AnimationState* s = state(name)) s->setTime(0);
}

bool Animation::isPlaying() const {
  ensureStates();
  for (auto& s : states_)
    if (s->enabled_) return true;
  return false;
}

bool Animation::isPlaying(std::string_view name) const {
  ensureStates();
  AnimationState* s = find(name);
  return s && s->enabled_;
}

void Animation::onEnable() {
  if (!listed_) {
    detail::AnimSystem::current().add(*this);
    listed_ = true;
  }
  if (playAutomatically && hasDefaultClip()) {
    stop();
    play();
  }
}

void Animation::onDisable() {
  // Switched off means stopped: a player enabled again starts afresh.
  if (playAutomatically) stop();
}

void Animation::evaluate(float dt) {
  ensureStates();
  pose_.clear();
  // Taken for the call and given back, so the lists keep their room.
  std::vector<detail::EventSpan> spans = std::move(spans_);
  std::vector<AnimationState*> ended = std::move(ended_);
  spans.clear();
  ended.clear();
  for (auto& sp : states_) {
    AnimationState& s = *sp;
    if (!s.enabled_) continue;
    const float from = s.time_;
    const bool includeFrom = s.fresh_;
    if (s.fresh_)
      s.fresh_ = false;
    else
      s.time_ += dt * s.speed_;
    const WrapMode mode = modeOf(s);
    const AnimationClip& c = *s.clip_;
    const bool once = mode == WrapMode::Once;
    const bool atEnd = once && (s.speed_ >= 0 ? s.time_ >= c.length : s.time_ <= 0);
    detail::sampleClip(c, bindings_.channels(gameObject(), c), c.clipTime(s.time_, mode), pose_);
    if (!c.events.empty()) spans.push_back(detail::EventSpan{s.clip_, mode, from, s.time_, includeFrom});
    if (atEnd) ended.push_back(&s);
  }
  for (AnimationState* s : ended) {
    s->enabled_ = false;
    s->time_ = 0;
    s->fresh_ = true;
  }
  ended.clear();
  ended_ = std::move(ended);
  detail::applyPose(pose_, runtime_);

  if (!spans.empty()) {
    Ref<Animation> self(this);
    const uint32_t generation = generation_;
    auto keepGoing = [&] {
      Animation* a = self.get();
      return a && !a->destroyRequested() && !a->gameObject().destroyRequested() && a->isActiveAndEnabled() &&
             a->generation_ == generation;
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
