/*
 * Tells the type registry what the screen components are called and which of their fields and
 * methods can be reached by string. registerScreenTypes is the entry point and passes one registry
 * to the four group functions. An entry ties a string to a member pointer, so renaming a C++
 * member leaves the string as it was, while changing a string breaks data or messages that use the
 * old one. LanEntity is not a component and gets a codec instead, which lets it be read as a
 * field's value.
 */
#include "shell/screens/register_screens.hpp"

#include "core/tq_animate_close.hpp"
#include "core/value_codecs.hpp"
#include "data/catalogue_codecs.hpp"
#include "platform/core/field_codecs.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"
#include "shell/counters/tq_cost_control.hpp"
#include "shell/counters/tq_number_counting.hpp"
#include "shell/screens/menu_panels.hpp"
#include "shell/screens/option_ui.hpp"
#include "shell/screens/season_select_ui.hpp"
#include "shell/screens/stage_select_ui.hpp"
#include "shell/widgets/tq_tab.hpp"

namespace plat {

// Maps the JSON keys "id" and "bgImage" to the members of out. The session goes to each member as
// well as to readMembers, and the result of readMembers is returned unchanged.
bool FieldCodec<LanEntity>::read(LanEntity& out, const nlohmann::json& j, LoadSession& s, const LoadContext& w) {
  return tq_detail::readMembers(j, s, w,
                                {tq_detail::member("id", out.id, s), tq_detail::member("bgImage", out.bgImage, s)});
}

}  // namespace plat

namespace {

// The season grid, its slots and the unlock dialog. gameMode is a bound field, so one grid class
// can serve several disciplines with different data.
void registerSeasonGrid(plat::TypeRegistry& reg) {
  reg.component<SeasonSelectUI>("SeasonSelectUI")
      .field("gameMode", &SeasonSelectUI::gameMode)
      .field("totalScoreText", &SeasonSelectUI::totalScoreText)
      .field("totalMedalScore", &SeasonSelectUI::totalMedalScore)
      .field("seasonSlot", &SeasonSelectUI::seasonSlot)
      .method("OnLocalize", &SeasonSelectUI::OnLocalize)
      .method("Refresh", &SeasonSelectUI::Refresh)
      .method("ButtonAct_TotalScore", &SeasonSelectUI::ButtonAct_TotalScore)
      .method("ButtonAct_TotalMedal", &SeasonSelectUI::ButtonAct_TotalMedal);
  reg.component<SeasonSlotUI>("SeasonSlotUI")
      .field("btnImage", &SeasonSlotUI::btnImage)
      .field("seasonImage", &SeasonSlotUI::seasonImage)
      .field("seasonNumText", &SeasonSlotUI::seasonNumText)
      .field("infoTab", &SeasonSlotUI::infoTab)
      .field("seasonNumDisplayObj", &SeasonSlotUI::seasonNumDisplayObj)
      .method("ButtonAct_SelectSingle", &SeasonSlotUI::ButtonAct_SelectSingle)
      .method("ButtonAct_SelectVS", &SeasonSlotUI::ButtonAct_SelectVS)
      .method("ButtonAct_Select", &SeasonSlotUI::ButtonAct_Select)
      .method("UnlockThisSeason", &SeasonSlotUI::UnlockThisSeason)
      .method("ActionUnlockSeason", &SeasonSlotUI::ActionUnlockSeason);
  // TqAnimateClose is given as the base type; the entries below cover the dialog's own members.
  reg.component<DlgUnlockSeason, TqAnimateClose>("DlgUnlockSeason")
      .field("iconImage", &DlgUnlockSeason::iconImage)
      .field("costControl", &DlgUnlockSeason::costControl)
      .method("ButtonActSelect", &DlgUnlockSeason::ButtonActSelect);
}

void registerStageGrid(plat::TypeRegistry& reg) {
  reg.component<StageSelectUI>("StageSelectUI")
      .field("gameMode", &StageSelectUI::gameMode)
      .field("stageSlot", &StageSelectUI::stageSlot)
      .field("matchNumText", &StageSelectUI::matchNumText)
      .field("prevButton", &StageSelectUI::prevButton)
      .field("nextButton", &StageSelectUI::nextButton)
      .method("OnLocalize", &StageSelectUI::OnLocalize)
      .method("Refresh", &StageSelectUI::Refresh)
      .method("ButtonAct_Next", &StageSelectUI::ButtonAct_Next)
      .method("ButtonAct_Prev", &StageSelectUI::ButtonAct_Prev);
  // Registered ahead of the three slot types below, which name it as their base. ButtonAct_Select
  // is bound here once and not repeated for them.
  reg.component<StageSlotUI>("StageSlotUI").method("ButtonAct_Select", &StageSlotUI::ButtonAct_Select);
  reg.component<StageQualifySlotUI, StageSlotUI>("StageQualifySlotUI")
      .field("infoTab", &StageQualifySlotUI::infoTab)
      .field("buttonImage", &StageQualifySlotUI::buttonImage)
      .field("stageNumText", &StageQualifySlotUI::stageNumText)
      .field("missionStarObj", &StageQualifySlotUI::missionStarObj);
  reg.component<StageBonusSlotUI, StageSlotUI>("StageBonusSlotUI")
      .field("infoTab", &StageBonusSlotUI::infoTab)
      .field("buttonImage", &StageBonusSlotUI::buttonImage);
  reg.component<StageFinalSlotUI, StageSlotUI>("StageFinalSlotUI")
      .field("infoTab", &StageFinalSlotUI::infoTab)
      .field("starGatherText", &StageFinalSlotUI::starGatherText)
      .field("buttonImage", &StageFinalSlotUI::buttonImage)
      .field("medalTab", &StageFinalSlotUI::medalTab);
}

void registerSettingsScreens(plat::TypeRegistry& reg) {
  // OnSensitiveChange needs no entry: onEnable connects the slider to it in code. The string
  // "langaugeNameText" has to keep its spelling for as long as screen data uses it.
  reg.component<OptionUI, TqAnimateClose>("OptionUI")
      .field("langaugeNameText", &OptionUI::langaugeNameText)
      .field("sensitiveText", &OptionUI::sensitiveText)
      .field("soundStateMark", &OptionUI::soundStateMark)
      .field("musicStateMark", &OptionUI::musicStateMark)
      .field("sensitiveSlider", &OptionUI::sensitiveSlider)
      .method("Refresh", &OptionUI::Refresh)
      .method("OnLocalize", &OptionUI::OnLocalize)
      .method("ButtonAct_Effect", &OptionUI::ButtonAct_Effect)
      .field("otherGameURL", &OptionUI::otherGameURL)
      .method("ButtonAct_Music", &OptionUI::ButtonAct_Music)
      .method("ButtonAct_OtherGame", &OptionUI::ButtonAct_OtherGame);
  // Reading lanEntity relies on FieldCodec<LanEntity> above for the elements of the vector.
  reg.component<LanSelectUI>("LanSelectUI")
      .field("lanEntity", &LanSelectUI::lanEntity)
      .method("ButtonAct_Select", &LanSelectUI::ButtonAct_Select);
  // FlagSelectSlot sends "SelectFlag" as a string, so this name and the one in ButtonAct_select
  // must agree. oldSelectNum is not bound; onEnable works it out from the settings.
  reg.component<FlagSelectUI>("FlagSelectUI")
      .field("flagSelect", &FlagSelectUI::flagSelect)
      .field("scrollAnchor", &FlagSelectUI::scrollAnchor)
      .method("SelectFlag", &FlagSelectUI::SelectFlag);
  // activator and flagNum have no entries: FlagSelectUI fills them through Init when it is
  // enabled.
  reg.component<FlagSelectSlot>("FlagSelectSlot")
      .field("selectBg", &FlagSelectSlot::selectBg)
      .field("flagImage", &FlagSelectSlot::flagImage)
      .field("flagText", &FlagSelectSlot::flagText)
      .method("ButtonAct_select", &FlagSelectSlot::ButtonAct_select);
}

void registerMenuPanels(plat::TypeRegistry& reg) {
  // A gameMode given in data lasts only until Refresh finds a SeasonSelectUI on the same object
  // and copies that grid's mode over it.
  reg.component<SeasonPlayInfoUI>("SeasonPlayInfoUI")
      .field("gameMode", &SeasonPlayInfoUI::gameMode)
      .field("seasonNumText", &SeasonPlayInfoUI::seasonNumText)
      .field("totalScoreText", &SeasonPlayInfoUI::totalScoreText)
      .field("prefixString", &SeasonPlayInfoUI::prefixString)
      .field("postfixString", &SeasonPlayInfoUI::postfixString)
      .method("Refresh", &SeasonPlayInfoUI::Refresh)
      .method("OnLocalize", &SeasonPlayInfoUI::OnLocalize);
  // ButtonAct_Select is also bound for season slots, stage slots and the language list; each
  // binding belongs to its component type, so the shared name does not clash.
  reg.component<GameTypeSelectUI>("GameTypeSelectUI")
      .field("typeTab", &GameTypeSelectUI::typeTab)
      .method("ButtonAct_Select", &GameTypeSelectUI::ButtonAct_Select);
  // onLicenseChange is not bound by name; onEnable adds it to the user data's action by member
  // pointer.
  reg.component<LicenseUI>("LicenseUI")
      .field("licenseImage", &LicenseUI::licenseImage)
      .field("licenseText", &LicenseUI::licenseText)
      .method("Refresh", &LicenseUI::Refresh)
      .method("ButtonAct_GetLicense", &LicenseUI::ButtonAct_GetLicense);
  // No methods are bound: the balance handlers are private and are attached by member pointer in
  // onEnable.
  reg.component<CreditUI>("CreditUI").field("coinNum", &CreditUI::coinNum).field("bucksNum", &CreditUI::bucksNum);
  reg.component<OtherGamesUI>("OtherGamesUI")
      .field("japanIcon", &OtherGamesUI::japanIcon)
      .field("globalIcon", &OtherGamesUI::globalIcon);
}

}  // namespace

// Call this before loading data that names these components, since their names are unknown to the
// registry until then.
void registerScreenTypes(plat::TypeRegistry& reg) {
  registerSeasonGrid(reg);
  registerStageGrid(reg);
  registerSettingsScreens(reg);
  registerMenuPanels(reg);
}
