#pragma once
// The save-file container: named data files in the application's private
// storage, each an encrypted TqFileData (save_file_format.hpp), with a
// process-wide cache, a three-file write protocol, a fallback chain on load
// and a merge of a newer shipped default. The game keeps one file in it,
// "userData", whose body is the profile.
//
// For a file named N in internalPath():
//   N.bytes         the current file
//   N_backup.bytes  the previous file
//   N_copy.bytes    the file being written; read only when the current file
//                   does not load (an interrupted save's new contents)
//   resource "data/" + N (TqConst.resourceFileDataPath): the shipped default
//
// State is held per engine (the cache and the settings below start afresh
// with every Engine), so every operation needs a live plat::Engine. All
// operations run on the main thread and complete before they return.
//
// Failures: the operations the game uses never fail loudly. Loading falls
// back from the current file to the copy, the backup and the shipped
// default and gives null when none can be read; saving gives up quietly.
// Loading removes nothing; the one file it changes is a copy it recovered
// (see getFileData). The operations named "failures reach the caller"
// return a Result instead, whose error's kind is a SaveFileFault.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data/save_file_cipher.hpp"
#include "data/save_file_error.hpp"
#include "data/save_file_format.hpp"
#include "data/save_file_xml.hpp"
#include "data/tq_file_data.hpp"
#include "platform/crypto/crypto.hpp"
#include "platform/storage/file_system.hpp"

class TqFileManager {
 public:
  using FilePtr = std::shared_ptr<TqFileData>;

  TqFileManager() = delete;

  // The folder of the files: the engine's data directory (EngineOptions::
  // dataDir, the --data-dir option), or the default data folder when the
  // engine has none; useInternalPath replaces it.
  static std::string internalPath();
  static std::filesystem::path currentFilePath(std::string_view path);
  static std::filesystem::path backupFilePath(std::string_view path);
  static std::filesystem::path copyFilePath(std::string_view path);

  // Settings of the current engine. Each call replaces the previous one;
  // null (or nullopt) restores the default.
  // The file layer: the real one by default. `fs` must outlive its use.
  static void useFileSystem(plat::storage::FileSystem* fs);
  static void useInternalPath(std::optional<std::filesystem::path> folder);
  // The cipher: by default SaveCipher::FromConfig(), asked on every read and
  // write. With neither, nothing can be read or written.
  static void useCipher(std::optional<SaveCipher> cipher);
  // Where shipped defaults come from: by default the engine's resources
  // (a BinaryAsset at "data/" + N). The reader gets the resource path.
  using ResourceReader = std::function<std::optional<plat::Bytes>(const std::string& resourcePath)>;
  static void useResources(ResourceReader reader);

  // Which loaded files count as whole: a file that decrypts and parses but
  // fails the check is taken as damaged and the next source is tried.
  using BodyCheck = std::function<bool(const TqFileData&)>;

  // The body of getFileData(path) when it is a T, else null; a stored file
  // whose body is not a T counts as damaged. DataClass loads the profile
  // with T = UserData and path "userData".
  template <class T>
  static std::shared_ptr<T> readFileBodyT(std::string_view path) {
    FilePtr file = getFileData(path, [](const TqFileData& f) { return f.FileBodyAs<T>() != nullptr; });
    return file ? file->FileBodyAs<T>() : nullptr;
  }
  // The cached entry; otherwise the first that can be read of the current
  // file, the copy, the backup and the shipped default, with readTime set to
  // now and put in the cache. Null when none can be read. A file without a
  // body, or failing `accept`, counts as damaged.
  //
  // The copy is read only when the current file does not load: a copy that
  // loads whole was flushed before the interrupted save renamed anything,
  // so it is newer than the backup. It is then made the current file (a
  // damaged current file is first moved aside as N.bytes.damaged-<time>),
  // so that the next save cannot overwrite the only whole file.
  static FilePtr getFileData(std::string_view path);
  static FilePtr getFileData(std::string_view path, const BodyCheck& accept);
  static FilePtr readFile(std::string_view path) { return getFileData(path); }
  static TqFileBody readFileBody(std::string_view path);

  // The backup alone, or the shipped default alone: on success readTime is
  // set, the entry replaces any cached one and is returned; null otherwise.
  static FilePtr getFileDataFromBackup(std::string_view path);
  static TqFileBody readFileBodyFromBackup(std::string_view path);
  static FilePtr getOriginalFileData(std::string_view path);
  static TqFileBody readOriginalFileBody(std::string_view path);

  // Saves the cached entry with the three-file protocol: set writeTime;
  // write the copy file, flushed to the disk (on failure remove what was
  // written of it and stop: nothing else changes); when a current file
  // exists, remove the backup and rename the current file to the backup;
  // rename the copy to the current file (each rename made durable, failures
  // of these three ignored). The backup is removed only when a current file
  // is there to take its place, so at every step a whole profile, the
  // previous or the new one, is in the current file, the backup or a
  // complete copy, and getFileData finds it.
  // Does nothing when `path` is not cached.
  static void writeCacheFile(std::string_view path);
  // The same, reporting what failed: Missing when `path` is not cached, the
  // fault of the copy write, or Unreadable when the copy could not be put
  // in place (the copy then holds the new contents and the backup or the
  // current file the previous ones).
  static plat::Result<void> writeCacheFileChecked(std::string_view path);
  // Sets the cached entry's writeTime and replaces the current file (no
  // backup rotation); does nothing when not cached.
  static void saveDataFile(std::string_view path);
  // Sets writeTime, replaces the current file with jbfd (no rotation) and on
  // success caches jbfd under `path`. Failures reach the caller.
  static plat::Result<void> writeFileData(std::string_view path, FilePtr jbfd);

  // Reads or writes an arbitrary full path, without the cache. Failures
  // reach the caller. Writes replace the file through a temporary and a
  // rename, so a failed write leaves the old file whole.
  static plat::Result<FilePtr> readTqFileData(const std::filesystem::path& fullPath);
  static plat::Result<TqFileBody> readTqFileBody(const std::filesystem::path& fullPath);
  static plat::Result<void> writeTqFileData(const std::filesystem::path& fullPath, TqFileData& jbfd);

  // Caches `data` unless `path` is cached already.
  static void InsertFileDataToCache(std::string_view path, FilePtr data);
  // The cached entry or null; never touches storage.
  static FilePtr GetTqFileData(std::string_view path);

  // Folds a newer shipped default into getFileData(path): when both exist
  // and the stored version is lower, TqFileData::versionControl with the
  // default read fresh from the resource. Nothing is written.
  static void versionUpdate(std::string_view path);

  // The primitive steps: encrypt and write an object to a file, read and
  // decrypt one, read and decrypt a shipped default by file name.
  template <class T>
  static plat::Result<void> EncryptAndSerialize(const std::filesystem::path& filename, const T& obj) {
    return writeEncrypted(filename, SaveFileFormat::Serialize(obj));
  }
  template <class T>
  static plat::Result<std::shared_ptr<T>> DecryptAndDeserialize(const std::filesystem::path& filename) {
    auto plain = readDecrypted(filename);
    if (!plain) return plain.error();
    return SaveFileFormat::Deserialize<T>(*plain);
  }
  template <class T>
  static plat::Result<std::shared_ptr<T>> DecryptAndDeserializeResource(std::string_view name) {
    auto plain = readResourceDecrypted(name);
    if (!plain) return plain.error();
    return SaveFileFormat::Deserialize<T>(*plain);
  }

  // The cloud form: the unencrypted stream of any bindable object
  // (TqGraphBinding), and back, requiring the root to be a T (Foreign
  // otherwise). ToString and StringToObject carry the same bytes as Base64.
  template <class T>
  static plat::Bytes ToByteArray(const T& data) {
    return SaveFileFormat::Serialize(data);
  }
  template <class T>
  static plat::Result<std::shared_ptr<T>> ByteArrayToObject(plat::ByteView bytes) {
    return SaveFileFormat::Deserialize<T>(bytes);
  }
  template <class T>
  static std::string ToString(const T& data) {
    return plat::crypto::base64Encode(ToByteArray(data));
  }
  template <class T>
  static plat::Result<std::shared_ptr<T>> StringToObject(std::string_view str) {
    auto bytes = plat::crypto::base64Decode(str);
    if (!bytes) return plat::Error::because("the text is not Base64", SaveFileFault::Malformed);
    return ByteArrayToObject<T>(*bytes);
  }
  // The object as XML text: the plain rendering of its graph described in
  // save_file_xml.hpp (not the runtime's XML serialiser).
  template <class T>
  static std::string Serialize(const T& toSerialize) {
    return SaveFileXml::Render(TqGraphBinding<T>::Graph(toSerialize));
  }

 private:
  static plat::Result<void> writeEncrypted(const std::filesystem::path& path, const plat::Bytes& plain);
  static plat::Result<plat::Bytes> readDecrypted(const std::filesystem::path& path);
  static plat::Result<plat::Bytes> readResourceDecrypted(std::string_view name);
};
