#include "platform/anim/clip_runtime.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/messages.hpp"
#include "platform/core/registry.hpp"

namespace plat::detail {

namespace {

// A frame that passes an event more often than this (a tiny looping clip and
// a long stall) calls it this often only.
constexpr long kMaxCallsPerEvent = 256;

Component* findComponent(GameObject& object, std::string_view typeName) {
  for (auto& c : object.components()) {
    if (c->destroyRequested()) continue;
    for (const TypeInfo* t = c->typeInfo(); t; t = t->base)
      if (t->name == typeName) return c.get();
  }
  return nullptr;
}

bool isRectProperty(BuiltinProperty p) {
  return p == BuiltinProperty::AnchoredX || p == BuiltinProperty::AnchoredY || p == BuiltinProperty::SizeX ||
         p == BuiltinProperty::SizeY;
}

// Counts the k >= 0 with from < offset + k * period <= to (from included when
// asked) and appends those times.
void occurrences(float offset, float period, float from, float to, bool includeFrom, std::vector<float>& out) {
  double lo = (from - offset) / period, hi = (to - offset) / period;
  long kmin = static_cast<long>(includeFrom ? std::ceil(lo) : std::floor(lo) + 1);
  long kmax = static_cast<long>(std::floor(hi));
  kmin = std::max(kmin, 0L);
  kmax = std::min(kmax, kmin + kMaxCallsPerEvent - 1);
  for (long k = kmin; k <= kmax; ++k) out.push_back(offset + static_cast<float>(k) * period);
}

}  // namespace

void bindClip(GameObject& root, const AnimationClip& clip, std::vector<BoundChannel>& out) {
  out.assign(clip.curves.size(), BoundChannel{});
  for (size_t i = 0; i < clip.curves.size(); ++i) {
    const CurveBinding& b = clip.curves[i];
    GameObject* target = &root;
    if (!b.path.empty()) {
      Transform* t = root.transform().find(b.path);
      if (!t) continue;
      target = &t->gameObject();
    }
    BoundChannel& ch = out[i];
    if (b.component.empty()) {
      BuiltinProperty p = builtinProperty(b.property);
      if (isRectProperty(p) && !target->rectTransform()) continue;
      ch.object = target;
      ch.builtin = p;
      continue;
    }
    Component* c = findComponent(*target, b.component);
    if (!c) continue;
    const AnimatedSetter* setter = findAnimatedProperty(*c->typeInfo(), b.property);
    if (!setter) continue;
    ch.object = target;
    ch.component = c;
    ch.setter = setter;
  }
}

const std::vector<BoundChannel>& ClipBindings::channels(GameObject& root, const AnimationClip& clip) {
  auto [it, added] = bound_.try_emplace(&clip);
  Bound& b = it->second;
  if (added || b.generation != generation_) {
    bindClip(root, clip, b.channels);
    b.generation = generation_;
  }
  return b.channels;
}

void sampleClip(const AnimationClip& clip, const std::vector<BoundChannel>& channels, float clipTime, Pose& out) {
  const size_t n = std::min(channels.size(), clip.curves.size());
  for (size_t i = 0; i < n; ++i) {
    const BoundChannel& ch = channels[i];
    if (!ch.bound()) continue;
    GameObject* o = ch.object.get();
    if (!o) continue;
    PoseEntry e;
    e.object = o;
    e.builtin = ch.builtin;
    if (ch.setter) {
      e.component = ch.component.get();
      if (!e.component || e.component->destroyRequested()) continue;
      e.setter = ch.setter;
    }
    e.value = clip.curves[i].curve.evaluate(clipTime);
    out.push_back(e);
  }
}

void blendPose(Pose& base, const Pose& over, float weight) {
  weight = std::clamp(weight, 0.f, 1.f);
  const size_t baseCount = base.size();
  for (const PoseEntry& e : over) {
    auto it = std::find_if(base.begin(), base.begin() + static_cast<std::ptrdiff_t>(baseCount),
                           [&](const PoseEntry& b) { return b.sameTarget(e); });
    if (it != base.begin() + static_cast<std::ptrdiff_t>(baseCount))
      it->value += (e.value - it->value) * weight;
    else
      base.push_back(e);
  }
}

void applyPose(const Pose& pose, RuntimeScratch& scratch) {
  std::vector<PoseAxes>& groups = scratch.axes;
  std::vector<const PoseEntry*>& actives = scratch.actives;
  groups.clear();
  actives.clear();
  for (const PoseEntry& e : pose) {
    if (e.setter) {
      (*e.setter)(*e.component, e.value);
      continue;
    }
    if (e.builtin == BuiltinProperty::Active) {
      actives.push_back(&e);
      continue;
    }
    auto it = std::find_if(groups.begin(), groups.end(), [&](const PoseAxes& a) { return a.object == e.object; });
    if (it == groups.end()) {
      groups.push_back(PoseAxes{e.object, {}});
      it = groups.end() - 1;
    }
    int bit = static_cast<int>(e.builtin) - static_cast<int>(BuiltinProperty::PositionX);
    it->v[bit] = e.value;
    it->mask |= static_cast<uint16_t>(1u << bit);
  }
  auto bitOf = [](BuiltinProperty p) { return static_cast<int>(p) - static_cast<int>(BuiltinProperty::PositionX); };
  // Overrides the axes of `current` that the group drives, from `first` on.
  auto merge = [&](const PoseAxes& a, BuiltinProperty first, float* current, int n) {
    bool any = false;
    for (int i = 0; i < n; ++i) {
      int bit = bitOf(first) + i;
      if (a.mask & (1u << bit)) {
        current[i] = a.v[bit];
        any = true;
      }
    }
    return any;
  };
  for (const PoseAxes& a : groups) {
    Transform& t = a.object->transform();
    Vec3 p = t.localPosition();
    if (merge(a, BuiltinProperty::PositionX, &p.x, 3)) t.setLocalPosition(p);
    // Euler angles read back from the rotation only for axes the clip leaves
    // alone; a clip that drives all three never reads them.
    const uint16_t eulerBits = 0x7u << bitOf(BuiltinProperty::EulerX);
    if (a.mask & eulerBits) {
      Vec3 e = (a.mask & eulerBits) == eulerBits ? Vec3(0.f) : t.localEulerAngles();
      merge(a, BuiltinProperty::EulerX, &e.x, 3);
      t.setLocalEulerAngles(e);
    }
    Vec3 s = t.localScale();
    if (merge(a, BuiltinProperty::ScaleX, &s.x, 3)) t.setLocalScale(s);
    if (RectTransform* r = a.object->rectTransform()) {
      Vec2 ap = r->anchoredPosition();
      if (merge(a, BuiltinProperty::AnchoredX, &ap.x, 2)) r->setAnchoredPosition(ap);
      Vec2 sd = r->sizeDelta();
      if (merge(a, BuiltinProperty::SizeX, &sd.x, 2)) r->setSizeDelta(sd);
    }
  }
  for (const PoseEntry* e : actives) e->object->setActive(e->value > 0.5f);
  groups.clear();
  actives.clear();
}

bool fireEvents(GameObject& target, const EventSpan& span, FunctionRef<bool()> keepGoing, RuntimeScratch& scratch) {
  const AnimationClip& clip = *span.clip;
  if (clip.events.empty() || span.to < span.from || (span.to == span.from && !span.includeFrom)) return true;
  const float len = clip.length;
  WrapMode mode = span.mode == WrapMode::Default ? clip.wrapMode : span.mode;
  if (len <= 0) mode = WrapMode::Once;
  std::vector<DueEvent>& due = scratch.due;
  std::vector<float>& times = scratch.times;
  due.clear();
  for (size_t i = 0; i < clip.events.size(); ++i) {
    const float e = clip.events[i].time;
    times.clear();
    switch (mode) {
      case WrapMode::Loop: occurrences(e, len, span.from, span.to, span.includeFrom, times); break;
      case WrapMode::PingPong:
        // Forward passes meet the event at e, backward ones at 2L - e; at the
        // turning points the two are one pass boundary, so once.
        occurrences(e, 2 * len, span.from, span.to, span.includeFrom, times);
        if (e > 0 && e < len) occurrences(2 * len - e, 2 * len, span.from, span.to, span.includeFrom, times);
        break;
      default:
        if ((span.includeFrom ? e >= span.from : e > span.from) && e <= span.to) times.push_back(e);
        break;
    }
    for (float t : times) due.push_back({t, i});
  }
  // Events at the same time go in the clip's order. An event never falls
  // twice on one time, so (time, index) orders as a stable sort by time
  // would, without the buffer std::stable_sort takes from the heap.
  std::sort(due.begin(), due.end(), [](const DueEvent& a, const DueEvent& b) {
    return a.time != b.time ? a.time < b.time : a.index < b.index;
  });
  // The clip stays alive through the calls even if a handler drops it.
  std::shared_ptr<AnimationClip> hold = span.clip;
  for (const DueEvent& d : due) {
    const AnimationEvent& ev = hold->events[d.index];
    sendMessage(target, ev.function, ev.arg);
    if (!keepGoing()) {
      due.clear();
      return false;
    }
  }
  due.clear();
  return true;
}

}  // namespace plat::detail
