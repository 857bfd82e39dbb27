#include "online/battle_records.hpp"

nlohmann::json RoomInfo::ToDictionary() const {
  return {{"isFull", isFull}, {"AID", AID}, {"BID", BID}};
}

nlohmann::json UserInfo::ToDictionary() const {
  return {
      {"userName", userName}, {"avatarURL", avatarURL}, {"equippedItemList", equippedItemList}, {"flagCode", flagCode}};
}

nlohmann::json VSInfo::ToDictionary() const {
  return {{"current", current}, {"isReady", isReady}};
}

nlohmann::json BattleInfo::ToDictionary() const {
  return {{"A", A.ToDictionary()}, {"B", B.ToDictionary()}};
}
