/*
 * Copies a unit's place, PIN and force into a new record at the tail of g_trps, so earlier points
 * keep their order.
 */
#include "setup/trps.h"

#include <new>

#include "gamedata/support_records.h"
#include "gamedata/units.h"

void AddTrpFromUnit(const UnitRecord* unit) {
  if (unit == nullptr) return;
  TrpRecord* trp = new (std::nothrow) TrpRecord{};
  if (trp == nullptr) return;
  trp->point = unit->position;
  trp->accuracy = 5;
  trp->offMap = 0;
  trp->pin = unit->pin;
  trp->force = unit->force;
  TrpRecord** link = &g_trps;
  while (*link != nullptr) link = &(*link)->next;
  *link = trp;
}
