/*
 * Appends removal records to a force's list and applies that list to the minefields and
 * entrenchments of this copy of the game. Applying deletes the matches, reports them to the rules,
 * halts dug-in units that lost their cover and then redraws the map. The removal list itself is
 * freed by a separate call.
 */
#include "gamedata/removal_lists.h"

#include <new>

#include "gamedata/combat_presenter.h"
#include "gamedata/map_hit_tests.h"
#include "gamedata/record_lists.h"
#include "gamedata/rule_hooks.h"
#include "gamedata/units.h"

namespace {

bool ValidForce(int force) {
  return force >= 0 && force < FORCE_SLOTS;
}

bool SameRect(const ShortRect& a, const ShortRect& b) {
  return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

// Unlinks and frees the first record of the list with that owner and rectangle.
template <class R>
bool RemoveFirstMatch(R*& head, int owner, const ShortRect& rect, ShortRect R::*field) {
  // Following the address of the link, not the record, lets the head and an inner record be
  // unlinked by the same assignment.
  for (R** link = &head; *link != nullptr; link = &(*link)->next) {
    R* r = *link;
    if (r->owner == owner && SameRect(r->*field, rect)) {
      *link = r->next;
      delete r;
      return true;
    }
  }
  return false;
}

}  // namespace

RemovalRecord* NewRemovalRecord(int force) {
  if (!ValidForce(force)) return nullptr;
  RemovalRecord* r = new (std::nothrow) RemovalRecord{};
  if (r == nullptr) {
    g_combatPresenter->MemoryErrorAlert();
    return nullptr;
  }
  *ListTail(&g_forces[force].removals) = r;
  return r;
}

void ApplyRemovalList(int force) {
  if (!ValidForce(force)) return;
  bool minefieldGone = false;
  bool entrenchmentGone = false;
  for (RemovalRecord* r = g_forces[force].removals; r != nullptr; r = r->next) {
    // A record without a match is passed over; two equal records can take two equal minefields.
    if (r->kind == REMOVAL_MINEFIELD &&
        RemoveFirstMatch(g_minefields, r->word18, r->rect, &MinefieldRecord::markerRect)) {
      minefieldGone = true;
    } else if (r->kind == REMOVAL_ENTRENCHMENT &&
               RemoveFirstMatch(g_entrenchments, r->word18, r->rect, &EntrenchmentRecord::rect)) {
      entrenchmentGone = true;
    }
  }
  if (minefieldGone || entrenchmentGone) {
    g_ruleHooks.mapObjectsRemoved(minefieldGone, entrenchmentGone);
  }
  // Comes after the deletions, because it tests each unit's position against the works still
  // standing, and before the redraw, so the new postures are in place.
  if (entrenchmentGone) RevertUnentrenchedUnits();
  if (minefieldGone || entrenchmentGone) {
    g_combatPresenter->RebuildMapPicture();
    g_combatPresenter->InvalidateMainWindow();
  }
}

void FreeRemovalList(int force) {
  if (!ValidForce(force)) return;
  FreeRecordList(g_forces[force].removals);
}

void RevertUnentrenchedUnits() {
  for (int f = 1; f < FORCE_SLOTS; ++f) {
    for (UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next) {
      if (u->posture != POSTURE_DUG_IN || IsPointOnUnitOrWork(f, u->position)) continue;
      u->posture = POSTURE_HALTED;
      g_combatPresenter->RefreshUnitSymbol(u);
    }
  }
}
