#include "online/battle_db_manager.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/online/online_fixture.hpp"

namespace {

using online_testing::OnlineFixture;

constexpr float kFrame = 1.f / 60.f;

// What a callback received: nothing yet, or one value (as text) per call.
struct Reported {
  std::vector<std::string> values;
  bool called() const { return !values.empty(); }
};

BattleDBManager::BoolCallback record(Reported& r) {
  return [&r](bool v) { r.values.push_back(v ? "true" : "false"); };
}
BattleDBManager::StringCallback recordText(Reported& r) {
  return [&r](std::string v) { r.values.push_back("'" + v + "'"); };
}
BattleDBManager::IntCallback recordInt(Reported& r) {
  return [&r](int32_t v) { r.values.push_back(std::to_string(v)); };
}

class BattleDBManagerTest : public OnlineFixture {
 protected:
  void SetUp() override {
    OnlineFixture::SetUp();
    copyGameConfig();
    writeOnlineConfig();
    plat::Net::setReachabilityOverride(plat::Reachability::LocalArea);
    hub_ = &makeHub();
    settings_ = &makeSettings();
    settings_->language = "english";
    settings_->nationFlagCode = "kor";
    game().playerData = std::make_shared<CharacterData>("Guest_1234567", "Tester", "https://pics/me.png", "kor", "");
    game().vsPlayerData = std::make_shared<CharacterData>(true, false);
    battle_ = &make<BattleDBManager>("battleDB");
  }

  GameData& game() { return hub_->gameData; }
  BattleDBManager& battle() { return *battle_; }

  DataClass* hub_ = nullptr;
  SettingData* settings_ = nullptr;
  BattleDBManager* battle_ = nullptr;
};

TEST_F(BattleDBManagerTest, RecordsCarryTheirExactKeys) {
  EXPECT_EQ(RoomInfo({false, "me", ""}).ToDictionary(),
            nlohmann::json::parse(R"({"isFull": false, "AID": "me", "BID": ""})"));
  EXPECT_EQ(
      UserInfo({"Tester", "u", "aGun01,scope01", "kor"}).ToDictionary(),
      nlohmann::json::parse(
          R"({"userName": "Tester", "avatarURL": "u", "equippedItemList": "aGun01,scope01", "flagCode": "kor"})"));
  EXPECT_EQ(VSInfo({"9.5,10", 3}).ToDictionary(), nlohmann::json::parse(R"({"current": "9.5,10", "isReady": 3})"));
  EXPECT_EQ(BattleInfo{}.ToDictionary(), nlohmann::json::parse(R"({"A": {"current": "", "isReady": 0},
                                                                  "B": {"current": "", "isReady": 0}})"));
}

TEST_F(BattleDBManagerTest, JoinsListsWithCommasOnlyBetween) {
  EXPECT_EQ(BattleDBManager::GetScoreListToString({}), "");
  EXPECT_EQ(BattleDBManager::GetScoreListToString({9.5f}), "9.5");
  EXPECT_EQ(BattleDBManager::GetScoreListToString({10.9f, 9.f, 0.1f}), "10.9,9,0.1");
  EXPECT_EQ(BattleDBManager::GetEquipListToString({}), "");
  EXPECT_EQ(BattleDBManager::GetEquipListToString({"aGun01"}), "aGun01");
  EXPECT_EQ(BattleDBManager::GetEquipListToString({"aGun01", "sGun01", "scope01"}), "aGun01,sGun01,scope01");
}

TEST_F(BattleDBManagerTest, RoomAndBattlePathsFollowTheDiscipline) {
  const std::pair<TqGameMode, const char*> cases[] = {
      {TqGameMode::AirGun, "/room/air/room_Guest_1234567"},
      {TqGameMode::ShotGun, "/room/shot/room_Guest_1234567"},
      {TqGameMode::AirPistol, "/room/shot/room_Guest_1234567"},
  };
  for (auto [mode, room] : cases) {
    game().selectedGameMode = mode;
    battle().CreateRoom("Guest_1234567", nullptr);
    EXPECT_EQ(battle().roomName, room);
    ASSERT_EQ(battle().preparedUpdate.size(), 1u);
    EXPECT_EQ(battle().preparedUpdate.begin()->first, room);
    EXPECT_EQ(battle().preparedUpdate.begin()->second, (RoomInfo{false, "Guest_1234567", ""}.ToDictionary()));

    battle().CreateBattle("ignored", nullptr);
    const std::string battlePath = std::string("/battle/") + room;
    ASSERT_EQ(battle().preparedUpdate.count(battlePath), 1u) << battlePath;
    EXPECT_EQ(battle().preparedUpdate.at(battlePath), BattleInfo{}.ToDictionary());
    EXPECT_EQ(battlePath.rfind("/battle//room/", 0), 0u);
  }
}

TEST_F(BattleDBManagerTest, JoinedRoomIsStoredInTheProfile) {
  game().selectedGameMode = TqGameMode::ShotGun;
  battle().JoinRoom("room_Other", "Guest_1234567", "Other", nullptr);
  EXPECT_EQ(battle().roomName, "/room/shot/room_Other");
  EXPECT_EQ(hub_->userData->roomName, "/room/shot/room_Other");
  EXPECT_EQ(battle().preparedUpdate.at("/room/shot/room_Other"),
            (RoomInfo{true, "Other", "Guest_1234567"}.ToDictionary()));
}

TEST_F(BattleDBManagerTest, SavedUserInfoComesFromThePlayerProfileAndSettings) {
  hub_->userData->equippedItemList = std::make_shared<UserData::ItemIdList>(UserData::ItemIdList{"aGun02", "scope03"});
  battle().SaveUserData(nullptr);
  EXPECT_EQ(battle().preparedUpdate.at("/user/Guest_1234567"),
            (UserInfo{"Tester", "https://pics/me.png", "aGun02,scope03", "kor"}.ToDictionary()));

  // Without a worn list in the profile, the character's own list is sent.
  hub_->userData->equippedItemList.reset();
  *game().playerData->equippedItemList = {"sGun01"};
  battle().SaveUserData(nullptr);
  EXPECT_EQ(battle().preparedUpdate.at("/user/Guest_1234567")["equippedItemList"], "sGun01");
}

// Each operation that passes its test reports failure once, after its
// timeout (the ping: 1), and not before.
struct Timed {
  const char* name;
  std::function<void(BattleDBManager&, Reported&)> call;
  float timeout;
  const char* value;
};

TEST_F(BattleDBManagerTest, AvailableOperationsCompleteThroughTheirTimeouts) {
  battle().roomName = "/room/air/room_X";
  battle().teamType = "A";
  battle().vsPlayerID = "Other";
  const Timed cases[] = {
      {"SaveUserData", [](BattleDBManager& b, Reported& r) { b.SaveUserData(record(r)); }, 5, "false"},
      {"CheckRoom", [](BattleDBManager& b, Reported& r) { b.CheckRoom(recordText(r)); }, 5, "''"},
      {"CreateRoom", [](BattleDBManager& b, Reported& r) { b.CreateRoom("me", record(r)); }, 5, "false"},
      {"JoinRoom", [](BattleDBManager& b, Reported& r) { b.JoinRoom("room_X", "me", "X", record(r)); }, 5, "false"},
      {"CreateBattle", [](BattleDBManager& b, Reported& r) { b.CreateBattle("me", record(r)); }, 5, "false"},
      {"BattleReady", [](BattleDBManager& b, Reported& r) { b.BattleReady(record(r)); }, 5, "false"},
      {"BattlePing", [](BattleDBManager& b, Reported& r) { b.BattlePing(recordInt(r)); }, 3, "1"},
      {"UpdateBattleScore", [](BattleDBManager& b, Reported& r) { b.UpdateBattleScore(9.5f, record(r)); }, 5, "false"},
      {"LoadUserData", [](BattleDBManager& b, Reported& r) { b.LoadUserData(record(r)); }, 5, "false"},
      {"LoadUserData(id)", [](BattleDBManager& b, Reported& r) { b.LoadUserData("Other", record(r)); }, 5, "false"},
      {"RemoveRoom", [](BattleDBManager& b, Reported& r) { b.RemoveRoom(record(r)); }, 5, "false"},
      {"RemoveUserData", [](BattleDBManager& b, Reported& r) { b.RemoveUserData(record(r)); }, 5, "false"},
      {"RemoveBattle", [](BattleDBManager& b, Reported& r) { b.RemoveBattle(record(r)); }, 5, "false"},
      {"EnterRoom", [](BattleDBManager& b, Reported& r) { b.EnterRoom(recordText(r)); }, 5, "''"},
  };
  for (const Timed& c : cases) {
    Reported r;
    c.call(battle(), r);
    EXPECT_FALSE(r.called()) << c.name;
    stepSeconds(c.timeout - 0.1f, kFrame);
    EXPECT_FALSE(r.called()) << c.name;
    stepSeconds(0.2f, kFrame);
    ASSERT_EQ(r.values.size(), 1u) << c.name;
    EXPECT_EQ(r.values[0], c.value) << c.name;
    stepSeconds(6, kFrame);
    EXPECT_EQ(r.values.size(), 1u) << c.name;
    battle().teamType = "A";
  }
}

TEST_F(BattleDBManagerTest, OverlappingTimeoutsCompleteEachOnItsOwn) {
  Reported first, second;
  battle().CheckRoom(recordText(first));
  stepSeconds(2, kFrame);
  battle().SaveUserData(record(second));
  stepSeconds(3.1f, kFrame);
  EXPECT_TRUE(first.called());
  EXPECT_FALSE(second.called());
  stepSeconds(2, kFrame);
  EXPECT_TRUE(second.called());
}

TEST_F(BattleDBManagerTest, UnavailableServiceFailsAtOnceAndChangesNothing) {
  struct Setting {
    const char* what;
    std::function<void(SettingData&)> apply;
  };
  const Setting settings[] = {
      {"no reachability", [](SettingData&) { plat::Net::setReachabilityOverride(plat::Reachability::None); }},
      {"simplified Chinese", [](SettingData& data) { data.language = "chinaSimple"; }},
  };
  for (const Setting& s : settings) {
    s.apply(*settings_);
    battle().roomName = "";
    battle().teamType = "";
    battle().pingNumber = 0;
    battle().preparedUpdate.clear();
    const Timed cases[] = {
        {"SaveUserData", [](BattleDBManager& b, Reported& r) { b.SaveUserData(record(r)); }, 0, "false"},
        {"CheckRoom", [](BattleDBManager& b, Reported& r) { b.CheckRoom(recordText(r)); }, 0, "''"},
        {"CreateRoom", [](BattleDBManager& b, Reported& r) { b.CreateRoom("me", record(r)); }, 0, "false"},
        {"JoinRoom", [](BattleDBManager& b, Reported& r) { b.JoinRoom("room_X", "me", "X", record(r)); }, 0, "false"},
        {"CreateBattle", [](BattleDBManager& b, Reported& r) { b.CreateBattle("me", record(r)); }, 0, "false"},
        {"BattleReady", [](BattleDBManager& b, Reported& r) { b.BattleReady(record(r)); }, 0, "false"},
        {"LoadUserData(id)", [](BattleDBManager& b, Reported& r) { b.LoadUserData("Other", record(r)); }, 0, "false"},
        {"RemoveUserData", [](BattleDBManager& b, Reported& r) { b.RemoveUserData(record(r)); }, 0, "false"},
        {"RemoveBattle", [](BattleDBManager& b, Reported& r) { b.RemoveBattle(record(r)); }, 0, "false"},
        {"EnterRoom", [](BattleDBManager& b, Reported& r) { b.EnterRoom(recordText(r)); }, 0, "''"},
    };
    for (const Timed& c : cases) {
      Reported r;
      c.call(battle(), r);
      ASSERT_EQ(r.values.size(), 1u) << s.what << ": " << c.name;
      EXPECT_EQ(r.values[0], c.value) << s.what << ": " << c.name;
    }
    EXPECT_TRUE(battle().preparedUpdate.empty()) << s.what;
    EXPECT_EQ(battle().roomName, "") << s.what;
    EXPECT_EQ(battle().pingNumber, 0) << s.what;
    EXPECT_EQ(hub_->userData->roomName, "") << s.what;
    stepSeconds(6, kFrame);
    plat::Net::setReachabilityOverride(plat::Reachability::LocalArea);
    settings_->language = "english";
  }
}

TEST_F(BattleDBManagerTest, MissingIdsFailAtOnce) {
  Reported room, ping, score, load, removeRoom, removeUser;
  battle().pingNumber = 4;
  battle().roomName = "/room/air/room_X";
  battle().teamType = "";
  battle().CreateRoom("", record(room));
  battle().BattlePing(recordInt(ping));
  battle().UpdateBattleScore(9.f, record(score));
  battle().LoadUserData(record(load));  // nobody assigns vsPlayerID
  EXPECT_EQ(room.values, std::vector<std::string>{"false"});
  EXPECT_EQ(ping.values, std::vector<std::string>{"0"});
  EXPECT_EQ(battle().pingNumber, 4);
  EXPECT_EQ(score.values, std::vector<std::string>{"false"});
  EXPECT_TRUE(battle().scoreList.empty());
  EXPECT_EQ(load.values, std::vector<std::string>{"false"});

  battle().roomName = "";
  game().playerData->id = "";
  battle().RemoveRoom(record(removeRoom));
  battle().RemoveUserData(record(removeUser));
  EXPECT_EQ(removeRoom.values, std::vector<std::string>{"false"});
  EXPECT_EQ(removeUser.values, std::vector<std::string>{"false"});
}

TEST_F(BattleDBManagerTest, ReadyPingAndScoresWriteTheOwnTeam) {
  battle().roomName = "/room/air/room_Guest_1234567";
  battle().teamType = "A";
  battle().scoreList = {1.f};
  battle().BattleReady(nullptr);
  EXPECT_EQ(battle().pingNumber, 1);
  EXPECT_TRUE(battle().scoreList.empty());
  EXPECT_EQ(battle().preparedUpdate.at("/battle//room/air/room_Guest_1234567/A/isReady"), 1);

  battle().BattlePing(nullptr);
  EXPECT_EQ(battle().pingNumber, 2);
  EXPECT_EQ(battle().preparedUpdate.at("/battle//room/air/room_Guest_1234567/A/isReady"), 2);

  battle().UpdateBattleScore(10.5f, nullptr);
  battle().UpdateBattleScore(0.f);
  EXPECT_EQ(battle().scoreList, (std::vector<float>{10.5f, 0.f}));
  EXPECT_EQ(battle().preparedUpdate.at("/battle//room/air/room_Guest_1234567/A"), (VSInfo{"10.5,0", 2}.ToDictionary()));
}

TEST_F(BattleDBManagerTest, EnterRoomClearsTheTeamAndEndsWithNone) {
  battle().teamType = "A";
  Reported r;
  battle().EnterRoom(recordText(r));
  EXPECT_EQ(battle().teamType, "A");
  stepSeconds(4.9f, kFrame);
  EXPECT_FALSE(r.called());
  stepSeconds(0.2f, kFrame);
  EXPECT_EQ(r.values, std::vector<std::string>{"''"});
  EXPECT_EQ(battle().teamType, "");
  // No room query, room or battle follows a failed save.
  stepSeconds(20, kFrame);
  EXPECT_EQ(battle().roomName, "");
  EXPECT_FALSE(battle().isBattle);

  battle().teamType = "B";
  plat::Net::setReachabilityOverride(plat::Reachability::None);
  Reported offline;
  battle().EnterRoom(recordText(offline));
  EXPECT_EQ(offline.values, std::vector<std::string>{"''"});
  EXPECT_EQ(battle().teamType, "");
}

TEST_F(BattleDBManagerTest, ListenerAndRoomRemovalKeepTheirNames) {
  battle().roomName = "/room/shot/room_A1";
  battle().BattleListenerADD("B");
  EXPECT_TRUE(battle().isBattle);
  EXPECT_EQ(battle().battleName, "/battle//room/shot/room_A1/B");

  // A removal never reports success, so the stored room stays.
  hub_->userData->roomName = "/room/air/room_Old";
  battle().RemoveBattlePart(hub_->userData->roomName);
  EXPECT_EQ(battle().roomName, "/room/air/room_Old");
  EXPECT_TRUE(battle().preparedUpdate.at("/battle//room/air/room_Old").is_null());
  stepSeconds(6, kFrame);
  EXPECT_EQ(battle().roomName, "/room/air/room_Old");
  EXPECT_EQ(hub_->userData->roomName, "/room/air/room_Old");

  battle().pingNumber = 3;
  battle().teamType = "B";
  battle().preparedUpdate.clear();
  battle().RemoveBattlePart();
  EXPECT_EQ(battle().pingNumber, 0);
  EXPECT_TRUE(battle().preparedUpdate.empty());

  battle().teamType = "A";
  battle().RemoveRoomPart();
  EXPECT_TRUE(battle().preparedUpdate.at("/room/air/room_Old").is_null());
  battle().teamType = "B";
  battle().RemoveRoomPart();
  EXPECT_TRUE(battle().preparedUpdate.at("/user/Guest_1234567").is_null());
}

TEST_F(BattleDBManagerTest, TheMatchRulesReachTheLiveInstance) {
  EXPECT_EQ(GetMatchServices().battle, &battle());
  plat::Ref<BattleDBManager> second(&make<BattleDBManager>("battleDB2"));
  EXPECT_EQ(BattleDBManager::Instance(), &battle());
  step();
  EXPECT_FALSE(second);
  engine().destroy(battle().gameObject());
  step();
  EXPECT_EQ(GetMatchServices().battle, nullptr);
}

struct Fallback {
  TqGameMode mode;
};

class BattleFallbackTest : public BattleDBManagerTest, public ::testing::WithParamInterface<Fallback> {};

TEST_P(BattleFallbackTest, SilentBattleHandsTheOpponentToTheSimulation) {
  plat::GameObject& airgun = engine().createObject("simulation-airgunRivalVS");
  plat::GameObject& shotgun = engine().createObject("simulation-shotgunRivalVS");
  airgun.setActive(false);
  shotgun.setActive(false);
  makeRegistry({&airgun, &shotgun});
  plat::GameObject& started = GetParam().mode == TqGameMode::ShotGun ? shotgun : airgun;
  plat::GameObject& idle = GetParam().mode == TqGameMode::ShotGun ? airgun : shotgun;

  game().selectedGameMode = GetParam().mode;
  game().vsPlayerData->isBot = false;
  game().isVSReady = true;
  battle().roomName = "/room/air/room_X";
  battle().teamType = "A";
  battle().BattleReady(nullptr);

  stepSeconds(4.9f, kFrame);
  EXPECT_FALSE(started.activeSelf());
  EXPECT_TRUE(game().isVSReady);
  // Pings at 1.5, 3 and 4.5 s each raised the counter.
  EXPECT_EQ(battle().pingNumber, 4);
  stepSeconds(0.2f, kFrame);
  EXPECT_TRUE(started.activeSelf());
  EXPECT_FALSE(idle.activeSelf());
  EXPECT_FALSE(game().isVSReady);
  EXPECT_TRUE(game().vsPlayerData->isBot);
  EXPECT_EQ(battle().pingNumber, 0);
  EXPECT_EQ(battle().pingReceiveTime, 0.f);

  // Once only: the counter is 0 from now on.
  started.setActive(false);
  game().isVSReady = true;
  stepSeconds(10, kFrame);
  EXPECT_FALSE(started.activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Disciplines, BattleFallbackTest,
                         ::testing::Values(Fallback{TqGameMode::ShotGun}, Fallback{TqGameMode::AirPistol},
                                           Fallback{TqGameMode::AirGun}));

TEST_F(BattleDBManagerTest, NoKeepAliveUnlessReadyWithARunningCounter) {
  game().isVSReady = false;
  battle().pingNumber = 1;
  stepSeconds(10, kFrame);
  EXPECT_EQ(battle().pingReceiveTime, 0.f);
  EXPECT_EQ(battle().pingNumber, 1);

  // BattleReady while unavailable leaves the counter at 0: no keep-alive.
  battle().pingNumber = 0;
  game().isVSReady = true;
  plat::Net::setReachabilityOverride(plat::Reachability::None);
  battle().BattleReady(nullptr);
  stepSeconds(10, kFrame);
  EXPECT_EQ(battle().pingNumber, 0);
  EXPECT_TRUE(game().isVSReady);
}

}  // namespace
