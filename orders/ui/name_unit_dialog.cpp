// The Name Unit dialog: a name of up to 15 characters for a unit (and, when asked, the units it
// carries or tows).
#include <cstring>

#include "gamedata/units.h"
#include "orders/ui/unit_orders_window.h"
#include "orders/unit_orders.h"
#include "shell/map_window.h"
#include "shell/menu_dispatch.h"
#include "shell/menu_states.h"
#include "shell/unit_symbols.h"
#include "toolbox/colors.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialog_items.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/events.h"
#include "toolbox/ui/ports.h"
#include "toolbox/ui/standard_dialogs.h"

namespace {

// The limit is applied twice: as the edit item's maxLength and again by TerminateString on the
// text read back.
constexpr int kNameLength = 15;
constexpr int kNameField = 104;
constexpr int kSameNameBox = 105;
constexpr int kLabelReach = 200;
constexpr int kLabelHeight = 20;
constexpr int kKeyReturn = 13;
constexpr int kKeyEnter = 3;

// Takes left, top, right, bottom and reorders them, because ShortRect is filled as top, left,
// bottom, right.
ShortRect R(int left, int top, int right, int bottom) {
  return ShortRect{std::int16_t(top), std::int16_t(left), std::int16_t(bottom),
                   std::int16_t(right)};
}

bool CarriesOrTows(const UnitRecord* u) {
  return (u->carryState & (CARRY_CARRYING | CARRY_TOWING)) != 0;
}

// Clearing the field and then copying at most one byte less than its size keeps the last byte
// zero, so a longer name is cut and still ends properly.
void StoreName(UnitRecord* u, const char* name) {
  std::memset(u->itemName, 0, sizeof u->itemName);
  std::strncpy(u->itemName, name, sizeof u->itemName - 1);
}

void StaticText(PortRecord* d, const char* text, const ShortRect& r) {
  AddDialogItem(d, 1, &r, text, 0, 0, 1, g_lightYellow, ITEM_STATIC_TEXT, 0, 0, 10);
}

}  // namespace

// Cuts the text only when its first maxLength characters hold no terminator, so the buffer needs
// maxLength + 1 bytes. With 15, a text of 20 characters keeps indexes 0 to 14 and gets its zero at
// 15.
void TerminateString(char* text, int maxLength) {
  for (int i = 0; i < maxLength; ++i)
    if (text[i] == '\0') return;
  text[maxLength] = '\0';
}

void NameUnitDialog(UnitRecord* unit, PackedPoint position) {
  if (unit == nullptr) return;
  // One byte longer than the record's field and zeroed, so that a field filled to its last byte
  // still gives a terminated string.
  char name[sizeof unit->itemName + 1] = {};
  std::memcpy(name, unit->itemName, sizeof unit->itemName);
  PortRecord* saved = g_currentPort;
  char title[256];
  FormatUnitTitle(unit, title, 0);
  PortRecord* d = NewMockDialog(DIALOG_TITLE_ITEM, 280, 130, title, &position);
  if (d == nullptr) return;
  MenusHeldGreyed holdMenus;
  SetCurrentPort(d);
  d->defaultItem = AddOkButton(d, 220, 100, 270, 120);
  AddCancelButton(d, 150, 100, 210, 120);
  StaticText(d, "Name Unit As:", R(10, 30, 270, 48));
  ShortRect field = R(10, 50, 270, 67);
  DialogItem* edit =
      AddDialogItem(d, 1, &field, name, 0, 0, 1, g_black, ITEM_EDIT_TEXT, kNameField, 0, 10);
  if (edit != nullptr) edit->maxLength = kNameLength;
  // Read once; it decides whether the check box starts ticked and enabled, whether it can be
  // toggled, and whether the name is passed on at OK.
  const bool passengers = CarriesOrTows(unit);
  // The first rectangle is the one inside the 280 by 130 dialog; the other four have the same 18
  // by 14 size but lie outside it.
  ShortRect box[5] = {R(10, 75, 28, 89), R(344, 293, 362, 307), R(325, 306, 343, 320),
                      R(325, 293, 343, 307), R(344, 306, 362, 320)};
  DialogItem* check =
      AddDialogItem(d, 5, box, "Use Same Name For Mounted Troops", 33, 86, passengers ? 1 : 0,
                    passengers ? 1 : 0, ITEM_PICTURE_TEXT_BUTTON, kSameNameBox, 0, 10);
  if (check != nullptr) {
    check->textColor = g_lightYellow;
    if (!passengers) check->enabled = 0;
  }
  StaticText(d, "Ctrl C to copy.  Ctrl V to paste.", R(10, 94, 100, 122));
  FocusDialogItem(d, kNameField, 0);
  DialogShowHook(0);
  ShowWindowNoActivate(d);
  DialogShowHook(-1);
  DrawMockDialog(d, 0);
  bool ok = false;
  for (;;) {
    int index = 0;
    std::int32_t id = 0;
    DialogEventStep(1, d, &index, &id, nullptr, 0);
    // Both endings leave ok false, so the unit keeps its old name.
    if (index == HIT_NETWORK_MESSAGE || index == HIT_ESCAPE) break;
    if (index == HIT_TITLE_DRAG) {
      HandleWindowDrag(d);
      DrawMockDialog(d, 0);
      continue;
    }
    // Return in the name field means OK, as everywhere else in the dialog.
    const int key = int(g_event.message & 0xFF);
    if (id == kNameField && g_event.what == EVENT_KEY_DOWN &&
        (key == kKeyReturn || key == kKeyEnter)) {
      ok = true;
      break;
    }
    if (id == 1 || id == 2) {
      ok = id == 1;
      break;
    }
    // Tab in the name field toggles the box just as a click on it does.
    if ((id == kSameNameBox || index == HIT_TAB_IN_EDIT) && passengers) {
      ToggleDialogItem(d, kSameNameBox);
      InvalItem(check);
    }
  }
  if (ok) {
    char text[256] = {};
    GetItemText(d, kNameField, 0, text);
    TerminateString(text, kNameLength);
    StoreName(unit, text);
    if (UnitLabelMode() != 0) {
      // The name label's area: a strip starting at the symbol's right edge and ending level with
      // its bottom. A symbol with right 100 and bottom 60 invalidates 100 to 300 across and 40 to
      // 60 down.
      const ShortRect& s = unit->symbolRect;
      ShortRect label{std::int16_t(s.bottom - kLabelHeight), s.right, s.bottom,
                      std::int16_t(s.right + kLabelReach)};
      InvalidateMapRect(&label);
    }
    if (passengers && TestItemValue(d, kSameNameBox, 0, 1)) {
      // Goes through the unit's own force and renames those it carries or tows directly; a unit
      // riding on one of those keeps its name.
      for (UnitRecord* u = g_forces[unit->force].units; u != nullptr; u = u->next)
        if (u->carrier == unit || u->tower == unit) StoreName(u, text);
    }
  }
  // The port must be switched before the dialog is disposed of, and never back to the dialog
  // itself.
  SetCurrentPort(saved == d ? nullptr : saved);
  DisposeProgramWindow(d);
  RedrawMapWindow();
  UpdateMenusForState();
}
