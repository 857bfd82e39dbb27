#pragma once
// Registers the paper target's types for scene data: TargetScore,
// CircleHighlight, TargetAirControl and TriggerLink.
void registerTargetTypes();
