#include "match/register_types.hpp"

#include "core/register_types.hpp"
#include "data/register_catalogue_types.hpp"
#include "data/settings_register_types.hpp"
#include "data/tq_cost.hpp"
#include "match/data_class.hpp"
#include "match/field_spec.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/transform.hpp"

// Every component type of the match layer, in one place.
void registerMatchTypes() {
  static const int key = 0;
  registerCoreKitTypes();
  registerCatalogueTypes();
  registerSettingsTypes();
  plat::TypeRegistry& reg = plat::TypeRegistry::instance();
  if (!reg.once(&key)) return;

  // The reward query returns a cost record; the data layer does not
  // register the record itself, so the first layer that returns one does.
  if (!plat::recordTypeFor(typeid(TqCost))) reg.record<TqCost>("TqCost");

  reg.component<FieldSpec>("FieldSpec")
      .field("camAnimTab", &FieldSpec::camAnimTab)
      .field("charPoint", &FieldSpec::charPoint)
      .field("chat1stPoint", &FieldSpec::chat1stPoint)
      .field("targetPoint", &FieldSpec::targetPoint)
      .method("ActiveFieldCam", &FieldSpec::ActiveFieldCam);

  reg.component<DataClass>("DataClass")
      .method("CheckDayPass", &DataClass::CheckDayPass)
      .method("IsAllPlayerShotEnd", &DataClass::IsAllPlayerShotEnd)
      .method("IsRandomBattle", &DataClass::IsRandomBattle)
      .method("ResotoreBoostCost", &DataClass::ResotoreBoostCost)
      .method("WinLoseCondition", &DataClass::WinLoseCondition)
      .method("QualifyShotCondition", &DataClass::QualifyShotCondition)
      .method("BonusShotCondition", &DataClass::BonusShotCondition)
      .method("FinalShotCondition", &DataClass::FinalShotCondition)
      .method("VSShotCondition", &DataClass::VSShotCondition)
      .method("GetStageType", &DataClass::GetStageType)
      .method("FinalRankCondition", &DataClass::FinalRankCondition)
      .method("VSRankCondition", &DataClass::VSRankCondition)
      .method("GetGameModeNum", &DataClass::GetGameModeNum)
      .method("GetRandomMode", &DataClass::GetRandomMode)
      .method("SaveUserData", &DataClass::SaveUserData)
      .method("DataInit", &DataClass::DataInit)
      .method("UpdateDiffToPDTTime", &DataClass::UpdateDiffToPDTTime)
      .method("CheckPDTDayPass", &DataClass::CheckPDTDayPass)
      .method("CheckAndUpdatePDTDatePass", &DataClass::CheckAndUpdatePDTDatePass)
      .method("ResetOnPDTNewDate", &DataClass::ResetOnPDTNewDate)
      .method("CheckReview", &DataClass::CheckReview)
      .method("OpenReviewPop", &DataClass::OpenReviewPop)
      .method("SelectGameMode", &DataClass::SelectGameMode)
      .method("MakeRandomBattleData", &DataClass::MakeRandomBattleData)
      .method("GameQualifyStart", &DataClass::GameQualifyStart)
      .method("GameBonusStart", &DataClass::GameBonusStart)
      .method("GameFinalStart", &DataClass::GameFinalStart)
      .method("GameVSStart", &DataClass::GameVSStart)
      .method("ResetNoHitCount", &DataClass::ResetNoHitCount)
      .method("ClayIsTimeOut", &DataClass::ClayIsTimeOut)
      .method("ShotResult", &DataClass::ShotResult)
      .method("FinalShotResult", &DataClass::FinalShotResult)
      .method("VSShotResult", &DataClass::VSShotResult)
      .method("BonusShotResult", &DataClass::BonusShotResult)
      .method("GameQualifyEnd", &DataClass::GameQualifyEnd)
      .method("GameBonusEnd", &DataClass::GameBonusEnd)
      .method("GameFinalEnd", &DataClass::GameFinalEnd)
      .method("GameVSEnd", &DataClass::GameVSEnd)
      .method("GameIntermission", &DataClass::GameIntermission)
      .method("GameVSIntermission", &DataClass::GameVSIntermission)
      .method("SetNextStage", &DataClass::SetNextStage)
      .method("ResetBoost", &DataClass::ResetBoost)
      .method("CheckGameConfirmAndRestoreCost", &DataClass::CheckGameConfirmAndRestoreCost)
      .method("CheckMissionClear", &DataClass::CheckMissionClear)
      .method("TryUnlockFinalStageInPhase", &DataClass::TryUnlockFinalStageInPhase)
      .method("ReportLeaderboardScore", &DataClass::ReportLeaderboardScore)
      .method("SetIsGameEnd", &DataClass::SetIsGameEnd)
      .method("RandomBattleEnd", &DataClass::RandomBattleEnd)
      .method("GetCurrentMatchReward", &DataClass::GetCurrentMatchReward);
}
