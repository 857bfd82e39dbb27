#pragma once
// Physics components: fragment bursts, pushes and damping of rigid bodies,
// the spent-ammunition pop, and fixed spins. "Now" is game time, and pushes
// that scale with time use the smoothed frame time (nothing while paused).
#include <memory>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/math/math.hpp"

namespace plat {
class GameObject;
class Material;
class Rigidbody;
class Transform;
}  // namespace plat

// A burst of fragments: every child of fragmentAnchor (own) is a fragment.
// When created each fragment's placement is remembered and its body made
// kinematic. At every enabling each fragment is activated, put back in its
// place, given a life of life +- lifeVariable / 2 seconds, made free and
// still, pushed away from exploPoint (the own position when not set) with a
// strength of exploPower +- exploPowerVariable / 2 within a radius of 10,
// and set spinning at up to +-torqueSpeed on each axis. Every frame each
// body gets the force `force` × smoothed frame time × 50, and a fragment
// whose life ran out is deactivated (its entry in lifeArray becomes -1 and
// fragmentCount drops by 1).
class TqFragment : public plat::Behaviour {
 public:
  static constexpr float kExplosionRadius = 10;

  plat::Ref<plat::Transform> exploPoint;
  plat::Ref<plat::Transform> fragmentAnchor;
  float exploPower = 500;
  float exploPowerVariable = 100;
  plat::Vec3 force{0.f};
  float torqueSpeed = 200;
  float life = 0;
  float lifeVariable = 0;
  std::vector<float> lifeArray;  // each fragment's end time; -1 once expired
  std::vector<plat::Ref<plat::GameObject>> fragmentObjectArray;
  std::vector<plat::Vec3> fragmentObjectPos;
  std::vector<plat::Vec3> fragmentObjectRot;  // local Euler angles
  float fragmentCount = 0;                    // fragments still alive
  float startTime = 0;
  bool isActive = false;

  void awake() override;
  void onEnable() override;
  void update() override;
};

// Switches the material of every child of matAnchor (own) between the one
// the first child had when created and the entries of replaceMat.
class TqFragmentMatSwitch : public plat::Behaviour {
 public:
  std::vector<std::shared_ptr<plat::Material>> replaceMat;
  plat::Ref<plat::Transform> matAnchor;
  std::shared_ptr<plat::Material> defaultMat;

  void SetToDefaultMat();
  // Nothing for an index outside replaceMat.
  void ReplaceMat(int32_t num);
  void awake() override;

 private:
  void setAll(const std::shared_ptr<plat::Material>& m);
};

// Throws a copy of the worn ammunition's play model out with a push when
// enabled: bulletMeshPoint is made to hold the model of the worn item of
// type Bullet (its playablePrefabPath among the built-in resources), then
// bulletRigid is pushed away from exploPoint (moved by up to 0.01 in x and
// z) with pow × 0.8..1.2 within a radius of 20 and turned by torque × one
// factor of 0.8..1.2. Without the data hub, a worn bullet or its model the
// holder is left as it is; without exploPoint or the body there is no push.
class PtcPopOut : public plat::Behaviour {
 public:
  static constexpr float kExplosionRadius = 20;

  plat::Ref<plat::Transform> bulletMeshPoint;
  plat::Ref<plat::Transform> exploPoint;
  plat::Ref<plat::Rigidbody> bulletRigid;
  float pow = 0;
  plat::Vec3 torque{0.f};

  void onEnable() override;
};

// Pushes the object's body by `power` when enabled (after stopping it with
// initVelocity), along its own axes with isLocal, else along the world's;
// with everyframe also by power × smoothed frame time every frame.
class TqAddVelocity : public plat::Behaviour {
 public:
  bool initVelocity = false;
  bool isLocal = false;
  plat::Vec3 power{0.f};
  bool everyframe = false;

  void onEnable() override;
  void update() override;

 private:
  void push(plat::Vec3 p);
};

// Sets the body's damping (linear, angular; each only when not negative)
// when enabled, and a second damping once the position (local with isLocal)
// is within `tolerance` of posX, posY, posZ on every chosen axis. With no
// axis chosen the second damping is never applied.
class TqAddDrag : public plat::Behaviour {
 public:
  float initDrag = 0;
  float initAngularDrag = 0;
  float drag = 0;
  float angularDrag = 0;
  bool isLocal = false;
  bool useX = false, useY = false, useZ = false;
  float posX = 0, posY = 0, posZ = 0;
  float tolerance = 0;
  bool isSetted = false;

  void onEnable() override;
  void update() override;
};

// As TqAddDrag, the second damping applied once game time passes
// `time` seconds after enabling.
class TqAddDragByTime : public plat::Behaviour {
 public:
  float initDrag = 0;
  float initAngularDrag = 0;
  float drag = 0;
  float angularDrag = 0;
  float time = 0;
  float endTime = 0;
  bool isSetted = false;

  void onEnable() override;
  void update() override;
};

// A steady spin on the object's own axes of realRotationPerSecond whole
// turns per second (rotationsPerSecond plus a random part within
// rotationRandomRange, drawn when enabled). The object turns every frame;
// one with a rigid body turns at every physics step instead, through the
// body. A turn lasts the real frame length with ignoreTimeScale, else the
// smoothed frame time.
class SpinFixed : public plat::Behaviour {
 public:
  plat::Vec3 rotationsPerSecond{0.f};
  plat::Vec3 rotationRandomRange{0.f};
  plat::Vec3 realRotationPerSecond{0.f};
  bool ignoreTimeScale = false;
  float oldRealTime = 0;
  float realDelta = 0;

  void onEnable() override;
  void update() override;
  void fixedUpdate() override;

 private:
  void turn();
};

// The same clocks and placement as SpinFixed, but the object turns in steps:
// each frame's time is added to `timer`, and when it exceeds `interval` the
// timer starts over and the object turns by rotationsPerSecond degrees.
class SpinFixedInterval : public plat::Behaviour {
 public:
  plat::Vec3 rotationsPerSecond{0.f};
  bool ignoreTimeScale = false;
  float interval = 0;
  float oldRealTime = 0;
  float realDelta = 0;
  float timer = 0;

  void onEnable() override;
  void update() override;
  void fixedUpdate() override;

 private:
  void turn();
};

// Meant to switch the object's cloth simulation off while the time scale is
// below 0.1 (slow motion) and on again otherwise. The engine has no cloth
// simulation, so there is nothing to switch: the component may stand in
// scene data and does nothing.
class ClothFix : public plat::Behaviour {};
