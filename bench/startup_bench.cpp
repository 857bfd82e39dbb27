// Start-up of the game as a whole process: from the start of the executable
// to the first frame in which the title takes a tap, headless, and the
// process's peak memory. Each iteration runs
//
//   tenring --headless --data-dir <new folder> [--scene S] --script <file>
//
// with the script "waitfor TARGET TIMEOUT" then "quit", and times it from
// the spawn to the child's exit; its peak resident memory comes from wait4.
// From the game's own start scene the script first plays the start screen
// as a new player does: the start button once it shows, then OK on the
// games service's name prompt.
// An iteration whose child exits with another code than 0 fails.
//
// Options (after Google Benchmark's own), or the environment variables:
//   --scene=NAME     TENRING_BENCH_SCENE    the scene to start (default: the
//                                           executable's own start scene)
//   --target=PATH    TENRING_BENCH_TARGET   the object that must take a tap
//                                           (default Canvas/UIAnchor/titleMenu/Airgun)
//   --timeout=S      TENRING_BENCH_TIMEOUT  seconds of game frames the script
//                                           waits for it (default 20)
//   --tenring=FILE   TENRING_BENCH_EXE      the executable (default: the build's)
// The aim is at most 0.3 s and 150 MB: the label says whether a run met it.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

struct Options {
  std::string executable = TENRING_EXECUTABLE;
  std::string scene;  // empty: the executable's start scene
  std::string target = "Canvas/UIAnchor/titleMenu/Airgun";
  std::string timeout = "20";
};

Options& options() {
  static Options o;
  return o;
}

constexpr double kAimSeconds = 0.3;
constexpr double kAimMegabytes = 150;

std::string slurp(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A temporary folder, removed again at the end of the scope.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tenring-startup-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  bool ok() const { return !path_.empty(); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

struct ChildRun {
  bool started = false;
  int exitCode = -1;
  double seconds = 0;
  long peakKilobytes = 0;
  std::string err;
};

// Runs the executable once on the fresh folder, timing it from the spawn to
// its exit.
ChildRun runOnce(const std::filesystem::path& folder) {
  const Options& o = options();
  const std::filesystem::path script = folder / "startup.txt";
  std::ofstream out(script);
  if (o.scene.empty())
    out << "waitfor Canvas/start/StartButton " << o.timeout
        << "\ntap Canvas/start/StartButton\nwait 0.5\ntap 456 747  # the name prompt's OK\n";
  out << "waitfor \"" << o.target << "\" " << o.timeout << "\nquit\n";
  out.close();
  std::vector<std::string> argv = {o.executable, "--headless", "--data-dir", (folder / "data").string()};
  if (!o.scene.empty()) argv.insert(argv.end(), {"--scene", o.scene});
  argv.insert(argv.end(), {"--script", script.string()});
  std::vector<char*> cargv;
  for (std::string& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);

  const std::string outFile = (folder / "out.txt").string(), errFile = (folder / "err.txt").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

  ChildRun run;
  pid_t pid = 0;
  const auto start = std::chrono::steady_clock::now();
  const int rc = posix_spawn(&pid, cargv[0], &actions, nullptr, cargv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    run.err = "cannot start " + o.executable;
    return run;
  }
  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, 0, &usage) < 0) {
    if (errno != EINTR) {
      run.err = "lost the child process";
      return run;
    }
  }
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.started = true;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.peakKilobytes = usage.ru_maxrss;  // kilobytes on Linux
  if (run.exitCode != 0) run.err = slurp(errFile);
  return run;
}

void BM_StartToTitleTap(benchmark::State& state) {
  double slowest = 0;
  long peak = 0;
  for (auto _ : state) {
    TempFolder folder;  // outside the time: only the child's run counts
    if (!folder.ok()) {
      state.SkipWithError("cannot make a temporary folder");
      return;
    }
    const ChildRun run = runOnce(folder.path());
    if (!run.started) {
      state.SkipWithError(run.err.c_str());
      return;
    }
    if (run.exitCode != 0) {
      // The child's last line names the script's line and why.
      std::string why = run.err;
      while (!why.empty() && why.back() == '\n') why.pop_back();
      if (const size_t nl = why.rfind('\n'); nl != std::string::npos) why = why.substr(nl + 1);
      const std::string message = "the game exited with code " + std::to_string(run.exitCode) + ": " + why;
      state.SkipWithError(message.c_str());
      return;
    }
    state.SetIterationTime(run.seconds);
    slowest = std::max(slowest, run.seconds);
    peak = std::max(peak, run.peakKilobytes);
  }
  const double megabytes = static_cast<double>(peak) / 1024.0;
  state.counters["peak_MB"] = megabytes;
  state.counters["slowest_s"] = slowest;
  const bool met = slowest <= kAimSeconds && megabytes <= kAimMegabytes;
  state.SetLabel(std::string(met ? "within" : "over") + " the aim (0.3 s, 150 MB); scene " +
                 (options().scene.empty() ? "(start)" : options().scene) + ", target " + options().target);
}
BENCHMARK(BM_StartToTitleTap)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Takes the options this program adds; false on one it does not know.
bool takeOptions(int argc, char** argv) {
  Options& o = options();
  if (const char* v = std::getenv("TENRING_BENCH_SCENE"); v && *v) o.scene = v;
  if (const char* v = std::getenv("TENRING_BENCH_TARGET"); v && *v) o.target = v;
  if (const char* v = std::getenv("TENRING_BENCH_TIMEOUT"); v && *v) o.timeout = v;
  if (const char* v = std::getenv("TENRING_BENCH_EXE"); v && *v) o.executable = v;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    auto value = [&](std::string_view flag, std::string& into) {
      if (a.substr(0, flag.size()) != flag) return false;
      into = std::string(a.substr(flag.size()));
      return true;
    };
    if (!value("--scene=", o.scene) && !value("--target=", o.target) && !value("--timeout=", o.timeout) &&
        !value("--tenring=", o.executable)) {
      std::fprintf(stderr, "%s: unknown option '%s' (--scene=NAME, --target=PATH, --timeout=S, --tenring=FILE)\n",
                   argv[0], argv[i]);
      return false;
    }
  }
  if (o.target.find('"') != std::string::npos) {
    std::fprintf(stderr, "%s: the target's path cannot hold a double quote\n", argv[0]);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (!takeOptions(argc, argv)) return 2;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
