#include "data/settings_register_types.hpp"

#include "data/app_data.hpp"
#include "data/catalogue_codecs.hpp"
#include "data/level_manager.hpp"
#include "data/register_catalogue_types.hpp"
#include "data/setting_data.hpp"
#include "data/settings_codecs.hpp"
#include "data/tq_setting.hpp"
#include "platform/core/registry.hpp"

void registerSettingsTypes() {
  static const int key = 0;
  registerCatalogueTypes();
  plat::TypeRegistry& reg = plat::TypeRegistry::instance();
  if (!reg.once(&key)) return;

  plat::registerEnumNames<TqControlType>({{"ScreenDrag", 0}, {"ScreenTilt", 1}});

  // The stored fields are read from the preferences when enabled; scene
  // values only matter until then.
  reg.component<SettingData>("SettingData")
      .field("musicVolume", &SettingData::musicVolume)
      .field("effectVolume", &SettingData::effectVolume)
      .field("fps", &SettingData::fps)
      .field("controlType", &SettingData::controlType)
      .field("controlSideType", &SettingData::controlSideType)
      .field("tipEnable", &SettingData::tipEnable)
      .field("vSyncEnable", &SettingData::vSyncEnable)
      .field("language", &SettingData::language)
      .field("sensitive", &SettingData::sensitive)
      .field("socialLogin", &SettingData::socialLogin)
      .field("facebookState", &SettingData::facebookState)
      .field("twitterState", &SettingData::twitterState)
      .field("tutorialStep", &SettingData::tutorialStep)
      .field("primaryWeaponTipSeen", &SettingData::primaryWeaponTipSeen)
      .field("secondaryWeaponTipSeen", &SettingData::secondaryWeaponTipSeen)
      .field("nationFlagCode", &SettingData::nationFlagCode)
      .method("LoadSetting", &SettingData::LoadSetting)
      .method("SaveSetting", &SettingData::SaveSetting);

  reg.component<AppData>("AppData")
      .field("charAirgun", &AppData::charAirgun)
      .field("charShotgun", &AppData::charShotgun)
      .field("charAirpistol", &AppData::charAirpistol)
      .field("char1stAirgun", &AppData::char1stAirgun)
      .field("char1stShotgun", &AppData::char1stShotgun)
      .field("char1stAirpistol", &AppData::char1stAirpistol)
      .field("airgunSeasonBtnColor", &AppData::airgunSeasonBtnColor)
      .field("shotgunSeasonBtnColor", &AppData::shotgunSeasonBtnColor)
      .field("airpistolSeasonBtnColor", &AppData::airpistolSeasonBtnColor)
      .field("airgunStageBtnColor", &AppData::airgunStageBtnColor)
      .field("shotgunStageBtnColor", &AppData::shotgunStageBtnColor)
      .field("airpistolStageBtnColor", &AppData::airpistolStageBtnColor)
      .field("targetAirgun", &AppData::targetAirgun)
      .field("camControlPrefab", &AppData::camControlPrefab)
      .field("finalRankReward", &AppData::finalRankReward)
      .field("firstGoldReward", &AppData::firstGoldReward)
      .field("matchRewardCost", &AppData::matchRewardCost)
      .field("randomBattleMatchReward", &AppData::randomBattleMatchReward)
      .field("randomBattleCost", &AppData::randomBattleCost)
      .field("vsRewardUnlockCost", &AppData::vsRewardUnlockCost)
      .field("medalScore", &AppData::medalScore)
      .field("localData", &AppData::localData);

  reg.component<TqSetting>("TqSetting").field("data", &TqSetting::data);
  reg.component<LevelManager>("LevelManager");
}
