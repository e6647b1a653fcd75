// What bounds a combat minute, counted as the program runs for the benchmarks: the place entries
// the walks looking for units near a place read, and the sight lines walked cell by cell.
#pragma once

#include <cstdint>

struct CombatCounts {
  std::uint64_t placeEntriesRead = 0;
  std::uint64_t sightLinesWalked = 0;
};
extern CombatCounts g_combatCounts;
