#include "platform/i18n/localization.hpp"

#include <algorithm>
#include <filesystem>
#include <map>

#include <nlohmann/json.hpp>

#include "platform/core/engine.hpp"
#include "platform/core/json_file.hpp"
#include "platform/core/log.hpp"
#include "platform/core/messages.hpp"

namespace plat::Localization {

namespace {

// Which tables are left unreported as load errors: a language without one.
enum class TableFault { Missing, Broken };

struct Table {
  std::map<std::string, std::string, std::less<>> texts;
  std::optional<Error> error;  // why it is not usable: the file and the fault
  bool usable() const { return !error; }
  bool missing() const { return error && error->is(TableFault::Missing); }
};

struct State {
  std::string language{kEnglish};
  std::map<std::string, Table, std::less<>> tables;
  std::vector<std::string> errors;
};
State& state() {
  return Engine::current().local<State>();
}

std::filesystem::path folder() {
  return Engine::current().options().assetDir / "localization";
}

// A code that could leave the folder is no language of ours.
bool plausibleCode(std::string_view code) {
  return !code.empty() && code.find('/') == std::string_view::npos && code.find('\\') == std::string_view::npos &&
         code.find("..") == std::string_view::npos;
}

Table readTable(std::string_view code) {
  Table t;
  if (!plausibleCode(code)) {
    t.error = Error::at("'" + std::string(code) + "'", "no language code", TableFault::Missing);
    return t;
  }
  auto file = folder() / (std::string(code) + ".json");
  auto doc = readJsonFile(file);
  if (!doc) {
    const bool missing = doc.error().is(JsonFileFault::Missing);
    t.error = doc.error();
    t.error->kind = missing ? TableFault::Missing : TableFault::Broken;
    return t;
  }
  if (!doc->is_object()) {
    t.error = Error::at(file.string(), "expected {\"key\": \"text\", ...}", TableFault::Broken);
    return t;
  }
  for (auto& [key, value] : doc->items()) {
    if (!value.is_string()) {
      t.error = Error::at(file.string() + ": key '" + key + "'", "expected a text", TableFault::Broken);
      t.texts.clear();
      return t;
    }
    t.texts.emplace(key, value.get<std::string>());
  }
  return t;
}

// Reads a table on first use. A table that cannot be used is reported once,
// here, unless the caller reports it (the start-up check of the English one).
const Table& table(State& s, std::string_view code, bool report = true) {
  auto it = s.tables.find(code);
  if (it != s.tables.end()) return it->second;
  it = s.tables.emplace(std::string(code), readTable(code)).first;
  const Table& t = it->second;
  if (t.usable()) return t;
  const std::string message = t.error->message();
  if (!t.missing()) s.errors.push_back(message);
  if (!report) return t;
  if (code == kEnglish)
    logError(message + "; texts in English are missing");
  else if (t.missing())
    logInfo(message + "; the English texts are used");
  else
    logWarning(message + "; the English texts are used");
  return t;
}

const std::string* lookup(const Table& t, std::string_view key) {
  if (!t.usable()) return nullptr;
  auto it = t.texts.find(key);
  return it == t.texts.end() || it->second.empty() ? nullptr : &it->second;
}

const std::string* find(std::string_view key) {
  State& s = state();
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
  return state().language;
}

void setLanguage(std::string code) {
  State& s = state();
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

Result<void> checkFallbackTable() {
  const Table& t = table(state(), kEnglish, false);
  if (t.error) return *t.error;
  return {};
}

std::vector<std::string> loadErrors() {
  return state().errors;
}

void reload() {
  State& s = state();
  s.tables.clear();
}

}  // namespace plat::Localization
