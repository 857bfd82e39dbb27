/*
 * Pushes, spins and damps physics bodies, and bursts an object into pieces that are hidden one by
 * one as their lives end. onEnable gives the first impulse, damping or random spin, and update
 * carries on with what depends on time or place. The spinners measure the real frame in update but
 * turn in fixedUpdate when the object has a body. Bodies are looked up at each use, so an object
 * without one is skipped, or turned through its transform.
 */
#include "shell/anim/physics_anims.hpp"

#include <cmath>

#include "core/tq_resources.hpp"
#include "core/transform_extension.hpp"
#include "data/item_static.hpp"
#include "data/user_data.hpp"
#include "match/data_class.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/resources.hpp"
#include "platform/core/transform.hpp"
#include "platform/math/random.hpp"
#include "platform/render/renderer.hpp"
#include "platform/space/rigidbody.hpp"
#include "shell/anim/anim_clock.hpp"

namespace {

float Now() {
  return plat::Engine::current().time();
}

// u(centre - spread / 2, centre + spread / 2).
float Around(float centre, float spread) {
  return plat::rnd::range(centre - spread / 2, centre + spread / 2);
}

// Null both for an empty reference and for an object without a body, so callers need a single
// check.
plat::Rigidbody* BodyOf(const plat::Ref<plat::GameObject>& obj) {
  plat::GameObject* g = obj.get();
  return g ? g->getComponent<plat::Rigidbody>() : nullptr;
}

// A negative value leaves that damping as it is, while 0 is applied.
void ApplyDamping(plat::Rigidbody& body, float linear, float angular) {
  if (linear >= 0) body.drag = linear;
  if (angular >= 0) body.angularDrag = angular;
}

// The real length of the frame, from the real clock at the last frame.
float RealFrame(float& oldRealTime) {
  // Moves oldRealTime on, so it should be called once a frame; a second call would return only the
  // time since the first.
  const float now = plat::Engine::current().realtimeSinceStartup();
  const float delta = now - oldRealTime;
  oldRealTime = now;
  return delta;
}

// Multiplies the rotation, on the object's own axes, by the Euler rotation;
// through the body at its next step when there is one.
void TurnBy(plat::Behaviour& self, plat::Vec3 degrees) {
  if (plat::Rigidbody* body = self.getComponent<plat::Rigidbody>()) {
    // Multiplying on the right turns about the object's own axes. Normalizing keeps rounding
    // errors from building up over many steps.
    body->moveRotation(glm::normalize(body->rotation() * plat::math::euler(degrees)));
  } else {
    self.transform().rotate(degrees, plat::Space::Self);
  }
}

}  // namespace

void TqFragment::awake() {
  if (!fragmentAnchor) fragmentAnchor = &transform();
  fragmentObjectArray.clear();
  fragmentObjectPos.clear();
  fragmentObjectRot.clear();
  plat::Transform* anchor = fragmentAnchor.get();
  if (!anchor) return;
  // The object, position and rotation lists are filled together and share one index, which
  // onEnable and update depend on.
  for (plat::Transform* child : anchor->children()) {
    fragmentObjectArray.emplace_back(&child->gameObject());
    fragmentObjectPos.push_back(child->localPosition());
    fragmentObjectRot.push_back(child->localEulerAngles());
    // Holds the piece in place until onEnable releases it.
    if (auto* body = child->gameObject().getComponent<plat::Rigidbody>()) body->isKinematic = true;
  }
  // -1 marks a piece with no life running; onEnable replaces it with an end time.
  lifeArray.assign(fragmentObjectArray.size(), -1.f);
  fragmentCount = static_cast<float>(anchor->childCount());
}

void TqFragment::onEnable() {
  isActive = true;
  startTime = Now();
  plat::Transform* anchor = fragmentAnchor.get();
  fragmentCount = anchor ? static_cast<float>(anchor->childCount()) : 0.f;
  // Pieces hidden in an earlier run are shown again before they are put back and pushed.
  for (auto& f : fragmentObjectArray)
    if (plat::GameObject* g = f.get()) g->setActive(true);
  const plat::Vec3 centre = exploPoint ? exploPoint->position() : transform().position();
  for (size_t i = 0; i < fragmentObjectArray.size(); ++i) {
    plat::GameObject* g = fragmentObjectArray[i].get();
    if (!g) continue;
    g->transform().setLocalPosition(fragmentObjectPos[i]);
    g->transform().setLocalEulerAngles(fragmentObjectRot[i]);
    // An end time on the game clock: start 10, life 3 and lifeVariable 1 give a moment between
    // 12.5 and 13.5.
    lifeArray[i] = startTime + Around(life, lifeVariable);
    plat::Rigidbody* body = g->getComponent<plat::Rigidbody>();
    if (!body) continue;
    body->isKinematic = false;
    // Speed left from an earlier run is cleared first, or it would add to the new blast.
    body->velocity = plat::Vec3(0.f);
    body->angularVelocity = plat::Vec3(0.f);
    body->addExplosionForce(Around(exploPower, exploPowerVariable), centre, kExplosionRadius);
    const float ax = plat::rnd::range(-torqueSpeed, torqueSpeed);
    const float ay = plat::rnd::range(-torqueSpeed, torqueSpeed);
    const float az = plat::rnd::range(-torqueSpeed, torqueSpeed);
    body->angularVelocity = {ax, ay, az};
  }
}

void TqFragment::update() {
  const float now = Now();
  // Nothing while paused; at a frame time of 0.02 the factor is 0.02 × 50 = 1, so the push equals
  // force.
  const plat::Vec3 push = force * tq_anim::SmoothStep() * 50.f;
  for (size_t i = 0; i < fragmentObjectArray.size(); ++i) {
    if (plat::Rigidbody* body = BodyOf(fragmentObjectArray[i])) body->addForce(push);
    // The test above 0 skips pieces already hidden, so fragmentCount drops once for each.
    if (lifeArray[i] > 0 && lifeArray[i] < now) {
      if (plat::GameObject* g = fragmentObjectArray[i].get()) g->setActive(false);
      lifeArray[i] = -1;
      fragmentCount -= 1;
    }
  }
}

void TqFragmentMatSwitch::awake() {
  if (!matAnchor) matAnchor = &transform();
  plat::Transform* anchor = matAnchor.get();
  if (!anchor || anchor->childCount() == 0) return;
  // The first child alone supplies the default, which SetToDefaultMat later gives to every child
  // with a renderer.
  if (auto* r = anchor->child(0)->gameObject().getComponent<plat::Renderer>()) defaultMat = r->sharedMaterial();
}

void TqFragmentMatSwitch::SetToDefaultMat() {
  setAll(defaultMat);
}

void TqFragmentMatSwitch::ReplaceMat(int32_t num) {
  // An index outside replaceMat changes nothing.
  if (num < 0 || static_cast<size_t>(num) >= replaceMat.size()) return;
  setAll(replaceMat[static_cast<size_t>(num)]);
}

void TqFragmentMatSwitch::setAll(const std::shared_ptr<plat::Material>& m) {
  plat::Transform* anchor = matAnchor.get();
  if (!anchor) return;
  for (plat::Transform* child : anchor->children())
    if (auto* r = child->gameObject().getComponent<plat::Renderer>()) r->setSharedMaterial(m);
}

void PtcPopOut::onEnable() {
  DataClass* hub = DataClass::Instance();
  plat::Transform* holder = bulletMeshPoint.get();
  // The model needs the hub, its user data and a holder; when one of them is absent or the load
  // fails, the throw below still happens.
  if (hub && hub->userData && holder) {
    const ItemStatic* item = ItemStatic::Find(hub->userData->GetEquippedItemOf(TqItemType::Bullet));
    if (item && !item->playablePrefabPath.empty()) {
      plat::Result<std::shared_ptr<plat::TemplateAsset>> model =
          TqResources::Load<plat::TemplateAsset>(item->playablePrefabPath);
      // Tests the load result first, then the asset pointer it carries.
      if (model && *model) TransformExtension::FillObject(*holder, (*model)->templ, false);
    }
  }
  plat::Rigidbody* body = bulletRigid.get();
  if (!body || !exploPoint) return;
  // The small sideways shift of the centre makes the direction of the throw vary; its height stays
  // the same.
  const plat::Vec3 centre =
      exploPoint->position() + plat::Vec3(plat::rnd::range(-0.01f, 0.01f), 0.f, plat::rnd::range(-0.01f, 0.01f));
  // A pow of 100 gives 80 to 120. The torque has its own draw, so the two vary independently.
  body->addExplosionForce(pow * plat::rnd::range(0.8f, 1.2f), centre, kExplosionRadius);
  body->addTorque(torque * plat::rnd::range(0.8f, 1.2f));
}

void TqAddVelocity::onEnable() {
  plat::Rigidbody* body = getComponent<plat::Rigidbody>();
  if (!body) return;
  if (initVelocity) body->velocity = plat::Vec3(0.f);
  push(power);
}

void TqAddVelocity::update() {
  // Scaled by the frame time, unlike the full push in onEnable: 50 frames of 0.02 add up to one
  // power, whatever the frame rate.
  if (everyframe) push(power * tq_anim::SmoothStep());
}

void TqAddVelocity::push(plat::Vec3 p) {
  plat::Rigidbody* body = getComponent<plat::Rigidbody>();
  if (!body) return;
  if (isLocal) {
    body->addRelativeForce(p);
  } else {
    body->addForce(p);
  }
}

void TqAddDrag::onEnable() {
  if (plat::Rigidbody* body = getComponent<plat::Rigidbody>()) ApplyDamping(*body, initDrag, initAngularDrag);
  // With no axis chosen there is no place to wait for, so the second damping is never applied.
  isSetted = !useX && !useY && !useZ;
}

void TqAddDrag::update() {
  if (isSetted) return;
  const plat::Vec3 p = isLocal ? transform().localPosition() : transform().position();
  // Every chosen axis must be within tolerance in the same frame. The comparison is strict, so a
  // tolerance of 0 never matches.
  if (useX && !(std::abs(p.x - posX) < tolerance)) return;
  if (useY && !(std::abs(p.y - posY) < tolerance)) return;
  if (useZ && !(std::abs(p.z - posZ) < tolerance)) return;
  if (plat::Rigidbody* body = getComponent<plat::Rigidbody>()) ApplyDamping(*body, drag, angularDrag);
  // Set even when there is no body, so the check ends until the next enabling.
  isSetted = true;
}

void TqAddDragByTime::onEnable() {
  if (plat::Rigidbody* body = getComponent<plat::Rigidbody>()) ApplyDamping(*body, initDrag, initAngularDrag);
  // Game time, so the wait stands still during a pause; a later change to time has no effect on
  // this run.
  endTime = Now() + time;
  isSetted = false;
}

void TqAddDragByTime::update() {
  if (isSetted || !(Now() > endTime)) return;
  if (plat::Rigidbody* body = getComponent<plat::Rigidbody>()) ApplyDamping(*body, drag, angularDrag);
  isSetted = true;
}

void SpinFixed::onEnable() {
  const plat::Vec3 r = rotationRandomRange;
  // Separate statements fix the order of the random draws; as arguments of one call it would be
  // unspecified.
  const float dx = plat::rnd::range(-r.x, r.x);
  const float dy = plat::rnd::range(-r.y, r.y);
  const float dz = plat::rnd::range(-r.z, r.z);
  realRotationPerSecond = rotationsPerSecond + plat::Vec3(dx, dy, dz);
  // Restarts the real clock so that the first frame does not include the time spent disabled.
  oldRealTime = plat::Engine::current().realtimeSinceStartup();
}

void SpinFixed::update() {
  // Measured even when a body is present, because turn reads realDelta from fixedUpdate too.
  realDelta = RealFrame(oldRealTime);
  if (!getComponent<plat::Rigidbody>()) turn();
}

void SpinFixed::fixedUpdate() {
  if (getComponent<plat::Rigidbody>()) turn();
}

void SpinFixed::turn() {
  const float dt = ignoreTimeScale ? realDelta : tq_anim::SmoothStep();
  // 360 converts turns to degrees: 0.5 turns per second over 0.02 s is 3.6 degrees.
  TurnBy(*this, realRotationPerSecond * 360.f * dt);
}

void SpinFixedInterval::onEnable() {
  oldRealTime = plat::Engine::current().realtimeSinceStartup();
}

void SpinFixedInterval::update() {
  realDelta = RealFrame(oldRealTime);
  if (!getComponent<plat::Rigidbody>()) turn();
}

void SpinFixedInterval::fixedUpdate() {
  if (getComponent<plat::Rigidbody>()) turn();
}

void SpinFixedInterval::turn() {
  timer += ignoreTimeScale ? realDelta : tq_anim::SmoothStep();
  if (!(timer > interval)) return;
  // The overshoot is dropped: with interval 0.5 and steps of 0.2 the turn comes every 0.6.
  timer = 0;
  // Passed on as degrees for each turn, with no factor for time or full turns: 45 turns the object
  // by 45 degrees.
  TurnBy(*this, rotationsPerSecond);
}
