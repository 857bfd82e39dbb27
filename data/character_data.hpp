#pragma once
// One shooter as the other side of a head-to-head match sees it: id, name,
// avatar, national flag and worn items. Generated characters (guests and
// computer opponents) draw everything from the game's random generator.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/item_static.hpp"

// National flags: undefined, then 92 three-letter codes in this order. A
// flag's picture is "flag/tex-flag-" + the code ("flag/tex-flag-trans" for
// undefined).
enum class FlagCodeEnum : int32_t {
  undefined = 0,
  alb,
  and_,
  arm,
  aus,
  aut,
  aze,
  bel,
  ber,
  bih,
  blr,
  bol,
  bra,
  bul,
  can,
  chi,
  chn,
  col,
  cro,
  cyp,
  cze,
  den,
  ecu,
  eri,
  esp,
  est,
  fin,
  fra,
  gbr,
  geo,
  ger,
  gha,
  gre,
  hkg,
  hun,
  ina,
  ind,
  iri,
  irl,
  isl,
  isr,
  ita,
  jam,
  jpn,
  kaz,
  ken,
  kgz,
  kor,
  kos,
  lat,
  lbn,
  lie,
  ltu,
  lux,
  mad,
  mar,
  mas,
  mde,
  mex,
  mgl,
  mkd,
  mlt,
  mne,
  mon,
  ned,
  ngr,
  nor,
  nzl,
  pak,
  phi,
  pol,
  por,
  pur,
  rou,
  rsa,
  rus,
  sgp,
  slo,
  smr,
  srb,
  sui,
  svk,
  swe,
  tga,
  tha,
  tls,
  tog,
  tpe,
  tur,
  ukr,
  usa,
  uzb,
  vnm,
};
// ("and" is a C++ keyword, so its enumerator is spelt and_; its name is "and".)

inline constexpr int32_t kFlagCodeCount = 93;  // undefined and the 92 codes
// The code's name ("kor", "undefined"); "" for a value outside the enumeration.
std::string_view FlagCodeName(FlagCodeEnum code);
// The value named `name`, or nullopt.
std::optional<FlagCodeEnum> ParseFlagCode(std::string_view name);

// A score row of a leaderboard: kept for its shape, nothing reads it.
struct LPlayerInfo {
  std::string userID;
  std::string userName;
  int64_t value = 0;

  LPlayerInfo() = default;
  LPlayerInfo(std::string id, std::string name, int64_t v)
      : userID(std::move(id)), userName(std::move(name)), value(v) {}
};

class CharacterData {
 public:
  // Called with the avatar address of every new computer opponent of the
  // plain kind, so that the games service can cache its picture when it
  // holds none. The hook belongs to the current engine: the games service
  // sets it while it is live; a new engine starts without one.
  using AvatarCacheHook = std::function<void(const std::string& avatarURL)>;
  static void SetAvatarCacheHook(AvatarCacheHook hook);

  std::string id;
  bool isBot = false;
  bool isAIBot = false;
  std::string name;
  std::string avatarURL;  // a web address, or the name of a local picture
  // Worn item ids. Shared, because the signed-in player's character wears
  // the profile's own list rather than a copy.
  std::shared_ptr<std::vector<std::string>> equippedItemList = std::make_shared<std::vector<std::string>>();
  std::string flagCode = "undefined";  // a FlagCodeEnum name

  // The tables every constructor fills.
  std::vector<std::string> firstName;  // 36 words
  std::vector<std::string> lastName;   // 35 words
  std::vector<std::string> iconURL;    // 11 avatar addresses
  std::vector<std::string> equipData;  // the default six worn items

  // An empty character, for the games service to fill from the account.
  CharacterData();
  // A generated character. id "Guest_" + a number in [1111111, 9999999);
  // the computer opponent of the plain kind (isAIBot) is named "AIBot" with
  // the local picture "sample-icon2", any other gets a first name, a last
  // name and a number in [100, 999999) run together and a random iconURL
  // entry; the flag is the code of a value in [1, 92) (never undefined or
  // vnm); the worn items are aGun0a, sGun0b, scope0c, glove0d, bullet0e,
  // license0f with a, b in [1, 5), c in [1, 8), d in [1, 6), e, f in [1, 5),
  // drawn in that order.
  CharacterData(bool isBot, bool isAIBot);
  // A character received from elsewhere. `list` is comma-separated item
  // ids: used when it has exactly six parts, otherwise equipData is worn.
  CharacterData(std::string id, std::string name, std::string avatarURL, std::string flagCode, std::string_view list);

  // The catalogue record of the first worn item of that type; nullptr when
  // none is worn (no base item is substituted) or an id is not in the
  // catalogue.
  ItemStatic* GetItemStaticOf(TqItemType itemType) const;

 private:
  void FillTables();
};
