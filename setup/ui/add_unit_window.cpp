/*
 * Runs the Add Unit window as one event loop. Each event is reduced to a single hit code; a change
 * of filter or row throws away the dialog items and builds them again, so the umpire's choices
 * live in AddUnitState and not in the controls. Adding hides the window, creates the unit, has a
 * map point picked and either places the unit or removes it. The unit is handed back through the
 * caller's pointer, and unless the window is kept open the first placed unit ends the loop.
 */
#include "setup/ui/add_unit_window.h"

#include <cstdint>
#include <memory>
#include <new>
#include <string>

#include "combat/unit_tallies.h"
#include "gamedata/preferences.h"
#include "gamedata/support_records.h"
#include "gamedata/terrain_grid.h"
#include "gamedata/unit_life.h"
#include "gamedata/unit_types.h"
#include "gamedata/units.h"
#include "network/ui/net_dialog_parts.h"
#include "orders/ui/orders_window_commands.h"
#include "reports/ui/list_filter_panels.h"
#include "reports/ui/reference_window_parts.h"
#include "reports/ui/unit_database_window.h"
#include "reports/ui/weapon_database_window.h"
#include "reports/unit_lists.h"
#include "setup/add_unit.h"
#include "setup/seat.h"
#include "setup/umpire_tools.h"
#include "setup/unit_placement.h"
#include "shell/alerts.h"
#include "shell/dialog_utilities.h"
#include "shell/map_interaction.h"
#include "shell/map_window.h"
#include "shell/menu_dispatch.h"
#include "shell/menu_states.h"
#include "shell/message_lines.h"
#include "shell/unit_symbols.h"
#include "toolbox/optional_out.h"
#include "toolbox/texts.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialog_items.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/events.h"
#include "toolbox/ui/port_font.h"
#include "toolbox/ui/ports.h"
#include "toolbox/ui/scrolling_list.h"

namespace {

constexpr int kWidth = 784, kHeight = 580;
// The facing radios use eight ids in a row, 291 to 298, so an id less kFirstFacing is the facing;
// other items must stay out of that range.
constexpr int kAddUnit = 241, kQuantity = 246, kFirstFacing = 291;
constexpr int kRefusalSound = 13071;
constexpr int kPlacementCursor = 11776;
constexpr const char* kPrompt = "Double click in list to add a unit.";

// The facing ring around (291, 151): top, then clockwise.
constexpr PackedPoint kFacingCells[8] = {{116, 282}, {123, 302}, {144, 310}, {165, 302},
                                         {172, 282}, {165, 262}, {144, 254}, {123, 262}};

// Outlives the dialog items, which Rebuild replaces. Facing 2 is the right-hand cell of the ring,
// two steps clockwise from the top.
struct AddUnitState {
  int force = 0;
  int quantity = 1;
  int facing = 2;
  ReferenceListState list;
};

std::string Title(int force) {
  char name[64] = {};
  ForceColourName(name, force);
  return std::string("Add Unit - ") + name;
}

int BuildAddUnitItems(int height, int width, PortRecord* d, AddUnitState* s) {
  const int rows = g_unitTypeCount + 7;
  std::unique_ptr<std::int32_t[]> ids(new (std::nothrow) std::int32_t[size_t(rows)]);
  std::unique_ptr<ListLine[]> lines(new (std::nothrow) ListLine[size_t(rows)]);
  if (!ids || !lines) return 1;
  int count = 0;
  BuildUnitTypeList(1, &count, ids.get(), lines.get());
  ReferenceListState& l = s->list;
  l.rowCount = count;
  if (l.selectedRow >= count) l.selectedRow = 0;
  // Row ids are 1000 plus the type's index: 1042 gives 42. An id of 1000 or less, or an empty
  // list, gives 0, which the info buttons take as no type.
  l.selectedIndex = count > 0 && ids[l.selectedRow] - 1000 > 0 ? ids[l.selectedRow] - 1000 : 0;

  SetPortFont(3, 10, 0);
  AddReferenceFrameItems(d, width, 0);
  const std::string title = Title(s->force);
  for (DialogItem* item = d->firstItem; item != nullptr; item = item->next)
    if (item->kind == ITEM_TITLE_BAR) SetItemText(d, item->id, item->index, title.c_str());
  int below = 0;
  AddNationFilterItems(d, 8, 25, &below);
  AddAcronymsBox(d, 684, 25);
  AddPanelLabel(d, "Quantity To Add:", 252, 70, kPanelYellow, 10, 0);
  AddEditField(d, Rect(270, 75, 309, 92), std::to_string(s->quantity), kQuantity, 2, true);
  l.list = AddRecordList(d, Rect(7, 58, 247, height - 193), lines.get(), count);
  ShortRect r = Rect(7, 392, 247, 572);
  DialogItem* data = AddDialogItem(d, 1, &r, "", 0, 0, 1, 0, ITEM_LIST, ITEM_DATA_LINES, 0, 10);
  if (data != nullptr && data->list != nullptr) {
    data->list->clickEnabled = 0;
    BuildUnitDataLines(l.selectedIndex, data->list);
  }
  AddLabel(d, Rect(250, 547, 774, 575),
           "Adding units to OPFOR in a solitaire game may cause unexpected behavior by the "
           "computer opponent in that a new unit may sometimes not be used well or at all.");
  AddLabel(d, Rect(272, 100, 332, 115), "Facing");
  for (int k = 0; k < 8; ++k) {
    const PackedPoint p = kFacingCells[k];
    // Cells hold v before h: facing 2 is drawn from h 310, v 144 to h 328, v 158.
    AddRadio(d, Rect(p.h, p.v, p.h + 18, p.v + 14), "", kFirstFacing + k, k == s->facing);
  }
  r = Rect(268, 194, 318, 211);
  AddDialogItem(d, 1, &r, "Add Unit", 0, 0, 1, 0, ITEM_FLAT_BUTTON, kAddUnit, 1, 10);
  AddTypeFilterItems(d, 252, 220, &below);
  DrawUnitDataPanel(d, l.selectedIndex, 357, 60, 0, &below, nullptr);
  ShowSelectedRow(&l);
  return 0;
}

// keepClick: the rebuild follows a click in the list, whose second click may still come; the new
// list remembers the first, so that a double click on a row not yet selected adds a unit.
void Rebuild(PortRecord* d, AddUnitState* s, bool takeView, bool keepClick) {
  const bool keep = keepClick && s->list.list != nullptr;
  const ScrollingList* old = s->list.list;
  // The old click is copied out now, because the list goes when the dialog items are disposed of.
  const auto keptTime = keep ? old->lastClickTime : 0;
  const PackedPoint keptPoint = keep ? old->lastClickPoint : PackedPoint{};
  const auto keptRow = keep ? old->lastClickRow : std::int16_t(-99);
  const auto keptColumn = keep ? old->lastClickColumn : std::int16_t(-99);
  if (takeView && s->list.list != nullptr) s->list.firstVisible = s->list.list->firstVisible;
  DisposeDialogItems(d);
  // BuildAddUnitItems can return before making a list, and the old pointer must not survive that.
  s->list.list = nullptr;
  BuildAddUnitItems(kHeight, kWidth, d, s);
  if (keep && s->list.list != nullptr) {
    s->list.list->lastClickTime = keptTime;
    s->list.list->lastClickPoint = keptPoint;
    s->list.list->lastClickRow = keptRow;
    s->list.list->lastClickColumn = keptColumn;
  }
  InvalidateWindowRect(d, nullptr, 1);
}

// Writes a corrected number back into the field, so what the umpire sees is what will be used.
int ReadQuantity(PortRecord* d) {
  const int typed = int(GetItemNumber(d, kQuantity, 0));
  const int quantity = ClampAddQuantity(typed);
  if (quantity != typed) SetItemNumber(d, kQuantity, 0, quantity);
  return quantity;
}

// Adds one unit of the selected row and lets the umpire place it: true when the window must
// close (a unit was placed and the window is not kept open).
bool AddOneUnit(PortRecord* d, AddUnitState* s, int keepOpen, int groupKey, UnitRecord* insertAfter,
                UnitRecord** made) {
  const int typeId = AddUnitTypeId(s->list.selectedIndex);
  if (typeId <= 0) return false;
  s->quantity = ReadQuantity(d);
  // The map must be uncovered for the point to be picked.
  ShowHideWindow(d, 0);
  RedrawMapWindow();
  // A type without several elements takes no quantity: a typed 5 becomes 1 in both state and
  // field, and the adding goes on.
  if (s->quantity > 1 && !TypeHasSeveralElements(typeId)) {
    ShowAlert(0, 0, 0, 0, kRefusalSound, 0, 0,
              "This item can not have a quantity greater than one.  Quantity to add will be "
              "changed to one.");
    s->quantity = 1;
    SetItemNumber(d, kQuantity, 0, 1);
  }
  // The unit is created before it has a point, because placing works on an existing record; once
  // it exists, the steps below must either place it or remove it.
  UnitRecord* unit =
      CreateAddedUnit(s->force, typeId, groupKey, s->facing, s->quantity, insertAfter);
  bool close = false;
  if (unit != nullptr) {
    *made = unit;
    ClearMessageLines();
    PackedPoint point{};
    // The new unit has no place yet (it stands at the map's corner): it is not drawn while
    // its point is picked.
    unit->flags2 = std::uint16_t(unit->flags2 & ~FLAGS2_VISIBLE);
    const bool picked = PickMapPoint(&point, kPlacementCursor) != 0;
    unit->flags2 = std::uint16_t(unit->flags2 | FLAGS2_VISIBLE);
    // Starts as refused, so a cancelled pick takes the same removal path as a point that
    // PlaceUnitAtPoint turns down.
    int refused = 1;
    if (picked) {
      if (PrepareAddedUnitAt(unit, point)) ChooseUnitSymbolImage(unit);
      refused = PlaceUnitAtPoint(unit, point);
    }
    if (refused == 0) {
      // These windows open only for a unit that stays; a logistics package has its points set
      // before its window shows.
      if ((unit->classFlags & CLASS_ITEM) != 0) ExplosiveItemWindow(unit, 1);
      if (unit->typeId == LOGISTICS_PACKAGE_TYPE) {
        unit->itemValue = LOGISTICS_PACKAGE_POINTS;
        LogisticsPackageWindow(unit, 1);
      }
      CountAddedUnit(unit);
      close = keepOpen == 0;
    } else {
      // A unit that found no place is taken out again; the caller never sees a freed unit.
      RemoveUnitFromPlay(unit, 0);
      PurgeRemovedUnits(s->force);
      *made = nullptr;
    }
  }
  SetMessageLines(1, 0, 0, 0, 0, kPrompt, "");
  RedrawMapWindow();
  // With keepOpen set, or after a refusal, the window returns for another try.
  if (!close) ShowHideWindow(d, 1);
  return close;
}

}  // namespace

void AddUnitWindow(int keepOpen, int force, int groupKey, int, UnitRecord* insertAfter,
                   UnitRecord** madeOut) {
  // Gives AddOneUnit a pointer it can write through even when the caller passed null.
  OptionalOut<UnitRecord*> made(madeOut);
  if (force < 1 || force > 8) return;
  PortRecord* saved = g_currentPort;
  PortRecord* d = NewMockDialog(DIALOG_TITLED, kWidth, kHeight, "", &g_prefs.dataBaseWindowPos);
  MarkOrderWindow(d);
  if (d == nullptr) return;
  SetCurrentPort(d);
  AddUnitState s;
  s.force = force;
  BuildAddUnitItems(kHeight, kWidth, d, &s);
  ShowDialog(d);
  SetMessageLines(1, 0, 0, 0, 0, kPrompt, "");
  MenusHeldGreyed holdMenus;
  for (bool open = true; open;) {
    int index = 0;
    std::int32_t id = 0;
    DialogEventStep(1, d, &index, &id, nullptr, 0);
    // Indexes up to 3 stay as they are even when the item has an id; above that a non-zero id
    // wins, so the Add Unit button arrives as 241 wherever it stands among the items.
    const int hit = index > 3 && id != 0 ? int(id) : index;
    bool rebuild = false;
    if (hit == 1 || hit == 2 || hit == HIT_ESCAPE || hit == HIT_NETWORK_MESSAGE) {
      open = false;
    } else if (HandleFilterItemHit(d, hit)) {
      // The filtered rows differ, so the old row number could select some other type.
      s.list.selectedRow = 0;
      rebuild = true;
    } else if (hit == ITEM_RECORD_LIST) {
      rebuild = TakeRecordListClick(&s.list);
    } else if (hit == HIT_UP_ARROW || hit == HIT_DOWN_ARROW) {
      rebuild = MoveSelectedRow(&s.list, hit == HIT_UP_ARROW);
    } else if (hit == HIT_WHEEL_UP || hit == HIT_WHEEL_DOWN) {
      ScrollListForEvent(s.list.list, hit, 1);
    } else if (hit == kQuantity) {
      // An emptied field reads 0: like any number out of range it is replaced and ends the
      // typing.
      const int typed = int(GetItemNumber(d, kQuantity, 0));
      s.quantity = ClampAddQuantity(typed);
      if (s.quantity != typed) {
        SetItemNumber(d, kQuantity, 0, s.quantity);
        EndEditFocus(d);
        DrawMockDialog(d, 0);
      }
    } else if (hit >= kFirstFacing && hit < kFirstFacing + 8) {
      s.facing = hit - kFirstFacing;
      // The group is kept exclusive by hand: hit 293 sets facing 2, turns 293 on and the other
      // seven off.
      for (int k = 0; k < 8; ++k) SetItemValue(d, kFirstFacing + k, 0, k == s.facing ? 1 : 0);
      DrawMockDialog(d, 0);
    } else if (hit == ITEM_ACRONYMS) {
      SetItemValue(d, ITEM_ACRONYMS, 0, 0);
      // A result of -999 from a window opened here closes this one as well.
      if (ShowAcronymsHelp(d, &g_prefs.dataBaseWindowPos) == -999) open = false;
    } else if (hit >= ITEM_FIRST_INFO_BUTTON && hit < ITEM_FIRST_INFO_BUTTON + 5) {
      const UnitTypeRecord* t = UnitTypeOf(1000 + s.list.selectedIndex);
      if (s.list.selectedIndex > 0 && t != nullptr) {
        ShowHideWindow(d, 0);
        // The button's offset, 0 to 4, is the weapon slot; the weapon's id, like the type's, is
        // its index plus 1000.
        const int weapon = t->slots[hit - ITEM_FIRST_INFO_BUTTON].weaponIndex + 1000;
        if (RunWeaponDataBaseWindow(weapon) == -999)
          open = false;
        else
          ShowHideWindow(d, 1);
      }
    } else if (hit == kAddUnit || ListDoubleClicked(id, ITEM_RECORD_LIST)) {
      // The list branch above takes hits equal to ITEM_RECORD_LIST, so a double click gets here
      // only under another code.
      if (AddOneUnit(d, &s, keepOpen, groupKey, insertAfter, made.get())) open = false;
    } else if (hit == HIT_TITLE_DRAG) {
      HandleWindowDrag(d);
      DrawMockDialog(d, 0);
      GetWindowTopLeft(d, &g_prefs.dataBaseWindowPos);
    } else if (hit == HIT_UNHANDLED_KEY) {
      HandlePlainKey(int(g_event.message));  // the map scrolls under the window
    }
    if (rebuild && open) {
      // Arrow keys do not take over the old list's scroll position, because the selection may have
      // moved out of that view; only a list click carries its click over.
      Rebuild(d, &s, hit != HIT_UP_ARROW && hit != HIT_DOWN_ARROW, hit == ITEM_RECORD_LIST);
    }
  }
  ClearMessageLines();
  InvalidateMapRect(nullptr);
  // The port is restored before the window goes, and never to the window itself.
  SetCurrentPort(saved == d ? nullptr : saved);
  DisposeProgramWindow(d);
  RedrawMapWindow();
  UpdateMenusForState();
}
