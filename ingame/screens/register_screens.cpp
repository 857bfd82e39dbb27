/*
 * Fills a type registry with the in-game components, giving each a name, its data fields and the
 * operations that can be called by name. The strings are the contract with scene data: a C++
 * member can be renamed freely as long as its string stays, while changing a string breaks the
 * data that uses it. Members filled at run time are mostly left out, and lifecycle overrides such
 * as onEnable are not listed because they are virtual functions of the component.
 */
#include "ingame/screens/register_screens.hpp"

#include "core/tq_animate_close.hpp"
#include "ingame/screens/boosts.hpp"
#include "ingame/screens/hud_bars.hpp"
#include "ingame/screens/pause.hpp"
#include "ingame/screens/results.hpp"
#include "ingame/screens/start_info.hpp"
#include "ingame/screens/time_limit.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/transform.hpp"
#include "platform/render/asset_codecs.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/sprite.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "shell/counters/tq_cost_control.hpp"
#include "shell/widgets/tq_tab.hpp"

void registerInGameScreenTypes(plat::TypeRegistry& reg) {
  // Three sprites, one per discipline, are supplied as data next to the single image field.
  reg.component<StartInfoUI>("StartInfoUI")
      .field("titleText", &StartInfoUI::titleText)
      .field("stageNumText", &StartInfoUI::stageNumText)
      .field("targetScoreText", &StartInfoUI::targetScoreText)
      .field("rewardNumText", &StartInfoUI::rewardNumText)
      .field("gameModeImage", &StartInfoUI::gameModeImage)
      .field("airgunGameSprite", &StartInfoUI::airgunGameSprite)
      .field("shotgunGameSprite", &StartInfoUI::shotgunGameSprite)
      .field("airpistolGameSprite", &StartInfoUI::airpistolGameSprite)
      .method("UpdateUI", &StartInfoUI::UpdateUI);
  // Registered without a base, so titleText and stageNumText are listed again although StartInfoUI
  // has fields of the same names.
  reg.component<StartInfoFinalUI>("StartInfoFinalUI")
      .field("titleText", &StartInfoFinalUI::titleText)
      .field("stageNumText", &StartInfoFinalUI::stageNumText)
      .field("goldRewardTab", &StartInfoFinalUI::goldRewardTab)
      .field("rewardCost", &StartInfoFinalUI::rewardCost)
      .field("firstGoldRewardCost", &StartInfoFinalUI::firstGoldRewardCost)
      .field("medalScoreText", &StartInfoFinalUI::medalScoreText)
      .method("UpdateUI", &StartInfoFinalUI::UpdateUI);

  // lengthOf8 can be given in data, but start() overwrites it when lineOf8Point is set; the data
  // value counts only without that point. The list of placed marks is run-time state and has no
  // entry.
  reg.component<AirgunTopStateUI>("AirgunTopStateUI")
      .field("areaAnchor", &AirgunTopStateUI::areaAnchor)
      .field("markerObj", &AirgunTopStateUI::markerObj)
      .field("markerPrevColor", &AirgunTopStateUI::markerPrevColor)
      .field("markerCurrentColor", &AirgunTopStateUI::markerCurrentColor)
      .field("lineOf8Point", &AirgunTopStateUI::lineOf8Point)
      .field("scoreText", &AirgunTopStateUI::scoreText)
      .field("lengthOf8", &AirgunTopStateUI::lengthOf8)
      .method("UpdateUI", &AirgunTopStateUI::UpdateUI)
      .method("QuitMarker", &AirgunTopStateUI::QuitMarker);
  // ButtonAct_Pause and BackEvent do the same thing, yet both names are needed, as the button and
  // the back key are bound separately.
  reg.component<BottomInGameUI>("BottomInGameUI")
      .field("stageNumText", &BottomInGameUI::stageNumText)
      .field("missionSlotAnchor", &BottomInGameUI::missionSlotAnchor)
      .field("rewardCostAnchor", &BottomInGameUI::rewardCostAnchor)
      .field("rewardCost", &BottomInGameUI::rewardCost)
      .field("boostAnchor", &BottomInGameUI::boostAnchor)
      .method("UpdateUI", &BottomInGameUI::UpdateUI)
      .method("ButtonAct_Pause", &BottomInGameUI::ButtonAct_Pause)
      .method("BackEvent", &BottomInGameUI::BackEvent);
  // The redraw operation here is OnMissionDataChange, the same method that handles the hub event.
  // stageData is not a data field because that method looks it up on each redraw.
  reg.component<MissionInfoUI>("MissionInfoUI")
      .field("missionText", &MissionInfoUI::missionText)
      .field("missionStarMark", &MissionInfoUI::missionStarMark)
      .method("OnMissionDataChange", &MissionInfoUI::OnMissionDataChange);
  // OnFinalChange is subscribed in code by onEnable, so it needs no name here.
  reg.component<QualifyStepUI>("QualifyStepUI")
      .field("shotCountText", &QualifyStepUI::shotCountText)
      .method("UpdateUI", &QualifyStepUI::UpdateUI);
  // The second template argument gives the base type. FinalStepUI adds no data of its own and
  // differs just in how it numbers the shots, so the entry stays empty.
  reg.component<FinalStepUI, QualifyStepUI>("FinalStepUI");

  // Fill, colour amount and the two end colours sit on the base, so the image and sprite variants
  // below add nothing but the object they draw on.
  reg.component<CircleGauge>("CircleGauge")
      .field("fillAmt", &CircleGauge::fillAmt)
      .field("colorAmt", &CircleGauge::colorAmt)
      .field("colorStart", &CircleGauge::colorStart)
      .field("colorEnd", &CircleGauge::colorEnd);
  reg.component<ImageCircleGauge, CircleGauge>("ImageCircleGauge")
      .field("circleGaugeImg", &ImageCircleGauge::circleGaugeImg);
  reg.component<SpriteCircleGauge, CircleGauge>("SpriteCircleGauge")
      .field("circleGaugeRanderer", &SpriteCircleGauge::circleGaugeRanderer);
  // IsReload is an overloaded name, one form taking a bool and the other returning it. A plain
  // member pointer would be ambiguous, so each cast picks one form, registered under its own set_
  // or get_ name.
  reg.component<TimeLimitUI>("TimeLimitUI")
      .field("maxTime", &TimeLimitUI::maxTime)
      .field("currentTime", &TimeLimitUI::currentTime)
      .field("gauge", &TimeLimitUI::gauge)
      .field("gaugeFill", &TimeLimitUI::gaugeFill)
      .field("timeText", &TimeLimitUI::timeText)
      .field("isReload", &TimeLimitUI::isReload)
      .method("set_IsReload", static_cast<void (TimeLimitUI::*)(bool)>(&TimeLimitUI::IsReload))
      .method("get_IsReload", static_cast<bool (TimeLimitUI::*)() const>(&TimeLimitUI::IsReload));

  // No operations are named: pausing and resuming follow from enabling and disabling the
  // component.
  reg.component<PauseUI>("PauseUI").field("setExitFlagEveryUpdate", &PauseUI::setExitFlagEveryUpdate);
  // The panel is chosen in onEnable, so the tab reference is the sole thing data has to supply.
  reg.component<GamePauseUI>("GamePauseUI").field("pauseInfoTab", &GamePauseUI::pauseInfoTab);

  // playerIndex and isPlayerSlot are overwritten by SetRecord whenever the list fills the slot, so
  // values given in data do not survive that. RankListUI drives the slot directly, hence no named
  // operation.
  reg.component<RankSlotUI>("RankSlotUI")
      .field("nameText", &RankSlotUI::nameText)
      .field("playerBgColor", &RankSlotUI::playerBgColor)
      .field("rivalBgColor", &RankSlotUI::rivalBgColor)
      .field("scoreText", &RankSlotUI::scoreText)
      .field("slotBG", &RankSlotUI::slotBG)
      .field("playerIndex", &RankSlotUI::playerIndex)
      .field("isPlayerSlot", &RankSlotUI::isPlayerSlot);
  // playerRank is recomputed by UpdateUI; the sorted records behind it are not exposed.
  reg.component<RankListUI>("RankListUI")
      .field("rankSlot", &RankListUI::rankSlot)
      .field("playerRank", &RankListUI::playerRank)
      .field("outText", &RankListUI::outText)
      .method("UpdateUI", &RankListUI::UpdateUI);
  // UpdateUI also plays the win or fail sound and has no name here, so it runs through onEnable.
  reg.component<ResultUI>("ResultUI")
      .field("stageNumText", &ResultUI::stageNumText)
      .field("scoreResultText", &ResultUI::scoreResultText)
      .field("resultText", &ResultUI::resultText)
      .field("newRecordMarkObj", &ResultUI::newRecordMarkObj)
      .field("rewardText", &ResultUI::rewardText)
      .field("totalScoreText", &ResultUI::totalScoreText)
      .field("nextBtnObj", &ResultUI::nextBtnObj)
      .field("ptcFireWork", &ResultUI::ptcFireWork)
      .method("ButtonAct_Leaderboard", &ResultUI::ButtonAct_Leaderboard)
      .method("BackEvent", &ResultUI::BackEvent);
  // The spellings medalTeb and ButtonAct_AdRward are part of the data contract and must match on
  // both sides. playerRank is worked out in onEnable before anything is drawn.
  reg.component<ResultFinalUI>("ResultFinalUI")
      .field("rankText", &ResultFinalUI::rankText)
      .field("rewardCost", &ResultFinalUI::rewardCost)
      .field("medalScoreText", &ResultFinalUI::medalScoreText)
      .field("titleText", &ResultFinalUI::titleText)
      .field("totalMedalScoreText", &ResultFinalUI::totalMedalScoreText)
      .field("nextBtn", &ResultFinalUI::nextBtn)
      .field("medalTeb", &ResultFinalUI::medalTeb)
      .field("focusTab", &ResultFinalUI::focusTab)
      .field("freeAdBtn", &ResultFinalUI::freeAdBtn)
      .field("playerRank", &ResultFinalUI::playerRank)
      .method("ButtonAct_AdRward", &ResultFinalUI::ButtonAct_AdRward)
      .method("ButtonAct_Leaderboard", &ResultFinalUI::ButtonAct_Leaderboard)
      .method("BackEvent", &ResultFinalUI::BackEvent);
  reg.component<ResultFinalFailedUI>("ResultFinalFailedUI")
      .field("titleText", &ResultFinalFailedUI::titleText)
      .method("BackEvent", &ResultFinalFailedUI::BackEvent);

  // One class serves different boosts: boostName, given in data, decides which level and values a
  // button shows.
  reg.component<BoostInGameUI>("BoostInGameUI")
      .field("boostName", &BoostInGameUI::boostName)
      .field("effectText", &BoostInGameUI::effectText)
      .field("btnObj", &BoostInGameUI::btnObj)
      .field("boostOkObject", &BoostInGameUI::boostOkObject)
      .method("UpdateUI", &BoostInGameUI::UpdateUI)
      .method("ButtonSelect", &BoostInGameUI::ButtonSelect);
  // boostName is registered, but Init replaces it with the name passed by the HUD button.
  // boostLevel and isDone describe one opening of the dialog and are left out.
  reg.component<DialogueBoost, TqAnimateClose>("DialogueBoost")
      .field("boostName", &DialogueBoost::boostName)
      .field("iconImage", &DialogueBoost::iconImage)
      .field("descText", &DialogueBoost::descText)
      .field("currentEffectText", &DialogueBoost::currentEffectText)
      .field("arrowObj", &DialogueBoost::arrowObj)
      .field("nextEffectText", &DialogueBoost::nextEffectText)
      .field("priceCost", &DialogueBoost::priceCost)
      .field("freeBtnObj", &DialogueBoost::freeBtnObj)
      .method("Init", &DialogueBoost::Init)
      .method("ButtonAct_Upgrade", &DialogueBoost::ButtonAct_Upgrade)
      .method("ButtonAct_AdRward", &DialogueBoost::ButtonAct_AdRward);
}
