#include "app/save_tool.hpp"

#include <CLI/CLI.hpp>

#include <ostream>
#include <string>
#include <utility>

#include "data/profile_binding_json.hpp"
#include "data/save_file_format.hpp"
#include "data/tq_const.hpp"
#include "data/tq_file_manager.hpp"
#include "platform/storage/file_system.hpp"
#include "platform/time/clock.hpp"

namespace app {

namespace {

constexpr std::string_view kProfile = "userData";

std::string quoted(const std::filesystem::path& p) {
  return "'" + p.string() + "'";
}

// What a file turned out to hold.
struct Loaded {
  std::shared_ptr<TqFileData> file;  // a save file
  std::shared_ptr<UserData> user;    // its profile, or an exported profile
  std::optional<plat::Error> error;
};

plat::Result<plat::Bytes> readBytes(const std::filesystem::path& path) {
  auto& fs = plat::storage::realFileSystem();
  auto bytes = fs.readAll(path);
  if (bytes) return bytes;
  if (!fs.exists(path)) return plat::Error::because("there is no such file", SaveFileFault::Missing);
  plat::Error error = std::move(bytes).error();
  error.kind = SaveFileFault::Unreadable;
  return error;
}

// A save file, or (when `cloudToo`) an exported profile: whichever the bytes are.
Loaded load(const std::filesystem::path& path, bool cloudToo) {
  Loaded out;
  auto bytes = readBytes(path);
  if (!bytes) {
    out.error = bytes.error();
    return out;
  }
  if (cloudToo && SaveFileFormat::LooksLikeStream(*bytes)) {
    auto user = SaveFileFormat::Deserialize<UserData>(*bytes);
    if (user) {
      out.user = *user;
    } else {
      out.error = user.error();
    }
    return out;
  }
  auto file = TqFileManager::readTqFileData(path);
  if (!file) {
    out.error = file.error();
    return out;
  }
  out.file = *file;
  out.user = out.file->FileBodyAs<UserData>();
  if (!out.user) out.error = plat::Error::because("the save file holds no profile", SaveFileFault::Foreign);
  return out;
}

std::string describe(const plat::Error& e) {
  switch (FaultOf(e)) {
    case SaveFileFault::Missing: return "missing";
    case SaveFileFault::Foreign: return "not a profile: " + e.message();
    case SaveFileFault::NoCipher:
    case SaveFileFault::Unreadable: return "unreadable: " + e.message();
    default: return "damaged: " + e.message();
  }
}

std::size_t stagesReached(const std::shared_ptr<SeasonList>& career) {
  std::size_t n = 0;
  if (!career) return 0;
  for (const auto& season : *career)
    if (season)
      for (const auto& stage : season->stageList) n += stage ? 1 : 0;
  return n;
}

std::string summary(const UserData& u) {
  return "coins " + std::to_string(u.Coin()) + ", bucks " + std::to_string(u.Bucks()) + ", stages reached: air rifle " +
         std::to_string(stagesReached(u.airgunSeason)) + ", shotgun " + std::to_string(stagesReached(u.shotgunSeason)) +
         ", air pistol " + std::to_string(stagesReached(u.airpistolSeason));
}

}  // namespace

int SaveDump(const std::optional<std::filesystem::path>& file, std::ostream& out, std::ostream& err) {
  const std::filesystem::path path = file ? *file : TqFileManager::currentFilePath(kProfile);
  const Loaded loaded = load(path, true);
  if (loaded.error) {
    err << "tenring save dump: " << quoted(path) << " is " << describe(*loaded.error) << "\n";
    if (!file) err << "(see `tenring save check` for the backup and the other files)\n";
    return 1;
  }
  const auto json = loaded.file ? ProfileJson::FromTqFileData(*loaded.file) : ProfileJson::FromUserData(*loaded.user);
  out << json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
  return 0;
}

int SaveCheck(std::ostream& out, std::ostream& err) {
  struct Role {
    const char* name;
    std::filesystem::path path;
  };
  const Role roles[] = {{"current", TqFileManager::currentFilePath(kProfile)},
                        {"backup ", TqFileManager::backupFilePath(kProfile)},
                        {"copy   ", TqFileManager::copyFilePath(kProfile)}};
  bool loads[3] = {};
  for (int i = 0; i < 3; ++i) {
    const Loaded l = load(roles[i].path, false);
    out << roles[i].name << "  " << roles[i].path.string() << ": ";
    if (l.error) {
      out << describe(*l.error);
      if (i == 2 && l.error->is(SaveFileFault::Missing)) out << " (as it should be between saves)";
      out << "\n";
      continue;
    }
    loads[i] = true;
    out << "loads; written " << plat::clock::isoText(l.file->writeTime) << ", " << summary(*l.user);
    if (i == 2) out << " (left by an interrupted save)";
    out << "\n";
  }
  auto shipped = TqFileManager::DecryptAndDeserializeResource<TqFileData>(kProfile);
  out << "shipped default: ";
  if (shipped && (*shipped)->FileBodyAs<UserData>()) {
    out << "loads; " << summary(*(*shipped)->FileBodyAs<UserData>()) << "\n";
  } else {
    out << (shipped ? "holds no profile" : describe(shipped.error())) << "\n";
  }
  if (loads[0]) {
    out << "The game loads the current file.\n";
    return 0;
  }
  if (loads[2]) {
    err << "tenring save check: the current file does not load; the game recovers the copy of the interrupted "
           "save and makes it the current file\n";
  } else if (loads[1]) {
    err << "tenring save check: the current file does not load; the game falls back to the backup\n";
  } else {
    err << "tenring save check: none of the current file, the copy and the backup loads; the game starts from the "
           "shipped default profile\n";
  }
  return 1;
}

int SaveExport(const std::filesystem::path& file, std::ostream& out, std::ostream& err) {
  std::filesystem::path source = TqFileManager::currentFilePath(kProfile);
  Loaded l = load(source, false);
  if (l.error) {
    const plat::Error currentError = *l.error;
    source = TqFileManager::backupFilePath(kProfile);
    l = load(source, false);
    if (l.error) {
      err << "tenring save export: there is no saved profile to export: the current file is " << describe(currentError)
          << " and the backup is " << describe(*l.error) << "\n";
      return 1;
    }
    err << "tenring save export: the current file is " << describe(currentError) << "; exporting the backup\n";
  }
  const plat::Bytes bytes = TqFileManager::ToByteArray(*l.user);
  if (plat::Result<void> written = plat::storage::writeAtomically(plat::storage::realFileSystem(), file, bytes);
      !written) {
    err << "tenring save export: " << written.error().message() << "\n";
    return 1;
  }
  out << "exported " << quoted(source) << " (" << summary(*l.user) << ") to " << quoted(file) << ", " << bytes.size()
      << " bytes\n";
  return 0;
}

size_t SkipBlanks(const plat::Bytes& bytes) {
  size_t i = 0;
  while (i + 1 < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\n' || bytes[i] == '\r')) ++i;
  return i;
}

// A dumped save file (its body is the profile) or a dumped profile.
plat::Result<std::shared_ptr<UserData>> ProfileFromJson(const plat::Bytes& bytes) {
  nlohmann::json doc = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return plat::Error::because("the JSON does not parse to an object");
  if (!doc.contains("fileBody")) return ProfileJson::ToUserData(doc);
  auto saved = ProfileJson::ToTqFileData(doc);
  if (!saved) return std::move(saved).error();
  auto* user = std::get_if<std::shared_ptr<UserData>>(&(*saved)->fileBody);
  if (!user || !*user) return plat::Error::because("its fileBody is not a profile");
  return *user;
}

int SaveImport(const std::filesystem::path& file, std::ostream& out, std::ostream& err) {
  auto bytes = readBytes(file);
  if (!bytes) {
    err << "tenring save import: " << quoted(file) << " is " << describe(bytes.error()) << "\n";
    return 1;
  }
  // The JSON that `save dump` prints (a whole file or only its profile),
  // perhaps edited by hand, or the cloud form that `save export` writes.
  const bool json = !bytes->empty() && (*bytes)[SkipBlanks(*bytes)] == '{';
  auto user = json ? ProfileFromJson(*bytes) : TqFileManager::ByteArrayToObject<UserData>(*bytes);
  if (!user) {
    err << "tenring save import: " << quoted(file) << " is ";
    if (json) {
      err << "not a profile in the form `tenring save dump` prints: " << user.error().message() << "\n";
      return 1;
    }
    if (!SaveFileFormat::LooksLikeStream(*bytes) && TqFileManager::readTqFileData(file))
      err << "a save file, not an exported profile (`tenring save export` makes one)\n";
    else
      err << describe(user.error()) << "\n";
    return 1;
  }
  // As a cloud load does: the profile becomes the body of the cached file,
  // is brought to its minimum shape and saved at once.
  auto saved = TqFileManager::getFileData(kProfile);
  if (!saved) {
    TqFileManager::InsertFileDataToCache(kProfile, std::make_shared<TqFileData>(std::string(kProfile)));
    saved = TqFileManager::GetTqFileData(kProfile);
  }
  (*user)->DataInit();
  (*user)->version = TqConst::dataVer;
  saved->FileBody(*user);
  if (plat::Result<void> saved = TqFileManager::writeCacheFileChecked(kProfile); !saved) {
    err << "tenring save import: saving failed: " << saved.error().message() << "\n";
    return 1;
  }
  const bool hadBackup = plat::storage::realFileSystem().exists(TqFileManager::backupFilePath(kProfile));
  out << "imported " << quoted(file) << " (" << summary(**user) << ") into "
      << quoted(TqFileManager::currentFilePath(kProfile));
  out << (hadBackup ? "; the previous profile is the backup now\n" : "\n");
  return 0;
}

SaveCommands::SaveCommands(CLI::App& cli) : parsed_(std::make_shared<Parsed>()) {
  CLI::App* save = cli.add_subcommand("save", "Inspect, export and import the saved profile");
  save->require_subcommand(1);
  save->fallthrough();
  auto choose = [p = parsed_](Command c) { return [p, c] { p->command = c; }; };

  CLI::App* dump = save->add_subcommand("dump", "Print a save file (the current one by default) as JSON");
  dump->add_option("FILE", parsed_->file, "A save file or an exported profile");
  dump->callback(choose(Command::Dump));
  dump->fallthrough();

  CLI::App* check = save->add_subcommand("check", "Say which of the current, backup and copy files load");
  check->callback(choose(Command::Check));
  check->fallthrough();

  CLI::App* exportCommand = save->add_subcommand("export", "Write the profile in the cloud form to FILE");
  exportCommand->add_option("FILE", parsed_->file, "The file to write")->required();
  exportCommand->callback(choose(Command::Export));
  exportCommand->fallthrough();

  CLI::App* importCommand =
      save->add_subcommand("import", "Load an exported profile from FILE and save it, keeping a backup");
  importCommand->add_option("FILE", parsed_->file, "The exported profile")->required();
  importCommand->callback(choose(Command::Import));
  importCommand->fallthrough();
}

bool SaveCommands::chosen() const {
  return parsed_->command != Command::None;
}

int SaveCommands::run(std::ostream& out, std::ostream& err) const {
  switch (parsed_->command) {
    case Command::Dump:
      return SaveDump(parsed_->file.empty() ? std::nullopt : std::optional<std::filesystem::path>(parsed_->file), out,
                      err);
    case Command::Check: return SaveCheck(out, err);
    case Command::Export: return SaveExport(parsed_->file, out, err);
    case Command::Import: return SaveImport(parsed_->file, out, err);
    case Command::None: break;
  }
  return 0;
}

std::unique_ptr<SaveCommands> addSaveCommands(CLI::App& cli) {
  return std::make_unique<SaveCommands>(cli);
}

}  // namespace app
