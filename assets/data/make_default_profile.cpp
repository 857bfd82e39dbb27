// Build step: turns the readable shipped default profile into the resource
// the game loads (see data/default_profile.hpp).
//   make_default_profile <default_profile.json> <config/game.json> <output userData.bytes>
#include <cstdio>

#include "data/default_profile.hpp"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s SOURCE.json CONFIG.json OUTPUT.bytes\n", argv[0]);
    return 2;
  }
  const plat::Result<void> made = DefaultProfile::Generate(argv[1], argv[2], argv[3]);
  if (!made) {
    std::fprintf(stderr, "make_default_profile: %s\n", made.error().message().c_str());
    return 1;
  }
  return 0;
}
