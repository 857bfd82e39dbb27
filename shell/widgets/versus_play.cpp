/*
 * Consults the hub only once the state name matches; both must agree.
 */
#include "shell/widgets/versus_play.hpp"

#include "match/data_class.hpp"
#include "match/main_flow.hpp"

bool IsVersusMatchInPlay() {
  if (GetMainStateName() != "vs") return false;
  const DataClass* hub = DataClass::Instance();
  return hub && hub->gameData.isVSPlay;
}
