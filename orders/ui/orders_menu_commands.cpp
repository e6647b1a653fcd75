/*
 * Carries out the Duplicate Units command. It checks that the command is allowed and that units
 * are selected, has them copied, and then runs the on-map setup for the force that received the
 * copies. With Shift the copies go to another force, which takes over as ordering force for the
 * setup, and the source force is requested again afterwards.
 */
#include "orders/ui/orders_menu_commands.h"

#include "gamedata/game_globals.h"
#include "gamedata/situation_header.h"
#include "gamedata/support_records.h"
#include "gamedata/units.h"
#include "network/net_players.h"
#include "orders/duplicate_units.h"
#include "orders/ordering_force.h"
#include "platform/ui/keys.h"
#include "platform/ui/msgbox.h"
#include "setup/ui/on_map_setup.h"
#include "shell/dialog_utilities.h"
#include "shell/main_window.h"
#include "shell/map_window.h"
#include "shell/menu_states.h"
#include "shell/unit_selection.h"
#include "toolbox/event_record.h"
#include "toolbox/texts.h"
#include "toolbox/ui/events.h"
#include "toolbox/ui/main_window_state.h"
#include "toolbox/ui/standard_dialogs.h"

namespace {

constexpr int kSelectFirstText = 11043;
constexpr int kSuggestionTitle = 11044;

// Accepts the key's present state or the event's modifiers, so Shift counts even if it was
// released after the event.
bool ShiftHeld() {
  return pf::KeyIsDown(pf::kVkShift) || (g_event.modifiers & MODIFIER_SHIFT) != 0;
}

// The force of the first selected unit, forces 1..8 in order; 0 with none.
int FirstSelectedForce() {
  for (int f = 1; f < FORCE_SLOTS; ++f) {
    for (UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next) {
      if ((u->flags1 & FLAGS1_SELECTED) != 0) return f;
    }
  }
  return 0;
}

// Also drops the copied SOP and orders, so that nothing copied under one force can be pasted under
// another.
void TakeOrdersAs(int force) {
  g_requestedOrderingForce = static_cast<std::int16_t>(force);
  ResetSop(&g_copiedSop);
  ClearCopiedOrders();
}

}  // namespace

void DuplicateUnits() {
  const bool shift = ShiftHeld();
  // Copies for another force are the teams host's umpire aid only.
  if (shift && !(g_umpireTools != 0 && g_isHost != 0 && (g_gameMode & MODE_TEAMS_NETWORK) != 0)) {
    DeselectAllUnits();
    return;
  }
  if (!AnyUnitSelected()) {
    PortMessageBox(g_mainWindow, LoadTextString(kSelectFirstText).c_str(),
                   LoadTextString(kSuggestionTitle).c_str(), pf::kBoxOk);
    return;
  }
  const int source = FirstSelectedForce();
  if (source == 0) return;
  // Zero means that the copies stay in the source force.
  int target = 0;
  if (shift) {
    target = PickForce();
    if (target < 1 || target >= FORCE_SLOTS) {
      DeselectAllUnits();
      return;
    }
    TakeOrdersAs(target);
    // Set at once besides the request, because the setup below runs before the orders loop can
    // serve a request.
    g_orderingForce = static_cast<std::int16_t>(target);
    SetMenusOrdersPhase();
  }
  const int copied = DuplicateSelectedUnits(source, target);
  // Every player needs an update once the copies exist; a cancelled pick changes nothing.
  if (copied > 0 && g_isHost) AdvanceSettingsSerial();
  if (copied < 0) {
    DeselectAllUnits();
    return;
  }
  g_selectionCount = 0;
  g_currentUnit = nullptr;
  RepaintMapArea();
  RunOnMapSetup(target != 0 ? target : source);
  // Only a request: g_orderingForce still holds the target here, and the orders loop makes the
  // change when it sees the two differ.
  if (shift) TakeOrdersAs(source);
}

