#include "core/tq_animate_close.hpp"

#include "platform/anim/animator.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"

void TqAnimateClose::awake() {
  anim = getComponent<plat::Animator>();
  if (!anim) return;
  defaultSateName = anim->currentStateInfo(0).shortNameHash;
  if (exitTriggerHash == 0) exitTriggerHash = plat::Animator::stringToHash("exitTrigger");
}

void TqAnimateClose::start() {
  isQuit = false;
  isKill = false;
}

void TqAnimateClose::Startup() {
  if (isQuit || isKill) {
    if (isKill) OnActionEnd.remove_OnAction(this, &TqAnimateClose::KillEnd);
    if (isQuit) OnActionEnd.remove_OnAction(this, &TqAnimateClose::QuitEnd);
    if (plat::Animator* a = anim.get()) a->play(defaultSateName, 0, 0.f);
    isQuit = false;
    isKill = false;
  }
  TqObject::Startup();
}

void TqAnimateClose::Quit() {
  if (!gameObject().activeInHierarchy()) return;
  isQuit = true;
  quitStartTime = plat::Engine::current().time();
  plat::Animator* a = anim.get();
  if (!a) {
    QuitEnd();
    return;
  }
  a->setTrigger(exitTriggerHash);
  OnActionEnd.add_OnAction(this, &TqAnimateClose::QuitEnd);
}

void TqAnimateClose::Kill() {
  isKill = true;
  quitStartTime = plat::Engine::current().time();
  plat::Animator* a = anim.get();
  if (!a) {
    KillEnd();
    return;
  }
  a->setTrigger(exitTriggerHash);
  OnActionEnd.add_OnAction(this, &TqAnimateClose::KillEnd);
}

void TqAnimateClose::QuitEnd() {
  isQuit = false;
  isKill = false;
  OnActionEnd.remove_OnAction(this, &TqAnimateClose::QuitEnd);
  TqObject::Quit();
}

void TqAnimateClose::KillEnd() {
  isQuit = false;
  isKill = false;
  OnActionEnd.remove_OnAction(this, &TqAnimateClose::KillEnd);
  TqKillGameObject(gameObject());
}

void TqAnimateClose::update() {
  if (!isQuit && !isKill) return;
  if (plat::Engine::current().time() <= quitStartTime + quitDuration) return;
  const bool byQuit = isQuit;
  isQuit = false;
  isKill = false;
  if (byQuit)
    QuitEnd();
  else
    KillEnd();
}
