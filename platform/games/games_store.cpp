#include "platform/games/games_store.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <ctime>
#include <set>

#include "platform/core/log.hpp"

namespace plat::games {

namespace {

constexpr int kSchemaVersion = 1;

constexpr const char* kSchema = R"sql(
CREATE TABLE player (
  slot INTEGER PRIMARY KEY CHECK (slot = 1),
  id TEXT NOT NULL,
  name TEXT NOT NULL,
  signed_out INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE achievements (
  id TEXT PRIMARY KEY,
  percent REAL NOT NULL,
  completed INTEGER NOT NULL,
  unlocked_ms INTEGER
);
CREATE TABLE scores (
  seq INTEGER PRIMARY KEY AUTOINCREMENT,
  board TEXT NOT NULL,
  score INTEGER NOT NULL,
  reported_ms INTEGER NOT NULL
);
CREATE INDEX scores_by_rank ON scores (board, score DESC, reported_ms, seq);
CREATE TABLE saved_games (
  filename TEXT NOT NULL,
  revision INTEGER NOT NULL,
  description TEXT NOT NULL,
  played_seconds REAL NOT NULL,
  modified_ms INTEGER NOT NULL,
  data BLOB NOT NULL,
  PRIMARY KEY (filename, revision)
);
PRAGMA user_version = 1;
)sql";

bool isDamage(int rc) {
  return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

std::string timestampForName() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

SavedGameMeta metaFrom(sql::Statement& s) {
  SavedGameMeta m;
  m.filename = s.text(0);
  m.revision = s.integer(1);
  m.description = s.text(2);
  m.playedSeconds = s.real(3);
  m.modifiedMs = s.integer(4);
  return m;
}

}  // namespace

GamesStore::GamesStore(std::filesystem::path file) : file_(std::move(file)) {}

void GamesStore::message(std::string text) {
  logWarning("games store: " + text);
  messages_.push_back(std::move(text));
}

bool GamesStore::failed(const char* what) {
  message(std::string(what) + ": " + db_.errorMessage());
  return false;
}

std::nullopt_t GamesStore::failedNone(const char* what) {
  failed(what);
  return std::nullopt;
}

bool GamesStore::open() {
  if (db_.isOpen()) return true;
  std::error_code ec;
  std::filesystem::create_directories(file_.parent_path(), ec);
  Result<void> opened = tryOpen();
  if (!opened && opened.error().is(OpenFault::Damaged)) {
    db_.close();
    if (!moveAside(opened.error().why)) return false;
    opened = tryOpen();
  }
  if (!opened) {
    db_.close();
    message(Error("cannot open", file_.string(), opened.error().message()).message());
    return false;
  }
  return true;
}

Result<void> GamesStore::tryOpen() {
  auto fault = [](int rc) { return isDamage(rc) ? OpenFault::Damaged : OpenFault::Failed; };
  if (const int rc = db_.open(file_); rc != SQLITE_OK) return Error::because(sqlite3_errstr(rc), fault(rc));
  auto stepFailed = [&](int rc) { return Error::because(db_.errorMessage(), fault(rc)); };
  // Only reads until the file is known to be ours: a file that is moved
  // aside must be kept exactly as it was found.
  {
    sql::Statement check(db_, "PRAGMA quick_check");
    std::string verdict = check.next() ? check.text(0) : std::string();
    if (!check.ok()) return stepFailed(check.resultCode());
    if (verdict != "ok") return Error::because("its integrity check says: " + verdict, OpenFault::Damaged);
  }

  int64_t version = 0, tables = 0;
  {
    sql::Statement v(db_, "PRAGMA user_version");
    if (v.next()) version = v.integer(0);
    sql::Statement t(db_, "SELECT count(*) FROM sqlite_schema");
    if (t.next()) tables = t.integer(0);
    if (!v.ok() || !t.ok()) return stepFailed(v.ok() ? t.resultCode() : v.resultCode());
  }
  if (version != kSchemaVersion && (version != 0 || tables != 0))
    return Error::because(version == 0 ? "it holds tables that are not a games store's"
                                       : "its layout " + std::to_string(version) + " is not this version's (" +
                                             std::to_string(kSchemaVersion) + ")",
                          OpenFault::Damaged);
  if (const int rc = db_.exec("PRAGMA journal_mode = WAL"); rc != SQLITE_OK) return stepFailed(rc);
  if (const int rc = db_.exec("PRAGMA synchronous = FULL"); rc != SQLITE_OK) return stepFailed(rc);
  if (version == kSchemaVersion) return {};
  sql::Transaction tx(db_);
  if (!tx.began() || db_.exec(kSchema) != SQLITE_OK || !tx.commit())
    return Error("cannot create the tables", "", db_.errorMessage(), OpenFault::Failed);
  return {};
}

bool GamesStore::moveAside(const std::string& why) {
  const std::string stamp = timestampForName();
  std::filesystem::path aside;
  for (int n = 0;; ++n) {
    aside = file_;
    aside += ".damaged-" + stamp + (n ? "-" + std::to_string(n) : "");
    if (!std::filesystem::exists(aside)) break;
  }
  std::error_code ec;
  std::filesystem::rename(file_, aside, ec);
  if (ec) {
    message("the store " + file_.string() + " is damaged (" + why + ") and cannot be moved aside: " + ec.message());
    return false;
  }
  // The log files belong to the damaged file; left behind, SQLite would
  // replay them into the fresh one.
  for (const char* companion : {"-wal", "-shm", "-journal"}) {
    std::filesystem::path from = file_, to = aside;
    from += companion;
    to += companion;
    if (std::filesystem::exists(from)) std::filesystem::rename(from, to, ec);
  }
  message("the store " + file_.string() + " was damaged (" + why + "); it was moved to " + aside.string() +
          " and a fresh one was made");
  return true;
}

std::optional<GamesStore::Player> GamesStore::player() {
  sql::Statement s(db_, "SELECT id, name, signed_out FROM player WHERE slot = 1");
  if (!s.next()) {
    if (!s.ok()) failed("reading the player");
    return std::nullopt;
  }
  return Player{s.text(0), s.text(1), s.integer(2) != 0};
}

bool GamesStore::createPlayer(const std::string& id, const std::string& name) {
  sql::Statement s(db_, "INSERT OR IGNORE INTO player (slot, id, name, signed_out) VALUES (1, ?1, ?2, 0)");
  s.bind(1, id).bind(2, name);
  if (!s.run()) return failed("making the player");
  return sqlite3_changes(db_.handle()) == 1;
}

bool GamesStore::setPlayerName(const std::string& name) {
  sql::Statement s(db_, "UPDATE player SET name = ?1 WHERE slot = 1");
  s.bind(1, name);
  if (!s.run()) return failed("renaming the player");
  return sqlite3_changes(db_.handle()) == 1;
}

bool GamesStore::setSignedOut(bool signedOut) {
  sql::Statement s(db_, "UPDATE player SET signed_out = ?1 WHERE slot = 1");
  s.bind(1, int64_t{signedOut ? 1 : 0});
  return s.run() || failed("signing out");
}

bool GamesStore::reportProgress(const std::string& id, double percent, int64_t nowMs) {
  sql::Statement s(db_,
                   "INSERT INTO achievements (id, percent, completed, unlocked_ms) "
                   "VALUES (?1, ?2, ?2 >= 100, CASE WHEN ?2 >= 100 THEN ?3 END) "
                   "ON CONFLICT (id) DO UPDATE SET "
                   "percent = max(percent, excluded.percent), "
                   "completed = completed OR excluded.completed, "
                   "unlocked_ms = coalesce(unlocked_ms, excluded.unlocked_ms)");
  s.bind(1, id).bind(2, percent).bind(3, nowMs);
  return s.run() || failed("storing achievement progress");
}

std::vector<AchievementState> GamesStore::achievements() {
  std::vector<AchievementState> out;
  sql::Statement s(db_, "SELECT id, completed, percent FROM achievements ORDER BY id");
  while (s.next()) out.push_back({s.text(0), s.integer(1) != 0, s.real(2)});
  if (!s.ok()) failed("reading achievements");
  return out;
}

bool GamesStore::addScore(const std::string& boardId, int64_t score, int64_t nowMs) {
  sql::Transaction tx(db_);
  if (!tx.began()) return failed("storing a score");
  sql::Statement add(db_, "INSERT INTO scores (board, score, reported_ms) VALUES (?1, ?2, ?3)");
  add.bind(1, boardId).bind(2, score).bind(3, nowMs);
  if (!add.run()) return failed("storing a score");
  sql::Statement trim(db_,
                      "DELETE FROM scores WHERE board = ?1 AND seq NOT IN "
                      "(SELECT seq FROM scores WHERE board = ?1 ORDER BY score DESC, reported_ms, seq LIMIT ?2)");
  trim.bind(1, boardId).bind(2, int64_t{kScoresKept});
  if (!trim.run()) return failed("trimming a leaderboard");
  return tx.commit() || failed("storing a score");
}

std::vector<ScoreEntry> GamesStore::scores(const std::string& boardId, const std::string& playerName) {
  std::vector<ScoreEntry> out;
  sql::Statement s(db_, "SELECT score FROM scores WHERE board = ?1 ORDER BY score DESC, reported_ms, seq");
  s.bind(1, boardId);
  while (s.next()) out.push_back({playerName, s.integer(0), static_cast<int>(out.size()) + 1});
  if (!s.ok()) failed("reading a leaderboard");
  return out;
}

std::vector<std::string> GamesStore::boards() {
  std::vector<std::string> out;
  sql::Statement s(db_, "SELECT DISTINCT board FROM scores ORDER BY board");
  while (s.next()) out.push_back(s.text(0));
  if (!s.ok()) failed("reading the leaderboards");
  return out;
}

std::vector<SavedGameMeta> GamesStore::savedGames() {
  std::vector<SavedGameMeta> out;
  std::set<std::string> seen;
  sql::Statement s(db_,
                   "SELECT filename, revision, description, played_seconds, modified_ms FROM saved_games "
                   "ORDER BY modified_ms DESC, revision DESC");
  while (s.next()) {
    SavedGameMeta m = metaFrom(s);
    if (seen.insert(m.filename).second) out.push_back(std::move(m));
  }
  if (!s.ok()) failed("listing saved games");
  return out;
}

std::optional<SavedGameMeta> GamesStore::openSavedGame(const std::string& filename, int64_t nowMs) {
  sql::Transaction tx(db_);
  if (!tx.began()) return failedNone("opening a saved game");
  std::optional<SavedGameMeta> kept;
  {
    // Scoped: a statement still on a row would keep the commit from going through.
    sql::Statement pick(db_,
                        "SELECT filename, revision, description, played_seconds, modified_ms FROM saved_games "
                        "WHERE filename = ?1 ORDER BY played_seconds DESC, modified_ms DESC, revision DESC LIMIT 1");
    pick.bind(1, filename);
    if (pick.next()) kept = metaFrom(pick);
    if (!pick.ok()) return failedNone("opening a saved game");
  }

  if (kept) {
    sql::Statement drop(db_, "DELETE FROM saved_games WHERE filename = ?1 AND revision <> ?2");
    drop.bind(1, filename).bind(2, kept->revision);
    if (!drop.run()) return failedNone("resolving a saved-game conflict");
  } else {
    kept = SavedGameMeta{filename, "", 0, nowMs, 1};
    sql::Statement make(db_,
                        "INSERT INTO saved_games (filename, revision, description, played_seconds, modified_ms, data) "
                        "VALUES (?1, 1, '', 0, ?2, zeroblob(0))");
    make.bind(1, filename).bind(2, nowMs);
    if (!make.run()) return failedNone("making a saved game");
  }
  if (!tx.commit()) return failedNone("opening a saved game");
  return kept;
}

std::optional<Bytes> GamesStore::readSavedGame(const SavedGameMeta& meta) {
  sql::Statement s(db_, "SELECT data FROM saved_games WHERE filename = ?1 AND revision = ?2");
  s.bind(1, meta.filename).bind(2, meta.revision);
  if (s.next()) return s.blob(0);
  if (!s.ok()) failed("reading a saved game");
  return std::nullopt;
}

// Two saves within one millisecond must still be told apart by their time,
// so a save's stamp is later than every stamp before it.
int64_t GamesStore::nextModifiedStamp(int64_t nowMs) {
  sql::Statement s(db_, "SELECT MAX(modified_ms) FROM saved_games");
  if (s.next()) nowMs = std::max(nowMs, s.integer(0) + 1);
  return nowMs;
}

bool GamesStore::commitSavedGame(const SavedGameMeta& meta, double playedSeconds, const std::string& description,
                                 ByteView data, int64_t nowMs) {
  if (meta.revision <= 0) return false;
  sql::Transaction tx(db_);
  if (!tx.began()) return failed("saving a game");
  nowMs = nextModifiedStamp(nowMs);
  std::vector<int64_t> revisions;
  {
    sql::Statement s(db_, "SELECT revision FROM saved_games WHERE filename = ?1");
    s.bind(1, meta.filename);
    while (s.next()) revisions.push_back(s.integer(0));
    if (!s.ok()) return failed("saving a game");
  }
  if (revisions.empty()) return false;  // deleted since it was opened

  if (revisions.size() == 1 && revisions[0] == meta.revision) {
    sql::Statement s(db_,
                     "UPDATE saved_games SET revision = revision + 1, description = ?3, played_seconds = ?4, "
                     "modified_ms = ?5, data = ?6 WHERE filename = ?1 AND revision = ?2");
    s.bind(1, meta.filename).bind(2, meta.revision).bind(3, description).bind(4, playedSeconds).bind(5, nowMs);
    s.bindBlob(6, data);
    if (!s.run()) return failed("saving a game");
  } else {
    // Someone wrote since this version was opened: keep both for the next
    // open to choose from.
    const int64_t next = *std::max_element(revisions.begin(), revisions.end()) + 1;
    sql::Statement s(db_,
                     "INSERT INTO saved_games (filename, revision, description, played_seconds, modified_ms, data) "
                     "VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    s.bind(1, meta.filename).bind(2, next).bind(3, description).bind(4, playedSeconds).bind(5, nowMs);
    s.bindBlob(6, data);
    if (!s.run()) return failed("saving a game");
  }
  return tx.commit() || failed("saving a game");
}

bool GamesStore::deleteSavedGame(const std::string& filename) {
  sql::Statement s(db_, "DELETE FROM saved_games WHERE filename = ?1");
  s.bind(1, filename);
  if (!s.run()) return failed("deleting a saved game");
  return sqlite3_changes(db_.handle()) > 0;
}

}  // namespace plat::games
