/*
 * Switches a unit between a reduced reach and that of its own weapons, then fits its current range
 * to the limit.
 */
#include "combat/engagement_range.h"

#include <cstdint>

#include "gamedata/units.h"

void SetEngagementRange(UnitRecord* unit, double range, int set) {
  if (unit == nullptr || (unit->classFlags & CLASS_AIRCRAFT) != 0) return;
  if (set) {
    unit->flags1 |= FLAGS1_RANGE_REDUCED;
    unit->maxEngagementRange = range;
  } else {
    unit->flags1 = static_cast<uint16_t>(unit->flags1 & ~FLAGS1_RANGE_REDUCED);
    unit->maxEngagementRange = unit->weaponEngagementRange;
  }
  // Zero stays zero, and restoring a longer reach raises nothing.
  if (unit->engagementRange != 0 && unit->engagementRange > unit->maxEngagementRange) {
    unit->engagementRange = unit->maxEngagementRange;
  }
}
