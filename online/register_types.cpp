#include "online/register_types.hpp"

#include "core/register_types.hpp"
#include "online/ads/register_ads.hpp"
#include "online/battle_db_manager.hpp"
#include "online/game_service_manager.hpp"
#include "online/ntp_time.hpp"
#include "platform/core/registry.hpp"

// Every component type of the online services, in one place. Operations
// with a callback are for code; the state machines get the ones without.
void registerOnlineTypes() {
  static const int key = 0;
  registerCoreKitTypes();
  plat::TypeRegistry& reg = plat::TypeRegistry::instance();
  if (!reg.once(&key)) return;

  reg.component<BattleDBManager>("BattleDBManager")
      .field("delayTime", &BattleDBManager::delayTime)
      .field("delayPingTime", &BattleDBManager::delayPingTime)
      .method("CheckNetwork", &BattleDBManager::CheckNetwork)
      .method("BattleListenerADD", &BattleDBManager::BattleListenerADD)
      .method("BattleListenerRemove", &BattleDBManager::BattleListenerRemove)
      .method("RoomListenerRemove", &BattleDBManager::RoomListenerRemove)
      .method("RemoveRoomPart", &BattleDBManager::RemoveRoomPart)
      .method("RemoveBattlePart", static_cast<void (BattleDBManager::*)()>(&BattleDBManager::RemoveBattlePart));

  reg.component<GameServiceManager>("GameServiceManager")
      .method("IsAuthenticated", &GameServiceManager::IsAuthenticated)
      .method("SignOut", &GameServiceManager::SignOut)
      .method("SettingPlayerInfo", &GameServiceManager::SettingPlayerInfo)
      .method("LoadAchievement", &GameServiceManager::LoadAchievement)
      .method("ShowLeaderboardUI", &GameServiceManager::ShowLeaderboardUI)
      .method("ShowAchievementsUI", &GameServiceManager::ShowAchievementsUI)
      .method("CloudSave", &GameServiceManager::CloudSave)
      .method("CloudLoad", &GameServiceManager::CloudLoad);

  reg.component<NTPTime>("NTPTime");

  registerAdTypes();
}
