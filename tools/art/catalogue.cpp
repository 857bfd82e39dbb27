/*
 * Reads the JSON tables that describe seasons, venues and flags, and assembles the list of
 * pictures. Each reader parses its file, checks the fields it uses record by record and stops at
 * the first fault, with an error that names the file and usually the record, so a returned list
 * holds only entries that passed. readInputs runs the three readers before it stores anything.
 * allPictures then hands the results to the drawing modules, and addDrawn wraps a paint function
 * so that its canvas is made only when the picture's callback runs.
 */
#include <cctype>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "tools/art/pictures.hpp"

namespace art {

namespace {

plat::Result<nlohmann::json> readJson(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) return plat::Error::at(file.string(), "cannot be read");
  // The last argument turns exceptions off, so a syntax error comes back as a discarded value to
  // test for instead of a throw.
  nlohmann::json out = nlohmann::json::parse(in, nullptr, false);
  if (out.is_discarded()) return plat::Error::at(file.string(), "not valid JSON");
  return out;
}

// The records of a catalogue file ({"type": ..., "records": {key: {...}}}).
plat::Result<const nlohmann::json*> records(const nlohmann::json& doc, const std::filesystem::path& file) {
  // The order of the tests matters: a const json must not be indexed with a key it lacks, so
  // contains() has to come before the [] lookup.
  if (!doc.is_object() || !doc.contains("records") || !doc["records"].is_object())
    return plat::Error::at(file.string(), "expected {\"records\": {...}}");
  // The pointer leads into doc, so the caller must keep the document alive for as long as it uses
  // the records.
  return &doc["records"];
}

plat::Result<std::string> text(const nlohmann::json& record, const char* field, const std::string& where) {
  // Evaluated left to right: the type and presence tests guard the lookup, and is_string() guards
  // get(), which throws on a value of another type.
  if (!record.is_object() || !record.contains(field) || !record[field].is_string() ||
      record[field].get<std::string>().empty())
    return plat::Error::at(where, std::string("the field \"") + field + "\" must be a text");
  return record[field].get<std::string>();
}

// A picture name becomes a file name: nothing that could leave its folder.
plat::Result<void> plainName(const std::string& name, const std::string& where) {
  // Dots and slashes are refused along with the rest. The cast is needed because isalnum is
  // undefined for negative values, which a plain char can hold for bytes above 127.
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_')
      return plat::Error::at(where, "\"" + name + "\" is not a plain picture name (letters, digits, '-' and '_')");
  return {};
}

// A text field that names a picture.
plat::Result<std::string> pictureName(const nlohmann::json& record, const char* field, const std::string& where) {
  auto name = text(record, field, where);
  if (!name) return name;
  if (auto plain = plainName(*name, where); !plain) return std::move(plain).error();
  return name;
}

}  // namespace

plat::Result<std::vector<SeasonInfo>> readSeasons(const std::filesystem::path& file) {
  auto doc = readJson(file);
  if (!doc) return std::move(doc).error();
  auto recs = records(*doc, file);
  if (!recs) return std::move(recs).error();
  std::vector<SeasonInfo> out;
  // nlohmann::json keeps object keys sorted, so the seasons come out in key order, not in the
  // order they were written in the file.
  for (const auto& [key, record] : (*recs)->items()) {
    const std::string where = file.string() + ": season " + key;
    SeasonInfo s;
    auto picture = pictureName(record, "showcaseSpriteName", where);
    if (!picture) return std::move(picture).error();
    auto mode = text(record, "gameMode", where);
    if (!mode) return std::move(mode).error();
    auto venue = text(record, "backgroundSceneName", where);
    if (!venue) return std::move(venue).error();
    s.picture = *picture;
    s.gameMode = *mode;
    s.venue = *venue;
    if (s.gameMode != "AirGun" && s.gameMode != "ShotGun" && s.gameMode != "AirPistol")
      return plat::Error::at(where, "the game mode \"" + s.gameMode + "\" is not AirGun, ShotGun or AirPistol");
    // The season's number is the one its key ends with ("airgunSeason03").
    size_t digits = key.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(key[digits - 1]))) --digits;
    // For "airgunSeason03", 14 characters long, the loop stops at digits = 12 and leaves "03". A
    // key without a trailing digit leaves digits at key.size(). The limit of three digits also
    // keeps std::stoi below from overflowing.
    if (digits == key.size() || key.size() - digits > 3)
      return plat::Error::at(where, "the key does not end with the season's number");
    // Read in base 10, so "03" gives 3. Keys with different beginnings may give the same number;
    // nothing here requires it to be unique.
    s.number = std::stoi(key.substr(digits));
    out.push_back(std::move(s));
  }
  return out;
}

plat::Result<std::vector<VenueInfo>> readVenues(const std::filesystem::path& file) {
  auto doc = readJson(file);
  if (!doc) return std::move(doc).error();
  auto recs = records(*doc, file);
  if (!recs) return std::move(recs).error();
  std::vector<VenueInfo> out;
  for (const auto& [key, record] : (*recs)->items()) {
    const std::string where = file.string() + ": venue " + key;
    VenueInfo v;
    v.venue = key;
    auto picture = pictureName(record, "bgShowcaseSprite", where);
    if (!picture) return std::move(picture).error();
    auto lightmap = text(record, "lightmapTex", where);
    if (!lightmap) return std::move(lightmap).error();
    v.picture = *picture;
    v.lightmap = *lightmap;
    // Light maps live under lightmap/, named after the venue.
    const std::string folder = "lightmap/";
    // rfind with position 0 can match only at the very start, which makes this a prefix test. The
    // stored value keeps the prefix; only the remainder is checked as a plain name, so a deeper
    // subfolder is refused.
    if (v.lightmap.rfind(folder, 0) != 0)
      return plat::Error::at(where, "the light map \"" + v.lightmap + "\" is not under " + folder);
    if (auto plain = plainName(v.lightmap.substr(folder.size()), where); !plain) return std::move(plain).error();
    out.push_back(std::move(v));
  }
  return out;
}

plat::Result<std::vector<FlagInfo>> readFlagTable(const std::filesystem::path& file) {
  auto doc = readJson(file);
  if (!doc) return std::move(doc).error();
  if (!doc->is_object() || !doc->contains("flags") || !(*doc)["flags"].is_array())
    return plat::Error::at(file.string(), "expected {\"flags\": [...]}");
  std::vector<FlagInfo> out;
  std::set<std::string> seen;
  const auto& flags = (*doc)["flags"];
  for (size_t i = 0; i < flags.size(); ++i) {
    const auto& e = flags[i];
    // Entries are counted from 1 in messages, so flags[0] is reported as "flag 1".
    const std::string where = file.string() + ": flag " + std::to_string(i + 1);
    FlagInfo f;
    auto code = pictureName(e, "code", where);
    if (!code) return std::move(code).error();
    f.code = *code;
    // pictureName has already established that e is an object. A missing "iso" is an error, while
    // an explicit null passes and leaves f.iso as constructed.
    if (!e.contains("iso") || !(e["iso"].is_null() || e["iso"].is_string()))
      return plat::Error::at(where + " (" + f.code + ")", "\"iso\" must be an ISO code or null");
    if (e["iso"].is_string()) {
      f.iso = e["iso"].get<std::string>();
      // plainName would accept an empty string, since its loop has no character to refuse, so that
      // case is caught first.
      if (f.iso.empty()) return plat::Error::at(where + " (" + f.code + ")", "an empty ISO code (write null for none)");
      if (auto plain = plainName(f.iso, where); !plain) return std::move(plain).error();
    }
    // insert() reports false when the code is already present. The comparison is exact, so codes
    // that differ only in case count as different.
    if (!seen.insert(f.code).second) return plat::Error::at(where, "the code \"" + f.code + "\" is listed twice");
    out.push_back(std::move(f));
  }
  return out;
}

plat::Result<void> readInputs(const std::filesystem::path& assets, Inputs& out) {
  auto seasons = readSeasons(assets / "catalogues" / "seasons.json");
  if (!seasons) return std::move(seasons).error();
  auto venues = readVenues(assets / "catalogues" / "backgrounds.json");
  if (!venues) return std::move(venues).error();
  auto flags = readFlagTable(assets / "data" / "flag_codes.json");
  if (!flags) return std::move(flags).error();
  // Assigned only once all three files have been read, so a failure leaves out as the caller
  // passed it.
  out.seasons = std::move(seasons).value();
  out.venues = std::move(venues).value();
  out.flags = std::move(flags).value();
  return {};
}

// The callback owns paint and the size, so it can run long after this call, and each run paints a
// fresh canvas. Anything paint itself captured by reference must live as long as the picture does.
void addDrawn(std::vector<Picture>& out, std::string path, int width, int height, std::function<void(Canvas&)> paint) {
  out.push_back({std::move(path),
                 width,
                 height,
                 [width, height, paint = std::move(paint)] {
                   Canvas c(width, height);
                   paint(c);
                   return c;
                 },
                 {}});
}

// The order of the calls is the order of the pictures in the list. Only the scene and flag modules
// are given the catalogue data.
std::vector<Picture> allPictures(const Inputs& in) {
  std::vector<Picture> out;
  addKitPictures(out);
  addIconPictures(out);
  addScenePictures(in, out);
  addFlagPictures(in, out);
  addVenuePictures(out);
  return out;
}

}  // namespace art
