/*
 * Shows one unit in a titled window that runs its own event loop until it is closed. The rows on
 * the left come from BuildUnitInfoLines and the panel on the right from DrawUnitDataPanel, and
 * both get the same restricted value, so the two halves withhold by one rule. Once the items are
 * in place the window is shown, and hits then close it, open the weapon window or move it.
 */
#include "reports/ui/unit_info_window.h"

#include <string>
#include <vector>

#include "gamedata/preferences.h"
#include "gamedata/unit_types.h"
#include "gamedata/units.h"
#include "orders/ui/deployment_window.h"
#include "reports/unit_info_lines.h"
#include "reports/ui/unit_database_window.h"
#include "reports/ui/weapon_database_window.h"
#include "shell/dialog_utilities.h"
#include "shell/map_readouts.h"
#include "shell/map_window.h"
#include "shell/menu_dispatch.h"
#include "shell/menu_states.h"
#include "toolbox/texts.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/port_font.h"
#include "toolbox/ui/scrolling_list.h"

namespace {

constexpr int kWidth = 664;
constexpr int kHeight = 550;
constexpr int kLinesItem = 207;

// A unit awaiting deployment gets its name text alone. One in play also gets its position, and its
// own item name when the viewer is not restricted.
void UnitInfoTitle(const UnitRecord* unit, int onMap, int restricted, char* title) {
  LoadText(title, 1000 + unit->nameIndex, 0);
  if (onMap == 0) return;
  if (restricted == 0 && unit->itemName[0] != '\0') {
    // itemName may fill its whole array with no end mark, so the copy stops at the array size and
    // the extra zeroed byte ends the string.
    char name[sizeof unit->itemName + 1] = {};
    for (size_t i = 0; i < sizeof unit->itemName && unit->itemName[i] != '\0'; ++i)
      name[i] = unit->itemName[i];
    AppendText(title, " - ");
    AppendText(title, name);
  }
  AppendTextById(title, 13008, 0);
  char utm[32] = {};
  FormatUtmText(utm, unit->position.h, unit->position.v);
  AppendText(title, utm);
}

}  // namespace

int UnitInfoWindow(UnitRecord* unit, int onMap) {
  if (unit == nullptr || UnitTypeOf(unit->typeId) == nullptr) return 0;
  PortRecord* saved = g_currentPort;
  PortRecord* d = NewMockDialog(DIALOG_TITLED, kWidth, kHeight, "", &g_prefs.dataBaseWindowPos);
  if (d == nullptr) return 0;
  // The menus stay greyed while it is open, also after a weapon's Info window closes.
  MenusHeldGreyed holdMenus;
  SetCurrentPort(d);
  SetPortFont(3, 10, 0);
  const int restricted = UnitInfoRestricted(unit) ? 1 : 0;
  char title[512] = {};
  UnitInfoTitle(unit, onMap, restricted, title);
  ShortRect r;
  MakeRect(&r, 1, 1, 16, 16);
  // The order of adding counts: the two close boxes and the title bar must be items 1 to 3, which
  // the event loop knows by index.
  d->defaultItem = AddDialogItem(d, 1, &r, "", 0, 0, 1, 0, ITEM_CLOSE_BOX, 0, 0, 10);
  MakeRect(&r, kWidth - 16, 1, kWidth - 1, 16);
  AddDialogItem(d, 1, &r, "", 0, 0, 1, 0, ITEM_CLOSE_BOX_RIGHT, 0, 0, 10);
  MakeRect(&r, 0, 0, kWidth, 18);
  AddDialogItem(d, 1, &r, title, 0, 0, 1, 0, ITEM_TITLE_BAR, 0, 0, 10);
  MakeRect(&r, 10, 25, 230, 540);
  DialogItem* linesItem = AddDialogItem(d, 1, &r, "", 0, 0, 1, 0, ITEM_LIST, kLinesItem, 0, 10);
  int bottom = 0;
  // The panel takes a type index, the id less 1000: type 1056 goes in as 56.
  DrawUnitDataPanel(d, unit->typeId - 1000, 235, 25, restricted, &bottom, unit);
  if (linesItem != nullptr && linesItem->list != nullptr) {
    ScrollingList* list = linesItem->list;
    list->textInset = 4;
    list->clickEnabled = 0;
    std::vector<std::string> rows;
    BuildUnitInfoLines(unit, onMap, restricted, &rows);
    for (size_t i = 0; i < rows.size(); ++i) SetListRow(rows[i].c_str(), int(i), list, nullptr, 0, 0);
    SetListScrollRange(list, int(rows.size()));
  }
  ShowWindowNoActivate(d);
  DrawMockDialog(d, 0);
  int result = 0;
  const UnitTypeRecord* type = UnitTypeOf(unit->typeId);
  for (bool open = true; open;) {
    int index = 0;
    std::int32_t id = 0;
    DialogEventStep(1, d, &index, &id, nullptr, 0);
    // Items after the title bar are known by their id where they have one, so the list, item 4,
    // comes back as 207.
    const int hit = index > 3 && id != 0 ? id : index;
    // The arrow keys close the window as well.
    if (hit == 1 || hit == 2 || hit == HIT_ESCAPE || hit == HIT_UP_ARROW || hit == HIT_DOWN_ARROW) {
      open = false;
    } else if (hit >= ITEM_FIRST_INFO_BUTTON && hit < ITEM_FIRST_INFO_BUTTON + 5) {
      // The type's weapon of the slot, even when the unit's own is damaged.
      ShowPortWindow(d, 0);
      // A slot holds a weapon index while the window takes an id: index 12 opens weapon 1012.
      RunWeaponDataBaseWindow(type->slots[hit - ITEM_FIRST_INFO_BUTTON].weaponIndex + 1000);
      ShowPortWindow(d, 1);
    } else if (hit == HIT_NETWORK_MESSAGE) {
      RedrawMapWindow();
      result = -999;
      open = false;
    } else if (hit == HIT_TITLE_DRAG) {
      HandleWindowDrag(d);
      DrawMockDialog(d, 0);
      if (g_deploymentWindow != nullptr) DrawDeploymentWindow();
      GetWindowTopLeft(d, &g_prefs.dataBaseWindowPos);
    }
  }
  // The earlier port is restored before d is disposed, so the current port is not left pointing at
  // d; if d was itself the earlier port, none is set.
  SetCurrentPort(saved == d ? nullptr : saved);
  DisposeProgramWindow(d);
  RedrawMapWindow();
  return result;
}
