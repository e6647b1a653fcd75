#include "setup/add_unit.h"

#include <cstdint>

#include "combat/fire_helpers.h"
#include "combat/movement.h"
#include "combat/unit_tallies.h"
#include "gamedata/situation_header.h"
#include "gamedata/support_records.h"
#include "gamedata/terrain_grid.h"
#include "gamedata/unit_life.h"
#include "gamedata/unit_types.h"
#include "gamedata/units.h"
#include "setup/umpire_tools.h"

namespace {
constexpr int kRegistrationMarker = 3;
}

int ClampAddQuantity(int typed) {
  if (typed < 1) return 1;
  return typed > ADD_MAX_QUANTITY ? ADD_MAX_QUANTITY : typed;
}

int AddUnitTypeId(int selectedIndex) {
  const int typeId = selectedIndex > 0 ? 1000 + selectedIndex : kRegistrationMarker;
  if (typeId <= 0 || typeId > 1000 + g_unitTypeCount) return 0;
  return typeId;
}

UnitRecord* CreateAddedUnit(int force, int typeId, int groupKey, int facing, int quantity,
                            UnitRecord* insertAfter) {
  UnitPlacement p{};
  p.insertAfter = insertAfter;
  p.force = force;
  p.typeId = typeId;
  p.groupKey = groupKey;
  p.carryState = 0;
  p.setupState = UNIT_ON_MAP;
  p.facing = facing;
  p.posture = POSTURE_HALTED;
  p.taskCode = 0;
  p.elements = quantity;
  UnitRecord* unit = CreateUnit(p);
  if (unit == nullptr) return nullptr;
  unit->flags2 = std::uint16_t(unit->flags2 | FLAGS2_VISIBLE);
  // Its place is not chosen yet: an aircraft lifted off the woods, town or water of the map's
  // corner stands landed again, as any new one does, until the placement decides.
  if ((unit->classFlags & CLASS_AIRCRAFT) != 0 && (unit->classFlags & CLASS_UAV) == 0)
    SetUnitAltitude(unit, ALTITUDE_LANDED);
  return unit;
}

bool PrepareAddedUnitAt(UnitRecord* unit, PackedPoint point) {
  bool moved = false;
  const TerrainCell* cell = CellAtPoint(point);
  if (cell != nullptr && TerrainClassOf(*cell) == TERRAIN_CLASS_WATER) {
    unit->posture = POSTURE_MOVING;
    moved = true;
  }
  if (unit->typeId == kRegistrationMarker) unit->state = UNIT_AWAITING_SETUP;
  return moved;
}

void CountAddedUnit(UnitRecord* unit) {
  BumpSettingsSerialOnHost();
  if (g_turn > 0) {
    CountUnitJoiningForce(unit);
    return;
  }
  // During set-up the tallies show what there is so far; the end of set-up counts every unit.
  if (g_unitTallies == nullptr)
    RecountForceStrength(0);
  else
    TallyUnitType(unit->typeId, unit);
}
