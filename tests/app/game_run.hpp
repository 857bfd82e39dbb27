#pragma once
// Runs the game's executable on an asset folder of the test's own (a copy of
// the repository's assets/ that the test may break) and keeps what it said.
#include <filesystem>
#include <string>
#include <vector>

namespace apptest {

struct GameRun {
  int exitCode = -1;
  std::string out;  // standard output
  std::string err;  // standard error
};

class GameFolder {
 public:
  // A temporary folder with a copy of the repository's assets and an empty
  // data folder; removed again by the destructor.
  GameFolder();
  ~GameFolder();
  GameFolder(const GameFolder&) = delete;
  GameFolder& operator=(const GameFolder&) = delete;

  std::filesystem::path assets() const { return root_ / "assets"; }
  // Writes `text` to assets/<relativePath>.
  void write(const std::string& relativePath, const std::string& text) const;
  void remove(const std::string& relativePath) const;

  // Runs the executable headless for `frames` frames on this folder's assets
  // and data, with `args` after the usual ones.
  GameRun run(int frames, const std::vector<std::string>& args = {}) const;
  // The same without a frame limit: `args` must end the run (a script).
  GameRun runUnlimited(const std::vector<std::string>& args) const;
  // A command of the executable on this folder's data (`save dump`, ...).
  GameRun runTool(const std::vector<std::string>& args) const;
  // A file outside the assets, for scripts and screenshots.
  std::filesystem::path file(const std::string& name) const { return root_ / name; }

 private:
  GameRun runExecutable(const std::vector<std::string>& args) const;
  std::filesystem::path root_;
};

// The whole of a file ("" when it cannot be read).
std::string fileText(const std::filesystem::path& file);

// Compares the picture `shot` with the reference
// tests/data/screenshots/<name>.png. After a deliberate change of the look,
// TENRING_UPDATE_SCREENSHOTS=1 writes the picture as the new reference (and
// the test passes by skipping the comparison). A difference is a failure
// that names where the picture was kept.
void expectLooksLikeReference(const std::filesystem::path& shot, const std::string& name);

}  // namespace apptest
