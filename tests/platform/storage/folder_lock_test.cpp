// The data folder's lock: a second holder is refused with the folder named,
// the lock dies with its process, and a lock file left behind never blocks.
#include "platform/storage/folder_lock.hpp"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "tests/platform/storage/temp_dir.hpp"

namespace plat::storage::testing {
namespace {

class FolderLockTest : public TempDirTest {};

// A child process that takes the lock, says so through a pipe and then
// waits to be killed.
pid_t holdInChild(const std::filesystem::path& folder) {
  int ready[2];
  if (::pipe(ready) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(ready[0]);
    auto lock = FolderLock::acquire(folder);
    const char ok = lock ? 'y' : 'n';
    (void)!::write(ready[1], &ok, 1);
    for (;;) ::pause();
  }
  ::close(ready[1]);
  char ok = 0;
  (void)!::read(ready[0], &ok, 1);
  ::close(ready[0]);
  return ok == 'y' ? pid : -1;
}

void killAndReap(pid_t pid) {
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
}

TEST_F(FolderLockTest, ASecondHolderIsRefusedUntilTheFirstProcessDies) {
  const auto folder = path("data");
  const pid_t holder = holdInChild(folder);
  ASSERT_GT(holder, 0);

  std::string error;
  EXPECT_FALSE(FolderLock::acquire(folder, &error));
  EXPECT_NE(error.find(folder.string()), std::string::npos) << error;
  EXPECT_NE(error.find("process " + std::to_string(holder)), std::string::npos) << error;

  killAndReap(holder);
  // The lock file is still there; the lock is not.
  EXPECT_TRUE(std::filesystem::exists(folder / FolderLock::kFileName));
  EXPECT_TRUE(FolderLock::acquire(folder, &error)) << error;
}

TEST_F(FolderLockTest, OneProcessCannotHoldTheSameFolderTwice) {
  auto first = FolderLock::acquire(path("data"));
  ASSERT_TRUE(first);
  EXPECT_FALSE(FolderLock::acquire(path("data")));
  first.reset();
  EXPECT_TRUE(FolderLock::acquire(path("data")));
}

TEST_F(FolderLockTest, AStaleOrGarbledLockFileDoesNotBlock) {
  std::filesystem::create_directories(path("data"));
  std::ofstream(path("data") / FolderLock::kFileName) << "not a pid at all, and long enough to spill over";
  std::string error;
  auto lock = FolderLock::acquire(path("data"), &error);
  EXPECT_TRUE(lock) << error;
  EXPECT_EQ(slurp(path("data") / FolderLock::kFileName), std::to_string(::getpid()) + "\n");
}

TEST_F(FolderLockTest, AFolderThatCannotBeMadeIsReported) {
  std::ofstream(path("plain-file")) << "x";
  std::string error;
  EXPECT_FALSE(FolderLock::acquire(path("plain-file") / "data", &error));
  EXPECT_NE(error.find("plain-file"), std::string::npos) << error;
}

}  // namespace
}  // namespace plat::storage::testing
