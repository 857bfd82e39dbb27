// The day clocks (the device's and the Pacific one, with and without the
// network time), the review prompt, the hub's start-up, what happens with
// no services installed, and the by-name operations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/setting_data.hpp"
#include "data/start_flag_state.hpp"
#include "data/tq_const.hpp"
#include "match/field_spec.hpp"
#include "match/match_services.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/registry.hpp"
#include "platform/i18n/localization.hpp"
#include "platform/time/clock.hpp"
#include "tests/match/match_fixture.hpp"
#include "tests/support/result_assertions.hpp"

namespace tenring::testing {
namespace {

using ClockTest = MatchFixture;
using HubTest = MatchFixture;
using plat::DateTime;

// The year is fixed at 2024, the year the fixture's own clock starts in, and the value is marked
// as UTC because SetClock takes UTC and the local time follows from the offset.
DateTime Utc(int month, int day, int hour, int minute = 0) {
  return DateTime::fromParts(2024, month, day, hour, minute, 0, 0, DateTime::Kind::Utc);
}
// A whole number of days, since it is midnight of that date; adding 0.5 gives noon of the same
// day, which the tests use to see whether a stored time of day survives.
double Day(int month, int day) {
  return plat::clock::toOADate(DateTime::fromParts(2024, month, day));
}

TEST_F(ClockTest, PacificOffsetFromTheDeviceZone) {
  // Nine hours ahead of UTC, so sixteen ahead of the Pacific clock.
  EXPECT_EQ(hub().timeDiffToPDT, plat::TimeSpan::fromHours(16));
  // The zone has to change before Rebuild, because the new hub works out its offset while starting
  // up. Rebuild leaves the clock and the zone alone, so the setting survives it: three hours
  // behind UTC is four ahead of the Pacific clock at seven behind.
  plat::clock::setTestUtcOffset(plat::TimeSpan::fromHours(-3));
  Rebuild();
  EXPECT_EQ(hub().timeDiffToPDT, plat::TimeSpan::fromHours(4));
}

TEST_F(ClockTest, PacificDayChangesApartFromTheLocalOne) {
  struct Case {
    DateTime utcNow;
    double last;
    double expected;
  };
  const Case cases[] = {
      {Utc(3, 10, 3), Day(3, 8), Day(3, 9)},              // local 10 March noon, Pacific still the 9th
      {Utc(3, 10, 3), Day(3, 9) + 0.5, Day(3, 9) + 0.5},  // the same Pacific day: kept
      {Utc(3, 10, 7, 30), Day(3, 9), Day(3, 10)},         // Pacific midnight passed, local date unchanged
      {Utc(3, 10, 3), Day(3, 12), Day(3, 9)},             // a later stored date is corrected too
  };
  for (const Case& c : cases) {
    // Only the clock moves between the cases; the hub and its sixteen-hour offset stay. At 03:00
    // UTC it is noon local and 20:00 on the 9th in Pacific time; at 07:30 UTC it is 16:30 local
    // and 00:30 on the 10th.
    SetClock(c.utcNow);
    user().lastAttendanceDatePDT = c.last;
    hub().CheckAndUpdatePDTDatePass();
    EXPECT_DOUBLE_EQ(user().lastAttendanceDatePDT, c.expected) << plat::clock::isoText(c.utcNow);
  }
  EXPECT_DOUBLE_EQ(user().lastAttendanceDate, 0) << "the device day is a separate record";
}

TEST_F(ClockTest, NetworkTimeMovesThePacificClock) {
  ASSERT_EQ(services().timeRequests.size(), 1u) << "DataInit asks for the time";
  user().lastAttendanceDatePDT = Day(3, 1);
  // The service says it is two days later than the device thinks.
  services().Answer(true, plat::clock::nowLocal().addDays(2));
  // The offset is local time minus Pacific time, so a network clock 48 hours ahead turns 16 into
  // -32. Local noon on the 10th plus 32 hours is 20:00 on the 11th, the day expected below.
  EXPECT_EQ(hub().timeDiffToPDT, plat::TimeSpan::fromHours(16 - 48));
  EXPECT_DOUBLE_EQ(user().lastAttendanceDatePDT, Day(3, 11)) << "checked at once: the service is ready";

  hub().UpdateDiffToPDTTime();
  // The failed answer carries the device's own time on purpose: had it been used, the offset would
  // have gone back to 16 hours.
  services().Answer(false, plat::clock::nowLocal());
  EXPECT_EQ(hub().timeDiffToPDT, plat::TimeSpan::fromHours(-32)) << "a failure keeps the offset";
}

TEST_F(ClockTest, DayCheckWaitsForTheService) {
  struct Case {
    const char* name;
    double last;
    float readyAfter;  // seconds; < 0 never
    // Both count seconds from the check: at notYet the stored date must still be the old one, and
    // by done it must have moved.
    float notYet, done;
  };
  const Case cases[] = {
      {"never ready: the device offset after five seconds", Day(3, 1), -1, 4.9f, 5.2f},
      {"ready after two seconds", Day(3, 1), 2, 1.9f, 2.1f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new hub for each case, so that a wait begun in the case before cannot end in this one.
    Rebuild();
    user().lastAttendanceDatePDT = c.last;
    hub().CheckPDTDayPass();  // the request of DataInit is still out
    float elapsed = 0;
    bool answered = false;
    while (elapsed < c.notYet) {
      step();
      elapsed += 1.f / 60.f;
      if (c.readyAfter >= 0 && elapsed >= c.readyAfter && !answered) {
        services().ready = true;
        answered = true;
      }
    }
    EXPECT_DOUBLE_EQ(user().lastAttendanceDatePDT, Day(3, 1));
    // Carries the clock over the limit in question: 4.9 + 0.3 passes the five seconds of the first
    // case, 1.9 + 0.2 the two seconds of the second.
    stepSeconds(c.done - c.notYet);
    // Set about 2.1 seconds in, well short of the five-second fallback, so if the date moves on
    // the single step below, it is the service that moved it and not the time limit.
    if (c.readyAfter >= 0) services().ready = true;
    step();
    EXPECT_DOUBLE_EQ(user().lastAttendanceDatePDT, Day(3, 9));
  }
}

TEST_F(ClockTest, NoWaitForAProfileThatNeverSawAPacificDay) {
  services().ready = false;
  hub().CheckPDTDayPass();
  // Six seconds is past the five-second fallback of the test above. The date is still 0
  // afterwards, so an empty record starts no wait that could fill it in later.
  stepSeconds(6);
  EXPECT_DOUBLE_EQ(user().lastAttendanceDatePDT, 0);
  services().ready = true;
  hub().CheckPDTDayPass();
  EXPECT_DOUBLE_EQ(user().lastAttendanceDatePDT, Day(3, 9)) << "a ready service decides at once";
}

// CheckDayPass uses up the day it reports: it moves the record to the new local midnight as it
// returns true, so a second call on the same date returns false. A caller has to act on the first
// answer.
TEST_F(ClockTest, DeviceDayPass) {
  EXPECT_TRUE(hub().CheckDayPass()) << "a fresh profile";
  EXPECT_DOUBLE_EQ(user().lastAttendanceDate, Day(3, 10)) << "local midnight";
  SetClock(Utc(3, 10, 14, 59));  // 23:59 local
  EXPECT_FALSE(hub().CheckDayPass());
  SetClock(Utc(3, 10, 15, 1));  // 00:01 local on the 11th
  EXPECT_TRUE(hub().CheckDayPass());
  EXPECT_DOUBLE_EQ(user().lastAttendanceDate, Day(3, 11));
  EXPECT_FALSE(hub().CheckDayPass());
}

TEST_F(HubTest, ReviewPrompt) {
  services().playCount = 2;
  hub().CheckReview();
  EXPECT_TRUE(services().dialogues.empty()) << "not before the third game";

  services().playCount = 3;
  hub().CheckReview();
  ASSERT_EQ(services().dialogues.size(), 1u);
  // This refers into the recorder's own list, so it is read and answered before the next
  // CheckReview adds an entry.
  const MatchDialogue& d = services().dialogues[0];
  namespace loc = plat::Localization;
  EXPECT_EQ(d.title, "");
  EXPECT_EQ(d.message, loc::get("review01") + "\n" + loc::get("reviewLike"));
  EXPECT_EQ(d.yesCaption, loc::get("review"));
  EXPECT_EQ(d.noCaption, loc::get("noThank"));
  EXPECT_EQ(d.yesSound, "pop_yes");
  EXPECT_EQ(d.noSound, "pop_no");
  // Button 1 is the decline and button 0 the confirm. A decline raises the review state by one and
  // sets the play counter back to 0, so another three games must pass before the prompt returns.
  d.selectAction(1);
  EXPECT_EQ(SettingData::IsReview(), 1);
  EXPECT_EQ(services().playCount, 0);

  services().playCount = 3;
  hub().CheckReview();
  ASSERT_EQ(services().dialogues.size(), 2u) << "once more after a decline";
  services().dialogues[1].selectAction(1);
  EXPECT_EQ(SettingData::IsReview(), 2);
  // The counter is put back at the threshold so that the review state of 2 is the one thing left
  // to hold the prompt back.
  services().playCount = 3;
  hub().CheckReview();
  EXPECT_EQ(services().dialogues.size(), 2u) << "never after a second decline";
}

TEST_F(HubTest, ReviewConfirmOpensTheStorePage) {
  // Five rather than three shows that the threshold is a minimum, not an exact match.
  services().playCount = 5;
  hub().CheckReview();
  ASSERT_EQ(services().dialogues.size(), 1u);
  ASSERT_FALSE(TqConst::reviewURL().empty());
  EXPECT_TRUE(openedUrls().empty());
  services().dialogues[0].selectAction(0);
  // A confirm goes straight to 2, the state that two declines reach, so the prompt does not come
  // back even though the counter stays above the threshold.
  EXPECT_EQ(SettingData::IsReview(), 2);
  EXPECT_EQ(services().playCount, 5) << "a confirm leaves the counter";
  EXPECT_EQ(openedUrls(), std::vector<std::string>{TqConst::reviewURL()});
}

TEST_F(HubTest, StartUp) {
  EXPECT_EQ(game().currentTargetObj.size(), 2u);
  EXPECT_FALSE(game().currentTargetObj[0]);
  EXPECT_TRUE(services().removedRooms.empty()) << "no stale room";

  // A stale room in the saved profile is cleared at the next start.
  user().roomName = "room-17";
  hub().SaveUserData();
  // The engine is restarted by hand, not through Rebuild, because Rebuild deletes the data
  // directory and with it the profile saved just above. The rest repeats the fixture's start-up
  // order: services and catalogue first, then the hub.
  restartEngine();
  StartFlagState::isStart(true);
  services().Clear();
  InstallServices();
  MakeCatalogue();
  MakeHub();
  EXPECT_EQ(user().roomName, "room-17") << "read back from the save file";
  EXPECT_EQ(services().removedRooms, std::vector<std::string>{"room-17"});

  // A second hub gives way to the first.
  DataClass* first = DataClass::Instance();
  plat::GameObject& other = engine().createObject("DataClass2");
  // Taken before the second hub is added, because the object is expected to be gone after the
  // step; the tracked reference then tests false, where the plain one could no longer be used.
  const plat::Ref<plat::GameObject> otherRef(&other);
  other.addComponent<DataClass>();
  step();
  EXPECT_EQ(DataClass::Instance(), first);
  EXPECT_FALSE(otherRef);
}

TEST_F(HubTest, NothingIsReportedWithoutServices) {
  // The recorder is only taken out of use, not emptied: it still holds the time request made by
  // DataInit in SetUp, which is the single one counted at the end.
  RemoveServices();
  StageData& stage = SelectStage(TqGameMode::AirGun, 0, 0);
  stage.missionList = {MissionData(MissionData::MissionType::Bullseye, 1, 0)};
  EXPECT_TRUE(PlayQualification({10.6f, 9.9f, 9.0f, 8.7f, 7.5f, 7.2f}));
  EXPECT_EQ(user().Coin(), Tuning::startCoins + Tuning::clearReward) << "the rules hold without services";
  EXPECT_TRUE(stage.missionClearFlag[0]);

  SelectVS(TqGameMode::ShotGun, 0, false);
  // From here on each call is one that would normally reach a service. They must return quietly,
  // and the counter of 9 set on the removed recorder must not bring up a prompt.
  hub().GameVSStart();
  hub().ClayIsTimeOut();
  services().playCount = 9;
  hub().CheckReview();
  hub().OpenReviewPop();
  hub().UpdateDiffToPDTTime();

  // Nothing was queued for later: installing the services now sends nothing.
  InstallServices();
  step(2);
  EXPECT_TRUE(services().scores.empty());
  EXPECT_TRUE(services().achievements.empty());
  EXPECT_TRUE(services().battleScores.empty());
  EXPECT_TRUE(services().dialogues.empty());
  EXPECT_TRUE(services().toasts.empty());
  EXPECT_EQ(services().timeRequests.size(), 1u) << "only the request made while the services were in";
}

TEST_F(HubTest, NoTimeServiceFallsBackToTheDeviceClock) {
  RemoveServices();
  user().lastAttendanceDatePDT = Day(3, 1);
  // The only hub call between storing 1 March and the date moving to the 9th. With nobody to ask,
  // the result is the same as with a service that never becomes ready: nothing at 4.9 seconds, the
  // device offset by 5.2.
  hub().UpdateDiffToPDTTime();
  stepSeconds(4.9f);
  EXPECT_DOUBLE_EQ(user().lastAttendanceDatePDT, Day(3, 1));
  stepSeconds(0.3f);
  EXPECT_DOUBLE_EQ(user().lastAttendanceDatePDT, Day(3, 9));
}

// Stands in for the camera tab selector and keeps the numbers it is given, in order. FieldSpec
// holds just a game object and knows nothing of this class, so the call has to arrive through the
// method name registered below.
class TabProbe : public plat::Behaviour {
 public:
  std::vector<int32_t> selected;
  void TabSelect(int32_t num) { selected.push_back(num); }
};

TEST_F(HubTest, FieldCameraTabs) {
  // The address of this static is the token for the one-time check. The registry is shared by the
  // whole process, so without the check a repeated run of the test would register the probe again.
  static const int key = 0;
  auto& reg = plat::TypeRegistry::instance();
  if (reg.once(&key)) reg.component<TabProbe>("MatchTestTabProbe").method("TabSelect", &TabProbe::TabSelect);

  plat::GameObject& tabs = engine().createObject("camTabs");
  auto* probe = tabs.addComponent<TabProbe>();
  plat::GameObject& field = engine().createObject("field");
  auto* spec = field.addComponent<FieldSpec>();
  EXPECT_EQ(FieldSpec::Instance(), spec);
  spec->ActiveFieldCam(1);  // no selector yet
  spec->camAnimTab = &tabs;
  spec->ActiveFieldCam(2);
  // A negative number is handed on as it is, neither dropped nor clamped. The call made before the
  // selector was set leaves no trace, hence just two entries.
  spec->ActiveFieldCam(-1);
  EXPECT_EQ(probe->selected, (std::vector<int32_t>{2, -1}));
  engine().destroy(field);
  step();
  EXPECT_EQ(FieldSpec::Instance(), nullptr);
}

TEST_F(HubTest, OperationsByName) {
  const plat::ComponentType* type = plat::TypeRegistry::instance().find("DataClass");
  ASSERT_TRUE(type);
  const plat::TypeInfo& info = *type->info;
  struct Named {
    const char* name;
    const plat::TypeInfo* result;
  };
  const plat::TypeInfo* b = &plat::types::boolType();
  const plat::TypeInfo* i = &plat::types::int32Type();
  const plat::TypeInfo* v = &plat::types::voidType();
  // The lookup uses the exact spelling, ResotoreBoostCost included, so renaming a method in the
  // registration breaks this table and whatever calls it by that name.
  const Named names[] = {
      {"CheckDayPass", b},        {"IsAllPlayerShotEnd", b},   {"IsRandomBattle", b},
      {"ResotoreBoostCost", b},   {"WinLoseCondition", b},     {"QualifyShotCondition", b},
      {"BonusShotCondition", b},  {"FinalShotCondition", b},   {"VSShotCondition", b},
      {"GetStageType", i},        {"FinalRankCondition", i},   {"VSRankCondition", i},
      {"GetGameModeNum", i},      {"SaveUserData", v},         {"DataInit", v},
      {"UpdateDiffToPDTTime", v}, {"CheckPDTDayPass", v},      {"CheckReview", v},
      {"SelectGameMode", v},      {"MakeRandomBattleData", v}, {"GameQualifyStart", v},
      {"GameBonusStart", v},      {"GameFinalStart", v},       {"GameVSStart", v},
      {"ResetNoHitCount", v},     {"ClayIsTimeOut", v},        {"ShotResult", v},
      {"FinalShotResult", v},     {"VSShotResult", v},         {"BonusShotResult", v},
      {"GameQualifyEnd", v},      {"GameBonusEnd", v},         {"GameFinalEnd", v},
      {"GameVSEnd", v},           {"GameIntermission", v},     {"GameVSIntermission", v},
      {"SetNextStage", v},        {"ResetBoost", v},           {"TryUnlockFinalStageInPhase", v},
      {"SetIsGameEnd", v},        {"RandomBattleEnd", v},      {"CheckGameConfirmAndRestoreCost", v},
  };
  for (const Named& n : names) {
    const plat::MethodInfo* m = info.findMethod(n.name);
    ASSERT_TRUE(m) << n.name;
    // Compares addresses, not contents: each built-in type has one shared description, and the
    // registered method must point at that very object.
    EXPECT_EQ(m->result, n.result) << n.name;
  }
  const plat::MethodInfo* reward = info.findMethod("GetCurrentMatchReward");
  ASSERT_TRUE(reward);
  EXPECT_EQ(reward->result->name, "TqCost");

  const plat::MethodInfo* select = info.findMethod("SelectGameMode");
  const plat::Value one(int32_t{1});
  ASSERT_OK(plat::invokeChecked(*select, &hub(), std::span<const plat::Value>(&one, 1)));
  EXPECT_EQ(game().selectedGameMode, TqGameMode::ShotGun);
  // A float is refused rather than converted to an integer, and the error names the expected type.
  const plat::Value wrong(1.5f);
  const std::string error =
      tenring::testing::messageOf(plat::invokeChecked(*select, &hub(), std::span<const plat::Value>(&wrong, 1)));
  EXPECT_NE(error.find("should be of type: System.Int32"), std::string::npos) << error;

  SelectVS(TqGameMode::AirGun, 1);
  plat::Result<plat::Value> result = plat::invokeChecked(*reward, &hub(), {});
  ASSERT_OK(result);
  const auto& record = std::get<plat::Record>(*result);
  // The reward is twice the stake of the same index, the one SelectVS has just taken from the
  // coins.
  EXPECT_EQ(std::any_cast<TqCost>(record.value), TqCost(TqCostType::coin, 2 * Tuning::stake[1]));

  SelectStage(TqGameMode::AirGun, 0, 0);
  hub().GameQualifyStart();
  // No score is set for these shots. Six ShotResult calls alone complete the qualification, so the
  // condition depends on how many shots were taken and not on their points.
  for (int n = 0; n < 6; ++n) hub().ShotResult();
  result = plat::invokeChecked(*info.findMethod("QualifyShotCondition"), &hub(), {});
  ASSERT_OK(result);
  EXPECT_EQ(std::get<bool>(*result), true);
}

}  // namespace
}  // namespace tenring::testing
