#pragma once
// The player's persistent profile: currencies, licence, medal points, the
// equipment owned and worn, each discipline's career, the recent selection,
// daily counters and time stamps, and named flags. A plain data object:
// exactly one is live, held by the data hub, loaded and saved through the
// save-file container.
//
// Member order. The members below are declared in the profile's own order;
// a save-file writer walks the persisted ones in exactly this order and
// skips the channels (TqAction members), which are never persisted:
//    1 version             2 totalPlayTime        3 roomName
//    4 randomBattle        6 adCount              8 bucks
//   10 coin               12 license             14 maxVsReward
//   17 medalScoreAirGun   19 medalScoreShotgun   21 medalScoreAirPistol
//   23 equippedItemList   24 purchasedItemList   25 recentGameMode
//   26 lastRandomBattleTime                      28 lastFreeBucksTime
//   30 recentAirgunSeasonNum  31 recentShotgungunSeasonNum  32 recentAirpistolSeasonNum
//   33 recentAirgunStageNum   34 recentShotgunStageNum      35 recentAirpistolStageNum
//   36 airgunSeason       37 shotgunSeason       38 airpistolSeason
//   39 airgunVSTotalReward  40 shotgunVSTotalReward  41 airpistolVSTotalReward
//   42 firstPlayTime      43 lastAttendanceDate  44 lastAttendanceDatePDT
//   45 flag
// (5, 7, 9, 11, 13, 15, 16, 18, 20, 22, 27 and 29 are the channels.)
//
// Obscured values are plat::GuardedInt: the plain number is never stored in
// the object; a writer saves each as its (cryptoKey, hiddenValue) pair. Flag
// keys are stored scrambled (plat::scrambler::apply); callers pass plain ids.
// Lists and the flag dictionary may be missing (null), as in an old or
// damaged save; DataInit and the accessors create them where the profile
// needs them.
//
// Setters store the value (after their clamp) and then raise their channel
// with the value read back from the field. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/events.hpp"
#include "data/item_option.hpp"
#include "data/item_static.hpp"
#include "data/season_data.hpp"
#include "data/tq_cost.hpp"
#include "data/tq_game_mode.hpp"
#include "platform/crypto/guarded_int.hpp"

class UserData {
 public:
  using ItemIdList = std::vector<std::string>;
  using FlagDict = std::map<std::string, plat::GuardedInt, std::less<>>;

  int32_t version = 0;            // set to TqConst.dataVer before every save
  double totalPlayTime = 0;       // seconds; sent with cloud saves, never changed here
  std::string roomName;           // VS room last joined; empty when in none
  plat::GuardedInt randomBattle;  // random battles started today through a video
  TqAction<int32_t> OnRandomBattleChange;
  plat::GuardedInt adCount;  // free-bucks videos watched today
  TqAction<int32_t> OnAdCountChange;
  plat::GuardedInt bucks;
  TqAction<int32_t> OnBucksChange;
  plat::GuardedInt coin;
  TqAction<int32_t> OnCoinChange;
  plat::GuardedInt license;
  TqAction<int32_t> OnLicenseChange;
  plat::GuardedInt maxVsReward;
  TqAction<int32_t> OnMaxVsReward;
  TqAction<> OnMedalScoreChange;  // after any medal score, after its own channel
  plat::GuardedInt medalScoreAirGun;
  TqAction<int32_t> OnMedalScoreAirGunChange;
  plat::GuardedInt medalScoreShotgun;
  TqAction<int32_t> OnMedalScoreShotgunChaneg;
  plat::GuardedInt medalScoreAirPistol;
  TqAction<int32_t> OnMedalScoreAirPistolChange;
  std::shared_ptr<ItemIdList> equippedItemList;   // worn ids, one per item type in normal use
  std::shared_ptr<ItemIdList> purchasedItemList;  // owned ids, in the order acquired
  TqGameMode recentGameMode = TqGameMode::AirGun;
  double lastRandomBattleTime = 0;  // OLE Automation date, local time
  TqAction<double> OnLastRandomBattleTimeChange;
  double lastFreeBucksTime = 0;  // OLE Automation date, local time
  TqAction<double> OnLastFreeBucksTimeChange;
  int32_t recentAirgunSeasonNum = 0;
  int32_t recentShotgungunSeasonNum = 0;
  int32_t recentAirpistolSeasonNum = 0;
  int32_t recentAirgunStageNum = 0;
  int32_t recentShotgunStageNum = 0;
  int32_t recentAirpistolStageNum = 0;
  std::shared_ptr<SeasonList> airgunSeason;
  std::shared_ptr<SeasonList> shotgunSeason;
  std::shared_ptr<SeasonList> airpistolSeason;
  plat::GuardedInt airgunVSTotalReward;  // coins won in VS matches that were not random battles
  plat::GuardedInt shotgunVSTotalReward;
  plat::GuardedInt airpistolVSTotalReward;
  double firstPlayTime = 0;          // carried along, never read
  double lastAttendanceDate = 0;     // local midnight of the last daily gift; 0 = never
  double lastAttendanceDatePDT = 0;  // Pacific date last seen by the day-change check
  std::shared_ptr<FlagDict> flag;    // scrambled id -> value; made on first SetFlag

  // Properties. Clamps: Bucks, Coin, MaxVsReward and the medal scores keep
  // 0 for anything lower, License keeps 1; RandomBattle and AdCount store
  // any value.
  int32_t RandomBattle() const { return randomBattle; }
  void RandomBattle(int32_t value);
  int32_t AdCount() const { return adCount; }
  void AdCount(int32_t value);
  int32_t Bucks() const { return bucks; }
  void Bucks(int32_t value);
  int32_t Coin() const { return coin; }
  void Coin(int32_t value);
  int32_t License() const { return license; }
  void License(int32_t value);
  // Always 3, whatever is stored: every VS reward tier up to 3 is open.
  int32_t MaxVsReward() const { return 3; }
  void MaxVsReward(int32_t value);
  int32_t MedalScoreAirGun() const { return medalScoreAirGun; }
  void MedalScoreAirGun(int32_t value);
  int32_t MedalScoreShotgun() const { return medalScoreShotgun; }
  void MedalScoreShotgun(int32_t value);
  int32_t MedalScoreAirPistol() const { return medalScoreAirPistol; }
  void MedalScoreAirPistol(int32_t value);
  double LastRandomBattleTime() const { return lastRandomBattleTime; }
  void LastRandomBattleTime(double value);
  double LastFreeBucksTime() const { return lastFreeBucksTime; }
  void LastFreeBucksTime(double value);

  // Per-discipline values; a discipline outside the three reads 0 (or
  // null) and writes nothing. The forms without a discipline use
  // recentGameMode.
  int32_t GetMedalScore(TqGameMode gameMode) const;
  void SetMedalScore(TqGameMode gameMode, int32_t score);
  int32_t GetRecentSeasonNum(TqGameMode gameMode) const;
  int32_t GetRecentSeasonNum() const { return GetRecentSeasonNum(recentGameMode); }
  void SetRecentSeasonNum(TqGameMode gameMode, int32_t num);
  void SetRecentSeasonNum(int32_t num) { SetRecentSeasonNum(recentGameMode, num); }
  int32_t GetRecentStageNum(TqGameMode gameMode) const;
  int32_t GetRecentStageNum() const { return GetRecentStageNum(recentGameMode); }
  void SetRecentStageNum(TqGameMode gameMode, int32_t num);
  void SetRecentStageNum(int32_t num) { SetRecentStageNum(recentGameMode, num); }
  // The discipline's season list itself (shared, not a copy), or null.
  SeasonList* GetSeasonData(TqGameMode gameMode) const;
  SeasonList* GetSeasonData() const { return GetSeasonData(recentGameMode); }
  int32_t GetVSTotalReward(TqGameMode gameMode) const;
  int32_t GetVSTotalReward() const { return GetVSTotalReward(recentGameMode); }

  // The stage the stage-selection screen opens on for that season: the
  // recent stage when seasonNum is the discipline's recent season, else the
  // season's last playable stage; its stageNum, plus 1 unless it is the last
  // entry of the list. 0 when the season or the stage does not exist (a
  // recent stage index outside the list falls back to the last playable one).
  int32_t GetFocusStage(TqGameMode gameMode, int32_t seasonNum) const;

  // Brings the profile to its minimum shape; run after every load. Fills
  // empty owned and worn lists with the eight base items (BaseItems order),
  // gives each discipline with no season its season 0 (playable, stage 0
  // with new missions), and adds "aPistol01" and "goggle01" to both lists
  // when they are not owned. Running it again changes nothing.
  void DataInit();

  // The base item of each type, in the order DataInit adds them.
  static const std::vector<std::string>& BaseItems();
  // The base item id of a type; "" for a value outside the eight types.
  static std::string BaseItemOf(TqItemType itemType);

  // Named flags by plain id: the value, or -1 when the flag does not exist.
  int32_t GetFlag(std::string_view id) const;
  void SetFlag(std::string_view id, int32_t num);

  // Whether the cost can be paid: free always, notAvailable (and any other
  // type) never, bucks and coin when the balance covers the amount.
  bool IsExistCost(const TqCost& cost) const;
  // Pays a payable bucks or coin cost through its property (raising its
  // channel once) and returns true; free returns true and changes nothing;
  // anything else returns false and changes nothing.
  bool ConsumeCost(const TqCost& cost);
  // Adds the amount to coins or bucks by the type; other types (and a null
  // cost) do nothing. A sum beyond the 32-bit range stays at its largest value.
  void AddCost(const TqCost& cost);
  void AddCost(const TqCost* cost);
  void AddCost(TqCostType type, int32_t amount);

  // True when today's local date is at least one whole day after
  // lastAttendanceDate (always on a fresh profile, whose date is 0).
  bool CheckLastAttendanceDate() const;
  // Stores today's local midnight as lastAttendanceDate.
  void UpdateLastAttendanceDate();

  // The first worn item whose catalogue record has that type. When none
  // has it, the type's base item is made owned (unless an equal id is owned)
  // and worn, and returned. "" when the worn list is missing. Worn ids that
  // are not in the catalogue are passed over.
  std::string GetEquippedItemOf(TqItemType itemType);
  // Replaces the worn item of the given item's type (through
  // GetEquippedItemOf, which may first wear the base item) with the given
  // item. Ownership is the caller's test.
  void EquipItem(const ItemStatic& itemData);
  // The option value of the first worn item (in list order) whose option
  // has that type; 0 when none has it or the worn list is missing.
  float GetEquippedItemOptionOf(ItemOption::OptionType itemOptionType) const;

 private:
  static void SetClamped(plat::GuardedInt& field, int32_t value, int32_t low, TqAction<int32_t>& channel);
};
