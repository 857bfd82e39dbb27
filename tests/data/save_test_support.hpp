#pragma once
// Profiles for the save-file tests, and the engine fixture they run on.
#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "data/tq_file_data.hpp"
#include "data/user_data.hpp"
#include "tests/support/engine_fixture.hpp"

namespace tenring::testing {

// A career of `seasons` seasons of `stages` stages in each discipline, with
// missions, clear flags, scores, owned items and flags drawn from `seed`.
std::shared_ptr<UserData> MakeCareer(int seasons, int stages, uint32_t seed);
// Everything that is unusual but allowed: null lists and null entries, empty
// lists, extreme numbers, non-ASCII text, a flag key that does not
// unscramble, enumeration values without a name.
std::shared_ptr<UserData> MakeOddProfile();
// A bare profile: every list and the flags missing.
std::shared_ptr<UserData> MakeBareProfile();

// The plain values of a profile or a file (obscured values as numbers), to
// compare two of them.
nlohmann::json Plain(const UserData& user);
nlohmann::json Plain(const TqFileData& file);

// A save file holding `user`, with fixed read and write times.
std::shared_ptr<TqFileData> FileOf(std::shared_ptr<UserData> user, const std::string& name = "userData");

// Each test gets a fresh engine (so a fresh container cache) on its own data
// folder, with the repository's configuration and the generated shipped
// default profile.
class SaveFixture : public EngineFixture {
 public:
  static plat::Bytes readFile(const std::filesystem::path& path);
  static void writeFile(const std::filesystem::path& path, const plat::Bytes& bytes);

 protected:
  std::filesystem::path current() const;
  std::filesystem::path backup() const;
  std::filesystem::path copy() const;
  // Writes `user` as the file at `path`, encrypted like the game writes it.
  void writeSave(const std::filesystem::path& path, std::shared_ptr<UserData> user);
  // The coins of the profile in the file at `path`, or -1 when it does not load.
  int coinsIn(const std::filesystem::path& path);
};

}  // namespace tenring::testing
