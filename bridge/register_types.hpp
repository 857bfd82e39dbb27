#pragma once

// Registers the state-machine bridge: the actions that call the game's
// controllers, the spawning and runtime actions, and the buttons into the
// machines (with the layers below, once per process).
void registerBridgeTypes();

// Every type the game's scene data can name: the engine's, the kit's, the
// catalogues', the settings', the shell's, the match's, the simulators', the
// online services' and the bridge's. Safe to call more than once.
void registerGameTypes();
