#include "platform/storage/file_system.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace plat::storage {

namespace {

// "cannot open: /path: No such file or directory"
Error failure(const char* what, const std::filesystem::path& path, int err) {
  return Error(what, path.string(), std::strerror(err));
}

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Closes now so that a failing close (a late write error) can be reported.
  int close() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

int openRetrying(const char* path, int flags, mode_t mode = 0) {
  int fd;
  do {
    fd = ::open(path, flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

std::filesystem::path parentOf(const std::filesystem::path& path) {
  std::filesystem::path parent = path.parent_path();
  return parent.empty() ? std::filesystem::path(".") : parent;
}

Result<void> syncDirectory(const std::filesystem::path& dir) {
  Fd fd(openRetrying(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() < 0) return failure("cannot open directory", dir, errno);
  if (::fsync(fd.get()) != 0) return failure("cannot flush directory", dir, errno);
  return {};
}

// A regular file is read into a buffer of its size with one read() (more
// only if the system returns less); anything else, and a file that tells
// no size (the files of /proc say 0), until it ends.
template <class Buffer>
Result<Buffer> readWhole(const std::filesystem::path& path) {
  Fd fd(openRetrying(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return failure("cannot open", path, errno);
  struct stat st {};
  const bool sized = ::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
  const std::size_t expected = sized ? static_cast<std::size_t>(st.st_size) : 0;
  Buffer data;
  data.resize(sized ? expected : 4096);
  std::size_t got = 0;
  while (!(sized && got == expected)) {
    if (got == data.size()) data.resize(data.size() * 2);
    const ssize_t n = ::read(fd.get(), data.data() + got, data.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      return failure("cannot read", path, errno);
    }
    if (n == 0) break;  // shorter than it was, or the end of a stream
    got += static_cast<std::size_t>(n);
  }
  data.resize(got);
  return data;
}

class RealFileSystem final : public FileSystem {
 public:
  Result<Bytes> readAll(const std::filesystem::path& path) override { return readFile(path); }

  Result<void> writeAll(const std::filesystem::path& path, ByteView data) override {
    Fd fd(openRetrying(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (fd.get() < 0) return failure("cannot create", path, errno);
    std::size_t done = 0;
    while (done < data.size()) {
      const ssize_t n = ::write(fd.get(), data.data() + done, data.size() - done);
      if (n < 0) {
        if (errno == EINTR) continue;
        return failure("cannot write", path, errno);
      }
      done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd.get()) != 0) return failure("cannot flush", path, errno);
    if (fd.close() != 0) return failure("cannot close", path, errno);
    return {};
  }

  Result<void> remove(const std::filesystem::path& path) override {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return failure("cannot remove", path, errno);
    return {};
  }

  Result<void> rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
    if (::rename(from.c_str(), to.c_str()) != 0)
      return Error("cannot rename", from.string() + " to " + to.string(), std::strerror(errno));
    const std::filesystem::path toDir = parentOf(to);
    const std::filesystem::path fromDir = parentOf(from);
    if (Result<void> synced = syncDirectory(toDir); !synced) return synced;
    if (fromDir != toDir) return syncDirectory(fromDir);
    return {};
  }

  bool exists(const std::filesystem::path& path) override {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
  }

  Result<void> createDirectories(const std::filesystem::path& path) override {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec || !std::filesystem::is_directory(path, ec))
      return Error("cannot create directory", path.string(), ec ? ec.message() : std::string("a file is in the way"));
    return {};
  }
};

}  // namespace

Result<Bytes> readFile(const std::filesystem::path& path) {
  return readWhole<Bytes>(path);
}

Result<std::string> readTextFile(const std::filesystem::path& path) {
  return readWhole<std::string>(path);
}

FileSystem& realFileSystem() {
  static RealFileSystem fs;
  return fs;
}

std::filesystem::path temporaryPathFor(const std::filesystem::path& path) {
  std::filesystem::path tmp = path;
  tmp += ".tmp";
  return tmp;
}

Result<void> writeAtomically(FileSystem& fs, const std::filesystem::path& path, ByteView data) {
  const std::filesystem::path tmp = temporaryPathFor(path);
  if (Result<void> written = fs.writeAll(tmp, data); !written) {
    (void)fs.remove(tmp);
    return Error("cannot write", path.string(), written.error().message());
  }
  if (Result<void> renamed = fs.rename(tmp, path); !renamed) {
    (void)fs.remove(tmp);
    return Error("cannot replace", path.string(), renamed.error().message());
  }
  return {};
}

}  // namespace plat::storage
