#include "core/tq_animation.hpp"

#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"

namespace {

// The smoothed frame time, but nothing at all while the game is paused: the
// smoothed value only fades out over several frames after the time scale
// drops to 0.
float GameTimeStep(const plat::Engine& e) {
  return e.timeScale() == 0 ? 0.f : e.smoothDeltaTime();
}

}  // namespace

TqAnimation* TqAnimation::countOn(plat::GameObject& obj, bool overwrite) {
  if (overwrite) {
    // An animator that has ended is on its way out, even in its own finish
    // handler; it is not reused.
    for (TqAnimation* a : obj.getComponents<TqAnimation>())
      if (!a->removed_) return a;
  }
  return obj.addComponent<TqAnimation>();
}

TqAnimation* TqAnimation::AddCountAnim(plat::GameObject& obj, int64_t startNum, int64_t endNum, int step,
                                       float duration, bool overwrite, std::function<void(int64_t)> intervalHandler,
                                       std::function<void()> finishHandler, bool isRealTime, bool disableDestroy) {
  TqAnimation* a = countOn(obj, overwrite);
  a->animType = AnimType::counting;
  a->fromInt = startNum;
  a->toInt = endNum;
  a->stepInt = step;
  a->curStep = 1;
  a->totalDuration = duration;
  a->OnIntervalInt = std::move(intervalHandler);
  a->OnAnimFinish = std::move(finishHandler);
  a->isRealTimeAnim = isRealTime;
  a->speed = 1;
  a->dontDestroyAnim = disableDestroy;
  a->stopAndDestroyObj = false;
  a->Play();
  return a;
}

TqAnimation* TqAnimation::AddCountAnim(plat::GameObject& obj, int64_t startNum, int64_t endNum, int step,
                                       float duration, std::function<void(int64_t)> intervalHandler,
                                       std::function<void()> finishHandle, bool disableDestroy) {
  return AddCountAnim(obj, startNum, endNum, step, duration, false, std::move(intervalHandler), std::move(finishHandle),
                      false, disableDestroy);
}

TqAnimation* TqAnimation::AddCountFloatAnim(plat::GameObject& obj, float startNum, float endNum, int step,
                                            float duration, bool overwrite, std::function<void(float)> intervalHandler,
                                            std::function<void()> finishHandler, bool disableDestroy) {
  TqAnimation* a = countOn(obj, overwrite);
  a->animType = AnimType::countingFloat;
  a->fromFloat = startNum;
  a->toFloat = endNum;
  a->stepInt = step;
  a->curStep = 1;
  a->totalDuration = duration;
  a->OnIntervalFloat = std::move(intervalHandler);
  a->OnAnimFinish = std::move(finishHandler);
  a->isRealTimeAnim = false;
  a->speed = 1;
  a->dontDestroyAnim = disableDestroy;
  a->stopAndDestroyObj = false;
  a->Play();
  return a;
}

TqAnimation* TqAnimation::AddCountFloatAnim(plat::GameObject& obj, float startNum, float endNum, int step,
                                            float duration, std::function<void(float)> intervalHandler,
                                            std::function<void()> finishHandle, bool disableDestroy) {
  return AddCountFloatAnim(obj, startNum, endNum, step, duration, false, std::move(intervalHandler),
                           std::move(finishHandle), disableDestroy);
}

TqAnimation* TqAnimation::AddWaitAnim(plat::GameObject& obj, float duration, std::function<void()> finishHandelr,
                                      bool isRealTime, bool disableDestroy) {
  TqAnimation* a = obj.addComponent<TqAnimation>();
  a->animType = AnimType::wait;
  a->totalDuration = duration;
  a->curTime = 0;
  a->OnAnimFinish = std::move(finishHandelr);
  a->isRealTimeAnim = isRealTime;
  a->speed = 1;
  a->dontDestroyAnim = disableDestroy;
  a->stopAndDestroyObj = false;
  a->Play();
  return a;
}

TqAnimation* TqAnimation::AddWaitAnim(float duration, std::function<void()> finishHandelr, bool isRealTime,
                                      bool disableDestroy) {
  plat::GameObject& holder = plat::Engine::current().createObject("wait");
  TqAnimation* a = AddWaitAnim(holder, duration, std::move(finishHandelr), isRealTime, disableDestroy);
  a->stopAndDestroyObj = true;
  return a;
}

void TqAnimation::Stop(plat::GameObject& obj) {
  for (TqAnimation* a : obj.getComponents<TqAnimation>()) a->remove();
}

void TqAnimation::remove() {
  if (removed_) return;
  removed_ = true;
  animState = AnimState::wait;
  plat::Engine::current().destroy(*this);
}

void TqAnimation::Play() {
  if (animType == AnimType::wait) {
    animState = AnimState::play;
    return;
  }
  const bool sameEnds = animType == AnimType::counting ? fromInt == toInt : fromFloat == toFloat;
  if (sameEnds) {
    if (animType == AnimType::counting) {
      if (OnIntervalInt) OnIntervalInt(fromInt);
    } else if (OnIntervalFloat) {
      OnIntervalFloat(fromFloat);
    }
    Stop();
    return;
  }
  intervalDuration = totalDuration / static_cast<float>(stepInt);
  animState = AnimState::play;
}

void TqAnimation::Stop() {
  if (removed_) return;
  animState = AnimState::wait;
  removed_ = true;
  // A copy: the handler may start another count on this object.
  if (OnAnimFinish) {
    std::function<void()> finish = OnAnimFinish;
    finish();
  }
  if (stopAndDestroyObj)
    plat::Engine::current().destroy(gameObject());
  else
    plat::Engine::current().destroy(*this);
}

void TqAnimation::Reset() {
  if (animType == AnimType::wait) return;
  curTime = 0;
  curStep = 1;
}

void TqAnimation::onEnable() {
  oldRealTime = plat::Engine::current().realtimeSinceStartup();
}

void TqAnimation::onDisable() {
  if (!dontDestroyAnim) remove();
}

void TqAnimation::update() {
  if (removed_) return;
  plat::Engine& e = plat::Engine::current();
  const float real = e.realtimeSinceStartup();
  realDeltaTime = real - oldRealTime;
  oldRealTime = real;
  if (animState == AnimState::play) curTime += (isRealTimeAnim ? realDeltaTime : GameTimeStep(e)) * speed;
  switch (animType) {
    case AnimType::counting:
      if (curTime > intervalDuration) {
        curTime = 0;
        const double quotient = static_cast<double>(curStep * (toInt - fromInt)) / static_cast<double>(stepInt);
        const int64_t value = fromInt + static_cast<int64_t>(std::trunc(quotient));
        if (OnIntervalInt) OnIntervalInt(value);
        ++curStep;
        if (curStep > stepInt) Stop();
      }
      break;
    case AnimType::countingFloat:
      if (curTime > intervalDuration) {
        curTime = 0;
        const float value =
            fromFloat + (toFloat - fromFloat) * static_cast<float>(curStep) / static_cast<float>(stepInt);
        if (OnIntervalFloat) OnIntervalFloat(value);
        ++curStep;
        if (curStep > stepInt) Stop();
      }
      break;
    case AnimType::wait:
      if (curTime > totalDuration) Stop();
      break;
  }
}
