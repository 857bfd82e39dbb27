#pragma once

// Registers the catalogue components (ItemStatic, ItemOptionStatic,
// SeasonStatic, BoostStatic, BgStatic, CatalogueLoader) with their scene
// fields, and the names of the enumerations their data files use. Runs once
// per process however often it is called.
void registerCatalogueTypes();
