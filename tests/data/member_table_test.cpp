// The member tables (data/profile_binding_members.hpp) drive the object
// graph, the JSON form and the direct stream: a profile in which every member
// of every record is set survives each of the three, and the graph and the
// stream give the same bytes.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "data/profile_binding.hpp"
#include "data/profile_binding_json.hpp"
#include "data/profile_binding_members.hpp"
#include "data/profile_binding_stream.hpp"
#include "data/save_file_format.hpp"
#include "data/tq_file_binding.hpp"
#include "platform/nrbf/nrbf.hpp"
#include "tests/data/save_test_support.hpp"

namespace tenring::testing {
namespace {

// GuardedInt stores the value XORed with its key, so the hidden part is computed here and the key
// is fixed by the caller. For bucks in the profile below, 33 ^ 0x135A gives a hidden part of
// 0x137B, and XOR with the key again gives 33.
plat::GuardedInt keyed(int32_t value, int32_t key) {
  return plat::GuardedInt::fromParts(key, value ^ key);
}

// Every member of every record differs from its default, lists have entries.
std::shared_ptr<TqFileData> everyMemberSet() {
  // n shifts both numbers, so the two missions hold 7, 3 and 8, 4, and a swap in the list would
  // show.
  auto mission = [](int32_t n) { return MissionData{MissionData::MissionType::SpecScore, 7 + n, 3 + n}; };
  auto stage = std::make_shared<StageData>();
  stage->gameMode = TqGameMode::AirPistol;
  stage->stageNum = 4;
  stage->maxScore = 97.25f;
  stage->missionList = {mission(0), mission(1)};
  stage->missionClearFlag = {true, false, true};
  stage->tryNum = 6;
  stage->finalRank = 2;
  stage->isPlayable = true;
  auto season = std::make_shared<SeasonData>();
  season->gameMode = TqGameMode::ShotGun;
  season->seasonNum = 3;
  // The list holds a null and the same stage twice, so the writers must deal with a null entry and
  // with an object they have already written.
  season->stageList = {stage, nullptr, stage};
  season->isPlayable = true;

  auto u = std::make_shared<UserData>();
  u->version = 5;
  u->totalPlayTime = 1234.5;
  u->roomName = "rooms/9";
  int32_t n = 0;
  // n counts up before each assignment, so the twelve values run from 11 to 132 and the keys from
  // 0x1358 to 0x1363. As no two are alike, a value that lands in the wrong member on reading is
  // seen.
  for (plat::GuardedInt* g : {&u->randomBattle, &u->adCount, &u->bucks, &u->coin, &u->license, &u->maxVsReward,
                              &u->medalScoreAirGun, &u->medalScoreShotgun, &u->medalScoreAirPistol,
                              &u->airgunVSTotalReward, &u->shotgunVSTotalReward, &u->airpistolVSTotalReward})
    ++n, *g = keyed(n * 11, 0x1357 + n);
  u->equippedItemList = std::make_shared<UserData::ItemIdList>(UserData::ItemIdList{"aGun01"});
  u->purchasedItemList = std::make_shared<UserData::ItemIdList>(UserData::ItemIdList{"aGun01", "scope02"});
  u->recentGameMode = TqGameMode::AirPistol;
  u->lastRandomBattleTime = 45000.25;
  u->lastFreeBucksTime = 45001.5;
  u->recentAirgunSeasonNum = 1;
  u->recentShotgungunSeasonNum = 2;
  u->recentAirpistolSeasonNum = 3;
  u->recentAirgunStageNum = 4;
  u->recentShotgunStageNum = 5;
  u->recentAirpistolStageNum = 6;
  u->airgunSeason = std::make_shared<SeasonList>(SeasonList{season});
  u->shotgunSeason = std::make_shared<SeasonList>(SeasonList{nullptr, season});
  u->airpistolSeason = std::make_shared<SeasonList>(SeasonList{season, season});
  u->firstPlayTime = 44000.75;
  u->lastAttendanceDate = 45002;
  u->lastAttendanceDatePDT = 45001;
  u->flag = std::make_shared<UserData::FlagDict>();
  u->flag->emplace(plat::scrambler::apply("aGun03-AdFree"), keyed(1, 0x2468));

  auto file = std::make_shared<TqFileData>(TqFileVersion{1, 2, 3, 4}, "userData", TqFileVersionControlType::update,
                                           TqFileBody(u));
  file->readTime = plat::DateTime::fromParts(2024, 5, 1, 9, 0, 0, 0, plat::DateTime::Kind::Utc);
  file->writeTime = plat::DateTime::fromParts(2024, 5, 2, 10, 30, 0, 0, plat::DateTime::Kind::Utc);
  return file;
}

// Whether a member holds something other than its default.
template <class T>
bool isSet(const T& value, const T& unset) {
  return !(value == unset);
}
// A shared list counts as set only when it exists and has entries. An empty list would prove
// nothing about how its elements are stored.
template <class T>
bool isSet(const std::shared_ptr<T>& value, const std::shared_ptr<T>&) {
  return value && !value->empty();
}
template <class T>
bool isSet(const std::vector<T>& value, const std::vector<T>&) {
  return !value.empty();
}
bool isSet(const TqFileBody& body, const TqFileBody&) {
  return HasBody(body);
}

// Works from the member table, so a member added to a table but not to everyMemberSet fails here
// by name. R must be default-constructible, since a fresh R supplies the values to compare with.
template <class R>
void expectEveryMemberSet(const R& record) {
  const R unset{};
  ProfileMembers::ForEach<R>([&](const auto& m) {
    EXPECT_TRUE(isSet(record.*m.field, unset.*m.field))
        << ProfileMembers::Table<R>::kClass << "." << m.name << " is not set in the test's profile";
  });
}

// Compares two records member by member through their tables and lists the
// members that differ. With `keys`, obscured values must have the same key,
// not only the same value.
class Compare {
 public:
  explicit Compare(bool keys) : keys_(keys) {}
  const std::vector<std::string>& differences() const { return differences_; }

  // Walks the table and hands each pair of fields to the values overload for its type; values
  // calls back here for nested records. The path grows on the way down, so a difference is named
  // like TqFileData.fileBody.airgunSeason[0].stageList[0].tryNum.
  template <class R>
  void records(const std::string& where, const R& a, const R& b) {
    ProfileMembers::ForEach<R>(
        [&](const auto& m) { values(where + "." + std::string(m.name), a.*m.field, b.*m.field); });
  }

 private:
  // Handles the types without an overload of their own. A new record type has to join the list of
  // records here, or it falls through to == and its members are not compared one by one.
  template <class T>
  void values(const std::string& where, const T& a, const T& b) {
    if constexpr (std::is_same_v<T, MissionData> || std::is_same_v<T, StageData> || std::is_same_v<T, SeasonData> ||
                  std::is_same_v<T, UserData>) {
      records(where, a, b);
    } else if constexpr (std::is_same_v<T, plat::GuardedInt>) {
      if (a.value() != b.value() || (keys_ && a.cryptoKey() != b.cryptoKey())) differ(where);
    } else if constexpr (std::is_same_v<T, plat::DateTime>) {
      if (a.ticks != b.ticks || a.kind != b.kind) differ(where);
    } else {
      if (!(a == b)) differ(where);
    }
  }
  // Only a non-null UserData on both sides can match. Two empty bodies count as a difference, so a
  // lost body cannot pass unnoticed.
  void values(const std::string& where, const TqFileBody& a, const TqFileBody& b) {
    const auto* ua = std::get_if<std::shared_ptr<UserData>>(&a);
    const auto* ub = std::get_if<std::shared_ptr<UserData>>(&b);
    if (!ua || !ub || !*ua || !*ub) return differ(where);
    records(where, **ua, **ub);
  }
  // Two nulls are equal and a single null is a difference. Otherwise the contents are compared and
  // not the pointers, so this does not tell whether a shared object is still shared.
  template <class T>
  void values(const std::string& where, const std::shared_ptr<T>& a, const std::shared_ptr<T>& b) {
    if (!a || !b) {
      if (a || b) differ(where);
      return;
    }
    values(where, *a, *b);
  }
  // Unequal lengths end the comparison, which keeps b[i] within range.
  template <class T>
  void values(const std::string& where, const std::vector<T>& a, const std::vector<T>& b) {
    if (a.size() != b.size()) return differ(where + " (length)");
    for (std::size_t i = 0; i < a.size(); ++i) values(where + "[" + std::to_string(i) + "]", a[i], b[i]);
  }
  // Flags are compared in one go, so a difference names the list and no index.
  void values(const std::string& where, const std::vector<bool>& a, const std::vector<bool>& b) {
    if (a != b) differ(where);
  }
  // Both maps are ordered by the same comparator type, so walking them side by side pairs equal
  // keys. The sizes are checked first, as only i is tested against its end.
  template <class K, class V, class C>
  void values(const std::string& where, const std::map<K, V, C>& a, const std::map<K, V, C>& b) {
    if (a.size() != b.size()) return differ(where + " (size)");
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
      if (i->first != j->first) return differ(where + " (keys)");
      values(where + "[" + i->first + "]", i->second, j->second);
    }
  }
  void differ(const std::string& where) { differences_.push_back(where); }

  bool keys_;
  std::vector<std::string> differences_;
};

std::vector<std::string> differences(const TqFileData& a, const TqFileData& b, bool keys) {
  Compare c(keys);
  c.records("TqFileData", a, b);
  return c.differences();
}

// The round trips below rest on this: a member left at its default would come back right even if a
// form dropped it. One season, stage and mission are enough, as the lists share a single season
// object.
TEST(MemberTables, TheTestProfileSetsEveryMemberOfEveryRecord) {
  const auto file = everyMemberSet();
  const auto user = file->FileBodyAs<UserData>();
  ASSERT_TRUE(user);
  expectEveryMemberSet(*file);
  expectEveryMemberSet(*user);
  expectEveryMemberSet(*(*user->airgunSeason)[0]);
  expectEveryMemberSet(*(*user->airgunSeason)[0]->stageList[0]);
  expectEveryMemberSet((*user->airgunSeason)[0]->stageList[0]->missionList[0]);
}

TEST(MemberTables, EveryMemberSurvivesTheGraphTheJsonAndTheStream) {
  const auto file = everyMemberSet();

  const plat::Bytes graphBytes = plat::nrbf::write(TqFileBinding::TqFileDataGraph(*file));
  const auto graphRead = plat::nrbf::read(graphBytes);
  ASSERT_TRUE(graphRead) << graphRead.error().message();
  auto fromGraph = TqFileBinding::TqFileDataFromGraph(*graphRead);
  ASSERT_TRUE(fromGraph) << fromGraph.error().message();
  EXPECT_EQ(differences(**fromGraph, *file, true), std::vector<std::string>{}) << "the object graph";

  auto fromJson = ProfileJson::ToTqFileData(ProfileJson::FromTqFileData(*file));
  ASSERT_TRUE(fromJson) << fromJson.error().message();
  // Keys are left out of the comparison for the JSON form, so only the values of obscured members
  // have to survive it.
  EXPECT_EQ(differences(**fromJson, *file, false), std::vector<std::string>{}) << "the JSON form";

  const plat::Bytes streamBytes = *ProfileStream::Write(*file);
  auto fromStream = ProfileStream::ReadTqFileData(streamBytes);
  ASSERT_TRUE(fromStream) << "the direct reader refused the direct writer's stream";
  EXPECT_EQ(differences(**fromStream, *file, true), std::vector<std::string>{}) << "the direct stream";

  // Both writers take the same file object, keys included, so even the obscured values must match
  // byte for byte.
  EXPECT_EQ(streamBytes, graphBytes) << "the direct stream and the graph writer disagree";
}

}  // namespace
}  // namespace tenring::testing
