#pragma once
// One running game per data folder. Two processes saving into the same
// folder would tear each other's save files (the copy file has a fixed
// name), so the executable holds an advisory lock on the folder for as long
// as it runs. The lock is the operating system's (flock on a file in the
// folder): it goes away with the process however the process ends, so a
// lock file left behind by a crash never blocks the next start.
#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/result/result.hpp"

namespace plat::storage {

class FolderLock {
 public:
  // The file in the folder that carries the lock; it holds the process id
  // of the holder, for the message a refused process prints.
  static constexpr const char* kFileName = ".tenring.lock";

  // Why the lock was refused.
  enum class Fault { InUse, Unavailable };

  // Takes the lock on `folder`, creating the folder when it is missing. An
  // error naming the folder and the reason when another process holds it
  // (InUse) or the lock file cannot be made (Unavailable).
  static Result<FolderLock> acquire(const std::filesystem::path& folder);

  FolderLock(FolderLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  FolderLock& operator=(FolderLock&& other) noexcept;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock();

 private:
  explicit FolderLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace plat::storage
