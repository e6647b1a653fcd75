/*
 * Decides whether a click on a unit is accepted and carries out the damage, repair, kill or marker
 * removal. The action functions don't repeat the checks, so the refusal must be asked for first.
 */
#include "setup/unit_tools.h"

#include <cstdint>

#include "combat/unit_losses.h"
#include "combat/cargo.h"
#include "combat/unit_transport.h"
#include "gamedata/combat_presenter.h"
#include "gamedata/game_globals.h"
#include "gamedata/support_records.h"
#include "gamedata/unit_life.h"
#include "gamedata/units.h"
#include "orders/unit_operations.h"
#include "setup/seat.h"

namespace {
constexpr int kTrpMarkerReach = 12;
}

bool MayTouchOtherForces() {
  return g_umpireSeat != 0 || (g_gameMode & MODE_SOLITAIRE) != 0;
}

UnitToolRefusal DamageRefusal(UnitRecord* u, int orderingForce) {
  if (!MayTouchOtherForces() && u->force != orderingForce) return TOOL_OTHER_FORCE;
  // The order of the tests picks the reason given: a marker standing in water is refused for the
  // water, not for its type.
  if (UnitInWater(u, 1, nullptr) != 0) return TOOL_IN_WATER;
  if (u->typeId <= LAST_MARKER_KIND) return TOOL_WRONG_TYPE;
  if ((u->classFlags & (CLASS_TRACKED | CLASS_WHEELED | CLASS_HELICOPTER)) == 0)
    return TOOL_WRONG_TYPE;
  return TOOL_ACCEPTED;
}

UnitToolRefusal RepairRefusal(const UnitRecord* u, int orderingForce) {
  if (!MayTouchOtherForces() && u->force != orderingForce) return TOOL_OTHER_FORCE;
  if ((u->flags2 & FLAGS2_IMMOBILIZED) == 0) return TOOL_NEEDS_NO_REPAIR;
  return TOOL_ACCEPTED;
}

void DamageUnitMobility(UnitRecord* u) {
  ImmobilizeElement(u, 0, ReleaseTowAsPlayer);
}

void RepairUnitMobility(UnitRecord* u) {
  u->flags2 = std::uint16_t(u->flags2 & ~FLAGS2_IMMOBILIZED);
  // Only the count is cleared; the entries in the order list stay but no longer count.
  u->orderCount = 0;
}

void KillUnitByUmpire(UnitRecord* u) {
  // Cargo and tow are let go while the unit still exists, because both operations work on its
  // record.
  if ((u->carryState & CARRY_CARRYING) != 0)
    RunUnitOperation(UNIT_OP_UNLOAD, u, nullptr, UnitOpFrom::kOwnPlayer);
  if ((u->carryState & CARRY_TOWING) != 0) ReleaseTowAsPlayer(u);
  DestroyUnit(u);
}

bool RemoveTrpAtUnit(int force, PackedPoint point) {
  for (TrpRecord* t = g_trps; t != nullptr; t = t->next) {
    if (t->force != force || t->point.h != point.h || t->point.v != point.v) continue;
    const ShortRect r{
        std::int16_t(point.v - kTrpMarkerReach), std::int16_t(point.h - kTrpMarkerReach),
        std::int16_t(point.v + kTrpMarkerReach), std::int16_t(point.h + kTrpMarkerReach)};
    g_combatPresenter->InvalidateMapArea(r);
    FreeTrpRecord(t);
    // The record is freed by now, so the walk must end here instead of reading its next link. A
    // second record at the same point stays.
    return true;
  }
  return false;
}
