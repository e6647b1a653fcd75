#include "shell/unit_selection.h"

#include "gamedata/units.h"

bool AnyUnitSelected() {
  for (const ForceRecord& force : g_forces) {
    for (const UnitRecord* u = force.units; u != nullptr; u = u->next) {
      if ((u->flags1 & FLAGS1_SELECTED) != 0) return true;
    }
  }
  return false;
}

// Not yet built: the selection count, the current unit and the map invalidation; the units'
// selection bits are cleared.
void DeselectAllUnits() {
  for (ForceRecord& force : g_forces) {
    for (UnitRecord* u = force.units; u != nullptr; u = u->next) {
      u->flags1 &= static_cast<uint16_t>(~FLAGS1_SELECTED);
    }
  }
}
