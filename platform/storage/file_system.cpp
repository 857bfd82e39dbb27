#include "platform/storage/file_system.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace plat::storage {

namespace {

void setError(std::string* error, std::string message) {
  if (error) *error = std::move(message);
}

std::string describe(const char* what, const std::filesystem::path& path, int err) {
  return std::string(what) + " " + path.string() + ": " + std::strerror(err);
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

bool syncDirectory(const std::filesystem::path& dir, std::string* error) {
  Fd fd(openRetrying(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() < 0) {
    setError(error, describe("cannot open directory", dir, errno));
    return false;
  }
  if (::fsync(fd.get()) != 0) {
    setError(error, describe("cannot flush directory", dir, errno));
    return false;
  }
  return true;
}

// A regular file is read into a buffer of its size with one read() (more
// only if the system returns less); anything else, and a file that tells
// no size (the files of /proc say 0), until it ends.
template <class Buffer>
std::optional<Buffer> readWhole(const std::filesystem::path& path, std::string* error) {
  Fd fd(openRetrying(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) {
    setError(error, describe("cannot open", path, errno));
    return std::nullopt;
  }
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
      setError(error, describe("cannot read", path, errno));
      return std::nullopt;
    }
    if (n == 0) break;  // shorter than it was, or the end of a stream
    got += static_cast<std::size_t>(n);
  }
  data.resize(got);
  return data;
}

class RealFileSystem final : public FileSystem {
 public:
  std::optional<Bytes> readAll(const std::filesystem::path& path, std::string* error) override {
    return readFile(path, error);
  }

  bool writeAll(const std::filesystem::path& path, ByteView data, std::string* error) override {
    Fd fd(openRetrying(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (fd.get() < 0) {
      setError(error, describe("cannot create", path, errno));
      return false;
    }
    std::size_t done = 0;
    while (done < data.size()) {
      const ssize_t n = ::write(fd.get(), data.data() + done, data.size() - done);
      if (n < 0) {
        if (errno == EINTR) continue;
        setError(error, describe("cannot write", path, errno));
        return false;
      }
      done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd.get()) != 0) {
      setError(error, describe("cannot flush", path, errno));
      return false;
    }
    if (fd.close() != 0) {
      setError(error, describe("cannot close", path, errno));
      return false;
    }
    return true;
  }

  bool remove(const std::filesystem::path& path, std::string* error) override {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
      setError(error, describe("cannot remove", path, errno));
      return false;
    }
    return true;
  }

  bool rename(const std::filesystem::path& from, const std::filesystem::path& to, std::string* error) override {
    if (::rename(from.c_str(), to.c_str()) != 0) {
      const int err = errno;
      setError(error, "cannot rename " + from.string() + " to " + to.string() + ": " + std::strerror(err));
      return false;
    }
    const std::filesystem::path toDir = parentOf(to);
    const std::filesystem::path fromDir = parentOf(from);
    if (!syncDirectory(toDir, error)) return false;
    if (fromDir != toDir && !syncDirectory(fromDir, error)) return false;
    return true;
  }

  bool exists(const std::filesystem::path& path) override {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
  }

  bool createDirectories(const std::filesystem::path& path, std::string* error) override {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec || !std::filesystem::is_directory(path, ec)) {
      setError(error, "cannot create directory " + path.string() + ": " +
                          (ec ? ec.message() : std::string("a file is in the way")));
      return false;
    }
    return true;
  }
};

}  // namespace

std::optional<Bytes> readFile(const std::filesystem::path& path, std::string* error) {
  return readWhole<Bytes>(path, error);
}

std::optional<std::string> readTextFile(const std::filesystem::path& path, std::string* error) {
  return readWhole<std::string>(path, error);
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

bool writeAtomically(FileSystem& fs, const std::filesystem::path& path, ByteView data, std::string* error) {
  const std::filesystem::path tmp = temporaryPathFor(path);
  std::string cause;
  if (!fs.writeAll(tmp, data, &cause)) {
    fs.remove(tmp);
    setError(error, "writing " + path.string() + " failed: " + cause);
    return false;
  }
  if (!fs.rename(tmp, path, &cause)) {
    fs.remove(tmp);
    setError(error, "replacing " + path.string() + " failed: " + cause);
    return false;
  }
  return true;
}

}  // namespace plat::storage
