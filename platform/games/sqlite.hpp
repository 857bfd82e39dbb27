#pragma once
// Thin owners of SQLite handles. Values reach SQL only through bound
// parameters; statement text is always a constant of the program.
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/crypto/bytes.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace plat::games::sql {

class Database {
 public:
  Database() = default;
  ~Database() { close(); }
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Opens or creates the file. On failure returns the SQLite result code
  // (and the handle is closed); SQLITE_OK (0) on success.
  int open(const std::filesystem::path& file);
  void close();
  bool isOpen() const { return db_ != nullptr; }
  sqlite3* handle() const { return db_; }

  // Runs constant statements (several may be separated by ';'). Returns the
  // SQLite result code of the first failure, or 0.
  int exec(const char* constantSql);
  // The message of the last failure on this connection.
  std::string errorMessage() const;

 private:
  sqlite3* db_ = nullptr;
};

class Statement {
 public:
  // Prepares `constantSql`; ok() tells whether that worked.
  Statement(Database& db, const char* constantSql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool ok() const { return stmt_ != nullptr && rc_ == 0; }
  // The first failing result code of preparing, binding or stepping; 0 if none.
  int resultCode() const { return rc_; }

  // Parameters are numbered from 1. A failed bind makes ok() false.
  Statement& bind(int index, std::string_view text);
  Statement& bind(int index, int64_t value);
  Statement& bind(int index, double value);
  Statement& bindBlob(int index, ByteView bytes);

  // One step: true while a row is ready; false when done or on failure
  // (ok() then tells which).
  bool next();
  // Steps to the end; true when the statement completed.
  bool run();

  std::string text(int column) const;
  int64_t integer(int column) const;
  double real(int column) const;
  Bytes blob(int column) const;

 private:
  void note(int rc);
  sqlite3_stmt* stmt_ = nullptr;
  int rc_ = 0;
};

// BEGIN IMMEDIATE on construction; rolled back on destruction unless
// committed, so an early return leaves the store as it was.
class Transaction {
 public:
  explicit Transaction(Database& db);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  bool began() const { return began_; }
  bool commit();

 private:
  Database& db_;
  bool began_ = false;
  bool done_ = false;
};

}  // namespace plat::games::sql
