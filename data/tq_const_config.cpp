#include "data/tq_const_config.hpp"

#include <nlohmann/json.hpp>

#include "data/tq_const.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/json_file.hpp"
#include "platform/core/log.hpp"

namespace {

struct Loaded {
  bool done = false;
  plat::Result<TqGameConfig> config = TqGameConfig{};
};

// Finds a text member `section.key`; an error names the key, not the value.
plat::Result<const std::string*> textAt(const nlohmann::json& doc, const char* section, const char* key) {
  auto s = doc.find(section);
  if (s == doc.end() || !s->is_object())
    return plat::Error::because(std::string("missing the section \"") + section + "\"");
  auto v = s->find(key);
  if (v == s->end() || !v->is_string()) return plat::Error::at(std::string(section) + "." + key, "expected a text");
  return v->get_ptr<const std::string*>();
}

}  // namespace

namespace TqGameConfigFile {

std::string seedFromStride(int firstLetter, int stride) {
  std::string seed;
  for (int i = 0; i < 10; ++i) seed.push_back(static_cast<char>('a' + (firstLetter + i * stride) % 26));
  return seed;
}

plat::Result<TqGameConfig> read(const std::string& file) {
  TqGameConfig c;
  const auto read = plat::readJsonObjectFile(file);
  if (!read) return read.error();
  const nlohmann::json& doc = *read;

  for (auto [key, out] : {std::pair{"encryptKey1", &c.encryptKey1}, std::pair{"encryptKey2", &c.encryptKey2}}) {
    auto v = textAt(doc, "saveFile", key);
    if (!v) return std::move(v).error().in(file);
    // DES takes exactly 8 bytes of key and of vector.
    if ((*v)->size() != 8)
      return plat::Error::at(std::string("saveFile.") + key, "expected exactly 8 characters").in(file);
    *out = **v;
  }

  auto first = textAt(doc, "protectedEntries", "seedFirstLetter");
  if (!first) return std::move(first).error().in(file);
  const std::string& letter = **first;
  if (letter.size() != 1 || letter[0] < 'a' || letter[0] > 'z')
    return plat::Error::at("protectedEntries.seedFirstLetter", "expected one letter from a to z").in(file);
  const auto& section = doc["protectedEntries"];
  auto stride = section.find("seedStride");
  if (stride == section.end() || !stride->is_number_integer() || stride->get<int64_t>() < 1 ||
      stride->get<int64_t>() > 25)
    return plat::Error::at("protectedEntries.seedStride", "expected a whole number from 1 to 25").in(file);
  c.protectedEntrySeed = seedFromStride(letter[0] - 'a', static_cast<int>(stride->get<int64_t>()));

  auto url = textAt(doc, "store", "reviewURL");
  if (!url) return std::move(url).error().in(file);
  if ((*url)->rfind("https://", 0) != 0 && (*url)->rfind("http://", 0) != 0)
    return plat::Error::at("store.reviewURL", "expected an http or https address").in(file);
  c.reviewURL = **url;
  return c;
}

std::string path() {
  return (plat::Engine::current().options().assetDir / "config" / "game.json").string();
}

const plat::Result<TqGameConfig>& current() {
  Loaded& l = plat::Engine::current().local<Loaded>();
  if (!l.done) {
    l.done = true;
    l.config = read(path());
    if (!l.config) plat::logError(l.config.error().message());
  }
  return l.config;
}

}  // namespace TqGameConfigFile

namespace {
// The configuration's values, all "" when it could not be read.
const TqGameConfig& usableConfig() {
  static const TqGameConfig none;
  const auto& config = TqGameConfigFile::current();
  return config ? *config : none;
}
}  // namespace

const std::string& TqConst::encryptKey1() {
  return usableConfig().encryptKey1;
}
const std::string& TqConst::encryptKey2() {
  return usableConfig().encryptKey2;
}
const std::string& TqConst::reviewURL() {
  return usableConfig().reviewURL;
}
