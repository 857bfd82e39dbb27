#pragma once
// SettingData: the device-local player settings (volumes, aim sensitivity,
// language, national flag and a few flags), kept in the engine's stored
// preferences under keys equal to the field names, not in the save file. One
// instance lives in the boot scene for the whole run.
//
// Five entries are protected: their key is stored as the MD5 digest of the
// name (decoded as UTF-8 text, invalid sequences as U+FFFD) and their value
// as Base64 of Triple DES (ECB, PKCS#7) under `enter`, the MD5 digest of a
// seed taken from the game's configuration.
#include <functional>
#include <string>
#include <string_view>

#include "core/events.hpp"
#include "platform/core/app.hpp"
#include "platform/core/component.hpp"
#include "platform/crypto/crypto.hpp"

class SettingData : public plat::Behaviour {
 public:
  float musicVolume = 1;   // music on (> 0) or off (0)
  float effectVolume = 1;  // sound effects on (> 0) or off (0)
  int fps = 60;            // steps per second of audio fades
  std::string controlType = "drag";
  int controlSideType = 0;
  int tipEnable = 1;
  int vSyncEnable = 1;
  std::string language;  // localization code
  float sensitive = 1;   // aim sensitivity, at least 0.5 after loading
  int socialLogin = 0;   // 1 after the player signed out of the games service
  int facebookState = 0;
  int twitterState = 0;
  int tutorialStep = 0;
  int primaryWeaponTipSeen = 0;
  int secondaryWeaponTipSeen = 0;
  std::string nationFlagCode;  // a FlagCodeEnum name
  std::string lastShopInterstitalAd;
  std::string lastFreeCoinVideoAd;
  std::string lastFreeCoinVideoAd2;
  std::string lastShieldVideoAd;
  std::string lastResurrectionVideoAd;
  // Raised with "flagCode" when the flag changes and "effect" when sound
  // effects are toggled.
  TqAction<std::string> OnSettingChange;
  // Key of the protected entries, derived when the component is enabled.
  plat::crypto::TdesKey enter{};

  // The live settings object, or nullptr.
  static SettingData* Instance();

  // A second instance, or one made before the boot scene ran, destroys its
  // own object; otherwise it becomes Instance.
  void awake() override;
  // Derives `enter`, then LoadSetting().
  void onEnable() override;
  void onDestroy() override;

  // Reads every field from its key (the default when absent), then: raises
  // `sensitive` to 0.5, sets the localization language, vertical sync 1 and
  // the frame-rate target 30, the music volume to 0 or 1 without fading,
  // and no running in the background.
  void LoadSetting();
  // Writes every stored field back (the protected ones only when the
  // configuration gave a seed, so stored entries are never rewritten
  // under a key of our own).
  void SaveSetting();

  // The "language" key, else the code of the device's language.
  static std::string GetLanCodeAtAppStart();
  // The flag code of the device's language.
  static std::string GetNationFlagCode();
  // The language code and flag code chosen for a device language.
  static std::string LanCodeOf(plat::SystemLanguage language);
  static std::string NationFlagCodeOf(plat::SystemLanguage language);

  // The MD5 digest of the UTF-8 bytes of `seedKey`.
  static plat::crypto::TdesKey GetSecretKey(std::string_view seedKey);
  // Protected entries. A missing entry, or one that does not decode or
  // decrypt under `secret`, reads as "".
  static std::string GetSequreString(std::string_view key, const plat::crypto::TdesKey& secret);
  static void SetSequreString(std::string_view key, std::string_view value, const plat::crypto::TdesKey& secret);
  // The stored key of a protected entry.
  static std::string SequreKeyOf(std::string_view key);

  // The review prompt's state, read and written straight in the "IsReview"
  // key: 2 when confirmed, one more per decline.
  static int IsReview();
  static void IsReview(int value);

  // How LoadSetting reaches the music player, which lives in the shell
  // above this layer: called with 0 (music off) or 1. The hook belongs to
  // the current engine; the shell installs it in each engine it runs on
  // (installShell). Without one, loading leaves the music alone.
  using MusicVolumeHook = std::function<void(float volume)>;
  static void SetMusicVolumeHook(MusicVolumeHook hook);

 private:
  bool hasSecret_ = false;
};
