#pragma once
// TqConst: the named constants shared by the whole game. Most are fixed
// values; the save-file key and vector and the store page address are
// configuration (assets/config/game.json, read once per engine by
// tq_const_config.hpp) so that no secret is compiled into the code.
#include <string>
#include <string_view>

struct TqConst {
  // Folder of the shipped default save files among the built-in resources.
  static constexpr std::string_view resourceFileDataPath = "data/";
  // Key and initialisation vector of the save-file cipher (8 bytes each);
  // "" when the configuration could not be read. Never log or show them.
  static const std::string& encryptKey1();
  static const std::string& encryptKey2();
  static constexpr std::string_view fileExtString = ".bytes";
  static constexpr int resourceLifeCount = 2;
  // Profile format number written with every save.
  static constexpr int dataVer = 0;
  static constexpr int maxAttendance = 7;
  static constexpr float ratePopTime = 300.0f;
  // Sound effects are suppressed during the first half second of a run.
  static constexpr float soundDisableTime = 0.5f;
  static constexpr float loadingTime = 0.5f;
  static constexpr float defaultAirgunTime = 5.0f;
  static constexpr float defaultAirPistolView = 3.5f;
  static constexpr std::string_view email = "-";
  static constexpr std::string_view emailSubject = "-";
  static constexpr std::string_view emailBody = "contents : ";
  static constexpr int rewardTime = 3;
  // The game's store page, opened by the review prompt; "" when the
  // configuration could not be read.
  static const std::string& reviewURL();
  // Seconds of waiting for a VS opponent.
  static constexpr float vsBattleIntervalSec = 7.0f;
  static constexpr float airTargetSize = 1.5f;
  static constexpr int randomBattleIntervalMin = 10;
  static constexpr int freeAdBucksIntervalMin = 1;
  static constexpr int freeAdBucksReward = 5;
  static constexpr int freeAdBucksCount = 7;
  static constexpr int randomBattleCount = 3;
  static constexpr int interstitialInterval = 3;
  static constexpr float airRiflePerfectShot = 10.5f;
  static constexpr int matchSize = 10;
  static constexpr int rewardForQualifyPass = 50;
  static constexpr int finalStageLimitStar = 10;
  static constexpr int bonusGameDefaultHeart = 3;
  static constexpr float bonusFullTime = 30.0f;
  static constexpr int maxStageInSeason = 100;
  static constexpr int attendanceGiftBucks = 10;
  static constexpr int itemAdFreeUseCount = 1;
};
