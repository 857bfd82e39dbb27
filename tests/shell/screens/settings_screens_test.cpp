// The options screen and the language and flag pickers: each change reaches
// the settings, and what they hold survives a restart of the engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "core/tq_resources.hpp"
#include "data/character_data.hpp"
#include "data/setting_data.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/transform.hpp"
#include "platform/i18n/localization.hpp"
#include "platform/raster/png.hpp"
#include "platform/render/sprite.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"
#include "shell/screens/option_ui.hpp"
#include "tests/shell/screens/screens_fixture.hpp"

namespace {

// The tests change a setting through a screen, hide the screen, restart the engine and read the
// setting back from a newly made SettingData. The builders below wire each screen by hand.
class SettingsScreensTest : public screens_testing::ScreensFixture {
 protected:
  void SetUp() override {
    ScreensFixture::SetUp();
    if (HasFatalFailure()) return;
    // These language files are put among the test's own assets, where the localization can load
    // them; an older copy there is overwritten.
    for (const char* lang : {"korean", "japanese"}) {
      const std::string file = std::string("localization/") + lang + ".json";
      std::filesystem::copy_file(repositoryAssetDir() / file, scratchAssetDir() / file,
                                 std::filesystem::copy_options::overwrite_existing);
    }
    // The tables are read again after the copying, and only then is the language chosen.
    plat::Localization::reload();
    plat::Localization::setLanguage("english");
    // The settings hold their own language value apart from the localization's, so both are set to
    // start alike.
    settings().language = "english";
  }

  // The children are switched on one by one while the root is still off, so the screen wakes once,
  // with all its fields set.
  OptionUI& buildOptions() {
    plat::GameObject& root = make("option");
    auto* o = root.addComponent<OptionUI>();
    o->langaugeNameText = make("Language", &root).addComponent<plat::Text>();
    o->sensitiveText = make("Sensitive", &root).addComponent<plat::Text>();
    o->soundStateMark = &make("SoundOn", &root);
    o->musicStateMark = &make("MusicOn", &root);
    plat::GameObject& sliderObj = make("Slider", &root);
    auto* slider = sliderObj.addComponent<plat::Slider>();
    // The range has to be in place before the screen puts the sensitivity on the slider; 1.2 and
    // 1.75, used below, both lie inside it.
    slider->minValue = 0.5f;
    slider->maxValue = 2.0f;
    o->sensitiveSlider = slider;
    for (plat::Transform* c : root.transform().children()) c->gameObject().setActive(true);
    root.setActive(true);
    return *o;
  }

  LanSelectUI& buildLanguages() {
    plat::GameObject& root = make("language");
    auto* l = root.addComponent<LanSelectUI>();
    // This order gives the indices the tests use: 0 is English, 1 is Korean.
    for (const char* code : {"english", "korean", "japanese"}) {
      plat::GameObject& e = make(code, &root);
      l->lanEntity.push_back({code, e.addComponent<plat::Image>()});
      e.setActive(true);
    }
    root.setActive(true);
    return *l;
  }

  // Unlike the other two builders this one returns the screen inactive. The caller activates it
  // after choosing the flag, as the picker scrolls when it is shown.
  FlagSelectUI& buildFlags() {
    plat::GameObject& root = make("flag");
    auto* f = root.addComponent<FlagSelectUI>();
    f->scrollAnchor = &make("List", &root).transform();
    // One slot for each flag code, in code order, so slot i must come to show code i.
    for (int i = 0; i < kFlagCodeCount; ++i) {
      plat::GameObject& s = make("Flag" + std::to_string(i), &root);
      auto* slot = s.addComponent<FlagSelectSlot>();
      slot->selectBg = &make("Select", &s);
      slot->flagImage = s.addComponent<plat::Image>();
      slot->flagText = make("Code", &s).addComponent<plat::Text>();
      s.setActive(true);
      f->flagSelect.emplace_back(slot);
    }
    return *f;
  }

  // Names of the changes announced, in order; filled by handlers that capture this fixture.
  std::vector<std::string> settingChanges_;
};

TEST_F(SettingsScreensTest, OptionsChangeVolumesAndSensitivityAndKeepThemAcrossARestart) {
  // Both volumes start at 1, so that one press of each button has to bring them to 0.
  settings().effectVolume = 1;
  settings().musicVolume = 1;
  settings().sensitive = 1.2f;
  settings().OnSettingChange.add_OnAction(
      TqHandler<std::string>([this](const std::string& what) { settingChanges_.push_back(what); }));
  OptionUI& o = buildOptions();
  EXPECT_EQ(o.sensitiveSlider->value(), 1.2f);
  EXPECT_EQ(o.sensitiveText->text, "Sensitivity <color=yellow>(1.2)</color>");
  EXPECT_TRUE(o.soundStateMark->activeSelf());
  EXPECT_EQ(o.langaugeNameText->text, "English");

  o.ButtonAct_Effect();
  EXPECT_EQ(settings().effectVolume, 0);
  EXPECT_FALSE(o.soundStateMark->activeSelf());
  // A single entry also shows that building the screen and putting its values in place announced
  // nothing.
  EXPECT_EQ(settingChanges_, std::vector<std::string>{"effect"});
  o.ButtonAct_Music();
  EXPECT_EQ(settings().musicVolume, 0);
  EXPECT_FALSE(o.musicStateMark->activeSelf());
  o.sensitiveSlider->setValue(1.75f);
  EXPECT_FLOAT_EQ(settings().sensitive, 1.75f);
  // The text has one decimal while the setting keeps its full value: 1.75 is stored and reads 1.8.
  EXPECT_EQ(o.sensitiveText->text, "Sensitivity <color=yellow>(1.8)</color>");

  o.gameObject().setActive(false);  // closing writes the settings
  restartEngine();
  bootAgain();
  EXPECT_EQ(SettingData::Instance()->effectVolume, 0);
  EXPECT_EQ(SettingData::Instance()->musicVolume, 0);
  EXPECT_FLOAT_EQ(SettingData::Instance()->sensitive, 1.75f);
  // The first screen went with its engine. A new one has to show the values just read, not only
  // hold them in the settings.
  OptionUI& again = buildOptions();
  EXPECT_FLOAT_EQ(again.sensitiveSlider->value(), 1.75f);
  EXPECT_FALSE(again.soundStateMark->activeSelf());
  EXPECT_FALSE(again.musicStateMark->activeSelf());
  EXPECT_EQ(plat::Localization::language(), "english");
}

TEST_F(SettingsScreensTest, ALanguageChosenChangesTheTextsAndIsKeptAcrossARestart) {
  // The options stay open beside the picker, so their texts must change through the language
  // change alone, without being shown again.
  OptionUI& o = buildOptions();
  LanSelectUI& l = buildLanguages();
  // The chosen language is opaque and the others are faded to 0.3; the choice below swaps the two.
  EXPECT_EQ(l.lanEntity[0].bgImage->color.a, 1.f);
  EXPECT_EQ(l.lanEntity[1].bgImage->color.a, 0.3f);

  l.ButtonAct_Select("korean");
  EXPECT_EQ(settings().language, "korean");
  EXPECT_EQ(plat::Localization::language(), "korean");
  EXPECT_EQ(l.lanEntity[0].bgImage->color.a, 0.3f);
  EXPECT_EQ(l.lanEntity[1].bgImage->color.a, 1.f);
  EXPECT_EQ(o.langaugeNameText->text, plat::Localization::get("korean"));
  // Only the start of the text is compared, since the value in its colour tag follows the word.
  EXPECT_EQ(o.sensitiveText->text.rfind(plat::Localization::get("sensitive"), 0), 0u)
      << "the options follow the language: " << o.sensitiveText->text;
  // Without this the check above could pass on the English word, if the Korean table were not
  // loaded.
  EXPECT_NE(plat::Localization::get("sensitive"), "Sensitivity");

  // The picker is hidden before the restart, and what it holds has to be in the file by then.
  l.gameObject().setActive(false);
  restartEngine();
  bootAgain();
  EXPECT_EQ(SettingData::Instance()->language, "korean");
  EXPECT_EQ(plat::Localization::language(), "korean");
}

TEST_F(SettingsScreensTest, TheFlagPickerHasEveryFlagInOrderAndScrollsToTheChosenRow) {
  // Pictures for every flag, so that the slots' pictures can be checked.
  std::vector<std::string> paths;
  std::filesystem::create_directories(scratchAssetDir() / "resources" / "flag");
  for (int i = 0; i < kFlagCodeCount; ++i) {
    const std::string code(FlagCodeName(static_cast<FlagCodeEnum>(i)));
    // Code 0 stands for no flag and has a picture name of its own; the others are named after
    // their code.
    paths.push_back(i == 0 ? "flag/tex-flag-trans" : "flag/tex-flag-" + code);
    ASSERT_TRUE(
        plat::raster::writePng(plat::raster::Image(2, 2), scratchAssetDir() / "resources" / (paths.back() + ".png")));
  }
  // At 104 a row the chosen flag kor gives 1560. Near the ends the position stops at a limit:
  // undefined and alb share 658, uzb and vnm share 2648.
  struct Case {
    const char* flag;
    float y;
  } cases[] = {{"undefined", 658}, {"alb", 658}, {"kor", 15 * 104}, {"uzb", 2648}, {"vnm", 2648}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flag);
    settings().nationFlagCode = c.flag;
    // A new picker for each case, so no scroll position or old selection is carried over.
    FlagSelectUI& f = buildFlags();
    f.gameObject().setActive(true);
    // The wanted positions are whole numbers that a float holds exactly, so plain equality will
    // do.
    EXPECT_EQ(f.scrollAnchor->localPosition().y, c.y);
    EXPECT_EQ(f.oldSelectNum, static_cast<int>(*ParseFlagCode(c.flag)));
    f.gameObject().setActive(false);
  }

  settings().nationFlagCode = "kor";
  FlagSelectUI& f = buildFlags();
  f.gameObject().setActive(true);
  // The number is written out, so a code added or lost shows up here even though the slots are
  // built from the same count.
  ASSERT_EQ(f.flagSelect.size(), 93u);
  for (int i = 0; i < kFlagCodeCount; ++i) {
    SCOPED_TRACE(i);
    FlagSelectSlot* slot = f.flagSelect[i].get();
    std::string upper(FlagCodeName(static_cast<FlagCodeEnum>(i)));
    // The character goes in as unsigned because toupper is undefined for negative values.
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char ch) { return std::toupper(ch); });
    EXPECT_EQ(slot->flagNum, i);
    EXPECT_EQ(slot->flagText->text, i == 0 ? "-" : upper);
    auto expected = TqResources::Load<plat::Sprite>(paths[i]);
    ASSERT_TRUE(expected && *expected);
    EXPECT_EQ(slot->flagImage->sprite, *expected);
    // Compared for every slot, so exactly one selection mark may be on.
    EXPECT_EQ(slot->selectBg->activeSelf(), upper == "KOR");
  }
  // The loop takes both the order and the names from FlagCodeName(); these two fixed names tie
  // them to known positions.
  EXPECT_EQ(f.flagSelect[3]->flagText->text, "ARM");
  EXPECT_EQ(f.flagSelect[92]->flagText->text, "VNM");
}

TEST_F(SettingsScreensTest, AFlagChosenIsAnnouncedOnceAndKeptAcrossARestart) {
  settings().nationFlagCode = "kor";
  // Added after the starting flag is set, so the list holds only what the presses below announce.
  settings().OnSettingChange.add_OnAction(
      TqHandler<std::string>([this](const std::string& what) { settingChanges_.push_back(what); }));
  FlagSelectUI& f = buildFlags();
  f.gameObject().setActive(true);
  // The parsed code is used directly as the slot's index; a code that does not parse would have no
  // value to read.
  FlagSelectSlot* kor = f.flagSelect[static_cast<int>(*ParseFlagCode("kor"))].get();
  FlagSelectSlot* ita = f.flagSelect[static_cast<int>(*ParseFlagCode("ita"))].get();

  kor->ButtonAct_select();
  EXPECT_TRUE(settingChanges_.empty()) << "the flag already chosen changes nothing";
  ita->ButtonAct_select();
  EXPECT_EQ(settings().nationFlagCode, "ita");
  EXPECT_EQ(settingChanges_, std::vector<std::string>{"flagCode"});
  EXPECT_FALSE(kor->selectBg->activeSelf());
  EXPECT_TRUE(ita->selectBg->activeSelf());
  // The second press on the same flag adds nothing: the list stays at one entry.
  ita->ButtonAct_select();
  EXPECT_EQ(settingChanges_.size(), 1u);

  f.gameObject().setActive(false);
  restartEngine();
  bootAgain();
  // Read from the new settings object, so the value comes from the file and not from the picker.
  EXPECT_EQ(SettingData::Instance()->nationFlagCode, "ita");
}

}  // namespace
