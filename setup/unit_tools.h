// The umpire's unit tools: which units may be damaged or repaired, killing a unit as combat
// would, repairing one, and removing a target reference point with its marker unit.
#pragma once
#include "toolbox/geometry.h"

struct UnitRecord;

// Why a damage or repair click is refused.
enum UnitToolRefusal {
  TOOL_ACCEPTED = 0,
  TOOL_OTHER_FORCE,      // sound 13071 only
  TOOL_IN_WATER,         // "You are not allowed to damage units in water."
  TOOL_WRONG_TYPE,       // "You are not allowed to damage that type of unit. ..."
  TOOL_NEEDS_NO_REPAIR,  // "The selected unit does not need repair."
};
// Whether the player may act on units of other forces than the ordering force (umpire seat, or
// solitaire).
bool MayTouchOtherForces();
UnitToolRefusal DamageRefusal(UnitRecord* unit, int orderingForce);
UnitToolRefusal RepairRefusal(const UnitRecord* unit, int orderingForce);
// One element of the unit loses its mobility (split off as its own immobilized unit).
void DamageUnitMobility(UnitRecord* unit);
// The unit is mobile again and has no orders left.
void RepairUnitMobility(UnitRecord* unit);
// The unit is destroyed as combat would destroy it; its cargo is unloaded and what it tows is
// released first, as operations the other computers of a teams game repeat.
void KillUnitByUmpire(UnitRecord* unit);
// Removes the force's first target reference point at the point; false when there is none.
bool RemoveTrpAtUnit(int force, PackedPoint point);
