// The toaster on its shipped template: the queue, the two seconds of real
// time per notice, the limit of four waiting, the start-up delay, the
// delayed posters and the end of the queue with its scene.
#include "shell/dialogs/toaster_message.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/sprite_provider.hpp"
#include "platform/core/game_object.hpp"
#include "platform/render/sprite.hpp"
#include "platform/ui/image.hpp"
#include "tests/shell/dialogs/dialog_fixture.hpp"

namespace {

using dialog_testing::DialogFixture;

class ToasterTest : public DialogFixture {
 protected:
  // What the screen shows at each whole second of real time for `seconds`.
  std::vector<std::string> shownEachSecond(int seconds) {
    std::vector<std::string> out;
    for (int i = 0; i < seconds; ++i) {
      stepSeconds(1.f);
      out.push_back(shownToast());
    }
    return out;
  }
  plat::GameObject* poster() { return engine().find("newMsg"); }
};

TEST_F(ToasterTest, NoticesAreShownInOrderForTwoSecondsEachInRealTime) {
  engine().setTimeScale(0);  // paused: the toaster runs on real time
  toaster().SetSimpleMessage("one", "");
  toaster().SetSimpleMessage("two", "clap");
  toaster().SetSimpleMessage("three", "");
  EXPECT_EQ(shownToast(), "one") << "the first is shown at once";
  EXPECT_TRUE(toaster().isPoped);
  EXPECT_EQ(waitingToasts(), (std::vector<std::string>{"two", "three"}));
  step();
  // Each notice's sound as it comes up: its own, else the text toast's.
  EXPECT_EQ(newPlays(), std::vector<std::string>{"uiPop"});
  // The last one stays for its two seconds and the half-second tail.
  EXPECT_EQ(shownEachSecond(7), (std::vector<std::string>{"one", "two", "two", "three", "three", "three", ""}));
  EXPECT_EQ(newPlays(), (std::vector<std::string>{"clap", "uiPop"}));
  EXPECT_FALSE(toaster().isPoped);
  EXPECT_EQ(toaster().displayAnchor->childCount(), 0) << "the last one is gone after the tail";

  // Idle again: the next notice shows at once.
  toaster().SetSimpleMessage("four", "");
  EXPECT_EQ(shownToast(), "four");
}

TEST_F(ToasterTest, AFifthWaitingNoticeDropsTheOldestWaitingOne) {
  toaster().SetSimpleMessage("shown", "");
  std::vector<plat::Ref<plat::GameObject>> queued;
  for (const char* m : {"a", "b", "c", "d", "e"}) {
    toaster().SetSimpleMessage(m, "");
    queued.emplace_back(&toaster().storeAnchor->child(toaster().storeAnchor->childCount() - 1)->gameObject());
  }
  EXPECT_EQ(shownToast(), "shown");
  EXPECT_EQ(waitingToasts(), (std::vector<std::string>{"b", "c", "d", "e"}));
  step();
  EXPECT_FALSE(queued[0]) << "destroyed";
  EXPECT_EQ(shownEachSecond(11), (std::vector<std::string>{"shown", "b", "b", "c", "c", "d", "d", "e", "e", "e", ""}));
}

TEST_F(ToasterTest, ANewToasterWaitsHalfASecondOfGameTimeBeforeShowing) {
  loadScene("other", false);
  ToasterMessage& fresh = toaster();
  EXPECT_TRUE(fresh.waiting);
  fresh.SetSimpleMessage("early", "");
  EXPECT_EQ(shownToast(), "");
  EXPECT_EQ(waitingToasts(), std::vector<std::string>{"early"});
  // Paused: the delay is game time and does not run out.
  engine().setTimeScale(0);
  stepSeconds(1.f);
  EXPECT_TRUE(fresh.waiting);
  EXPECT_EQ(shownToast(), "");
  engine().setTimeScale(1);
  stepSeconds(0.45f);
  EXPECT_EQ(shownToast(), "");
  stepSeconds(0.1f);
  EXPECT_FALSE(fresh.waiting);
  EXPECT_EQ(shownToast(), "early");
}

TEST_F(ToasterTest, ADelayedPosterQueuesItsNoticeLaterByTheClockItWasGiven) {
  engine().setTimeScale(0);
  toaster().SetSimpleMessage("real", 1.f, true, "clap");
  toaster().SetSimpleMessage("game", 1.f, false, "");
  ASSERT_NE(poster(), nullptr);
  EXPECT_EQ(poster()->name(), "newMsg");
  stepSeconds(0.9f);
  EXPECT_EQ(shownToast(), "");
  stepSeconds(0.2f);
  EXPECT_EQ(shownToast(), "real") << "real time passes while paused";
  EXPECT_EQ(newPlays(), std::vector<std::string>{"clap"});
  stepSeconds(3.f);
  EXPECT_EQ(shownToast(), "") << "game time stood still";
  ASSERT_NE(poster(), nullptr);
  engine().setTimeScale(1);
  stepSeconds(1.1f);
  EXPECT_EQ(shownToast(), "game");
  step();
  EXPECT_EQ(poster(), nullptr) << "each poster kills its object once done";
}

TEST_F(ToasterTest, ImageNoticesShowTheirPictureAndAreSilentByDefault) {
  std::shared_ptr<plat::Sprite> star = SpriteProvider::GetSprite("star-big");
  ASSERT_NE(star, nullptr);
  toaster().SetImageMessage(star, "picture", "");
  plat::GameObject& shown = toaster().displayAnchor->child(0)->gameObject();
  auto* notice = shown.getComponent<ImgMsgText>();
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->img->sprite, star);
  EXPECT_TRUE(notice->img->enabled());
  step();
  EXPECT_TRUE(newPlays().empty()) << "an image notice has no default sound";

  toaster().SetImageMessage(nullptr, "no picture", 0.5f, true, "clap");
  stepSeconds(2.6f);
  EXPECT_EQ(shownToast(), "no picture");
  EXPECT_FALSE(toaster().displayAnchor->child(0)->gameObject().getComponent<ImgMsgText>()->img->enabled());
  EXPECT_EQ(newPlays(), std::vector<std::string>{"clap"});
}

TEST_F(ToasterTest, TheQueueGoesWithItsScene) {
  toaster().SetSimpleMessage("shown", "");
  toaster().SetSimpleMessage("waiting", "");
  toaster().SetSimpleMessage("later", 0.5f, true, "");
  plat::Ref<plat::GameObject> shown(&toaster().displayAnchor->child(0)->gameObject());
  plat::Ref<plat::GameObject> waiting(&toaster().storeAnchor->child(0)->gameObject());
  plat::Ref<ToasterMessage> before(&toaster());

  loadScene("other", false);
  step();
  EXPECT_FALSE(shown);
  EXPECT_FALSE(waiting);
  EXPECT_FALSE(before);
  EXPECT_NE(ToasterMessage::Instance(), nullptr);
  EXPECT_NE(ToasterMessage::Instance(), before.get());
  stepSeconds(3.f);
  EXPECT_EQ(shownToast(), "") << "nothing of the old queue reaches the new toaster";
  EXPECT_TRUE(waitingToasts().empty());

  // A scene without a toaster: notices by the hook have nowhere to go.
  loadScene("dialogs", false);
  engine().destroy(toaster().gameObject());
  step();
  EXPECT_EQ(ToasterMessage::Instance(), nullptr);
}

}  // namespace
