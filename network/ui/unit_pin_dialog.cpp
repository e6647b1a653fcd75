// The PIN windows of one record and the transfer of one player's records to another PIN.
#include "network/ui/unit_pin_dialog.h"

#include <cstring>
#include <optional>
#include <string>

#include "gamedata/combat_presenter.h"
#include "gamedata/game_globals.h"
#include "gamedata/preferences.h"
#include "gamedata/situation_header.h"
#include "gamedata/support_records.h"
#include "gamedata/units.h"
#include "network/admin_rows.h"
#include "network/net_players.h"
#include "network/ui/net_dialog_parts.h"
#include "network/ui/network_tools.h"
#include "network/ui/number_range_error.h"
#include "network/unit_pins.h"
#include "orders/ui/unit_action_menu.h"
#include "orders/unit_orders.h"
#include "setup/seat.h"
#include "shell/alerts.h"
#include "shell/dialog_utilities.h"
#include "shell/map_window.h"
#include "shell/menu_states.h"
#include "shell/unit_selection.h"
#include "toolbox/texts.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/sounds.h"
#include "toolbox/ui/window_drags.h"

namespace {

constexpr int kSoundDone = 13616;
constexpr int kMaxPin = 200;
constexpr int kUnitNameField = 204;
constexpr int kSameNameBox = 205;
constexpr int kUnitPinField = 206;
constexpr int kPinField = 200;
constexpr int kSelectAllBox = 201;
// Item numbers need to differ only within one window: this box and kFromField share 201 because
// they belong to different dialogs.
constexpr int kFromField = 201;
constexpr int kToField = 202;

// Empties a field that holds a number above 200, after the range alert.
void RefuseAbove200(PortRecord* d, int id) {
  if (GetItemNumber(d, id, 0) <= kMaxPin) return;
  ShowNumberRangeError(1, kMaxPin);
  ReturnToField(d, id, "");
}

std::string ColourName(int force) {
  char colour[64] = {};
  ForceColourName(colour, force);
  return colour;
}

// The PIN window of an artillery record or sortie: 1 when OK was chosen; *selectAll with the box.
int RecordPinWindow(int force, const PackedPoint* position, int prompt, int currentPin,
                    bool* selectAll, int* pin) {
  PortRecord* saved = g_currentPort;
  const int width = g_language == 2 ? 374 : 320;
  PortRecord* d = NewMockDialog(DIALOG_BORDERED, width, 120, "", position);
  if (d == nullptr) return 0;
  SetCurrentPort(d);
  AddLabel(d, Rect(10, 10, width - 10, 26), LoadTextString(prompt));
  AddEditField(d, Rect(10, 34, 50, 50), std::to_string(currentPin), kPinField, 3, true);
  AddLabel(d, Rect(60, 34, 200, 50), LoadTextString(15167));
  DialogItem* box = AddCheckBox(d, Rect(10, 60, 28, 74),
                                LoadTextString(15191) + " " + ColourName(force), kSelectAllBox,
                                false);
  if (box != nullptr) box->textPos = PackedPoint{71, 33};
  // The buttons are placed from the right edge, so they follow the width: at 320 OK spans 250 to
  // 310, at 374 it spans 304 to 364.
  d->defaultItem = AddOkButton(d, width - 70, 90, width - 10, 110);
  AddCancelButton(d, width - 140, 90, width - 80, 110);
  FocusDialogItem(d, kPinField, 0);
  ShowDialog(d);
  int ok = 0;
  for (;;) {
    int index = 0;
    std::int32_t id = 0;
    DialogEventStep(1, d, &index, &id, nullptr, 0);
    if (id == 2 || index == HIT_NETWORK_MESSAGE || index == HIT_ESCAPE) break;
    if (id == 1) {
      ok = 1;
      break;
    }
    if (id == kPinField) RefuseAbove200(d, kPinField);
    if (id == kSelectAllBox) {
      ToggleDialogItem(d, kSelectAllBox);
      DrawMockDialog(d, 0);
    }
  }
  // The results are written only after OK, so on 0 the caller's variables are unchanged. They must
  // be read while the window still exists.
  if (ok) {
    *pin = int(GetItemNumber(d, kPinField, 0));
    *selectAll = GetItemValue(d, kSelectAllBox, 0) != 0;
  }
  // When the saved port is this very window, null is set instead, since restoring it would leave
  // the current port pointing at a disposed window.
  SetCurrentPort(saved == d ? nullptr : saved);
  DisposeProgramWindow(d);
  return ok;
}


// Every unit of the unit's force that the unit carries or tows.
template <typename F>
void ForEachOwnLoad(const UnitRecord* unit, F f) {
  // Direct loads only: if A carries B and B tows C, a call for A reaches B but not C. The callback
  // must not unlink the unit it is given, because the next one is read from it afterwards.
  for (UnitRecord* u = g_forces[unit->force].units; u != nullptr; u = u->next)
    if (u != unit && (u->carrier == unit || u->tower == unit)) f(u);
}

// The name is cut to leave a final zero and the rest of the field is zeroed, so two fields with
// the same name are equal byte for byte, which the rename in UnitPinDialog relies on. The name
// must not point into the same field, as that is cleared first.
void SetName(UnitRecord* u, const char* name) {
  std::memset(u->itemName, 0, sizeof u->itemName);
  std::strncpy(u->itemName, name, sizeof u->itemName - 1);
}

}  // namespace

int ArtilleryPinDialog(int force, const PackedPoint* position, ArtilleryRecord* record) {
  // The force is used as an index into g_forces, so it is checked before the window opens; 0 and
  // FORCE_SLOTS are both refused.
  if (record == nullptr || force < 1 || force >= FORCE_SLOTS) return 0;
  bool all = false;
  int pin = 0;
  if (RecordPinWindow(force, position, 5501, record->pin, &all, &pin) == 0) return 0;
  g_lastAssignedPin = std::uint8_t(pin);
  PinCommand command;
  // Only records without a unit take a PIN here. With the box checked, those tied to a unit are
  // passed over; without it, such a record stays unchanged and no sound is played, yet the result
  // is still 1 because OK was chosen.
  if (all) {
    if (AnyUnitSelected()) DeselectAllUnits();
    for (ArtilleryRecord* r = g_forces[force].artillery; r != nullptr; r = r->next)
      if (r->unit == nullptr) command.Record(&r->pin, pin);
    PlayResourceSound(kSoundDone);
  } else if (record->unit == nullptr) {
    command.Record(&record->pin, pin);
    PlayResourceSound(kSoundDone);
  }
  RedrawMapWindow();
  return 1;
}

int AirPinDialog(int force, const PackedPoint* position, AirSortieRecord* sortie) {
  if (sortie == nullptr || force < 1 || force >= FORCE_SLOTS) return 0;
  bool all = false;
  int pin = 0;
  if (RecordPinWindow(force, position, 5504, sortie->pin, &all, &pin) == 0) return 0;
  g_lastAssignedPin = std::uint8_t(pin);
  PinCommand command;
  // Sorties have no unit test as artillery records do: the whole list of the force or the one
  // sortie takes the PIN, and the sound follows each OK. The selection on the map is left alone.
  if (all) {
    for (AirSortieRecord* a = g_forces[force].airSorties; a != nullptr; a = a->next)
      command.Record(&a->pin, pin);
  } else {
    command.Record(&sortie->pin, pin);
  }
  PlayResourceSound(kSoundDone);
  RedrawMapWindow();
  return 1;
}

// Edits the PIN and the name together. OK leaves the loop only when PinUsedByOtherForce raises no
// objection; until then nothing is written to the unit, so Cancel, Escape and a network message
// leave it as it was.
int UnitPinDialog(UnitRecord* unit, const PackedPoint* position) {
  if (unit == nullptr) return 0;
  char title[256] = {};
  FormatUnitTitle(unit, title, 0);
  PortRecord* saved = g_currentPort;
  PortRecord* d = NewMockDialog(DIALOG_TITLED, 280, 230, title, position);
  if (d == nullptr) return 0;
  SetCurrentPort(d);
  ShortRect band = Rect(0, 0, 280, kDialogTitleBand);
  AddDialogItem(d, 1, &band, title, 0, 0, 1, 0, ITEM_TITLE_BAR, 0, 0, 10);
  AddLabel(d, Rect(10, 30, 130, 46), LoadTextString(15156));
  AddEditField(d, Rect(140, 30, 200, 46), std::to_string(unit->pin), kUnitPinField, 15, true);
  AddLabel(d, Rect(10, 60, 130, 76), LoadTextString(15107));
  // One byte longer than what is copied, so the text ends in a zero even when all 15 bytes are in
  // use.
  char name[16] = {};
  std::memcpy(name, unit->itemName, 15);
  AddEditField(d, Rect(140, 60, 270, 76), name, kUnitNameField, 15, false);
  // Read once, before the loop, and used again after OK. A unit with loads gets the box checked
  // from the start, so its name passes to them unless the player clears it; otherwise the box
  // exists but is hidden.
  const bool holds = UnitCarriesOrTows(unit);
  DialogItem* same =
      AddCheckBox(d, Rect(10, 90, 28, 104), LoadTextString(15108), kSameNameBox, holds);
  if (same != nullptr) {
    same->textPos = PackedPoint{101, 33};
    if (!holds) same->visible = 0;
  }
  AddLabel(d, Rect(10, 170, 270, 186), LoadTextString(5730));
  d->defaultItem = AddOkButton(d, 210, 200, 270, 220);
  AddCancelButton(d, 140, 200, 200, 220);
  FocusDialogItem(d, kUnitPinField, 0);
  ShowDialog(d);
  int ok = 0;
  for (;;) {
    int index = 0;
    std::int32_t id = 0;
    DialogEventStep(1, d, &index, &id, nullptr, 0);
    if (id == 2 || index == HIT_NETWORK_MESSAGE || index == HIT_ESCAPE) break;
    // A hit used up by dragging the window must not be tested as a field or button, so the loop
    // starts over.
    if (ServeDialogTitleDrag(d, index)) continue;
    if (index == HIT_TAB_IN_EDIT) {
      CycleEditFocus(d);
      continue;
    }
    if (id == kUnitPinField) RefuseAbove200(d, kUnitPinField);
    if (id == kSameNameBox) {
      ToggleDialogItem(d, kSameNameBox);
      DrawMockDialog(d, 0);
    }
    if (id == 1) {
      const int pin = int(GetItemNumber(d, kUnitPinField, 0));
      // A refusal keeps the window open: the alert closes after 3 seconds, the field is emptied
      // and the continue skips the break, so another PIN can be typed.
      if (PinUsedByOtherForce(0, pin, unit) != 0) {
        ShowAlertWithTimeout(0, 1, 0, 0, kSoundRefusal, 0, 5574, nullptr, 3);
        ReturnToField(d, kUnitPinField, "");
        continue;
      }
      ok = 1;
      break;
    }
  }
  if (ok) {
    const int pin = int(GetItemNumber(d, kUnitPinField, 0));
    PinCommand command;
    char newName[256] = {};
    GetItemText(d, kUnitNameField, 0, newName);
    // The buffer takes far more than a name holds: of 20 typed characters the first 15 remain.
    newName[15] = '\0';
    // A new name is news to the players too; the same name again is not.
    const auto rename = [&](UnitRecord* u) {
      // The stored bytes are compared before and after, not with the typed text, so a name that is
      // cut to the same result counts as unchanged and adds no note.
      char before[sizeof u->itemName];
      std::memcpy(before, u->itemName, sizeof before);
      SetName(u, newName);
      if (std::memcmp(before, u->itemName, sizeof before) != 0) command.Note();
    };
    rename(unit);
    g_combatPresenter->InvalidateUnitLabel(unit);
    // The hidden box of a unit without loads is never consulted. Each load goes through the same
    // rename, so only those whose name really changes add a note.
    if (holds && GetItemValue(d, kSameNameBox, 0) != 0) ForEachOwnLoad(unit, rename);
    g_copiedPin = std::int16_t(pin);
    // The names are already set at this point: if this second check objects, the PIN is not passed
    // on but the new name stays, and the result is still 1.
    if (PinUsedByOtherForce(1, pin, unit) == 0) command.Unit(unit, pin);
  }
  SetCurrentPort(saved == d ? nullptr : saved);
  DisposeProgramWindow(d);
  RedrawMapWindow();
  return ok;
}

void TransferPlayerDialog(int greyMenus) {
  // The force is asked for before any window is made, so an answer outside the valid range ends
  // the command with nothing to undo.
  const int force = PickForce();
  if (force < 1 || force >= FORCE_SLOTS) return;
  PortRecord* saved = g_currentPort;
  const int width = g_language == 2 ? 374 : 320;
  PortRecord* d = NewMockDialog(DIALOG_BORDERED, width, 120, "", nullptr);
  if (d == nullptr) return;
  // Held only on request and only once the window exists; the optional keeps the hold until the
  // function returns.
  std::optional<MenusHeldGreyed> holdMenus;
  if (greyMenus) holdMenus.emplace();
  SetCurrentPort(d);
  AddLabel(d, Rect(10, 10, width - 10, 42), LoadTextString(15157));
  AddLabel(d, Rect(10, 50, 60, 66), LoadTextString(15158));
  AddEditField(d, Rect(65, 50, 105, 66), "0", kFromField, 3, true);
  AddLabel(d, Rect(130, 50, 170, 66), LoadTextString(15159));
  AddEditField(d, Rect(175, 50, 215, 66), "0", kToField, 3, true);
  d->defaultItem = AddOkButton(d, width - 70, 90, width - 10, 110);
  AddCancelButton(d, width - 140, 90, width - 80, 110);
  FocusDialogItem(d, kFromField, 0);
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
    if (index == HIT_TAB_IN_EDIT) CycleEditFocus(d);
    // Both fields have the same limit, so the id of the hit also tells which one to empty.
    if (id == kFromField || id == kToField) RefuseAbove200(d, id);
  }
  if (ok) {
    // The fields are read while the window still exists. Both start at 0, so an immediate OK
    // passes 0 as source and as target.
    TransferPlayerPins(force, int(GetItemNumber(d, kFromField, 0)),
                       int(GetItemNumber(d, kToField, 0)));
  }
  SetCurrentPort(saved == d ? nullptr : saved);
  DisposeProgramWindow(d);
  // Drawn after the window is gone, so the map is painted with the transfer done and the dialog no
  // longer there.
  RedrawMapWindow();
  if (greyMenus) UpdateMenusForState();
}
