// The Resupply window: refills a unit's weapons to a percentage of their basic load, paid from
// the force's supply points or from a logistics package within 200 m.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "gamedata/map_scale.h"
#include "gamedata/preferences.h"
#include "gamedata/situation_header.h"
#include "gamedata/unit_types.h"
#include "gamedata/units.h"
#include "orders/resupply.h"
#include "orders/ui/orders_window_commands.h"
#include "setup/ui/delete_unit.h"
#include "shell/alerts.h"
#include "shell/map_interaction.h"
#include "shell/map_window.h"
#include "shell/menu_states.h"
#include "shell/message_lines.h"
#include "toolbox/colors.h"
#include "toolbox/geometry.h"
#include "toolbox/sound_ids.h"
#include "toolbox/texts.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialog_items.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/main_window_state.h"
#include "toolbox/ui/ports.h"

namespace {

constexpr int kWidth = 390, kWidthFrench = 460, kHeight = 238;
constexpr int kCancel = 201, kResupply = 202, kPercent = 203, kMinus = 204, kPlus = 205;
// The ids from 216 run in blocks of five: loads 216-220, rounds on hand 221-225, rounds to add
// 226-230, then the points at 231. A sixth weapon row would run into the next block.
constexpr int kPoints = 231, kNeeded = 232, kMessage = 235, kHundred = 237;
constexpr int kConceptual = 238, kPackage = 239;
// Name cells add a further 400 to this base, giving ids from 400 up, clear of the buttons and the
// figures.
constexpr int kNameCell = 0, kLoadCell = 216, kHandCell = 221, kAddCell = 226;
// Five rows end above the buttons.
constexpr int kFirstRow = 145, kRowStep = 12;
constexpr ShortRect kCheckedBoxCell = {273, 76, 288, 91};
constexpr const char* kSmokeNote = "(Any ammo increase will also resupply smoke.)";

bool French() {
  return g_prefs.language == 2;
}

// Takes left before top and swaps them into ShortRect's own order, which begins with top.
ShortRect R(int left, int top, int right, int bottom) {
  return ShortRect{std::int16_t(top), std::int16_t(left), std::int16_t(bottom),
                   std::int16_t(right)};
}

// The state of one open window. percent is what the player sets; cost and rounds are derived from
// it by Compute and must be renewed whenever it changes. basic holds the full loads shown under
// "Max Load". package is null while the force's own points pay.
struct Resupply {
  PortRecord* d = nullptr;
  UnitRecord* unit = nullptr;
  UnitRecord* package = nullptr;
  double points = 0;
  int percent = 10;
  int cost = 0;
  int basic[5] = {};
  int rounds[5] = {};
};

void Text(PortRecord* d, int id, const char* text, const ShortRect& r, int size = 10) {
  AddDialogItem(d, 1, &r, text, 0, 0, 1, g_lightYellow, ITEM_STATIC_TEXT, id, 0, size);
}

void Button(PortRecord* d, int id, const char* text, const ShortRect& r) {
  const ShortRect rects[3] = {r, ShortRect{}, ShortRect{}};
  AddDialogItem(d, 3, rects, text, 0, 0, 1, 0, ITEM_PUSH_BUTTON, id, 0, 10);
}

// The two sources are built as check boxes, so nothing here makes them exclusive; Conceptual and
// PickPackage each set both values.
void Radio(PortRecord* d, int id, const char* label, int left, int value) {
  const ShortRect box[4] = {R(left, 10, left + 18, 24), kCheckBoxCell, ShortRect{},
                            kCheckedBoxCell};
  AddDialogItem(d, 4, box, label, 0, 0, 1, kItemTextColor, ITEM_CHECK_BOX, id, 0, 10);
  SetItemValue(d, id, 0, value);
}

void SetNumber(PortRecord* d, int id, long value) {
  char text[32];
  std::snprintf(text, sizeof text, "%ld", value);
  SetItemText(d, id, 0, text);
}

void Compute(Resupply& r) {
  // The array is cleared first, so no count from an earlier percentage can remain in a slot the
  // cost call doesn't fill.
  std::memset(r.rounds, 0, sizeof r.rounds);
  r.cost = ResupplyPointCost(r.unit, r.percent, 0, r.rounds);
}

// Writes the current state into the items and redraws the window; it calculates no costs, so
// Compute has to run first.
void RefreshFigures(Resupply& r) {
  SetNumber(r.d, kNeeded, r.cost);
  char text[16];
  std::snprintf(text, sizeof text, "%d%%", r.percent);
  SetItemText(r.d, kPercent, 0, text);
  // The fraction is cut for display only: 12.7 points read as 12, while UpdateResupplyOk compares
  // the cost with 12.7.
  SetNumber(r.d, kPoints, long(r.points));
  for (int i = 0; i < WEAPON_SLOTS; ++i) {
    const int slot = r.unit->weaponSlots[i];
    char name[256] = {};
    // The sign of a slot carries the weapon's condition: positive works, negative is damaged, 0 is
    // empty. For -12 the name of weapon 12 is still looked up, the load cell reads "Damaged" and
    // the other two show a dash. An empty slot gets blank texts.
    const int index = slot < 0 ? -slot : slot;
    if (slot != 0 && g_weapons != nullptr && index <= g_weaponCount)
      LoadText(name, 4000 + g_weapons[index].nameIndex, 0);
    SetItemText(r.d, kNameCell + 400 + i, 0, name);
    if (slot > 0) {
      SetNumber(r.d, kLoadCell + i, r.basic[i]);
      SetNumber(r.d, kHandCell + i, long(r.unit->ammunition[i]));
      SetNumber(r.d, kAddCell + i, r.rounds[i]);
    } else {
      SetItemText(r.d, kLoadCell + i, 0, slot < 0 ? "Damaged" : "");
      SetItemText(r.d, kHandCell + i, 0, slot < 0 ? "-" : "");
      SetItemText(r.d, kAddCell + i, 0, slot < 0 ? "-" : "");
    }
  }
  DrawMockDialog(r.d, 0);
}

}  // namespace

// Decides between three cases. With nothing to add and enough points, Resupply is hidden without a
// message. With a cost above the points it is hidden and the reason is given, whether or not
// rounds would be added. Otherwise it is shown and becomes the default item. A cost equal to the
// points is accepted, so a source can be spent down to zero.
void UpdateResupplyOk(PortRecord* d, int cost, double points, const int rounds[5], int cancel,
                      int resupply) {
  bool any = false;
  for (int i = 0; i < WEAPON_SLOTS; ++i) any = any || rounds[i] != 0;
  DialogItem* cancelItem = FindDialogItem(d, cancel);
  DialogItem* resupplyItem = FindDialogItem(d, resupply);
  if (!any && cost <= points) {
    SetItemText(d, kMessage, 0, "");
    HideDialogItem(d, resupply, 0);
    d->defaultItem = cancelItem;
  } else if (cost > points) {
    SetItemText(d, kMessage, 0, "You don't have enough points to achieve this level of supply.");
    HideDialogItem(d, resupply, 0);
    d->defaultItem = cancelItem;
  } else {
    SetItemText(d, kMessage, 0, "");
    ShowDialogItem(d, resupply, 0);
    d->defaultItem = resupplyItem;
  }
  // The default may have moved from one button to the other, so the frames of both need
  // repainting.
  if (cancelItem != nullptr) InvalItemFrame(d, cancelItem);
  if (resupplyItem != nullptr) InvalItemFrame(d, resupplyItem);
}

namespace {

// A new source: the best percentage it pays, the figures and the smoke note.
void NewSource(Resupply& r, double points) {
  r.points = points;
  r.percent = BestAffordableResupply(r.unit, r.points);
  // When no percentage is affordable the window still shows 10, the lowest step, so the player
  // sees what it would cost.
  if (r.percent == 0) r.percent = 10;
  std::memset(r.basic, 0, sizeof r.basic);
  // This call asks for 100 percent and passes 1 where Compute passes 0; its result is the full
  // load, not the rounds missing. The returned cost isn't needed here.
  ResupplyPointCost(r.unit, 100, 1, r.basic);
  Compute(r);
  UpdateResupplyOk(r.d, r.cost, r.points, r.rounds, kCancel, kResupply);
  SetItemText(r.d, kMessage, 0, kSmokeNote);
  RefreshFigures(r);
}

void Conceptual(Resupply& r) {
  SetItemValue(r.d, kConceptual, 0, 1);
  SetItemValue(r.d, kPackage, 0, 0);
  r.package = nullptr;
  // The force number indexes g_forces directly; ResupplyWindow has already refused units with a
  // force at or above FORCE_SLOTS.
  NewSource(r, g_forces[r.unit->force].supplyLevel);
}

// Marks the package source, lets the player click a unit on the map, and keeps the choice only if
// it is a package within range. Every other outcome, including no pick or a unit of another type,
// ends in Conceptual, which resets both boxes and clears the package. Only a package too far away
// brings an alert.
void PickPackage(Resupply& r) {
  SetItemValue(r.d, kConceptual, 0, 0);
  SetItemValue(r.d, kPackage, 0, 1);
  // The window is hidden so that it doesn't cover the part of the map where the package lies.
  ShowHideWindow(r.d, 0);
  RedrawMapWindow();
  SetMessageLines(1, 0, 0, 0, 0, "Click on logistics package.", "");
  int cancelled = 0;
  UnitRecord* picked = PickUnitOnMainMap(nullptr, 0, &cancelled);
  ClearMessageLines();
  ShowHideWindow(r.d, 1);
  DrawMockDialog(r.d, 0);
  if (picked != nullptr && picked->typeId == PACKAGE_TYPE_ID) {
    const int dv = picked->position.v - r.unit->position.v;
    const int dh = picked->position.h - r.unit->position.h;
    // Squared distances are compared, so no root is needed, and a package exactly at the limit
    // still counts. The products are 64-bit because a difference of 60000 squares to
    // 3,600,000,000, more than a signed 32-bit integer holds.
    if (std::int64_t(dv) * dv + std::int64_t(dh) * dh <= g_sqRange200) {
      r.package = picked;
      NewSource(r, picked->itemValue);
      return;
    }
    char text[128];
    std::snprintf(text, sizeof text, "Selected unit is too far away. [> %d meters]",
                  int(SquaredToMeters(g_sqRange200)));
    ShowAlert(0, 1, 0, 0, kSoundRefusal, 0, 0, text);
    DrawMockDialog(r.d, 0);
  }
  Conceptual(r);
}

void Build(Resupply& r, int width) {
  PortRecord* d = r.d;
  const bool french = French();
  // At the normal width of 390 this button spans 320 to 380, ten units right of Cancel; at 460 it
  // spans 390 to 450.
  const ShortRect resupplyRect = R(width - 70, 208, width - 10, 228);
  const ShortRect rects[3] = {resupplyRect, ShortRect{}, ShortRect{}};
  AddDialogItem(d, 3, rects, "Resupply", 0, 0, 1, 0, ITEM_PUSH_BUTTON, kResupply, 0, 10);
  // Cancel keeps its place when the French window widens; only Resupply follows the right edge.
  Button(d, kCancel, "Cancel", R(250, 208, 310, 228));
  Text(d, 0, "Select source of supply:", R(10, 10, 160, 25), 12);
  Radio(d, kConceptual, "Conceptual", 164, 1);
  Radio(d, kPackage, "Logistics Package", 252, 0);
  // The percentage buttons start where the label ends, so the wider French label moves them all
  // together.
  const int right = french ? 325 : 200;
  Text(d, 0, "Set desired supply percentage:", R(10, 30, right, 45), 12);
  Button(d, kHundred, "100%", R(right, 30, right + 45, 50));
  Button(d, kMinus, "-", R(right + 45, 30, right + 66, 50));
  Button(d, kPlus, "+", R(right + 66, 30, right + 84, 50));
  Text(d, kPercent, "", R(right + 88, 33, right + 130, 50));
  Text(d, kPoints, "", R(10, 50, 75, 70));
  Text(d, 0, "Supply points available.", R(85, 50, width - 10, 70));
  Text(d, kNeeded, "", R(10, 75, 75, 95));
  Text(d, 0, "Points needed for this level of supply.", R(85, 75, width - 10, 95));
  Text(d, kMessage, "", R(10, 100, width - 10, 120));
  // Each column ends four units before the next begins: the names run from 10 to 155 and the loads
  // start at 159.
  const int columns[4] = {10, 159, french ? 239 : 229, french ? 309 : 299};
  static constexpr const char* kHeads[4] = {"Weapons", "Max Load", "On Hand", "Rounds To Add"};
  // Each head runs to its column's end, as the rows below it: the last to the window's inside.
  for (int c = 0; c < 4; ++c)
    Text(d, 0, kHeads[c], R(columns[c], 125, c < 3 ? columns[c + 1] - 4 : width - 10, 142));
  for (int i = 0; i < WEAPON_SLOTS; ++i) {
    // The fifth row ends at 145 + 5 * 12 = 205, three units above the buttons.
    const int top = kFirstRow + i * kRowStep;
    Text(d, kNameCell + 400 + i, "", R(columns[0], top, columns[1] - 4, top + kRowStep));
    Text(d, kLoadCell + i, "", R(columns[1], top, columns[2] - 4, top + kRowStep));
    Text(d, kHandCell + i, "", R(columns[2], top, columns[3] - 4, top + kRowStep));
    Text(d, kAddCell + i, "", R(columns[3], top, width - 10, top + kRowStep));
  }
}

}  // namespace

// Runs the window as its own event loop until it is closed. Changes of source or percentage affect
// only the local Resupply record; the unit is supplied solely through the Resupply button.
void ResupplyWindow(UnitRecord* unit) {
  if (unit == nullptr || unit->force >= FORCE_SLOTS) return;
  if (g_turn == 0) {
    ShowAlert(1, 1, 0, 80, kSoundRefusal, 0, 0, "Can not resupply during first turn.");
    return;
  }
  PortRecord* saved = g_currentPort;
  const int width = French() ? kWidthFrench : kWidth;
  Resupply r;
  r.unit = unit;
  r.d = NewMockDialog(DIALOG_BORDERED, width, kHeight, "", nullptr);
  MarkOrderWindow(r.d);
  if (r.d == nullptr) return;
  MenusHeldGreyed holdMenus;
  SetCurrentPort(r.d);
  // A reference, so the correction below changes the force's stored level and not just the figure
  // shown.
  double& points = g_forces[unit->force].supplyLevel;
  if (points < 0) points = 0;
  Build(r, width);
  DialogShowHook(0);
  ShowWindowNoActivate(r.d);
  DialogShowHook(-1);
  // Must follow Build, because it writes into items that Build creates.
  NewSource(r, points);
  for (;;) {
    int index = 0;
    std::int32_t id = 0;
    DialogEventStep(1, r.d, &index, &id, nullptr, 1);
    if (index == HIT_NETWORK_MESSAGE || index == HIT_ESCAPE || id == kCancel) break;
    if (id == kResupply) {
      // The package is deleted only when ApplyResupply returns true, and after that call, which
      // still needs it.
      if (ApplyResupply(unit, r.rounds, r.cost, r.package)) DeleteUnit(r.package, g_mainWindow);
      break;
    }
    // Kept so that a click on minus at 10 or plus at 100 can be recognised as no change and skip
    // the recalculation and redraw.
    const int before = r.percent;
    if (id == kMinus && r.percent > 10) r.percent -= 10;
    if (id == kPlus && r.percent < 100) r.percent += 10;
    if (id == kHundred) r.percent = 100;
    if ((id == kMinus || id == kPlus) && r.percent == before) continue;
    if (id == kMinus || id == kPlus || id == kHundred) {
      Compute(r);
      UpdateResupplyOk(r.d, r.cost, r.points, r.rounds, kCancel, kResupply);
      RefreshFigures(r);
    } else if (id == kConceptual) {
      Conceptual(r);
    } else if (id == kPackage) {
      PickPackage(r);
    }
  }
  // The port about to be disposed is never made current again; null is used in its place.
  SetCurrentPort(saved == r.d ? nullptr : saved);
  DisposeProgramWindow(r.d);
  RedrawMapWindow();
  UpdateMenusForState();
}
