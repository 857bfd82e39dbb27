#pragma once
// Every picture the generator makes: its resource path, its size and how it
// is drawn; and the readers of the data files the pictures follow (the
// season catalogue, the venue catalogue, the flag table).
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/result/result.hpp"
#include "tools/art/draw.hpp"

namespace art {

// The Debian package the flag pictures come from, and where it puts them.
inline constexpr const char* kFlagPackage = "iso-flags-png-320x240";
inline constexpr const char* kFlagFolder = "/usr/share/iso-flags-png-320x240";
inline constexpr int kFlagWidth = 320, kFlagHeight = 240;

struct SeasonInfo {
  std::string picture;   // the record's showcaseSpriteName
  std::string gameMode;  // "AirGun", "ShotGun" or "AirPistol"
  std::string venue;     // the record's backgroundSceneName
  int number = 0;        // 1 for the first season of its discipline
};

struct VenueInfo {
  std::string venue;     // record key ("bg-range01")
  std::string picture;   // its bgShowcaseSprite
  std::string lightmap;  // its lightmapTex (a resource path)
};

struct FlagInfo {
  std::string code;  // the game's three-letter code
  std::string iso;   // the ISO 3166 code of the packaged flag; empty for none
};

struct Inputs {
  std::vector<SeasonInfo> seasons;
  std::vector<VenueInfo> venues;
  std::vector<FlagInfo> flags;
  std::filesystem::path flagFolder = kFlagFolder;
};

struct Picture {
  std::string path;  // resource path without ".png" ("ui/coin")
  int width = 0, height = 0;
  // How it is drawn; or, for a picture taken as it is from a package, the
  // PNG file it is copied from (it must be of the picture's size).
  std::function<Canvas()> draw;
  std::filesystem::path source;
};

// Readers: an error names the file and what is wrong.
plat::Result<std::vector<SeasonInfo>> readSeasons(const std::filesystem::path& file);
plat::Result<std::vector<VenueInfo>> readVenues(const std::filesystem::path& file);
plat::Result<std::vector<FlagInfo>> readFlagTable(const std::filesystem::path& file);
// All three from the source assets folder (catalogues/seasons.json,
// catalogues/backgrounds.json, data/flag_codes.json) into `out`, which keeps
// its flag folder.
plat::Result<void> readInputs(const std::filesystem::path& assets, Inputs& out);

// Every picture, in a fixed order.
std::vector<Picture> allPictures(const Inputs& in);

// The parts, each in its own file.
void addKitPictures(std::vector<Picture>& out);
void addIconPictures(std::vector<Picture>& out);
void addScenePictures(const Inputs& in, std::vector<Picture>& out);
void addFlagPictures(const Inputs& in, std::vector<Picture>& out);
// The venue scenes' skies and lane numbers.
void addVenuePictures(std::vector<Picture>& out);

// Adds a picture drawn by `paint` on a clear canvas of its size.
void addDrawn(std::vector<Picture>& out, std::string path, int width, int height, std::function<void(Canvas&)> paint);

// The discipline's gun as the shop shows it (256 x 256): "AirGun",
// "ShotGun" or "AirPistol".
Canvas gunPicture(const std::string& gameMode);

// The tile drawn for a flag code that has no packaged flag.
Canvas flagTile(const std::string& code);

}  // namespace art
