#pragma once

// Registers the advertising components (AdHandler, BannerTopUI) for scene
// data, with the operations the main controller and the state machines call
// by name; ADSController's operations without a callback are static
// operations of AdHandler. Runs once per process however often it is called.
void registerAdTypes();
