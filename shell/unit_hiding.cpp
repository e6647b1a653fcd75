/*
 * Hides and shows unit symbols on the map by the options in g_mapHideBits. SetHideBit walks one
 * force and asks Rule, unit by unit, whether the option being switched hides it, shows it or
 * leaves it. Rule looks at other options still on, so those bits must be current before the walk;
 * SetHideBit does not change them. Units hidden here carry FLAGS1_HIDDEN, by which they are found
 * again when an option goes off.
 */
#include "shell/unit_hiding.h"

#include "gamedata/situation_header.h"
#include "gamedata/units.h"
#include "orders/ordering_force.h"
#include "platform/ui/window.h"
#include "gamedata/game_globals.h"
#include "shell/main_window.h"
#include "shell/map_menu.h"
#include "shell/map_window.h"
#include "shell/unit_symbols.h"
#include "toolbox/ui/menus.h"

namespace {

bool On(int option) {
  return (g_mapHideBits & option) != 0;
}
bool Visible(const UnitRecord* u) {
  return (u->flags2 & FLAGS2_VISIBLE) != 0;
}
bool HiddenByUser(const UnitRecord* u) {
  return (u->flags1 & FLAGS1_HIDDEN) != 0;
}
bool HasOrders(const UnitRecord* u) {
  return u->orderCount != 0;
}
bool Checked(const UnitRecord* u) {
  return (u->flags1 & FLAGS1_CHECKED) != 0;
}

// Whether a hidden unit of the ordering force may be shown again when Hide All Units goes off:
// the orders and checks options still on keep their units hidden.
bool OwnUnitMayShow(const UnitRecord* u) {
  const bool orders = On(HIDE_WITH_ORDERS);
  const bool checks = On(HIDE_WITH_CHECKS);
  if (orders && checks) return !HasOrders(u) && !Checked(u);
  if (orders) return !HasOrders(u);
  if (checks) return !Checked(u);
  return true;
}

// The rule of one option for one unit: 1 hide, -1 show, 0 leave.
int Rule(const UnitRecord* u, int force, int option, bool on) {
  switch (option) {
    case HIDE_WITH_ORDERS:
      if (on) return Visible(u) && HasOrders(u) ? 1 : 0;
      return HiddenByUser(u) && HasOrders(u) && !(Checked(u) && On(HIDE_WITH_CHECKS)) ? -1 : 0;
    case HIDE_WITH_CHECKS:
      if (on) return Visible(u) && Checked(u) ? 1 : 0;
      return HiddenByUser(u) && Checked(u) && !(HasOrders(u) && On(HIDE_WITH_ORDERS)) ? -1 : 0;
    case HIDE_ALL:
      if (on) return Visible(u) ? 1 : 0;
      if (!HiddenByUser(u)) return 0;
      // The orders and checks options hold back units of the ordering force; hidden units of other
      // forces are shown straight away.
      return force != g_orderingForce || OwnUnitMayShow(u) ? -1 : 0;
    case HIDE_TEAMMATES:
      if (on) return Visible(u) && u->pin != g_ownPin ? 1 : 0;
      return HiddenByUser(u) && u->pin != g_ownPin && !(Checked(u) && On(HIDE_WITH_CHECKS)) ? -1
                                                                                            : 0;
    default:
      return 0;
  }
}

void PaintMainWindowNow() {
  if (g_mainWindow != nullptr && g_mainWindow->window != nullptr) {
    pf::UpdateWindow(g_mainWindow->window);
  }
}

}  // namespace

bool UnitHidingOn() {
  return g_mapHideBits != 0;
}

// The two flags change together: one takes the symbol off the map, the other records that it was
// hidden here.
void HideUnitSymbol(UnitRecord* unit, int redraw) {
  if (unit == nullptr) return;
  unit->flags2 &= static_cast<uint16_t>(~FLAGS2_VISIBLE);
  unit->flags1 |= FLAGS1_HIDDEN;
  InvalidateUnitInPort(unit, g_mainWindow);
  if (redraw != 0) RedrawMapWindow();
}

void UnhideUnitSymbol(UnitRecord* unit, int redraw) {
  if (unit == nullptr) return;
  unit->flags2 |= FLAGS2_VISIBLE;
  unit->flags1 &= static_cast<uint16_t>(~FLAGS1_HIDDEN);
  InvalidateUnitInPort(unit, g_mainWindow);
  if (redraw != 0) RedrawMapWindow();
}

void SetHideBit(int force, int option, int on) {
  if (force < 1 || force >= FORCE_SLOTS) return;
  for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
    const int rule = Rule(u, force, option, on != 0);
    if (rule > 0) HideUnitSymbol(u, 0);
    if (rule < 0) UnhideUnitSymbol(u, 0);
  }
  PaintMainWindowNow();
}

void ClearUnitHiding(int all) {
  if (all == 0) {
    struct Step {
      int option;
      int item;
    };
    for (const Step s : {Step{HIDE_WITH_ORDERS, 7}, Step{HIDE_WITH_CHECKS, 8}, Step{HIDE_ALL, 9},
                         Step{HIDE_TEAMMATES, 6}}) {
      if (!On(s.option)) continue;
      // Cleared before the walk, so later steps no longer count it. With orders and checks both
      // on, a unit having both stays hidden in the first step and is shown in the second.
      g_mapHideBits = int16_t(g_mapHideBits & ~s.option);
      if (s.option == HIDE_ALL) {
        for (int f = 1; f < FORCE_SLOTS; ++f) SetHideBit(f, HIDE_ALL, 0);
      } else {
        SetHideBit(g_orderingForce, s.option, 0);
      }
      CheckMenuItemFlag(g_mapMenu, s.item, 0);
    }
    RedrawMapWindow();
    return;
  }
  if (g_symbolInfoMode == 3) {
    SetSymbolInfoMode(2);
    RepaintMapArea();
  }
  // With the bits at zero first, OwnUnitMayShow holds nothing back, and one HIDE_ALL walk per
  // force shows each unit marked hidden.
  g_mapHideBits = 0;
  for (int f = 1; f < FORCE_SLOTS; ++f) SetHideBit(f, HIDE_ALL, 0);
  for (int item : {7, 8, 9, 6}) CheckMenuItemFlag(g_mapMenu, item, 0);
  RedrawMapWindow();
}

void UncheckOwnUnits() {
  if (g_orderingForce < 1 || g_orderingForce >= FORCE_SLOTS) return;
  // Hiding is lifted before the checks go: the rule for HIDE_WITH_CHECKS finds its units by the
  // check flag and could not show them once it is cleared.
  ClearUnitHiding(1);
  for (UnitRecord* u = g_forces[g_orderingForce].units; u != nullptr; u = u->next) {
    if (!Checked(u)) continue;
    u->flags1 &= static_cast<uint16_t>(~FLAGS1_CHECKED);
    // Chosen again after the flag has changed, and just for units that were checked.
    ChooseUnitSymbolImage(u);
  }
  RepaintMapArea();
}
