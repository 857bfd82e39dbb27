/*
 * The tests write entries to the preference store, make a settings object that loads them, and
 * compare its fields, the engine's state and the raw stored text with what is expected.
 * makeSettings() creates and loads the object, and restart() puts a new engine over the same
 * stored preferences, so a value saved before a restart can be looked for after it. The start flag
 * must be set before a settings object is made, or the object does not become the instance and
 * removes itself. The tests share the LANGUAGE variable and a recorded list of music volumes, both
 * put in order for each test. A second fixture writes its own game configuration to show how
 * protected entries depend on the configured seed.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/setting_data.hpp"
#include "data/settings_register_types.hpp"
#include "data/start_flag_state.hpp"
#include "data/tq_const.hpp"
#include "data/tq_const_config.hpp"
#include "platform/core/app.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/prefs.hpp"
#include "platform/crypto/crypto.hpp"
#include "platform/crypto/utf8.hpp"
#include "platform/i18n/localization.hpp"
#include "platform/storage/preference_store.hpp"
#include "tests/support/engine_fixture.hpp"

namespace {

using plat::SystemLanguage;

// Sets the device language through the environment the engine reads it
// from, and puts the old value back afterwards.
class DeviceLocale {
 public:
  // Copies the old value into a string before calling setenv, because the pointer from getenv may
  // stop being valid once the variable changes. Objects of this class can be nested: a local one
  // in a test is destroyed before the fixture's own, so values come back in reverse order.
  explicit DeviceLocale(const char* locale) {
    if (const char* old = getenv("LANGUAGE")) old_ = old;
    setenv("LANGUAGE", locale, 1);
  }
  ~DeviceLocale() {
    if (old_)
      setenv("LANGUAGE", old_->c_str(), 1);
    else
      unsetenv("LANGUAGE");
  }

 private:
  // Empty means the variable was not set at all, which differs from being set to an empty text;
  // the destructor then removes it instead of storing "".
  std::optional<std::string> old_;
};

// The hook is given a free function, so the volumes go to a list outside the fixture. It outlives
// each test, and SetUp() empties it so that no test sees the calls of an earlier one.
std::vector<float> gMusicVolumes;
void recordMusicVolume(float v) {
  gMusicVolumes.push_back(v);
}

class SettingDataTest : public tenring::testing::EngineFixture {
 protected:
  void SetUp() override {
    registerSettingsTypes();
    EngineFixture::SetUp();
    // Set after the base set-up because the flag is cleared together with an engine. Without it
    // every object from makeSettings() would be refused as made too early.
    StartFlagState::isStart(true);
    gMusicVolumes.clear();
  }
  void engineMade(plat::Engine& /*engine*/) override { SettingData::SetMusicVolumeHook(&recordMusicVolume); }
  // A settings object as the boot scene makes it: created, then enabled.
  SettingData& makeSettings(const std::string& name = "Settings") {
    // The component belongs to an object of the current engine, so the reference must not be used
    // after restart(). Tests that restart fetch a new one, often keeping the old one in an inner
    // block.
    return *engine().createObject(name).addComponent<SettingData>();
  }
  void restart() {
    // Stands for closing and reopening the game: the objects go, the stored preferences stay. The
    // start flag goes too and has to be set again before the next makeSettings().
    restartEngine();
    StartFlagState::isStart(true);
  }
  plat::crypto::TdesKey secretOfConfig() {
    // Derives the key the same way a settings object does, from the seed in the loaded
    // configuration. It reads through current() without a check, so it may be called only while a
    // configuration is loaded.
    return SettingData::GetSecretKey(TqGameConfigFile::current()->protectedEntrySeed);
  }

  // A member, so it is in place before SetUp() runs. The expected defaults "english" and
  // "undefined" hold only for an English device.
  DeviceLocale locale_{"en_US.UTF-8"};
};

// One stored setting: its key, how to store a non-default value, and how to
// read the loaded field back as text.
struct StoredField {
  // Used just to name the row in failure messages; the lambdas carry their own copy of the key, so
  // both have to be changed together.
  const char* key;
  std::string defaultValue;  // as the field reads with no key stored
  std::function<void()> store;
  std::string storedValue;  // as the field reads after loading the stored one
  std::function<std::string(const SettingData&)> read;
};

// Turning numbers into text lets float, int and string fields share one table. 1.75f becomes
// "1.750000"; expected and actual values take the same route, so the fixed six decimals do not
// matter.
std::string text(float v) {
  return std::to_string(v);
}
std::string text(int v) {
  return std::to_string(v);
}

// In every row the stored value differs from the default, which is what makes a missed or
// misdirected read visible. Keep that so when adding a row. The protected entries are not here
// because they are stored encrypted under a digest of their name.
std::vector<StoredField> storedFields() {
  using plat::Prefs::setFloat;
  using plat::Prefs::setInt;
  using plat::Prefs::setString;
  return {
      {"musicVolume", text(1.f), [] { setFloat("musicVolume", 0); }, text(0.f),
       [](const SettingData& s) { return text(s.musicVolume); }},
      {"effectVolume", text(1.f), [] { setFloat("effectVolume", 0); }, text(0.f),
       [](const SettingData& s) { return text(s.effectVolume); }},
      {"fps", text(60), [] { setInt("fps", 24); }, text(24), [](const SettingData& s) { return text(s.fps); }},
      {"controlType", "drag", [] { setString("controlType", "tilt"); }, "tilt",
       [](const SettingData& s) { return s.controlType; }},
      {"controlSideType", text(0), [] { setInt("controlSideType", 1); }, text(1),
       [](const SettingData& s) { return text(s.controlSideType); }},
      {"tipEnable", text(1), [] { setInt("tipEnable", 0); }, text(0),
       [](const SettingData& s) { return text(s.tipEnable); }},
      {"vSyncEnable", text(1), [] { setInt("vSyncEnable", 0); }, text(0),
       [](const SettingData& s) { return text(s.vSyncEnable); }},
      {"language", "english", [] { setString("language", "korean"); }, "korean",
       [](const SettingData& s) { return s.language; }},
      {"sensitive", text(1.f), [] { setFloat("sensitive", 1.75f); }, text(1.75f),
       [](const SettingData& s) { return text(s.sensitive); }},
      {"socialLogin", text(0), [] { setInt("socialLogin", 1); }, text(1),
       [](const SettingData& s) { return text(s.socialLogin); }},
      {"facebookState", text(0), [] { setInt("facebookState", 3); }, text(3),
       [](const SettingData& s) { return text(s.facebookState); }},
      {"twitterState", text(0), [] { setInt("twitterState", 4); }, text(4),
       [](const SettingData& s) { return text(s.twitterState); }},
      {"tutorialStep", text(0), [] { setInt("tutorialStep", 5); }, text(5),
       [](const SettingData& s) { return text(s.tutorialStep); }},
      {"primaryWeaponTipSeen", text(0), [] { setInt("primaryWeaponTipSeen", 1); }, text(1),
       [](const SettingData& s) { return text(s.primaryWeaponTipSeen); }},
      {"secondaryWeaponTipSeen", text(0), [] { setInt("secondaryWeaponTipSeen", 1); }, text(1),
       [](const SettingData& s) { return text(s.secondaryWeaponTipSeen); }},
      {"nationFlagCode", "undefined", [] { setString("nationFlagCode", "kor"); }, "kor",
       [](const SettingData& s) { return s.nationFlagCode; }},
  };
}

// The exact spelling counts: the stored key is a digest of this text, so changing one letter would
// look up a different entry.
const char* const kProtectedKeys[] = {"lastShopInterstitalAd", "lastFreeCoinVideoAd", "lastFreeCoinVideoAd2",
                                      "lastShieldVideoAd", "lastResurrectionVideoAd"};

// Returns a pointer so that tests can both read and fill the field. A key that matches none of the
// comparisons yields the last field, so a new name in kProtectedKeys needs its own line here.
std::string* protectedField(SettingData& s, std::string_view key) {
  if (key == "lastShopInterstitalAd") return &s.lastShopInterstitalAd;
  if (key == "lastFreeCoinVideoAd") return &s.lastFreeCoinVideoAd;
  if (key == "lastFreeCoinVideoAd2") return &s.lastFreeCoinVideoAd2;
  if (key == "lastShieldVideoAd") return &s.lastShieldVideoAd;
  return &s.lastResurrectionVideoAd;
}

TEST_F(SettingDataTest, EveryKeyHasItsDefaultOnAFreshStore) {
  SettingData& s = makeSettings();
  for (const StoredField& f : storedFields()) EXPECT_EQ(f.read(s), f.defaultValue) << f.key;
  for (const char* key : kProtectedKeys) EXPECT_EQ(*protectedField(s, key), "") << key;
  // Called without an argument IsReview reads the value; called with one it sets it.
  EXPECT_EQ(SettingData::IsReview(), 0);
}

TEST_F(SettingDataTest, EveryKeyIsReadFromItsOwnEntry) {
  // Each key alone, so that a field read from the wrong key shows.
  const auto fields = storedFields();
  // With 16 rows this makes 256 comparisons. The restart removes the previous row's settings
  // object, which would otherwise still be the instance, and the store is emptied after it because
  // stored entries outlive the engine.
  for (const StoredField& f : fields) {
    restart();
    engine().prefs().deleteAll();
    f.store();
    SettingData& s = makeSettings();
    // Rows are told apart by address, which works because both loops walk the same vector.
    for (const StoredField& other : fields)
      EXPECT_EQ(other.read(s), &other == &f ? other.storedValue : other.defaultValue)
          << "stored only " << f.key << ", read " << other.key;
  }
}

// Entries are not converted between kinds. The text "24" does not become the number 24 and the
// integer 2 does not become 2.0, so the fields read 60 and 1. Both stored values differ from the
// defaults, so a conversion would show.
TEST_F(SettingDataTest, AnEntryOfAnotherKindReadsAsTheDefault) {
  plat::Prefs::setString("fps", "24");
  plat::Prefs::setInt("sensitive", 2);
  SettingData& s = makeSettings();
  EXPECT_EQ(s.fps, 60);
  EXPECT_FLOAT_EQ(s.sensitive, 1);
}

TEST_F(SettingDataTest, SensitivityIsRaisedToAHalf) {
  struct Case {
    float stored, loaded;
  };
  // The limit works from below only: 0.2, 0 and -3 all load as 0.5, 0.5 itself stays, and 0.7 and
  // 2 pass unchanged.
  for (Case c :
       {Case{0.2f, 0.5f}, Case{0.f, 0.5f}, Case{-3.f, 0.5f}, Case{0.5f, 0.5f}, Case{0.7f, 0.7f}, Case{2.f, 2.f}}) {
    restart();
    engine().prefs().deleteAll();
    plat::Prefs::setFloat("sensitive", c.stored);
    EXPECT_FLOAT_EQ(makeSettings().sensitive, c.loaded) << "stored " << c.stored;
  }
}

TEST_F(SettingDataTest, LoadingFixesTheFrameRateAndAppliesLanguageAndMusic) {
  plat::Prefs::setInt("fps", 12);
  plat::Prefs::setInt("vSyncEnable", 0);
  plat::Prefs::setString("language", "japanese");
  plat::Prefs::setFloat("musicVolume", 0.4f);
  // Both application values start as the opposite of what loading must leave, so the later checks
  // cannot pass by accident. Vertical sync has to end at 1 even though the stored vSyncEnable is
  // 0, and the frame rate at 30 although 12 is stored.
  plat::App::setRunInBackground(true);
  plat::App::setVSyncCount(0);
  SettingData& s = makeSettings();
  EXPECT_EQ(plat::App::targetFrameRate(), 30);
  EXPECT_EQ(plat::App::vSyncCount(), 1);
  EXPECT_FALSE(plat::App::runInBackground());
  EXPECT_EQ(s.fps, 12) << "fades still use the stored steps";
  EXPECT_EQ(plat::Localization::language(), "japanese");
  // Any music volume above 0 plays the music at full volume.
  EXPECT_EQ(gMusicVolumes, std::vector<float>{1.f});

  // Emptied so that the comparison covers just the save and load below. Together they must call
  // the hook exactly once, with 0, while the stored 0.4 above gave 1.
  gMusicVolumes.clear();
  s.musicVolume = 0;
  s.SaveSetting();
  s.LoadSetting();
  EXPECT_EQ(gMusicVolumes, std::vector<float>{0.f});
}

TEST_F(SettingDataTest, SystemLanguageTables) {
  struct Case {
    SystemLanguage language;
    const char* code;
    const char* flag;
  };
  // Text code and flag are looked up separately, so one can be known without the other: Simplified
  // Chinese falls back to "english" but has the flag "chn", while Spanish has its own text and no
  // flag. Other shows the fallback for both. The codes are compared letter for letter, capitals
  // included.
  const Case cases[] = {
      {SystemLanguage::Arabic, "arabic", "undefined"},
      {SystemLanguage::French, "french", "fra"},
      {SystemLanguage::German, "german", "ger"},
      {SystemLanguage::Indonesian, "indonesia", "ina"},
      {SystemLanguage::Italian, "Italy", "ita"},
      {SystemLanguage::Japanese, "japanese", "jpn"},
      {SystemLanguage::Korean, "korean", "kor"},
      {SystemLanguage::Portuguese, "portuguese", "por"},
      {SystemLanguage::Russian, "russian", "rus"},
      {SystemLanguage::Spanish, "spanish", "undefined"},
      {SystemLanguage::ChineseTraditional, "chinese", "undefined"},
      {SystemLanguage::ChineseSimplified, "english", "chn"},
      {SystemLanguage::Vietnamese, "english", "vnm"},
      {SystemLanguage::English, "english", "undefined"},
      {SystemLanguage::Other, "english", "undefined"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SettingData::LanCodeOf(c.language), c.code) << c.code;
    EXPECT_EQ(SettingData::NationFlagCodeOf(c.language), c.flag) << c.flag;
  }
}

TEST_F(SettingDataTest, FirstStartTakesLanguageAndFlagFromTheDevice) {
  struct Case {
    const char* locale;
    const char* language;
    const char* flag;
  };
  for (Case c : {Case{"it_IT.UTF-8", "Italy", "ita"}, Case{"zh_CN.UTF-8", "english", "chn"},
                 Case{"es_ES.UTF-8", "spanish", "undefined"}, Case{"ko_KR.UTF-8", "korean", "kor"},
                 Case{"zh_TW.UTF-8", "chinese", "undefined"}}) {
    // The locale changes before the restart so that the new engine starts with it. The store is
    // not emptied between rows, so the test also relies on loading not storing the device's
    // choice; otherwise the first row's "Italy" would win in the second.
    DeviceLocale device(c.locale);
    restart();
    SettingData& s = makeSettings();
    EXPECT_EQ(s.language, c.language) << c.locale;
    EXPECT_EQ(s.nationFlagCode, c.flag) << c.locale;
    EXPECT_EQ(SettingData::GetLanCodeAtAppStart(), c.language) << c.locale;
    EXPECT_EQ(plat::Localization::language(), c.language) << c.locale;
  }
}

TEST_F(SettingDataTest, StoredLanguageAndFlagWinOverTheDevice) {
  DeviceLocale device("ja_JP.UTF-8");
  plat::Prefs::setString("language", "german");
  // An empty text is stored on purpose: the load must ask whether the key exists, not whether the
  // value is empty. The field then stays empty while GetNationFlagCode() still answers from the
  // Japanese device.
  plat::Prefs::setString("nationFlagCode", "");
  SettingData& s = makeSettings();
  EXPECT_EQ(s.language, "german");
  EXPECT_EQ(SettingData::GetLanCodeAtAppStart(), "german");
  EXPECT_EQ(s.nationFlagCode, "") << "a stored empty flag is still stored";
  EXPECT_EQ(SettingData::GetNationFlagCode(), "jpn");
}

TEST_F(SettingDataTest, ProtectedEntryKeysAreTheLossyTextOfTheirDigest) {
  // Computed independently: the MD5 digest of the name, decoded as UTF-8
  // with each ill-formed part replaced by U+FFFD, as UTF-8 bytes in hex.
  struct Case {
    const char* key;
    const char* storedKeyHex;
  };
  // The expected texts pin down how ill-formed bytes are grouped as well as the digest. If a
  // decoder replaced a run of bad bytes by a different number of U+FFFD, the key would change and
  // entries already stored would no longer be found.
  const Case cases[] = {
      {"lastShopInterstitalAd", "efbfbdefbfbdefbfbd0eefbfbd64efbfbd35efbfbd2a17efbfbd"},
      {"lastFreeCoinVideoAd", "efbfbdefbfbdefbfbdc3b14e08efbfbd74efbfbd2fefbfbdefbfbdefbfbd4958"},
      {"lastFreeCoinVideoAd2", "51efbfbdefbfbd0e09097befbfbdefbfbdefbfbd5a1b0b6e56"},
      {"lastShieldVideoAd", "497d0e34002e0275efbfbd14efbfbd08efbfbd3b72efbfbd"},
      {"lastResurrectionVideoAd", "7defbfbd007a6a55efbfbd0eefbfbd0a6cc796194672"},
  };
  for (const Case& c : cases) {
    const std::string stored = SettingData::SequreKeyOf(c.key);
    std::string hex;
    // The bytes are taken as unsigned because plain char may be signed, and a byte such as 0xef
    // would then give a negative index. The high half comes first: 0x0e becomes "0e".
    for (unsigned char b : stored) {
      static const char digits[] = "0123456789abcdef";
      hex += digits[b >> 4];
      hex += digits[b & 15];
    }
    EXPECT_EQ(hex, c.storedKeyHex) << c.key;
  }
}

TEST_F(SettingDataTest, ProtectedValuesAreTripleDesEcbInBase64) {
  // Known answers from an independent implementation (two-key EDE, ECB,
  // PKCS#7) under the MD5 digest of "abc".
  const auto secret = SettingData::GetSecretKey("abc");
  struct Case {
    const char* value;
    const char* base64;
  };
  // The two values cover both padding cases. The first is 16 bytes, already whole blocks, so
  // padding adds a full block: 24 bytes, or 32 Base64 characters. The second is 13 bytes in UTF-8
  // and is filled up to 16, or 24 characters.
  for (Case c :
       {Case{"2024-05-01 12:30", "XCs8/DOByQqhfRUrqAw+NAhtQrxA8srY"}, Case{"광고 시청", "iK/0Dgt6ytW93lk+DLzetQ=="}}) {
    SettingData::SetSequreString("entry", c.value, secret);
    EXPECT_EQ(plat::Prefs::getString(SettingData::SequreKeyOf("entry")), c.base64) << c.value;
    EXPECT_EQ(SettingData::GetSequreString("entry", secret), c.value);
  }
  EXPECT_FALSE(plat::Prefs::hasKey("entry")) << "the plain name is never a key";
}

TEST_F(SettingDataTest, ProtectedEntriesRoundTrip) {
  const auto secret = secretOfConfig();
  // The lengths meet the block size of 8 in different ways: nothing at all, 1 byte, 19 bytes, and
  // 24 and 200 bytes, which are whole blocks and need an extra one for padding.
  for (const std::string& value : {std::string(""), std::string("x"), std::string("2024-05-01 12:30:05"),
                                   std::string("日本語のテキスト"), std::string(200, 'z')}) {
    SettingData::SetSequreString("lastShieldVideoAd", value, secret);
    EXPECT_EQ(SettingData::GetSequreString("lastShieldVideoAd", secret), value);
    // An empty text is found at position 0 of any string, so the search would fail for it without
    // meaning anything.
    if (!value.empty()) {
      EXPECT_EQ(plat::Prefs::getString(SettingData::SequreKeyOf("lastShieldVideoAd")).find(value), std::string::npos)
          << "the value is not stored in the clear";
    }
  }
}

TEST_F(SettingDataTest, ProtectedEntriesThatDoNotDecryptReadAsEmpty) {
  const auto secret = secretOfConfig();
  const std::string stored = SettingData::SequreKeyOf("lastFreeCoinVideoAd");
  // A value encrypted under another key, checked to end in bad padding.
  const auto other = SettingData::GetSecretKey("another seed");
  const auto foreign = plat::crypto::base64Encode(plat::crypto::tdesEcbEncrypt(plat::crypto::asBytes("hello"), other));
  // Decryption under a wrong key can by chance end in bytes that look like valid padding, roughly
  // once in 256 tries. The test stops here if that happens for this pair of keys, since the
  // "another key" row would then prove nothing.
  ASSERT_FALSE(plat::crypto::tdesEcbDecrypt(*plat::crypto::base64Decode(foreign), secret));
  struct Case {
    const char* what;
    std::function<void()> store;
  };
  // Each row breaks a different step of reading. "AAAA" is valid Base64 but decodes to 3 bytes,
  // which is not a whole block of 8, so it passes the decoding and fails at the cipher.
  const Case cases[] = {
      {"not Base64", [&] { plat::Prefs::setString(stored, "%%% not base64 %%%"); }},
      {"not whole blocks", [&] { plat::Prefs::setString(stored, "AAAA"); }},
      {"empty", [&] { plat::Prefs::setString(stored, ""); }},
      {"another key", [&] { plat::Prefs::setString(stored, foreign); }},
      {"another kind", [&] { plat::Prefs::setInt(stored, 7); }},
  };
  for (const Case& c : cases) {
    c.store();
    EXPECT_EQ(SettingData::GetSequreString("lastFreeCoinVideoAd", secret), "") << c.what;
  }
  // A missing entry reads the same as a damaged one, so callers cannot tell the two apart by the
  // result.
  EXPECT_EQ(SettingData::GetSequreString("neverWritten", secret), "");
}

TEST_F(SettingDataTest, SettingsPersistAcrossEngines) {
  {
    SettingData& s = makeSettings();
    s.musicVolume = 0;
    s.effectVolume = 0;
    s.fps = 48;
    s.controlType = "tilt";
    s.language = "korean";
    s.sensitive = 1.6f;
    s.nationFlagCode = "ita";
    s.tutorialStep = 9;
    // Each entry gets a text with its own key in it, so two entries swapped on saving or loading
    // would show.
    for (const char* key : kProtectedKeys) *protectedField(s, key) = std::string("seen ") + key;
    s.SaveSetting();
    // Set after SaveSetting() and still found after the restart, so the setter must store the
    // value by itself.
    SettingData::IsReview(2);
  }
  restart();
  SettingData& s = makeSettings();
  EXPECT_FLOAT_EQ(s.musicVolume, 0);
  EXPECT_FLOAT_EQ(s.effectVolume, 0);
  EXPECT_EQ(s.fps, 48);
  EXPECT_EQ(s.controlType, "tilt");
  EXPECT_EQ(s.language, "korean");
  EXPECT_FLOAT_EQ(s.sensitive, 1.6f);
  EXPECT_EQ(s.nationFlagCode, "ita");
  EXPECT_EQ(s.tutorialStep, 9);
  for (const char* key : kProtectedKeys) EXPECT_EQ(*protectedField(s, key), std::string("seen ") + key);
  EXPECT_EQ(SettingData::IsReview(), 2);
}

TEST_F(SettingDataTest, OneInstanceAndOnlyAfterTheBootScene) {
  SettingData& first = makeSettings("first");
  SettingData& second = makeSettings("second");
  EXPECT_EQ(SettingData::Instance(), &first);
  // The extra object goes away in a step, not while it is being made. From here on the reference
  // to it must not be used.
  step();
  EXPECT_EQ(engine().find("second"), nullptr) << "the second settings object destroyed itself";
  (void)second;

  restartEngine();  // the start flag is cleared with the engine
  // Made with the flag clear, since restartEngine() is called directly here and not through
  // restart(). Such an object does not become the instance, and it is gone after the next step.
  makeSettings("early");
  EXPECT_EQ(SettingData::Instance(), nullptr);
  step();
  EXPECT_EQ(engine().find("early"), nullptr);

  StartFlagState::isStart(true);
  SettingData& late = makeSettings("late");
  EXPECT_EQ(SettingData::Instance(), &late);
  // Destroying the current instance must also clear Instance(), or it would be left pointing at a
  // dead object.
  engine().destroy(late.gameObject());
  step();
  EXPECT_EQ(SettingData::Instance(), nullptr);
}

TEST_F(SettingDataTest, SettingChangesAreAnnouncedToListeners) {
  SettingData& s = makeSettings();
  std::vector<std::string> heard;
  TqHandler<std::string> listener([&](const std::string& what) { heard.push_back(what); });
  s.OnSettingChange.add_OnAction(listener);
  s.OnSettingChange.doAction("flagCode");
  s.OnSettingChange.remove_OnAction(listener);
  // Sent after the removal, so the list must still hold just the first text.
  s.OnSettingChange.doAction("effect");
  EXPECT_EQ(heard, std::vector<std::string>{"flagCode"});
}

// Lets a test supply its own configuration file. A written file takes effect with the next engine,
// so each writeConfig() is followed by restart().
class SettingDataScratchTest : public SettingDataTest {
 protected:
  void SetUp() override {
    SettingDataTest::SetUp();
    useScratchAssets();
    // Set again after the switch to the scratch folder, so that settings objects can be made
    // whatever the switch did to the flag.
    StartFlagState::isStart(true);
  }
  void writeConfig(const std::string& first, int stride) {
    // The letter and the number are pasted into the JSON as they are, so the letter must be one
    // that needs no escaping.
    writeAsset("config/game.json", R"({"saveFile": {"encryptKey1": "abcdefgh", "encryptKey2": "12345678"},
      "protectedEntries": {"seedFirstLetter": ")" +
                                       first + R"(", "seedStride": )" + std::to_string(stride) + R"(},
      "store": {"reviewURL": "https://example.com/store"}})");
  }
};

TEST_F(SettingDataScratchTest, TheSeedComesFromTheConfiguration) {
  writeConfig("b", 3);
  restart();
  ASSERT_TRUE(TqGameConfigFile::current());
  // The seed has ten letters, starting at the first letter and moving on by the stride, wrapping
  // after z. From b in steps of 3 that is b, e, h, k, n, q, t, w, z, and then z plus 3 comes round
  // to c.
  EXPECT_EQ(TqGameConfigFile::current()->protectedEntrySeed, "behknqtwzc");
  EXPECT_EQ(TqConst::encryptKey1(), "abcdefgh");
  EXPECT_EQ(TqConst::encryptKey2(), "12345678");
  EXPECT_EQ(TqConst::reviewURL(), "https://example.com/store");
  {
    SettingData& s = makeSettings();
    EXPECT_EQ(s.enter, SettingData::GetSecretKey("behknqtwzc"));
    s.lastShieldVideoAd = "kept";
    s.SaveSetting();
  }
  // Entries written under one seed do not read under another.
  writeConfig("c", 3);
  restart();
  // The entry is found, because its key depends on the name alone, but it does not decrypt under
  // the new seed. The blank field is not saved here, so the old text is still in the store when
  // the first seed returns.
  EXPECT_EQ(makeSettings().lastShieldVideoAd, "");
  writeConfig("b", 3);
  restart();
  EXPECT_EQ(makeSettings().lastShieldVideoAd, "kept");
}

TEST_F(SettingDataScratchTest, WithoutAConfigurationProtectedEntriesAreLeftAlone) {
  writeConfig("b", 3);
  restart();
  {
    SettingData& s = makeSettings();
    s.lastShopInterstitalAd = "kept";
    s.SaveSetting();
  }
  const std::string stored = SettingData::SequreKeyOf("lastShopInterstitalAd");
  // Keeps the raw encrypted text so that the end of the test can check it is unchanged, which the
  // decrypted field could not show without a seed.
  const std::string cipher = plat::Prefs::getString(stored);
  std::filesystem::remove(scratchAssetDir() / "config" / "game.json");
  restart();
  EXPECT_FALSE(TqGameConfigFile::current());
  EXPECT_EQ(TqConst::encryptKey1(), "");
  SettingData& s = makeSettings();
  EXPECT_EQ(s.lastShopInterstitalAd, "");
  // Changed after loading so that an unconditional save would have something to write. With no
  // seed SaveSetting() must skip the protected entries, which keeps them readable once the
  // configuration is back.
  s.lastShopInterstitalAd = "overwritten";
  s.fps = 20;
  s.SaveSetting();
  EXPECT_EQ(plat::Prefs::getString(stored), cipher) << "not rewritten under a key of our own";
  EXPECT_EQ(plat::Prefs::getInt("fps"), 20) << "the plain settings are still saved";
}

}  // namespace
