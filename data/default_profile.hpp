#pragma once
// The shipped default profile: the save file the game starts from when the
// player has none. Its readable source is assets/data/default_profile.json
// (the JSON form of profile_binding_json.hpp); the build turns it into the
// resource data/userData.bytes with the game's cipher (assets/data/
// CMakeLists.txt runs make_default_profile). Nothing opaque is committed.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "data/save_file_cipher.hpp"
#include "data/save_file_error.hpp"
#include "data/tq_file_data.hpp"

namespace DefaultProfile {

// The file described by a JSON source. Its body must be a profile; the
// obscured values get fixed keys (see Stabilise) so that the same source
// always gives the same bytes. Invalid names the member at fault.
plat::Result<std::shared_ptr<TqFileData>> FromJson(std::string_view text);

// Gives every obscured value of the profile a key that depends only on its
// place, keeping its value: built resources are then reproducible.
void Stabilise(UserData& user);

// The resource's bytes: the encrypted stream of the file.
plat::Bytes Encode(const TqFileData& file, const SaveCipher& cipher);

// Reads `source` and the cipher settings of `config` (config/game.json),
// and writes the resource to `output` (creating its folder). The same source
// and settings always give the same bytes. An error says what went wrong
// (never a key).
plat::Result<void> Generate(const std::filesystem::path& source, const std::filesystem::path& config,
                            const std::filesystem::path& output);

}  // namespace DefaultProfile
