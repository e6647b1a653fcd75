#include "setup/units_to_set_up.h"

#include "gamedata/units.h"
#include "gamedata/game_globals.h"

int ForceHasUnitsToSetUp(int force) {
  if (force < 0 || force >= FORCE_SLOTS) return 0;
  const bool computerPlays = g_computerOpponent != 0 && g_computerForce == force;
  int waiting = 0;
  for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
    if (u->state != UNIT_AWAITING_SETUP) continue;
    if (computerPlays) {
      u->state = UNIT_ON_MAP;
    } else {
      waiting = 1;
    }
  }
  return waiting;
}
