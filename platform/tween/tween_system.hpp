#pragma once
// The engine system that runs every tween of one engine, and the state of a
// tween. Game code uses tween.hpp; this is for the tween library itself.
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/tween/tween.hpp"
#include "platform/tween/tween_path.hpp"

namespace plat::Tween::detail {

enum class Property { LocalPosition, Position, AnchoredPosition, LocalScale, LocalRotation, Rotation };
enum class Shape { Line, Path, Turn };

struct TweenState {
  Ref<Transform> target;
  Property property = Property::LocalPosition;
  Shape shape = Shape::Line;
  uint8_t axes = 7;  // bits x, y, z of a line that are written
  Vec3 to{0.f};
  std::vector<Vec3> points;
  PathType pathType = PathType::Linear;
  RotateMode rotateMode = RotateMode::Shortest;

  float durOrSpeed = 0;
  bool speedBased = false;
  Ease ease = Ease::Linear;
  float delay = 0;
  int loops = 1;  // -1 endless
  LoopType loopType = LoopType::Restart;
  bool unscaled = false;
  std::function<void()> onComplete;

  int createdFrame = 0;
  bool started = false;
  bool done = false;
  double waited = 0;   // delay time so far
  double elapsed = 0;  // play time since the start
  float duration = 0;  // of one loop
  Vec3 from{0.f};
  Quat fromRotation = math::identity(), toRotation = math::identity();
  TweenPath track;

  bool live() const;
};

class TweenSystem final : public EngineSystem {
 public:
  // The system of the current engine, added to its frame on first use.
  static TweenSystem& current();

  std::shared_ptr<TweenState> add(Transform& target);
  // Ends the tween; with complete, jumps to its end and calls onComplete.
  void kill(TweenState& s, bool complete);
  int killAll(const Transform& target, bool complete);
  bool isTweening(const Transform& target) const;

  void update(float dt) override;
  void objectDestroyed(GameObject& object) override;

 private:
  void advance(TweenState& s, double dt);
  void start(TweenState& s);
  // Writes the value at eased progress e (0 start, 1 end; may overshoot).
  void apply(TweenState& s, float e);
  void finish(TweenState& s);

  Engine* engine_ = nullptr;
  std::vector<std::shared_ptr<TweenState>> tweens_;
};

}  // namespace plat::Tween::detail
