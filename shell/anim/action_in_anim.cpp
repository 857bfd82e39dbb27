#include "shell/anim/action_in_anim.hpp"

#include "core/pool_utility.hpp"
#include "core/tq_object.hpp"
#include "platform/anim/animation.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/template.hpp"
#include "platform/core/transform.hpp"
#include "platform/fx/particle_system.hpp"
#include "shell/audio/sound_pop.hpp"

namespace {

template <class T>
const T* At(const std::vector<T>& list, int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
  return &list[static_cast<size_t>(index)];
}

}  // namespace

bool TqAnimObject::Play() const {
  plat::GameObject* g = obj.get();
  plat::Animation* anim = g ? g->getComponent<plat::Animation>() : nullptr;
  if (!anim) return false;
  return animName.empty() ? anim->play() : anim->play(animName);
}

void TqAnimObject::Stop() const {
  plat::GameObject* g = obj.get();
  if (plat::Animation* anim = g ? g->getComponent<plat::Animation>() : nullptr) anim->stop();
}

void TqActionInAnim::SoundPop(const std::string& soundName) {
  TqUtility::soundPopAtOrigin(soundName);
}

void TqActionInAnim::PrefabPop(int32_t index) {
  const plat::Ref<plat::GameObject>* entry = At(prefabObj, index);
  if (!entry || !*entry) return;
  if (plat::GameObject* copy = plat::instantiate(**entry)) copy->transform().setPosition(transform().position());
}

void TqActionInAnim::PrefabSpawn(int32_t index) {
  const plat::Ref<plat::GameObject>* entry = At(prefabObj, index);
  if (!entry || !*entry) return;
  plat::GameObject* spawned = spawnAnchorTag.empty() ? PoolUtility::Spawn(poolName, entry->get())
                                                     : PoolUtility::Spawn(poolName, entry->get(), spawnAnchorTag);
  if (!spawned) return;
  spawned->transform().setLocalScale(plat::Vec3(1.f));
  spawned->setActive(true);
  spawned->transform().setPosition(transform().position());
}

void TqActionInAnim::DespawnThisObj() {
  PoolUtility::Despawn(poolName, &gameObject());
}

void TqActionInAnim::playAnimOfObject(int32_t index) {
  if (const TqAnimObject* entry = At(objAnim, index)) entry->Play();
}

void TqActionInAnim::particlePlay(int32_t index) {
  const plat::Ref<plat::ParticleSystem>* entry = At(particleObj, index);
  if (entry && *entry) (*entry)->play();
}

void TqActionInAnim::particleStop(int32_t index) {
  const plat::Ref<plat::ParticleSystem>* entry = At(particleObj, index);
  if (entry && *entry) (*entry)->stop(true, true);
}

void TqActionInAnim::mesageToObject(const std::string& text) {
  if (TqObject* o = getComponent<TqObject>()) o->Message(text);
}

void TqActionInAnim::sendActionStart() {
  if (TqObject* o = getComponent<TqObject>()) o->OnActionStart.doAction();
}

void TqActionInAnim::sendActionImpact() {
  if (TqObject* o = getComponent<TqObject>()) o->OnActionImpact.doAction();
}

void TqActionInAnim::sendActionEnd() {
  if (TqObject* o = getComponent<TqObject>()) o->OnActionEnd.doAction();
}
