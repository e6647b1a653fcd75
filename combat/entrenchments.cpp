/*
 * Searches the linked list of entrenchments for one that covers a point unknown to a force.
 */
#include "combat/entrenchments.h"

#include "combat/fire_helpers.h"
#include "gamedata/support_records.h"

namespace {
// An invalid force has no bit, so nothing counts as known to it.
bool UnknownCovering(const EntrenchmentRecord* e, int force, PackedPoint p) {
  return e->owner != force && (e->knownMask & ForceBit(force)) == 0 && PointInRect(p, e->rect);
}
}  // namespace

int EntrenchmentUnknownAt(int force, PackedPoint p) {
  for (const EntrenchmentRecord* e = g_entrenchments; e != nullptr; e = e->next)
    if (UnknownCovering(e, force, p)) return 1;
  return 0;
}
