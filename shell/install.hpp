#pragma once

// Connects the shell to the hooks that the layers below it leave for it in
// the current engine: the settings' music switch reaches the music player,
// and the match rules' dialogues and the games service's toasts reach the
// dialogs and the toaster.
// Call once after making an engine, before its first frame; a new engine
// starts without any of this.
void installShell();
