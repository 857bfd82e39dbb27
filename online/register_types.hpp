#pragma once

// Registers the online services' components (BattleDBManager,
// GameServiceManager, NTPTime) with their scene fields and the operations
// the state machines call by name. Runs once per process however often it is
// called; registers the foundation kit's types first.
void registerOnlineTypes();
