#pragma once
// A graph shaped like the game's save file: TqFileData holding a UserData of
// 33 members with lists, nested career records, enums, obscured integers, a
// flag dictionary, a version and date-times.
#include "platform/nrbf/node.hpp"

#include <string>

namespace nrbf_test {

inline const std::string kGameLibrary = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// An anti-tamper integer stand-in: a class of two Int32 members.
plat::nrbf::Node obscuredInt(std::int32_t value);

struct SaveShape {
  int seasons = 2;  // per discipline
  int stagesPerSeason = 3;
  int missionsPerStage = 2;
  int flags = 3;
};

// The TqFileData root. The same StageData object is placed in two stage
// lists, so the graph also shares an object.
plat::nrbf::Node saveFile(const SaveShape& shape = {});

}  // namespace nrbf_test
