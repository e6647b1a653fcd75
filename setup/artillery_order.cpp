#include "setup/artillery_order.h"

#include "gamedata/support_records.h"
#include "gamedata/units.h"

void OrderOffMapArtilleryFirst(int force) {
  if (force < 0 || force >= FORCE_SLOTS) return;
  // A stable partition: the off-map records (no unit) in their order, then the on-map ones.
  ArtilleryRecord* offMap = nullptr;
  ArtilleryRecord** offTail = &offMap;
  ArtilleryRecord* onMap = nullptr;
  ArtilleryRecord** onTail = &onMap;
  for (ArtilleryRecord* r = g_forces[force].artillery; r != nullptr;) {
    ArtilleryRecord* next = r->next;
    r->next = nullptr;
    ArtilleryRecord**& tail = r->unit == nullptr ? offTail : onTail;
    *tail = r;
    tail = &r->next;
    r = next;
  }
  *offTail = onMap;
  g_forces[force].artillery = offMap;
}
