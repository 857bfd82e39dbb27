#pragma once
// The clay target's models: the clay (an orange dome with a shoulder ring
// and a rim, dark underneath), the pieces it breaks into (wedges of the same
// dome, each centred on itself so that it tumbles about its middle; laid at
// clayFragmentCentres they make up the whole clay) and the launch pad (a
// trap machine on a concrete base). +z is the direction of the throw, +y up,
// metres; the pad's origin is the point the clay leaves the arm.
#include <vector>

#include "tools/art/venues.hpp"

namespace art {

inline constexpr float kClayRadius = 0.22f;
inline constexpr float kClayHeight = 0.085f;
inline constexpr int kClayFragments = 6;

// Where each fragment's mesh sits in the clay's frame.
std::vector<P3> clayFragmentCentres();

// "clay/body", "clay/fragment-0" .. "clay/fragment-5", "clay/pad".
std::vector<VenueMesh> clayMeshes();

}  // namespace art
