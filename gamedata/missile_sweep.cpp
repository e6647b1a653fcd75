/*
 * Walks the shared list of missiles in flight once, unlinking and deleting the spent records.
 */
#include "gamedata/missile_sweep.h"

#include "gamedata/missiles.h"
#include "gamedata/support_records.h"

void SweepMissilesInFlight() {
  g_missileSweepNeeded = 0;
  MissileInFlight* m = g_missilesInFlight;
  while (m != nullptr) {
    // Read before the free, because FreeMissileInFlight deletes m and its link with it.
    MissileInFlight* next = m->next;
    if (m->weaponIndex == 0 || m->firer == nullptr || m->target == nullptr) FreeMissileInFlight(m);
    m = next;
  }
}

int FreeMissileInFlight(MissileInFlight* missile) {
  for (MissileInFlight** link = &g_missilesInFlight; *link != nullptr; link = &(*link)->next) {
    if (*link == missile) {
      *link = missile->next;
      delete missile;
      return 1;
    }
  }
  return 0;
}
