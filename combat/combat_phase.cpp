#include "combat/combat_phase.h"

std::int16_t g_combatRunning = 0;

void PumpCombatEvents() {}  // Not yet built: comes with the combat phase driver.

// Not yet built
void RunCombatPhase() {}
