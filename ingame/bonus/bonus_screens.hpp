#pragma once
// The screens of a bonus stage: the introduction, the per-point reward, the
// 30-second clock, the board of lives and hits, and the result.
#include <cstdint>
#include <vector>

#include "core/events.hpp"
#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/math/math.hpp"

namespace plat {
class GameObject;
class Image;
class Text;
}  // namespace plat
class DataClass;

namespace bonus_screens {
// Coins per hit: 10 on the first try of the stage, 5 on later ones.
int32_t RewardPerPoint(const DataClass& hub);
}  // namespace bonus_screens

// The introduction: the discipline's bonus title, the lives and the coins
// per hit. Its start button sends "START" to the in-game machine (scene data).
class StartBonusInfoUI : public plat::Behaviour {
 public:
  plat::Ref<plat::Text> titleText;
  plat::Ref<plat::Text> lifeText;
  plat::Ref<plat::Text> rewardText;

  void onEnable() override;
  void UpdateUI();
};

// "10 coin": the coins per hit of this try.
class BonusRewardDisplay : public plat::Behaviour {
 public:
  plat::Ref<plat::Text> rewardText;

  void onEnable() override;
  void UpdateUI();
};

// The round's clock: fullTime seconds from each showing, the whole seconds
// large and the hundredths small, the background warnColor for the last five
// seconds with a tick at each of them, and at 0 "TIMEOVER" to the in-game
// machine, once, as soon as that machine is in "aim".
class BonusTimeUI : public plat::Behaviour {
 public:
  static constexpr float warnSeconds = 5;

  plat::Ref<plat::Text> timeText;
  plat::Ref<plat::Image> bgImage;
  plat::Color normalColor{0.1f, 0.16f, 0.26f, 0.85f};
  plat::Color warnColor{0.85f, 0.12f, 0.1f, 0.9f};
  float fullTime = 30;
  float oldTime = 0;
  float startTime = 0;
  int32_t soundTime = 5;

  void onEnable() override;
  void update() override;
  // Seconds left of the round.
  float RemainingTime() const;
  void UpdateUI(float remaining);

 private:
  bool timeOverSent_ = false;
};

// The lives left (one heart each) and the hits. It draws on the match
// state's changes only, so the hearts and the total start as laid out.
class ScoreboardBonus : public plat::Behaviour {
 public:
  std::vector<plat::Ref<plat::GameObject>> lifeHeartObj;  // one per life
  plat::Ref<plat::Text> totalScoreText;

  void onEnable() override;
  void onDisable() override;
  void UpdateHeart(int32_t hearts);
  void UpdateScore();

 private:
  TqHandler<int32_t> heartHandler_{this, &ScoreboardBonus::UpdateHeart};
  TqHandler<> scoreHandler_{this, &ScoreboardBonus::UpdateScore};
  plat::Ref<DataClass> hub_;
};

// The result: the hits, the coins they paid, the next stage or why it is
// closed. The back key sends "EXIT_GAME" to the main machine.
class ResultBonusUI : public plat::Behaviour {
 public:
  plat::Ref<plat::Text> scoreText;
  plat::Ref<plat::Text> rewardText;
  plat::Ref<plat::GameObject> newRecordMarkObj;
  plat::Ref<plat::GameObject> nextBtnObj;
  plat::Ref<plat::GameObject> cantContineBtnObj;
  plat::Ref<plat::Text> starGatherText;
  plat::Ref<plat::GameObject> ptcFirework;

  void onEnable() override;
  void UpdateUI();
  // The closed next stage: a dialog saying more mission stars are needed.
  void ButtonAct_CantContinue();
  void BackEvent();
};
