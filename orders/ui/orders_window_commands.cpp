/*
 * Carries out commands of the unit orders window, mostly by forwarding to shared routines with the
 * unit's own force or a fixed option filled in. Two functions do more themselves. One walks the
 * ordering force's artillery and air lists to refresh marker rectangles, the other loops over map
 * picks and checks each before running a tow.
 */
#include "orders/ui/orders_window_commands.h"

#include "gamedata/game_globals.h"
#include "gamedata/support_records.h"
#include "gamedata/units.h"
#include "orders/fire_missions.h"
#include "orders/ordering_force.h"
#include "shell/unit_symbols.h"
#include "orders/unit_operations.h"
#include "orders/towing.h"
#include "orders/ui/pick_map_unit.h"
#include "shell/alerts.h"
#include "shell/message_lines.h"
#include "toolbox/sound_ids.h"
#include "toolbox/ui/sounds.h"
#include "orders/ui/copy_paste.h"
#include "orders/ui/unit_organisation.h"
#include "orders/unit_organisation.h"
#include "reports/ui/unit_info_window.h"

void UpdateSupportMarkerRects(int recompute) {
  // Slot 0 and values outside the force table are turned away before they can serve as an index.
  if (g_orderingForce < 1 || g_orderingForce >= FORCE_SLOTS) return;
  ForceRecord& force = g_forces[g_orderingForce];
  auto update = [recompute](ShortRect* marker, PackedPoint target) {
    // The old rectangle must be invalidated before it is overwritten, or its area would not be
    // repainted after the marker moves.
    InvalidateMapRect(marker);
    if (recompute == 0) return;
    *marker = SupportMarkerRect(target);
    InvalidateMapRect(marker);
  };
  for (ArtilleryRecord* a = force.artillery; a != nullptr; a = a->next) {
    if (a->active != 0) update(&a->markerRect, a->target);
  }
  for (AirSortieRecord* s = force.airSorties; s != nullptr; s = s->next) {
    if (s->active != 0) update(&s->markerRect, s->target);
  }
}
int OrdersUnitInfo(UnitRecord* unit) {
  return UnitInfoWindow(unit, 1);
}
void GetOrdersFromPickedUnit(UnitRecord*) {
  GetOrdersForOrdersWindowUnit();
}
void LoadFromOrdersWindow(UnitRecord* unit) {
  LoadUnit(unit->force, unit);
}
void UnloadFromOrdersWindow(UnitRecord* unit) {
  UnloadUnits(unit->force, UNLOAD_CARRIED, unit);
}
void JoinFromOrdersWindow(UnitRecord* unit) {
  JoinUnits(unit->force, unit);
}
// From the orders window a refusal is shown.
void SplitFromOrdersWindow(UnitRecord* unit) {
  SplitUnit(unit, 1);
}
int TowCommand(UnitRecord* tower) {
  constexpr int kPromptTow = 10037;
  int hooked = 0;
  // A null pick or a unit of another force ends the loop, while a refused or hooked unit leads to
  // another pick. One refusal, one hook and then a click on empty ground therefore return 1.
  for (;;) {
    SetMessageLines(1, kPromptTow, 0, 0, 0, nullptr, nullptr);
    int cancelled = 0;
    UnitRecord* picked = PickMapUnit(nullptr, 0, &cancelled);
    if (picked == nullptr || picked->force != tower->force) break;
    const int refusal = CheckTowCandidate(tower, picked);
    // Picking the tower itself only sounds the refusal; other refusals pass their code on to the
    // alert.
    if (refusal == TOW_SELF) {
      PlayResourceSound(kSoundRefusal);
      continue;
    }
    if (refusal != 0) {
      ShowAlert(1, 1, 0, 0, kSoundRefusal, 0, refusal, nullptr);
      continue;
    }
    RunUnitOperation(UNIT_OP_TOW, tower, picked, UnitOpFrom::kOwnPlayer);
    PlayResourceSound(kSoundAlert);
    hooked = 1;
  }
  ClearMessageLines();
  return hooked;
}
// The engineering orders are in engineering_orders.cpp.
