#include "orders/orders_phase.h"

#include "combat/combat_phase.h"
#include "gamedata/saved_games.h"
#include "gamedata/game_globals.h"

// Not yet built
void RunGameRunOutMinute() {
  g_runOutActive = 0;
}

// Not yet built
void RemoveUnitsLeavingMap() {}

// Not yet built
int OrdersLocked(int) {
  return 0;
}

// Not yet built
// Meanwhile the orders phase ends and the combat phase follows.
void BeginCombatPhaseCommand() {
  g_ordersPhaseRunning = 0;
  g_combatRunning = 1;
}

// Not yet built
void StartGameRunOut() {}

// Not yet built
void StopGameRunOut(int) {
  g_runOutActive = 0;
}
