// `tenring save ...` on real files in the test's data folder.
#include <gtest/gtest.h>

#include <CLI/CLI.hpp>

#include <fstream>
#include <sstream>

#include "app/save_tool.hpp"
#include "data/save_file_format.hpp"
#include "data/tq_const.hpp"
#include "data/tq_file_manager.hpp"
#include "platform/time/clock.hpp"
#include "tests/data/save_test_support.hpp"

namespace tenring::testing {
namespace {

// Drives the save commands in-process against profile files that each test first writes itself,
// and compares exit codes, messages and the files left behind. Profiles come from this helper,
// where the coin amount serves as the mark that tells one file from another: 100 here and 200
// there show which profile ended up where. Commands go through the fixture's run(), which captures
// both output streams; a test then reads them with out() and err(). The coin member is set after
// MakeCareer, so the amount is exact whatever the career was filled with.
std::shared_ptr<UserData> withCoins(int coins) {
  auto u = MakeCareer(1, 4, static_cast<uint32_t>(coins));
  u->coin = coins;
  return u;
}

// Keeps two records of the output: the streams hold the latest command's text, while printed_
// gathers the text of all commands run in the test, so that TearDown can search the whole of it.
class SaveToolTest : public SaveFixture {
 protected:
  void configure(plat::EngineOptions& options) override { options.generatedAssetDirs = {TENRING_GENERATED_ASSET_DIR}; }
  void TearDown() override {
    // Whatever a command printed, the cipher settings are not in it.
    for (const std::string& secret : {TqConst::encryptKey1(), TqConst::encryptKey2()}) {
      // An empty key would make the search below meaningless, because find() reports an empty
      // string as present at position 0 in any text.
      ASSERT_FALSE(secret.empty());
      EXPECT_EQ(printed_.find(secret), std::string::npos);
    }
    SaveFixture::TearDown();
  }
  // Clears both streams before the command runs, so a message left by an earlier command cannot
  // satisfy a later check. Read out() and err() before the next run() call. A command called
  // without run() also escapes the search for the cipher keys in TearDown.
  template <class Command>
  int run(Command command) {
    out_.str({});
    err_.str({});
    const int rc = command(out_, err_);
    printed_ += out_.str() + err_.str();
    return rc;
  }
  std::string out() const { return out_.str(); }
  std::string err() const { return err_.str(); }
  std::filesystem::path scratch(const std::string& name) const { return rootDir() / name; }
  // Writes a well-formed serialised object of the wrong type, without the Encrypt step, so that a
  // command gets as far as the type check and complains about the type rather than about damage.
  void writeForeign(const std::filesystem::path& path) {
    TqHashtable t;
    t.set(plat::nrbf::Node("coin"), plat::nrbf::Node(int32_t{1}));
    writeFile(path, SaveFileFormat::Serialize(t));
  }

 private:
  std::ostringstream out_, err_;
  std::string printed_;
};

// The parentheses around text matter: one caller passes a conditional expression, and without them
// .find would apply to its last operand alone. The text itself is printed when the check fails.
#define EXPECT_HAS(text, part) EXPECT_NE((text).find(part), std::string::npos) << (text)

TEST_F(SaveToolTest, DumpPrintsTheCurrentFileOrAnExportedProfileAsJson) {
  writeSave(current(), withCoins(1234));
  // Without a path the current file is dumped with its wrapper, so the coins sit under fileBody.
  // An exported file holds the bare profile, so below they are at the top level.
  ASSERT_EQ(run([](auto& o, auto& e) { return app::SaveDump(std::nullopt, o, e); }), 0) << err();
  const auto file = nlohmann::json::parse(out());
  EXPECT_EQ(file["fileName"], "userData");
  EXPECT_EQ(file["fileBody"]["coin"], 1234);
  EXPECT_EQ(file["fileBody"]["airgunSeason"][0]["stageList"].size(), 4u);

  const auto exported = scratch("profile.bin");
  ASSERT_EQ(run([&](auto& o, auto& e) { return app::SaveExport(exported, o, e); }), 0) << err();
  ASSERT_EQ(run([&](auto& o, auto& e) { return app::SaveDump(exported, o, e); }), 0) << err();
  EXPECT_EQ(nlohmann::json::parse(out())["coin"], 1234);
}

TEST_F(SaveToolTest, DumpSaysWhatIsWrongWithAFile) {
  EXPECT_EQ(run([](auto& o, auto& e) { return app::SaveDump(std::nullopt, o, e); }), 1);
  EXPECT_HAS(err(), "userData.bytes' is missing");

  // These eight bytes must fail in decryption itself; the shortened file further down must fail
  // earlier, on its length.
  writeFile(scratch("junk"), {'h', 'e', 'l', 'l', 'o', '!', '!', '!'});
  EXPECT_EQ(run([&](auto& o, auto& e) { return app::SaveDump(scratch("junk"), o, e); }), 1);
  EXPECT_HAS(err(), "is damaged: the file does not decrypt");

  writeForeign(scratch("table"));
  EXPECT_EQ(run([&](auto& o, auto& e) { return app::SaveDump(scratch("table"), o, e); }), 1);
  EXPECT_HAS(err(), "is not a profile: expected a UserData, found a System.Collections.Hashtable");

  writeSave(current(), withCoins(5));
  auto bytes = readFile(current());
  // An encrypted file is a whole number of blocks long, so cutting five bytes off its end leaves a
  // partial block.
  bytes.resize(bytes.size() - 5);
  writeFile(current(), bytes);
  EXPECT_EQ(run([](auto& o, auto& e) { return app::SaveDump(std::nullopt, o, e); }), 1);
  EXPECT_HAS(err(), "not whole cipher blocks");
  EXPECT_TRUE(out().empty());
}

TEST_F(SaveToolTest, CheckTellsWhichFilesLoadAndWhatTheyHold) {
  // With the clock at 08:30:15.250 UTC and an offset of two hours, the file is stamped
  // 10:30:15.2500000 local time. Both overrides are lifted before the check runs, so the time it
  // prints has to come from the file.
  plat::clock::setTestUtcOffset(plat::TimeSpan{2 * plat::TimeSpan::kTicksPerHour});
  plat::clock::setTestClock(plat::DateTime::fromParts(2024, 5, 1, 8, 30, 15, 250, plat::DateTime::Kind::Utc));
  writeSave(current(), withCoins(1234));
  plat::clock::setTestClock(std::nullopt);
  plat::clock::setTestUtcOffset(std::nullopt);
  writeFile(backup(), {1, 2, 3, 4, 5, 6, 7, 8});
  // A damaged backup and an absent copy do not make the check fail: the exit code is 0 because the
  // current file loads.
  EXPECT_EQ(run([](auto& o, auto& e) { return app::SaveCheck(o, e); }), 0) << err();
  EXPECT_HAS(out(), "current  " + current().string() + ": loads; written 2024-05-01T10:30:15.2500000");
  EXPECT_HAS(out(), "coins 1234, bucks");
  EXPECT_HAS(out(), "stages reached: air rifle 4, shotgun 4, air pistol 4");
  EXPECT_HAS(out(), "backup   " + backup().string() + ": damaged: the file does not decrypt");
  EXPECT_HAS(out(), "copy     " + copy().string() + ": missing (as it should be between saves)");
  EXPECT_HAS(out(), "shipped default: loads; coins ");
  EXPECT_HAS(out(), "The game loads the current file.");

  writeSave(backup(), withCoins(77));
  writeFile(current(), {});
  EXPECT_EQ(run([](auto& o, auto& e) { return app::SaveCheck(o, e); }), 1);
  EXPECT_HAS(out(), "current  " + current().string() + ": damaged: the file is empty");
  EXPECT_HAS(err(), "the game falls back to the backup");

  // Now the backup (77 coins) and the copy (88) both load while the current file is empty. The
  // copy takes precedence over the backup.
  writeSave(copy(), withCoins(88));
  EXPECT_EQ(run([](auto& o, auto& e) { return app::SaveCheck(o, e); }), 1);
  EXPECT_HAS(out(), "copy     " + copy().string() + ": loads; written ");
  EXPECT_HAS(out(), "coins 88, bucks");
  EXPECT_HAS(out(), "(left by an interrupted save)");
  EXPECT_HAS(err(), "the game recovers the copy of the interrupted save and makes it the current file");
  // The check only looks: the copy is still where it was.
  EXPECT_TRUE(std::filesystem::exists(copy()));
  EXPECT_FALSE(std::filesystem::exists(current()) && coinsIn(current()) == 88);

  // With these two gone, the empty current file is all that remains, which leaves the shipped
  // default as the last resort.
  std::filesystem::remove(copy());
  std::filesystem::remove(backup());
  EXPECT_EQ(run([](auto& o, auto& e) { return app::SaveCheck(o, e); }), 1);
  EXPECT_HAS(err(), "starts from the shipped default profile");
}

TEST_F(SaveToolTest, CheckCallsAWholeFileWithoutAProfileNotAProfile) {
  // A file wrapper with a name but no body. It is encrypted and serialised properly, so it must be
  // reported as no profile rather than as damaged, and the fallback to the backup must still
  // apply.
  TqFileData empty("userData");
  writeFile(current(), SaveFileFormat::Encrypt(SaveFileFormat::Serialize(empty), *SaveCipher::FromConfig()));
  writeSave(backup(), withCoins(31));
  EXPECT_EQ(run([](auto& o, auto& e) { return app::SaveCheck(o, e); }), 1);
  EXPECT_HAS(out(), "current  " + current().string() + ": not a profile");
  EXPECT_HAS(err(), "the game falls back to the backup");
}

TEST_F(SaveToolTest, MessagesAboutAnUnreadableFileReadAsSentences) {
  std::filesystem::create_directories(current());  // a folder where the file should be
  EXPECT_EQ(run([](auto& o, auto& e) { return app::SaveDump(std::nullopt, o, e); }), 1);
  EXPECT_HAS(err(), "' is unreadable: ");
  // Guards against gluing "is" to a reason that itself starts with "cannot".
  EXPECT_EQ(err().find("is cannot"), std::string::npos) << err();
}

TEST_F(SaveToolTest, ExportThenImportBringsAProfileBackAndKeepsThePreviousAsTheBackup) {
  writeSave(current(), withCoins(100));
  const auto exported = scratch("profile.bin");
  ASSERT_EQ(run([&](auto& o, auto& e) { return app::SaveExport(exported, o, e); }), 0) << err();
  EXPECT_HAS(out(), "coins 100");
  auto cloud = TqFileManager::ByteArrayToObject<UserData>(readFile(exported));
  ASSERT_TRUE(cloud) << cloud.error().message();
  EXPECT_EQ((*cloud)->Coin(), 100);

  // The current profile is now 200 coins and the exported one 100. The import must swap them into
  // place: 100 becomes current and 200 moves to the backup.
  writeSave(current(), withCoins(200));
  restartEngine();
  ASSERT_EQ(run([&](auto& o, auto& e) { return app::SaveImport(exported, o, e); }), 0) << err();
  EXPECT_HAS(out(), "the previous profile is the backup now");
  EXPECT_EQ(coinsIn(current()), 100);
  EXPECT_EQ(coinsIn(backup()), 200);
  restartEngine();
  EXPECT_EQ(TqFileManager::readFileBodyT<UserData>("userData")->Coin(), 100);
}

TEST_F(SaveToolTest, ExportFallsBackToTheBackupAndRefusesWhenNothingIsSaved) {
  const auto exported = scratch("profile.bin");
  EXPECT_EQ(run([&](auto& o, auto& e) { return app::SaveExport(exported, o, e); }), 1);
  EXPECT_HAS(err(), "there is no saved profile to export");
  EXPECT_FALSE(std::filesystem::exists(exported));

  writeSave(backup(), withCoins(31));
  EXPECT_EQ(run([&](auto& o, auto& e) { return app::SaveExport(exported, o, e); }), 0) << err();
  // The fallback is announced on the error stream although the export succeeds with exit code 0.
  EXPECT_HAS(err(), "exporting the backup");
  EXPECT_EQ((*TqFileManager::ByteArrayToObject<UserData>(readFile(exported)))->Coin(), 31);
}

// What `save dump` prints, edited by hand, imports too: the whole file or
// its profile alone. JSON that is not a profile is refused and nothing is
// changed.
TEST_F(SaveToolTest, ImportTakesTheDumpedJsonEditedByHand) {
  writeSave(current(), withCoins(100));
  ASSERT_EQ(run([&](auto& o, auto& e) { return app::SaveDump(std::nullopt, o, e); }), 0) << err();
  nlohmann::json dumped = nlohmann::json::parse(out());
  dumped["fileBody"]["coin"] = 4321;
  struct Case {
    const char* name;
    std::string text;
    // Also decides the expected exit code, the stream searched for the message and the coins left
    // in the current file: a refused import leaves the 100 saved before each case.
    int coins;  // after the import; -1 refused
    const char* message;
  };
  nlohmann::json bodyOnly = dumped["fileBody"];
  bodyOnly["coin"] = 77;
  // A copy, so the bad value does not leak into the whole-file case, which uses dumped itself.
  nlohmann::json wrongType = dumped;
  wrongType["fileBody"]["coin"] = "many";
  const Case cases[] = {
      {"the whole file", "  \n" + dumped.dump(1), 4321, "coins 4321"},
      {"the profile alone", bodyOnly.dump(), 77, "coins 77"},
      {"a member of the wrong type", wrongType.dump(), -1, "not a profile in the form `tenring save dump` prints"},
      {"broken JSON", "{\"fileBody\": ", -1, "the JSON does not parse"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeSave(current(), withCoins(100));
    const auto path = scratch("edited.json");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // import reads it.
    std::ofstream(path) << c.text;
    EXPECT_EQ(run([&](auto& o, auto& e) { return app::SaveImport(path, o, e); }), c.coins < 0 ? 1 : 0) << err();
    EXPECT_HAS(c.coins < 0 ? err() : out(), c.message);
    EXPECT_EQ(coinsIn(current()), c.coins < 0 ? 100 : c.coins);
  }
}

TEST_F(SaveToolTest, ImportRefusesWhatIsNotAnExportedProfileAndChangesNothing) {
  writeSave(current(), withCoins(100));
  const plat::Bytes before = readFile(current());
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    const char* message;
  };
  const Case cases[] = {
      {"missing", [](const std::filesystem::path&) {}, "is missing"},
      {"a save file", [&](const std::filesystem::path& p) { writeSave(p, withCoins(3)); },
       "is a save file, not an exported profile"},
      {"a hash table", [&](const std::filesystem::path& p) { writeForeign(p); },
       "is not a profile: expected a UserData"},
      {"garbage",
       [&](const std::filesystem::path& p) {
         writeFile(p, {0, 1, 0, 0, 0});
       },
       "is damaged"},
  };
  for (const Case& c : cases) {
    const auto path = scratch(std::string("import-") + c.name);
    c.make(path);
    EXPECT_EQ(run([&](auto& o, auto& e) { return app::SaveImport(path, o, e); }), 1) << c.name;
    EXPECT_HAS(err(), c.message);
  }
  // Comparing bytes is stricter than comparing coins: even rewriting the same profile could show.
  // The absent backup proves that no refused import had begun to move files.
  EXPECT_EQ(readFile(current()), before);
  EXPECT_FALSE(std::filesystem::exists(backup()));
}

TEST_F(SaveToolTest, TheCommandLineChoosesACommandAndKeepsTheParentsOptions) {
  CLI::App cli;
  std::string dataDir;
  cli.add_option("--data-dir", dataDir);
  auto commands = app::addSaveCommands(cli);
  const auto exported = scratch("cli.bin");
  std::vector<std::string> args = {"save", "export", exported.string(), "--data-dir", "/somewhere"};
  // CLI11 takes a vector of arguments in reverse order, last one first.
  std::reverse(args.begin(), args.end());
  cli.parse(args);
  EXPECT_EQ(dataDir, "/somewhere");
  ASSERT_TRUE(commands->chosen());
  // The save is written after parsing, yet the export finds it: parsing merely records the choice,
  // and run() does the work.
  writeSave(current(), withCoins(9));
  EXPECT_EQ(run([&](auto& o, auto& e) { return commands->run(o, e); }), 0) << err();
  EXPECT_TRUE(std::filesystem::exists(exported));

  CLI::App other;
  auto none = app::addSaveCommands(other);
  other.parse(std::vector<std::string>{});
  EXPECT_FALSE(none->chosen());
  CLI::App bad;
  app::addSaveCommands(bad);
  // Naming save without one of its commands is a parse error, whereas leaving save out altogether,
  // as above, is fine and simply chooses nothing.
  EXPECT_THROW(bad.parse(std::vector<std::string>{"save"}), CLI::ParseError);
}

}  // namespace
}  // namespace tenring::testing
