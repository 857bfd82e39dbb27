#include "data/setting_data.hpp"

#include "data/start_flag_state.hpp"
#include "data/tq_const_config.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/prefs.hpp"
#include "platform/crypto/utf8.hpp"
#include "platform/i18n/localization.hpp"

namespace {

struct Live {
  plat::Ref<SettingData> instance;
  SettingData::MusicVolumeHook musicVolumeHook;
};
Live& live() {
  return plat::Engine::current().local<Live>();
}

}  // namespace

SettingData* SettingData::Instance() {
  return live().instance.get();
}

void SettingData::SetMusicVolumeHook(MusicVolumeHook hook) {
  live().musicVolumeHook = std::move(hook);
}

void SettingData::awake() {
  SettingData* current = Instance();
  if ((current && current != this) || !StartFlagState::isStart()) {
    plat::Engine::current().destroy(gameObject());
    return;
  }
  live().instance = this;
}

void SettingData::onEnable() {
  // A refused duplicate is only destroyed at the end of the frame; it must
  // not touch the settings before then.
  if (Instance() != this) return;
  const plat::Result<TqGameConfig>& config = TqGameConfigFile::current();
  hasSecret_ = config.ok();
  enter = hasSecret_ ? GetSecretKey(config->protectedEntrySeed) : plat::crypto::TdesKey{};
  LoadSetting();
}

void SettingData::onDestroy() {
  if (Instance() == this) live().instance.reset();
}

void SettingData::LoadSetting() {
  using namespace plat;
  musicVolume = Prefs::getFloat("musicVolume", 1);
  effectVolume = Prefs::getFloat("effectVolume", 1);
  fps = Prefs::getInt("fps", 60);
  controlType = Prefs::getString("controlType", "drag");
  controlSideType = Prefs::getInt("controlSideType", 0);
  tipEnable = Prefs::getInt("tipEnable", 1);
  vSyncEnable = Prefs::getInt("vSyncEnable", 1);
  language = GetLanCodeAtAppStart();
  sensitive = Prefs::getFloat("sensitive", 1);
  socialLogin = Prefs::getInt("socialLogin", 0);
  facebookState = Prefs::getInt("facebookState", 0);
  twitterState = Prefs::getInt("twitterState", 0);
  tutorialStep = Prefs::getInt("tutorialStep", 0);
  primaryWeaponTipSeen = Prefs::getInt("primaryWeaponTipSeen", 0);
  secondaryWeaponTipSeen = Prefs::getInt("secondaryWeaponTipSeen", 0);
  nationFlagCode = Prefs::hasKey("nationFlagCode") ? Prefs::getString("nationFlagCode") : GetNationFlagCode();
  auto secure = [&](const char* key) { return hasSecret_ ? GetSequreString(key, enter) : std::string(); };
  lastShopInterstitalAd = secure("lastShopInterstitalAd");
  lastFreeCoinVideoAd = secure("lastFreeCoinVideoAd");
  lastFreeCoinVideoAd2 = secure("lastFreeCoinVideoAd2");
  lastShieldVideoAd = secure("lastShieldVideoAd");
  lastResurrectionVideoAd = secure("lastResurrectionVideoAd");

  if (sensitive < 0.5f) sensitive = 0.5f;
  Localization::setLanguage(language);
  // The frame rate is fixed whatever `fps` and `vSyncEnable` hold.
  App::setVSyncCount(1);
  App::setTargetFrameRate(30);
  if (const auto& hook = live().musicVolumeHook) hook(musicVolume == 0 ? 0.f : 1.f);
  App::setRunInBackground(false);
}

void SettingData::SaveSetting() {
  using namespace plat;
  Prefs::setFloat("musicVolume", musicVolume);
  Prefs::setFloat("effectVolume", effectVolume);
  Prefs::setInt("fps", fps);
  Prefs::setString("controlType", controlType);
  Prefs::setInt("controlSideType", controlSideType);
  Prefs::setInt("tipEnable", tipEnable);
  Prefs::setInt("vSyncEnable", vSyncEnable);
  Prefs::setString("language", language);
  Prefs::setFloat("sensitive", sensitive);
  Prefs::setInt("socialLogin", socialLogin);
  Prefs::setInt("facebookState", facebookState);
  Prefs::setInt("twitterState", twitterState);
  Prefs::setInt("tutorialStep", tutorialStep);
  Prefs::setInt("primaryWeaponTipSeen", primaryWeaponTipSeen);
  Prefs::setInt("secondaryWeaponTipSeen", secondaryWeaponTipSeen);
  Prefs::setString("nationFlagCode", nationFlagCode);
  if (!hasSecret_) return;
  SetSequreString("lastShopInterstitalAd", lastShopInterstitalAd, enter);
  SetSequreString("lastFreeCoinVideoAd", lastFreeCoinVideoAd, enter);
  SetSequreString("lastFreeCoinVideoAd2", lastFreeCoinVideoAd2, enter);
  SetSequreString("lastShieldVideoAd", lastShieldVideoAd, enter);
  SetSequreString("lastResurrectionVideoAd", lastResurrectionVideoAd, enter);
}

std::string SettingData::LanCodeOf(plat::SystemLanguage language) {
  using L = plat::SystemLanguage;
  switch (language) {
    case L::Arabic: return "arabic";
    case L::French: return "french";
    case L::German: return "german";
    case L::Indonesian: return "indonesia";
    case L::Italian: return "Italy";
    case L::Japanese: return "japanese";
    case L::Korean: return "korean";
    case L::Portuguese: return "portuguese";
    case L::Russian: return "russian";
    case L::Spanish: return "spanish";
    case L::ChineseTraditional: return "chinese";
    default: return "english";
  }
}

std::string SettingData::NationFlagCodeOf(plat::SystemLanguage language) {
  using L = plat::SystemLanguage;
  switch (language) {
    case L::French: return "fra";
    case L::German: return "ger";
    case L::Indonesian: return "ina";
    case L::Italian: return "ita";
    case L::Japanese: return "jpn";
    case L::Korean: return "kor";
    case L::Portuguese: return "por";
    case L::Russian: return "rus";
    case L::Vietnamese: return "vnm";
    case L::ChineseSimplified: return "chn";
    default: return "undefined";
  }
}

std::string SettingData::GetLanCodeAtAppStart() {
  if (plat::Prefs::hasKey("language")) return plat::Prefs::getString("language");
  return LanCodeOf(plat::App::systemLanguage());
}

std::string SettingData::GetNationFlagCode() {
  return NationFlagCodeOf(plat::App::systemLanguage());
}

plat::crypto::TdesKey SettingData::GetSecretKey(std::string_view seedKey) {
  return plat::crypto::md5(plat::crypto::asBytes(seedKey));
}

std::string SettingData::SequreKeyOf(std::string_view key) {
  const auto digest = plat::crypto::md5(plat::crypto::asBytes(key));
  return plat::crypto::utf8DecodeLossy(digest);
}

std::string SettingData::GetSequreString(std::string_view key, const plat::crypto::TdesKey& secret) {
  const std::string stored = SequreKeyOf(key);
  if (!plat::Prefs::hasKey(stored)) return {};
  // Someone else's bytes in our store: anything that does not decode reads
  // as no entry rather than failing.
  const auto cipher = plat::crypto::base64Decode(plat::Prefs::getString(stored));
  if (!cipher) return {};
  const auto plain = plat::crypto::tdesEcbDecrypt(*cipher, secret);
  if (!plain) return {};
  return plat::crypto::utf8DecodeLossy(*plain);
}

void SettingData::SetSequreString(std::string_view key, std::string_view value, const plat::crypto::TdesKey& secret) {
  const auto cipher = plat::crypto::tdesEcbEncrypt(plat::crypto::asBytes(value), secret);
  plat::Prefs::setString(SequreKeyOf(key), plat::crypto::base64Encode(cipher));
}

int SettingData::IsReview() {
  return plat::Prefs::getInt("IsReview", 0);
}

void SettingData::IsReview(int value) {
  plat::Prefs::setInt("IsReview", value);
}
