// The container on real files: the fallback chain, the cache, the
// three-file protocol with each step failing, the direct writes, the
// version merge and the cloud form.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "data/default_profile.hpp"
#include "data/save_file_format.hpp"
#include "data/tq_file_binding.hpp"
#include "data/tq_file_manager.hpp"
#include "platform/storage/faulty_file_system.hpp"
#include "platform/time/clock.hpp"
#include "tests/data/save_test_support.hpp"
#include "tests/support/result_assertions.hpp"

namespace tenring::testing {
namespace {

using plat::storage::FaultyFileSystem;
using plat::storage::FileOp;

std::shared_ptr<UserData> withCoins(int coins) {
  auto u = MakeCareer(1, 3, static_cast<uint32_t>(coins));
  u->coin = coins;
  return u;
}

int coinsOf(const TqFileManager::FilePtr& file) {
  auto user = file ? file->FileBodyAs<UserData>() : nullptr;
  return user ? user->Coin() : -1;
}

std::shared_ptr<TqFileData> shippedSource() {
  std::ifstream in(std::string(TENRING_ASSET_DIR) + "/data/default_profile.json");
  std::stringstream text;
  text << in.rdbuf();
  auto file = DefaultProfile::FromJson(text.str());
  EXPECT_TRUE(file) << file.error().message();
  return file ? *file : nullptr;
}

class ContainerTest : public SaveFixture {
 protected:
  void configure(plat::EngineOptions& options) override { options.generatedAssetDirs = {TENRING_GENERATED_ASSET_DIR}; }
  void TearDown() override {
    plat::clock::setTestClock(std::nullopt);
    plat::clock::setTestUtcOffset(std::nullopt);
    SaveFixture::TearDown();
  }
  // The profile of the cached "userData", loaded if need be.
  std::shared_ptr<UserData> profile() { return TqFileManager::readFileBodyT<UserData>("userData"); }
};

TEST_F(ContainerTest, WithNoFilesTheShippedDefaultLoadsAndTheFirstSaveLeavesNoBackup) {
  plat::clock::setTestUtcOffset(plat::TimeSpan{9 * plat::TimeSpan::kTicksPerHour});
  plat::clock::setTestClock(plat::DateTime::fromParts(2024, 5, 1, 1, 0, 0, 0, plat::DateTime::Kind::Utc));
  auto file = TqFileManager::getFileData("userData");
  ASSERT_TRUE(file);
  const auto source = shippedSource();
  ASSERT_TRUE(source);
  EXPECT_EQ(Plain(*file->FileBodyAs<UserData>()), Plain(*source->FileBodyAs<UserData>()));
  EXPECT_EQ(file->readTime, plat::DateTime::fromParts(2024, 5, 1, 10, 0, 0));
  EXPECT_EQ(file->readTime.kind, plat::DateTime::Kind::Local);

  FaultyFileSystem fs;
  TqFileManager::useFileSystem(&fs);
  plat::clock::setTestClock(plat::DateTime::fromParts(2024, 5, 1, 2, 0, 0, 0, plat::DateTime::Kind::Utc));
  TqFileManager::writeCacheFile("userData");
  EXPECT_EQ(fs.callCount(FileOp::Write), 1);
  // Nothing to rotate: only the copy is renamed, and no backup is touched.
  EXPECT_EQ(fs.callCount(FileOp::Rename), 1);
  EXPECT_EQ(fs.callCount(FileOp::Remove), 0);
  EXPECT_TRUE(std::filesystem::exists(current()));
  EXPECT_FALSE(std::filesystem::exists(backup()));
  EXPECT_FALSE(std::filesystem::exists(copy()));
  auto written = TqFileManager::readTqFileData(current());
  ASSERT_TRUE(written) << written.error().message();
  EXPECT_EQ((*written)->writeTime, plat::DateTime::fromParts(2024, 5, 1, 11, 0, 0));
  EXPECT_EQ(file->writeTime, (*written)->writeTime);
}

TEST_F(ContainerTest, AfterTwoSavesTheBackupHoldsTheFirst) {
  profile()->Coin(111);
  TqFileManager::writeCacheFile("userData");
  profile()->Coin(222);
  TqFileManager::writeCacheFile("userData");
  EXPECT_EQ(coinsIn(backup()), 111);
  EXPECT_EQ(coinsIn(current()), 222);
  restartEngine();
  EXPECT_EQ(coinsOf(TqFileManager::getFileData("userData")), 222);
}

TEST_F(ContainerTest, LaterLoadsComeFromTheCacheAsTheSameObject) {
  writeSave(current(), withCoins(40));
  FaultyFileSystem fs;
  TqFileManager::useFileSystem(&fs);
  auto first = TqFileManager::getFileData("userData");
  const int reads = fs.callCount(FileOp::Read);
  EXPECT_EQ(TqFileManager::getFileData("userData"), first);
  EXPECT_EQ(TqFileManager::readFileBodyT<UserData>("userData"), first->FileBodyAs<UserData>());
  EXPECT_EQ(fs.callCount(FileOp::Read), reads);
  EXPECT_EQ(TqFileManager::readFileBodyT<TqHashtable>("userData"), nullptr);
}

struct Damage {
  const char* name;
  std::function<void(SaveFixture&, const std::filesystem::path&)> apply;
};

plat::Bytes encrypted(const plat::Bytes& stream) {
  return SaveFileFormat::Encrypt(stream, *SaveCipher::FromConfig());
}

const Damage kDamage[] = {
    {"missing", [](SaveFixture&, const std::filesystem::path& p) { std::filesystem::remove(p); }},
    {"empty", [](SaveFixture&, const std::filesystem::path& p) { std::ofstream(p, std::ios::trunc); }},
    {"cut short",
     [](SaveFixture& f, const std::filesystem::path& p) {
       auto b = f.readFile(p);
       b.resize(b.size() * 2 / 3);
       f.writeFile(p, b);
     }},
    {"cut at a block boundary",
     [](SaveFixture& f, const std::filesystem::path& p) {
       auto b = f.readFile(p);
       b.resize(b.size() / 16 * 8);
       f.writeFile(p, b);
     }},
    {"last byte changed",
     [](SaveFixture& f, const std::filesystem::path& p) {
       auto b = f.readFile(p);
       b.back() ^= 0x5A;
       f.writeFile(p, b);
     }},
    {"a bit flipped inside",
     [](SaveFixture& f, const std::filesystem::path& p) {
       auto b = f.readFile(p);
       b[b.size() / 3] ^= 0x10;
       f.writeFile(p, b);
     }},
    {"a profile as the root",
     [](SaveFixture& f, const std::filesystem::path& p) {
       f.writeFile(p, encrypted(SaveFileFormat::Serialize(*withCoins(7))));
     }},
    {"a hash table as the root",
     [](SaveFixture& f, const std::filesystem::path& p) {
       TqHashtable t;
       t.set(plat::nrbf::Node("coin"), plat::nrbf::Node(int32_t{999}));
       f.writeFile(p, encrypted(SaveFileFormat::Serialize(t)));
     }},
    {"a save file holding no profile",
     [](SaveFixture& f, const std::filesystem::path& p) {
       TqFileData empty("userData");
       f.writeFile(p, encrypted(SaveFileFormat::Serialize(empty)));
     }},
    {"a save file holding a hash table",
     [](SaveFixture& f, const std::filesystem::path& p) {
       auto table = std::make_shared<TqHashtable>();
       table->set(plat::nrbf::Node("coin"), plat::nrbf::Node(int32_t{999}));
       TqFileData file("userData", table);
       f.writeFile(p, encrypted(SaveFileFormat::Serialize(file)));
     }},
    {"the unencrypted cloud form",
     [](SaveFixture& f, const std::filesystem::path& p) { f.writeFile(p, SaveFileFormat::Serialize(*withCoins(7))); }},
};

class DamagedCurrentFile : public ContainerTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedCurrentFile, LoadsTheBackupAndLeavesBothFilesAsTheyWere) {
  writeSave(backup(), withCoins(500));
  writeSave(current(), withCoins(900));
  GetParam().apply(*this, current());
  const bool existed = std::filesystem::exists(current());
  const plat::Bytes damaged = existed ? readFile(current()) : plat::Bytes{};
  const plat::Bytes kept = readFile(backup());

  auto loaded = TqFileManager::readFileBodyT<UserData>("userData");
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->Coin(), 500);
  EXPECT_EQ(std::filesystem::exists(current()), existed);
  if (existed) {
    EXPECT_EQ(readFile(current()), damaged);
  }
  EXPECT_EQ(readFile(backup()), kept);
  EXPECT_FALSE(std::filesystem::exists(copy()));
}

TEST_P(DamagedCurrentFile, WithTheBackupDamagedTooLoadsTheShippedDefault) {
  writeSave(backup(), withCoins(500));
  writeSave(current(), withCoins(900));
  GetParam().apply(*this, current());
  GetParam().apply(*this, backup());
  auto loaded = TqFileManager::readFileBodyT<UserData>("userData");
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->Coin(), shippedSource()->FileBodyAs<UserData>()->Coin());
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedCurrentFile, ::testing::ValuesIn(kDamage), [](const auto& info) {
  std::string n = info.param.name;
  for (char& c : n)
    if (c == ' ') c = '_';
  return n;
});

TEST_F(ContainerTest, WithNothingReadableTheLoadGivesNothing) {
  TqFileManager::useResources([](const std::string&) { return std::nullopt; });
  writeFile(current(), {1, 2, 3});
  EXPECT_EQ(TqFileManager::getFileData("userData"), nullptr);
  EXPECT_EQ(TqFileManager::readFileBodyT<UserData>("userData"), nullptr);
  EXPECT_EQ(TqFileManager::GetTqFileData("userData"), nullptr);
}

TEST_F(ContainerTest, SavingANameNeverLoadedTouchesNothing) {
  FaultyFileSystem fs;
  TqFileManager::useFileSystem(&fs);
  TqFileManager::writeCacheFile("userData");
  TqFileManager::saveDataFile("userData");
  for (FileOp op : {FileOp::Read, FileOp::Write, FileOp::Remove, FileOp::Rename, FileOp::CreateDirectories})
    EXPECT_EQ(fs.callCount(op), 0);
  EXPECT_TRUE(std::filesystem::is_empty(dataDir()));
  EXPECT_EQ(TqFileManager::writeCacheFileChecked("userData").error().kind.as<SaveFileFault>(), SaveFileFault::Missing);
}

// The protocol with one step failing, from a state with a current file (100
// coins) and a backup (50): the save of 200 coins must leave a loadable file
// with 100 or 200, and never lose both.
struct FailedStep {
  const char* name;
  FileOp op;
  int call;  // which call of that operation during the save
  int loadsAfter;
  int backupAfter;  // coins in the backup, -1 when it is gone
  int backupAfterNextSave;
};

const FailedStep kSteps[] = {
    {"making the folder", FileOp::CreateDirectories, 1, 100, 50, 100},
    {"writing the copy", FileOp::Write, 1, 100, 50, 100},
    {"removing the backup", FileOp::Remove, 1, 200, 100, 200},
    {"renaming the current file", FileOp::Rename, 1, 200, -1, 200},
    // The whole copy is found by the next load and made the current file.
    {"renaming the copy", FileOp::Rename, 2, 200, 100, 200},
};

class FailingSave : public ContainerTest, public ::testing::WithParamInterface<FailedStep> {};

TEST_P(FailingSave, LeavesTheOldOrTheNewContentsLoadable) {
  writeSave(current(), withCoins(50));
  profile()->Coin(100);
  TqFileManager::writeCacheFile("userData");
  ASSERT_EQ(coinsIn(backup()), 50);
  ASSERT_EQ(coinsIn(current()), 100);

  FaultyFileSystem fs;
  TqFileManager::useFileSystem(&fs);
  fs.failNext(GetParam().op, GetParam().call);
  profile()->Coin(200);
  TqFileManager::writeCacheFile("userData");
  EXPECT_EQ(coinsIn(backup()), GetParam().backupAfter);

  restartEngine();
  EXPECT_EQ(coinsOf(TqFileManager::getFileData("userData")), GetParam().loadsAfter);
  // The next save without failures puts everything right.
  profile()->Coin(300);
  TqFileManager::writeCacheFile("userData");
  EXPECT_EQ(coinsIn(current()), 300);
  EXPECT_EQ(coinsIn(backup()), GetParam().backupAfterNextSave);
  EXPECT_FALSE(std::filesystem::exists(copy()));
}

INSTANTIATE_TEST_SUITE_P(Steps, FailingSave, ::testing::ValuesIn(kSteps), [](const auto& info) {
  std::string n = info.param.name;
  for (char& c : n)
    if (c == ' ') c = '_';
  return n;
});

// A save that stopped between its two renames leaves the previous profile
// as the backup and the new one as the copy, and no current file.
class InterruptedSave : public ContainerTest {
 protected:
  void SetUp() override {
    ContainerTest::SetUp();
    writeSave(backup(), withCoins(100));
    writeSave(copy(), withCoins(200));
  }
};

TEST_F(InterruptedSave, TheNextLoadRecoversTheCopyAndMakesItCurrent) {
  auto loaded = TqFileManager::readFileBodyT<UserData>("userData");
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->Coin(), 200);
  EXPECT_EQ(coinsIn(current()), 200);
  EXPECT_EQ(coinsIn(backup()), 100);
  EXPECT_FALSE(std::filesystem::exists(copy()));
}

TEST_F(InterruptedSave, ADamagedCurrentFileIsMovedAsideNotLost) {
  writeFile(current(), {1, 2, 3, 4, 5, 6, 7, 8});
  EXPECT_EQ(profile()->Coin(), 200);
  EXPECT_EQ(coinsIn(current()), 200);
  std::vector<std::filesystem::path> aside;
  for (const auto& entry : std::filesystem::directory_iterator(dataDir()))
    if (entry.path().filename().string().rfind("userData.bytes.damaged-", 0) == 0) aside.push_back(entry.path());
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(readFile(aside[0]), (plat::Bytes{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(InterruptedSave, ACutCopyIsNeverTakenForAProfile) {
  auto b = readFile(copy());
  b.resize(b.size() - 8);
  writeFile(copy(), b);
  EXPECT_EQ(profile()->Coin(), 100);
  EXPECT_FALSE(std::filesystem::exists(current()));
}

// The loss that the kill test found: with only a backup, a save whose last
// rename fails must not have removed the backup on its way.
TEST_F(ContainerTest, WithoutACurrentFileASaveKeepsTheBackup) {
  writeSave(backup(), withCoins(50));
  ASSERT_EQ(profile()->Coin(), 50);
  FaultyFileSystem fs;
  TqFileManager::useFileSystem(&fs);
  fs.failNext(FileOp::Rename);
  profile()->Coin(60);
  EXPECT_FALSE(TqFileManager::writeCacheFileChecked("userData"));
  EXPECT_EQ(coinsIn(backup()), 50);
  TqFileManager::useFileSystem(nullptr);
  restartEngine();
  EXPECT_EQ(profile()->Coin(), 60);
}

TEST_F(ContainerTest, AFailedCopyWriteLeavesNoPartOfTheCopy) {
  writeSave(current(), withCoins(10));
  writeSave(backup(), withCoins(5));
  profile()->Coin(20);
  FaultyFileSystem fs;  // torn writes: half the data reaches the file
  TqFileManager::useFileSystem(&fs);
  fs.failNext(FileOp::Write);
  EXPECT_FALSE(TqFileManager::writeCacheFileChecked("userData"));
  EXPECT_FALSE(std::filesystem::exists(copy()));
  EXPECT_EQ(coinsIn(current()), 10);
  EXPECT_EQ(coinsIn(backup()), 5);
}

TEST_F(ContainerTest, AFailedSaveIsReportedByTheCheckedForm) {
  profile()->Coin(5);
  FaultyFileSystem fs;
  TqFileManager::useFileSystem(&fs);
  fs.failNext(FileOp::Write);
  auto failed = TqFileManager::writeCacheFileChecked("userData");
  ASSERT_FALSE(failed);
  const std::string message = failed.error().message();
  EXPECT_NE(message.find("userData_copy.bytes"), std::string::npos) << message;
  EXPECT_FALSE(std::filesystem::exists(current()));
  EXPECT_OK(TqFileManager::writeCacheFileChecked("userData"));
  EXPECT_EQ(coinsIn(current()), 5);
}

TEST_F(ContainerTest, BackupAndOriginalReadsReplaceTheCachedEntry) {
  writeSave(current(), withCoins(900));
  writeSave(backup(), withCoins(500));
  EXPECT_EQ(coinsOf(TqFileManager::getFileData("userData")), 900);
  EXPECT_EQ(coinsOf(TqFileManager::getFileDataFromBackup("userData")), 500);
  EXPECT_EQ(coinsOf(TqFileManager::GetTqFileData("userData")), 500);
  auto original = TqFileManager::readOriginalFileBody("userData");
  ASSERT_TRUE(std::holds_alternative<std::shared_ptr<UserData>>(original));
  EXPECT_EQ(coinsOf(TqFileManager::GetTqFileData("userData")), shippedSource()->FileBodyAs<UserData>()->Coin());
  std::filesystem::remove(backup());
  EXPECT_EQ(TqFileManager::getFileDataFromBackup("userData"), nullptr);
  EXPECT_NE(TqFileManager::GetTqFileData("userData"), nullptr) << "a failed read leaves the cache alone";
}

TEST_F(ContainerTest, DirectWritesReplaceTheCurrentFileWithoutRotation) {
  writeSave(current(), withCoins(10));
  auto replacement = FileOf(withCoins(20));
  EXPECT_OK(TqFileManager::writeFileData("userData", replacement));
  EXPECT_EQ(TqFileManager::GetTqFileData("userData"), replacement);
  EXPECT_EQ(coinsIn(current()), 20);
  replacement->FileBodyAs<UserData>()->Coin(30);
  TqFileManager::saveDataFile("userData");
  EXPECT_EQ(coinsIn(current()), 30);
  EXPECT_FALSE(std::filesystem::exists(backup()));

  TqFileManager::InsertFileDataToCache("userData", FileOf(withCoins(40)));
  EXPECT_EQ(TqFileManager::GetTqFileData("userData"), replacement) << "an entry already cached stays";

  FaultyFileSystem fs;
  TqFileManager::useFileSystem(&fs);
  fs.failNext(FileOp::Write);
  EXPECT_FALSE(TqFileManager::writeFileData("userData", FileOf(withCoins(50))));
  EXPECT_EQ(coinsIn(current()), 30) << "a failed direct write keeps the old file whole";
  EXPECT_EQ(TqFileManager::GetTqFileData("userData"), replacement);
}

// Hash tables of text keys and whole-number values, for the merge cases.
using Plainable = std::map<std::string, int>;

std::shared_ptr<TqHashtable> table(const Plainable& entries) {
  auto t = std::make_shared<TqHashtable>();
  for (const auto& [k, v] : entries) t->set(plat::nrbf::Node(k), plat::nrbf::Node(int32_t{v}));
  return t;
}

Plainable plain(const TqHashtable& t) {
  Plainable out;
  for (const auto& e : t.entries()) out[*e.key.asString()] = *e.value.get<int32_t>();
  return out;
}

std::map<std::string, Plainable> plain(const TqHashtableDictionary& d) {
  std::map<std::string, Plainable> out;
  for (const auto& [k, v] : d.entries()) out[k] = plain(*v);
  return out;
}

std::shared_ptr<TqHashtableDictionary> dictionary(const std::map<std::string, Plainable>& entries) {
  auto d = std::make_shared<TqHashtableDictionary>();
  for (const auto& [k, v] : entries) d->set(k, table(v));
  return d;
}

struct Merge {
  const char* name;
  TqFileVersion shipped;
  TqFileVersionControlType rule;
  bool shippedIsProfile;
  Plainable after;
  TqFileVersion versionAfter;
};

const TqFileVersion v120{1, 2, 0, -1};
const TqFileVersion v130{1, 3, 0, -1};
const Plainable kStored = {{"a", 9}, {"b", 2}};
const Plainable kShipped = {{"a", 1}, {"c", 3}};

const Merge kMerges[] = {
    {"same version", v120, TqFileVersionControlType::append, false, kStored, v120},
    {"older shipped", {1, 1, 0, -1}, TqFileVersionControlType::overwrite, false, kStored, v120},
    {"newer, append", v130, TqFileVersionControlType::append, false, {{"a", 9}, {"b", 2}, {"c", 3}}, v130},
    {"newer, update", v130, TqFileVersionControlType::update, false, {{"a", 9}, {"c", 3}}, v130},
    {"newer, overwrite", v130, TqFileVersionControlType::overwrite, false, kShipped, v130},
    {"newer, noControl", v130, TqFileVersionControlType::noControl, false, kStored, v120},
    {"newer, TqDefault", v130, TqFileVersionControlType::TqDefault, false, kStored, v120},
    {"newer, another body type", v130, TqFileVersionControlType::overwrite, true, kStored, v120},
    {"1.2 is older than 1.2.0", {1, 2, -1, -1}, TqFileVersionControlType::overwrite, false, kStored, v120},
};

class VersionMerge : public ContainerTest, public ::testing::WithParamInterface<Merge> {
 protected:
  void useShipped(const TqFileData& shipped) {
    const plat::Bytes bytes = SaveFileFormat::EncryptAndSerialize(shipped, *SaveCipher::FromConfig());
    TqFileManager::useResources([bytes](const std::string& path) -> std::optional<plat::Bytes> {
      if (path != "data/userData") return std::nullopt;
      return bytes;
    });
  }
};

TEST_P(VersionMerge, FoldsANewerShippedTableByItsRule) {
  const Merge& m = GetParam();
  ASSERT_OK(TqFileManager::writeTqFileData(
      current(), *std::make_shared<TqFileData>(v120, "userData", TqFileVersionControlType::noControl, table(kStored))));
  const plat::Bytes onDisk = readFile(current());
  TqFileBody body = m.shippedIsProfile ? TqFileBody(withCoins(1)) : TqFileBody(table(kShipped));
  useShipped(TqFileData(m.shipped, "userData", m.rule, body));

  TqFileManager::versionUpdate("userData");
  auto file = TqFileManager::GetTqFileData("userData");
  ASSERT_TRUE(file);
  EXPECT_EQ(plain(*file->FileBodyAs<TqHashtable>()), m.after);
  EXPECT_EQ(file->version, m.versionAfter);
  EXPECT_EQ(readFile(current()), onDisk) << "the merge is not written";
}

INSTANTIATE_TEST_SUITE_P(Rules, VersionMerge, ::testing::ValuesIn(kMerges), [](const auto& info) {
  std::string n = info.param.name;
  for (char& c : n)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return n;
});

TEST_F(VersionMerge, MergesDictionariesOfTablesTableByTable) {
  const std::map<std::string, Plainable> stored = {{"x", {{"a", 9}}}, {"y", {{"b", 2}}}};
  const std::map<std::string, Plainable> shipped = {{"x", {{"a", 1}, {"c", 3}}}, {"z", {{"d", 4}}}};
  for (auto rule : {TqFileVersionControlType::append, TqFileVersionControlType::update}) {
    restartEngine();
    ASSERT_OK(TqFileManager::writeTqFileData(
        current(),
        *std::make_shared<TqFileData>(v120, "userData", TqFileVersionControlType::noControl, dictionary(stored))));
    useShipped(TqFileData(v130, "userData", rule, dictionary(shipped)));
    TqFileManager::versionUpdate("userData");
    auto merged = TqFileManager::GetTqFileData("userData")->FileBodyAs<TqHashtableDictionary>();
    ASSERT_TRUE(merged);
    if (rule == TqFileVersionControlType::append) {
      EXPECT_EQ(plain(*merged),
                (std::map<std::string, Plainable>{{"x", {{"a", 9}, {"c", 3}}}, {"y", {{"b", 2}}}, {"z", {{"d", 4}}}}));
    } else {
      EXPECT_EQ(plain(*merged), (std::map<std::string, Plainable>{{"x", {{"a", 9}, {"c", 3}}}, {"z", {{"d", 4}}}}));
    }
  }
}

TEST_F(ContainerTest, TheCloudFormRefusesWhatIsNotAProfile) {
  auto asFile = TqFileManager::ByteArrayToObject<UserData>(SaveFileFormat::Serialize(*FileOf(withCoins(3))));
  ASSERT_FALSE(asFile);
  EXPECT_EQ(asFile.error().kind.as<SaveFileFault>(), SaveFileFault::Foreign);
  EXPECT_NE(asFile.error().message().find("expected a UserData, found a TqFileData"), std::string::npos);
  const plat::Bytes garbage = {0x00, 0x01, 0x02};
  EXPECT_EQ(TqFileManager::ByteArrayToObject<UserData>(garbage).error().kind.as<SaveFileFault>(),
            SaveFileFault::Malformed);
  EXPECT_EQ(TqFileManager::StringToObject<UserData>("not base64!").error().kind.as<SaveFileFault>(),
            SaveFileFault::Malformed);
  auto fromText = TqFileManager::StringToObject<UserData>(TqFileManager::ToString(*withCoins(77)));
  ASSERT_TRUE(fromText);
  EXPECT_EQ((*fromText)->Coin(), 77);
}

}  // namespace
}  // namespace tenring::testing
