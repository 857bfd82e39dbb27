#pragma once
// The file layer. Game code reaches the disk only through FileSystem, so tests
// can swap in FaultyFileSystem and break any single step of a write protocol.
#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/result/result.hpp"
#include "platform/crypto/bytes.hpp"

namespace plat::storage {

// Every operation reports failure by its result: an error naming the
// operation, the path and the cause.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // The whole file; nullopt when it cannot be opened or read.
  virtual Result<Bytes> readAll(const std::filesystem::path& path) = 0;

  // Creates or truncates `path`, writes `data` and flushes it to the device
  // (fsync) before returning. On failure the file may hold any prefix of
  // `data`; callers that must not lose the old contents use writeAtomically.
  virtual Result<void> writeAll(const std::filesystem::path& path, ByteView data) = 0;

  // Removes a file. A path that does not exist counts as removed.
  virtual Result<void> remove(const std::filesystem::path& path) = 0;

  // Renames `from` to `to`, replacing `to` if it exists, then flushes the
  // parent directories so that the rename survives a power cut.
  virtual Result<void> rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;

  // False also when the answer cannot be found out (for example, no permission).
  virtual bool exists(const std::filesystem::path& path) = 0;

  // Creates `path` and its missing parents; a success when it exists
  // afterwards.
  virtual Result<void> createDirectories(const std::filesystem::path& path) = 0;
};

// The process's real file system (POSIX). Safe to use from any thread.
FileSystem& realFileSystem();

// The whole of a file on the real file system, read in one call where the
// system allows; an error when it cannot be opened or read. For the data
// files that the engine reads at start-up (scenes, templates, pictures):
// what goes through FileSystem for the sake of tests keeps doing so.
Result<Bytes> readFile(const std::filesystem::path& path);
Result<std::string> readTextFile(const std::filesystem::path& path);

// Replaces `path` with `data` so that a crash at any moment leaves either the
// old file or the new one whole: writes path + ".tmp" (flushed), renames it
// over `path` and flushes the directory. On an error the temporary is
// removed (as far as removing is possible) and `path` holds its old
// contents; the one exception is a rename that took place but whose
// directory flush failed, where `path` already holds the new contents.
Result<void> writeAtomically(FileSystem& fs, const std::filesystem::path& path, ByteView data);

// The temporary that writeAtomically uses for `path`.
std::filesystem::path temporaryPathFor(const std::filesystem::path& path);

}  // namespace plat::storage
