#pragma once
// The profile and its save-file container as JSON: the readable form that
// `tenring save dump` prints and that the shipped default profile is written
// in (assets/data/default_profile.json). docs/save-format.md gives the
// schema; in short, every persisted member of TqFileData and UserData under
// its own name, with:
//   obscured integers as plain numbers;
//   enumerations by name ("AirGun", "Bullseye", "noControl"), or as a number
//     for a value without a name;
//   the version as text ("1.2.0"), read and write times as ISO text
//     ("2024-05-01T10:00:00.0000000", then "Z" for UTC, "+09:00" style for
//     local time, nothing for unspecified);
//   flags by plain id ({"aGun03-AdFree": 1}); a stored key that does not
//     unscramble to UTF-8 text is kept under "flagScrambled" by its stored
//     form;
//   a missing list or dictionary as null.
// Reading accepts any subset of the members: a member left out keeps its
// default (zero, empty text, false, a null list). A member it does not know,
// or of the wrong JSON type, is an error naming its path.
#include <memory>

#include <nlohmann/json.hpp>

#include "data/save_file_error.hpp"
#include "data/tq_file_data.hpp"
#include "data/user_data.hpp"

namespace ProfileJson {

nlohmann::json FromUserData(const UserData& user);
// A body that is not a profile is shown as {"$class": its class name}, which
// reading refuses.
nlohmann::json FromTqFileData(const TqFileData& file);

// Invalid with the path of the member that is wrong ("fileBody.airgunSeason[0].seasonNum").
plat::Result<std::shared_ptr<UserData>> ToUserData(const nlohmann::json& json);
plat::Result<std::shared_ptr<TqFileData>> ToTqFileData(const nlohmann::json& json);

}  // namespace ProfileJson
