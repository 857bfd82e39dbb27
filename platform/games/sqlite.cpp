#include "platform/games/sqlite.hpp"

#include <sqlite3.h>

namespace plat::games::sql {

int Database::open(const std::filesystem::path& file) {
  close();
  const int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    close();
    return rc;
  }
  sqlite3_extended_result_codes(db_, 0);
  sqlite3_busy_timeout(db_, 2000);
  return SQLITE_OK;
}

void Database::close() {
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

int Database::exec(const char* constantSql) {
  if (!db_) return SQLITE_MISUSE;
  return sqlite3_exec(db_, constantSql, nullptr, nullptr, nullptr);
}

std::string Database::errorMessage() const {
  return db_ ? sqlite3_errmsg(db_) : "the database is not open";
}

Statement::Statement(Database& db, const char* constantSql) {
  if (!db.handle()) {
    rc_ = SQLITE_MISUSE;
    return;
  }
  note(sqlite3_prepare_v2(db.handle(), constantSql, -1, &stmt_, nullptr));
}

Statement::~Statement() {
  sqlite3_finalize(stmt_);
}

void Statement::note(int rc) {
  if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE && rc_ == 0) rc_ = rc;
}

Statement& Statement::bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT: SQLite copies the text, so it may be a temporary.
  if (stmt_) note(sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
  return *this;
}

Statement& Statement::bind(int index, int64_t value) {
  if (stmt_) note(sqlite3_bind_int64(stmt_, index, value));
  return *this;
}

Statement& Statement::bind(int index, double value) {
  if (stmt_) note(sqlite3_bind_double(stmt_, index, value));
  return *this;
}

Statement& Statement::bindBlob(int index, ByteView bytes) {
  if (!stmt_) return *this;
  // A blob bound from a null pointer would be SQL NULL, not an empty blob.
  if (bytes.empty())
    note(sqlite3_bind_zeroblob(stmt_, index, 0));
  else
    note(sqlite3_bind_blob64(stmt_, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT));
  return *this;
}

bool Statement::next() {
  if (!ok()) return false;
  const int rc = sqlite3_step(stmt_);
  note(rc);
  return rc == SQLITE_ROW;
}

bool Statement::run() {
  while (next()) {
  }
  return ok();
}

std::string Statement::text(int column) const {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  const int n = sqlite3_column_bytes(stmt_, column);
  return p ? std::string(p, static_cast<size_t>(n)) : std::string();
}

int64_t Statement::integer(int column) const {
  return sqlite3_column_int64(stmt_, column);
}

double Statement::real(int column) const {
  return sqlite3_column_double(stmt_, column);
}

Bytes Statement::blob(int column) const {
  const auto* p = static_cast<const uint8_t*>(sqlite3_column_blob(stmt_, column));
  const int n = sqlite3_column_bytes(stmt_, column);
  return p ? Bytes(p, p + n) : Bytes();
}

Transaction::Transaction(Database& db) : db_(db) {
  began_ = db_.exec("BEGIN IMMEDIATE") == SQLITE_OK;
}

Transaction::~Transaction() {
  if (began_ && !done_) db_.exec("ROLLBACK");
}

bool Transaction::commit() {
  if (!began_ || done_) return false;
  done_ = true;
  if (db_.exec("COMMIT") == SQLITE_OK) return true;
  db_.exec("ROLLBACK");
  return false;
}

}  // namespace plat::games::sql
