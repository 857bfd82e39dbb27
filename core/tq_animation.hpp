#pragma once
// TqAnimation: counts from one number to another in a number of steps over a
// time, or simply waits a time, reporting each step and the end through
// callbacks, then removes itself. The general facility for doing things over
// time or after a delay.
//
// Clocks: game time (the engine's smoothed frame time; no time at all while
// the time scale is 0, so a game-time wait stands still from the first
// paused frame) or real time. At most one step is reported per
// frame, so with frames longer than a step the count takes longer than its
// duration; the last step reports exactly the end value and the finish
// follows in the same frame. The animator also goes away without raising
// anything when Stop(obj) is called, when its object is disabled (unless
// dontDestroyAnim) or destroyed.
#include <cstdint>
#include <functional>

#include "platform/core/component.hpp"

namespace plat {
class GameObject;
}

class TqAnimation : public plat::Behaviour {
 public:
  enum class AnimState : int32_t { wait = 0, play = 1 };
  enum class AnimType : int32_t { counting = 0, countingFloat = 1, wait = 2 };

  bool dontDestroyAnim = false;
  AnimState animState = AnimState::wait;
  AnimType animType = AnimType::counting;
  int64_t fromInt = 0, toInt = 0;
  int64_t stepInt = 0;
  int64_t curStep = 0;  // the next step, from 1
  float fromFloat = 0, toFloat = 0;
  float totalDuration = 0;
  float intervalDuration = 0;
  float curTime = 0;
  std::function<void()> OnAnimFinish;
  std::function<void(int64_t)> OnIntervalInt;
  std::function<void(float)> OnIntervalFloat;
  bool isRealTimeAnim = false;
  bool stopAndDestroyObj = false;
  float speed = 1;
  float realDeltaTime = 0, oldRealTime = 0;

  // An integer count on `obj`: with `overwrite` the object's animator is
  // reused when it has one, otherwise a new one is added. A count needs at
  // least one step: with none (and different ends) it never advances.
  static TqAnimation* AddCountAnim(plat::GameObject& obj, int64_t startNum, int64_t endNum, int step, float duration,
                                   bool overwrite, std::function<void(int64_t)> intervalHandler,
                                   std::function<void()> finishHandler, bool isRealTimeAnim = false,
                                   bool disableDestroy = true);
  static TqAnimation* AddCountAnim(plat::GameObject& obj, int64_t startNum, int64_t endNum, int step, float duration,
                                   std::function<void(int64_t)> intervalHandler, std::function<void()> finishHandle,
                                   bool disableDestroy = true);
  // A real count, always in game time.
  static TqAnimation* AddCountFloatAnim(plat::GameObject& obj, float startNum, float endNum, int step, float duration,
                                        bool overwrite, std::function<void(float)> intervalHandler,
                                        std::function<void()> finishHandler, bool disableDestroy = true);
  static TqAnimation* AddCountFloatAnim(plat::GameObject& obj, float startNum, float endNum, int step, float duration,
                                        std::function<void(float)> intervalHandler, std::function<void()> finishHandle,
                                        bool disableDestroy = true);
  // A new wait on `obj`.
  static TqAnimation* AddWaitAnim(plat::GameObject& obj, float duration, std::function<void()> finishHandelr,
                                  bool isRealTimeAnim, bool disableDestroy = true);
  // A wait on a new object named "wait", which goes away at the end.
  static TqAnimation* AddWaitAnim(float duration, std::function<void()> finishHandelr, bool isRealTimeAnim,
                                  bool disableDestroy = true);
  // Removes every animator of `obj` at once, raising nothing.
  static void Stop(plat::GameObject& obj);

  // Starts as configured. A count whose ends are equal reports its start
  // once and ends at once.
  void Play();
  // Ends now: state wait, OnAnimFinish, then the animator (or its "wait"
  // object) is removed.
  void Stop();
  // Counts: curTime 0, curStep 1.
  void Reset();

  void onEnable() override;
  void update() override;
  void onDisable() override;

 private:
  static TqAnimation* countOn(plat::GameObject& obj, bool overwrite);
  void remove();
  bool removed_ = false;
};
