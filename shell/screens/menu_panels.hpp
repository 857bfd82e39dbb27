#pragma once
// The small panels of the menus: the season summary of a discipline, the
// single/VS switch, the licence badge, the balance display and the
// promotional icon for the maker's other title.
#include <cstdint>
#include <string>

#include "data/tq_game_mode.hpp"
#include "platform/core/component.hpp"
#include "platform/core/object.hpp"

namespace plat {
class GameObject;
class Image;
class Text;
}  // namespace plat
class TqTab;
class TqNumberCounting;

// The discipline's open seasons: the last one's number and the sum of their
// scores between a localized prefix and postfix. On the object of a season
// grid it takes the grid's discipline.
class SeasonPlayInfoUI : public plat::Behaviour {
 public:
  TqGameMode gameMode = TqGameMode::AirGun;
  plat::Ref<plat::Text> seasonNumText;
  plat::Ref<plat::Text> totalScoreText;
  std::string prefixString;   // a localization key; empty for none
  std::string postfixString;  // a localization key; empty for none

  void Refresh();
  void OnLocalize();
  void onEnable() override;
};

// The single/VS switch: tab 0 for single play, 1 for VS.
class GameTypeSelectUI : public plat::Behaviour {
 public:
  plat::Ref<TqTab> typeTab;

  // Single play to VS ("VS"); VS back to single play (the discipline's
  // event) unless a VS match is under way.
  void ButtonAct_Select();
  void onEnable() override;
};

// The player's licence: its badge "license-NN" and the level shown from 1.
class LicenseUI : public plat::Behaviour {
 public:
  // The shop's registry name, its state in the main machine, its page
  // operation and item type property, called by name.
  static constexpr const char* kShopObject = "shop";
  static constexpr const char* kShopState = "shop";

  plat::Ref<plat::Image> licenseImage;
  plat::Ref<plat::Text> licenseText;

  void Refresh();
  // To the shop's licence page: switched there when the shop is open, else
  // chosen as the shop's item type and the shop opened ("SHOP"). Without a
  // shop object nothing happens.
  void ButtonAct_GetLicense();

  void onEnable() override;
  void onDisable() override;

 private:
  void onLicenseChange(int32_t level);
};

// The coin and bucks balances, rolled to each new amount.
class CreditUI : public plat::Behaviour {
 public:
  plat::Ref<TqNumberCounting> coinNum;
  plat::Ref<TqNumberCounting> bucksNum;

  void onEnable() override;
  void onDisable() override;

 private:
  void onCoinChange(int32_t value);
  void onBucksChange(int32_t value);
  bool subscribed_ = false;
};

// One of two icons: the Japanese one for the language "japanese", else the
// global one.
class OtherGamesUI : public plat::Behaviour {
 public:
  plat::Ref<plat::GameObject> japanIcon;
  plat::Ref<plat::GameObject> globalIcon;

  void onEnable() override;
};
