#include "combat/unit_tallies.h"

#include <new>

#include "gamedata/support_records.h"
#include "gamedata/units.h"
#include "shell/alerts.h"

void TallyUnitType(int typeId, const UnitRecord* unit) {
  if (unit == nullptr || typeId <= LAST_MARKER_KIND) return;
  UnitTally** link = &g_unitTallies;
  for (; *link != nullptr; link = &(*link)->next) {
    UnitTally* t = *link;
    if (t->typeId == typeId && t->force == unit->force) {
      t->elements = static_cast<int16_t>(t->elements + unit->elements);
      return;
    }
  }
  UnitTally* t = new (std::nothrow) UnitTally{};
  if (t == nullptr) {
    MemoryErrorAlert();
    return;
  }
  t->typeId = static_cast<int16_t>(typeId);
  t->elements = unit->elements;
  t->nameIndex = unit->nameIndex;
  t->force = unit->force;
  *link = t;
}
