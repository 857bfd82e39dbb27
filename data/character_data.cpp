#include "data/character_data.hpp"

#include <array>
#include <string>

#include "platform/core/engine.hpp"
#include "platform/math/random.hpp"

namespace {

constexpr std::array<std::string_view, kFlagCodeCount> kFlagNames = {
    "undefined", "alb", "and", "arm", "aus", "aut", "aze", "bel", "ber", "bih", "blr", "bol", "bra", "bul",
    "can",       "chi", "chn", "col", "cro", "cyp", "cze", "den", "ecu", "eri", "esp", "est", "fin", "fra",
    "gbr",       "geo", "ger", "gha", "gre", "hkg", "hun", "ina", "ind", "iri", "irl", "isl", "isr", "ita",
    "jam",       "jpn", "kaz", "ken", "kgz", "kor", "kos", "lat", "lbn", "lie", "ltu", "lux", "mad", "mar",
    "mas",       "mde", "mex", "mgl", "mkd", "mlt", "mne", "mon", "ned", "ngr", "nor", "nzl", "pak", "phi",
    "pol",       "por", "pur", "rou", "rsa", "rus", "sgp", "slo", "smr", "srb", "sui", "svk", "swe", "tga",
    "tha",       "tls", "tog", "tpe", "tur", "ukr", "usa", "uzb", "vnm"};
static_assert(static_cast<int32_t>(FlagCodeEnum::vnm) == 92);

constexpr std::array<const char*, 36> kFirstNames = {
    "Vegetable",  "Apartment", "Cassette",  "Umbrella",   "Board",       "Bright",     "Tomorrow", "Summer",
    "Plane",      "Heart",     "Wandering", "Optimistic", "Pretentious", "Impossible", "Cherry",   "Whimpering",
    "Francesco",  "Chrome",    "Jolly",     "Opposing",   "NonStop",     "ThreeToed",  "Tense",    "Whimsical",
    "Engrossing", "Poser",     "Bronze",    "Stinging",   "Glamourous",  "Unusual",    "Open",     "Scary",
    "Gruff",      "StirCrazy", "Adjunct",   "Monocled"};

constexpr std::array<const char*, 35> kLastNames = {
    "Vacation", "Smoke",    "Stone",  "Rose",    "Glove",     "Night",    "Rainbow", "Chopstick", "Duck",
    "Bread",    "Cornball", "Artist", "Mage",    "Enigma",    "Knight",   "Beetle",  "Cavaliere", "Legend",
    "Master",   "Specter",  "Npc",    "Wrecker", "Centipede", "Sorcerer", "Jester",  "Medusa",    "Doge",
    "Cow",      "Coin",     "Nerd",   "Fish",    "Nimrod",    "Toucan",   "Zombie",  "Scorpio"};

// The project's avatar pictures. The host is the project's own; while it
// cannot be reached the screens show their stand-by picture.
constexpr std::array<const char*, 11> kIconUrls = {
    "https://avatars.tenring.invalid/avatar01.png", "https://avatars.tenring.invalid/avatar02.png",
    "https://avatars.tenring.invalid/avatar03.png", "https://avatars.tenring.invalid/avatar04.png",
    "https://avatars.tenring.invalid/avatar05.png", "https://avatars.tenring.invalid/avatar06.png",
    "https://avatars.tenring.invalid/avatar07.png", "https://avatars.tenring.invalid/avatar08.png",
    "https://avatars.tenring.invalid/avatar09.png", "https://avatars.tenring.invalid/avatar10.png",
    "https://avatars.tenring.invalid/avatar11.png"};

constexpr std::array<const char*, 6> kEquipData = {"aGun01", "sGun01", "scope01", "glove01", "bullet01", "license01"};

struct Hooks {
  CharacterData::AvatarCacheHook avatarCache;
};
Hooks& hooks() {
  return plat::Engine::current().local<Hooks>();
}

std::vector<std::string> SplitAtCommas(std::string_view text) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    parts.emplace_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return parts;
}

}  // namespace

std::string_view FlagCodeName(FlagCodeEnum code) {
  const auto v = static_cast<int32_t>(code);
  return v >= 0 && v < kFlagCodeCount ? kFlagNames[static_cast<size_t>(v)] : std::string_view();
}

std::optional<FlagCodeEnum> ParseFlagCode(std::string_view name) {
  for (size_t i = 0; i < kFlagNames.size(); ++i)
    if (kFlagNames[i] == name) return static_cast<FlagCodeEnum>(i);
  return std::nullopt;
}

void CharacterData::SetAvatarCacheHook(AvatarCacheHook hook) {
  hooks().avatarCache = std::move(hook);
}

void CharacterData::FillTables() {
  firstName.assign(kFirstNames.begin(), kFirstNames.end());
  lastName.assign(kLastNames.begin(), kLastNames.end());
  iconURL.assign(kIconUrls.begin(), kIconUrls.end());
  equipData.assign(kEquipData.begin(), kEquipData.end());
}

CharacterData::CharacterData() {
  FillTables();
}

CharacterData::CharacterData(bool bot, bool aiBot) : isBot(bot), isAIBot(aiBot) {
  using plat::rnd::range;
  FillTables();
  id = "Guest_" + std::to_string(range(1111111, 9999999));
  if (isAIBot) {
    name = "AIBot";
    avatarURL = "sample-icon2";
  } else {
    name = firstName[static_cast<size_t>(range(0, static_cast<int>(firstName.size())))];
    name += lastName[static_cast<size_t>(range(0, static_cast<int>(lastName.size())))];
    name += std::to_string(range(100, 999999));
    avatarURL = iconURL[static_cast<size_t>(range(0, static_cast<int>(iconURL.size())))];
  }
  flagCode = std::string(FlagCodeName(static_cast<FlagCodeEnum>(range(1, 92))));
  // Drawn in the order of the worn list.
  const int gun = range(1, 5), shotgun = range(1, 5), scope = range(1, 8), glove = range(1, 6), bullet = range(1, 5),
            license = range(1, 5);
  *equippedItemList = {"aGun0" + std::to_string(gun),      "sGun0" + std::to_string(shotgun),
                       "scope0" + std::to_string(scope),   "glove0" + std::to_string(glove),
                       "bullet0" + std::to_string(bullet), "license0" + std::to_string(license)};
  if (isAIBot && hooks().avatarCache) hooks().avatarCache(avatarURL);
}

CharacterData::CharacterData(std::string id_, std::string name_, std::string avatarURL_, std::string flagCode_,
                             std::string_view list)
    : id(std::move(id_)), name(std::move(name_)), avatarURL(std::move(avatarURL_)), flagCode(std::move(flagCode_)) {
  FillTables();
  std::vector<std::string> parts = SplitAtCommas(list);
  *equippedItemList = parts.size() == 6 ? std::move(parts) : equipData;
}

ItemStatic* CharacterData::GetItemStaticOf(TqItemType itemType) const {
  if (!equippedItemList) return nullptr;
  for (const std::string& itemId : *equippedItemList) {
    ItemStatic* item = ItemStatic::Find(itemId);
    if (item && item->itemType == itemType) return item;
  }
  return nullptr;
}
