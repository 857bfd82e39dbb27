#pragma once
// Followers and fixers of an object's placement, its place among its
// siblings, and objects that persist across scene changes. All run on the
// object's own transform every frame (update) unless said otherwise.
#include <cstdint>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/core/routine.hpp"
#include "platform/math/math.hpp"

namespace plat {
class GameObject;
class Transform;
}  // namespace plat

// Copies the world position of anchorObj while it is set.
class TqLinkPosition : public plat::Behaviour {
 public:
  plat::Ref<plat::GameObject> anchorObj;

  plat::GameObject* AnchorObj() const { return anchorObj.get(); }
  // None stops the following.
  void AnchorObj(plat::GameObject* anchor) { anchorObj = anchor; }
  void update() override;
};

// Copies the world rotation of anchorObj while it is set.
class TqLinkRotation : public plat::Behaviour {
 public:
  plat::Ref<plat::GameObject> anchorObj;

  plat::GameObject* AnchorObj() const { return anchorObj.get(); }
  void AnchorObj(plat::GameObject* anchor) { anchorObj = anchor; }
  void update() override;
};

// Holds the world Euler angles at `rot`, from enabling on.
class TqWorldRotFix : public plat::Behaviour {
 public:
  plat::Vec3 rot{0.f};

  void onEnable() override;
  void update() override;
};

// Holds the world scale the object had when created: once it drifts more
// than `tolerence` away (a parent scaled), the local scale makes up for it
// axis by axis. An axis whose world scale is 0 is left as it is.
class TqWorldScaleFix : public plat::Behaviour {
 public:
  float tolerence = 0.001f;
  plat::Vec3 worldScale{1.f};

  void awake() override;
  void update() override;
};

// Writes the local scale back unchanged every frame. Where other engines
// mark a transform changed on that write, ours keeps no such flag, so the
// write changes nothing that can be seen; the component is kept so that
// scenes carrying it load.
class TqLocalScaleFix : public plat::Behaviour {
 public:
  void update() override;
};

// Turns rotAnchor to face along the object's motion: from its position
// frameCount - 1 frames ago through its position now (in the first frames
// after enabling, from the first position it recorded), with `upward` as
// up. Nothing is turned while rotAnchor is empty or the object stands still.
class TqRotateToForward : public plat::Behaviour {
 public:
  plat::Ref<plat::Transform> rotAnchor;
  plat::Vec3 upward{0.f, 1.f, 0.f};
  int32_t frameCount = 5;  // below 1 counts as 1
  std::vector<plat::Vec3> oldPos;
  int32_t readPoint = 0;

  void awake() override;
  void onEnable() override;
  void update() override;

 private:
  int ring() const { return frameCount < 1 ? 1 : frameCount; }
  void resetRing();
};

enum class VectorAxis : int32_t { X = 0, Y = 1, Z = 2 };

// Shows the world rotation it had when created, turned 180 degrees about
// flipAxis while the testAxis coordinate of its world position is beyond
// `offset`: above it with isGreater, below it without. At exactly the
// offset it is never turned.
class TqFlipObject : public plat::Behaviour {
 public:
  VectorAxis flipAxis = VectorAxis::X;
  VectorAxis testAxis = VectorAxis::X;
  float offset = 0;
  bool isGreater = false;
  plat::Vec3 originalRot{0.f};

  void awake() override;
  void update() override;
};

// Puts the object at siblingIndex among its siblings, or with fromLast at
// (number of siblings - siblingIndex), clamped to the range: with
// immediatly when enabled, otherwise (without everyFrame) at the end of the
// frame of enabling; with everyFrame also every frame. The siblings of a
// root object are its scene's roots.
class TqSiblingControl : public plat::Behaviour {
 public:
  int32_t siblingIndex = 0;
  bool fromLast = false;
  bool everyFrame = false;
  bool immediatly = false;

  void onEnable() override;
  void update() override;
  void Apply();

 private:
  plat::Routine applyAtEndOfFrame();
};

// When created: removes its object when the app did not start through the
// boot scene and killInNotStartScene is set, or, with
// removeThisIfSameTagExist, when another active object carries its tag (so
// a kept copy stays and a scene's new copy goes); otherwise keeps its object
// (its root, with everything below it) across scene changes.
class TqPersist : public plat::Behaviour {
 public:
  bool killInNotStartScene = false;
  bool removeThisIfSameTagExist = false;

  void awake() override;
};
