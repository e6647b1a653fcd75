#include "combat/entrenchments.h"

#include "combat/fire_helpers.h"
#include "combat/fire_presenter.h"
#include "gamedata/situation_header.h"
#include "gamedata/support_records.h"

namespace {
bool UnknownCovering(const EntrenchmentRecord* e, int force, PackedPoint p) {
  return e->owner != force && (e->knownMask & ForceBit(force)) == 0 && PointInRect(p, e->rect);
}
}  // namespace

int EntrenchmentUnknownAt(int force, PackedPoint p) {
  for (const EntrenchmentRecord* e = g_entrenchments; e != nullptr; e = e->next)
    if (UnknownCovering(e, force, p)) return 1;
  return 0;
}

void LearnEntrenchmentsAt(int force, PackedPoint p) {
  bool learnt = false;
  for (EntrenchmentRecord* e = g_entrenchments; e != nullptr; e = e->next) {
    if (!UnknownCovering(e, force, p)) continue;
    e->knownMask |= ForceBit(force);
    learnt = true;
  }
  if (learnt && force == g_ownForce) Presenter().RedrawAround(p, 50);
}
