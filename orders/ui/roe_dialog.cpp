// The per-unit rules of engagement: one Free Fire / Self Defense box per force. The box of the
// unit's own force is hidden but keeps its value, so the own-force bit survives OK.
#include "orders/ui/roe_dialog.h"

#include <cstdint>
#include <cstring>

#include "gamedata/preferences.h"
#include "gamedata/units.h"
#include "orders/ui/orders_window_commands.h"
#include "setup/seat.h"
#include "shell/map_window.h"
#include "shell/menu_states.h"
#include "toolbox/colors.h"
#include "toolbox/texts.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialog_items.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/ports.h"
#include "toolbox/ui/standard_dialogs.h"

namespace {

// The window's items use ids 1 and 2 for OK and Cancel, and 200 plus the force number for the
// boxes, so the two sets can't meet.
constexpr int kWidth = 200, kHeight = 215;
constexpr int kFreeFire = 1, kSelfDefense = 2;
constexpr int kFirstRowTop = 30, kRowStep = 18;

ShortRect R(int left, int top, int right, int bottom) {
  return ShortRect{std::int16_t(top), std::int16_t(left), std::int16_t(bottom),
                   std::int16_t(right)};
}

const char* BoxText(int value) {
  return value == kFreeFire ? "Free Fire" : "Self Defense";
}

}  // namespace

// The given rectangle places only the label; the box always spans 81 to 181 and takes its height
// from top, so callers must pass a top that matches their rectangle.
DialogItem* AddRoeUnitRow(PortRecord* d, const ShortRect* rect, int top, int left,
                          UnitRecord* unit, int boxId, int force, const char* label) {
  ShortRect r = rect != nullptr ? *rect : R(left, top, left + 65, top + 20);
  AddDialogItem(d, 1, &r, label, 0, 0, 1, g_lightYellow, ITEM_STATIC_TEXT, 0, 0, 10);
  // Force f owns bit f - 1 of the mask. For force 3 the tested bit is 1 << 2 = 4; set means Free
  // Fire.
  const int value = (unit->roeMask & (1u << (force - 1))) != 0 ? kFreeFire : kSelfDefense;
  ShortRect box = R(81, top, 181, top + 17);
  DialogItem* item =
      AddDialogItem(d, 1, &box, BoxText(value), 0, 0, 1, std::uint32_t(value), ITEM_SWATCH, boxId, 0, 10);
  // The argument that gives other items their text colour carries the box's value here, so the
  // colour is set afterwards.
  if (item != nullptr) item->textColor = g_black;
  // Only the box is hidden; the label was added under id 0 and remains.
  if (force == unit->force) SetItemState(d, boxId, 0, 0, 0);
  return item;
}

// The text is derived from the value, so both are changed together before the box is marked for
// redrawing.
void ToggleRoeUnitBox(PortRecord* d, int boxId) {
  const int value = GetItemValue(d, boxId, 0) == kFreeFire ? kSelfDefense : kFreeFire;
  SetItemValue(d, boxId, 0, value);
  SetItemText(d, boxId, 0, BoxText(value));
  InvalItem(FindDialogItem(d, boxId));
}

// Only ever sets a bit. A box at Self Defense leaves the mask alone, so the caller has to clear
// the mask before storing the rows.
void StoreRoeUnitBox(PortRecord* d, int boxId, UnitRecord* unit, int force) {
  if (GetItemValue(d, boxId, 0) == kFreeFire)
    unit->roeMask = std::uint16_t(unit->roeMask | (1u << (force - 1)));
}

// Clicks change the boxes only. The unit's mask is rewritten after OK, so leaving by Cancel or
// because of a network message keeps the old rules.
void RulesOfEngagementDialog(UnitRecord* unit) {
  if (unit == nullptr) return;
  char labels[FORCE_SLOTS][64] = {};
  for (int f = 1; f < FORCE_SLOTS; ++f) {
    std::strcpy(labels[f], " vs ");
    AppendForceColourName(labels[f], f);
  }
  PortRecord* saved = g_currentPort;
  PackedPoint at = g_prefs.dialogWindowPos;
  PortRecord* d = NewMockDialog(DIALOG_BORDERED, kWidth, kHeight, "", &at);
  MarkOrderWindow(d);
  if (d == nullptr) return;
  MenusHeldGreyed holdMenus;
  SetCurrentPort(d);
  d->defaultItem = AddOkButton(d, 140, 185, 190, 205);
  AddCancelButton(d, 70, 185, 130, 205);
  ShortRect head = R(10, 10, 190, 40);
  AddDialogItem(d, 1, &head, "Select rules of engagement.", 0, 0, 1, g_lightYellow,
                ITEM_STATIC_TEXT, 0, 0, 10);
  for (int f = 1; f < FORCE_SLOTS; ++f) {
    // Rows are 18 apart and boxes 17 high, so neighbours leave one unit free: force 1 starts at
    // 30, force 3 at 66.
    const int y = kFirstRowTop + kRowStep * (f - 1);
    ShortRect r = R(10, y, 75, y + 20);
    AddRoeUnitRow(d, &r, y, 10, unit, 200 + f, f, labels[f]);
  }
  DialogShowHook(0);
  ShowWindowNoActivate(d);
  DialogShowHook(-1);
  DrawMockDialog(d, 0);
  bool ok = false;
  for (;;) {
    int index = 0;
    std::int32_t id = 0;
    DialogEventStep(1, d, &index, &id, nullptr, 0);
    if (index == HIT_NETWORK_MESSAGE || id == 2) break;
    if (id == 1) {
      ok = true;
      break;
    }
    if (id > 200 && id <= 200 + FORCE_SLOTS - 1) ToggleRoeUnitBox(d, int(id));
  }
  if (ok) {
    // Clearing first lets a force switched to Self Defense lose its bit. With forces 1 and 3 at
    // Free Fire the result is 1 | 4 = 5.
    unit->roeMask = 0;
    for (int f = 1; f < FORCE_SLOTS; ++f) StoreRoeUnitBox(d, 200 + f, unit, f);
  }
  SetCurrentPort(saved == d ? nullptr : saved);
  DisposeProgramWindow(d);
  RedrawMapWindow();
  UpdateMenusForState();
}
