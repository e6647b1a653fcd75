// The rules' side of the hooks game data calls (gamedata/rule_hooks.h).
#include "gamedata/rule_hooks.h"

#include "combat/artillery_missions.h"
#include "combat/combat_phase.h"
#include "combat/known_minefields.h"
#include "combat/movement.h"
#include "combat/unit_tallies.h"
#include "combat/unit_transport.h"
#include "combat/visibility.h"
#include "opponent/task_routes.h"
#include "orders/ordering_force.h"
#include "setup/seat.h"
#include "setup/umpire_tools.h"
#include "setup/units_to_set_up.h"

namespace {

// Only a minefield removal rebuilds the known regions at once; an entrenchment removal just raises
// its flag. Both arguments may be true together, and the flags are not cleared here.
void MapObjectsRemoved(bool minefields, bool entrenchments) {
  if (minefields) g_minefieldsChanged = 1;
  if (entrenchments) g_mapObjectsChanged = 1;
  if (minefields) RebuildKnownMinefieldRegions();
}

bool IsUmpireSeat() {
  return g_umpireSeat != 0;
}

void SetOrderingForce(int force) {
  // The global is 16 bits wide, so a larger number would be cut; the force is stored unchecked.
  g_orderingForce = static_cast<std::int16_t>(force);
}

}  // namespace

// Built at compile time, so the table is filled before any static initialiser can call through it.
// Designated initialisers must keep the order in which RuleHooks declares its members.
constinit const RuleHooks g_ruleHooks = {
    .updateUnitVisibility = UpdateUnitVisibility,
    .updateUnitElevation = UpdateUnitElevation,
    .setUnitAltitude = SetUnitAltitude,
    .endArtilleryMission = EndArtilleryMission,
    .stepUnitOrder = StepUnitOrder,
    .rebuildKnownMinefields = RebuildKnownMinefieldRegions,
    .mapObjectsRemoved = MapObjectsRemoved,
    .loadUnitIntoTransport = LoadUnitIntoTransport,
    .takeUnitOffMap = TakeUnitOffMap,
    .aircraftBoardingRefusal = AircraftBoardingRefusal,
    .countUnitJoiningForce = CountUnitJoiningForce,
    .addTaskRoute = AddTaskRoute,
    .isUmpireSeat = IsUmpireSeat,
    .setUmpireTools = SetUmpireTools,
    .setOrderingForce = SetOrderingForce,
    .sideWithSetUpToDoHere = SideWithSetUpToDoHere,
};
