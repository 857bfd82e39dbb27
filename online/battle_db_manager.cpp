#include "online/battle_db_manager.hpp"

#include "core/game_object_provider.hpp"
#include "data/setting_data.hpp"
#include "match/data_class.hpp"
#include "platform/core/app.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/text/format.hpp"
#include "platform/web/reachability.hpp"

namespace {

struct Live {
  plat::Ref<BattleDBManager> instance;
};
Live& live() {
  return plat::Engine::current().local<Live>();
}

bool languageAllows() {
  SettingData* settings = SettingData::Instance();
  return !settings || settings->language != "chinaSimple";
}

bool reachable() {
  return plat::Net::reachability() != plat::Reachability::None;
}

GameData* gameData() {
  DataClass* hub = DataClass::Instance();
  return hub ? &hub->gameData : nullptr;
}

}  // namespace

BattleDBManager* BattleDBManager::Instance() {
  return live().instance.get();
}

void BattleDBManager::awake() {
  BattleDBManager* current = Instance();
  if (current && current != this) {
    plat::Engine::current().destroy(gameObject());
    return;
  }
  live().instance = this;
  scoreList.clear();
  SetMatchBattleService(this);
}

void BattleDBManager::onDestroy() {
  if (Instance() != this) return;
  live().instance.reset();
  if (GetMatchServices().battle == this) SetMatchBattleService(nullptr);
}

bool BattleDBManager::CheckNetwork() const {
  return reachable() && languageAllows() && plat::App::platform() != plat::RuntimePlatform::IPhone;
}

std::string BattleDBManager::RoomFolder() {
  GameData* game = gameData();
  const bool air = game && game->selectedGameMode == TqGameMode::AirGun;
  return air ? "/room/air/" : "/room/shot/";
}

std::string BattleDBManager::CreatedRoomPath(const std::string& userID) {
  return RoomFolder() + "room_" + userID;
}

std::string BattleDBManager::UserPath(const std::string& userID) {
  return "/user/" + userID;
}

std::string BattleDBManager::BattlePath() const {
  return "/battle/" + roomName;
}

std::string BattleDBManager::TeamPath(const std::string& team) const {
  return BattlePath() + "/" + team;
}

std::string BattleDBManager::PlayerID() {
  GameData* game = gameData();
  return game && game->playerData ? game->playerData->id : std::string();
}

std::string BattleDBManager::GetEquipListToString(const std::vector<std::string>& list) {
  std::string out;
  for (size_t i = 0; i < list.size(); ++i) {
    if (i > 0) out += ',';
    out += list[i];
  }
  return out;
}

std::string BattleDBManager::GetScoreListToString(const std::vector<float>& list) {
  std::string out;
  for (size_t i = 0; i < list.size(); ++i) {
    if (i > 0) out += ',';
    out += plat::text::defaultText(list[i]);
  }
  return out;
}

plat::Routine BattleDBManager::Timeout(float seconds, std::function<void()> completion) {
  co_await plat::WaitSeconds{seconds};
  completion();
}

void BattleDBManager::completeAfter(float seconds, std::function<void()> completion) {
  startRoutine(Timeout(seconds, std::move(completion)));
}

void BattleDBManager::SaveUserData(BoolCallback callback) {
  if (!CheckNetwork()) return fail(callback);
  UserInfo info;
  const GameData* game = gameData();
  const CharacterData* player = game ? game->playerData.get() : nullptr;
  if (player) {
    info.userName = player->name;
    info.avatarURL = player->avatarURL;
  }
  DataClass* hub = DataClass::Instance();
  const UserData* profile = hub ? hub->userData.get() : nullptr;
  if (profile && profile->equippedItemList)
    info.equippedItemList = GetEquipListToString(*profile->equippedItemList);
  else if (player && player->equippedItemList)
    info.equippedItemList = GetEquipListToString(*player->equippedItemList);
  if (SettingData* settings = SettingData::Instance()) info.flagCode = settings->nationFlagCode;
  prepare({{UserPath(PlayerID()), info.ToDictionary()}});
  completeAfter(delayTime, [callback] {
    if (callback) callback(false);
  });
}

void BattleDBManager::CheckRoom(StringCallback callback) {
  if (!CheckNetwork()) {
    if (callback) callback("");
    return;
  }
  // A query for an open room: it changes nothing.
  prepare({});
  completeAfter(delayTime, [callback] {
    if (callback) callback("");
  });
}

void BattleDBManager::CreateRoom(const std::string& userID, BoolCallback callback) {
  if (!CheckNetwork() || userID.empty()) return fail(callback);
  roomName = CreatedRoomPath(userID);
  prepare({{roomName, RoomInfo{false, userID, ""}.ToDictionary()}});
  completeAfter(delayTime, [callback] {
    if (callback) callback(false);
  });
}

void BattleDBManager::JoinRoom(const std::string& room, const std::string& userID, const std::string& joinID,
                               BoolCallback callback) {
  if (!CheckNetwork() || userID.empty()) return fail(callback);
  roomName = RoomFolder() + room;
  if (DataClass* hub = DataClass::Instance(); hub && hub->userData) hub->userData->roomName = roomName;
  prepare({{roomName, RoomInfo{true, joinID, userID}.ToDictionary()}});
  completeAfter(delayTime, [callback] {
    if (callback) callback(false);
  });
}

void BattleDBManager::CreateBattle(const std::string& /*userID*/, BoolCallback callback) {
  if (!CheckNetwork()) return fail(callback);
  pingNumber = 0;
  prepare({{BattlePath(), BattleInfo{}.ToDictionary()}});
  completeAfter(delayTime, [callback] {
    if (callback) callback(false);
  });
}

void BattleDBManager::BattleReady(BoolCallback callback) {
  if (!CheckNetwork()) return fail(callback);
  pingNumber = 1;
  pingTime = 0;
  scoreList.clear();
  prepare({{TeamPath(teamType) + "/isReady", 1}});
  completeAfter(delayTime, [callback] {
    if (callback) callback(false);
  });
}

void BattleDBManager::BattlePing(IntCallback callback) {
  if (!CheckNetwork() || roomName.empty() || teamType.empty()) {
    if (callback) callback(0);
    return;
  }
  prepare({{TeamPath(teamType) + "/isReady", pingNumber + 1}});
  pingNumber += 1;
  completeAfter(delayPingTime, [callback] {
    if (callback) callback(1);
  });
}

void BattleDBManager::UpdateBattleScore(float score, BoolCallback callback) {
  if (!CheckNetwork() || roomName.empty() || teamType.empty()) return fail(callback);
  scoreList.push_back(score);
  prepare({{TeamPath(teamType), VSInfo{GetScoreListToString(scoreList), pingNumber}.ToDictionary()}});
  completeAfter(delayTime, [callback] {
    if (callback) callback(false);
  });
}

void BattleDBManager::LoadUserData(BoolCallback callback) {
  LoadUserData(vsPlayerID, std::move(callback));
}

void BattleDBManager::LoadUserData(const std::string& userID, BoolCallback callback) {
  if (!reachable() || !languageAllows() || userID.empty()) return fail(callback);
  // A read of the user node: it changes nothing.
  prepare({});
  completeAfter(delayTime, [callback] {
    if (callback) callback(false);
  });
}

void BattleDBManager::RemoveRoom(BoolCallback callback) {
  if (!CheckNetwork() || roomName.empty()) return fail(callback);
  prepare({{roomName, nullptr}});
  completeAfter(delayTime, [callback] {
    if (callback) callback(false);
  });
}

void BattleDBManager::RemoveUserData(BoolCallback callback) {
  const std::string id = PlayerID();
  if (!CheckNetwork() || id.empty()) return fail(callback);
  prepare({{UserPath(id), nullptr}});
  completeAfter(delayTime, [callback] {
    if (callback) callback(false);
  });
}

void BattleDBManager::RemoveBattle(BoolCallback callback) {
  if (!CheckNetwork() || PlayerID().empty()) return fail(callback);
  prepare({{BattlePath(), nullptr}});
  completeAfter(delayTime, [callback] {
    if (callback) callback(false);
  });
}

void BattleDBManager::EnterRoom(StringCallback callback) {
  plat::Ref<BattleDBManager> self(this);
  SaveUserData([self, callback](bool saved) {
    BattleDBManager* me = self.get();
    if (!me) return;
    me->teamType.clear();
    if (!saved) {
      if (callback) callback("");
      return;
    }
    me->CheckRoom([self, callback](std::string key) {
      BattleDBManager* me = self.get();
      if (!me) return;
      const std::string id = PlayerID();
      if (key.empty()) {
        me->CreateRoom(id, [self, callback, id](bool created) {
          BattleDBManager* me = self.get();
          if (!me) return;
          if (created) {
            me->teamType = "A";
            me->CreateBattle(id, nullptr);
            me->BattleListenerADD("B");
          }
          if (callback) callback(me->teamType);
        });
      } else {
        me->JoinRoom(key, id, me->vsPlayerID, [self, callback](bool joined) {
          BattleDBManager* me = self.get();
          if (!me) return;
          if (joined) {
            me->teamType = "B";
            me->BattleListenerADD("A");
          }
          if (callback) callback(me->teamType);
        });
      }
    });
  });
}

void BattleDBManager::BattleListenerADD(const std::string& type) {
  isBattle = true;
  battleName = TeamPath(type);
}

void BattleDBManager::RemoveRoomPart() {
  if (teamType == "A") {
    plat::Ref<BattleDBManager> self(this);
    RemoveRoom([self](bool removed) {
      if (removed && self) self->RemoveUserData(nullptr);
    });
  } else if (teamType == "B") {
    RemoveUserData(nullptr);
  }
}

void BattleDBManager::ForgetRoomOnRemoved(bool removed) {
  if (!removed) return;
  roomName.clear();
  if (DataClass* hub = DataClass::Instance(); hub && hub->userData) hub->userData->roomName.clear();
}

void BattleDBManager::RemoveBattlePart(const std::string& path) {
  roomName = path;
  plat::Ref<BattleDBManager> self(this);
  RemoveBattle([self](bool removed) {
    if (self) self->ForgetRoomOnRemoved(removed);
  });
}

void BattleDBManager::RemoveBattlePart() {
  pingNumber = 0;
  if (teamType != "A") return;
  plat::Ref<BattleDBManager> self(this);
  RemoveBattle([self](bool removed) {
    if (self) self->ForgetRoomOnRemoved(removed);
  });
}

void BattleDBManager::update() {
  GameData* game = gameData();
  if (!game || !game->isVSReady || pingNumber <= 0) return;
  const float dt = plat::Engine::current().deltaTime();
  pingTime += dt;
  pingReceiveTime += dt;
  if (pingTime > kPingInterval) {
    pingTime = 0;
    BattlePing([](int32_t) {});
  }
  if (pingReceiveTime > kPingReceiveLimit) {
    game->isVSReady = false;
    pingNumber = 0;
    pingReceiveTime = 0;
    if (game->vsPlayerData) game->vsPlayerData->isBot = true;
    const bool shotgun = game->selectedGameMode == TqGameMode::ShotGun;
    GameObjectProvider::StartupObject(shotgun ? "simulation-shotgunRivalVS" : "simulation-airgunRivalVS");
  }
}
