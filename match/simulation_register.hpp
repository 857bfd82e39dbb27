#pragma once

// Registers the four rival simulators (SimulationAirgunRival,
// SimulationShotgunRival, SimulationAirgunVS, SimulationShotgunVS). Runs once
// per process however often it is called; registers the foundation kit's
// types first.
void registerSimulationTypes();
