#pragma once
// The records of the VS battle database, each written as a map from key to
// value with the exact key names below. BattleDBManager composes its updates
// from them; they are never read back.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

// A waiting room: "isFull", "AID" (the creator, team A), "BID" (the joiner,
// team B; empty while the room is open).
struct RoomInfo {
  bool isFull = false;
  std::string AID;
  std::string BID;

  nlohmann::json ToDictionary() const;
};

// A player as the opponent sees it: "userName", "avatarURL",
// "equippedItemList" (ids joined by ","), "flagCode".
struct UserInfo {
  std::string userName;
  std::string avatarURL;
  std::string equippedItemList;
  std::string flagCode;

  nlohmann::json ToDictionary() const;
};

// One team's state in a battle: "current" (its shot scores so far, joined by
// ","), "isReady" (its ready counter when written).
struct VSInfo {
  std::string current;
  int32_t isReady = 0;

  nlohmann::json ToDictionary() const;
};

// A battle: "A" and "B", each a VSInfo; a new one has two fresh states.
struct BattleInfo {
  VSInfo A;
  VSInfo B;

  nlohmann::json ToDictionary() const;
};
