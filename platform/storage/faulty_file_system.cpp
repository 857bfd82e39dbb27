#include "platform/storage/faulty_file_system.hpp"

#include <algorithm>
#include <cassert>

namespace plat::storage {

namespace {

void setError(std::string* error, std::string message) {
  if (error) *error = std::move(message);
}

std::string injected(const char* what, const std::filesystem::path& path) {
  return std::string("injected failure: ") + what + " " + path.string();
}

}  // namespace

void FaultyFileSystem::failNext(Op op, int n) {
  assert(n >= 1 && "FaultyFileSystem::failNext counts calls from 1");
  failAt_[index(op)].insert(calls_[index(op)] + n);
}

void FaultyFileSystem::failPath(Op op, const std::filesystem::path& path) {
  failPaths_[index(op)].push_back(path.lexically_normal());
}

void FaultyFileSystem::clearFailures() {
  for (auto& s : failAt_) s.clear();
  for (auto& p : failPaths_) p.clear();
}

bool FaultyFileSystem::shouldFail(Op op, const std::filesystem::path& a, const std::filesystem::path& b) {
  const std::size_t i = index(op);
  const int call = ++calls_[i];
  bool fail = false;
  if (auto it = failAt_[i].find(call); it != failAt_[i].end()) {
    failAt_[i].erase(it);
    fail = true;
  }
  const auto& paths = failPaths_[i];
  const auto matches = [&](const std::filesystem::path& p) {
    return !p.empty() && std::find(paths.begin(), paths.end(), p.lexically_normal()) != paths.end();
  };
  return fail || matches(a) || matches(b);
}

std::optional<Bytes> FaultyFileSystem::readAll(const std::filesystem::path& path, std::string* error) {
  if (shouldFail(Op::Read, path)) {
    setError(error, injected("read", path));
    return std::nullopt;
  }
  return inner_.readAll(path, error);
}

bool FaultyFileSystem::writeAll(const std::filesystem::path& path, ByteView data, std::string* error) {
  if (shouldFail(Op::Write, path)) {
    if (tornWrites_) inner_.writeAll(path, data.first(data.size() / 2));
    setError(error, injected("write", path));
    return false;
  }
  return inner_.writeAll(path, data, error);
}

bool FaultyFileSystem::remove(const std::filesystem::path& path, std::string* error) {
  if (shouldFail(Op::Remove, path)) {
    setError(error, injected("remove", path));
    return false;
  }
  return inner_.remove(path, error);
}

bool FaultyFileSystem::rename(const std::filesystem::path& from, const std::filesystem::path& to, std::string* error) {
  if (shouldFail(Op::Rename, from, to)) {
    setError(error, injected("rename", from) + " to " + to.string());
    return false;
  }
  return inner_.rename(from, to, error);
}

bool FaultyFileSystem::exists(const std::filesystem::path& path) {
  if (shouldFail(Op::Exists, path)) return false;
  return inner_.exists(path);
}

bool FaultyFileSystem::createDirectories(const std::filesystem::path& path, std::string* error) {
  if (shouldFail(Op::CreateDirectories, path)) {
    setError(error, injected("create directory", path));
    return false;
  }
  return inner_.createDirectories(path, error);
}

}  // namespace plat::storage
