// What bounds a combat minute, counted as the program runs for the benchmarks: the place entries
// the walks looking for units near a place read, the sight lines walked cell by cell, and the
// writes of a unit's place entry against the steps units took.
#pragma once

#include <cstdint>

struct CombatCounts {
  std::uint64_t placeEntriesRead = 0;
  std::uint64_t sightLinesWalked = 0;
  std::uint64_t placeUpdates = 0;  // place entries written after a change of place or reach
  std::uint64_t unitSteps = 0;     // steps of units from one place to the next
};
extern CombatCounts g_combatCounts;
