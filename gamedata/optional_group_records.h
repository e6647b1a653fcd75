// The optional groups' resources of a scenario: units a force may add during the game, in the
// force's 'OPT' list (the player's) and its 'OPD' variants (the computer's). Read here, below the
// rules that add them, so that the scenario loader checks their records as it checks the orders
// of battle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "gamedata/scenario_module.h"

// The resource type of a force's player list ('OPTB' ...) or of the computer's variants
// ('OPDB' ...); empty for a force outside 1..8.
std::string OptionalListType(int force, bool computerVariants);

// One optional group resource as read.
struct OptionalGroup {
  std::string displayName;
  bool onceOnly = false;  // a once-only flag of 0: taken once per force, then recorded
  ScenarioGroupRecord group;
  std::vector<ScenarioUnitRecord> units;
};

// Reads the resource; false (with the reason) when a count or a text runs past its end or the
// group record count is below 1. Every group record the count names is stepped over; the first
// is the group.
bool ParseOptionalGroup(const std::uint8_t* data, std::size_t size, OptionalGroup* out,
                        std::string* error);
