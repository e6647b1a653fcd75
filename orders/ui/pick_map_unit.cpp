/*
 * Forwards map picks to the shell and returns its result unchanged.
 */
#include "orders/ui/pick_map_unit.h"

#include "shell/map_interaction.h"

UnitRecord* PickMapUnit(PortRecord* window, int hide, int* cancelled) {
  return PickUnitOnMainMap(window, hide, cancelled);
}
