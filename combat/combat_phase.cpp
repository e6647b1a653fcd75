#include "combat/combat_phase.h"

#include "toolbox/random.h"

std::int16_t g_combatRunning = 0;

void PumpCombatEvents() {}  // Not yet built: comes with the combat phase driver.

// Not yet built
int RandomForce() {
  const int f = Random(800) / 100 + 1;
  return f < 1 ? 1 : f > 8 ? 8 : f;
}
