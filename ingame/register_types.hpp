#pragma once

// Registers the in-game layer's components with their scene fields and the
// operations called by name (after the shell's and the layers' below).
// Runs once per process however often it is called.
void registerInGameTypes();
