// The combat phase driver.
#pragma once
#include <cstdint>

// Non-zero while the combat phase runs.
extern std::int16_t g_combatRunning;

// Serves waiting window events and the network transport between the phase's steps.
void PumpCombatEvents();
// Set when minefields or map works changed: the next combat minute rebuilds what depends on
// them (the known-minefield regions, the map picture) and clears them.
extern std::int16_t g_minefieldsChanged;
extern std::int16_t g_mapObjectsChanged;
