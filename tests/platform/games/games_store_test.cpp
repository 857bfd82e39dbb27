#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/games/games_store.hpp"
#include "tests/platform/games/games_test_support.hpp"

namespace {

using tenring::testing::bytesOf;

std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::vector<std::filesystem::path> movedAside(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> out;
  for (auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().filename().string().starts_with("games.sqlite.damaged-")) out.push_back(e.path());
  return out;
}

class GamesStoreTest : public tenring::testing::GamesFixture {
 protected:
  // Fills the store through the service, then closes it.
  void fillStore() {
    ASSERT_TRUE(signInInteractive());
    ASSERT_TRUE(commit(open("slot"), 30, "d", bytesOf(std::string(20000, 's'))));
    for (int i = 0; i < 50; ++i) games().reportScore(i, "board", nullptr);
    step();
    makeService();
  }
};

enum class Damage { NotADatabase, DamagedPage, OtherProgramsDatabase, NewerLayout };

TEST_F(GamesStoreTest, DamagedFileIsMovedAsideAndAFreshStoreMade) {
  struct Case {
    const char* name;
    Damage damage;
  };
  const std::vector<Case> cases = {
      {"not a database", Damage::NotADatabase},
      {"damaged page", Damage::DamagedPage},
      {"another program's database", Damage::OtherProgramsDatabase},
      {"a newer layout", Damage::NewerLayout},
  };
  auto withSqlite = [&](const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dbFile().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  };
  auto damage = [&](Damage d) {
    switch (d) {
      case Damage::NotADatabase: writeFile(dbFile(), std::string(5000, 'x') + "this is not a database"); break;
      case Damage::DamagedPage: {
        fillStore();
        std::string bytes = readFile(dbFile());
        ASSERT_GT(bytes.size(), 3 * 4096u);
        for (size_t i = 4096; i < 3 * size_t{4096}; ++i) bytes[i] = static_cast<char>(0x5a);
        writeFile(dbFile(), bytes);
        break;
      }
      case Damage::OtherProgramsDatabase: withSqlite("CREATE TABLE other (x); INSERT INTO other VALUES (1);"); break;
      case Damage::NewerLayout: withSqlite("PRAGMA user_version = 7;"); break;
    }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    makeService();
    for (auto& p : movedAside(dataDir())) std::filesystem::remove(p);
    std::filesystem::remove(dbFile());
    damage(c.damage);
    makeService();
    const std::string before = readFile(dbFile());

    ASSERT_TRUE(signInInteractive()) << "a fresh store works";
    EXPECT_TRUE(scores("board").empty());
    const auto aside = movedAside(dataDir());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(readFile(aside[0]) == before) << "the damaged file is kept whole";
    ASSERT_FALSE(games().messages().empty());
    EXPECT_NE(games().messages().back().find("moved"), std::string::npos) << games().messages().back();

    // The fresh store is a good one: it opens again without complaint.
    ASSERT_TRUE(commit(open("new"), 1, "", bytesOf("n")));
    makeService();
    ASSERT_TRUE(signInSilently());
    EXPECT_TRUE(games().messages().empty());
    EXPECT_EQ(movedAside(dataDir()).size(), 1u);
  }
}

TEST_F(GamesStoreTest, GoodStoreIsNotTouched) {
  fillStore();
  ASSERT_TRUE(signInSilently());
  EXPECT_EQ(scores("board").size(), 50u);
  EXPECT_TRUE(movedAside(dataDir()).empty());
  EXPECT_TRUE(games().messages().empty());
}

TEST_F(GamesStoreTest, StoreUsesAWriteAheadLog) {
  ASSERT_TRUE(signInInteractive());
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(dbFile().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* s = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &s, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))), "wal");
  sqlite3_finalize(s);
  sqlite3_close(db);
}

TEST_F(GamesStoreTest, UnavailableStoreFailsEveryOperation) {
  // The store's folder cannot exist: a file stands where it should be.
  writeFile(dataDir() / "blocked", "a file");
  plat::games::LocalGamesService blocked(dataDir() / "blocked" / "games.sqlite", engine());
  tenring::testing::Answer<bool> signedIn;
  blocked.signInInteractive(signedIn.callback());
  settle(signedIn);
  EXPECT_FALSE(signedIn.get<0>());
  EXPECT_FALSE(blocked.isAuthenticated());
  EXPECT_FALSE(blocked.setPlayerName("x"));
  ASSERT_FALSE(blocked.messages().empty());
  EXPECT_NE(blocked.messages().back().find("cannot open"), std::string::npos) << blocked.messages().back();
}

TEST_F(GamesStoreTest, CrashBetweenWritesKeepsTheLastCommit) {
  // A second connection left open stands for a process killed with writes
  // in the log: the store must read back whole from the file and its log.
  ASSERT_TRUE(signInInteractive());
  ASSERT_TRUE(commit(open("slot"), 10, "kept", bytesOf("kept")));
  const std::string main = readFile(dbFile());
  const std::string wal = readFile(dbFile().string() + "-wal");
  makeService();  // closes the store cleanly (checkpoint)
  std::filesystem::remove(dbFile());
  writeFile(dbFile(), main);
  writeFile(dbFile().string() + "-wal", wal);
  std::filesystem::remove(dbFile().string() + "-shm");
  makeService();
  ASSERT_TRUE(signInSilently());
  auto meta = open("slot");
  EXPECT_EQ(meta.description, "kept");
  EXPECT_EQ(read(meta), bytesOf("kept"));
  EXPECT_TRUE(movedAside(dataDir()).empty());
}

}  // namespace
