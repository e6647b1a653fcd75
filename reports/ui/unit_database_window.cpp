/*
 * Builds and runs the unit data base window: a list of unit types with the data lines, panel and
 * photo of the selected one. RunUnitDataBaseWindow hands the size, the builder and two hit
 * handlers to RunReferenceWindow, which does the running. BuildUnitDataPanel settles the selection
 * in state first, because the data lines and the panel both read it. DrawUnitDataPanel can also be
 * given a single unit, whose own ammunition, smoke and damaged weapons then replace the type's
 * figures, less what restricted hides.
 */
#include "reports/ui/unit_database_window.h"

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "gamedata/preferences.h"
#include "gamedata/unit_types.h"
#include "gamedata/units.h"
#include "reports/unit_data_lines.h"
#include "reports/weapon_reference.h"
#include "reports/ui/list_filter_panels.h"
#include "reports/ui/photo_database_window.h"
#include "reports/ui/weapon_database_window.h"
#include "shell/dialog_utilities.h"
#include "shell/map_window.h"
#include "shell/menu_dispatch.h"
#include "shell/menu_states.h"
#include "shell/message_lines.h"
#include "shell/alerts.h"
#include "shell/unit_symbols.h"
#include "toolbox/texts.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/port_drawing.h"
#include "toolbox/ui/port_font.h"
#include "toolbox/ui/scrolling_list.h"

namespace {

constexpr int kWidth = 784;
constexpr int kHeight = 580;
constexpr int kInvulnerable = 9999;

std::string Text(int id) {
  return LoadTextString(id);
}

// Formats three values starting at first: 0 gives entries 0 to 2, 3 gives entries 3 to 5. Entry 0
// alone is tested for kInvulnerable, so it decides for both of the panel's armour lines.
std::string ArmourValues(const UnitTypeRecord& t, int first) {
  if (t.armour[0] == kInvulnerable) return Text(13027);
  return Text(15132) + std::to_string(t.armour[first]) + "  " + Text(15133) +
         std::to_string(t.armour[first + 1]) + "  " + Text(15134) +
         std::to_string(t.armour[first + 2]);
}

// The order of the tests counts: a type without smoke says so even for a unit whose charges would
// be withheld, and the unit is checked for null before its force is read.
std::string SmokeText(const UnitTypeRecord& t, int restricted, const UnitRecord* unit) {
  if ((t.typeFlags6 & TYPE6_SMOKE) == 0) return Text(6613);
  if (unit == nullptr) return "3";
  if (restricted != 0 && unit->force != 0) return Text(15068);
  return std::to_string(unit->smokeCharges);
}

// Moves y down 17 for each weapon drawn and leaves it at the last row: from 200, three usable
// slots are drawn at 217, 234 and 251. A slot whose index is outside 1 to g_weaponCount is passed
// over and leaves no gap.
void AddWeaponRows(PortRecord* d, const UnitTypeRecord& t, int x, int* y, int restricted,
                   const UnitRecord* unit) {
  const bool hidden = restricted != 0 && unit != nullptr && unit->force != 0;
  // The civilian groups show no weapons to the other side.
  if (hidden && (t.typeId == 1401 || t.typeId == 1417 || t.typeId == 1432)) return;
  for (int s = 0; s < 5; ++s) {
    const int index = t.slots[s].weaponIndex;
    if (index <= 0 || index > g_weaponCount || g_weapons == nullptr) continue;
    const WeaponRecord& w = g_weapons[index];
    *y += 17;
    char name[256] = {};
    LoadText(name, 4000 + w.nameIndex, 0);
    AddPanelLabel(d, name, x, *y, kPanelYellow, 10, 0);
    // A negative slot value on the unit marks the weapon as damaged, and one text then stands in
    // for both ranges. Without a unit nothing is damaged.
    const bool damaged = unit != nullptr && unit->weaponSlots[s] < 0;
    const std::string ground = damaged ? Text(6019) : GroundRangeText(w);
    const std::string air = damaged ? Text(6019) : AirRangeText(w);
    if (!ground.empty()) AddPanelLabel(d, ground.c_str(), x + 193, *y, kPanelYellow, 10, 0, true);
    if (!air.empty()) AddPanelLabel(d, air.c_str(), x + 279, *y, kPanelYellow, 10, 0, true);
    if (!hidden) {
      const long rounds = unit != nullptr ? long(unit->ammunition[s]) : t.slots[s].roundsPerElement;
      AddPanelLabel(d, std::to_string(rounds).c_str(), x + 343, *y, kPanelYellow, 10, 0, true);
    }
    char info[64] = {};
    LoadText(info, 6182, 0);
    ShortRect r;
    MakeRect(&r, x + 370, *y - 13, x + 402, *y + 4);
    // The id follows the slot, not the row drawn: slot 2 gets 253 even when slot 1 was passed
    // over. InfoButtonHit relies on this to get from the id back to the slot.
    AddDialogItem(d, 1, &r, info, 0, 0, 1, 0, ITEM_FLAT_BUTTON, 250 + s + 1, 1, 10);
  }
}

void AddPhoto(PortRecord* d, int photoNumber, int x, int* y) {
  // Number 0 is not looked up and ends like a failed load, with a line of text in place of the
  // picture.
  BitmapHandle photo = photoNumber != 0 ? LoadPhotoBitmap(photoNumber) : nullptr;
  if (photo == nullptr) {
    *y += 10;
    std::string line = Text(5901) + " " + std::to_string(photoNumber) + ".";
    AddPanelLabel(d, line.c_str(), x, *y, kMissingPhotoYellow, 10, 1);
    return;
  }
  int width = 0, height = 0;
  BitmapSize(photo, &width, &height);
  if (height > kPanelPhotoMaxHeight) height = kPanelPhotoMaxHeight;
  ShortRect r;
  MakeRect(&r, x, *y, x + width, *y + height);
  DialogItem* item = AddDialogItem(d, 1, &r, "", 0, 0, 1, 0, ITEM_BITMAP, 0, 0, 0);
  // Until an item holds the bitmap it belongs to this function, so it is deleted here when no item
  // could be made; y then stays where it was.
  if (item == nullptr) {
    DeleteGdiObject(photo);
    return;
  }
  item->bitmap = photo;
  *y += height;
}

// The Info buttons of the weapon rows open the Weapon Data Base window on the weapon.
ReferenceHit InfoButtonHit(PortRecord* d, ReferenceListState* state, int hit) {
  if (hit < ITEM_FIRST_INFO_BUTTON || hit >= ITEM_FIRST_INFO_BUTTON + 5) {
    return ReferenceHit::kNotMine;
  }
  const UnitTypeRecord* t = UnitTypeOf(1000 + state->selectedIndex);
  if (state->selectedIndex > 0 && t != nullptr) {
    // Hidden while the weapon window runs. A result of -999 closes this window too, so it is not
    // shown again first.
    ShowPortWindow(d, 0);
    // The weapon window takes the index plus 1000: weapon 12 is passed as 1012.
    const int weapon = t->slots[hit - ITEM_FIRST_INFO_BUTTON].weaponIndex + 1000;
    if (RunWeaponDataBaseWindow(weapon) == -999) return ReferenceHit::kCloseAll;
    ShowPortWindow(d, 1);
  }
  return ReferenceHit::kTaken;
}

}  // namespace

void BuildUnitDataLines(int typeIndex, ScrollingList* list) {
  if (list == nullptr) return;
  std::vector<std::string> rows;
  BuildUnitDataLineTexts(typeIndex, &rows);
  for (size_t i = 0; i < rows.size(); ++i) SetListRow(rows[i].c_str(), int(i), list, nullptr, 0, 0);
  SetListScrollRange(list, int(rows.size()));
}

// The helpers move y on, so the photo follows however many weapon rows there are. With an index
// below 1 or an unknown type nothing is drawn and bottom receives top.
void DrawUnitDataPanel(PortRecord* d, int typeIndex, int left, int top, int restricted,
                       int* bottom, const UnitRecord* unit) {
  int y = top;
  const UnitTypeRecord* t = typeIndex >= 1 ? UnitTypeOf(1000 + typeIndex) : nullptr;
  if (t != nullptr) {
    const int x = left;
    y += 10;
    char name[256] = {};
    LoadText(name, 1000 + t->nameIndex, 0);
    AddPanelLabel(d, name, x, y, kPanelGreen, 12, 1);
    y += 14;
    AddPanelLabel(d, Text(15130).c_str(), x, y, kPanelYellow, 10, 0);
    AddPanelLabel(d, ArmourValues(*t, 0).c_str(), x + 243, y, kPanelYellow, 10, 0);
    y += 13;
    AddPanelLabel(d, Text(15131).c_str(), x, y, kPanelYellow, 10, 0);
    AddPanelLabel(d, ArmourValues(*t, 3).c_str(), x + 243, y, kPanelYellow, 10, 0);
    y += 13;
    const std::string smoke = Text(15128) + " " + SmokeText(*t, restricted, unit);
    AddPanelLabel(d, smoke.c_str(), x, y, kPanelYellow, 10, 0);
    y += 15;
    AddPanelLabel(d, Text(15135).c_str(), x, y, kPanelGreen, 10, 1);
    AddPanelLabel(d, Text(15136).c_str(), x + 155, y, kPanelGreen, 10, 1);
    AddPanelLabel(d, Text(15136).c_str(), x + 239, y, kPanelGreen, 10, 1);
    AddPanelLabel(d, Text(15137).c_str(), x + 320, y, kPanelGreen, 10, 1);
    y += 13;
    AddPanelLabel(d, Text(8076).c_str(), x + 170, y, kPanelGreen, 10, 1);
    AddPanelLabel(d, Text(8077).c_str(), x + 264, y, kPanelGreen, 10, 1);
    AddWeaponRows(d, *t, x, &y, restricted, unit);
    y += 10;
    AddPhoto(d, t->photoNumber, x, &y);
  }
  if (bottom != nullptr) *bottom = y;
}

int BuildUnitDataPanel(int height, int width, PortRecord* d, ReferenceListState* state, int typeId) {
  const int rows = g_unitTypeCount + 10;
  std::unique_ptr<int32_t[]> ids(new (std::nothrow) int32_t[rows]);
  std::unique_ptr<ListLine[]> lines(new (std::nothrow) ListLine[rows]);
  // Checked before any item is added, so a failed allocation returns 1 with the window untouched.
  if (!ids || !lines) return 1;
  int count = 0;
  BuildUnitTypeList(0, &count, ids.get(), lines.get());
  TakeListedIds(state, ids.get(), count, typeId);
  int below = 0;
  AddReferenceListItems(d, width, 6076, 247, height - 193, lines.get(), state, &below);
  ShortRect r;
  MakeRect(&r, 7, 392, 247, 572);
  DialogItem* dataLines = AddDialogItem(d, 1, &r, "", 0, 0, 1, 0, ITEM_LIST, ITEM_DATA_LINES, 0, 10);
  if (dataLines != nullptr && dataLines->list != nullptr) {
    // The data lines are only for reading, so clicks on them are turned off.
    dataLines->list->clickEnabled = 0;
    BuildUnitDataLines(state->selectedIndex, dataLines->list);
  }
  AddAcronymsBox(d, width - 100, 25);
  AddTypeFilterItems(d, 247 + 5, 58, &below);
  // No unit is passed, so the panel shows the type's figures: rounds per element, and 3 for smoke
  // where the type has it.
  DrawUnitDataPanel(d, state->selectedIndex, 247 + 110, 60, 0, &below, nullptr);
  ShowSelectedRow(state);
  return 0;
}

int RunUnitDataBaseWindow(int typeId) {
  const ReferenceWindow window = {kWidth, kHeight, BuildUnitDataPanel, HandleFilterItemHit,
                                  InfoButtonHit};
  return RunReferenceWindow(window, typeId);
}
