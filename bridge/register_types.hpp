#pragma once

// Registers the state-machine bridge: the actions that call the game's
// controllers, the spawning and runtime actions, and the buttons into the
// machines (with the layers below, once per process).
void registerBridgeTypes();
