#pragma once
// Toasts: short notices, text only or with a picture, queued and shown one
// at a time for two seconds each (real time, so they advance while the game
// is paused), optionally posted after a delay.
//
// The toaster keeps its queue as the children of storeAnchor (oldest
// first; a hidden holder) and shows the notice on screen as the child of
// displayAnchor. At most four notices wait: queueing a fifth destroys the
// oldest waiting one. For its first half second of game time the toaster
// only queues (`waiting`), then it shows what came in meanwhile.
//
// The queue lives in the scene: when the toaster's scene goes, its notices
// and Instance go with it.
#include <memory>
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/core/routine.hpp"

namespace plat {
class Animator;
class GameObject;
class Image;
class Sprite;
class Text;
class Transform;
}  // namespace plat

class ToasterMessage : public plat::Behaviour {
 public:
  static constexpr float kStartupDelay = 0.5f;  // game time
  static constexpr float kShowTime = 2.f;       // real time, per notice
  static constexpr float kTailTime = 0.5f;      // real time, after the last
  static constexpr int kMaxWaiting = 4;

  // Scene fields.
  plat::Ref<plat::Transform> storeAnchor;
  plat::Ref<plat::Transform> displayAnchor;
  plat::Ref<plat::GameObject> simpleMsgObj;  // carries MsgSimpleText
  plat::Ref<plat::GameObject> imgMsgObj;     // carries ImgMsgText
  plat::Ref<plat::Animator> anim;            // with the state "pop"
  // State.
  bool isPoped = false;
  bool waiting = true;

  // The toaster enabled last, or nullptr.
  static ToasterMessage* Instance();

  // Queues a text notice; an empty sound name leaves the notice's own.
  void SetSimpleMessage(const std::string& msg, const std::string& soundName);
  // Queues a notice with a picture (none hides the picture).
  void SetImageMessage(std::shared_ptr<plat::Sprite> spr, const std::string& msg, const std::string& soundName);
  // Makes a poster object "newMsg" that queues the notice `delayTime`
  // seconds later, counted in real time or game time.
  void SetSimpleMessage(const std::string& msg, float delayTime, bool isRealTime, const std::string& soundName);
  void SetImageMessage(std::shared_ptr<plat::Sprite> spr, const std::string& msg, float delayTime, bool isRealTime,
                       const std::string& soundName);

  // Starts the start-up delay.
  void awake() override;
  // Becomes Instance.
  void onEnable() override;
  void onDestroy() override;

 private:
  // Copies a notice template into the store holder's place; nullptr when
  // there is no template or holder.
  plat::GameObject* copyNotice(const plat::GameObject* templ);
  // Steps 2 and 3: into the queue, and the display started when idle.
  void enqueue(plat::GameObject& notice);
  plat::Routine StartupDelay();
  plat::Routine DisplayRoutine();
  plat::RoutineHandle delay_;
};

// A text notice.
class MsgSimpleText : public plat::Behaviour {
 public:
  plat::Ref<plat::Text> msgText;
  std::string popSound;

  // Plays popSound, or "uiPop" when it is empty.
  void PopSound();
};

// A notice with a picture.
class ImgMsgText : public plat::Behaviour {
 public:
  plat::Ref<plat::Image> img;
  plat::Ref<plat::Text> msgText;
  std::string popSound;

  // Plays popSound when it is not empty.
  void PopSound();
};

// A poster that queues a text notice on the toaster once `destroyTime`
// seconds have passed since it was created or last enabled (real time
// since start-up when isRealTime, else game time), then kills its object.
class MsgSimpleTextDelayed : public plat::Behaviour {
 public:
  float destroyTime = 0;
  std::string msg;
  std::string sound;
  float startTime = 0;
  bool isCompleted = false;
  bool isRealTime = false;

  void onEnable() override;
  void update() override;

 protected:
  float now() const;
  virtual void post(ToasterMessage& toaster);
};

class ImgMsgTextDelayed : public MsgSimpleTextDelayed {
 public:
  std::shared_ptr<plat::Sprite> spr;

 protected:
  void post(ToasterMessage& toaster) override;
};
