#pragma once
// `tenring save ...`: the saved profile for players and support.
//   tenring save dump [FILE]    prints a save file (the current one by
//                               default) or an exported profile as JSON
//   tenring save check          says which of the current, backup and copy
//                               files load and what each holds
//   tenring save export FILE    writes the profile the game would load in
//                               the cloud form (unencrypted stream)
//   tenring save import FILE    loads a cloud-form profile, keeps the
//                               previous one as the backup and saves
// --data-dir chooses the folder, as for the game. A missing, damaged or
// foreign file gives a message naming it and what is wrong, and exit code 1;
// nothing prints the cipher settings.
//
// The commands work on the current engine (its data directory and
// configuration): the caller builds the Engine after parsing and then runs
// the command that was chosen.
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace app {

// Each returns the exit code: 0 when it did what was asked, 1 otherwise.
int SaveDump(const std::optional<std::filesystem::path>& file, std::ostream& out, std::ostream& err);
int SaveCheck(std::ostream& out, std::ostream& err);
int SaveExport(const std::filesystem::path& file, std::ostream& out, std::ostream& err);
int SaveImport(const std::filesystem::path& file, std::ostream& out, std::ostream& err);

// The "save" subcommand and its four commands on `cli`. After cli.parse,
// chosen() tells whether one of them was given; run() carries it out.
class SaveCommands {
 public:
  explicit SaveCommands(CLI::App& cli);
  bool chosen() const;
  int run(std::ostream& out, std::ostream& err) const;

 private:
  enum class Command { None, Dump, Check, Export, Import };
  struct Parsed {
    Command command = Command::None;
    std::string file;
  };
  std::shared_ptr<Parsed> parsed_;
};

std::unique_ptr<SaveCommands> addSaveCommands(CLI::App& cli);

}  // namespace app
