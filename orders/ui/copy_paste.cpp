/*
 * Copies orders or SOP from one unit and pastes them into others, for the menu commands and the
 * orders window. The source or destination is the selection if there is one, else the orders
 * window's unit, else a unit the player points at on the map. What is copied stays in shared state
 * between the commands, so a copy must come before a paste. The two functions that get orders do
 * both in one step, and pasted orders go through PasteOrdersToUnit, which also refreshes the
 * display.
 */
#include "orders/ui/copy_paste.h"

#include "combat/fire_resolution.h"
#include "gamedata/combat_presenter.h"
#include "gamedata/situation_header.h"
#include "gamedata/support_records.h"
#include "gamedata/units.h"
#include "orders/copy_orders.h"
#include "orders/ordering_force.h"
#include "orders/sop.h"
#include "orders/ui/flash_unit_marker.h"
#include "orders/ui/order_path_drawing.h"
#include "orders/ui/orders_menu_commands.h"
#include "orders/ui/orders_windows.h"
#include "orders/ui/pick_map_unit.h"
#include "orders/ui/unit_orders_window.h"
#include "orders/unit_organisation.h"
#include "shell/map_menu.h"
#include "shell/map_window.h"
#include "shell/menu_states.h"
#include "shell/message_lines.h"
#include "shell/unit_hiding.h"
#include "shell/unit_selection.h"
#include "shell/unit_symbols.h"
#include "toolbox/event_record.h"
#include "toolbox/sound_ids.h"
#include "toolbox/ui/events.h"
#include "toolbox/ui/main_window_state.h"
#include "toolbox/ui/sounds.h"

namespace {

constexpr int kPasteSound = 3016;
constexpr int kPromptCopyFrom = 10006;
constexpr int kPromptPasteTo = 10033;

bool ShownInOrdersWindow(const UnitRecord* unit) {
  return g_ordersWindow != nullptr && g_ordersWindowUnit == unit;
}

// With several units selected, the first in list order is the source. Marker kinds are passed
// over, and the range test guards the index into g_forces.
UnitRecord* FirstSelectedOf(int force) {
  if (force < 1 || force >= FORCE_SLOTS) return nullptr;
  for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
    if ((u->flags1 & FLAGS1_SELECTED) != 0 && u->typeId > LAST_MARKER_KIND) return u;
  }
  return nullptr;
}

void CopyFrom(UnitRecord* unit, int what) {
  if (what == COPY_SOP) {
    CopySopFromUnit(unit);
  } else {
    CopyOrdersFromUnit(unit);
  }
}

void PasteInto(UnitRecord* unit, int what) {
  if (what == COPY_SOP) {
    ApplySopToUnit(&g_copiedSop, unit);
  } else {
    PasteOrdersToUnit(unit);
  }
}

// The caller holds the bar greyed while the player points at the unit.
UnitRecord* PickSource() {
  SetMessageLines(1, kPromptCopyFrom, 0, 0, 0, nullptr, nullptr);
  int cancelled = 0;
  UnitRecord* source = PickMapUnit(nullptr, 0, &cancelled);
  RedrawMapWindow();
  return source;
}

}  // namespace

// Whether to append or replace is read from the Option bit in g_event, not passed in, so callers
// that want to append set that bit first.
void PasteOrdersToUnit(UnitRecord* unit) {
  if (ExcludedFromCopy(unit) || !MayCommandUnitPin(unit)) return;
  const bool shown = ShownInOrdersWindow(unit);
  // The markers are invalidated here for the old orders and again after the paste for the new
  // ones.
  if (shown) InvalidateOrderMarkers(unit, 0);
  const int append = (g_event.modifiers & MODIFIER_OPTION) != 0;
  // A paste that returns 0 ends here, without a flash or a change to the symbol.
  if (PasteCopiedOrders(unit, append) == 0) return;
  if (shown) {
    PredictQueueEnd(unit, 1);
    InvalidateOrderMarkers(unit, 0);
    ShowOrderCount(unit);
  }
  FlashUnitMarker(unit);
  if (g_symbolInfoMode == 3) {
    ChooseUnitSymbolImage(unit);
    InvalidateUnitSymbol(unit);
  }
  // The orders window's own unit is hidden when the window closes, if at all.
  if ((g_mapHideBits & HIDE_WITH_ORDERS) != 0 && unit != g_ordersWindowUnit &&
      unit->orderCount > 0) {
    HideUnitSymbol(unit, 0);
  }
}

// A selection without a usable unit of this force copies nothing, yet it is still cleared at the
// end.
void CopyCommand(int force, int what) {
  if (AnyUnitSelected()) {
    UnitRecord* source = FirstSelectedOf(force);
    if (source != nullptr) {
      CopyFrom(source, what);
      FlashUnit(source, 2);
    }
  } else {
    UnitRecord* source = nullptr;
    if (g_ordersWindow != nullptr && g_pasteAvailable != 0) {
      source = g_ordersWindowUnit;
    } else {
      {
        // The inner block ends the greyed state as soon as the pick is over, before anything is
        // copied.
        MenusHeldGreyed holdMenus;
        source = PickSource();
      }
      if (g_ordersWindow != nullptr) source = nullptr;  // the window takes no orders now
    }
    // A unit of another force is ignored without a message.
    if (source != nullptr && source->force == force) {
      CopyFrom(source, what);
      FlashUnit(source, 4);
    }
    ClearMessageLines();
  }
  DeselectAllUnits();
}

// With a selection, each selected unit of the force that is not a marker gets the paste and one
// sound closes the whole batch. Otherwise the sound follows each paste.
void PasteCommand(int force, int what) {
  if (AnyUnitSelected()) {
    g_combatPresenter->SetWaitCursor();
    if (force >= 1 && force < FORCE_SLOTS) {
      for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
        if ((u->flags1 & FLAGS1_SELECTED) != 0 && u->typeId > LAST_MARKER_KIND) PasteInto(u, what);
      }
    }
    DeselectAllUnits();
    g_combatPresenter->SetArrowCursor();
    PlayResourceSound(kSoundAlert);
    return;
  }
  // Held until the function returns, so the menus stay greyed through all the picks of the loop
  // below.
  MenusHeldGreyed holdMenus;
  if (g_ordersWindow != nullptr) {
    if (g_ordersWindowUnit != nullptr && g_ordersWindowUnit->typeId > LAST_MARKER_KIND) {
      PasteInto(g_ordersWindowUnit, what);
      PlayResourceSound(kPasteSound);
    }
  } else {
    // One copy can be pasted into many units: the loop ends only when the pick returns no unit. A
    // marker, a unit of another force or one this seat may not command just brings the prompt
    // back.
    for (;;) {
      SetMessageLines(1, kPromptPasteTo, 0, 0, 0, nullptr, nullptr);
      int cancelled = 0;
      UnitRecord* u = PickMapUnit(nullptr, 0, &cancelled);
      if (u == nullptr) break;
      if (u->typeId <= LAST_MARKER_KIND || u->force != force || !MayCommandUnitPin(u)) continue;
      PasteInto(u, what);
      PlayResourceSound(kPasteSound);
    }
  }
  ClearMessageLines();
}

void GetOrdersFromClickedUnit(UnitRecord* unit, int append) {
  if (unit == nullptr) return;
  MenusHeldGreyed holdMenus;
  UnitRecord* source = PickSource();
  // Set after the pick and before PasteOrdersToUnit reads it. With append at 0 the bit is left as
  // it is, so a held Option key still appends.
  if (append) g_event.modifiers = static_cast<std::int16_t>(g_event.modifiers | MODIFIER_OPTION);
  if (source != nullptr && source->force == unit->force) {
    CopyOrdersFromUnit(source);
    PasteOrdersToUnit(unit);
  }
  ClearMessageLines();
}

void GetOrdersForOrdersWindowUnit() {
  if (g_pasteAvailable == 0 || g_ordersWindowUnit == nullptr) return;
  // The destination is fixed before the pick, so the orders go to the unit the window showed when
  // the command began, even if g_ordersWindowUnit changes meanwhile.
  UnitRecord* unit = g_ordersWindowUnit;
  MenusHeldGreyed holdMenus;
  UnitRecord* source = PickSource();
  if (g_appendPaste) {
    g_event.modifiers = static_cast<std::int16_t>(g_event.modifiers | MODIFIER_OPTION);
  }
  if (source != nullptr && source->force == unit->force) {
    CopyOrdersFromUnit(source);
    PasteOrdersToUnit(unit);
  }
  ClearMessageLines();
}
