#pragma once
// The final's rank list and the result screens of qualifications and
// finals. Each result screen's back key sends "EXIT_GAME" to the main
// machine; its other buttons are scene data.
#include <cstdint>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/math/math.hpp"

namespace plat {
class GameObject;
class Image;
class Text;
}  // namespace plat
class GameData;
class TqCostControl;
class TqTab;

// One shooter's place: the board index (0 is the player), the total and
// the game time of the last shot.
struct RankRecord {
  int32_t index = 0;
  float score = 0;
  float shotTime = 0;
};

namespace ranks {
// Every board by total, highest first (totals compared as they read), and
// among equal totals the one who shot last earliest first.
std::vector<RankRecord> Build(const GameData& data);
// The player's place in `records` (0 first), -1 when absent.
int32_t PlayerRank(const std::vector<RankRecord>& records);
// The board put out last: of the eliminated boards, the one whose last shot
// came latest; -1 when none is out.
int32_t LastEliminated(const GameData& data);
// Whether board `index` reads level with a board still in the final: it
// went out on the tie-break (the later last shot).
bool OutOnTieBreak(const GameData& data, int32_t index);
}  // namespace ranks

class RankSlotUI : public plat::Behaviour {
 public:
  plat::Ref<plat::Text> nameText;
  plat::Color playerBgColor{1, 0.84f, 0.2f, 1};
  plat::Color rivalBgColor{0.1f, 0.16f, 0.26f, 0.85f};
  plat::Ref<plat::Text> scoreText;
  plat::Ref<plat::Image> slotBG;
  int32_t playerIndex = 0;
  bool isPlayerSlot = false;

  void SetRecord(const GameData& data, const RankRecord& record);
};

class RankListUI : public plat::Behaviour {
 public:
  std::vector<plat::Ref<RankSlotUI>> rankSlot;
  std::vector<RankRecord> rankRecord;
  int32_t playerRank = 0;
  // Who went out in the round just ended ("finalOut"), and why when it was
  // on the tie-break ("finalOutTie"); hidden while nobody is out.
  plat::Ref<plat::Text> outText;

  void onEnable() override;
  void UpdateUI();
};

// A qualification's result.
class ResultUI : public plat::Behaviour {
 public:
  plat::Ref<plat::Text> stageNumText;
  plat::Ref<plat::Text> scoreResultText;
  plat::Ref<plat::Text> resultText;
  plat::Ref<plat::GameObject> newRecordMarkObj;
  plat::Ref<plat::Text> rewardText;
  plat::Ref<plat::Text> totalScoreText;
  plat::Ref<plat::GameObject> nextBtnObj;
  plat::Ref<plat::GameObject> ptcFireWork;

  void onEnable() override;
  void UpdateUI();
  // The discipline's total-score leaderboard.
  void ButtonAct_Leaderboard();
  void BackEvent();
};

// A final won with a medal (places 1 to 3).
class ResultFinalUI : public plat::Behaviour {
 public:
  std::vector<plat::Ref<plat::Text>> rankText;  // one per place
  plat::Ref<TqCostControl> rewardCost;
  plat::Ref<plat::Text> medalScoreText;
  plat::Ref<plat::Text> titleText;
  plat::Ref<plat::Text> totalMedalScoreText;
  plat::Ref<plat::GameObject> nextBtn;
  plat::Ref<TqTab> medalTeb;
  plat::Ref<TqTab> focusTab;
  plat::Ref<plat::GameObject> freeAdBtn;
  std::vector<RankRecord> rankRecord;
  int32_t playerRank = 0;

  void onEnable() override;
  void UpdateUI();
  // The first gold paid once more for a rewarded video.
  void ButtonAct_AdRward();
  // The discipline's medal leaderboard.
  void ButtonAct_Leaderboard();
  void BackEvent();
};

// A final without a medal.
class ResultFinalFailedUI : public plat::Behaviour {
 public:
  plat::Ref<plat::Text> titleText;

  void onEnable() override;
  void BackEvent();
};
