#pragma once
// Registers the dialog and toast components with their scene fields and
// the operations that buttons and state machines call by name.
void registerDialogTypes();
