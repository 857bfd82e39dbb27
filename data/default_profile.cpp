#include "data/default_profile.hpp"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "data/profile_binding_json.hpp"
#include "data/save_file_format.hpp"
#include "data/tq_const_config.hpp"
#include "platform/storage/file_system.hpp"

namespace DefaultProfile {

plat::Result<std::shared_ptr<TqFileData>> FromJson(std::string_view text) {
  const auto doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) return plat::Error::because("not valid JSON", SaveFileFault::Malformed);
  auto file = ProfileJson::ToTqFileData(doc);
  if (!file) return file.error();
  auto user = (*file)->FileBodyAs<UserData>();
  if (!user) return plat::Error::because("fileBody: the shipped default must hold a profile", SaveFileFault::Invalid);
  Stabilise(*user);
  return file;
}

void Stabilise(UserData& u) {
  uint32_t place = 0;
  const auto fix = [&](plat::GuardedInt& g) {
    const int32_t value = g.value();
    auto key = static_cast<int32_t>(0x6B3A2D15u + 0x9E3779B9u * ++place);
    if (key == 0 || key == value) key ^= 0x10000;
    g = plat::GuardedInt::fromParts(key, value ^ key);
  };
  for (plat::GuardedInt* g : {&u.randomBattle, &u.adCount, &u.bucks, &u.coin, &u.license, &u.maxVsReward,
                              &u.medalScoreAirGun, &u.medalScoreShotgun, &u.medalScoreAirPistol, &u.airgunVSTotalReward,
                              &u.shotgunVSTotalReward, &u.airpistolVSTotalReward})
    fix(*g);
  if (u.flag)
    for (auto& [key, value] : *u.flag) fix(value);
}

plat::Bytes Encode(const TqFileData& file, const SaveCipher& cipher) {
  return SaveFileFormat::EncryptAndSerialize(file, cipher);
}

plat::Result<void> Generate(const std::filesystem::path& source, const std::filesystem::path& config,
                            const std::filesystem::path& output) {
  std::ifstream in(source, std::ios::binary);
  if (!in) return plat::Error::at(source.string(), "cannot be read", SaveFileFault::Unreadable);
  std::stringstream text;
  text << in.rdbuf();
  auto file = FromJson(text.str());
  if (!file) return std::move(file).error().in(source.string());

  const auto settings = TqGameConfigFile::read(config.string());
  if (!settings) return settings.error();
  const auto cipher = SaveCipher::FromText(settings->encryptKey1, settings->encryptKey2);
  if (!cipher)
    return plat::Error::at(config.string(), "the save-file key and vector must be 8 characters each",
                           SaveFileFault::NoCipher);
  const plat::Bytes bytes = Encode(**file, *cipher);

  auto& fs = plat::storage::realFileSystem();
  if (plat::Result<void> made = fs.createDirectories(output.parent_path()); !made) return made;
  return plat::storage::writeAtomically(fs, output, bytes);
}

}  // namespace DefaultProfile
