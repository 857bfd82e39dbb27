// The pictures the build draws: every named picture exists at its size, the
// flag table covers every flag code and takes the right packaged flags, the
// season pictures are in the resource catalogue, and bad input stops the
// generator with a message that says why.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/register_types.hpp"
#include "core/tq_resource_provider.hpp"
#include "data/character_data.hpp"
#include "platform/core/template.hpp"
#include "platform/raster/png.hpp"
#include "platform/render/sprite.hpp"
#include "tests/support/engine_fixture.hpp"
#include "tests/support/result_assertions.hpp"
#include "tools/art/pictures.hpp"

namespace {

// What the generator made during the build; the picture paths in these tests are relative to it
// and leave out ".png".
const std::filesystem::path kResources = std::filesystem::path(TENRING_GENERATED_ASSET_DIR) / "resources";
// The source assets, whose catalogues say which pictures must exist.
const std::filesystem::path kAssets = TENRING_ASSET_DIR;

struct Size {
  int width, height;
};

// The size of the picture at a resource path, or {0, 0} when there is none.
Size pictureSize(const std::string& path) {
  // A file that cannot be read as a PNG counts as absent too, so a damaged picture fails the size
  // checks like a missing one.
  auto image = plat::raster::readPng(kResources / (path + ".png"));
  return image ? Size{image->width, image->height} : Size{0, 0};
}

// Uses EXPECT, not ASSERT, so one run lists every picture that is missing or has the wrong size. A
// missing one shows as 0 against the wanted width and height.
void expectPicture(const std::string& path, Size want) {
  const Size got = pictureSize(path);
  EXPECT_EQ(got.width, want.width) << path;
  EXPECT_EQ(got.height, want.height) << path;
}

// A missing or malformed file makes parse throw, which GoogleTest reports as a failure of the
// calling test.
nlohmann::json readJson(const std::filesystem::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in);
}

TEST(GeneratedPictures, EveryNamedSpriteExistsAtItsSize) {
  // Names are given without their folder: "coin" is looked up as "ui/coin", that is ui/coin.png
  // under kResources. A new picture that code refers to by name needs a line here to be checked.
  const std::map<std::string, Size> named = {// Sprites the code asks for by name.
                                             {"coin", {128, 128}},
                                             {"bucks", {128, 128}},
                                             {"license-00", {160, 176}},
                                             {"license-01", {160, 176}},
                                             {"license-02", {160, 176}},
                                             {"license-03", {160, 176}},
                                             {"license-04", {160, 176}},
                                             {"star-big", {256, 256}},
                                             {"icon-unlock", {128, 128}},
                                             {"sample-icon1", {256, 256}},
                                             {"sample-icon2", {256, 256}},
                                             {"sample-wating", {256, 256}},
                                             {"scope", {256, 256}},
                                             {"bullet", {256, 256}},
                                             {"goggle", {256, 256}},
                                             {"aGun", {256, 256}},
                                             {"sGun", {256, 256}},
                                             {"airPistol", {256, 256}},
                                             // The kit's pieces.
                                             {"panel", {512, 384}},
                                             {"panel-dark", {512, 384}},
                                             {"panel-title", {512, 112}},
                                             {"toast", {560, 120}},
                                             {"card", {240, 200}},
                                             {"card-select", {240, 200}},
                                             {"lang-bg", {360, 100}},
                                             {"btn-blue", {280, 104}},
                                             {"btn-green", {280, 104}},
                                             {"btn-orange", {280, 104}},
                                             {"btn-red", {280, 104}},
                                             {"btn-grey", {280, 104}},
                                             {"btn-yellow", {280, 104}},
                                             {"btn-purple", {280, 104}},
                                             {"btn-close", {112, 112}},
                                             {"btn-back", {112, 112}},
                                             {"btn-pause", {112, 112}},
                                             {"btn-video", {112, 112}},
                                             {"btn-plus", {112, 112}},
                                             {"btn-help", {112, 112}},
                                             {"tab-on", {220, 84}},
                                             {"tab-off", {220, 84}},
                                             {"toggle-on", {136, 76}},
                                             {"toggle-off", {136, 76}},
                                             {"check-on", {76, 76}},
                                             {"check-off", {76, 76}},
                                             {"star-on", {96, 96}},
                                             {"star-off", {96, 96}},
                                             {"heart-on", {96, 96}},
                                             {"heart-off", {96, 96}},
                                             {"medal-none", {128, 168}},
                                             {"medal-bronze", {128, 168}},
                                             {"medal-silver", {128, 168}},
                                             {"medal-gold", {128, 168}},
                                             {"icon-lock", {128, 128}},
                                             {"mark-hit", {128, 128}},
                                             {"mark-miss", {128, 128}},
                                             {"shell-on", {64, 128}},
                                             {"shell-off", {64, 128}},
                                             {"crosshair-circle", {256, 256}},
                                             {"crosshair-dot", {32, 32}},
                                             {"gauge-bar-bg", {512, 56}},
                                             {"gauge-bar-fill", {512, 56}},
                                             {"gauge-bar-fill-gold", {512, 56}},
                                             {"gauge-ring-bg", {192, 192}},
                                             {"gauge-ring-fill", {192, 192}},
                                             {"loading-ring", {128, 128}},
                                             {"fx-spark", {64, 64}},
                                             {"fx-firework", {32, 32}},
                                             {"fx-star", {64, 64}},
                                             {"fx-ring", {128, 128}},
                                             {"promo-icon", {256, 256}},
                                             {"mode-airgun", {512, 288}},
                                             {"mode-shotgun", {512, 288}},
                                             {"mode-airpistol", {512, 288}}};
  for (const auto& [name, size] : named) expectPicture("ui/" + name, size);
  expectPicture("target/face-airgun", {512, 512});
  expectPicture("target/face-airpistol", {512, 512});

  // The option and boost icons their catalogues name.
  const auto options = readJson(kAssets / "catalogues" / "options.json");
  // The expected names come from the catalogue itself, so a record added there is checked without
  // a change to this test.
  for (const auto& [key, record] : options["records"].items())
    expectPicture("ui/" + record["showcaseSprite"].get<std::string>(), {160, 160});
  const auto boosts = readJson(kAssets / "catalogues" / "boosts.json");
  for (const auto& [key, record] : boosts["records"].items())
    expectPicture("ui/" + record["boostIcon"].get<std::string>(), {160, 160});
  // Each venue's picture and light map.
  const auto venues = readJson(kAssets / "catalogues" / "backgrounds.json");
  for (const auto& [key, record] : venues["records"].items()) {
    // The two fields differ in form: bgShowcaseSprite is a bare name inside ui/, while lightmapTex
    // already holds the path from the resource folder.
    expectPicture("ui/" + record["bgShowcaseSprite"].get<std::string>(), {512, 288});
    expectPicture(record["lightmapTex"].get<std::string>(), {64, 64});
  }
}

// Follows each season from its record to the catalogue entry of that name, and from the entry's
// path to the file, so a break at either link shows up.
TEST(GeneratedPictures, EverySeasonHasItsPictureInTheCatalogue) {
  const auto seasons = readJson(kAssets / "catalogues" / "seasons.json")["records"];
  // The exact count keeps the loop below from passing on an empty list. If "records" were missing,
  // the value would be null with size 0 and would stop here as well. Adding a season means
  // changing this number.
  ASSERT_EQ(seasons.size(), 30u);
  // The catalogue template lists each season picture, by the name the
  // season record gives, as an image.
  const auto catalogue = readJson(kAssets / "templates" / "picture-catalogue.json");
  // Entries of every TqResourceProvider component in the template are gathered by name; if a name
  // occurs twice, the later entry replaces the earlier.
  std::map<std::string, nlohmann::json> entries;
  for (const auto& component : catalogue["object"]["components"])
    if (component["type"] == "TqResourceProvider")
      for (const auto& e : component["resourcesList"]) entries[e["name"].get<std::string>()] = e;
  for (const auto& [key, record] : seasons.items()) {
    const std::string name = record["showcaseSpriteName"];
    // Must come before the lookups below: operator[] on the map would quietly add an empty entry
    // for an unknown name, and the failure would then no longer say that the catalogue lacks it.
    ASSERT_TRUE(entries.count(name)) << key << ": " << name << " is not in the catalogue";
    EXPECT_EQ(entries[name]["type"], "sprite") << name;
    expectPicture(entries[name]["path"].get<std::string>(), {512, 288});
  }
}

// For tests that load pictures through a running engine instead of reading the PNG files directly.
class CataloguedPictures : public tenring::testing::EngineFixture {
 protected:
  void SetUp() override {
    // Registration comes before the base SetUp, which builds the engine, so the component types
    // are known before a test loads a template that uses them.
    registerCoreKitTypes();
    EngineFixture::SetUp();
  }
};

// The earlier test compares the files; this one takes the route the game code takes, from a
// season's sprite name through the provider to a loaded texture.
TEST_F(CataloguedPictures, SeasonPicturesLoadByNameThroughTheResourceProvider) {
  const plat::Result<plat::Template> t = plat::loadTemplateFile("picture-catalogue");
  ASSERT_OK(t);
  // The picture list sits on a component of this template, so the template is instantiated before
  // the static Load calls below ask for names from it.
  ASSERT_OK(plat::instantiate(*t));
  const auto seasons = readJson(kAssets / "catalogues" / "seasons.json");
  for (const auto& [key, record] : seasons["records"].items()) {
    const std::string name = record["showcaseSpriteName"];
    auto loaded = TqResourceProvider::Load<plat::Sprite>(name);
    ASSERT_OK(loaded) << name;
    auto sprite = *loaded;
    // A load can succeed as a Result and still hold a null sprite, so both are checked. The reason
    // for a null is taken from the engine's resources, with an empty error as the fallback when
    // none was recorded.
    ASSERT_NE(sprite, nullptr) << name << ": " << engine().resources().lastError().value_or(plat::Error()).message();
    ASSERT_NE(sprite->texture(), nullptr) << name;
    // The texture's width shows that the real picture was loaded, and the sprite's pixel size that
    // the sprite covers all of it.
    EXPECT_EQ(sprite->texture()->width, 512) << name;
    EXPECT_EQ(sprite->pixelSize(), plat::Vec2(512, 288)) << name;
  }
}

TEST_F(CataloguedPictures, GeneratedPicturesLoadAsImagesByPath) {
  // As scene data names them (the sprite provider's images, flags).
  for (const char* path : {"ui/coin", "ui/license-03", "ui/btn-blue", "flag/tex-flag-fra", "flag/tex-flag-kos",
                           "flag/tex-flag-trans", "ui/venue-bg-range01"}) {
    // No catalogue is instantiated here: the path alone, from the resource folder and without an
    // extension, has to be enough.
    auto sprite = plat::Sprite::load(path);
    ASSERT_NE(sprite, nullptr) << path << ": " << engine().resources().lastError().value_or(plat::Error()).message();
    ASSERT_NE(sprite->texture(), nullptr) << path;
    // Compared with the texture's own size, since the pictures in this list are of different
    // sizes.
    EXPECT_EQ(sprite->pixelSize(), plat::Vec2(float(sprite->texture()->width), float(sprite->texture()->height)))
        << path;
    // The sprite is named after the last part of its path: "flag/tex-flag-fra" gives
    // "tex-flag-fra".
    EXPECT_EQ(sprite->name(), std::filesystem::path(path).filename().string());
  }
}

TEST(GeneratedFlags, TheTableCoversEveryFlagCodeInOrder) {
  auto read = art::readFlagTable(kAssets / "data" / "flag_codes.json");
  ASSERT_OK(read);
  const std::vector<art::FlagInfo>& table = *read;
  // Flag code 0 has no row in the table, hence one row fewer than there are codes. This has to be
  // an ASSERT, because the loop below indexes the table by code.
  ASSERT_EQ(table.size(), size_t(kFlagCodeCount - 1));
  for (int v = 1; v < kFlagCodeCount; ++v) {
    // Row and code are shifted by one: code 1 is row 0, and the last code, kFlagCodeCount - 1, is
    // the last row. A row out of place fails here even if the table holds all the codes.
    const art::FlagInfo& f = table[size_t(v - 1)];
    EXPECT_EQ(f.code, FlagCodeName(static_cast<FlagCodeEnum>(v))) << v;
    // A code mapped to an ISO code must find that flag in the package.
    if (!f.iso.empty()) {
      // The ISO code is the file name in the package: "fr" stands for fr.png.
      EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(TENRING_FLAG_DIR) / (f.iso + ".png"))) << f.code;
    }
  }
}

TEST(GeneratedFlags, EveryFlagPictureExists) {
  for (int v = 0; v < kFlagCodeCount; ++v) {
    const std::string code(FlagCodeName(static_cast<FlagCodeEnum>(v)));
    // Code 0 takes the "trans" picture instead of one named after its code; the other codes use
    // their own name.
    expectPicture(v == 0 ? "flag/tex-flag-trans" : "flag/tex-flag-" + code, {art::kFlagWidth, art::kFlagHeight});
  }
}

TEST(GeneratedFlags, CodesTakeTheRightCountrysFlag) {
  // Colours at points of the flag (fractions of the picture): a wrong line
  // in the table shows as wrong colours.
  struct Probe {
    // Fractions must stay below 1. On a picture 100 pixels wide, 0.5 is column 50, but 1.0 would
    // be column 100, one past the last.
    float x, y;
    std::array<int, 3> rgb;
  };
  struct Case {
    const char* code;
    std::vector<Probe> probes;
  };
  // Rough colours, since shades differ between flags. What matters is that they lie further apart
  // than the tolerance below: the closest pair, blue and black, differs by 0 + 40 + 140 = 180.
  const std::array<int, 3> red{230, 30, 50}, white{255, 255, 255}, blue{0, 40, 140}, black{0, 0, 0}, gold{255, 205, 0};
  // The points also tell apart flags that share their colours. If "fra" were given the Dutch flag,
  // its point at (0.2, 0.5) would be white where blue is wanted.
  const Case cases[] = {
      {"fra", {{0.2f, 0.5f, blue}, {0.5f, 0.5f, white}, {0.8f, 0.5f, red}}},
      {"ger", {{0.5f, 0.25f, black}, {0.5f, 0.5f, red}, {0.5f, 0.75f, gold}}},
      {"ned", {{0.5f, 0.25f, red}, {0.5f, 0.5f, white}, {0.5f, 0.75f, blue}}},
      {"jpn", {{0.5f, 0.5f, red}, {0.2f, 0.3f, white}}},
      {"sui", {{0.5f, 0.5f, white}, {0.25f, 0.25f, red}}},
  };
  for (const Case& k : cases) {
    auto image = plat::raster::readPng(kResources / ("flag/tex-flag-" + std::string(k.code) + ".png"));
    ASSERT_TRUE(image) << k.code;
    for (const Probe& p : k.probes) {
      const auto px = image->pixel(int(p.x * float(image->width)), int(p.y * float(image->height)));
      // Alpha is checked on its own because the colour distance below leaves it out.
      EXPECT_EQ(px.a, 255) << k.code;
      // The sum of the differences in the three channels. White where red is wanted gives 25 + 225
      // + 205 = 455, far over the limit of 150, while a slightly different red stays under it.
      const int far = std::abs(px.r - p.rgb[0]) + std::abs(px.g - p.rgb[1]) + std::abs(px.b - p.rgb[2]);
      EXPECT_LT(far, 150) << k.code << " at " << p.x << "," << p.y << ": " << int(px.r) << "," << int(px.g) << ","
                          << int(px.b);
    }
  }
}

TEST(GeneratedFlags, CodesWithoutAPackagedFlagGetATileWithTheirCode) {
  auto read = art::readFlagTable(kAssets / "data" / "flag_codes.json");
  ASSERT_OK(read);
  const std::vector<art::FlagInfo>& table = *read;
  int tiles = 0;
  for (const art::FlagInfo& f : table) {
    // An empty ISO code marks a flag that the package does not have; the rows with one are covered
    // by the tests above.
    if (!f.iso.empty()) continue;
    ++tiles;
    auto image = plat::raster::readPng(kResources / ("flag/tex-flag-" + f.code + ".png"));
    ASSERT_TRUE(image) << f.code;
    // The tile is drawn again here and compared byte for byte with the built file, which works
    // because PNG keeps pixels exactly. After a change to flagTile the built pictures must be made
    // again.
    EXPECT_EQ(image->rgba, art::flagTile(f.code).image().rgba) << f.code;
  }
  // Without this the test would pass having compared nothing, should every row get an ISO code.
  EXPECT_GT(tiles, 0);
  // Two codes must give different tiles; otherwise a tile that ignored its code would pass the
  // comparison above.
  EXPECT_NE(art::flagTile("kos").image().rgba, art::flagTile("mde").image().rgba);
}

// ------------------------------------------------------------ bad input

struct ToolRun {
  // The value from pclose, a wait status and not the plain exit code: on Linux an exit with 1
  // arrives as 256. Compare it with 0 only.
  int status;
  std::string output;
};

ToolRun runGenerator(const std::string& arguments) {
  // The line goes through the shell, so callers put quotes around the paths in their arguments.
  // Standard error is joined to standard output because popen captures only the latter, and the
  // messages are needed for the checks.
  const std::string command = std::string("'") + TENRING_MAKE_ART + "' " + arguments + " 2>&1";
  // If the command cannot be started, the status stays -1 and the output empty. The status check
  // alone would take that for a refusal, so the tests look for the message as well.
  ToolRun r{-1, {}};
  FILE* p = popen(command.c_str(), "r");
  if (!p) return r;
  std::array<char, 512> buffer{};
  while (size_t n = fread(buffer.data(), 1, buffer.size(), p)) r.output.append(buffer.data(), n);
  // The output is read to its end before this waits for the process, so the generator cannot hang
  // on a full pipe.
  r.status = pclose(p);
  return r;
}

// Takes its temporary folder from EngineFixture, so everything written here is removed after the
// test. The generator runs as a separate process, while the table readers are called directly.
class GeneratorInput : public tenring::testing::EngineFixture {
 protected:
  // A copy of the source catalogues with a flag table of our own.
  std::filesystem::path assetsWithFlags(const std::string& flagTable) {
    auto dir = rootDir() / "source";
    std::filesystem::create_directories(dir / "catalogues");
    std::filesystem::create_directories(dir / "data");
    // These two are the real catalogues, so the flag table is the only input that differs from a
    // normal run.
    for (const char* f : {"seasons.json", "backgrounds.json"})
      std::filesystem::copy_file(kAssets / "catalogues" / f, dir / "catalogues" / f);
    // The unnamed stream is closed at the end of this statement, so the table is completely
    // written before the generator opens it.
    std::ofstream(dir / "data" / "flag_codes.json") << flagTable;
    return dir;
  }
  std::string out() const { return (rootDir() / "out").string(); }
};

TEST_F(GeneratorInput, AMissingFlagPackageStopsItWithThePackageNamed) {
  // The folder given as the flag package is never created.
  const ToolRun r = runGenerator("--assets '" + kAssets.string() + "' --out '" + out() + "' --flags '" +
                                 (rootDir() / "no-flags").string() + "'");
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.output.find("iso-flags-png-320x240"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("scripts/install-deps"), std::string::npos) << r.output;
  // The coin needs no flag, so its absence shows that the generator gave up before drawing, not
  // halfway through.
  EXPECT_FALSE(std::filesystem::exists(rootDir() / "out" / "ui" / "coin.png"));
}

TEST_F(GeneratorInput, AFlagTheTableNamesButThePackageLacksStopsIt) {
  // One good row and one whose flag is not in the package, to show that the fault of one does not
  // cost the other its picture.
  const auto assets = assetsWithFlags(R"({"flags": [{"code": "fra", "iso": "fr"}, {"code": "xyz", "iso": "qq"}]})");
  const ToolRun r = runGenerator("--assets '" + assets.string() + "' --out '" + out() + "' --flags '" +
                                 std::string(TENRING_FLAG_DIR) + "' --only flag/");
  EXPECT_NE(r.status, 0);
  // The message has to name the picture, the file looked for and the package, so that a wrong
  // table row can be found from the output alone.
  EXPECT_NE(r.output.find("tex-flag-xyz"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("qq.png"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("iso-flags-png-320x240"), std::string::npos) << r.output;
  // The good flag is still made.
  EXPECT_TRUE(std::filesystem::exists(rootDir() / "out" / "flag" / "tex-flag-fra.png"));
}

TEST_F(GeneratorInput, ABadFlagTableIsRefusedWithTheEntryNamed) {
  struct Case {
    const char* table;
    const char* message;
  };
  // Each table breaks one rule. A missing "iso" is refused just like a number, so a code without a
  // flag has to say null outright. Both names become parts of file paths, which is why "../up" is
  // turned down. A code listed twice is refused even when the two rows differ in their ISO code.
  const Case cases[] = {
      {R"({"flag": []})", "expected {\"flags\": [...]}"},
      {R"({"flags": [{"code": "fra"}]})", "\"iso\" must be an ISO code or null"},
      {R"({"flags": [{"code": "fra", "iso": 7}]})", "\"iso\" must be an ISO code or null"},
      {R"({"flags": [{"code": "fra", "iso": ""}]})", "an empty ISO code"},
      {R"({"flags": [{"code": "../up", "iso": null}]})", "not a plain picture name"},
      {R"({"flags": [{"code": "fra", "iso": "../../etc/x"}]})", "not a plain picture name"},
      {R"({"flags": [{"code": "fra", "iso": "fr"}, {"code": "fra", "iso": null}]})", "listed twice"},
      {"not json", "not valid JSON"},
  };
  int i = 0;
  for (const Case& k : cases) {
    // Every case gets its own file, flags0.json to flags7.json, so the path expected in the error
    // below can only be that of the current case.
    const auto file = rootDir() / ("flags" + std::to_string(i++) + ".json");
    std::ofstream(file) << k.table;
    auto read = art::readFlagTable(file);
    // EXPECT lets the remaining cases run when one table is wrongly accepted.
    EXPECT_FALSE(read) << k.table;
    const std::string error = tenring::testing::messageOf(read);
    EXPECT_NE(error.find(k.message), std::string::npos) << k.table << " -> " << error;
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
  }
}

TEST_F(GeneratorInput, ABadSeasonRecordIsRefusedWithItsKeyNamed) {
  struct Case {
    const char* records;
    const char* message;
  };
  // In turn: a field left out, an unknown game mode, a picture name with a slash, and a key
  // without a number at its end. The other three use the key "s01", which does end with one.
  const Case cases[] = {
      {R"({"s01": {"gameMode": "AirGun", "backgroundSceneName": "bg-range01"}})", "\"showcaseSpriteName\""},
      {R"({"s01": {"gameMode": "Darts", "showcaseSpriteName": "a", "backgroundSceneName": "bg-range01"}})",
       "is not AirGun, ShotGun or AirPistol"},
      {R"({"s01": {"gameMode": "AirGun", "showcaseSpriteName": "a/b", "backgroundSceneName": "bg-range01"}})",
       "not a plain picture name"},
      {R"({"season": {"gameMode": "AirGun", "showcaseSpriteName": "a", "backgroundSceneName": "bg-range01"}})",
       "does not end with the season's number"},
  };
  int i = 0;
  for (const Case& k : cases) {
    const auto file = rootDir() / ("seasons" + std::to_string(i++) + ".json");
    // The cases hold only the records; the wrapper around them is the same each time and valid, so
    // a refusal comes from the record.
    std::ofstream(file) << R"({"type": "SeasonStatic", "records": )" << k.records << "}";
    auto read = art::readSeasons(file);
    EXPECT_FALSE(read) << k.records;
    const std::string error = tenring::testing::messageOf(read);
    EXPECT_NE(error.find(k.message), std::string::npos) << k.records << " -> " << error;
  }
}

}  // namespace
