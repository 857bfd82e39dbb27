#include <cctype>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "tools/art/pictures.hpp"

namespace art {

namespace {

bool readJson(const std::filesystem::path& file, nlohmann::json& out, std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = file.string() + ": cannot be read";
    return false;
  }
  out = nlohmann::json::parse(in, nullptr, false);
  if (out.is_discarded()) {
    error = file.string() + ": not valid JSON";
    return false;
  }
  return true;
}

// The records of a catalogue file ({"type": ..., "records": {key: {...}}}).
const nlohmann::json* records(const nlohmann::json& doc, const std::filesystem::path& file, std::string& error) {
  if (!doc.is_object() || !doc.contains("records") || !doc["records"].is_object()) {
    error = file.string() + ": expected {\"records\": {...}}";
    return nullptr;
  }
  return &doc["records"];
}

bool text(const nlohmann::json& record, const char* field, std::string& out, const std::string& where,
          std::string& error) {
  if (!record.is_object() || !record.contains(field) || !record[field].is_string() ||
      record[field].get<std::string>().empty()) {
    error = where + ": the field \"" + field + "\" must be a text";
    return false;
  }
  out = record[field].get<std::string>();
  return true;
}

// A picture name becomes a file name: nothing that could leave its folder.
bool plainName(const std::string& name, const std::string& where, std::string& error) {
  for (char c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') {
      error = where + ": \"" + name + "\" is not a plain picture name (letters, digits, '-' and '_')";
      return false;
    }
  }
  return true;
}

}  // namespace

bool readSeasons(const std::filesystem::path& file, std::vector<SeasonInfo>& out, std::string& error) {
  nlohmann::json doc;
  if (!readJson(file, doc, error)) return false;
  const nlohmann::json* recs = records(doc, file, error);
  if (!recs) return false;
  out.clear();
  for (const auto& [key, record] : recs->items()) {
    const std::string where = file.string() + ": season " + key;
    SeasonInfo s;
    if (!text(record, "showcaseSpriteName", s.picture, where, error) || !plainName(s.picture, where, error) ||
        !text(record, "gameMode", s.gameMode, where, error) ||
        !text(record, "backgroundSceneName", s.venue, where, error))
      return false;
    if (s.gameMode != "AirGun" && s.gameMode != "ShotGun" && s.gameMode != "AirPistol") {
      error = where + ": the game mode \"" + s.gameMode + "\" is not AirGun, ShotGun or AirPistol";
      return false;
    }
    // The season's number is the one its key ends with ("airgunSeason03").
    size_t digits = key.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(key[digits - 1]))) --digits;
    if (digits == key.size() || key.size() - digits > 3) {
      error = where + ": the key does not end with the season's number";
      return false;
    }
    s.number = std::stoi(key.substr(digits));
    out.push_back(std::move(s));
  }
  return true;
}

bool readVenues(const std::filesystem::path& file, std::vector<VenueInfo>& out, std::string& error) {
  nlohmann::json doc;
  if (!readJson(file, doc, error)) return false;
  const nlohmann::json* recs = records(doc, file, error);
  if (!recs) return false;
  out.clear();
  for (const auto& [key, record] : recs->items()) {
    const std::string where = file.string() + ": venue " + key;
    VenueInfo v;
    v.venue = key;
    if (!text(record, "bgShowcaseSprite", v.picture, where, error) || !plainName(v.picture, where, error) ||
        !text(record, "lightmapTex", v.lightmap, where, error))
      return false;
    // Light maps live under lightmap/, named after the venue.
    const std::string folder = "lightmap/";
    if (v.lightmap.rfind(folder, 0) != 0 || !plainName(v.lightmap.substr(folder.size()), where, error)) {
      if (error.empty()) error = where + ": the light map \"" + v.lightmap + "\" is not under " + folder;
      return false;
    }
    out.push_back(std::move(v));
  }
  return true;
}

bool readFlagTable(const std::filesystem::path& file, std::vector<FlagInfo>& out, std::string& error) {
  nlohmann::json doc;
  if (!readJson(file, doc, error)) return false;
  if (!doc.is_object() || !doc.contains("flags") || !doc["flags"].is_array()) {
    error = file.string() + ": expected {\"flags\": [...]}";
    return false;
  }
  out.clear();
  std::set<std::string> seen;
  for (size_t i = 0; i < doc["flags"].size(); ++i) {
    const auto& e = doc["flags"][i];
    const std::string where = file.string() + ": flag " + std::to_string(i + 1);
    FlagInfo f;
    if (!text(e, "code", f.code, where, error) || !plainName(f.code, where, error)) return false;
    if (!e.contains("iso") || !(e["iso"].is_null() || e["iso"].is_string())) {
      error = where + " (" + f.code + "): \"iso\" must be an ISO code or null";
      return false;
    }
    if (e["iso"].is_string()) {
      f.iso = e["iso"].get<std::string>();
      if (f.iso.empty() || !plainName(f.iso, where, error)) {
        if (error.empty()) error = where + " (" + f.code + "): an empty ISO code (write null for none)";
        return false;
      }
    }
    if (!seen.insert(f.code).second) {
      error = where + ": the code \"" + f.code + "\" is listed twice";
      return false;
    }
    out.push_back(std::move(f));
  }
  return true;
}

bool readInputs(const std::filesystem::path& assets, Inputs& out, std::string& error) {
  return readSeasons(assets / "catalogues" / "seasons.json", out.seasons, error) &&
         readVenues(assets / "catalogues" / "backgrounds.json", out.venues, error) &&
         readFlagTable(assets / "data" / "flag_codes.json", out.flags, error);
}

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

std::vector<Picture> allPictures(const Inputs& in) {
  std::vector<Picture> out;
  addKitPictures(out);
  addIconPictures(out);
  addScenePictures(in, out);
  addFlagPictures(in, out);
  return out;
}

}  // namespace art
