// The windows of the units that are items: the mine-clearing attachment (fit it to a tank), the
// logistics package (its supply points) and the explosive items (detonation clock, casualty
// radius), with a read-only information window for explosive items. While one is open the
// item's symbol carries a green double frame.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>

#include "gamedata/game_globals.h"
#include "gamedata/preferences.h"
#include "gamedata/units.h"
#include "network/ui/number_range_error.h"
#include "orders/item_install.h"
#include "orders/ordering_force.h"
#include "orders/ui/highlight_rect.h"
#include "orders/ui/orders_window_commands.h"
#include "orders/ui/unit_orders_window.h"
#include "orders/unit_orders.h"
#include "reports/unit_pin_text.h"
#include "setup/seat.h"
#include "setup/ui/delete_unit.h"
#include "shell/map_interaction.h"
#include "shell/map_window.h"
#include "shell/menu_dispatch.h"
#include "shell/menu_states.h"
#include "shell/unit_symbols.h"
#include "toolbox/colors.h"
#include "toolbox/sound_ids.h"
#include "toolbox/texts.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialog_items.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/main_window_state.h"
#include "toolbox/ui/ports.h"
#include "toolbox/ui/sounds.h"

namespace {

// 201 serves three windows. Each window runs its own event loop, so an id has to be unique only
// within its window.
constexpr int kPackageBox = 201, kHourBox = 201, kMinuteBox = 202, kRadiusBox = 203;
constexpr int kNameButton = 204, kNameLabel = 205;
constexpr int kInstallBox = 201, kInstallName = 202, kInstallLabel = 203;
constexpr int MAX_PACKAGE_SUPPLY_POINTS = 30000;
constexpr int kRadiusMin = 50, kRadiusMax = 1000;
// Written in ShortRect's own order of top, left, bottom, right, unlike the arguments of R(): a
// cell of 15 by 15 pixels.
constexpr ShortRect kCheckedBoxCell = {273, 76, 288, 91};

// Reorders the sides for ShortRect, which stores top before left.
ShortRect R(int left, int top, int right, int bottom) {
  return ShortRect{std::int16_t(top), std::int16_t(left), std::int16_t(bottom),
                   std::int16_t(right)};
}

// Every language but number 2 counts as English here. The answer only sets the width of the name
// buttons: right edge at 70, or at 94 for language 2.
bool English() {
  return g_prefs.language != 2;
}

void Label(PortRecord* d, int id, const char* text, int h, int v) {
  ShortRect none = R(0, 0, 0, 0);
  AddDialogItem(d, 1, &none, text, h, v, 1, g_lightYellow, ITEM_LABEL, id, 0, 10);
}

void Button(PortRecord* d, int id, const char* text, const ShortRect& r) {
  const ShortRect rects[3] = {r, ShortRect{}, ShortRect{}};
  AddDialogItem(d, 3, rects, text, 0, 0, 1, 0, ITEM_PUSH_BUTTON, id, 0, 10);
}

// The length caps the digits that can be typed and also picks the format: with length 2 the value
// 7 shows as "07", with any other length as "7".
DialogItem* NumberBox(PortRecord* d, int id, long value, const ShortRect& r, int length) {
  char text[16];
  std::snprintf(text, sizeof text, length == 2 ? "%02ld" : "%ld", value);
  DialogItem* item = AddDialogItem(d, 1, &r, text, 0, 0, 1, g_black, ITEM_EDIT_TEXT, id, 0, 10);
  if (item != nullptr) {
    item->numericOnly = 1;
    item->maxLength = std::uint8_t(length);
  }
  return item;
}

// The close boxes and the title bar of the titled item windows.
void TitleItems(PortRecord* d, int width, const char* title) {
  // These items must go in before a window's own: the loops take hits 1 and 2 as the close boxes,
  // and Hit() lets ids through only for indexes above 3.
  ShortRect box = R(1, 1, 16, 16);
  d->defaultItem = AddDialogItem(d, 1, &box, "", 0, 0, 1, 0, ITEM_CLOSE_BOX, 0, 0, 10);
  ShortRect right = R(width - 16, 1, width - 1, 16);
  AddDialogItem(d, 1, &right, "", 0, 0, 1, 0, ITEM_CLOSE_BOX_RIGHT, 0, 0, 10);
  ShortRect band = R(0, 0, width, kDialogTitleBand);
  AddDialogItem(d, 1, &band, title, 0, 0, 1, 0, ITEM_TITLE_BAR, 3, 0, 10);
}

// The item's green frame on the map, for as long as its window is open.
std::function<void(PortRecord*)> ItemFrame(UnitRecord* item) {
  // Keeps the pointer and reads frameRect at each drawing, so the item must live until the frame
  // has ended.
  return [item](PortRecord* map) { FrameHighlightRect(map, 3, item->frameRect); };
}

void Open(PortRecord* d) {
  SetCurrentPort(d);
  DialogShowHook(0);
  ShowWindowNoActivate(d);
  DialogShowHook(-1);
  DrawMockDialog(d, 0);
}

// The frame ends first, so that the closing redraw wipes it.
void Close(PortRecord* d, PortRecord* saved, UnitRecord* item, MapMarkHold& frame) {
  // The caller's window, frame and saved port are all finished with after this. A null item skips
  // the repaint of its rectangle, for an item about to be deleted.
  frame.End();
  if (item != nullptr) InvalidateMapRect(&item->frameRect);
  SetCurrentPort(saved == d ? nullptr : saved);
  DisposeProgramWindow(d);
  RedrawMapWindow();
  UpdateMenusForState();
}

// The hits every item window shares; true when handled.
bool CommonHit(PortRecord* d, int index) {
  // The new position goes into the preferences, where the next item window takes its opening place
  // from.
  if (index == HIT_TITLE_DRAG) {
    HandleWindowDrag(d);
    DrawMockDialog(d, 0);
    GetWindowTopLeft(d, &g_prefs.dialogWindowPos);
    return true;
  }
  return false;
}

void RenameItem(PortRecord* d, UnitRecord* item, int label) {
  // The window is hidden while the name dialog, opened at the same stored position, is up. The
  // label is then filled from the item itself, so it shows whatever name the item has by that
  // time.
  ShowHideWindow(d, 0);
  NameUnitDialog(item, g_prefs.dialogWindowPos);
  SetItemText(d, label, 0, item->itemName);
  ShowHideWindow(d, 1);
  DrawMockDialog(d, 0);
}

// A number box above its limit: the error names the range and the box takes the limit (or is
// emptied).
void LimitBox(PortRecord* d, int id, int low, int high, bool empty) {
  // Only the upper limit is enforced while typing, because a good number passes through smaller
  // ones: 200 for a radius starts as 2 and 20, both below 50. The low value serves the error text
  // alone, and the windows apply the lower limit when they close.
  if (GetItemNumber(d, id, 0) <= high) return;
  ShowNumberRangeError(low, high);
  char text[16] = {};
  if (!empty) std::snprintf(text, sizeof text, "%d", high);
  SetItemText(d, id, 0, text);
  DrawMockDialog(d, 0);
}

void ForceTitle(char* out, const char* name, int force) {
  // The buffer must hold the name, the separator and the colour name together; the callers give it
  // 256 bytes.
  std::strcpy(out, name);
  std::strcat(out, " - ");
  AppendForceColourName(out, force);
}

// Any type id other than the two listed gets the last name, so only explosive items should be
// passed in.
const char* ExplosiveName(int typeId) {
  switch (typeId) {
    case 1455:
      return "Bomb Portable";
    case 1456:
      return "Bomb Transportable";
    default:
      return "Demolition Charge";
  }
}

// The buffer must have at least 64 bytes, the size written into the call below.
void RadiusLine(char* out, int radius) {
  std::snprintf(out, 64, "Casualty Radius: %d Meters", radius);
}

// Merges the two hit values into one number for the loops: index 5 with id 202 gives 202, index 1
// gives 1. An item without an id gives its index, for instance 4 for a label, which no loop reacts
// to.
int Hit(int index, int id) {
  return (index > 3 && id != 0) ? id : index;
}

}  // namespace

// Ticking the box starts a pick on the map, and InstallItemOnTank() judges the unit clicked. On
// success the item's own unit is deleted after the window has closed; leaving the window any other
// way keeps the item.
void InstallItemWindow(UnitRecord* item) {
  if (item == nullptr) return;
  char title[256];
  FormatUnitTitle(item, title, 0);
  PortRecord* saved = g_currentPort;
  PackedPoint at = g_prefs.dialogWindowPos;
  PortRecord* d = NewMockDialog(DIALOG_CLOSABLE, 230, 100, title, &at);
  MarkOrderWindow(d);
  if (d == nullptr) return;
  // The menus stay greyed until the window is gone, an alert or a window inside it included.
  MenusHeldGreyed holdMenus;
  SetCurrentPort(d);
  // A check box takes four rectangles: its place in the window, the cell of the clear box, an
  // unused one and the cell of the ticked box.
  const ShortRect box[4] = {R(20, 30, 38, 44), kCheckBoxCell, ShortRect{}, kCheckedBoxCell};
  AddDialogItem(d, 4, box, "Install this item on a tank.", 0, 0, 1, kItemTextColor,
                ITEM_CHECK_BOX, kInstallBox, 0, 10);
  const int right = English() ? 70 : 94;
  Button(d, kInstallName, "Name Unit", R(10, 54, right, 75));
  Label(d, kInstallLabel, item->itemName, right + 10, 68);
  Open(d);
  MapMarkHold frame(ItemFrame(item));
  bool deleteItem = false;
  // Declared outside the loop because the deletion after it needs the window in which the pick was
  // made.
  PortRecord* pickWindow = nullptr;
  for (;;) {
    int index = 0;
    std::int32_t id = 0;
    DialogEventStep(1, d, &index, &id, nullptr, 0);
    if (index == HIT_NETWORK_MESSAGE || index == HIT_ESCAPE) break;
    if (CommonHit(d, index)) continue;
    const int hit = Hit(index, int(id));
    if (hit == 1) break;
    if (hit == kInstallName) {
      RenameItem(d, item, kInstallLabel);
    } else if (hit == kInstallBox) {
      ShowHideWindow(d, 0);
      RedrawMapWindow();
      int cancelled = 0;
      // The pick is not tested here, nor is the cancel flag: whatever came back goes to
      // InstallItemOnTank(), whose result decides what happens.
      UnitRecord* tank = PickUnitByClick(nullptr, 0, &cancelled, 28, &pickWindow);
      UnitRecord* vehicle = nullptr;
      const int result = InstallItemOnTank(item, tank, &vehicle);
      if (result == INSTALL_DONE) {
        // The vehicle's symbol is chosen anew after the installation, and its rectangle is marked
        // for the redraw that Close() does.
        ChooseUnitSymbolImage(vehicle);
        InvalidateMapRect(&vehicle->frameRect);
        PlayResourceSound(kSoundAlert);
        deleteItem = true;
        break;
      }
      PlayResourceSound(kSoundRefusal);
      // Without a vehicle the window closes and the item stays. After any other refusal the box is
      // cleared and the hidden window comes back for another try.
      if (result == INSTALL_NO_VEHICLE) break;
      SetItemValue(d, kInstallBox, 0, 0);
      ShowHideWindow(d, 1);
      DrawMockDialog(d, 0);
    }
  }
  // The order matters: the green frame reads the item until Close() ends it, so DeleteUnit() may
  // only come afterwards.
  Close(d, saved, deleteItem ? nullptr : item, frame);
  if (deleteItem) DeleteUnit(item, pickWindow != nullptr ? pickWindow : g_mainWindow);
}

void LogisticsPackageWindow(UnitRecord* item, int editable) {
  if (item == nullptr) return;
  // The umpire's tools open the editing whatever the caller asked for. The same flag later decides
  // whether a number is read back, since the read-only form has no box.
  const bool edit = editable != 0 || g_umpireTools != 0;
  char title[256];
  ForceTitle(title, "Logistics Package", item->force);
  PortRecord* saved = g_currentPort;
  PackedPoint at = g_prefs.dialogWindowPos;
  const int width = 240;
  PortRecord* d = NewMockDialog(DIALOG_TITLED, width, 100, "", &at);
  MarkOrderWindow(d);
  if (d == nullptr) return;
  MenusHeldGreyed holdMenus;
  SetCurrentPort(d);
  TitleItems(d, width, title);
  if (edit) {
    NumberBox(d, kPackageBox, item->itemValue, R(10, 27, 70, 42), 5);
    Label(d, 0, "Supply Points", 76, 39);
    FocusDialogItem(d, kPackageBox, 0);
  } else {
    char text[64];
    std::snprintf(text, sizeof text, "%d Supply Points", int(item->itemValue));
    Label(d, 0, text, 10, 39);
  }
  // The PIN is shown only in a network game.
  if ((g_gameMode & MODE_NETWORK) != 0) {
    char pin[64] = {};
    AppendUnitPin(pin, item);
    Label(d, 0, pin, width - 70, 39);
  }
  // The seat that owns the item may name it even when the supply points are read-only. For others
  // the name moves left, from 86 to 10, into the place of the missing button.
  if (edit || item->pin == g_ownPin) {
    Button(d, kNameButton, "Name Item", R(10, 52, 76, 73));
    Label(d, kNameLabel, item->itemName, 86, 66);
  } else {
    Label(d, kNameLabel, item->itemName, 10, 66);
  }
  Open(d);
  MapMarkHold frame(ItemFrame(item));
  for (;;) {
    int index = 0;
    std::int32_t id = 0;
    DialogEventStep(1, d, &index, &id, nullptr, 0);
    if (index == HIT_NETWORK_MESSAGE || index == HIT_ESCAPE) break;
    if (CommonHit(d, index)) continue;
    if (index == HIT_TAB_IN_EDIT) {
      CycleEditFocus(d);
      continue;
    }
    const int hit = Hit(index, int(id));
    // There is no way to discard a change: Escape, a network message and the close boxes all lead
    // to the writing back below.
    if (hit == 1 || hit == 2) break;
    if (hit == kPackageBox && edit) LimitBox(d, kPackageBox, 0, MAX_PACKAGE_SUPPLY_POINTS, false);
    if (hit == kNameButton) RenameItem(d, item, kNameLabel);
  }
  if (edit) {
    std::int32_t points = GetItemNumber(d, kPackageBox, 0);
    // Applied again for a number the loop did not get to correct. The limit of 30000 also keeps
    // the value within the 16 bits it is stored in, which end at 32767.
    if (points > MAX_PACKAGE_SUPPLY_POINTS) points = MAX_PACKAGE_SUPPLY_POINTS;
    item->itemValue = std::int16_t(points < 0 ? 0 : points);
  }
  Close(d, saved, item, frame);
}

// The clock can be set by whoever gets this window; the radius only when the caller allows it or
// the umpire's tools are on. The window is wider, 320 instead of 260, when it has to hold the
// radius box.
void ExplosiveItemWindow(UnitRecord* item, int editable) {
  if (item == nullptr) return;
  const bool radiusEditable = editable != 0 || g_umpireTools != 0;
  char title[256];
  ForceTitle(title, ExplosiveName(item->typeId), item->force);
  PortRecord* saved = g_currentPort;
  PackedPoint at = g_prefs.dialogWindowPos;
  const int width = radiusEditable ? 320 : 260;
  PortRecord* d = NewMockDialog(DIALOG_TITLED, width, 130, "", &at);
  MarkOrderWindow(d);
  if (d == nullptr) return;
  MenusHeldGreyed holdMenus;
  SetCurrentPort(d);
  TitleItems(d, width, title);
  Label(d, 0, "Set clock time for detonation:", 10, 40);
  NumberBox(d, kHourBox, item->timerHour, R(195, 27, 215, 42), 2);
  Label(d, 0, ":", 220, 38);
  NumberBox(d, kMinuteBox, item->timerMinute, R(227, 27, 247, 42), 2);
  Label(d, 0, "[00:00 = Off.  00:01 to 23:59 = Active]", 40, 58);
  if (radiusEditable) {
    // Opening the window is enough to raise a smaller radius: an item with 0 has 50 from here on,
    // before anything is typed.
    if (item->itemValue < kRadiusMin) item->itemValue = kRadiusMin;
    Label(d, 0, "Set Casualty Radius [50 to 1000 meters]:", 10, 80);
    NumberBox(d, kRadiusBox, item->itemValue, R(260, 68, 302, 83), 4);
  } else {
    char line[64];
    RadiusLine(line, item->itemValue);
    Label(d, 0, line, 10, 80);
  }
  const int right = English() ? 70 : 94;
  Button(d, kNameButton, "Name Unit", R(10, 93, right, 114));
  Label(d, kNameLabel, item->itemName, right + 10, 107);
  FocusDialogItem(d, kHourBox, 0);
  Open(d);
  MapMarkHold frame(ItemFrame(item));
  for (;;) {
    int index = 0;
    std::int32_t id = 0;
    DialogEventStep(1, d, &index, &id, nullptr, 0);
    if (index == HIT_NETWORK_MESSAGE || index == HIT_ESCAPE) break;
    if (CommonHit(d, index)) continue;
    if (index == HIT_TAB_IN_EDIT) {
      CycleEditFocus(d);
      continue;
    }
    const int hit = Hit(index, int(id));
    if (hit == 1 || hit == 2) break;
    if (hit == kHourBox) LimitBox(d, kHourBox, 0, 23, false);
    if (hit == kMinuteBox) LimitBox(d, kMinuteBox, 0, 59, false);
    // Unlike the clock boxes, which take their limit, this one is emptied after the error, so the
    // player types the radius afresh.
    if (hit == kRadiusBox && radiusEditable) LimitBox(d, kRadiusBox, kRadiusMin, kRadiusMax, true);
    if (hit == kNameButton) RenameItem(d, item, kNameLabel);
  }
  // The boxes are corrected as they are typed; the limits hold for what was pasted in as well.
  const std::int32_t hour = GetItemNumber(d, kHourBox, 0);
  const std::int32_t minute = GetItemNumber(d, kMinuteBox, 0);
  // An hour of 24 is stored as 23, and a minute of 75 as 59 below. Both fit the item's one-byte
  // fields.
  item->timerHour = std::uint8_t(hour > 23 ? 23 : (hour < 0 ? 0 : hour));
  item->timerMinute = std::uint8_t(minute > 59 ? 59 : (minute < 0 ? 0 : minute));
  if (radiusEditable) {
    std::int32_t radius = GetItemNumber(d, kRadiusBox, 0);
    // The lower limit is enforced only here: 20 left in the box is stored as 50, and 5000 as 1000.
    if (radius < kRadiusMin) radius = kRadiusMin;
    if (radius > kRadiusMax) radius = kRadiusMax;
    item->itemValue = std::int16_t(radius);
  }
  Close(d, saved, item, frame);
}

void ExplosiveItemInfoWindow(UnitRecord* item) {
  if (item == nullptr) return;
  // The name and the clock are shown to the item's own side while it gives orders, and to the
  // umpire's seat in a team network game. Anyone else sees only the title and the radius.
  const bool details = item->force == g_orderingForce ||
                       ((g_gameMode & MODE_TEAMS_NETWORK) != 0 && g_umpireSeat != 0);
  char title[256];
  ForceTitle(title, ExplosiveName(item->typeId), item->force);
  PortRecord* saved = g_currentPort;
  PackedPoint at = g_prefs.dialogWindowPos;
  const int width = 240;
  PortRecord* d = NewMockDialog(DIALOG_TITLED, width, 130, "", &at);
  if (d == nullptr) return;
  MenusHeldGreyed holdMenus;
  SetCurrentPort(d);
  TitleItems(d, width, title);
  char line[64];
  if (details) {
    if (item->itemName[0] != '\0') {
      char name[32];
      // Cut to 15 characters and a space, which fits the 32 bytes of the buffer.
      std::snprintf(name, sizeof name, "%.15s ", item->itemName);
      Label(d, 0, name, 10, 37);
    }
    Label(d, 0, "Clock Time For Detonation:", 10, 61);
    std::snprintf(line, sizeof line, "%02d:%02d", item->timerHour, item->timerMinute);
    Label(d, 0, line, 170, 61);
    Label(d, 0, "[00:00 = Off.  00:01 to 23:59 = Active]", 10, 77);
  }
  RadiusLine(line, item->itemValue);
  // Without the details above it the radius line moves up, from 99 to 62.
  Label(d, 0, line, 10, details ? 99 : 62);
  Open(d);
  MapMarkHold frame(ItemFrame(item));
  for (;;) {
    int index = 0;
    std::int32_t id = 0;
    DialogEventStep(1, d, &index, &id, nullptr, 0);
    // Dragging and closing are all this loop handles; the item is never written.
    if (index == HIT_NETWORK_MESSAGE || index == HIT_ESCAPE) break;
    if (CommonHit(d, index)) continue;
    const int hit = Hit(index, int(id));
    if (hit == 1 || hit == 2) break;
  }
  Close(d, saved, item, frame);
}
