// The bytes of a save file: round trips, the record layouts other readers
// rely on, the direct path agreeing with the general one, and refusals of
// damaged or hostile streams.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "data/default_profile.hpp"
#include "data/profile_binding.hpp"
#include "data/profile_binding_stream.hpp"
#include "data/save_file_format.hpp"
#include "data/tq_const_config.hpp"
#include "data/tq_file_binding.hpp"
#include "data/tq_file_manager.hpp"
#include "platform/nrbf/dotnet.hpp"
#include "platform/nrbf/nrbf.hpp"
#include "tests/data/save_test_support.hpp"

namespace tenring::testing {
namespace {

using plat::nrbf::ClassObject;
using plat::nrbf::Node;

// Any key serves for the format; the game's own comes from its settings.
const SaveCipher kCipher = *SaveCipher::FromText("test-key", "test-ivv");

// make is a function rather than a ready profile, so it runs inside the test that uses it. name
// becomes part of the test's name.
struct Profile {
  const char* name;
  std::function<std::shared_ptr<UserData>()> make;
};

const Profile kProfiles[] = {
    {"bare", MakeBareProfile},
    {"odd", MakeOddProfile},
    {"small career", [] { return MakeCareer(1, 5, 1); }},
    {"full career", [] { return MakeCareer(10, 100, 2); }},
};

class ProfileFormat : public ::testing::TestWithParam<Profile> {};

// Takes a profile through three forms: the encrypted file with a TqFileData around it, then the
// byte array and the string of TqFileManager, which both hold the bare UserData.
TEST_P(ProfileFormat, SurvivesTheSaveFileAndTheCloudForm) {
  const auto user = GetParam().make();
  const auto file = FileOf(user);
  const plat::Bytes bytes = SaveFileFormat::EncryptAndSerialize(*file, kCipher);
  auto back = SaveFileFormat::DecryptAndDeserialize<TqFileData>(bytes, kCipher);
  ASSERT_TRUE(back) << back.error().message();
  EXPECT_EQ(Plain(**back), Plain(*file));
  auto backUser = (*back)->FileBodyAs<UserData>();
  ASSERT_TRUE(backUser);
  // The obscured form itself is kept, not only the value.
  EXPECT_EQ(backUser->coin.cryptoKey(), user->coin.cryptoKey());
  EXPECT_EQ(backUser->coin.hiddenValue(), user->coin.hiddenValue());
  // The kind is stored along with the ticks; without it the reader could not tell a local time
  // from a UTC one.
  EXPECT_EQ((*back)->writeTime.kind, plat::DateTime::Kind::Local);

  auto cloud = TqFileManager::ByteArrayToObject<UserData>(TqFileManager::ToByteArray(*user));
  ASSERT_TRUE(cloud) << cloud.error().message();
  EXPECT_EQ(Plain(**cloud), Plain(*user));
  auto text = TqFileManager::StringToObject<UserData>(TqFileManager::ToString(*user));
  ASSERT_TRUE(text) << text.error().message();
  EXPECT_EQ(Plain(**text), Plain(*user));
}

// Checks the direct writer in two ways, by reading its stream into a graph and by comparing bytes,
// for the file and for the bare profile. Then the direct reader must give the same profile as the
// general one.
TEST_P(ProfileFormat, DirectPathWritesAndReadsWhatTheGraphPathDoes) {
  const auto user = GetParam().make();
  const auto file = FileOf(user);
  const plat::Bytes direct = *ProfileStream::Write(*file);
  auto graph = plat::nrbf::read(direct);
  ASSERT_TRUE(graph) << graph.error().message();
  // A stream can pass this and still fail the byte comparison below: then the content agrees and
  // only the encoding differs.
  EXPECT_TRUE(plat::nrbf::sameGraph(*graph, TqFileBinding::TqFileDataGraph(*file)));
  auto userGraph = plat::nrbf::read(*ProfileStream::Write(*user));
  ASSERT_TRUE(userGraph) << userGraph.error().message();
  EXPECT_TRUE(plat::nrbf::sameGraph(*userGraph, ProfileBinding::UserDataGraph(*user)));
  // The bytes are the general writer's, record for record.
  EXPECT_EQ(direct, plat::nrbf::write(TqFileBinding::TqFileDataGraph(*file)));
  EXPECT_EQ(*ProfileStream::Write(*user), plat::nrbf::write(ProfileBinding::UserDataGraph(*user)));

  auto fast = ProfileStream::ReadTqFileData(direct);
  ASSERT_TRUE(fast) << "the direct reader refused the canonical stream";
  // DeserializeGeneral is called by name to be sure that two different readers are compared.
  auto general = SaveFileFormat::DeserializeGeneral<TqFileData>(direct);
  ASSERT_TRUE(general) << general.error().message();
  EXPECT_EQ(Plain(**fast), Plain(**general));
  auto fastUser = ProfileStream::ReadUserData(*ProfileStream::Write(*user));
  ASSERT_TRUE(fastUser);
  EXPECT_EQ(Plain(**fastUser), Plain(*user));
}

// GoogleTest allows only letters, digits and underscores in a parameter's name, so small career
// becomes small_career.
INSTANTIATE_TEST_SUITE_P(Profiles, ProfileFormat, ::testing::ValuesIn(kProfiles), [](const auto& info) {
  std::string n = info.param.name;
  for (char& c : n)
    if (c == ' ') c = '_';
  return n;
});

std::vector<std::string> memberNames(const ClassObject& o) {
  std::vector<std::string> names;
  for (const auto& m : o.layout().members) names.push_back(m.name);
  return names;
}

// Returns a reference into the graph of n, so n must outlive it. A missing member is recorded with
// EXPECT, because the ASSERT macros cannot be used in a function that returns a value. The static
// object then gives the reference something to point to that outlives the call.
const ClassObject& objectAt(const Node& n, std::string_view member) {
  const Node* m = plat::nrbf::member(n, member);
  EXPECT_TRUE(m && m->asObject()) << "no object member " << member;
  static const ClassObject none(plat::nrbf::makeLayout("none", "", {}));
  return m && m->asObject() ? *m->asObject() : none;
}

// Pins what other readers depend on: class names, libraries, member names with their order, and
// stored types. Working down from the root, it looks at one example of each record: file, profile,
// obscured value, list, season, stage, mission and flag dictionary.
TEST(SaveFileLayout, RecordsCarryTheGameNamesInTheirOrder) {
  auto user = MakeCareer(1, 2, 3);
  user->bucks = 20;
  const auto file = FileOf(user);
  auto graph = plat::nrbf::read(SaveFileFormat::Serialize(*file));
  ASSERT_TRUE(graph) << graph.error().message();
  const ClassObject& root = *graph->asObject();
  EXPECT_EQ(root.className(), "TqFileData");
  EXPECT_EQ(root.layout().library, ProfileBinding::kGameLibrary);
  EXPECT_EQ(memberNames(root), (std::vector<std::string>{"version", "fileName", "versionControlType", "readTime",
                                                         "writeTime", "fileBody"}));
  // An unset part of a System.Version is -1; here only the last part, the revision, is unset.
  EXPECT_EQ(plat::nrbf::versionParts(*root.member("version")), (std::array<int32_t, 4>{1, 2, 0, -1}));
  EXPECT_EQ(objectAt(*graph, "versionControlType").className(), "TqFileVersionControlType");
  EXPECT_EQ(plat::nrbf::enumValue(*root.member("versionControlType")), 1);
  const auto* written = root.member("writeTime")->get<plat::nrbf::DateTime>();
  ASSERT_TRUE(written);
  EXPECT_EQ(written->kind, plat::nrbf::DateTimeKind::Local);
  EXPECT_EQ(written->ticks, file->writeTime.ticks);

  const Node& body = *root.member("fileBody");
  const ClassObject& u = *body.asObject();
  EXPECT_EQ(u.className(), "UserData");
  // The persisted fields of the profile in its declaration order.
  EXPECT_EQ(memberNames(u), (std::vector<std::string>{"version",
                                                      "totalPlayTime",
                                                      "roomName",
                                                      "randomBattle",
                                                      "adCount",
                                                      "bucks",
                                                      "coin",
                                                      "license",
                                                      "maxVsReward",
                                                      "medalScoreAirGun",
                                                      "medalScoreShotgun",
                                                      "medalScoreAirPistol",
                                                      "equippedItemList",
                                                      "purchasedItemList",
                                                      "recentGameMode",
                                                      "lastRandomBattleTime",
                                                      "lastFreeBucksTime",
                                                      "recentAirgunSeasonNum",
                                                      "recentShotgungunSeasonNum",
                                                      "recentAirpistolSeasonNum",
                                                      "recentAirgunStageNum",
                                                      "recentShotgunStageNum",
                                                      "recentAirpistolStageNum",
                                                      "airgunSeason",
                                                      "shotgunSeason",
                                                      "airpistolSeason",
                                                      "airgunVSTotalReward",
                                                      "shotgunVSTotalReward",
                                                      "airpistolVSTotalReward",
                                                      "firstPlayTime",
                                                      "lastAttendanceDate",
                                                      "lastAttendanceDatePDT",
                                                      "flag"}));

  const ClassObject& bucks = objectAt(body, "bucks");
  EXPECT_EQ(bucks.className(), ProfileBinding::kGuardedIntClass);
  EXPECT_EQ(bucks.layout().library, ProfileBinding::kPlatformLibrary);
  EXPECT_EQ(memberNames(bucks), (std::vector<std::string>{"cryptoKey", "hiddenValue"}));
  const int32_t key = *bucks.member("cryptoKey")->get<int32_t>();
  const int32_t hidden = *bucks.member("hiddenValue")->get<int32_t>();
  // The stored pair must give back the 20 set above. hidden could equal 20 only with a key of 0,
  // which the next check rules out.
  EXPECT_EQ(key ^ hidden, 20);
  EXPECT_NE(hidden, 20) << "the plain value must not be stored";

  const ClassObject& owned = objectAt(body, "purchasedItemList");
  EXPECT_EQ(owned.className(),
            "System.Collections.Generic.List`1[[System.String, " + std::string(plat::nrbf::kCoreLibrary) + "]]");
  EXPECT_EQ(memberNames(owned), (std::vector<std::string>{"_items", "_size", "_version"}));
  const auto ownedItems = plat::nrbf::listItems(*plat::nrbf::member(body, "purchasedItemList"));
  ASSERT_TRUE(ownedItems);
  // The sizes are asserted before the loop, which indexes both lists up to the size of ownedItems.
  ASSERT_EQ(ownedItems->size(), user->purchasedItemList->size());
  for (std::size_t i = 0; i < ownedItems->size(); ++i)
    EXPECT_EQ(*(*ownedItems)[i].asString(), (*user->purchasedItemList)[i]);
  // _items has the capacity .NET grows a list to: 4, then doubling.
  EXPECT_EQ(owned.member("_items")->asArray()->elements.size(),
            static_cast<std::size_t>(plat::nrbf::listCapacity(user->purchasedItemList->size())));

  EXPECT_EQ(objectAt(body, "recentGameMode").className(), "TqGameMode");
  const ClassObject& career = objectAt(body, "shotgunSeason");
  EXPECT_EQ(career.className(),
            "System.Collections.Generic.List`1[[SeasonData, " + std::string(ProfileBinding::kGameLibrary) + "]]");
  // listItems returns a temporary, so the element is copied into a Node of its own; a reference
  // into the temporary would dangle after this statement.
  const Node season = (*plat::nrbf::listItems(*plat::nrbf::member(body, "shotgunSeason")))[0];
  EXPECT_EQ(memberNames(*season.asObject()),
            (std::vector<std::string>{"gameMode", "seasonNum", "stageList", "isPlayable"}));
  const Node stage = (*plat::nrbf::listItems(*plat::nrbf::member(season, "stageList")))[1];
  EXPECT_EQ(memberNames(*stage.asObject()),
            (std::vector<std::string>{"gameMode", "stageNum", "maxScore", "missionList", "missionClearFlag", "tryNum",
                                      "finalRank", "isPlayable"}));
  // maxScore must be stored as a Single. A Double could hold the same score but would be another
  // declared type to a reader.
  EXPECT_EQ(plat::nrbf::member(stage, "maxScore")->primitiveType(), plat::nrbf::PrimitiveType::Single);
  const Node mission = (*plat::nrbf::listItems(*plat::nrbf::member(stage, "missionList")))[0];
  EXPECT_EQ(memberNames(*mission.asObject()),
            (std::vector<std::string>{"missionType", "missionValue", "missionValue2"}));
  EXPECT_EQ(objectAt(mission, "missionType").className(), "MissionData+MissionType");
  EXPECT_EQ(plat::nrbf::enumValue(*plat::nrbf::member(mission, "missionType")), 10);  // ContinueShot

  const Node& flags = *plat::nrbf::member(body, "flag");
  auto pairs = plat::nrbf::dictionaryPairs(flags);
  ASSERT_TRUE(pairs);
  ASSERT_EQ(pairs->size(), 2u);
  // The pair is looked up by its scrambled key, so the check does not depend on the order of the
  // dictionary.
  const auto pair = std::find_if(pairs->begin(), pairs->end(), [](const auto& p) {
    return *p.first.asString() == plat::scrambler::apply("aGun03-AdFree");
  });
  ASSERT_NE(pair, pairs->end()) << "flag keys are stored scrambled";
  EXPECT_EQ(pair->second.asObject()->className(), ProfileBinding::kGuardedIntClass);
}

// Streams that are well formed but not in the direct path's canonical form
// still read, through the general path.
TEST(SaveFileLayout, OtherWritersStreamsReadThroughTheGeneralPath) {
  auto user = MakeCareer(2, 4, 9);
  // The two members now point to one list. Together with shareEqualStrings below, this gives a
  // stream with references where the direct path expects its own canonical form.
  user->equippedItemList = user->purchasedItemList;
  plat::nrbf::WriteOptions sharing;
  sharing.shareEqualStrings = true;
  const plat::Bytes stream = plat::nrbf::write(ProfileBinding::UserDataGraph(*user), sharing);
  // The refusal is checked first. Without it the round trip could succeed through the direct
  // reader and say nothing about the general path.
  EXPECT_FALSE(ProfileStream::ReadUserData(stream));
  auto back = SaveFileFormat::Deserialize<UserData>(stream);
  ASSERT_TRUE(back) << back.error().message();
  EXPECT_EQ(Plain(**back), Plain(*user));
}

// A save file as the first writer made it (root id 2, ids in write order,
// enumerations and obscured values as records of their own), from
// fixtures/first_writer_profile.json, encrypted with the game's settings.
TEST(SaveFileLayout, FilesOfTheFirstWriterStillLoad) {
  const std::filesystem::path fixtures = TENRING_SAVE_FIXTURES;
  // The fixture is encrypted with the game's settings, so the key and vector come from the asset
  // directory and kCipher does not apply here.
  const plat::Result<TqGameConfig> config =
      TqGameConfigFile::read(std::string(TENRING_ASSET_DIR) + "/config/game.json");
  ASSERT_TRUE(config) << config.error().message();
  const SaveCipher cipher = *SaveCipher::FromText(config->encryptKey1, config->encryptKey2);
  const plat::Bytes file = SaveFixture::readFile(fixtures / "first_writer_profile.bytes");
  // The stream is also decrypted on its own, since its second byte is examined and the two readers
  // are later called on it directly.
  auto stream = SaveFileFormat::Decrypt(file, cipher);
  ASSERT_TRUE(stream) << stream.error().message();
  ASSERT_GT(stream->size(), 5u);
  // The stream header is one byte for the record type followed by the root id as a little-endian
  // int32, so byte 1 is the low byte of the id: 2 here, and 1 in the stream saved again below.
  ASSERT_EQ((*stream)[1], 2) << "the fixture is not in the first writer's layout";

  std::ifstream in(fixtures / "first_writer_profile.json");
  const std::string source((std::istreambuf_iterator<char>(in)), {});
  // The expected profile is built from the JSON source, independently of the binary readers under
  // test.
  auto expected = DefaultProfile::FromJson(source);
  ASSERT_TRUE(expected) << expected.error().message();

  auto loaded = SaveFileFormat::DecryptAndDeserialize<TqFileData>(file, cipher);
  ASSERT_TRUE(loaded) << loaded.error().message();
  EXPECT_EQ(Plain(**loaded), Plain(**expected));
  // Each reader is also tried alone, as the result of DecryptAndDeserialize does not tell which of
  // them took the stream.
  auto general = SaveFileFormat::DeserializeGeneral<TqFileData>(*stream);
  ASSERT_TRUE(general) << general.error().message();
  EXPECT_EQ(Plain(**general), Plain(**expected));
  // The direct reader still takes the first writer's layout.
  auto direct = ProfileStream::ReadTqFileData(*stream);
  ASSERT_TRUE(direct);
  EXPECT_EQ(Plain(**direct), Plain(**expected));

  // Saved again, it takes the runtime's layout.
  const plat::Bytes again = SaveFileFormat::Serialize(**loaded);
  EXPECT_EQ(again[1], 1);
  // Nothing of the old layout may linger in the loaded objects: the bytes must be those the
  // general writer gives for the same contents.
  EXPECT_EQ(again, plat::nrbf::write(TqFileBinding::TqFileDataGraph(**loaded)));
}

// Each byte that cannot be part of UTF-8 becomes U+FFFD, the bytes EF BF BD. FF and FE give two of
// them, and the lone lead byte C3, with nothing after it, gives one.
TEST(SaveFileLayout, TextThatIsNotUtf8IsRepairedRatherThanSavedUnreadable) {
  auto user = MakeBareProfile();
  user->roomName = "room\xFF\xFE";
  user->purchasedItemList = std::make_shared<UserData::ItemIdList>(1, "gun\xC3");
  auto back = SaveFileFormat::Deserialize<UserData>(SaveFileFormat::Serialize(*user));
  ASSERT_TRUE(back) << back.error().message();
  EXPECT_EQ((*back)->roomName, "room\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ((*back)->purchasedItemList->front(), "gun\xEF\xBF\xBD");
  // Both writers must repair the text alike, or their streams would differ here.
  EXPECT_EQ(SaveFileFormat::Serialize(*user), plat::nrbf::write(ProfileBinding::UserDataGraph(*user)));
}

// A graph changed in one place, for the refusals below.
Node replaced(Node object, std::string_view member, Node value) {
  // Copies of a Node refer to the same object, so the write shows in the graph the Node was taken
  // from. The cases that ignore the result and return file depend on that. The member must exist
  // already, as this replaces a value and adds nothing.
  ClassObject* o = object.asObject();
  *o->member(member) = std::move(value);
  return object;
}

// Builds a new object of the same class from edited copies of the members and values. The original
// stays as it was, so the result has to be put into the graph with replaced or returned as the
// root. edit must keep the two vectors equally long, as value i belongs to member i.
Node withLayout(const Node& object,
                std::function<void(std::vector<plat::nrbf::MemberInfo>&, std::vector<Node>&)> edit) {
  const ClassObject& o = *object.asObject();
  auto members = o.layout().members;
  auto values = o.values();
  edit(members, values);
  return plat::nrbf::makeObject(plat::nrbf::makeLayout(o.className(), o.layout().library, members), values);
}

Node bodyOf(const Node& file) {
  return *plat::nrbf::member(file, "fileBody");
}

// The returned Node shares its object with the graph, so changing it through replaced changes file
// too.
Node firstSeason(const Node& file) {
  return (*plat::nrbf::listItems(*plat::nrbf::member(bodyOf(file), "airgunSeason")))[0];
}
Node firstStage(const Node& file) {
  return (*plat::nrbf::listItems(*plat::nrbf::member(firstSeason(file), "stageList")))[0];
}

// change either returns another root or alters the graph in place and returns file. fault is the
// expected kind of error, and message is a part of its text, with the path to the member where
// there is one.
struct Hostile {
  const char* name;
  std::function<Node(Node file)> change;  // gets a fresh graph of a small career
  SaveFileFault fault;
  const char* message;
};

// Each case changes one thing in a graph that would otherwise load, so the refusal can be traced
// to that change. A root that is not a TqFileData is Foreign; a TqFileData with unacceptable
// contents is Invalid.
const Hostile kHostile[] = {
    {"the root is a profile, not a file", [](Node file) { return bodyOf(file); }, SaveFileFault::Foreign,
     "expected a TqFileData, found a UserData"},
    {"the root is a string", [](Node) { return Node("TqFileData"); }, SaveFileFault::Foreign,
     "expected a TqFileData, found a string"},
    {"the file lacks its body",
     [](Node file) {
       // fileBody is the last member, so dropping the last entry of both vectors removes its
       // declaration together with its value.
       return withLayout(file, [](auto& m, auto& v) {
         m.pop_back();
         v.pop_back();
       });
     },
     SaveFileFault::Invalid, "TqFileData has no member fileBody"},
    {"an obscured value stored plain",
     [](Node file) {
       const Node body = withLayout(bodyOf(file), [](auto& m, auto& v) {
         // Index 5 is bucks, after version, totalPlayTime, roomName, randomBattle and adCount. The
         // declared type and the value change together, so the stream itself stays well formed.
         m[5].type = plat::nrbf::TypeInfo::primitiveType(plat::nrbf::PrimitiveType::Int32);
         v[5] = Node(int32_t{20});
       });
       return replaced(file, "fileBody", body);
     },
     SaveFileFault::Invalid, "member bucks of UserData is declared Int32"},
    {"an obscured value of another class",
     [](Node file) {
       // The stream stays readable, since a System.Version is a proper object; it is the class
       // check that must refuse it.
       replaced(bodyOf(file), "coin", plat::nrbf::makeVersion(1, 2));
       return file;
     },
     SaveFileFault::Invalid, "UserData.coin: expected a Tenring.Platform.GuardedInt, found a System.Version"},
    {"a list longer than its items",
     [](Node file) {
       // _size is raised to 99 while _items keeps its length, so a reader that took _size at its
       // word would run past the array.
       replaced(*plat::nrbf::member(bodyOf(file), "purchasedItemList"), "_size", Node(int32_t{99}));
       return file;
     },
     SaveFileFault::Invalid, "UserData.purchasedItemList: List _size 99 exceeds"},
    {"an absurd number of seasons",
     [](Node file) {
       // This is one season over the limit of 1000. The entries are null, which a season list may
       // contain, so only the count is at fault.
       std::vector<Node> nulls(ProfileBinding::kMaxSeasons + 1);
       return replaced(file, "fileBody",
                       replaced(bodyOf(file), "shotgunSeason",
                                plat::nrbf::makeList(plat::nrbf::TypeInfo::userClass(
                                                         "SeasonData", std::string(ProfileBinding::kGameLibrary)),
                                                     nulls)));
     },
     SaveFileFault::Invalid, "UserData.shotgunSeason: List of 1001 items, more than 1000 allowed"},
    {"a missing mission",
     [](Node file) {
       // A stage holds its missions by value, so a null has nothing to become, whereas null
       // entries are accepted in the lists of stages and seasons.
       replaced(
           firstStage(file), "missionList",
           plat::nrbf::makeList(
               plat::nrbf::TypeInfo::userClass("MissionData", std::string(ProfileBinding::kGameLibrary)), {Node()}));
       return file;
     },
     SaveFileFault::Invalid,
     "UserData.airgunSeason[0].stageList[0].missionList[0]: expected a MissionData, found null"},
    {"clear flags that are numbers",
     [](Node file) {
       // This is a proper list of Int32 with a matching item, so the error is reported at the
       // first element and not at the list.
       replaced(firstStage(file), "missionClearFlag",
                plat::nrbf::makeList(plat::nrbf::TypeInfo::primitiveType(plat::nrbf::PrimitiveType::Int32),
                                     {Node(int32_t{1})}));
       return file;
     },
     SaveFileFault::Invalid, "missionClearFlag[0]: expected a Boolean, found Int32"},
    {"a game mode that is not an enumeration",
     [](Node file) {
       // An enumeration is stored as an object of its own class, so a string in its place is
       // refused and not looked up as a name.
       replaced(firstSeason(file), "gameMode", Node("AirGun"));
       return file;
     },
     SaveFileFault::Invalid, "UserData.airgunSeason[0].gameMode: expected a TqGameMode, found a string"},
    {"a flag set twice",
     [](Node file) {
       // Both pairs carry the same valid value, which leaves the repeated key as the only fault.
       // The index in the message is that of the second pair.
       const Node value = ProfileBinding::GuardedIntGraph(plat::GuardedInt(1));
       return replaced(file, "fileBody",
                       replaced(bodyOf(file), "flag",
                                plat::nrbf::makeDictionary(
                                    plat::nrbf::TypeInfo::stringType(),
                                    plat::nrbf::TypeInfo::userClass(std::string(ProfileBinding::kGuardedIntClass),
                                                                    std::string(ProfileBinding::kPlatformLibrary)),
                                    {{Node("k"), value}, {Node("k"), value}})));
     },
     SaveFileFault::Invalid, "UserData.flag[1]: flag key appears twice"},
};

class HostileGraph : public ::testing::TestWithParam<Hostile> {};

// The graph is built anew for each case, since a change may be made in place. The refusal must
// come out of DecryptAndDeserialize as an error with the right fault and text, not as a partly
// filled file.
TEST_P(HostileGraph, IsRefusedWithTheMemberNamed) {
  const Node file = TqFileBinding::TqFileDataGraph(*FileOf(MakeCareer(1, 2, 5)));
  const Node changed = GetParam().change(file);
  // The general writer is used because it takes any graph, while the direct writer takes a
  // TqFileData or UserData and could not express these changes.
  const plat::Bytes bytes = SaveFileFormat::Encrypt(plat::nrbf::write(changed), kCipher);
  auto back = SaveFileFormat::DecryptAndDeserialize<TqFileData>(bytes, kCipher);
  ASSERT_FALSE(back);
  EXPECT_EQ(back.error().kind.as<SaveFileFault>(), GetParam().fault) << back.error().message();
  EXPECT_NE(back.error().message().find(GetParam().message), std::string::npos) << back.error().message();
}

// Anything but letters and digits becomes an underscore, as the names contain commas and spaces.
// Two names that differ only in such characters would collide. The cast is needed because isalnum
// is undefined for negative char values.
INSTANTIATE_TEST_SUITE_P(Cases, HostileGraph, ::testing::ValuesIn(kHostile), [](const auto& info) {
  std::string n = info.param.name;
  for (char& c : n)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return n;
});

// Checks damage in two layers: first the plain stream, where the structure of the records is
// broken, then the cipher text, where Decrypt itself must refuse.
TEST(SaveFileBytes, DamageIsNamed) {
  const plat::Bytes stream = SaveFileFormat::Serialize(*FileOf(MakeCareer(1, 3, 4)));
  struct Case {
    const char* name;
    plat::Bytes bytes;
    SaveFileFault fault;
    const char* message;
  };
  plat::Bytes truncated(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(stream.size() / 2));
  plat::Bytes trailing = stream;
  // Even one extra zero after the end record is refused rather than ignored.
  trailing.push_back(0);
  const Case cases[] = {
      {"cut in half", truncated, SaveFileFault::Malformed, "the object graph is malformed at byte"},
      {"bytes after the end", trailing, SaveFileFault::Malformed, "after MessageEnd"},
      {"empty", {}, SaveFileFault::Malformed, "missing stream header"},
  };
  for (const Case& c : cases) {
    auto back = SaveFileFormat::Deserialize<TqFileData>(c.bytes);
    ASSERT_FALSE(back) << c.name;
    EXPECT_EQ(back.error().kind.as<SaveFileFault>(), c.fault) << c.name;
    EXPECT_NE(back.error().message().find(c.message), std::string::npos) << c.name << ": " << back.error().message();
  }
  const plat::Bytes cipher = SaveFileFormat::Encrypt(stream, kCipher);
  // Three bytes fewer leave a length that is not a multiple of the 8-byte block.
  plat::Bytes shortened(cipher.begin(), cipher.end() - 3);
  EXPECT_EQ(SaveFileFormat::Decrypt(shortened, kCipher).error().kind.as<SaveFileFault>(), SaveFileFault::Cipher);
  // The stream holds freshly drawn protection keys, so its cipher text differs
  // from run to run. Damage that scrambles the last block (a changed last
  // byte, another key) leaves valid padding in about one file of 256, so each
  // case here is one that never decrypts: in CBC a bit flipped in the
  // second-last block flips the same bit of the padding byte.
  plat::Bytes padding = cipher;
  // The last 8 bytes are the last block, so size - 9 is the final byte of the block before it.
  // Flipping bit 0 there turns a padding byte of 8 into 9, longer than a block, and one of 3 into
  // 2, next to a byte that is still 3.
  padding[padding.size() - 9] ^= 0x01;
  EXPECT_EQ(SaveFileFormat::Decrypt(padding, kCipher).error().kind.as<SaveFileFault>(), SaveFileFault::Cipher);
  // A constant text under a constant key and vector gives the same cipher text every time, so the
  // outcome with the other key is the same in each run too.
  const plat::Bytes fixed = SaveFileFormat::Encrypt(plat::Bytes(40, 0x5a), kCipher);
  EXPECT_EQ(
      SaveFileFormat::Decrypt(fixed, *SaveCipher::FromText("otherkey", "test-ivv")).error().kind.as<SaveFileFault>(),
      SaveFileFault::Cipher);
}

// Random damage to canonical streams: the direct path may refuse what it
// likes, but what it accepts the general path must accept too, with the same
// result; and neither may crash.
TEST(SaveFileBytes, DirectPathNeverAcceptsWhatTheGeneralPathRefuses) {
  const plat::Bytes file = SaveFileFormat::Serialize(*FileOf(MakeCareer(2, 3, 11)));
  const plat::Bytes user = SaveFileFormat::Serialize(*MakeCareer(1, 2, 12));
  // The fixed seed gives the same sequence of random numbers in each run, and so the same edits as
  // long as the stream sizes do not change.
  std::mt19937 rng(20240501);
  int accepted = 0;
  for (int i = 0; i < 4000; ++i) {
    // Even rounds damage a whole file and odd rounds a bare profile, 2000 of each.
    const bool asFile = i % 2 == 0;
    plat::Bytes bytes = asFile ? file : user;
    const int edits = 1 + static_cast<int>(rng() % 3);
    for (int e = 0; e < edits; ++e) {
      const std::size_t at = rng() % bytes.size();
      // The kinds of damage are one flipped bit, a byte overwritten at random, and a byte removed,
      // which shifts everything after it.
      switch (rng() % 3) {
        case 0: bytes[at] ^= static_cast<uint8_t>(1u << (rng() % 8)); break;
        case 1: bytes[at] = static_cast<uint8_t>(rng()); break;
        default: bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at)); break;
      }
    }
    if (asFile) {
      auto fast = ProfileStream::ReadTqFileData(bytes);
      // A refusal ends the round, as the direct reader may refuse any input; only acceptance
      // carries an obligation.
      if (!fast) continue;
      ++accepted;
      auto general = SaveFileFormat::DeserializeGeneral<TqFileData>(bytes);
      // This is an ASSERT because the next line dereferences the result. The message carries the
      // round, from which the edits can be repeated.
      ASSERT_TRUE(general) << "edit " << i << ": " << general.error().message();
      EXPECT_EQ(Plain(**fast), Plain(**general)) << "edit " << i;
    } else {
      auto fast = ProfileStream::ReadUserData(bytes);
      if (!fast) continue;
      ++accepted;
      auto general = SaveFileFormat::DeserializeGeneral<UserData>(bytes);
      ASSERT_TRUE(general) << "edit " << i << ": " << general.error().message();
      EXPECT_EQ(Plain(**fast), Plain(**general)) << "edit " << i;
    }
  }
  // Edits to values (a score, a count) keep a stream canonical, so some are
  // accepted; the comparison above is what this is for.
  EXPECT_GT(accepted, 0);
}

// The XML form shows plain values: the obscured coin appears as 1234, the enumeration as a number
// and a null list as xsi:nil, while the less-than sign in an item is escaped. The indentation is
// part of the expected text. rfind at position 0 matches only at the start, so nothing may come
// before the declaration.
TEST(SaveFileXmlForm, ShowsTheProfileReadably) {
  auto user = MakeBareProfile();
  user->coin = 1234;
  user->purchasedItemList = std::make_shared<UserData::ItemIdList>(UserData::ItemIdList{"aGun01", "a<b"});
  const std::string xml = TqFileManager::Serialize(*user);
  EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<UserData ", 0), 0u) << xml;
  EXPECT_NE(xml.find("  <coin>1234</coin>\n"), std::string::npos) << xml;
  EXPECT_NE(xml.find("    <item>a&lt;b</item>\n"), std::string::npos) << xml;
  EXPECT_NE(xml.find("  <recentGameMode>0</recentGameMode>\n"), std::string::npos) << xml;
  EXPECT_NE(xml.find("  <airgunSeason xsi:nil=\"true\" />\n"), std::string::npos) << xml;
}

}  // namespace
}  // namespace tenring::testing

namespace tenring::testing {
namespace {

// Bodies of other programs may close cycles through objects the container
// drops after reading (the file's root, a table): what is kept must still save.
TEST(SaveFileBodies, CyclesThroughDroppedObjectsStillSave) {
  // The foreign class has a single member, owner, declared as object, so it can hold any
  // reference, including one back to the file's root.
  const auto cycleLayout =
      plat::nrbf::makeLayout("Foreign", "Other, Version=1.0.0.0", {{"owner", plat::nrbf::TypeInfo::objectType()}});
  Node foreign = plat::nrbf::makeObject(cycleLayout, {Node()});
  TqFileData file("userData", TqFileBody(foreign));
  // The graph is built while owner is still null and the link is set afterwards, because there is
  // no root to refer to until then. The cycle then runs from the root to fileBody, to owner and
  // back to the root.
  Node root = TqFileBinding::TqFileDataGraph(file);
  *foreign.asObject()->member("owner") = Node::backReference(root.shareObject());

  TqHashtable table;
  table.set(Node("self"), Node());
  Node tableGraph = TqFileBinding::HashtableGraph(table);
  // The table has one key, so element 0 of Values is the value of self. The null set above only
  // holds the place until the table's graph exists and can be referred to.
  Node& value = tableGraph.asObject()->member("Values")->asArray()->elements[0];
  value = Node::backReference(tableGraph.shareObject());
  // The file is made with an empty table and its body is then replaced by the graph prepared
  // above, since the cycle exists only in that graph.
  Node tableFile = TqFileBinding::TqFileDataGraph(TqFileData("t", TqFileBody(std::make_shared<TqHashtable>())));
  *tableFile.asObject()->member("fileBody") = tableGraph;

  for (const Node& graph : {root, tableFile}) {
    auto read = SaveFileFormat::Deserialize<TqFileData>(plat::nrbf::write(graph));
    ASSERT_TRUE(read) << read.error().message();
    // Saving what was read is the step under test: the object that the back reference pointed to
    // may no longer be part of it. Reading the result again then shows that the stream is
    // complete.
    const plat::Bytes saved = SaveFileFormat::Serialize(**read);
    auto again = SaveFileFormat::Deserialize<TqFileData>(saved);
    ASSERT_TRUE(again) << again.error().message();
    // Only the type of the body is compared here, not its contents.
    EXPECT_TRUE(SameBodyType((*again)->fileBody, (*read)->fileBody));
  }
}

}  // namespace
}  // namespace tenring::testing
