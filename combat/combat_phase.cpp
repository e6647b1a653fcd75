#include "combat/combat_phase.h"

std::int16_t g_combatRunning = 0;

void PumpCombatEvents() {}  // Not yet built: comes with the combat phase driver.
std::int16_t g_minefieldsChanged = 0;
std::int16_t g_mapObjectsChanged = 0;
