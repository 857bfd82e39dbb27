#include "platform/i18n/localization.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>

#include <nlohmann/json.hpp>

#include "platform/core/engine.hpp"
#include "platform/core/messages.hpp"
#include "platform/storage/file_system.hpp"

namespace plat::Localization {

namespace {

struct Table {
  bool usable = false;
  std::map<std::string, std::string, std::less<>> texts;
};

struct State {
  std::string language{kEnglish};
  std::map<std::string, Table, std::less<>> tables;
  std::vector<std::string> errors;
};

EngineLocal<State> gState;

std::filesystem::path folder() {
  return Engine::current().options().assetDir / "localization";
}

// A code that could leave the folder is no language of ours.
bool plausibleCode(std::string_view code) {
  return !code.empty() && code.find('/') == std::string_view::npos && code.find('\\') == std::string_view::npos &&
         code.find("..") == std::string_view::npos;
}

void reportError(State& s, std::string error) {
  std::fprintf(stderr, "tenring: %s\n", error.c_str());
  s.errors.push_back(std::move(error));
}

Table readTable(State& s, std::string_view code) {
  Table t;
  if (!plausibleCode(code)) return t;
  auto file = folder() / (std::string(code) + ".json");
  std::optional<std::string> text = storage::readTextFile(file);
  if (!text) return t;  // no table: the language falls back to English
  auto doc = nlohmann::json::parse(*text, nullptr, false);
  if (doc.is_discarded()) {
    reportError(s, file.string() + ": not valid JSON");
    return t;
  }
  if (!doc.is_object()) {
    reportError(s, file.string() + ": expected {\"key\": \"text\", ...}");
    return t;
  }
  for (auto& [key, value] : doc.items()) {
    if (!value.is_string()) {
      reportError(s, file.string() + ": key '" + key + "': expected a text");
      t.texts.clear();
      return t;
    }
    t.texts.emplace(key, value.get<std::string>());
  }
  t.usable = true;
  return t;
}

const Table& table(State& s, std::string_view code) {
  auto it = s.tables.find(code);
  if (it == s.tables.end()) it = s.tables.emplace(std::string(code), readTable(s, code)).first;
  return it->second;
}

const std::string* lookup(const Table& t, std::string_view key) {
  if (!t.usable) return nullptr;
  auto it = t.texts.find(key);
  return it == t.texts.end() || it->second.empty() ? nullptr : &it->second;
}

const std::string* find(std::string_view key) {
  State& s = gState.get();
  if (const std::string* text = lookup(table(s, s.language), key)) return text;
  if (s.language == kEnglish) return nullptr;
  return lookup(table(s, kEnglish), key);
}

}  // namespace

std::string get(std::string_view key) {
  const std::string* text = find(key);
  return text ? *text : std::string();
}

bool has(std::string_view key) {
  return find(key) != nullptr;
}

const std::string& language() {
  return gState.get().language;
}

void setLanguage(std::string code) {
  State& s = gState.get();
  if (code == s.language) return;
  s.language = std::move(code);
  broadcastMessageToAll("OnLocalize");
}

const std::vector<std::string>& knownLanguages() {
  static const std::vector<std::string> codes = {"english", "korean",    "japanese",   "arabic",     "french",
                                                 "german",  "indonesia", "Italy",      "portuguese", "russian",
                                                 "spanish", "chinese",   "chinaSimple"};
  return codes;
}

std::vector<std::string> languages() {
  std::vector<std::string> present;
  std::error_code ec;
  for (auto& entry : std::filesystem::directory_iterator(folder(), ec)) {
    if (!entry.is_regular_file(ec) || entry.path().extension() != ".json") continue;
    present.push_back(entry.path().stem().string());
  }
  const auto& known = knownLanguages();
  auto rank = [&](const std::string& code) {
    auto it = std::find(known.begin(), known.end(), code);
    return static_cast<size_t>(it - known.begin());
  };
  std::sort(present.begin(), present.end(), [&](const std::string& a, const std::string& b) {
    size_t ra = rank(a), rb = rank(b);
    return ra != rb ? ra < rb : a < b;
  });
  return present;
}

std::vector<std::string> loadErrors() {
  return gState.get().errors;
}

void reload() {
  State& s = gState.get();
  s.tables.clear();
}

}  // namespace plat::Localization
