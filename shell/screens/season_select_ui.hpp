#pragma once
// The season grid of a discipline: one slot per season with its picture,
// number, lock and price; an open season is chosen for single or VS play, the
// next one can be bought through the unlock dialog "dlg-unlockSeason".
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/tq_animate_close.hpp"
#include "data/tq_game_mode.hpp"
#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/math/math.hpp"

namespace plat {
class GameObject;
class Image;
class Text;
}  // namespace plat
struct SeasonData;
class TqTab;
class TqCostControl;

// The colour of whatever is locked.
inline constexpr plat::Color kLockedGrey{0.6f, 0.6f, 0.6f, 1};

class SeasonSlotUI;

class SeasonSelectUI : public plat::Behaviour {
 public:
  TqGameMode gameMode = TqGameMode::AirGun;
  plat::Ref<plat::Text> totalScoreText;
  plat::Ref<plat::Text> totalMedalScore;
  std::vector<plat::Ref<SeasonSlotUI>> seasonSlot;

  void onEnable() override;
  // The language changed: the texts again.
  void OnLocalize();
  // The totals and every slot; nothing before start-up or without a data hub.
  void Refresh();
  // The games service's boards of the discipline.
  void ButtonAct_TotalScore();
  void ButtonAct_TotalMedal();
};

class SeasonSlotUI : public plat::Behaviour {
 public:
  // The unlock dialog's template and the plain dialog's.
  static constexpr const char* kUnlockDialog = "dlg-unlockSeason";
  static constexpr const char* kPlainDialog = "dlg";

  plat::Ref<plat::Image> btnImage;
  plat::Ref<plat::Image> seasonImage;
  plat::Ref<plat::Text> seasonNumText;
  plat::Ref<TqTab> infoTab;  // 0 next to unlock, 1 open, -1 neither
  plat::Ref<plat::GameObject> seasonNumDisplayObj;

  TqGameMode gameMode = TqGameMode::AirGun;
  int32_t seasonNum = 0;
  std::shared_ptr<SeasonData> seasonData;  // null beyond the discipline's list

  void Init(TqGameMode mode, int32_t num);
  void Refresh();
  // Open: true when the season is in the list and playable.
  bool IsOpen() const;

  void ButtonAct_SelectSingle();
  void ButtonAct_SelectVS();
  void ButtonAct_Select();
  // The next season: the unlock dialog; one further: the plain dialog
  // saying the one before must be unlocked first; otherwise nothing.
  void UnlockThisSeason();
  // The unlock dialog's answer: on yes pays the price and adds the season.
  void ActionUnlockSeason(int32_t selectNum);

  void onDisable() override;

 private:
  void select(bool vs);
};

class DlgUnlockSeason : public TqAnimateClose {
 public:
  using SelectHandler = std::function<void(int32_t selectOption)>;

  plat::Ref<plat::Image> iconImage;
  plat::Ref<TqCostControl> costControl;

  std::string noSound = "click";
  std::string yesSound = "click";
  TqGameMode gameMode = TqGameMode::AirGun;
  int32_t seasonNum = 0;
  SelectHandler selectAction;

  // The season's picture and price; non-empty sound names replace the
  // defaults.
  void Init(TqGameMode mode, int32_t num, SelectHandler handler, const std::string& yesSoundName,
            const std::string& noSoundName);
  // Ignored while closing; the sound, the handler, then the dialog goes.
  void ButtonActSelect(int32_t selectOption);

  void onEnable() override;
  void onDisable() override;
};
