#pragma once
// The credit shop: bucks exchanged for coins at four fixed rates, and free
// bucks for rewarded videos, at most seven a day with a minute's wait after
// each (FreeAdBucksTimerUI counts the wait down).
#include <cstdint>
#include <string>

#include "core/tq_animate_close.hpp"
#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/core/value.hpp"

namespace plat {
class Image;
class Text;
}  // namespace plat
class TqTab;

// What one exchange button costs and gives.
struct CoinExchangeRate {
  int32_t bucks = 0;
  int32_t coins = 0;
};

class CreditShopUI : public TqAnimateClose {
 public:
  // Two presses of an exchange button closer than this on the real-time
  // clock are one press bouncing: the second is ignored.
  static constexpr float kExchangeBounceTime = 0.35f;

  // 0 = bucks, 1 = coins.
  int32_t currentTab = 0;
  // Switched together: the tab buttons' highlight and the pages.
  plat::Ref<TqTab> menuTab;
  plat::Ref<TqTab> pageTab;
  // "Free Bucks (n/7) " and "+5".
  plat::Ref<plat::Text> freeBucksCountText;
  plat::Ref<plat::Text> freeBucksRewardText;

  // Button num 0..3; any other number gives the cheapest rate's fallback.
  static CoinExchangeRate ExchangeRate(int32_t num);

  using TqAnimateClose::Startup;
  // "bucks" opens on tab 0, "coin" on tab 1, anything else keeps the tab.
  void Startup(const plat::Value& arg) override;

  void ButtonAct_Tab(int32_t tabNum);
  // Pays the rate's bucks and adds its coins, saved at once; too few bucks
  // toasts "notEnoughBucks" and changes nothing.
  void ButtonAct_GetCoins(int32_t num);
  // A rewarded video for TqConst::freeAdBucksReward bucks, when today's
  // count and the wait allow it and no video of this shop is playing.
  void ButtonAct_GetFreeAdBucks();
  // Writes the free-bucks counter and reward texts.
  void UpdateFreeBucksText();
  void OnLocalize();

  // Whether a rewarded video is on show (its answer still to come).
  static bool IsVideoOnShow();

  void onEnable() override;

 private:
  float lastExchangeTime_ = -1000;
};

// The wait before the next free-bucks video: a countdown text and a gauge
// while waiting (tab 0), tab 1 once a video may be watched.
class FreeAdBucksTimerUI : public plat::Behaviour {
 public:
  static constexpr float kUpdateInterval = 0.2f;

  // On the real-time clock (seconds since the app started).
  float nextFreeBucksTime = 0;
  bool isAcitved = false;
  float nextUpdateTime = 0;
  plat::Ref<plat::Text> timerText;
  plat::Ref<plat::Image> gauge;
  plat::Ref<TqTab> stateTab;

  // Seconds until the next video may be watched, never below 0.
  float GetRemainTime() const;
  // The wait from the profile's last free-bucks time.
  void Compute();

  void onEnable() override;
  void onDisable() override;
  void update() override;

 private:
  void show();
  void onLastTimeChange(double value);
  bool subscribed_ = false;
};
