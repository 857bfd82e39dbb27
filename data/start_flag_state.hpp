#pragma once
// The process-wide start flag (StartFlag.isStart): set once the boot scene
// has run, cleared when the application quits. The shell's StartFlag
// component is its writer; the catalogue records of this layer read it, so
// its storage lives here, below the shell. It belongs to the engine: every
// new Engine starts with the flag cleared.
namespace StartFlagState {

bool isStart();
void isStart(bool value);

}  // namespace StartFlagState
