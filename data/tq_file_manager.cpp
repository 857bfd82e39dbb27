#include "data/tq_file_manager.hpp"

#include <map>

#include "data/tq_const.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/resources.hpp"
#include "platform/storage/paths.hpp"
#include "platform/time/clock.hpp"

namespace {

struct State {
  std::map<std::string, TqFileManager::FilePtr, std::less<>> fileCache;
  plat::storage::FileSystem* fs = nullptr;
  std::optional<std::filesystem::path> internalPath;
  std::optional<SaveCipher> cipher;
  TqFileManager::ResourceReader resources;
};

State& state() {
  return plat::Engine::current().local<State>();
}

plat::storage::FileSystem& files() {
  State& s = state();
  return s.fs ? *s.fs : plat::storage::realFileSystem();
}

std::optional<SaveCipher> cipher() {
  State& s = state();
  return s.cipher ? s.cipher : SaveCipher::FromConfig();
}

plat::Error noCipher() {
  return plat::Error::because("the save-file key is not configured (see config/game.json)", SaveFileFault::NoCipher);
}

// A failure of the file layer as a save-file error.
plat::Error unreadable(plat::Error error) {
  error.kind = SaveFileFault::Unreadable;
  return error;
}

std::filesystem::path fileIn(std::string_view path, std::string_view suffix) {
  return std::filesystem::path(TqFileManager::internalPath()) / (std::string(path) + std::string(suffix));
}

void cache(std::string_view path, TqFileManager::FilePtr file) {
  auto& c = state().fileCache;
  auto it = c.find(path);
  if (it == c.end()) {
    c.emplace(std::string(path), std::move(file));
  } else {
    it->second = std::move(file);
  }
}

TqFileManager::FilePtr loaded(std::string_view path, plat::Result<TqFileManager::FilePtr> file) {
  if (!file) return nullptr;
  TqFileManager::FilePtr f = std::move(file).value();
  f->readTime = plat::clock::nowLocal();
  cache(path, f);
  return f;
}

TqFileBody bodyOf(const TqFileManager::FilePtr& file) {
  return file ? file->fileBody : TqFileBody{};
}

// A read that also refuses a whole file holding the wrong thing.
plat::Result<TqFileManager::FilePtr> checked(plat::Result<TqFileManager::FilePtr> file,
                                             const TqFileManager::BodyCheck& accept, const std::string& where) {
  if (file && (!HasBody((*file)->fileBody) || (accept && !accept(**file))))
    return plat::Error::at(where, "holds no profile", SaveFileFault::Foreign);
  return file;
}

// The aside name of a damaged current file that a recovered copy replaces.
std::filesystem::path damagedAside(const std::filesystem::path& current) {
  std::string stamp = plat::clock::isoText(plat::clock::nowLocal()).substr(0, 19);
  for (char& c : stamp)
    if (c == ':') c = '-';
  return current.string() + ".damaged-" + stamp;
}

}  // namespace

std::string TqFileManager::internalPath() {
  State& s = state();
  if (s.internalPath) return s.internalPath->string();
  const auto& dir = plat::Engine::current().options().dataDir;
  return (dir.empty() ? plat::storage::defaultDataDir() : dir).string();
}

std::filesystem::path TqFileManager::currentFilePath(std::string_view path) {
  return fileIn(path, ".bytes");
}
std::filesystem::path TqFileManager::backupFilePath(std::string_view path) {
  return fileIn(path, "_backup.bytes");
}
std::filesystem::path TqFileManager::copyFilePath(std::string_view path) {
  return fileIn(path, "_copy.bytes");
}

void TqFileManager::useFileSystem(plat::storage::FileSystem* fs) {
  state().fs = fs;
}
void TqFileManager::useInternalPath(std::optional<std::filesystem::path> folder) {
  state().internalPath = std::move(folder);
}
void TqFileManager::useCipher(std::optional<SaveCipher> c) {
  state().cipher = c;
}
void TqFileManager::useResources(ResourceReader reader) {
  state().resources = std::move(reader);
}

plat::Result<void> TqFileManager::writeEncrypted(const std::filesystem::path& path, const plat::Bytes& plain) {
  const auto c = cipher();
  if (!c) return noCipher();
  const plat::Bytes bytes = SaveFileFormat::Encrypt(plain, *c);
  if (plat::Result<void> written = plat::storage::writeAtomically(files(), path, bytes); !written)
    return unreadable(std::move(written).error());
  return {};
}

plat::Result<plat::Bytes> TqFileManager::readDecrypted(const std::filesystem::path& path) {
  auto& fs = files();
  auto bytes = fs.readAll(path);
  if (!bytes) {
    if (!fs.exists(path)) return plat::Error::at(path.string(), "no such file", SaveFileFault::Missing);
    return unreadable(std::move(bytes).error());
  }
  const auto c = cipher();
  if (!c) return noCipher();
  return SaveFileFormat::Decrypt(*bytes, *c);
}

plat::Result<plat::Bytes> TqFileManager::readResourceDecrypted(std::string_view name) {
  const std::string resourcePath = std::string(TqConst::resourceFileDataPath) + std::string(name);
  std::optional<plat::Bytes> bytes;
  if (const auto& reader = state().resources) {
    bytes = reader(resourcePath);
  } else if (auto asset = plat::Engine::current().resources().load<plat::BinaryAsset>(resourcePath)) {
    bytes = asset->bytes;
  }
  if (!bytes) return plat::Error::at("the resource " + resourcePath, "not found", SaveFileFault::Missing);
  const auto c = cipher();
  if (!c) return noCipher();
  return SaveFileFormat::Decrypt(*bytes, *c);
}

plat::Result<TqFileManager::FilePtr> TqFileManager::readTqFileData(const std::filesystem::path& fullPath) {
  return DecryptAndDeserialize<TqFileData>(fullPath);
}

plat::Result<TqFileBody> TqFileManager::readTqFileBody(const std::filesystem::path& fullPath) {
  auto file = readTqFileData(fullPath);
  if (!file) return file.error();
  return (*file)->fileBody;
}

plat::Result<void> TqFileManager::writeTqFileData(const std::filesystem::path& fullPath, TqFileData& jbfd) {
  jbfd.writeTime = plat::clock::nowLocal();
  return EncryptAndSerialize(fullPath, jbfd);
}

TqFileManager::FilePtr TqFileManager::getFileData(std::string_view path) {
  return getFileData(path, nullptr);
}

TqFileManager::FilePtr TqFileManager::getFileData(std::string_view path, const BodyCheck& accept) {
  if (FilePtr cached = GetTqFileData(path)) return cached;
  const auto current = currentFilePath(path);
  const auto copy = copyFilePath(path);
  const auto readWhole = [&](const std::filesystem::path& file) {
    return checked(readTqFileData(file), accept, file.string());
  };
  auto file = readWhole(current);
  if (!file) {
    file = readWhole(copy);
    if (file) {
      // Finish the interrupted save. A failed rename leaves the copy where
      // it is, still found by the next load; the profile is in the cache.
      auto& fs = files();
      if (fs.exists(current)) (void)fs.rename(current, damagedAside(current));
      (void)fs.rename(copy, current);
    }
  }
  if (!file) file = readWhole(backupFilePath(path));
  if (!file) file = checked(DecryptAndDeserializeResource<TqFileData>(path), accept, "the shipped default");
  return loaded(path, std::move(file));
}

TqFileBody TqFileManager::readFileBody(std::string_view path) {
  return bodyOf(getFileData(path));
}

TqFileManager::FilePtr TqFileManager::getFileDataFromBackup(std::string_view path) {
  return loaded(path, readTqFileData(backupFilePath(path)));
}
TqFileBody TqFileManager::readFileBodyFromBackup(std::string_view path) {
  return bodyOf(getFileDataFromBackup(path));
}
TqFileManager::FilePtr TqFileManager::getOriginalFileData(std::string_view path) {
  return loaded(path, DecryptAndDeserializeResource<TqFileData>(path));
}
TqFileBody TqFileManager::readOriginalFileBody(std::string_view path) {
  return bodyOf(getOriginalFileData(path));
}

void TqFileManager::writeCacheFile(std::string_view path) {
  (void)writeCacheFileChecked(path);
}

plat::Result<void> TqFileManager::writeCacheFileChecked(std::string_view path) {
  FilePtr entry = GetTqFileData(path);
  if (!entry) return plat::Error::at(std::string(path), "was never loaded", SaveFileFault::Missing);
  entry->writeTime = plat::clock::nowLocal();
  const auto c = cipher();
  if (!c) return noCipher();
  const plat::Bytes bytes = SaveFileFormat::EncryptAndSerialize(*entry, *c);

  auto& fs = files();
  const auto current = currentFilePath(path);
  const auto backup = backupFilePath(path);
  const auto copy = copyFilePath(path);
  // The copy reaches the disk before anything else is touched, so until the
  // renames the current file stays as it was.
  if (plat::Result<void> made = fs.createDirectories(internalPath()); !made) return unreadable(std::move(made).error());
  if (plat::Result<void> written = fs.writeAll(copy, bytes); !written) {
    // A part of a file must never be taken for a profile.
    (void)fs.remove(copy);
    return unreadable(std::move(written).error());
  }
  // Without a current file (an earlier save stopped between its renames)
  // the backup is the only whole previous profile: keep it.
  if (fs.exists(current)) {
    (void)fs.remove(backup);
    (void)fs.rename(current, backup);
  }
  if (plat::Result<void> renamed = fs.rename(copy, current); !renamed) return unreadable(std::move(renamed).error());
  return {};
}

void TqFileManager::saveDataFile(std::string_view path) {
  FilePtr entry = GetTqFileData(path);
  if (entry) (void)writeTqFileData(currentFilePath(path), *entry);
}

plat::Result<void> TqFileManager::writeFileData(std::string_view path, FilePtr jbfd) {
  if (!jbfd) return plat::Error::because("no file to write", SaveFileFault::Missing);
  if (plat::Result<void> written = writeTqFileData(currentFilePath(path), *jbfd); !written) return written;
  cache(path, std::move(jbfd));
  return {};
}

void TqFileManager::InsertFileDataToCache(std::string_view path, FilePtr data) {
  if (!data || GetTqFileData(path)) return;
  cache(path, std::move(data));
}

TqFileManager::FilePtr TqFileManager::GetTqFileData(std::string_view path) {
  auto& c = state().fileCache;
  auto it = c.find(path);
  return it == c.end() ? nullptr : it->second;
}

void TqFileManager::versionUpdate(std::string_view path) {
  FilePtr file = getFileData(path);
  if (!file) return;
  auto shipped = DecryptAndDeserializeResource<TqFileData>(path);
  if (!shipped || file->version >= (*shipped)->version) return;
  file->versionControl(shipped->get());
}
