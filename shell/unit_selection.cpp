/*
 * Marks a selected unit with a bit in its own flags and keeps g_selectionCount in step by hand, so
 * setting or clearing that bit elsewhere would leave the count wrong. Single units are toggled or
 * dropped, while the rectangle functions only add units. Toggling and deselecting ask for a
 * repaint, in the map or the deployment window according to the unit's state; the rectangle
 * functions ask for none.
 */
#include "shell/unit_selection.h"

#include "gamedata/units.h"
#include "orders/orders_phase.h"
#include "orders/support_rules.h"
#include "shell/alerts.h"
#include "gamedata/game_globals.h"
#include "shell/main_window.h"
#include "shell/message_lines.h"
#include "shell/window_table.h"

int g_selectionCount = 0;
UnitRecord* g_currentUnit = nullptr;

namespace {

bool Selected(const UnitRecord* u) {
  return (u->flags1 & FLAGS1_SELECTED) != 0;
}

void Select(UnitRecord* u) {
  u->flags1 |= FLAGS1_SELECTED;
}

void Unselect(UnitRecord* u) {
  u->flags1 &= static_cast<uint16_t>(~FLAGS1_SELECTED);
}

bool PointRect(const ShortRect& r) {
  // Both sides must be zero; a rectangle with height but no width gets past this test, yet Holds
  // finds nothing in it.
  return r.top == r.bottom && r.left == r.right;
}

bool Holds(const ShortRect& r, PackedPoint p) {
  // Right and bottom lie outside: left 10 and right 20 hold h 10 to 19, so a unit on a shared edge
  // belongs to just one of two adjoining rectangles.
  return p.h >= r.left && p.h < r.right && p.v >= r.top && p.v < r.bottom;
}

// In network games a seat selects only its own player's units, unless it is the umpire.
bool SeatMaySelect(const UnitRecord* u) {
  return SeatCommandsPin(u->pin);
}

}  // namespace

bool AnyUnitSelected() {
  for (const ForceRecord& force : g_forces) {
    for (const UnitRecord* u = force.units; u != nullptr; u = u->next) {
      if (Selected(u)) return true;
    }
  }
  return false;
}

void InvalidateUnitSymbol(UnitRecord* unit) {
  if (unit == nullptr) return;
  if (unit->state == UNIT_ON_MAP || unit->state == UNIT_FIXED_POSITION) {
    if (g_mainWindow != nullptr) InvalidateUnitInPort(unit, g_mainWindow);
  } else if (unit->state == UNIT_AWAITING_SETUP) {
    PortRecord* deployment = WindowPort(WindowId::kDeployment);
    if (deployment != nullptr) InvalidateUnitInPort(unit, deployment);
  }
}

void DeselectAllUnits() {
  for (int f = 1; f < FORCE_SLOTS; ++f) {
    for (UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next) {
      if (!Selected(u)) continue;
      if (u->state != UNIT_OFF_MAP) InvalidateUnitSymbol(u);
      Unselect(u);
    }
  }
  g_selectionCount = 0;
  g_currentUnit = nullptr;
}

void ToggleUnitSelection(UnitRecord* unit) {
  if (unit == nullptr) return;
  if (!Selected(unit)) {
    Select(unit);
    ++g_selectionCount;
    InvalidateUnitSymbol(unit);
    ShowUnitStatusLine(0, unit, 1);
  } else {
    Unselect(unit);
    // The test keeps the count from going below zero; g_currentUnit stays as it was, unlike in
    // DeselectUnit.
    if (g_selectionCount > 0) --g_selectionCount;
    InvalidateUnitSymbol(unit);
  }
}

void DeselectUnit(UnitRecord* unit) {
  if (unit == nullptr || !Selected(unit)) return;
  if (unit->state != UNIT_OFF_MAP) InvalidateUnitSymbol(unit);
  Unselect(unit);
  if (g_selectionCount > 0) --g_selectionCount;
  if (g_currentUnit == unit) g_currentUnit = nullptr;
}

int SelectUnitsInRect(int force, const ShortRect& rect) {
  if (force < 1 || force >= FORCE_SLOTS || PointRect(rect)) return 0;
  if ((g_gameMode & (MODE_NETWORK | MODE_PBM)) != 0 && OrdersLocked(0) != 0) return 0;
  int selected = 0;
  for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
    if (u->state != UNIT_ON_MAP && u->state != UNIT_FIXED_POSITION) continue;
    if ((u->flags2 & FLAGS2_VISIBLE) == 0 || !Holds(rect, u->position)) continue;
    // Units selected earlier are skipped, so neither the total nor the result counts them twice.
    if (!SeatMaySelect(u) || Selected(u)) continue;
    Select(u);
    ++g_selectionCount;
    // Counts this call's additions: the first leaves g_currentUnit and the message lines alone,
    // the second clears both, as no single unit stands for the selection any more.
    if (++selected >= 2) {
      g_currentUnit = nullptr;
      ClearMessageLines();
    }
  }
  return selected;
}

// No orders lock, visibility or seat test applies here, and g_currentUnit is left alone.
int SelectDeploymentUnitsInRect(int force, const ShortRect& rect) {
  if (force < 1 || force >= FORCE_SLOTS || PointRect(rect)) return 0;
  int selected = 0;
  for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
    if (u->state != UNIT_AWAITING_SETUP || !Holds(rect, u->position)) continue;
    if (Selected(u)) continue;
    Select(u);
    ++g_selectionCount;
    ++selected;
    if (selected >= 2) ClearMessageLines();
  }
  return selected;
}
