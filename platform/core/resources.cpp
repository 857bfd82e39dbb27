/*
 * Turns a resource path and an asset type into a loaded object. The folders are tried in order,
 * and in each the extensions registered for that type, until a file exists for a loader to read.
 * What loads is cached by path and type, so repeated calls share one object until it is released.
 * Loading a folder gathers names first and sends each through the same single lookup.
 */
#include "platform/core/resources.hpp"
#include "platform/storage/file_system.hpp"

#include <algorithm>
#include <cstring>
#include <fstream>

#include "platform/core/json_file.hpp"
#include "platform/core/log.hpp"

namespace plat {

namespace {

Result<Bytes> readFile(const std::filesystem::path& file) {
  return storage::readFile(file);
}

// PNG stores numbers high byte first, RIFF low byte first. Each byte is widened before its shift,
// since 0x80 or more shifted by 24 would overflow an int.
uint32_t be32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}
uint32_t le32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
uint16_t le16(const uint8_t* p) {
  return uint16_t(p[0] | (p[1] << 8));
}

Result<std::shared_ptr<Asset>> loadPng(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  uint8_t head[24];
  if (!in.read(reinterpret_cast<char*>(head), sizeof head))
    return Error::at(file.string(), "too short for a PNG picture");
  static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (std::memcmp(head, sig, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0)
    return Error::at(file.string(), "not a PNG picture");
  auto t = std::make_shared<Texture>();
  t->file = file;
  // The 8 signature bytes are followed by the chunk's length and type, 4 bytes each, so the width
  // starts at 16 and the height at 20. Bytes 00 00 01 00 give 256.
  t->width = static_cast<int>(be32(head + 16));
  t->height = static_cast<int>(be32(head + 20));
  return std::shared_ptr<Asset>(std::move(t));
}

// Reads the length of a RIFF WAVE sound from its fmt and data chunks.
Result<std::shared_ptr<Asset>> loadWav(const std::filesystem::path& file) {
  auto bytes = readFile(file);
  if (!bytes || bytes->size() < 12 || std::memcmp(bytes->data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes->data() + 8, "WAVE", 4) != 0)
    return Error::at(file.string(), "not a WAVE sound");
  const uint8_t* p = bytes->data();
  size_t at = 12, n = bytes->size();
  uint32_t byteRate = 0, dataSize = 0;
  int channels = 0, rate = 0;
  while (at + 8 <= n) {
    uint32_t size = le32(p + at + 4);
    if (std::memcmp(p + at, "fmt ", 4) == 0 && at + 8 + 16 <= n) {
      // Offsets count from the chunk header, whose id and size take 8 bytes, so these fields lie
      // 2, 4 and 8 bytes into the body.
      channels = le16(p + at + 10);
      rate = static_cast<int>(le32(p + at + 12));
      byteRate = le32(p + at + 16);
    } else if (std::memcmp(p + at, "data", 4) == 0) {
      // When the header claims more than the file holds, just the bytes present count towards the
      // length.
      dataSize = static_cast<uint32_t>(std::min<size_t>(size, n - at - 8));
    }
    if (size > n - at - 8) break;
    // Chunks are padded to an even length: a size of 5 moves on by 14.
    at += 8 + size + (size & 1);
  }
  // Also keeps the division below from dividing by zero. 88200 data bytes at 176400 bytes per
  // second give 0.5 seconds; without a data chunk the length is 0.
  if (byteRate == 0) return Error::at(file.string(), "WAVE sound without a format chunk");
  auto c = std::make_shared<AudioClip>();
  c->file = file;
  c->channels = channels;
  c->frequency = rate;
  c->length = static_cast<float>(dataSize) / static_cast<float>(byteRate);
  return std::shared_ptr<Asset>(std::move(c));
}

}  // namespace

Resources::Resources(std::filesystem::path dir, std::vector<std::filesystem::path> extraDirs) {
  dirs_.push_back(std::move(dir));
  for (auto& d : extraDirs) dirs_.push_back(std::move(d));
  registerKind<BinaryAsset>(".bytes", [](const std::filesystem::path& f) -> Result<std::shared_ptr<Asset>> {
    auto bytes = readFile(f);
    if (!bytes) return Error::at(f.string(), "cannot be read");
    auto a = std::make_shared<BinaryAsset>();
    a->bytes = std::move(*bytes);
    return std::shared_ptr<Asset>(std::move(a));
  });
  registerKind<JsonAsset>(".json", [](const std::filesystem::path& f) -> Result<std::shared_ptr<Asset>> {
    auto doc = readJsonFile(f);
    if (!doc) return std::move(doc).error();
    auto a = std::make_shared<JsonAsset>();
    a->json = std::move(doc).value();
    return std::shared_ptr<Asset>(std::move(a));
  });
  registerKind<TemplateAsset>(".prefab.json", [](const std::filesystem::path& f) -> Result<std::shared_ptr<Asset>> {
    // Taking the stem twice removes both extensions: ship.prefab.json becomes ship.
    Result<Template> t = readTemplate(f, f.stem().stem().string());
    if (!t) {
      // Templates are loaded where they are used, often with no one to
      // tell: the fault goes to the log once.
      currentLog().writeOnce(LogLevel::Error, t.error().message());
      return std::move(t).error();
    }
    auto a = std::make_shared<TemplateAsset>();
    a->templ = std::move(t).value();
    return std::shared_ptr<Asset>(std::move(a));
  });
  registerKind<Texture>(".png", loadPng);
  registerKind<AudioClip>(".wav", loadWav);
}

std::shared_ptr<Asset> Resources::loadKind(std::string_view path, std::type_index kind) {
  const std::string key(path);
  // The type is part of the key, so a picture and a sound may share a path. Misses and failed
  // loads are not cached, so asking again goes back to the disk.
  if (auto it = cache_.find({key, kind}); it != cache_.end()) return it->second;
  // In the path join below an absolute right-hand side would replace `dir`, and ".." could climb
  // out of it.
  if (key.empty() || key.find("..") != std::string::npos || key[0] == '/') return nullptr;
  // Later registrations win, so search from the back; the main folder
  // comes before the generated ones.
  for (const auto& dir : dirs_) {
    for (auto k = kinds_.rbegin(); k != kinds_.rend(); ++k) {
      if (k->type != kind) continue;
      std::filesystem::path file = dir / (key + k->extension);
      std::error_code ec;
      if (!std::filesystem::is_regular_file(file, ec)) continue;
      Result<std::shared_ptr<Asset>> loaded = k->loader(file);
      if (!loaded) {
        // A file that exists but fails to load ends the search; later folders are not tried.
        lastError_ = std::move(loaded).error();
        return nullptr;
      }
      std::shared_ptr<Asset> a = std::move(loaded).value();
      a->path_ = key;
      a->name_ = std::filesystem::path(key).filename().string();
      cache_[{key, kind}] = a;
      return a;
    }
  }
  return nullptr;
}

std::vector<std::shared_ptr<Asset>> Resources::loadAllKind(std::string_view folder, std::type_index kind) {
  std::vector<std::shared_ptr<Asset>> out;
  std::string f(folder);
  if (f.find("..") != std::string::npos) return out;
  // With an error code, a folder absent from one of the directories gives an empty iteration
  // instead of an exception.
  std::error_code ec;
  std::vector<std::string> names;
  for (const auto& dir : dirs_)
    for (auto& e : std::filesystem::directory_iterator(dir / f, ec)) {
      if (!e.is_regular_file()) continue;
      std::string file = e.path().filename().string();
      for (auto& k : kinds_) {
        // A file named exactly like the extension is skipped, as no resource name would be left.
        if (k.type != kind || file.size() <= k.extension.size() ||
            file.compare(file.size() - k.extension.size(), k.extension.size(), k.extension) != 0)
          continue;
        names.push_back(file.substr(0, file.size() - k.extension.size()));
        break;
      }
    }
  // Several folders can hold the same name. Sorting brings duplicates together, as unique needs,
  // and loadKind then decides which file is used.
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  for (auto& n : names)
    if (auto a = loadKind(f.empty() ? n : f + "/" + n, kind)) out.push_back(a);
  return out;
}

void Resources::release(const std::shared_ptr<Asset>& asset) {
  std::erase_if(cache_, [&](auto& p) { return p.second == asset; });
}

void Resources::unloadUnused() {
  // A count of 1 means the cache holds the last reference.
  std::erase_if(cache_, [](auto& p) { return p.second.use_count() == 1; });
}

}  // namespace plat
