/*
 * Finds a unit of the ordering force by a typed number, scrolls the map to it and leaves it in
 * g_pendingOrdersUnit. AskUnitId() reads the number and FindOrderableUnit() searches the force's
 * list, answering with the holder when the unit itself is carried or towed. The search reports
 * through a unit and a text id, and both can be set at once.
 */
#include "orders/ui/find_unit_dialog.h"

#include "gamedata/game_globals.h"
#include "gamedata/units.h"
#include "orders/ordering_force.h"
#include "orders/ui/deployment_window.h"
#include "orders/ui/unit_action_menu.h"
#include "shell/map_scrolling.h"
#include "shell/map_window.h"
#include "shell/menu_states.h"
#include "shell/unit_selection.h"
#include "toolbox/sound_ids.h"
#include "toolbox/texts.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/sounds.h"
#include "toolbox/ui/standard_dialogs.h"

namespace {

constexpr int kTextEnterId = 19056;
constexpr int kTextOffMap = 8030;
constexpr int kTextNoSuchId = 8031;
constexpr int kTextOnVehicle = 8032;
constexpr int kIdField = 3;
// Digits of the largest stable id, 13,238,271: PIN 201 in the high 16 bits, 65535 in the low.
constexpr int kIdDigits = 8;

// Takes null as well, so the holder lookup can pass on a unit that has none.
bool OnMap(const UnitRecord* u) {
  return u != nullptr && u->state != UNIT_OFF_MAP;
}

// Runs the dialog: true with the number typed on OK.
bool AskUnitId(long* id) {
  PortRecord* saved = g_currentPort;
  // The field takes and shows, whole, every id the game makes (up to kIdDigits digits).
  PortRecord* d = NewMockDialog(DIALOG_BORDERED, 200, 60, "", nullptr);
  if (d == nullptr) return false;
  SetCurrentPort(d);
  MenusHeldGreyed holdMenus;
  ShortRect r;
  MakeRect(&r, 8, 8, 190, 23);
  const std::string prompt = LoadTextString(kTextEnterId);
  AddDialogItem(d, 1, &r, prompt.c_str(), 0, 0, 1, kItemTextColor, ITEM_STATIC_TEXT, 0, 0, 10);
  MakeRect(&r, 10, 30, 70, 44);
  // The field starts at 1, so pressing OK at once looks up id 1.
  DialogItem* field = AddDialogItem(d, 1, &r, "1", 0, 0, 1, 0, ITEM_EDIT_TEXT, kIdField, 0, 10);
  if (field != nullptr) {
    field->numericOnly = 1;
    field->maxLength = kIdDigits;
  }
  d->defaultItem = AddOkButton(d, 140, 30, 190, 50);
  AddCancelButton(d, 80, 30, 130, 50);
  FocusDialogItem(d, kIdField, 0);
  DialogShowHook(0);
  ShowWindowNoActivate(d);
  DialogShowHook(-1);
  DrawMockDialog(d, 0);
  bool ok = false;
  for (;;) {
    int index = 0;
    std::int32_t hit = 0;
    DialogEventStep(1, d, &index, &hit, nullptr, 0);
    // Leaves *id unwritten; the caller may use it only when the result is true.
    if (index == HIT_NETWORK_MESSAGE || index == HIT_ESCAPE || hit == 2) break;
    if (hit == 1) {
      ok = true;
      *id = GetItemNumber(d, kIdField, 0);
      break;
    }
  }
  SetCurrentPort(saved);
  DisposeProgramWindow(d);
  return ok;
}

}  // namespace

UnitRecord* FindOrderableUnit(int force, long id, int* message) {
  *message = kTextNoSuchId;
  // A force out of range is reported as an unknown id, the message already set above.
  if (force < 1 || force >= FORCE_SLOTS) return nullptr;
  for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
    if (static_cast<long>(u->unitId) != id) continue;
    if (OnMap(u)) {
      *message = 0;
      return u;
    }
    // The carrier is preferred when both flags are set. Only the direct holder is tried: if that
    // vehicle is off the map too, the answer is kTextOffMap, even if something else holds it.
    UnitRecord* holder = (u->carryState & CARRY_CARRIED) != 0 ? u->carrier
                         : (u->carryState & CARRY_TOWED) != 0 ? u->tower
                                                              : nullptr;
    if (OnMap(holder)) {
      *message = kTextOnVehicle;
      return holder;
    }
    *message = kTextOffMap;
    return nullptr;
  }
  return nullptr;
}

void FindUnitDialog() {
  // The selection goes even when the command then stops at the next test.
  if (AnyUnitSelected()) DeselectAllUnits();
  if (g_deploymentWindow != nullptr || g_orderingForce == NO_FORCE || !g_ordersPhaseRunning) return;
  g_pendingOrdersUnit = nullptr;
  long id = 0;
  UnitRecord* found = nullptr;
  if (AskUnitId(&id)) {
    int message = 0;
    found = FindOrderableUnit(g_orderingForce, id, &message);
    if (found != nullptr) PlayResourceSound(kSoundAlert);
    // For a unit in or on a vehicle the player gets both the sound and the message, and the holder
    // is still opened.
    if (message != 0) ShowMessageDialog(1, message, 0, nullptr);
  }
  RedrawMapWindow();
  // Stays null until the dialogs are closed and the map is redrawn; a failed search or a cancel
  // leaves it null.
  g_pendingOrdersUnit = found;
  if (found != nullptr) ScrollMapToPoint(found->position);
}
