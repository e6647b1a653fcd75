/*
 * Runs two dialogs: one lists this computer's network settings and game data, the other gives a
 * PIN to units. Both save the current port, loop on DialogEventStep until OK, Escape, a network
 * message or, in the PIN dialog, Cancel, then restore the port, dispose of the window and redraw
 * the map. The PIN goes to every unit of a checked force, else to the selected units, else to
 * units clicked on the map. PinUsedByOtherForce is asked about each unit before it is passed to
 * the PinCommand; units passed before a refusal are not taken back.
 */
#include <optional>
#include <string>

#include "gamedata/game_globals.h"
#include "gamedata/preferences.h"
#include "gamedata/saved_games.h"
#include "gamedata/situation_header.h"
#include "gamedata/terrain_map.h"
#include "gamedata/units.h"
#include "network/net_messages.h"
#include "network/net_players.h"
#include "network/net_state.h"
#include "network/ui/net_dialog_parts.h"
#include "network/ui/network_dialogs.h"
#include "network/ui/number_range_error.h"
#include "network/unit_pins.h"
#include "orders/ordering_force.h"
#include "setup/seat.h"
#include "shell/alerts.h"
#include "shell/map_interaction.h"
#include "shell/map_window.h"
#include "shell/menu_states.h"
#include "shell/unit_selection.h"
#include "toolbox/sound_ids.h"
#include "toolbox/texts.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/sounds.h"

namespace {

constexpr int kItemPinField = 200;
// Force f has the box kItemSelectAll + f - 1, so force 3 is item 203.
constexpr int kItemSelectAll = 201;  // 201..208

std::string ColourName(int force) {
  char colour[64] = {};
  ForceColourName(colour, force);
  return colour;
}

void RunOkDialog(PortRecord* d) {
  for (;;) {
    int index = 0;
    std::int32_t id = 0;
    DialogEventStep(1, d, &index, &id, nullptr, 0);
    if (id == 1 || index == HIT_NETWORK_MESSAGE || index == HIT_ESCAPE) break;
  }
}

constexpr int kTextChooseSide = 15192;

// Units picked one by one on the map: each unit of the ordering force takes the PIN until a key,
// a click on empty map, another force's unit or a refusal ends it.
void PickUnitsForPin(PortRecord* dialog, int pin, PinCommand& command) {
  // The null test comes first because the force is read through the pointer. The PIN is checked
  // again at each click, so a refused unit is not passed to the command while those clicked before
  // it were.
  for (;;) {
    int cancelled = 0;
    UnitRecord* unit = PickUnitByClick(dialog, 1, &cancelled, 28, nullptr);
    if (unit == nullptr || unit->force != g_orderingForce) return;
    if (PinUsedByOtherForce(1, pin, unit) != 0) return;
    command.Unit(unit, pin);
    PlayResourceSound(kSoundAlert);
  }
}

}  // namespace

void NetworkStatusBrief() {
  PortRecord* saved = g_currentPort;
  PortRecord* d = NewMockDialog(DIALOG_BORDERED, 310, 190, "", nullptr);
  if (d == nullptr) return;
  // Made only after the window exists, so a failed window leaves the menus alone; it lives until
  // the function returns, past the map redraw.
  MenusHeldGreyed holdMenus;
  SetCurrentPort(d);
  std::string address = LoadTextString(6593);
  for (int i = 0; i < 4; ++i) address += std::to_string(g_prefs.netAddress[i]) + ".";
  std::string pin = LoadTextString(15152) + " " + std::to_string(g_ownPin);
  if (g_ownPin == 201) pin += " [" + LoadTextString(5547) + "]";
  if (g_ownPin == 0) pin += " [" + LoadTextString(5503) + "]";
  int y = 10;
  // Each call adds a label and moves down 18, so a line left out leaves no gap. With all eight
  // lines the last one spans 136 to 152, just above the OK button at 160.
  auto line = [&](const std::string& text) {
    AddLabel(d, Rect(10, y, 300, y + 16), text);
    y += 18;
  };
  line(address);
  line(LoadTextString(6592) + " " + std::to_string(g_netPort));
  line(pin);
  if (g_ownForce != 0) line(LoadTextString(6594) + " " + ColourName(g_ownForce));
  line(LoadTextString(15193) + " " + g_prefs.callSign);
  line(LoadTextString(8539) + ": Korvan v4.0.6  " + NET_BUILD_CODE);
  line(LoadTextString(8540) + ": " + std::to_string(g_scenarioNumber));
  line(LoadTextString(8541) + ": " + std::to_string(g_mapVersion));
  d->defaultItem = AddOkButton(d, 240, 160, 300, 180);
  ShowDialog(d);
  RunOkDialog(d);
  SetCurrentPort(saved);
  DisposeProgramWindow(d);
  RedrawMapWindow();
}

void SelectedUnitsPinDialog(int greyMenus) {
  // The field proposes the PIN of the first selected unit, by force and then by list order. With
  // nothing selected the PIN assigned last stays.
  for (int force = 1; force < FORCE_SLOTS; ++force) {
    bool found = false;
    for (const UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next)
      if (u->flags1 & FLAGS1_SELECTED) {
        g_lastAssignedPin = u->pin;
        found = true;
        break;
      }
    if (found) break;
  }
  PortRecord* saved = g_currentPort;
  PortRecord* d = NewMockDialog(DIALOG_BORDERED, g_language == 2 ? 374 : 320, 200, "", nullptr);
  if (d == nullptr) return;
  SetCurrentPort(d);
  // The optional lets the guard be made on request and still live to the end of the function; a
  // plain object inside the if would end at once.
  std::optional<MenusHeldGreyed> holdMenus;
  if (greyMenus) holdMenus.emplace();
  AddLabel(d, Rect(10, 10, 310, 26), LoadTextString(15190));
  AddEditField(d, Rect(10, 32, 50, 48), std::to_string(g_lastAssignedPin), kItemPinField, 3,
               true);
  AddLabel(d, Rect(60, 32, 200, 48), LoadTextString(15167));
  // Two columns of four rows, odd forces on the left. Force 4 gets column 1 and row 1: its box
  // starts at 160 across and 80 down, its text at 183 across and 91 down.
  for (int f = 1; f <= 8; ++f) {
    const int col = (f - 1) % 2;
    const int row = (f - 1) / 2;
    DialogItem* box =
        AddCheckBox(d, Rect(10 + col * 150, 60 + row * 20, 28 + col * 150, 74 + row * 20),
                    LoadTextString(15191) + " " + ColourName(f), kItemSelectAll + f - 1, false);
    if (box != nullptr)
      box->textPos = PackedPoint{std::int16_t(71 + row * 20), std::int16_t(33 + col * 150)};
  }
  d->defaultItem = AddOkButton(d, 250, 170, 310, 190);
  AddCancelButton(d, 180, 170, 240, 190);
  FocusDialogItem(d, kItemPinField, 0);
  ShowDialog(d);
  bool ok = false;
  for (;;) {
    int index = 0;
    std::int32_t id = 0;
    DialogEventStep(1, d, &index, &id, nullptr, 0);
    if (id == 2 || index == HIT_NETWORK_MESSAGE || index == HIT_ESCAPE) break;
    if (id == 1) {
      ok = true;
      break;
    }
    if (id == kItemPinField && GetItemNumber(d, kItemPinField, 0) > 200) {
      ShowNumberRangeError(1, 200);
      ReturnToField(d, kItemPinField, "");
    } else if (id >= kItemSelectAll && id < kItemSelectAll + 8) {
      // The boxes act as one choice that may also be empty. The new state is read before all eight
      // are cleared: clicking a checked box gives 0 and leaves none checked.
      const int on = GetItemValue(d, id, 0) ? 0 : 1;
      for (int other = kItemSelectAll; other < kItemSelectAll + 8; ++other)
        SetItemValue(d, other, 0, 0);
      SetItemValue(d, id, 0, on);
      DrawMockDialog(d, 0);
    }
  }
  if (ok) {
    const int pin = int(GetItemNumber(d, kItemPinField, 0));
    g_lastAssignedPin = std::uint8_t(pin);
    PinCommand command;
    int allForce = 0;
    for (int f = 1; f <= 8; ++f)
      if (GetItemValue(d, kItemSelectAll + f - 1, 0)) allForce = f;
    if (allForce != 0) {
      // A checked force takes precedence over the selection on the map, which is dropped before
      // the units are passed on.
      DeselectAllUnits();
      bool refused = false;
      for (UnitRecord* u = g_forces[allForce].units; u != nullptr; u = u->next) {
        if (PinUsedByOtherForce(1, pin, u) != 0) {
          refused = true;
          break;
        }
        command.Unit(u, pin);
      }
      if (!refused) PlayResourceSound(kSoundAlert);
    } else if (AnyUnitSelected()) {
      // Each force's selected units up to and including a refused one lose their selection;
      // those after it keep it.
      bool refused = false;
      // The break leaves only the inner loop, so the next force is still visited. With A, B and C
      // selected in one force and B refused, A takes the PIN and C stays selected.
      for (int f = 1; f < FORCE_SLOTS; ++f)
        for (UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next) {
          if ((u->flags1 & FLAGS1_SELECTED) == 0) continue;
          DeselectUnit(u);
          if (PinUsedByOtherForce(1, pin, u) != 0) {
            refused = true;
            break;
          }
          command.Unit(u, pin);
        }
      // After a refusal some units may still be selected, so the count is cleared only when every
      // one was deselected.
      if (!refused) {
        g_selectionCount = 0;
        PlayResourceSound(kSoundAlert);
      }
    } else if (g_orderingForce < 1 || g_orderingForce >= FORCE_SLOTS) {
      // Units are picked for the side giving orders; without one no click could take the PIN.
      ShowHideWindow(d, 0);
      ShowAlert(0, 1, 0, 0, kSoundRefusal, 0, kTextChooseSide, nullptr);
    } else {
      // Hidden rather than disposed of, because PickUnitByClick is still given this dialog.
      ShowHideWindow(d, 0);
      RedrawMapWindow();
      PickUnitsForPin(d, pin, command);
    }
  }
  // The port is restored before the window goes, so the current port does not point at a disposed
  // window.
  SetCurrentPort(saved);
  DisposeProgramWindow(d);
  RedrawMapWindow();
  if (greyMenus) UpdateMenusForState();
}
