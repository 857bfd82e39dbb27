/*
 * Runs the rounds of the kill test and counts the loads that fell behind a reported save. Each
 * round loads the profile, starts a child on the same folder, kills it after a random delay and
 * reads its reports from a pipe. The highest value ever reported, lastCompleted, carries over from
 * round to round and is what the next load is held against. A loss is counted and the run goes on,
 * while a pipe, start or child that fails ends it early with a message in failure.
 */
#include "tests/support/save_kill/save_kill.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "data/tq_file_manager.hpp"
#include "data/user_data.hpp"
#include "platform/core/engine.hpp"

extern char** environ;

namespace tenring::testing {

namespace {

// Reads every value the child reported until it is gone; the largest one.
int64_t drain(int fd, int& count) {
  // Stays -1 when nothing was reported, which is also the value of the child's opening line.
  int64_t last = -1;
  char buffer[4096];
  std::string pending;
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    // A signal can interrupt the read before any data comes; that is not the end of the reports.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    pending.append(buffer, static_cast<std::size_t>(n));
  }
  // Lines are split only after the end, because one may be spread over two reads. A last line
  // without its newline is ignored.
  std::size_t start = 0;
  for (std::size_t nl; (nl = pending.find('\n', start)) != std::string::npos; start = nl + 1) {
    last = std::max<int64_t>(last, std::stoll(pending.substr(start, nl - start)));
    ++count;
  }
  return last;
}

}  // namespace

void useKillTestCipher() {
  TqFileManager::useCipher(SaveCipher::FromText("kill-key", "kill-ivv"));
  TqFileManager::useResources([](const std::string&) { return std::nullopt; });
}

int loadCoins(const std::filesystem::path& folder) {
  plat::EngineOptions options;
  options.dataDir = folder;
  options.configDir = folder;
  options.seed = 1;
  plat::Engine engine(options);
  useKillTestCipher();
  auto user = TqFileManager::readFileBodyT<UserData>("userData");
  return user ? user->Coin() : -1;
}

KillRunResult runKillLoop(const KillRunOptions& o) {
  KillRunResult result;
  std::filesystem::create_directories(o.folder);
  std::mt19937 random(o.seed);
  std::uniform_int_distribution<int> delay(0, o.maxDelayMicros);
  int64_t lastCompleted = -1;
  for (int round = 0; round < o.kills; ++round) {
    const int loaded = loadCoins(o.folder);
    if (loaded < lastCompleted) {
      ++result.losses;
      if (result.firstLoss.empty())
        result.firstLoss = "round " + std::to_string(round) + ": loaded " + std::to_string(loaded) +
                           " after the save of " + std::to_string(lastCompleted) + " completed";
    }
    // A kill between a save and its report leaves loaded ahead: loaded 41 with 40 reported starts
    // the next child at 42. With no profile yet both are -1 and the first value is 0.
    const int64_t start = std::max<int64_t>(loaded, lastCompleted) + 1;

    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
      result.failure = std::string("pipe: ") + std::strerror(errno);
      return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copy on standard output survives the exec, while the close-on-exec originals do not.
    // Once the parent closes its own write end, the child's death ends the pipe and drain returns.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    const std::string childPath = o.child.string(), folder = o.folder.string(), from = std::to_string(start);
    std::vector<char*> argv = {const_cast<char*>(childPath.c_str()), const_cast<char*>(folder.c_str()),
                               const_cast<char*>(from.c_str()), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, childPath.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (spawned != 0) {
      ::close(pipeFds[0]);
      result.failure = "cannot start " + childPath + ": " + std::strerror(spawned);
      return result;
    }
    // Wait for the child to announce it is saving, so the kill lands among
    // saves rather than during its start.
    pollfd ready{pipeFds[0], POLLIN, 0};
    ::poll(&ready, 1, 5000);
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    int reported = 0;
    const int64_t last = drain(pipeFds[0], reported);
    ::close(pipeFds[0]);
    // The first line only says the child started.
    result.saves += std::max(0, reported - 1);
    if (last > lastCompleted) lastCompleted = last;
    // A child that exits, say because it could not take the folder's lock, was not killed, so the
    // round proves nothing.
    if (!WIFSIGNALED(status)) {
      result.failure = "the child ended by itself (status " + std::to_string(status) + ")";
      return result;
    }
    ++result.kills;
  }
  // Each round checks the kill before it, so the last kill needs a load of its own.
  const int loaded = loadCoins(o.folder);
  if (loaded < lastCompleted) {
    ++result.losses;
    if (result.firstLoss.empty())
      result.firstLoss = "at the end: loaded " + std::to_string(loaded) + " after the save of " +
                         std::to_string(lastCompleted) + " completed";
  }
  return result;
}

}  // namespace tenring::testing
