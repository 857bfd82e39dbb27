#pragma once
// BattleDBManager: the VS battle service, shaped for a realtime tree
// database addressed by slash-separated paths (a room node per waiting
// player, a user node per player, a battle node per matched pair with one
// child per team "A" and "B", and a ready counter per team that doubles as a
// keep-alive ping).
//
// No database client is part of the game: an operation tests that the
// service is available, prepares its update (kept in preparedUpdate, path ->
// record, null for a deletion), starts a timeout and reports to its callback
// when the timeout ends. So every operation that passes its test completes
// with failure (false, "") after delayTime, and the ping with 1 after
// delayPingTime. An operation that fails its test reports failure at once,
// before it returns, prepares nothing and changes no state. Timeouts are
// routines of this component's object, in game time, never cancelled; on an
// inactive object none can start and that callback is never called. An
// absent callback is allowed.
//
// Matchmaking (EnterRoom) therefore always ends with no team, and the VS
// screens go on with a generated opponent; during a battle with a positive
// ready counter the keep-alive gives up after 5 s and starts the opponent's
// score simulation instead.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/events.hpp"
#include "match/match_services.hpp"
#include "online/battle_records.hpp"
#include "platform/core/component.hpp"
#include "platform/core/routine.hpp"

class BattleDBManager : public plat::Behaviour, public MatchBattleService {
 public:
  using BoolCallback = std::function<void(bool)>;
  using StringCallback = std::function<void(std::string)>;
  using IntCallback = std::function<void(int32_t)>;

  // Seconds between pings, and of a battle without an answer before the
  // simulated opponent takes over.
  static constexpr float kPingInterval = 1.5f;
  static constexpr float kPingReceiveLimit = 5.f;

  std::string roomName;                    // full path of the current room node; "" for none
  std::string vsPlayerID;                  // the opponent's id; nothing assigns it
  std::string teamType;                    // "A", "B" or ""
  TqAction<std::string> OnVSPlayerChange;  // nothing raises it
  std::string battleName;                  // the opponent's team node the battle listens to
  bool isBattle = false;
  std::vector<float> scoreList;  // the player's shot scores in this battle
  int32_t pingNumber = 0;        // own ready counter; 0: no battle running
  float pingTime = 0;
  float pingReceiveTime = 0;
  float delayTime = 5;      // timeout of every operation but the ping
  float delayPingTime = 3;  // timeout of the ping

  // The update the last operation that passed its test prepared: path ->
  // record (null: delete that node). Nothing delivers it.
  std::map<std::string, nlohmann::json> preparedUpdate;

  // The live instance, or nullptr.
  static BattleDBManager* Instance();

  // A second instance destroys its own object; otherwise this becomes
  // Instance, with an empty scoreList, and fills the match layer's battle
  // slot.
  void awake() override;
  void onDestroy() override;
  // The keep-alive and its fallback.
  void update() override;

  // True when the device reports internet reachability, the settings are
  // absent or their language is not "chinaSimple", and the device is not an
  // iPhone.
  bool CheckNetwork() const;

  void SaveUserData(BoolCallback callback);
  void CheckRoom(StringCallback callback);
  void CreateRoom(const std::string& userID, BoolCallback callback);
  void JoinRoom(const std::string& room, const std::string& userID, const std::string& joinID, BoolCallback callback);
  void CreateBattle(const std::string& userID, BoolCallback callback);
  void BattleReady(BoolCallback callback);
  void BattlePing(IntCallback callback);
  void UpdateBattleScore(float score, BoolCallback callback);
  void LoadUserData(BoolCallback callback);
  // Tests reachability and the language only (not the device), and that
  // `userID` is not empty.
  void LoadUserData(const std::string& userID, BoolCallback callback);
  void RemoveRoom(BoolCallback callback);
  void RemoveUserData(BoolCallback callback);
  void RemoveBattle(BoolCallback callback);

  // Matchmaking: reports the team obtained ("A" or "B") or "".
  void EnterRoom(StringCallback callback);
  void BattleListenerADD(const std::string& type);
  void BattleListenerRemove() {}
  void RoomListenerRemove() {}
  // Leaves the room: team A removes the room and then its user node, team B
  // its user node.
  void RemoveRoomPart();
  // Removes the battle at `path`; on success forgets the room here and in
  // the profile.
  void RemoveBattlePart(const std::string& path) override;
  // Stops the battle (counter 0); team A also removes it.
  void RemoveBattlePart();

  // From the in-game controller and the rules, without a callback.
  void UpdateBattleScore(float score) override { UpdateBattleScore(score, nullptr); }

  // Joined by "," with nothing before the first or after the last; scores
  // in the default text of a 32-bit float.
  static std::string GetEquipListToString(const std::vector<std::string>& list);
  static std::string GetScoreListToString(const std::vector<float>& list);

  // Paths.
  // "/room/air/" for the air rifle, "/room/shot/" for every other discipline.
  static std::string RoomFolder();
  static std::string CreatedRoomPath(const std::string& userID);
  static std::string UserPath(const std::string& userID);
  // "/battle/" + roomName (which itself starts with "/").
  std::string BattlePath() const;
  std::string TeamPath(const std::string& team) const;
  // The player's id: GameData.playerData.id, "" when there is none.
  static std::string PlayerID();

 private:
  void fail(const BoolCallback& callback) const {
    if (callback) callback(false);
  }
  void completeAfter(float seconds, std::function<void()> completion);
  plat::Routine Timeout(float seconds, std::function<void()> completion);
  void prepare(std::map<std::string, nlohmann::json> update) { preparedUpdate = std::move(update); }
  void ForgetRoomOnRemoved(bool removed);
};
