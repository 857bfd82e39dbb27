/*
 * Each run of the game is a child process working on a throwaway folder, which holds a copy of the
 * assets, a data folder and the captured output. The public run methods only put together
 * arguments; they all end in one private method that spawns the executable, waits for it and reads
 * back what it wrote. The data folder is kept between runs of one GameFolder, so a later tool
 * command sees what an earlier game saved. Pictures are checked apart from this, and must be
 * compared while their folder still exists.
 */
#include "tests/app/game_run.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/raster/image_compare.hpp"
#include "platform/raster/png.hpp"

// POSIX leaves this declaration to the program. It stands outside the namespace so that it names
// the C library's own variable.
extern char** environ;

namespace apptest {

std::string fileText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

GameFolder::GameFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tenring-run-XXXXXX").string();
  // mkdtemp replaces the X's in place, so afterwards the pattern is the new folder's path.
  // assets() is built from root_, so root_ must be set before the copy.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  root_ = pattern;
  std::filesystem::copy(TENRING_ASSET_DIR, assets(), std::filesystem::copy_options::recursive);
  std::filesystem::create_directories(root_ / "data");
}

GameFolder::~GameFolder() {
  // The overload with an error code doesn't throw on a failed removal, which a destructor must not
  // do.
  std::error_code ec;
  std::filesystem::remove_all(root_, ec);
}

void GameFolder::write(const std::string& relativePath, const std::string& text) const {
  // A stream makes no folders, so the file's folder must already be among the assets.
  std::ofstream(assets() / relativePath, std::ios::binary | std::ios::trunc) << text;
}

void GameFolder::remove(const std::string& relativePath) const {
  std::filesystem::remove(assets() / relativePath);
}

GameRun GameFolder::run(int frames, const std::vector<std::string>& args) const {
  // run(80, {"--seed", "7"}) becomes --headless --data-dir <root>/data --frames 80 --seed 7.
  std::vector<std::string> all = {"--frames", std::to_string(frames)};
  all.insert(all.end(), args.begin(), args.end());
  return runUnlimited(all);
}

GameRun GameFolder::runUnlimited(const std::vector<std::string>& args) const {
  std::vector<std::string> all = {"--headless", "--data-dir", (root_ / "data").string()};
  all.insert(all.end(), args.begin(), args.end());
  return runExecutable(all);
}

GameRun GameFolder::runTool(const std::vector<std::string>& args) const {
  // The command's words stay in front, as in save dump --data-dir <root>/data.
  std::vector<std::string> all = args;
  all.insert(all.end(), {"--data-dir", (root_ / "data").string()});
  return runExecutable(all);
}

GameRun GameFolder::runExecutable(const std::vector<std::string>& args) const {
  const std::string outFile = (root_ / "out.txt").string(), errFile = (root_ / "err.txt").string();
  std::vector<std::string> argv = {TENRING_EXECUTABLE};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> cargv;
  cargv.reserve(argv.size() + 1);
  // These pointers lead into the strings of argv, which must stay unchanged until the spawn. The
  // list ends with a null pointer, as the call demands.
  for (std::string& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);

  // The child gets this process's environment with the asset folder set.
  std::vector<std::string> env;
  // An inherited TENRING_ASSETS is dropped, so the child finds one entry and not two with the same
  // name.
  for (char** e = environ; *e; ++e)
    if (std::string_view(*e).rfind("TENRING_ASSETS=", 0) != 0) env.emplace_back(*e);
  env.push_back("TENRING_ASSETS=" + assets().string());
  std::vector<char*> cenv;
  cenv.reserve(env.size() + 1);
  for (std::string& e : env) cenv.push_back(e.data());
  cenv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  GameRun r;
  int rc = posix_spawn(&pid, cargv[0], &actions, nullptr, cargv.data(), cenv.data());
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns its error instead of setting errno. exitCode is still -1 here, so a test
  // that expects 0 fails and shows this message.
  if (rc != 0) {
    r.err = "cannot start " + argv[0];
    return r;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A child killed by a signal gets 128 plus its number, as in a shell: signal 11 gives 139.
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  // Read only after the wait, when the output is complete. The next run overwrites both files, but
  // the result keeps its own copy.
  r.out = fileText(outFile);
  r.err = fileText(errFile);
  return r;
}

void expectLooksLikeReference(const std::filesystem::path& shot, const std::string& name) {
  SCOPED_TRACE(name);
  const std::filesystem::path reference =
      std::filesystem::path(TENRING_ASSET_DIR) / ".." / "tests" / "data" / "screenshots" / (name + ".png");
  const plat::Result<plat::raster::Image> got = plat::raster::readPng(shot);
  ASSERT_TRUE(got) << "no picture at " << shot;
  ASSERT_EQ(got->width, 768);
  ASSERT_EQ(got->height, 1360);
  // The size was checked first, so a picture of another size can't become the reference. The skip
  // leaves only this function, so a test with several pictures goes on to write the others.
  if (const char* update = std::getenv("TENRING_UPDATE_SCREENSHOTS"); update && std::string(update) == "1") {
    std::filesystem::create_directories(reference.parent_path());
    std::filesystem::copy_file(shot, reference, std::filesystem::copy_options::overwrite_existing);
    GTEST_SKIP() << "wrote the reference " << reference;
  }
  const plat::Result<plat::raster::Image> want = plat::raster::readPng(reference);
  ASSERT_TRUE(want) << "no reference at " << reference << " (make it with TENRING_UPDATE_SCREENSHOTS=1)";
  const double difference = plat::raster::imageDifference(*got, *want);
  const size_t differing = plat::raster::countDifferingPixels(*got, *want, 0.1);
  // The second limit is 1044480 / 200, or 5222 pixels, half a percent of the picture. Either limit
  // alone is enough to fail.
  if (difference > 0.005 || differing > size_t{768} * 1360 / 200) {
    // The copy goes outside the test's folder, which is deleted when the test ends.
    const auto actual = std::filesystem::temp_directory_path() / ("tenring-" + name + "-actual.png");
    std::filesystem::copy_file(shot, actual, std::filesystem::copy_options::overwrite_existing);
    ADD_FAILURE() << "the picture differs from " << reference << " by " << difference << " on average, " << differing
                  << " pixels clearly; it was written to " << actual;
  }
}

}  // namespace apptest
