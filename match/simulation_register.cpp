#include "match/simulation_register.hpp"

#include "core/register_types.hpp"
#include "match/simulation_airgun_rival.hpp"
#include "match/simulation_airgun_vs.hpp"
#include "match/simulation_shotgun_rival.hpp"
#include "match/simulation_shotgun_vs.hpp"
#include "platform/core/registry.hpp"

// The simulators have no scene fields: the bots' thresholds are drawn each
// time they are activated.
void registerSimulationTypes() {
  static const int key = 0;
  registerCoreKitTypes();
  plat::TypeRegistry& reg = plat::TypeRegistry::instance();
  if (!reg.once(&key)) return;

  reg.component<SimulationAirgunRival>("SimulationAirgunRival");
  reg.component<SimulationShotgunRival>("SimulationShotgunRival");
  reg.component<SimulationAirgunVS>("SimulationAirgunVS");
  reg.component<SimulationShotgunVS>("SimulationShotgunVS")
      .method("GetRandomScore", &SimulationShotgunVS::GetRandomScore);
}
