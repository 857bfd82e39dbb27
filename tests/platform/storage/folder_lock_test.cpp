// The data folder's lock: a second holder is refused with the folder named,
// the lock dies with its process, and a lock file left behind never blocks.
#include "platform/storage/folder_lock.hpp"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "tests/platform/storage/temp_dir.hpp"
#include "tests/support/result_assertions.hpp"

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

  auto refused = FolderLock::acquire(folder);
  ASSERT_FALSE(refused);
  EXPECT_TRUE(refused.error().is(FolderLock::Fault::InUse));
  const std::string error = refused.error().message();
  EXPECT_NE(error.find(folder.string()), std::string::npos) << error;
  EXPECT_NE(error.find("process " + std::to_string(holder)), std::string::npos) << error;

  killAndReap(holder);
  // The lock file is still there; the lock is not.
  EXPECT_TRUE(std::filesystem::exists(folder / FolderLock::kFileName));
  EXPECT_OK(FolderLock::acquire(folder));
}

TEST_F(FolderLockTest, OneProcessCannotHoldTheSameFolderTwice) {
  {
    auto first = FolderLock::acquire(path("data"));
    ASSERT_TRUE(first);
    EXPECT_FALSE(FolderLock::acquire(path("data")));
  }
  EXPECT_OK(FolderLock::acquire(path("data")));
}

TEST_F(FolderLockTest, AStaleOrGarbledLockFileDoesNotBlock) {
  std::filesystem::create_directories(path("data"));
  std::ofstream(path("data") / FolderLock::kFileName) << "not a pid at all, and long enough to spill over";
  auto lock = FolderLock::acquire(path("data"));
  EXPECT_OK(lock);
  EXPECT_EQ(slurp(path("data") / FolderLock::kFileName), std::to_string(::getpid()) + "\n");
}

TEST_F(FolderLockTest, AFolderThatCannotBeMadeIsReported) {
  std::ofstream(path("plain-file")) << "x";
  auto refused = FolderLock::acquire(path("plain-file") / "data");
  ASSERT_FALSE(refused);
  EXPECT_TRUE(refused.error().is(FolderLock::Fault::Unavailable));
  EXPECT_NE(refused.error().message().find("plain-file"), std::string::npos) << refused.error().message();
}

}  // namespace
}  // namespace plat::storage::testing
