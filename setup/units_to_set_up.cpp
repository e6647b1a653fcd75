#include "setup/units_to_set_up.h"

#include "gamedata/game_globals.h"
#include "gamedata/situation_header.h"
#include "gamedata/support_records.h"
#include "gamedata/units.h"
#include "network/net_state.h"
#include "setup/follow_on.h"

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

std::uint16_t SidesSetUpHere() {
  const auto both = std::uint16_t(g_forceBits[FORCE_BLUE] | g_forceBits[FORCE_RED]);
  if ((g_gameMode & (MODE_NETWORK | MODE_PBM)) == 0) return both;
  const bool teams = (g_gameMode & MODE_TEAMS_NETWORK) != 0;
  if ((teams && g_isClient != 0) || g_ownPin == PIN_OBSERVER_SEAT) return 0;
  if (teams) return both;
  // The other side sets up on its own computer. What this one holds of it is never settled
  // here: its follow-on groups, say, keep their pending entry for the whole game.
  if (g_ownForce == FORCE_BLUE || g_ownForce == FORCE_RED) return g_forceBits[g_ownForce];
  return 0;
}

namespace {

bool ForceHasSetUpToDo(int force) {
  if (ForceHasUnitsToSetUp(force)) return true;
  for (const TaskGroup* g = g_forces[force].groups; g != nullptr; g = g->next) {
    if (IsPendingFollowOnGroup(g)) return true;
  }
  return false;
}

}  // namespace

int SideWithSetUpToDoHere() {
  const std::uint16_t here = SidesSetUpHere();
  for (int force : {FORCE_BLUE, FORCE_RED}) {
    if ((here & g_forceBits[force]) != 0 && ForceHasSetUpToDo(force)) return force;
  }
  return 0;
}
