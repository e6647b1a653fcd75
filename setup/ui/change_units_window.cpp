/*
 * Exchanges unit types or weapons within one force by way of two lists, what the force has on the
 * left and the replacements on the right. OpenChangeUnitsWindow derives the mode from the number
 * of selected units, and ChangeUnitsWindow turns events into calls on a ChangeWindow, which holds
 * the state. The left list is filled and its first row chosen before the right one, because a
 * weapon's replacements depend on that choice. DoChange passes the two chosen ids on and refills
 * the left list. EasySmallArmsChange is a dialog of its own that works by country.
 */
#include "setup/ui/change_units_window.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gamedata/game_globals.h"
#include "gamedata/preferences.h"
#include "gamedata/unit_types.h"
#include "gamedata/units.h"
#include "network/ui/net_dialog_parts.h"
#include "orders/ui/deployment_window.h"
#include "reports/ui/list_filter_panels.h"
#include "reports/ui/reference_window_parts.h"
#include "reports/ui/unit_database_window.h"
#include "reports/unit_lists.h"
#include "setup/seat.h"
#include "setup/ui/type_change.h"
#include "setup/umpire_tools.h"
#include "setup/unit_type_change.h"
#include "shell/alerts.h"
#include "shell/cursors.h"
#include "shell/dialog_utilities.h"
#include "shell/map_window.h"
#include "shell/menu_dispatch.h"
#include "shell/menu_states.h"
#include "shell/message_lines.h"
#include "shell/unit_selection.h"
#include "toolbox/event_record.h"
#include "toolbox/texts.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialog_items.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/events.h"
#include "toolbox/ui/ports.h"
#include "toolbox/ui/scrolling_list.h"

namespace {

constexpr int kWidth = 745, kHeight = 470;
constexpr int kEasyChange = 201, kDoChange = 202, kUnits = 205, kWpns = 206;
constexpr int kFromList = 419, kToList = 420;
constexpr int kRefusalSound = 13071;
constexpr int kFilterFirst = 207, kFilterLast = 315;

// ids[i] and texts[i] describe the same row, so both vectors must grow, shrink and be reordered
// together.
struct Rows {
  std::vector<int> ids;
  std::vector<std::string> texts;
};

// The two letters need not be followed by a terminator, so the string is built from the characters
// themselves. AU and NZ share one code, which also brings their rows together when a list is
// sorted by text.
std::string NationCodeText(const char letters[2]) {
  const std::string code{letters[0], letters[1]};
  return code == "AU" || code == "NZ" ? "AU/NZ" : code;
}

std::string UnitRowText(int typeId) {
  const UnitTypeRecord* t = UnitTypeOf(typeId);
  // A type without a record still gets a row, showing its number.
  if (t == nullptr) return std::to_string(typeId);
  char name[256] = {};
  LoadText(name, 1000 + t->nameIndex, 0);
  std::string text = NationCodeText(t->nation) + " " + name;
  if (t->personnelType == 1) text += " P" + std::to_string(t->personnelPerElement);
  return text.substr(0, 63);
}

void AddWeaponRow(Rows* rows, int weaponId) {
  const int index = weaponId - 1000;
  std::string text = std::to_string(weaponId);
  // Weapon id 1005 is entry 5 of the table, and entry 0 is not accepted. When the table is missing
  // or the index falls outside it, the bare id stays as the text, so id and text are still added
  // as a pair.
  if (g_weapons != nullptr && index >= 1 && index <= g_weaponCount) {
    const WeaponRecord& w = g_weapons[index];
    char name[256] = {};
    LoadText(name, 4000 + w.nameIndex, 0);
    text = NationCodeText(w.nation) + " " + name;
  }
  rows->ids.push_back(weaponId);
  rows->texts.push_back(text.substr(0, 63));
}

// An exchange sort in the names' order, '*' first; each id moves with its text.
void SortListRows(Rows* rows) {
  const size_t n = rows->texts.size();
  // Written as i + 1 < n because n is unsigned: n - 1 would wrap to a huge number for an empty
  // list.
  for (size_t i = 0; i + 1 < n; ++i)
    for (size_t j = i + 1; j < n; ++j)
      if (CompareNamesStarFirst(rows->texts[i].c_str(), rows->texts[j].c_str()) > 0) {
        std::swap(rows->texts[i], rows->texts[j]);
        std::swap(rows->ids[i], rows->ids[j]);
      }
}

bool FindForceUnitOfType(int force, int typeId) {
  // A unit whose position.h is -999 does not count, so a type held by such units alone is left out
  // of the whole-force list.
  for (const UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next)
    if (u->typeId == typeId && u->position.h != -999) return true;
  return false;
}

// The window's state between events. from and to mirror what the two lists display, and SelectedId
// turns a row number into an id through them, so a list and its Rows must be changed together.
struct ChangeWindow {
  PortRecord* d = nullptr;
  int force = 0;
  int mode = 0;
  bool weapons = false;
  int chosenWeapon = 0;
  // The list last clicked, on which the arrow keys and the wheel act.
  int activeList = kFromList;
  Rows from, to;

  ScrollingList* List(int id) const {
    DialogItem* item = FindDialogItem(d, id);
    return item != nullptr ? item->list : nullptr;
  }
  int SelectedId(int listId) const {
    int row = -1;
    ScrollingList* list = List(listId);
    // selected counts from 1, with 0 for no selection, while ids counts from 0: selected 3 is
    // ids[2]. A result of 0 stands for nothing chosen.
    if (list == nullptr || list->selected <= 0) return 0;
    row = list->selected - 1;
    const Rows& rows = listId == kFromList ? from : to;
    return row >= 0 && row < int(rows.ids.size()) ? rows.ids[size_t(row)] : 0;
  }
  void Put(int listId, const Rows& rows) const {
    ScrollingList* list = List(listId);
    if (list == nullptr) return;
    while (list->firstRow != nullptr) DeleteListRow(1, 0, list);
    ClearListSelection(list);
    for (size_t i = 0; i < rows.texts.size(); ++i)
      SetListRow(rows.texts[i].c_str(), int(i), list, nullptr, 0, 0);
    SetListScrollRange(list, int(rows.texts.size()));
    InvalItem(FindDialogItem(d, listId));
  }

  void FillChangeFromList() {
    from = Rows{};
    if (weapons) {
      for (int w : kChangeableWeapons)
        if (ForceCarriesWeapon(force, mode, w)) AddWeaponRow(&from, w);
    } else if (mode == CHANGE_WHOLE_FORCE) {
      for (int i = 1; i <= g_unitTypeCount; ++i) {
        const int typeId = 1000 + i;
        if (IsExcludedUnitType(typeId) || !FindForceUnitOfType(force, typeId)) continue;
        from.ids.push_back(typeId);
        from.texts.push_back(UnitRowText(typeId));
      }
    } else {
      for (const UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
        if ((u->flags1 & FLAGS1_SELECTED) == 0 || IsExcludedUnitType(u->typeId)) continue;
        // Several selected units can share a type, so a type already in the list is passed over.
        // The whole-force branch needs no such check, as it goes through the type table.
        bool seen = false;
        for (int id : from.ids) seen = seen || id == u->typeId;
        if (seen) continue;
        from.ids.push_back(u->typeId);
        from.texts.push_back(UnitRowText(u->typeId));
      }
    }
    SortListRows(&from);
    Put(kFromList, from);
  }

  void FillChangeToList() {
    SetMessageLines(1, 0, 0, 0, 0, "Sorting item list...", "");
    to = Rows{};
    if (weapons) {
      int group[8] = {};
      const int n = WeaponExchangeGroup(chosenWeapon, group);
      for (int k = 0; k < n; ++k) AddWeaponRow(&to, group[k]);
      SortListRows(&to);
    } else {
      // BuildUnitTypeList is given no size, so both arrays must be large enough for all it writes;
      // they have room for one row per type and ten more.
      const int capacity = g_unitTypeCount + 10;
      std::vector<std::int32_t> ids(size_t(capacity), 0);
      std::unique_ptr<ListLine[]> lines(new ListLine[size_t(capacity)]);
      int count = 0;
      BuildUnitTypeList(0, &count, ids.data(), lines.get());
      for (int i = 0; i < count; ++i) {
        if (IsExcludedChangeTarget(ids[size_t(i)])) continue;
        to.ids.push_back(ids[size_t(i)]);
        to.texts.push_back(lines[size_t(i)]);
      }
    }
    Put(kToList, to);
    ClearMessageLines();
  }

  // A weapon chosen in "Change From" offers only its exchange group in "Change To".
  void FromRowChosen() {
    const int chosen = SelectedId(kFromList);
    // In Units mode the targets do not depend on the type chosen, so the right list and its
    // selection are left as they are.
    if (chosen == 0 || !weapons) return;
    chosenWeapon = chosen;
    FillChangeToList();
  }

  void SelectFirstFromRow() {
    ScrollingList* list = List(kFromList);
    if (list == nullptr || from.ids.empty()) return;
    SetListSelection(1, 0, list);
    // FillChangeToList reads chosenWeapon, so in weapons mode this has to run before it.
    if (weapons) chosenWeapon = from.ids[0];
  }

  void UpdateDoChange() {
    if (SelectedId(kFromList) != 0 && SelectedId(kToList) != 0)
      ShowDialogItem(d, kDoChange, 0);
    else
      HideDialogItem(d, kDoChange, 0);
  }

  void ShowFilters(bool shown) {
    for (DialogItem* item = d->firstItem; item != nullptr; item = item->next) {
      if (item->id < kFilterFirst || item->id > kFilterLast) continue;
      // The id range has a gap: 207 to 222 and 299 to 315 are shown or hidden, while 223 to 298
      // are left alone.
      if (item->id > 222 && item->id < 299) continue;
      item->visible = shown ? 1 : 0;
    }
    InvalidateWindowRect(d, nullptr, 1);
  }

  void SetKind(bool toWeapons) {
    SetItemValue(d, kUnits, 0, toWeapons ? 0 : 1);
    SetItemValue(d, kWpns, 0, toWeapons ? 1 : 0);
    ShowFilters(!toWeapons);
    // A click on the kind already shown ends here, so the lists and their selections are not
    // rebuilt.
    if (toWeapons == weapons) return;
    weapons = toWeapons;
    HideDialogItem(d, kDoChange, 0);
    chosenWeapon = 0;
    FillChangeFromList();
    SelectFirstFromRow();
    FillChangeToList();
  }

  void DoChange() {
    const int a = SelectedId(kFromList), b = SelectedId(kToList);
    if (a == 0 || b == 0) return;
    BumpSettingsSerialOnHost();
    SetCursorShape(CURSOR_WAIT);
    if (weapons) {
      ChangeWeapon(mode, force, a, b);
      chosenWeapon = 0;
      // The change may have taken the old weapon out of the force, so "Change From" is read again,
      // its first row chosen, and "Change To" filled for that row.
      FillChangeFromList();
      SelectFirstFromRow();
      FillChangeToList();
    } else {
      ChangeUnitsOfType(d, mode, force, a, b);
      FillChangeFromList();
      SelectFirstFromRow();
    }
    InitCursor();
    ScrollingList* list = List(kToList);
    ClearListSelection(list);
    HideDialogItem(d, kDoChange, 0);
    InvalidateWindowRect(d, nullptr, 1);
  }

  void Build() {
    AddReferenceFrameItems(d, kWidth, 0);
    std::string title = "Change Units & Weapons - ";
    char name[64] = {};
    ForceColourName(name, force);
    title += name;
    for (DialogItem* item = d->firstItem; item != nullptr; item = item->next)
      if (item->kind == ITEM_TITLE_BAR) SetItemText(d, item->id, item->index, title.c_str());
    AddRadio(d, Rect(10, 28, 28, 42), "Units", kUnits, true);
    AddRadio(d, Rect(90, 28, 108, 42), "Wpns", kWpns, false);
    int below = 0;
    AddNationFilterItems(d, 292, 25, &below);
    AddLabel(d, Rect(10, 70, 310, 86), "Change From:");
    AddLabel(d, Rect(320, 70, 620, 86), "Change To:");
    ShortRect r = Rect(10, 88, 310, 330);
    AddDialogItem(d, 1, &r, "", 0, 0, 1, 0, ITEM_LIST, kFromList, 0, 10);
    r = Rect(320, 88, 620, 330);
    AddDialogItem(d, 1, &r, "", 0, 0, 1, 0, ITEM_LIST, kToList, 0, 10);
    AddTypeFilterItems(d, 630, 70, &below);
    // The caution line stops short of the "List Only" column, whose last box reaches down
    // beside it.
    AddLabel(d, Rect(10, 336, 620, 352),
             "CAUTION: Save frequently when using this feature. There is no Undo.");
    AddLabel(d, Rect(10, 356, 735, 372),
             "\x95 To change just one unit, shift select or drag select the unit before selecting "
             "the Change menu item. ");
    AddLabel(d, Rect(10, 374, 735, 390),
             "\x95 To change just a few units,  shift select or drag select the units before "
             "selecting the Change menu item.");
    AddLabel(d, Rect(10, 392, 735, 408),
             "\x95 To change all units of a like kind, do nothing before selecting the Change menu "
             "item.");
    // The easy small-arms change is built hidden and stays hidden: no item of the window shows it.
    const ShortRect easy[3] = {Rect(10, 438, 180, 460), {}, {}};
    DialogItem* e = AddDialogItem(d, 3, easy, "Easy Small Arms Change", 0, 0, 0, 0,
                                  ITEM_PUSH_BUTTON, kEasyChange, 0, 10);
    if (e != nullptr) e->visible = 0;
    const ShortRect change[3] = {Rect(645, 438, 735, 460), {}, {}};
    DialogItem* c =
        AddDialogItem(d, 3, change, "Do Change", 0, 0, 0, 0, ITEM_PUSH_BUTTON, kDoChange, 0, 10);
    // Hidden until UpdateDoChange finds a row chosen in both lists. At opening the left list has
    // its first row chosen but the right has none.
    if (c != nullptr) c->visible = 0;
  }
};

}  // namespace

// Chooses the mode by counting the force's selected units: none means the whole force, one a
// single unit, more the selected ones. The selection is dropped after the window closes, not
// before, since FillChangeFromList reads the selected flags while it is open.
void OpenChangeUnitsWindow(int force) {
  if (force < 1 || force > 8) return;
  int selected = 0;
  for (const UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next)
    selected += (u->flags1 & FLAGS1_SELECTED) != 0;
  const int mode = selected == 1  ? CHANGE_ONE_UNIT
                   : selected > 1 ? CHANGE_SELECTED_UNITS
                                  : CHANGE_WHOLE_FORCE;
  ChangeUnitsWindow(force, mode);
  if (g_selectionCount != 0) DeselectAllUnits();
}

void ChangeUnitsWindow(int force, int mode) {
  if (force < 1 || force > 8) return;
  if (mode == CHANGE_SELECTED_UNITS) {
    int selected = 0;
    for (const UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next)
      selected += (u->flags1 & FLAGS1_SELECTED) != 0;
    if (selected > g_unitTypeCount) {
      ShowAlert(1, 0, 0, 0, kRefusalSound, 0, 0,
                "Too many units selected. Select fewer units and try again.");
      return;
    }
  }
  PortRecord* saved = g_currentPort;
  ChangeWindow w;
  w.force = force;
  w.mode = mode;
  w.d = NewMockDialog(DIALOG_TITLED, kWidth, kHeight, "", &g_prefs.dataBaseWindowPos);
  MarkOrderWindow(w.d);
  if (w.d == nullptr) return;
  PortRecord* d = w.d;
  SetCurrentPort(d);
  MenusHeldGreyed holdMenus;
  w.Build();
  SetCursorShape(CURSOR_WAIT);
  w.FillChangeFromList();
  w.SelectFirstFromRow();
  w.FillChangeToList();
  InitCursor();
  ShowDialog(d);
  for (bool open = true; open;) {
    int index = 0;
    std::int32_t id = 0;
    DialogEventStep(1, d, &index, &id, nullptr, 0);
    // Hits on items are told by id, while events with no item and the lowest indexes keep the
    // index itself, so that 1, 2 and the HIT_ codes can be compared in the same chain.
    const int hit = index > 3 && id != 0 ? int(id) : index;
    if (hit == 1 || hit == 2 || hit == HIT_ESCAPE || hit == HIT_NETWORK_MESSAGE) {
      open = false;
    } else if (hit == kUnits || hit == kWpns) {
      w.SetKind(hit == kWpns);
    } else if (hit == kFromList) {
      w.activeList = kFromList;
      // Must come before UpdateDoChange: in weapons mode it refills the right list, which loses
      // its selection, and the button then has to be hidden.
      w.FromRowChosen();
      w.UpdateDoChange();
    } else if (hit == kToList) {
      w.activeList = kToList;
      w.UpdateDoChange();
    } else if (hit == HIT_UP_ARROW || hit == HIT_DOWN_ARROW) {
      ListArrowKey(hit == HIT_UP_ARROW ? KEY_UP_ARROW : KEY_DOWN_ARROW, w.List(w.activeList));
      // A key that moves "Change From" chooses its row as a click does.
      if (w.activeList == kFromList) w.FromRowChosen();
      w.UpdateDoChange();
    } else if (hit == HIT_WHEEL_UP || hit == HIT_WHEEL_DOWN) {
      ScrollListForEvent(w.List(w.activeList), hit, 1);
    } else if (hit == HIT_CONTROL_CLICK && !w.weapons) {
      // The list clicked, not the one last clicked plainly; beside the lists nothing opens.
      const DialogItem* clicked = g_lastHitItem;
      const bool onList = clicked != nullptr && clicked->kind == ITEM_LIST &&
                          (clicked->id == kFromList || clicked->id == kToList);
      const int typeId = onList ? w.SelectedId(int(clicked->id)) : 0;
      if (typeId != 0) {
        ShowHideWindow(d, 0);
        RedrawMapWindow();
        // On -999 the loop ends and the window, hidden above, is disposed of without being shown
        // again.
        if (RunUnitDataBaseWindow(typeId) == -999)
          open = false;
        else
          ShowHideWindow(d, 1);
      }
    } else if (hit == HIT_TITLE_DRAG) {
      HandleWindowDrag(d);
      DrawMockDialog(d, 0);
      // The new corner goes into the preference that NewMockDialog was given, so the window opens
      // here next time.
      GetWindowTopLeft(d, &g_prefs.dataBaseWindowPos);
      if (g_deploymentWindow != nullptr) DrawDeploymentWindow();
    } else if (!w.weapons && HandleFilterItemHit(d, hit)) {
      ScrollingList* list = w.List(kToList);
      ClearListSelection(list);
      HideDialogItem(d, kDoChange, 0);
      w.FillChangeToList();
    } else if (hit == kDoChange) {
      w.DoChange();
    } else if (hit == kEasyChange) {
      EasySmallArmsChange(force, mode);
    }
  }
  // Done before the disposal so that the current port is not left pointing at the window being
  // disposed of.
  SetCurrentPort(saved == d ? nullptr : saved);
  DisposeProgramWindow(d);
  RedrawMapWindow();
  UpdateMenusForState();
}

void EasySmallArmsChange(int force, int mode) {
  struct Country {
    int id;
    const char* name;
    const char* arms;
  };
  // Row order and ids go together: id 107 minus 104 gives 3, the UK entry. ChangeSmallArmsTo gets
  // that index, so reordering the rows here would change which country is handed over.
  constexpr Country kCountries[SMALL_ARMS_COUNTRIES] = {
      {104, "AU/NZ", "Rifle 5.56, M72 LAAW"}, {105, "CA", "Rifle 5.56, M72 LAAW"},
      {106, "GM", "G36 Rifle, PzFaust LAAW"}, {107, "UK", "L85 Rifle, LAW80 LAAW"},
      {108, "US", "Rifle 5.56, AT4 LAAW"},    {109, "OPFOR", "AK74 Rifle, RPG22 LAAW"}};
  PortRecord* saved = g_currentPort;
  PortRecord* d = NewMockDialog(DIALOG_BORDERED, 367, 175, "", nullptr);
  MarkOrderWindow(d);
  if (d == nullptr) return;
  SetCurrentPort(d);
  AddLabel(d, Rect(10, 8, 357, 40),
           "This window will change the small arms of selected units to match the standard "
           "equipment of the selected country.");
  const ShortRect cancel[3] = {Rect(200, 145, 270, 165), {}, {}};
  d->defaultItem = AddDialogItem(d, 3, cancel, "Cancel", 0, 0, 1, 0, ITEM_PUSH_BUTTON, 101, 0, 10);
  const ShortRect change[3] = {Rect(280, 145, 357, 165), {}, {}};
  AddDialogItem(d, 3, change, "Do Change", 0, 0, 1, 0, ITEM_PUSH_BUTTON, 102, 0, 10);
  for (int k = 0; k < SMALL_ARMS_COUNTRIES; ++k) {
    // The sixth row starts at 46 + 80 = 126 and ends at 140, just above the buttons at 145, so a
    // seventh country would need the buttons moved down.
    const int top = 46 + 16 * k;
    AddRadio(d, Rect(10, top, 28, top + 14),
             std::string(kCountries[k].name) + "  (" + kCountries[k].arms + ")", kCountries[k].id,
             k == 0);
  }
  ShowDialog(d);
  // Matches the first radio button, which is built switched on, so "Do Change" works without a
  // click on a country.
  int country = 0;
  for (;;) {
    int index = 0;
    std::int32_t id = 0;
    DialogEventStep(1, d, &index, &id, nullptr, 0);
    if (index == HIT_NETWORK_MESSAGE || id == 101) break;
    if (id >= 104 && id <= 109) {
      country = int(id) - 104;
      for (int k = 0; k < SMALL_ARMS_COUNTRIES; ++k)
        SetItemValue(d, kCountries[k].id, 0, k == country ? 1 : 0);
      DrawMockDialog(d, 0);
    } else if (id == 102) {
      BumpSettingsSerialOnHost();
      ChangeSmallArmsTo(country, force, mode);
      break;
    }
  }
  SetCurrentPort(saved == d ? nullptr : saved);
  DisposeProgramWindow(d);
}
