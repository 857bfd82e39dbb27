#pragma once
// Stored preferences: a small persistent map from text keys to 32-bit
// integers, 32-bit floats and strings, kept in one JSON file.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/storage/file_system.hpp"

namespace plat::storage {

// The file holds one object:
//
//   {
//     "version": 1,
//     "entries": {
//       "fps":         {"i": 60},
//       "musicVolume": {"f": 0.800000011920929},
//       "language":    {"s": "english"}
//     }
//   }
//
// Each entry is an object with exactly one member naming its kind: "i" an
// integer within the 32-bit signed range, "f" a number (written with enough
// digits to give back the same float) or one of the strings "NaN", "Infinity",
// "-Infinity", "s" a string. Keys and strings are UTF-8 JSON text; other
// top-level members are ignored. Anything else (not JSON, not an object, no
// version 1, no "entries" object, an entry of another shape) makes the file
// damaged.
//
// Keys are arbitrary UTF-8 text. Text that is not well-formed UTF-8 (in a key
// or a string value) is taken in its lossy-decoded form, every ill-formed
// sequence becoming U+FFFD, both when storing and when looking up, so such a
// key still finds its entry.
//
// Not thread-safe: the engine uses it from the main thread.
class PreferenceStore {
 public:
  // `fs` must outlive the store. Nothing is read until load().
  explicit PreferenceStore(std::filesystem::path file, FileSystem& fs = realFileSystem());

  // Replaces the entries with the file's. A missing file gives no entries and
  // no warning. A file that is damaged or cannot be read is moved aside to
  // <file>.damaged-YYYYMMDD-HHMMSS (local time; "-2", "-3"... added if taken),
  // never deleted, and the store starts empty; the returned fault, to be
  // given as a warning, says what was wrong and where the file went. If even
  // the move fails, the fault says so and the next save() tries again before
  // writing, so the damaged file is never overwritten. Leaves the store
  // clean (not dirty).
  std::optional<Error> load();

  bool hasKey(std::string_view key) const;
  // A missing key, or one stored with another kind, gives `def`.
  std::int32_t getInt(std::string_view key, std::int32_t def = 0) const;
  float getFloat(std::string_view key, float def = 0) const;
  std::string getString(std::string_view key, std::string_view def = {}) const;

  // Setting a key replaces its value and kind. Storing what is already there
  // (same kind, same bits) changes nothing and leaves the store clean.
  void setInt(std::string_view key, std::int32_t value);
  void setFloat(std::string_view key, float value);
  void setString(std::string_view key, std::string_view value);
  void deleteKey(std::string_view key);
  void deleteAll();

  // Writes the entries through writeAtomically when they changed since the
  // last load or save (creating the folder if needed); a success at once
  // when nothing changed. On an error the file keeps its previous contents
  // and the store stays dirty so a later save retries.
  Result<void> save();
  bool dirty() const { return dirty_; }

  const std::filesystem::path& file() const { return file_; }

 private:
  using Value = std::variant<std::int32_t, float, std::string>;

  const Value* find(std::string_view key) const;
  void put(std::string_view key, Value value);
  // Moves the unusable file aside; the fault to report either way.
  Error moveDamagedAside(const std::string& reason);

  std::filesystem::path file_;
  FileSystem& fs_;
  std::map<std::string, Value, std::less<>> entries_;
  bool dirty_ = false;
  // The file on disk is damaged and still in place: save must move it first.
  bool damagedInPlace_ = false;
};

}  // namespace plat::storage
