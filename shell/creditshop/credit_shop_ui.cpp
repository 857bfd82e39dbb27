/*
 * Runs the credit shop's purchases and the waiting time between free-bucks videos. An exchange
 * takes bucks from the user data, adds coins and saves. A free-bucks press checks the ad count and
 * the timer's remaining wait, then hands RewardVideoOffer a callback that pays the reward and
 * stores the current time. FreeAdBucksTimerUI listens for changes of that stored time and restarts
 * its countdown, so the shop does not call the timer to restart it.
 */
#include "shell/creditshop/credit_shop_ui.hpp"

#include <algorithm>
#include <optional>

#include "core/utility.hpp"
#include "data/tq_const.hpp"
#include "data/tq_cost.hpp"
#include "data/user_data.hpp"
#include "match/data_class.hpp"
#include "online/ads/ad_handler.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/time.hpp"
#include "platform/text/format.hpp"
#include "platform/time/clock.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "shell/ads/reward_video_offer.hpp"
#include "shell/dialogs/toaster_message.hpp"
#include "shell/screens/screen_common.hpp"
#include "shell/widgets/tq_tab.hpp"

namespace {

// The interval constant is in minutes; the countdown and gauge work in seconds.
constexpr float kIntervalSeconds = TqConst::freeAdBucksIntervalMin * 60.f;

void toast(const std::string& text) {
  // Without a toaster the message is dropped and the caller carries on.
  if (ToasterMessage* toaster = ToasterMessage::Instance()) toaster->SetSimpleMessage(text, "");
}

}  // namespace

// --- CreditShopUI -----------------------------------------------------------

CoinExchangeRate CreditShopUI::ExchangeRate(int32_t num) {
  switch (num) {
    case 0: return {1, 100};
    case 1: return {10, 1000};
    case 2: return {100, 20000};
    case 3: return {1000, 100000};
    default: return {10, 100};
  }
}

void CreditShopUI::Startup(const plat::Value& arg) {
  // get_if gives null when the argument holds something other than a string, and the current tab
  // is then kept.
  if (const std::string* s = std::get_if<std::string>(&arg)) {
    if (*s == "bucks")
      ButtonAct_Tab(0);
    else if (*s == "coin")
      ButtonAct_Tab(1);
  }
  TqAnimateClose::Startup(arg);
}

void CreditShopUI::ButtonAct_Tab(int32_t tabNum) {
  // Remembered even when a tab reference is not set, and applied again by onEnable.
  currentTab = tabNum;
  if (TqTab* t = menuTab.get()) t->TabSelect(tabNum);
  if (TqTab* t = pageTab.get()) t->TabSelect(tabNum);
}

void CreditShopUI::ButtonAct_GetCoins(int32_t num) {
  DataClass* hub = screens::liveHub();
  if (!hub) return;
  const float now = plat::Time::realtimeSinceStartup();
  // lastExchangeTime_ begins at -1000, so the first press passes. After a press at 10.0 one at
  // 10.3 is dropped without moving the stamp, and one at 10.4 counts.
  if (now - lastExchangeTime_ < kExchangeBounceTime) return;
  // Stamped before the payment is tried, so a press refused for lack of bucks also starts the
  // bounce time and does not repeat its toast at once.
  lastExchangeTime_ = now;
  const CoinExchangeRate rate = ExchangeRate(num);
  UserData& user = *hub->userData;
  // Payment comes before the coins are added: a refusal returns here with nothing credited or
  // saved.
  if (!user.ConsumeCost(TqCost(TqCostType::bucks, rate.bucks))) {
    toast(screens::localized("notEnoughBucks"));
    return;
  }
  user.AddCost(TqCostType::coin, rate.coins);
  hub->SaveUserData();
  toast(plat::text::format("{0} + {1}", screens::localized("coin"), rate.coins));
}

bool CreditShopUI::IsVideoOnShow() {
  AdHandler* ads = AdHandler::Instance();
  // A reward callback still held by the ad handler is taken as the sign that a video is on show.
  return ads && ads->rewardAction;
}

void CreditShopUI::ButtonAct_GetFreeAdBucks() {
  DataClass* hub = screens::liveHub();
  // A second press while the video of the first plays would be paid twice.
  if (!hub || IsVideoOnShow()) return;
  if (hub->userData->AdCount() >= TqConst::freeAdBucksCount) return;
  FreeAdBucksTimerUI* timer = plat::Engine::current().findFirstOfType<FreeAdBucksTimerUI>();
  // The wait is known only to the timer component, so without one in the scene no video is
  // offered.
  if (!timer || timer->GetRemainTime() > 0) return;
  // The shop may be gone when the video ends. The reward needs only the user data, fetched afresh
  // in the callback, and the reference is used just to refresh the text if the shop still exists.
  plat::Ref<CreditShopUI> self(this);
  RewardVideoOffer::Show([self] {
    DataClass* data = DataClass::Instance();
    if (!data || !data->userData) return;
    UserData& user = *data->userData;
    user.AddCost(TqCostType::bucks, TqConst::freeAdBucksReward);
    user.AdCount(user.AdCount() + 1);
    toast(plat::text::format("{0} + {1}", screens::localized("bucks"), TqConst::freeAdBucksReward));
    // Setting this time is what makes a listening FreeAdBucksTimerUI compute its wait anew, so the
    // next video is held back from the moment of the reward.
    user.LastFreeBucksTime(plat::clock::toOADate(plat::clock::nowLocal()));
    if (CreditShopUI* shop = self.get()) shop->UpdateFreeBucksText();
  });
}

void CreditShopUI::UpdateFreeBucksText() {
  DataClass* hub = screens::liveHub();
  if (!hub) return;
  // The text shows videos left, not videos watched: with a count of 7 and 2 watched it reads 5/7.
  const int32_t left = TqConst::freeAdBucksCount - hub->userData->AdCount();
  if (plat::Text* t = freeBucksCountText.get())
    t->text = plat::text::format("{0} {1} ({2}/{3}) ", screens::localized("free"), screens::localized("bucks"), left,
                                 TqConst::freeAdBucksCount);
  if (plat::Text* t = freeBucksRewardText.get()) t->text = plat::text::format("+{0}", TqConst::freeAdBucksReward);
}

void CreditShopUI::OnLocalize() {
  // The words for free and bucks are looked up while the text is built, so a language change needs
  // it built again.
  UpdateFreeBucksText();
}

void CreditShopUI::onEnable() {
  // Selects the remembered tab again, so the buttons and pages agree each time the shop is
  // enabled.
  ButtonAct_Tab(currentTab);
  UpdateFreeBucksText();
}

// --- FreeAdBucksTimerUI -----------------------------------------------------

float FreeAdBucksTimerUI::GetRemainTime() const {
  return std::max(0.f, nextFreeBucksTime - plat::Time::realtimeSinceStartup());
}

void FreeAdBucksTimerUI::Compute() {
  DataClass* hub = screens::liveHub();
  float wait = 0;
  if (hub) {
    // An unreadable stored time waits for nothing; one in the future (the
    // device clock turned back) waits one interval, not until that moment.
    if (std::optional<plat::DateTime> last = plat::clock::fromOADate(hub->userData->LastFreeBucksTime())) {
      const double minutes = (plat::clock::nowLocal() - *last).totalMinutes();
      // With an interval of 1 minute, a reward 0.25 minutes ago leaves 45 seconds. A stored time
      // 10 minutes ahead would give 660 seconds and is cut to 60; one long past gives a negative
      // number and is raised to 0.
      wait = static_cast<float>(
          std::clamp((TqConst::freeAdBucksIntervalMin - minutes) * 60.0, 0.0, static_cast<double>(kIntervalSeconds)));
    }
  }
  // The device clock serves only to find the wait; from here the countdown runs on the real-time
  // clock, so changing the date does not move it until the next Compute.
  nextFreeBucksTime = plat::Time::realtimeSinceStartup() + wait;
  isAcitved = wait <= 0;
  show();
}

void FreeAdBucksTimerUI::show() {
  if (TqTab* tab = stateTab.get()) tab->TabSelect(isAcitved ? 1 : 0);
  if (isAcitved) return;
  const float remain = GetRemainTime();
  // The text is given one second more than remains, so with 0.4 seconds left it formats 1.4 and
  // does not drop to zero while waiting.
  if (plat::Text* t = timerText.get()) t->text = TqUtility::GetTimeString(remain + 1, 0);
  // The gauge fills as the wait passes: 15 of 60 seconds left gives 0.75.
  if (plat::Image* g = gauge.get()) g->fillAmount = 1 - remain / kIntervalSeconds;
}

void FreeAdBucksTimerUI::onEnable() {
  DataClass* hub = screens::liveHub();
  if (!hub) return;
  // Guards against adding the handler twice; the flag also tells onDisable whether there is one to
  // remove.
  if (!subscribed_) {
    hub->userData->OnLastFreeBucksTimeChange.add_OnAction(this, &FreeAdBucksTimerUI::onLastTimeChange);
    subscribed_ = true;
  }
  // The stored time may have changed while this object was disabled and not listening, so the wait
  // is worked out again.
  Compute();
  nextUpdateTime = plat::Time::realtimeSinceStartup() + kUpdateInterval;
}

void FreeAdBucksTimerUI::onDisable() {
  if (!subscribed_) return;
  subscribed_ = false;
  // The hub or its user data may already be gone when the object is disabled, so both are checked
  // before the handler is removed.
  if (DataClass* hub = DataClass::Instance(); hub && hub->userData)
    hub->userData->OnLastFreeBucksTimeChange.remove_OnAction(this, &FreeAdBucksTimerUI::onLastTimeChange);
}

void FreeAdBucksTimerUI::onLastTimeChange(double /*value*/) {
  Compute();
}

void FreeAdBucksTimerUI::update() {
  const float now = plat::Time::realtimeSinceStartup();
  if (now < nextUpdateTime) return;
  nextUpdateTime = now + kUpdateInterval;
  const bool due = nextFreeBucksTime <= now;
  // Once the ready state is shown there is nothing to redraw. While waiting, show runs at each
  // interval to move the text and gauge, and once more when the wait ends to switch the tab.
  if (isAcitved && due) return;
  isAcitved = due;
  show();
}
