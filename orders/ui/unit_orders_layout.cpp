// The unit orders window's items: the delayed-order icons, the orders group, the fire-control
// group with the engagement range control, the command buttons and the engineering row, each
// shown only for the units that can use it.
#include <cstdio>
#include <cstring>

#include "gamedata/game_globals.h"
#include "gamedata/map_scale.h"
#include "gamedata/order_queue.h"
#include "gamedata/preferences.h"
#include "gamedata/support_records.h"
#include "gamedata/unit_life.h"
#include "gamedata/units.h"
#include "orders/artillery_status_row.h"
#include "orders/ui/orders_window_cells.h"
#include "orders/ui/orders_windows.h"
#include "orders/ui/unit_orders_window.h"
#include "orders/unit_orders.h"
#include "platform/ui/window.h"
#include "shell/alerts.h"
#include "toolbox/colors.h"
#include "toolbox/ui/dialog_items.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/port_drawing.h"
#include "toolbox/ui/ports.h"

using namespace orders_cells;

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 204;
// The extra 12 pixels make room under the foot for the artillery status row.
constexpr int kArtilleryHeight = 216;
constexpr int kIconTopInWindow = 35;
constexpr int kTrackLeftInWindow = 20;
constexpr int kTrackTopInWindow = 100;
constexpr int kCommandTop = 122;
// Buttons are 18 high, so a pitch of 20 leaves 2 pixels between them; the rows start at 122, 142,
// 162 and 182.
constexpr int kCommandPitch = 20;
constexpr int kFootTop = 168;
// The foot's rows are stacked as the command buttons beside them.
constexpr int kFootPitch = kCommandPitch;
constexpr int kArtilleryRowBaseline = 200;

ShortRect R(int left, int top, int right, int bottom) {
  return ShortRect{std::int16_t(top), std::int16_t(left), std::int16_t(bottom),
                   std::int16_t(right)};
}

// Icons lie side by side on the sheet, with the pressed picture directly below the normal one.
ShortRect IconCell(int icon, int pressed) {
  const int x = kIconLeft + icon * kIconSize, y = kIconTop + pressed * kIconSize;
  return R(x, y, x + kIconSize, y + kIconSize);
}

ShortRect PostureCell(int top, int facing, int pressed) {
  // The mask wraps the facing into eight columns: 9 becomes 1, so no value reaches past the
  // sheet's row.
  const int x = kPostureLeft + (facing & 7) * kPostureWidth;
  const int y = top + pressed * kPostureHeight;
  return R(x, y, x + kPostureWidth, y + kPostureHeight);
}

void DelayedIcon(PortRecord* d, int id, int x, int icon) {
  ShortRect rects[3] = {R(x, kIconTopInWindow, x + kIconSize, kIconTopInWindow + kIconSize),
                        IconCell(icon, 0), IconCell(icon, 1)};
  AddDialogItem(d, 3, rects, "", 0, 0, 1, 0, ITEM_PICTURE_BUTTON, id, 0, 10);
}

// held: the item acts while the button is held, so it reports the press, not the release.
void ToolIcon(PortRecord* d, int id, int x, int y, int icon, bool held = false) {
  ShortRect rects[3] = {R(x, y, x + kIconSize, y + kIconSize), IconCell(icon, 0),
                        IconCell(icon, 1)};
  // A held item is made with two rectangles instead of three. The pressed cell is therefore put
  // into its slot by hand below, or the item would have no pressed picture.
  DialogItem* item =
      AddDialogItem(d, held ? 2 : 3, rects, "", 0, 0, 1, 0, ITEM_PICTURE_BUTTON, id, 0, 10);
  if (item != nullptr && held) item->slots[2] = rects[2];
}

// Starts with facing 0; DrawOrdersPreview later swaps in the cells for the predicted facing.
void PostureIcon(PortRecord* d, int id, int x, int top) {
  ShortRect rects[3] = {
      R(x, kIconTopInWindow, x + kPostureWidth, kIconTopInWindow + kPostureHeight),
      PostureCell(top, 0, 0), PostureCell(top, 0, 1)};
  AddDialogItem(d, 3, rects, "", 0, 0, 1, 0, ITEM_PICTURE_BUTTON, id, 0, 10);
}

void Label(PortRecord* d, int id, const char* text, int x, int baseline, int right) {
  // The text is placed by its baseline, and the rectangle round it is what gets hidden or
  // invalidated. A baseline of 90 gives 80 to 92.
  ShortRect r = R(x, baseline - 10, right, baseline + 2);
  AddDialogItem(d, 1, &r, text, x, baseline, 1, g_lightYellow, ITEM_LABEL, id, 0, 9);
}

void Group(PortRecord* d, const char* title, int left, int top, int right, int bottom) {
  ShortRect r = R(left, top, right, bottom);
  AddDialogItem(d, 1, &r, "", 0, 0, 1, 0, ITEM_FRAME, 0, 0, 10);
  // The title sits inside the frame, with its baseline 11 pixels below the top edge.
  Label(d, 0, title, left + 6, top + 11, right);
}

void Button(PortRecord* d, int id, const char* text, int left, int top, int width, int kind) {
  ShortRect r = R(left, top, left + width, top + 18);
  AddDialogItem(d, 1, &r, text, 0, 0, 1, 0, kind, id, 0, 9);
}

// A clickable picture with a label at its right: the fire-control settings.
void StateItem(PortRecord* d, int id, const char* text, int x, int y, int right) {
  // The first rectangle spans picture and text, so a click on the words counts too. The second is
  // the picture on the sheet and the third its place in the window.
  ShortRect rects[3] = {R(x, y - 1, right, y + 10),
                        R(kStateUnsetLeft, kStateTop, kStateUnsetLeft + kStateSize,
                          kStateTop + kStateSize),
                        R(x, y, x + kStateSize, y + kStateSize)};
  AddDialogItem(d, 3, rects, text, x + kStateSize + 3, y + 8, 1, g_lightYellow,
                ITEM_PICTURE_FIXED, id, 0, 9);
  // Picture items start out disabled and would otherwise ignore clicks.
  SetItemState(d, id, 0, 1, 1);
}

void SetStatePicture(PortRecord* d, int id, int left) {
  DialogItem* item = FindDialogItem(d, id);
  if (item == nullptr) return;
  // Only the source cell changes; the item's place stays, and the invalidation gets the new
  // picture painted.
  item->slots[0] = R(left, kStateTop, left + kStateSize, kStateTop + kStateSize);
  InvalItem(item);
}

// Three states: nothing set, set, and set with the priority flag. The flag alone, without a
// target, still shows as unset.
int StateLeft(bool present, bool flagged) {
  if (!present) return kStateUnsetLeft;
  return flagged ? kStateFlaggedLeft : kStateSetLeft;
}

void Show(PortRecord* d, int id, bool shown) {
  if (shown)
    SetItemState(d, id, 0, 1, 1);
  else
    HideDialogItem(d, id, 0);
}

bool French() {
  return g_language == 2;
}

// What the foot of the window holds for a unit: Indirect Fire and each engineering role. Most
// units have one of them at most, on the single foot row; a unit with more (a mortar squad
// breaches obstacles too, a breaching vehicle may tow a line charge) gets a row for each, in
// this order, and the window grows to hold them, since no two fit side by side there.
struct FootRoles {
  // The fields stand in row order. FootRolesOf and LaidOutRoles fill them by position, so a new
  // field must go into the same place in both.
  bool indirectFire, lineCharge, mines, bridge, breach, disarm;

  int Rows() const {
    // Each true role counts as 1. A unit with no role still gets one row, so the window never
    // shrinks below its basic height.
    const int n = indirectFire + lineCharge + mines + bridge + breach + disarm;
    return n > 1 ? n : 1;
  }
  // How much lower than the single foot row the window's last row lies.
  int Extra() const { return (Rows() - 1) * kFootPitch; }
  // ShowEngineeringButtons compares the roles laid out with the unit's present ones to see whether
  // the foot must be rebuilt.
  bool operator==(const FootRoles&) const = default;
};

// The foot's items, which AddEngineeringItems makes after every other item of the window.
constexpr int kFootItems[] = {ORDERS_ITEM_LINE_CHARGE,   ORDERS_ITEM_CHARGE_STATE,
                              ORDERS_ITEM_BUILD_MINEFIELD, ORDERS_ITEM_DEPLOY_BRIDGE,
                              ORDERS_ITEM_RECOVER_BRIDGE, ORDERS_ITEM_WORK_STATE,
                              ORDERS_ITEM_BREACH,         ORDERS_ITEM_DISARM};

bool IsFootItem(std::int32_t id) {
  for (int foot : kFootItems)
    if (id == foot) return true;
  return false;
}

FootRoles FootRolesOf(UnitRecord* u) {
  int found = 0;
  // Only the found count is wanted here, so the other results are passed as null.
  FindMineClearingCharge(u, nullptr, &found, nullptr, nullptr, nullptr);
  const bool disposal = (u->classFlags2 & CLASS2_DISARMS_BOMBS) != 0;
  // Shifts the attachment class down to a small number; 1 to 6 count as able to breach.
  const int item = (u->flags3 & FLAGS3_ATTACHMENT_CLASS) >> 2;
  // Disposal units are kept out of the breach role, so Breach Obstacle and Disarm Bomb never
  // appear in one window.
  return FootRoles{(u->classFlags & CLASS_INDIRECT_FIRE) != 0,
                   found != 0,
                   IsMineDispenserType(u->typeId),
                   IsBridgeLayerType(u->typeId),
                   ((u->classFlags & CLASS_INFANTRY) != 0 || (item >= 1 && item <= 6)) && !disposal,
                   disposal};
}

int FootRowTop(int row) {
  // Rows begin at 168, 188, 208 and so on.
  return kFootTop + row * kFootPitch;
}

void AddEngineeringItems(PortRecord* d, UnitRecord* u, const FootRoles& roles) {
  const int x = 8;
  // The Indirect Fire button is made by BuildUnitOrdersWindow in row 0, so the other roles start
  // one row lower when the unit has it. A mortar squad that also breaches gets its breach button
  // at 188.
  int row = roles.indirectFire ? 1 : 0;
  if (roles.lineCharge) {
    const int y = FootRowTop(row++);
    Button(d, ORDERS_ITEM_LINE_CHARGE, "Launch Line Charge", x, y, 116, ITEM_PUSH_BUTTON);
    Label(d, ORDERS_ITEM_CHARGE_STATE, LineChargeStateText(u), x, y + 13, 182);
  }
  if (roles.mines) {
    const int y = FootRowTop(row++);
    Button(d, ORDERS_ITEM_BUILD_MINEFIELD, "Build Minefield", x, y, 100, ITEM_PUSH_BUTTON);
  }
  if (roles.bridge) {
    const int y = FootRowTop(row++);
    // Deploy and Recover occupy the same spot; ShowEngineeringButtons shows or hides each by the
    // answer of OrdersItemShown.
    Button(d, ORDERS_ITEM_DEPLOY_BRIDGE, "Deploy Bridge", x, y, 90, ITEM_PUSH_BUTTON);
    Button(d, ORDERS_ITEM_RECOVER_BRIDGE, "Recover Bridge", x, y, 90, ITEM_PUSH_BUTTON);
    Label(d, ORDERS_ITEM_WORK_STATE, WorkStateText(u), x + 96, y + 13, 182);
  }
  if (roles.breach) {
    const int y = FootRowTop(row++);
    const bool working = (u->flags3 & FLAGS3_WORKING) != 0;
    Button(d, ORDERS_ITEM_BREACH, working ? "Stop Breaching" : "Breach Obstacle", x, y, 100,
           ITEM_PUSH_BUTTON);
  }
  if (roles.disarm) {
    const int y = FootRowTop(row++);
    Button(d, ORDERS_ITEM_DISARM,
           HasQueuedOrder(ORDER_DISARM_BOMB, u) ? "Cancel Disarm" : "Disarm Bomb", x, y, 90,
           ITEM_PUSH_BUTTON);
    // Two lines high, since this state text may wrap, unlike the one-line label beside the bridge
    // buttons.
    ShortRect r = R(x + 96, y, 182, y + 28);
    AddDialogItem(d, 1, &r, WorkStateText(u), 0, 0, 1, g_lightYellow, ITEM_STATIC_TEXT,
                  ORDERS_ITEM_WORK_STATE, 0, 9);
  }
}

// The hide rules, in the order the window applies them.
constexpr int kHideOrder[] = {
    ORDERS_ITEM_INDIRECT_FIRE, ORDERS_ITEM_MOVING,     ORDERS_ITEM_HALT,
    ORDERS_ITEM_SMOKE,         ORDERS_ITEM_LAND,       ORDERS_ITEM_DESCEND,
    ORDERS_ITEM_CLIMB,         ORDERS_ITEM_ALTITUDE,   ORDERS_ITEM_SUPPLY,
    ORDERS_ITEM_SOP,           ORDERS_ITEM_JOIN,       ORDERS_ITEM_GET_ORDERS,
    ORDERS_ITEM_ADD_ORDERS,    ORDERS_ITEM_LOAD_ICON,  ORDERS_ITEM_UNLOAD_ICON,
    ORDERS_ITEM_LOAD,          ORDERS_ITEM_UNLOAD,     ORDERS_ITEM_TOW,
    ORDERS_ITEM_RELEASE,       ORDERS_ITEM_DEMO,       ORDERS_ITEM_SPLIT,
    ORDERS_ITEM_BUILD_MINEFIELD};

// The state pictures of the Fire Control group and the engineering buttons of the dialog d.
void ShowFireControlStates(PortRecord* d, UnitRecord* u);
void ShowEngineeringButtons(PortRecord* d, UnitRecord* u);

}  // namespace

int RangeScaleLeft() {
  return kTrackLeftInWindow + 8;
}

PortRecord* BuildUnitOrdersWindow(UnitRecord* u) {
  // Worked out before the window is made, because the height depends on the number of rows.
  const FootRoles foot = FootRolesOf(u);
  PackedPoint at = g_prefs.dialogWindowPos;
  // A unit with indirect fire and breaching has two rows: 216 + 20 = 236. With one role or none it
  // stays at 216 or 204.
  const int height = (foot.indirectFire ? kArtilleryHeight : kHeight) + foot.Extra();
  PortRecord* d = NewMockDialog(DIALOG_TITLED, kWidth, height, "", &at);
  // Without its window the program is asked to quit, and the caller gets null.
  if (d == nullptr) {
    RequestQuit();
    return nullptr;
  }
  PortRecord* saved = SetCurrentPort(d);
  d->defaultItem = AddDialogItem(d, 0, nullptr, "", 0, 0, 1, 0, ITEM_CLOSE_BOX, 0, 0, 10);
  AddDialogItem(d, 0, nullptr, "", 0, 0, 1, 0, ITEM_CLOSE_BOX_RIGHT, 0, 0, 10);
  char title[256];
  FormatUnitTitle(u, title, 1);
  AddDialogItem(d, 0, nullptr, title, 0, 0, 1, 0, ITEM_TITLE_BAR, 3, 0, 10);

  // Delayed orders: the icons side by side, then the direction and altitude controls.
  Group(d, "Delayed Orders Controls", 4, 20, 396, 60);
  DelayedIcon(d, ORDERS_ITEM_PAUSE, 8, ICON_PAUSE);
  DelayedIcon(d, ORDERS_ITEM_TURN_LEFT, 28, ICON_TURN_LEFT);
  DelayedIcon(d, ORDERS_ITEM_TURN_RIGHT, 48, ICON_TURN_RIGHT);
  PostureIcon(d, ORDERS_ITEM_MOVING, 68, kMovingTop);
  PostureIcon(d, ORDERS_ITEM_HALT, 88, kHaltedTop);
  DelayedIcon(d, ORDERS_ITEM_LOAD_ICON, 108, French() ? ICON_LOAD_FRENCH : ICON_LOAD);
  DelayedIcon(d, ORDERS_ITEM_UNLOAD_ICON, 128, French() ? ICON_UNLOAD_FRENCH : ICON_UNLOAD);
  DelayedIcon(d, ORDERS_ITEM_SMOKE, 148, French() ? ICON_SMOKE_FRENCH : ICON_SMOKE);
  DelayedIcon(d, ORDERS_ITEM_LAND, 168, ICON_LAND);
  DelayedIcon(d, ORDERS_ITEM_DESCEND, 188, ICON_DESCEND);
  DelayedIcon(d, ORDERS_ITEM_CLIMB, 208, ICON_CLIMB);
  const int altitudeWidth = French() ? 106 : 96;
  // The control is anchored at its right edge, 394. It begins at 298, or at 288 in French, and the
  // direction control ends 4 pixels before it.
  const int altitudeLeft = 394 - altitudeWidth;
  ShortRect direction = R(234, 37, altitudeLeft - 4, 53);
  AddDialogItem(d, 1, &direction, "Forward", 0, 0, 1, 0, ITEM_SWATCH, ORDERS_ITEM_DIRECTION, 0,
                10);

  // Orders.
  Group(d, "Orders", 186, 62, 396, 118);
  ToolIcon(d, ORDERS_ITEM_DELETE_LAST, 192, 76, ICON_DELETE_LAST);
  ToolIcon(d, ORDERS_ITEM_CLEAR_ALL, 214, 76, ICON_CLEAR_ALL);
  ToolIcon(d, ORDERS_ITEM_ROUTE_TIMES, 236, 76, ICON_ROUTE_TIMES, true);
  Button(d, ORDERS_ITEM_SOP, "SOP", 300, 76, 90, ITEM_FLAT_BUTTON);
  Button(d, ORDERS_ITEM_GET_ORDERS, "Get Orders", 192, 97, 94, ITEM_PUSH_BUTTON);
  Button(d, ORDERS_ITEM_ADD_ORDERS, "Add Orders", 290, 97, 100, ITEM_PUSH_BUTTON);
  char count[16];
  std::snprintf(count, sizeof count, "%d", u->orderCount);
  Label(d, ORDERS_ITEM_COUNT, count, 264, 90, 296);
  // Keeps the count's rectangle in a global, so code outside this function can find it without the
  // item.
  GetItemRect(d, ORDERS_ITEM_COUNT, 0, &g_orderCountRect);

  // Fire control.
  Group(d, "Fire Control", 4, 62, 182, 164);
  ToolIcon(d, ORDERS_ITEM_RANGE_CIRCLES, 10, 76, ICON_RANGE_CIRCLES, true);
  Button(d, ORDERS_ITEM_ALL, "All", 36, 77, 34, ITEM_PUSH_BUTTON);
  ShortRect track[2] = {
      R(kTrackLeftInWindow, kTrackTopInWindow, kTrackLeftInWindow + kTrackWidth,
        kTrackTopInWindow + kTrackHeight),
      R(kTrackLeft, kTrackTop, kTrackLeft + kTrackWidth, kTrackTop + kTrackHeight)};
  AddDialogItem(d, 2, track, "", 0, 0, 1, 0, ITEM_PICTURE, ORDERS_ITEM_RANGE_TRACK, 0, 10);
  Label(d, ORDERS_ITEM_RANGE_ZERO, "0", 11, 110, 19);
  ShortRect field = R(123, 98, 156, 114);
  DialogItem* edit = AddDialogItem(d, 1, &field, "", 0, 0, 1, g_black, ITEM_EDIT_TEXT,
                                   ORDERS_ITEM_RANGE_FIELD, 0, 9);
  if (edit != nullptr) {
    edit->numericOnly = 1;
    edit->maxLength = 5;
  }
  char weapon[16];
  // Ranges are stored as squared map units and converted to metres only for display.
  std::snprintf(weapon, sizeof weapon, "%d", int(SquaredToMeters(u->weaponEngagementRange)));
  Label(d, ORDERS_ITEM_WEAPON_RANGE, weapon, 159, 110, 181);
  StateItem(d, ORDERS_ITEM_ROE, "Rules of Engagement", 10, 118, 140);
  Label(d, 0, "Target Priorities", 10, 142, 120);
  StateItem(d, ORDERS_ITEM_PRIORITY_UNIT, "Unit", 10, 148, 50);
  StateItem(d, ORDERS_ITEM_PRIORITY_DFTRP, "DFTRP", 56, 148, 106);
  StateItem(d, ORDERS_ITEM_PRIORITY_TYPE, "Type", 112, 148, 150);
  // Made for all units and hidden below through kHideOrder where it does not apply, unlike the
  // engineering buttons, which exist only for their roles.
  Button(d, ORDERS_ITEM_INDIRECT_FIRE, "Indirect Fire", 8, kFootTop, 90, ITEM_PUSH_BUTTON);
  char row[256] = {};
  // A unit without an artillery record keeps the empty text, but the item still exists.
  if (u->artilleryRecord != nullptr) FormatArtilleryStatusRow(0, u->artilleryRecord, row);
  // Lies below the last foot row, so it moves down with the rows: baseline 200 with one row, 220
  // with two.
  Label(d, ORDERS_ITEM_ARTILLERY_ROW, row, 8, kArtilleryRowBaseline + foot.Extra(), 396);

  // Commands: the altitude control first, then three columns.
  ShortRect altitude = R(altitudeLeft, 37, 394, 53);
  static const char* const kAltitudes[3] = {"Landed", "Nap of the Earth", "Medium Altitude"};
  // A level above medium falls back to 0, which keeps the index inside the three texts.
  const int level = u->altitude <= ALTITUDE_MEDIUM ? u->altitude : 0;
  AddDialogItem(d, 1, &altitude, kAltitudes[level], 0, 0, 1, std::uint32_t(level), ITEM_SWATCH,
                ORDERS_ITEM_ALTITUDE, 0, 10);
  const int c1 = 186, c2 = 253, c3 = 316;
  auto row_y = [](int r) { return kCommandTop + r * kCommandPitch; };
  Button(d, ORDERS_ITEM_LOAD, "Load", c1, row_y(0), 66, ITEM_PUSH_BUTTON);
  Button(d, ORDERS_ITEM_UNLOAD, "Unload", c1, row_y(1), 66, ITEM_PUSH_BUTTON);
  Button(d, ORDERS_ITEM_TOW, "Tow", c1, row_y(2), 66, ITEM_PUSH_BUTTON);
  Button(d, ORDERS_ITEM_RELEASE, "Release", c1, row_y(3), 66, ITEM_PUSH_BUTTON);
  Button(d, ORDERS_ITEM_SPLIT, "Split", c2, row_y(0), 62, ITEM_PUSH_BUTTON);
  Button(d, ORDERS_ITEM_JOIN, "Join", c2, row_y(1), 62, ITEM_PUSH_BUTTON);
  // The French Supply text needs 106 pixels, more than the column between Tow and Name Unit
  // leaves: it takes the last row, where the third column is empty, and LOS its place.
  const int supplyRow = French() ? 3 : 2;
  Button(d, ORDERS_ITEM_SUPPLY, "Supply", c2, row_y(supplyRow), French() ? 106 : 62,
         ITEM_PUSH_BUTTON);
  Button(d, ORDERS_ITEM_LOS, "LOS", c2, row_y(French() ? 2 : 3), 62, ITEM_PUSH_BUTTON);
  Button(d, ORDERS_ITEM_UNIT_INFO, "Unit Info", c3, row_y(0), 80, ITEM_PUSH_BUTTON);
  Button(d, ORDERS_ITEM_DEMO, "Demo", c3, row_y(1), 80, ITEM_PUSH_BUTTON);
  Button(d, ORDERS_ITEM_NAME_UNIT, "Name Unit", c3, row_y(2), 80, ITEM_PUSH_BUTTON);
  // Added last, so a later rebuild by LayOutFootAgain appends the foot items in the same place in
  // the list.
  AddEngineeringItems(d, u, foot);

  // Labels and pictures are made disabled; the clickable ones take clicks.
  for (int id : {ORDERS_ITEM_RANGE_TRACK, ORDERS_ITEM_RANGE_ZERO, ORDERS_ITEM_WEAPON_RANGE})
    SetItemState(d, id, 0, 1, 1);
  for (int id : kHideOrder)
    if (!OrdersItemShown(u, id, 0)) HideDialogItem(d, id, 0);
  // These globals hold the unit's abilities as they were when the window was built.
  g_loadAvailable = OrdersItemShown(u, ORDERS_ITEM_LOAD, 0);
  g_unloadAvailable = OrdersItemShown(u, ORDERS_ITEM_UNLOAD, 0);
  g_towShown = OrdersItemShown(u, ORDERS_ITEM_TOW, 0);
  g_releaseShown = OrdersItemShown(u, ORDERS_ITEM_RELEASE, 0);
  g_pasteAvailable = (u->classFlags & CLASS_UAV) == 0;
  g_breachOrdered = std::int16_t(HasQueuedOrder(ORDER_BREACH_OBSTACLE, u));
  g_orderedRangeMeters = SquaredToMeters(u->engagementRange);
  // The window is not yet g_ordersWindow: its own state is set on the dialog being built.
  ShowEngineeringButtons(d, u);
  ShowFireControlStates(d, u);
  SetCurrentPort(saved);
  return d;
}

void UpdateFireControlStates(UnitRecord* u) {
  // Does nothing when no orders window is open, since the called function checks for null.
  ShowFireControlStates(g_ordersWindow, u);
}

void RefreshEngineeringButtons() {
  ShowEngineeringButtons(g_ordersWindow, g_ordersWindowUnit);
}

namespace {

void ShowFireControlStates(PortRecord* d, UnitRecord* u) {
  if (d == nullptr || u == nullptr) return;
  // The picture is flagged when the unit's rules differ from its force's default. The range test
  // comes first, so g_forces is not read past its slots.
  const bool ownRoe = u->force < FORCE_SLOTS && u->roeMask != g_forces[u->force].defaultRoeMask;
  SetStatePicture(d, ORDERS_ITEM_ROE, ownRoe ? kStateFlaggedLeft : kStateUnsetLeft);
  SetStatePicture(d, ORDERS_ITEM_PRIORITY_UNIT,
                  StateLeft(u->priorityTarget != nullptr,
                            (u->flags2 & FLAGS2_PRIORITY_TARGET) != 0));
  SetStatePicture(d, ORDERS_ITEM_PRIORITY_DFTRP,
                  StateLeft(u->dfTrpRadius != 0, (u->flags2 & FLAGS2_TRP_PRIORITY) != 0));
  SetStatePicture(d, ORDERS_ITEM_PRIORITY_TYPE,
                  StateLeft(u->priorityTargetType != 0, (u->flags2 & FLAGS2_PRIORITY_TYPE) != 0));
}

// The roles the foot of the dialog is laid out for, read from the items it holds.
FootRoles LaidOutRoles(PortRecord* d, UnitRecord* u) {
  // Read from the unit and not from an item, because the Indirect Fire button is made for all
  // units and its presence proves nothing. Both sides of the comparison thus agree on this role.
  return FootRoles{(u->classFlags & CLASS_INDIRECT_FIRE) != 0,
                   FindDialogItem(d, ORDERS_ITEM_LINE_CHARGE) != nullptr,
                   FindDialogItem(d, ORDERS_ITEM_BUILD_MINEFIELD) != nullptr,
                   FindDialogItem(d, ORDERS_ITEM_DEPLOY_BRIDGE) != nullptr,
                   FindDialogItem(d, ORDERS_ITEM_BREACH) != nullptr,
                   FindDialogItem(d, ORDERS_ITEM_DISARM) != nullptr};
}

// Lays the foot out again for the roles the unit has now (a towed line charge comes with Tow and
// goes with Release): its items are made again in their rows, and the window's height and the
// artillery row below them follow, as a window opened now would have them.
void LayOutFootAgain(PortRecord* d, UnitRecord* u, const FootRoles& was, const FootRoles& now) {
  for (DialogItem* item = d->firstItem; item != nullptr;) {
    // The next pointer is fetched before the item may be removed, as the item cannot be read
    // afterwards.
    DialogItem* next = item->next;
    if (IsFootItem(item->id)) RemoveDialogItem(d, item);
    item = next;
  }
  AddEngineeringItems(d, u, now);
  // A breaching vehicle that takes a line charge in tow goes from one row to two, so dy is 20;
  // releasing it gives -20. Going from no role to one leaves it 0.
  const int dy = now.Extra() - was.Extra();
  if (dy != 0 && d->window != nullptr) {
    const pf::Rect frame = pf::GetWindowRect(d->window);
    // Only the height changes; position, stacking and activation are left alone.
    pf::SetWindowPos(d->window, nullptr, 0, 0, frame.Width(), frame.Height() + dy,
                     pf::kPosNoMove | pf::kPosNoZOrder | pf::kPosNoActivate);
    // The port's rectangle and clip must follow the window's new height, or a new bottom row would
    // be cut off.
    d->portRect.bottom = std::int16_t(d->portRect.bottom + dy);
    PortRecord* saved = SetCurrentPort(d);
    ClipRect(d->portRect);
    SetCurrentPort(saved);
    // This row is not a foot item and survives the rebuild, so its rectangle and its text position
    // are both shifted.
    if (DialogItem* row = FindDialogItem(d, ORDERS_ITEM_ARTILLERY_ROW)) {
      MoveRect(&row->rect, 0, dy);
      row->textPos.v = std::int16_t(row->textPos.v + dy);
    }
  }
  InvalidatePortRect(d, nullptr);
}

void ShowEngineeringButtons(PortRecord* d, UnitRecord* u) {
  if (d == nullptr || u == nullptr) return;
  const FootRoles was = LaidOutRoles(d, u), now = FootRolesOf(u);
  // Rebuilding only on a real change keeps ordinary refreshes from removing and remaking items.
  if (!(was == now)) LayOutFootAgain(d, u, was, now);
  // "Breach Obstacle" is hidden while a breach is queued, whether this window or a paste queued it.
  g_breachOrdered = std::int16_t(HasQueuedOrder(ORDER_BREACH_OBSTACLE, u));
  for (int id : kFootItems) {
    // Foot items exist only for the unit's roles, so ids without an item are passed over.
    if (FindDialogItem(d, id) == nullptr) continue;
    Show(d, id, OrdersItemShown(u, id, g_breachOrdered) != 0);
  }
  SetItemText(d, ORDERS_ITEM_CHARGE_STATE, 0, LineChargeStateText(u));
  SetItemText(d, ORDERS_ITEM_WORK_STATE, 0, WorkStateText(u));
  if (FindDialogItem(d, ORDERS_ITEM_BREACH) != nullptr)
    SetItemText(d, ORDERS_ITEM_BREACH, 0,
                (u->flags3 & FLAGS3_WORKING) != 0 ? "Stop Breaching" : "Breach Obstacle");
  if (FindDialogItem(d, ORDERS_ITEM_DISARM) != nullptr)
    SetItemText(d, ORDERS_ITEM_DISARM, 0,
                HasQueuedOrder(ORDER_DISARM_BOMB, u) ? "Cancel Disarm" : "Disarm Bomb");
  // The foot's labels are not clickable.
  for (int id : {ORDERS_ITEM_CHARGE_STATE, ORDERS_ITEM_WORK_STATE})
    if (DialogItem* item = FindDialogItem(d, id)) item->enabled = 0;
  // These are repainted even when nothing but their text or state has changed.
  for (int id : {ORDERS_ITEM_LINE_CHARGE, ORDERS_ITEM_CHARGE_STATE, ORDERS_ITEM_WORK_STATE})
    if (DialogItem* item = FindDialogItem(d, id)) InvalItem(item);
}

}  // namespace

void DrawOrdersPreview() {
  PortRecord* d = g_ordersWindow;
  if (d == nullptr) return;
  PortRecord* saved = SetCurrentPort(d);
  // The thumb turns red at an ordered range of 0 and is green otherwise.
  FillRectColor(g_rangeThumbRect, g_orderedRangeMeters == 0 ? g_red : g_green);
  ForeColor(g_black);
  FrameRectangle(g_rangeThumbRect);
  // The halt button shows the dug-in picture when the predicted posture is dug in.
  const int halted = g_predictedPosture == POSTURE_DUG_IN ? kDugInTop : kHaltedTop;
  for (int id : {ORDERS_ITEM_MOVING, ORDERS_ITEM_HALT}) {
    DialogItem* item = FindDialogItem(d, id);
    if (item == nullptr) continue;
    const int top = id == ORDERS_ITEM_MOVING ? kMovingTop : halted;
    // Slot 0 is the normal cell and slot 2 the pressed one. They are set before the visibility
    // test, so a hidden button has the right pictures once it is shown.
    item->slots[0] = PostureCell(top, g_predictedFacing, 0);
    item->slots[2] = PostureCell(top, g_predictedFacing, 1);
    if (!item->visible) continue;
    DrawDialogItem(d, item);
    // A copy is grown for the outline; growing the item's own rectangle would enlarge the button
    // at each draw.
    ShortRect frame = item->rect;
    GrowRect(&frame, 2, 2);
    // True for exactly one of the two buttons: Moving when the unit is predicted to move, Halt for
    // any other posture.
    const bool chosen = (id == ORDERS_ITEM_MOVING) == (g_predictedPosture == POSTURE_MOVING);
    // The other button's outline is drawn in g_dialogGreen, which covers a highlight left from an
    // earlier draw.
    ForeColor(chosen ? g_green : g_dialogGreen);
    PenSize(2, 2);
    FrameRectangle(frame);
    // Resets the 2-pixel pen so that later frames are not drawn thick.
    PenNormal();
  }
  ForeColor(g_black);
  SetCurrentPort(saved);
}
