/*
 * Strips a missile down to a spent record, which stays linked until the sweep frees it.
 */
#include "gamedata/missiles.h"

#include "gamedata/support_records.h"
#include "gamedata/units.h"

std::int32_t g_missileSweepNeeded = 0;

MissileInFlight* DeactivateMissile(MissileInFlight* missile, int flags) {
  if (missile == nullptr) return nullptr;
  g_missileSweepNeeded = 1;
  missile->weaponIndex = 0;
  missile->secondsToImpact = 0;
  if (missile->target != nullptr) {
    // The target is still needed here, so its link is cleared afterwards.
    if ((flags & MISSILE_TARGET_UNRESOLVED) == 0 && missile->target->inboundMissiles > 0)
      --missile->target->inboundMissiles;
    missile->target = nullptr;
  }
  return missile;
}
