/*
 * Queues notices and shows them one at a time. A message is written into a copy of a template and
 * parked under storeAnchor; DisplayRoutine moves the first child to displayAnchor, waits, and
 * takes the next, so the child order is the queue. Two flags decide who starts that routine:
 * waiting holds it back during the start-up delay, and isPoped says that it is already showing
 * something. The delayed forms create a poster object that keeps its own time and then posts to
 * the current toaster.
 */
#include "shell/dialogs/toaster_message.hpp"

#include <utility>
#include <vector>

#include "core/game_object_provider.hpp"
#include "core/utility.hpp"
#include "platform/anim/animator.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/messages.hpp"
#include "platform/core/template.hpp"
#include "platform/render/sprite.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "shell/audio/sound_pop.hpp"

namespace {

// Kept per engine through local(), so each engine has its own current toaster.
struct ToasterState {
  plat::Ref<ToasterMessage> instance;
};

ToasterState& state() {
  return plat::Engine::current().local<ToasterState>();
}

// Hides and destroys every child of `holder` (destruction waits for the end
// of the frame; hidden, they are not drawn meanwhile).
void clearChildren(plat::Transform& holder) {
  // The list is held by value, so changes to the holder cannot disturb the loop.
  const std::vector<plat::Transform*> children = holder.children();
  for (plat::Transform* c : children) {
    c->gameObject().setActive(false);
    plat::Engine::current().destroy(c->gameObject());
  }
}

// A poster object in the active scene, inactive until its fields are set
// (its start time is taken when it is enabled, by the clock it is told).
template <class Poster>
Poster& makePoster(float delayTime, bool isRealTime, const std::string& msg, const std::string& sound) {
  plat::GameObject& obj = plat::Engine::current().createObject("newMsg");
  obj.setActive(false);
  Poster* p = obj.addComponent<Poster>();
  p->destroyTime = delayTime;
  p->isRealTime = isRealTime;
  p->msg = msg;
  p->sound = sound;
  // Still inactive: the caller must activate it after setting the last field, or its delay never
  // starts.
  return *p;
}

}  // namespace

ToasterMessage* ToasterMessage::Instance() {
  return state().instance.get();
}

void ToasterMessage::awake() {
  // Keeps enqueue from starting the display until StartupDelay has ended.
  waiting = true;
}

void ToasterMessage::onEnable() {
  state().instance = this;
  // The delay runs from creation; when the toaster was hidden before it
  // ended, it runs again now rather than keeping the queue shut for good.
  if (waiting && !delay_.running()) delay_ = startRoutine(StartupDelay());
}

void ToasterMessage::onDestroy() {
  // Compared first, so that an old toaster destroyed late does not clear the slot of its
  // successor.
  if (state().instance == this) state().instance = nullptr;
}

plat::Routine ToasterMessage::StartupDelay() {
  co_await plat::WaitSeconds{kStartupDelay};
  waiting = false;
  // Notices that arrived during the delay were only stored, so their display starts here.
  if (plat::Transform* store = storeAnchor.get(); store && store->childCount() > 0) startRoutine(DisplayRoutine());
}

plat::GameObject* ToasterMessage::copyNotice(const plat::GameObject* templ) {
  plat::Transform* store = storeAnchor.get();
  if (!templ || !store) return nullptr;
  plat::GameObject* copy = plat::instantiate(*templ);
  if (!copy) return nullptr;
  copy->transform().setPosition(store->position());
  // A template kept hidden in the scene gives a hidden copy; the store
  // holder decides what is drawn.
  copy->setActive(true);
  return copy;
}

void ToasterMessage::SetSimpleMessage(const std::string& msg, const std::string& soundName) {
  plat::GameObject* notice = copyNotice(simpleMsgObj.get());
  if (!notice) return;
  if (auto* m = notice->getComponent<MsgSimpleText>()) {
    if (plat::Text* t = m->msgText.get()) t->text = msg;
    // Without a sound name the copy keeps the sound set in its template.
    if (!soundName.empty()) m->popSound = soundName;
  }
  enqueue(*notice);
}

void ToasterMessage::SetImageMessage(std::shared_ptr<plat::Sprite> spr, const std::string& msg,
                                     const std::string& soundName) {
  plat::GameObject* notice = copyNotice(imgMsgObj.get());
  if (!notice) return;
  if (auto* m = notice->getComponent<ImgMsgText>()) {
    if (plat::Image* i = m->img.get()) {
      // Tested before the move below empties spr. A null sprite leaves a text-only notice.
      i->setEnabled(spr != nullptr);
      i->sprite = std::move(spr);
    }
    if (plat::Text* t = m->msgText.get()) t->text = msg;
    if (!soundName.empty()) m->popSound = soundName;
  }
  enqueue(*notice);
}

void ToasterMessage::SetSimpleMessage(const std::string& msg, float delayTime, bool isRealTime,
                                      const std::string& soundName) {
  // No toaster is needed yet; the poster looks for one when its delay has passed.
  makePoster<MsgSimpleTextDelayed>(delayTime, isRealTime, msg, soundName).gameObject().setActive(true);
}

void ToasterMessage::SetImageMessage(std::shared_ptr<plat::Sprite> spr, const std::string& msg, float delayTime,
                                     bool isRealTime, const std::string& soundName) {
  auto& poster = makePoster<ImgMsgTextDelayed>(delayTime, isRealTime, msg, soundName);
  poster.spr = std::move(spr);
  poster.gameObject().setActive(true);
}

void ToasterMessage::enqueue(plat::GameObject& notice) {
  plat::Transform* store = storeAnchor.get();
  // The holder is not tested here, because copyNotice returns a notice only when there is one. The
  // count covers waiting notices, not the one on display.
  if (store->childCount() >= kMaxWaiting) {
    // Out of the holder first, so that the count is right at once.
    plat::GameObject& oldest = store->child(0)->gameObject();
    oldest.transform().setParent(nullptr, false);
    oldest.setActive(false);
    plat::Engine::current().destroy(oldest);
  }
  TqUtility::setToChild(notice, store, true);
  // New notices go last and DisplayRoutine takes child 0, so they show in order of arrival.
  notice.transform().setAsLastSibling();
  // No start is needed in either case: a running DisplayRoutine finds the notice on its next turn,
  // and StartupDelay starts one when it ends.
  if (isPoped || waiting) return;
  gameObject().setActive(true);
  // A former DisplayRoutine may still be in its tail wait; left running, it would clear the notice
  // about to be shown.
  stopAllRoutines();
  startRoutine(DisplayRoutine());
}

plat::Routine ToasterMessage::DisplayRoutine() {
  // Three notices queued together appear at 0, kShowTime and twice kShowTime; the display is
  // cleared at three times kShowTime plus kTailTime.
  for (;;) {
    plat::Transform* store = storeAnchor.get();
    plat::Transform* display = displayAnchor.get();
    if (!store || !display) {
      // Reset so that a later enqueue can start the routine again.
      isPoped = false;
      co_return;
    }
    if (store->childCount() == 0) {
      // Cleared before the tail wait, so a notice arriving during it is shown at once instead of
      // waiting for a routine that is about to end.
      isPoped = false;
      co_await plat::WaitRealSeconds{kTailTime};
      // The anchor is read again, as it may have gone during the wait.
      if (plat::Transform* shown = displayAnchor.get()) clearChildren(*shown);
      co_return;
    }
    transform().setAsLastSibling();
    clearChildren(*display);
    plat::GameObject& notice = store->child(0)->gameObject();
    TqUtility::setToChild(notice, display, true);
    isPoped = true;
    if (plat::Animator* a = anim.get()) a->play("pop", 0, 0.f);
    // Sent by name because the notice may be a text or a picture one; each plays its own sound.
    plat::sendMessage(notice, "PopSound");
    co_await plat::WaitRealSeconds{kShowTime};
  }
}

void MsgSimpleText::PopSound() {
  // A text notice without a sound falls back to "uiPop", while a picture notice stays silent.
  TqUtility::soundPopAtOrigin(popSound.empty() ? std::string_view("uiPop") : std::string_view(popSound));
}

void ImgMsgText::PopSound() {
  if (!popSound.empty()) TqUtility::soundPopAtOrigin(popSound);
}

float MsgSimpleTextDelayed::now() const {
  const plat::Engine& e = plat::Engine::current();
  return isRealTime ? e.realtimeSinceStartup() : e.time();
}

void MsgSimpleTextDelayed::onEnable() {
  // Enabling the poster again restarts the full delay.
  startTime = now();
}

void MsgSimpleTextDelayed::update() {
  // The delay must be exceeded, not just reached: started at 10 with a destroyTime of 2, it posts
  // on the first frame past 12. isCompleted prevents a second post if update runs again before the
  // object is gone.
  if (isCompleted || now() - startTime <= destroyTime) return;
  // Without a toaster the message is dropped, and the poster is still removed.
  if (ToasterMessage* toaster = ToasterMessage::Instance()) post(*toaster);
  isCompleted = true;
  GameObjectProvider::KillObject(&gameObject());
}

void MsgSimpleTextDelayed::post(ToasterMessage& toaster) {
  toaster.SetSimpleMessage(msg, sound);
}

void ImgMsgTextDelayed::post(ToasterMessage& toaster) {
  // Overrides only the posting step; the timing is inherited from MsgSimpleTextDelayed.
  toaster.SetImageMessage(spr, msg, sound);
}
