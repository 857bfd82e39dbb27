#pragma once
// The localization table: texts by key for each language, read from
// assets/localization/<language>.json ({"key": "text", ...}), one table per
// engine, each file read on first use.
//
// Language codes are those the game stores: "english", "korean", "japanese",
// "arabic", "french", "german", "indonesia", "Italy", "portuguese",
// "russian", "spanish", "chinese", "chinaSimple".
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result/result.hpp"

namespace plat::Localization {

inline constexpr std::string_view kEnglish = "english";

// The text for `key` in the current language; when that language has no
// text for it (no table, a malformed table, a missing key or an empty text),
// the English text; "" when English has none either (callers then leave
// their element unchanged).
std::string get(std::string_view key);
// True when get(key) gives a text.
bool has(std::string_view key);

// The current language code, "english" until set. An unknown code is kept as
// set and every key then comes from English.
const std::string& language();
// Changes the current language. A change sends the message "OnLocalize" to
// every active object of the loaded scenes; setting the current language
// again does nothing.
void setLanguage(std::string code);

// The languages that have a table file: the game's codes in the order above,
// then any others by name.
std::vector<std::string> languages();
// The game's language codes, in the order above.
const std::vector<std::string>& knownLanguages();

// English is the fallback language: the game needs its table. Reads it (once
// per engine, as the lookups do); an error says why it cannot be used,
// naming the file and the fault ("<file>: no such file", "<file>: not valid
// JSON (...)"). The start-up runs this and stops on an error, so the error
// is left to the caller to report and is not logged.
Result<void> checkFallbackTable();

// The load errors met so far by this engine, each naming the file (and the
// key, when a value is not a text). A table with an error is not used: its
// language falls back to English. Each table that cannot be used is logged
// once, when first needed: a broken one as a warning, a language without a
// table as information (both with the fallback to English), an English table
// that cannot be used as an error. A missing table is no load error.
std::vector<std::string> loadErrors();
// Forgets the tables read so far; the next lookups read the files again.
void reload();

}  // namespace plat::Localization
