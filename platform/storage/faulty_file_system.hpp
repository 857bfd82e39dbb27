#pragma once
// A FileSystem for tests that passes calls to another one (the real one by
// default) and fails the calls it is told to, so that each step of a
// multi-file protocol can be shown to leave a loadable file when it fails.
#include <array>
#include <cstddef>
#include <filesystem>
#include <set>
#include <vector>

#include "platform/storage/file_system.hpp"

namespace plat::storage {

enum class FileOp { Read, Write, Remove, Rename, Exists, CreateDirectories };
inline constexpr std::size_t kFileOpCount = 6;

class FaultyFileSystem final : public FileSystem {
 public:
  using Op = FileOp;

  // `inner` must outlive this object.
  explicit FaultyFileSystem(FileSystem& inner = realFileSystem()) : inner_(inner) {}

  // Fails the n-th call of `op` from now (n = 1 is the very next one). May be
  // called several times to fail several calls.
  void failNext(Op op, int n = 1);
  // Fails every call of `op` that involves `path` (either side of a rename)
  // until clearFailures.
  void failPath(Op op, const std::filesystem::path& path);
  void clearFailures();

  // When on (the default), a failed write leaves the first half of the data
  // in the file, as a crash in the middle of writing would.
  void setTornWrites(bool on) { tornWrites_ = on; }

  // Calls of `op` made so far, failed ones included.
  int callCount(Op op) const { return calls_[index(op)]; }
  void resetCounts() { calls_.fill(0); }

  // An injected failure is an error whose cause is "injected failure".
  Result<Bytes> readAll(const std::filesystem::path& path) override;
  Result<void> writeAll(const std::filesystem::path& path, ByteView data) override;
  Result<void> remove(const std::filesystem::path& path) override;
  Result<void> rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
  // An injected failure makes it answer false.
  bool exists(const std::filesystem::path& path) override;
  Result<void> createDirectories(const std::filesystem::path& path) override;

 private:
  static std::size_t index(Op op) { return static_cast<std::size_t>(op); }
  // Counts the call and says whether it is to fail.
  bool shouldFail(Op op, const std::filesystem::path& a, const std::filesystem::path& b = {});

  FileSystem& inner_;
  std::array<int, kFileOpCount> calls_{};
  std::array<std::multiset<int>, kFileOpCount> failAt_{};  // absolute call numbers, from 1
  std::array<std::vector<std::filesystem::path>, kFileOpCount> failPaths_{};
  bool tornWrites_ = true;
};

}  // namespace plat::storage
