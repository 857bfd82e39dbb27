#pragma once

// Registers the shell's components with their scene fields and the
// operations called by name (after the engine's, the foundation kit's and
// the data layer's types they build on). Runs once per process however
// often it is called; what each engine needs besides is installShell's.
void registerShellTypes();
