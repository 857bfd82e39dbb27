#pragma once
// The kill test of the save protocol: a child process saves the profile in
// a loop with a rising coin count and reports every save that completed;
// the parent kills it with SIGKILL at a random moment, loads the profile as
// the game does and checks that it is no older than the last completed save.
// The next child starts from what was loaded, so damage accumulates across
// rounds just as it would across a player's crashes.
#include <cstdint>
#include <filesystem>
#include <string>

namespace tenring::testing {

struct KillRunResult {
  int kills = 0;
  int saves = 0;          // completed saves reported by the children
  int losses = 0;         // loads older than the last completed save
  std::string firstLoss;  // what the first loss looked like
  std::string failure;    // set when the run itself could not go on
};

struct KillRunOptions {
  std::filesystem::path child;   // the save_kill_child executable
  std::filesystem::path folder;  // the data folder, made if missing
  int kills = 100;
  uint32_t seed = 1;
  int maxDelayMicros = 20000;  // the kill comes after 0 to this many microseconds
};

KillRunResult runKillLoop(const KillRunOptions& options);

// The coins of the profile that the game would load from `folder`, with a
// fresh engine and the test cipher; -1 when nothing loads. The load may
// recover an interrupted save's copy, as the game's would.
int loadCoins(const std::filesystem::path& folder);

// The cipher both sides use, so that no configuration is needed.
void useKillTestCipher();

}  // namespace tenring::testing
