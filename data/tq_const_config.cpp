#include "data/tq_const_config.hpp"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "data/tq_const.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/json_file.hpp"

namespace {

struct Loaded {
  bool done = false;
  TqGameConfig config;
};

// Finds a text member `section.key`; on failure sets `error` (naming the
// key, not the value) and returns nullptr.
const std::string* textAt(const nlohmann::json& doc, const char* section, const char* key, std::string& error) {
  auto s = doc.find(section);
  if (s == doc.end() || !s->is_object()) {
    error = std::string("missing the section \"") + section + "\"";
    return nullptr;
  }
  auto v = s->find(key);
  if (v == s->end() || !v->is_string()) {
    error = std::string(section) + "." + key + ": expected a text";
    return nullptr;
  }
  return v->get_ptr<const std::string*>();
}

}  // namespace

namespace TqGameConfigFile {

std::string seedFromStride(int firstLetter, int stride) {
  std::string seed;
  for (int i = 0; i < 10; ++i) seed.push_back(static_cast<char>('a' + (firstLetter + i * stride) % 26));
  return seed;
}

TqGameConfig read(const std::string& file) {
  TqGameConfig c;
  auto fail = [&](const std::string& what) {
    TqGameConfig failed;
    failed.error = file + ": " + what;
    return failed;
  };
  const auto read = plat::readJsonObjectFile(file);
  if (!read) {
    TqGameConfig failed;
    failed.error = read.error().message();
    return failed;
  }
  const nlohmann::json& doc = *read;

  std::string error;
  for (auto [key, out] : {std::pair{"encryptKey1", &c.encryptKey1}, std::pair{"encryptKey2", &c.encryptKey2}}) {
    const std::string* v = textAt(doc, "saveFile", key, error);
    if (!v) return fail(error);
    // DES takes exactly 8 bytes of key and of vector.
    if (v->size() != 8) return fail(std::string("saveFile.") + key + ": expected exactly 8 characters");
    *out = *v;
  }

  const std::string* first = textAt(doc, "protectedEntries", "seedFirstLetter", error);
  if (!first) return fail(error);
  if (first->size() != 1 || (*first)[0] < 'a' || (*first)[0] > 'z')
    return fail("protectedEntries.seedFirstLetter: expected one letter from a to z");
  const auto& section = doc["protectedEntries"];
  auto stride = section.find("seedStride");
  if (stride == section.end() || !stride->is_number_integer() || stride->get<int64_t>() < 1 ||
      stride->get<int64_t>() > 25)
    return fail("protectedEntries.seedStride: expected a whole number from 1 to 25");
  c.protectedEntrySeed = seedFromStride((*first)[0] - 'a', static_cast<int>(stride->get<int64_t>()));

  const std::string* url = textAt(doc, "store", "reviewURL", error);
  if (!url) return fail(error);
  if (url->rfind("https://", 0) != 0 && url->rfind("http://", 0) != 0)
    return fail("store.reviewURL: expected an http or https address");
  c.reviewURL = *url;
  return c;
}

const TqGameConfig& current() {
  Loaded& l = plat::Engine::current().local<Loaded>();
  if (!l.done) {
    l.done = true;
    const auto file = plat::Engine::current().options().assetDir / "config" / "game.json";
    l.config = read(file.string());
    if (!l.config.error.empty()) std::fprintf(stderr, "tenring: %s\n", l.config.error.c_str());
  }
  return l.config;
}

}  // namespace TqGameConfigFile

const std::string& TqConst::encryptKey1() {
  return TqGameConfigFile::current().encryptKey1;
}
const std::string& TqConst::encryptKey2() {
  return TqGameConfigFile::current().encryptKey2;
}
const std::string& TqConst::reviewURL() {
  return TqGameConfigFile::current().reviewURL;
}
