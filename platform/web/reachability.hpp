#pragma once
// Whether the device can reach the internet, as far as it can tell without
// sending anything.
#include <optional>

namespace plat {

enum class Reachability { None, Carrier, LocalArea };

namespace Net {

// The override when one is set for the current engine; otherwise, on the
// desktop, LocalArea when a network interface other than loopback is up and
// has an address, else None. The desktop never reports Carrier. A yes says
// nothing about a given server answering.
Reachability reachability();

// Replaces the device's answer for the current engine (tests, and a player's
// "offline" choice); nullopt goes back to asking the device. Needs an engine;
// dropped with it.
void setReachabilityOverride(std::optional<Reachability> value);

}  // namespace Net
}  // namespace plat
