#include "setup/ui/delete_unit.h"

#include <cstdint>

#include "gamedata/support_records.h"
#include "gamedata/unit_life.h"
#include "gamedata/units.h"
#include "orders/ui/deployment_window.h"
#include "shell/map_window.h"
#include "shell/unit_symbols.h"
#include "toolbox/ui/main_window_state.h"
#include "toolbox/ui/ports.h"

namespace {

constexpr int kNameReach = 200;
constexpr int kNameHeight = 20;

void InvalidateSymbol(UnitRecord* u) {
  if (u->state == UNIT_OFF_MAP) return;
  ShortRect r = u->frameRect;
  if (UnitLabelMode() != 0) {
    r.right = std::int16_t(r.right + kNameReach);
    if (r.bottom - r.top < kNameHeight) r.top = std::int16_t(r.bottom - kNameHeight);
  }
  if (u->state == UNIT_AWAITING_SETUP)
    DrawDeploymentWindow();
  else
    InvalidateMapRect(&r);
}

void TakeValue(UnitRecord* u) {
  if (u->force >= FORCE_SLOTS) return;
  ForceRecord& force = g_forces[u->force];
  // Value and tallies are counted together (at the end of set-up): without a value there is
  // nothing to take from either.
  if (force.forceValue == 0) return;
  const std::int32_t value = std::int32_t(UnitTypeValue(u->typeId)) * u->elements;
  force.forceValue = force.forceValue > value ? force.forceValue - value : 0;
  for (UnitTally* t = g_unitTallies; t != nullptr; t = t->next) {
    if (t->typeId != u->typeId || t->force != u->force) continue;
    t->elements = std::int16_t(t->elements > u->elements ? t->elements - u->elements : 0);
    break;
  }
}

// At most one spent tally goes per deletion: the head when it is spent, else the first after it.
void FreeOneSpentTally() {
  UnitTally** link = &g_unitTallies;
  while (*link != nullptr && (*link)->elements > 0) link = &(*link)->next;
  if (*link == nullptr) return;
  UnitTally* spent = *link;
  *link = spent->next;
  delete spent;
}

}  // namespace

void DeleteCargoOf(UnitRecord* unit) {
  if (unit == nullptr) return;
  for (int f = 1; f < FORCE_SLOTS; ++f) {
    for (UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next) {
      // Cargo waiting off the map with its carrier goes too; a unit already taken out of play
      // (parked for the purge) is not taken out twice.
      if (u == unit || u->position.h == -999) continue;
      if (u->carrier == unit || u->tower == unit) DeleteUnit(u, nullptr);
    }
  }
}

void DeleteUnit(UnitRecord* unit, PortRecord* window) {
  if (unit == nullptr) return;
  InvalidateSymbol(unit);
  TakeValue(unit);
  if ((unit->carryState & (CARRY_CARRYING | CARRY_TOWING)) != 0) DeleteCargoOf(unit);
  RemoveUnitFromPlay(unit, 0);
  if (window != nullptr && window == g_mainWindow)
    RedrawMapWindow();
  else if (window != nullptr)
    DrawDeploymentWindow();
  FreeOneSpentTally();
}
