/*
 * Resets, scatters and times out the pieces of a broken clay. collect records the rest pose of the
 * pieces once, and onEnable relies on those lists to put them back before it applies the blast.
 * Each piece also gets a time of death, which update compares with the engine's clock, counting
 * down fragmentCount until the whole set is destroyed.
 */
#include "ingame/clays/fragment_control.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/transform.hpp"
#include "platform/math/random.hpp"
#include "platform/space/rigidbody.hpp"
#include "shell/audio/sound_pop.hpp"

void FragmentControl::awake() {
  collect();
}

void FragmentControl::collect() {
  fragmentObjectArray.clear();
  fragmentObjectPos.clear();
  fragmentObjectRot.clear();
  lifeArray.clear();
  plat::Transform* anchor = fragmentAnchor.get();
  // Without an anchor the lists stay empty and the count is 0, so the next update destroys the
  // set.
  if (!anchor) {
    fragmentCount = 0;
    return;
  }
  for (plat::Transform* child : anchor->children()) {
    fragmentObjectArray.emplace_back(&child->gameObject());
    fragmentObjectPos.push_back(child->localPosition());
    fragmentObjectRot.push_back(child->localEulerAngles());
    lifeArray.push_back(0);
    if (plat::Rigidbody* body = child->gameObject().getComponent<plat::Rigidbody>()) body->isKinematic = true;
  }
  fragmentCount = static_cast<float>(fragmentObjectArray.size());
}

void FragmentControl::onEnable() {
  plat::Engine& engine = plat::Engine::current();
  isActive = true;
  startTime = engine.time();
  // update has lowered the count during an earlier run, so it starts again from the number of
  // recorded pieces.
  fragmentCount = static_cast<float>(fragmentObjectArray.size());
  const plat::Vec3 centre = exploPoint ? exploPoint->position() : transform().position();
  for (size_t i = 0; i < fragmentObjectArray.size(); ++i) {
    // With life 2 and lifeVariable 1, a piece dies between 1.5 and 2.5 seconds after startTime.
    lifeArray[i] = plat::rnd::range(life - lifeVariable / 2, life + lifeVariable / 2) + startTime;
    plat::GameObject* piece = fragmentObjectArray[i].get();
    if (!piece) continue;
    piece->transform().setLocalPosition(fragmentObjectPos[i]);
    piece->transform().setLocalEulerAngles(fragmentObjectRot[i]);
    plat::Rigidbody* body = piece->getComponent<plat::Rigidbody>();
    if (!body) continue;
    // A kinematic body ignores forces, so this has to come before the blast; clearing the velocity
    // drops what is left of an earlier run.
    body->isKinematic = false;
    body->velocity = plat::Vec3(0.f);
    const float power = plat::rnd::range(exploPower - exploPowerVariable / 2, exploPower + exploPowerVariable / 2);
    body->addExplosionForce(power, centre, kExplosionRadius);
    body->angularVelocity = {plat::rnd::range(-torqueSpeed, torqueSpeed), plat::rnd::range(-torqueSpeed, torqueSpeed),
                             plat::rnd::range(-torqueSpeed, torqueSpeed)};
  }
  if (!breakSound.empty()) TqUtility::soundPopPoolSpawn(breakSound, transform().position(), 0);
}

void FragmentControl::update() {
  plat::Engine& engine = plat::Engine::current();
  const float now = engine.time();
  for (float& death : lifeArray) {
    // The -1 mark fails the first test, so a dead piece is not counted down again.
    if (death > 0 && death < now) {
      death = -1;
      fragmentCount -= 1;
    }
  }
  if (fragmentCount <= 0 && !gameObject().destroyRequested()) engine.destroy(gameObject());
}
