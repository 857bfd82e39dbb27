#pragma once
// Sorting layers: an ordered list of names per engine, "Default" first
// unless the game orders it elsewhere. Renderers and canvases draw in the
// order of their layer in this list, then by their order within it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat::SortingLayers {

inline constexpr std::string_view kDefault = "Default";

const std::vector<std::string>& names();
// Appends a layer (a name already listed stays where it is); returns its index.
int add(std::string name);
// Replaces the order. "Default" is put first when the list lacks it; a name
// listed twice keeps its first place.
void set(std::vector<std::string> names);
// The index of a layer, or -1 when there is no such layer.
int indexOf(std::string_view name);
// The index to draw with: that of the layer, or of "Default" for an unknown
// name (an empty name is "Default").
int drawIndex(std::string_view name);
// Changes whenever the list changes, so that holders of an index know to
// look it up again.
uint32_t version();

}  // namespace plat::SortingLayers
