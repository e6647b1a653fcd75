/*
 * Fills and runs the weapon reference window. RunWeaponDataBaseWindow hands the drawing function
 * and the hit handlers to RunReferenceWindow, which works the window. DrawWeaponDataPanel makes
 * the filtered list and then, for the weapon selected in the state, its lines and photo. The
 * STANAG switch works through the global g_stanagView: the handler flips it and asks for a
 * rebuild, and the new reference rows are then built from the flipped value.
 */
#include "reports/ui/weapon_database_window.h"

#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "gamedata/preferences.h"
#include "gamedata/unit_types.h"
#include "orders/ui/deployment_window.h"
#include "reports/weapon_reference.h"
#include "reports/ui/list_filter_panels.h"
#include "reports/ui/photo_database_window.h"
#include "shell/alerts.h"
#include "shell/map_window.h"
#include "shell/menu_dispatch.h"
#include "shell/menu_states.h"
#include "shell/message_lines.h"
#include "shell/unit_symbols.h"
#include "toolbox/colors.h"
#include "toolbox/texts.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialog_items.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/port_drawing.h"
#include "toolbox/ui/port_font.h"
#include "toolbox/ui/scrolling_list.h"

namespace {

constexpr int kWidth = 760;
constexpr int kHeight = 580;
// The 18 x 14 check-box pictures of the sprite sheet: clear, pressed clear, set, pressed set.
constexpr ShortRect kBoxCells[4] = {
    {293, 344, 307, 362}, {306, 325, 320, 343}, {293, 325, 307, 343}, {306, 344, 320, 362}};

std::string Text(int id) {
  return LoadTextString(id);
}

// The first rectangle is the box's place in the window and the other four are its pictures, in the
// order of kBoxCells. The label starts at 652, just right of the box's edge at 649.
void AddStanagButton(PortRecord* d) {
  ShortRect rects[5];
  MakeRect(&rects[0], 631, 82, 649, 96);
  for (int i = 0; i < 4; ++i) rects[i + 1] = kBoxCells[i];
  char label[64] = {};
  LoadText(label, 8586, 0);
  DialogItem* box = AddDialogItem(d, 5, rects, label, 652, 94, 1, uint32_t(g_stanagView != 0),
                                  ITEM_PICTURE_TEXT_BUTTON, ITEM_STANAG_VIEW, 1, 12);
  if (box != nullptr) box->textColor = g_lightYellow;
}

// Lays the weapon out downwards from y 70, with y carrying the height of the last line. Without a
// note the effect is at 105, the three rows at 125, 140 and 155, the id text at 170 and the photo
// at 200. A note takes the line at 120 and moves all below it down by 15.
void AddWeaponLines(PortRecord* d, const WeaponRecord& w, int x) {
  char name[256] = {};
  LoadText(name, 4000 + w.nameIndex, 0);
  AddPanelLabel(d, name, x, 70, kPanelGreen, 12, 1);
  int y = 90;
  std::string ground = Text(8078) + " " + Text(8076) + ": " + GroundRangeText(w);
  std::string air = Text(8078) + " " + Text(8077) + ": " + AirRangeText(w);
  AddPanelLabel(d, ground.c_str(), x, y, kPanelYellow, 10, 1);
  AddPanelLabel(d, air.c_str(), x + 220, y, kPanelYellow, 10, 1);
  y += 15;
  std::string effect = Text(15140) + Text(w.chemicalEnergy != 0 ? 6509 : 6510);
  AddPanelLabel(d, effect.c_str(), x, y, kPanelYellow, 10, 1);
  if (w.noteNumber != 0) {
    y += 15;
    AddPanelLabel(d, Text(14000 + w.noteNumber).c_str(), x, y, kPanelYellow, 10, 1);
  }
  const WeaponReferenceCells cells = BuildWeaponReferenceCells(w, g_stanagView);
  const std::string* rows[3] = {cells.range, cells.hit, cells.penetration};
  const int heads[3] = {15141, 15142, 15143};
  for (int row = 0; row < 3; ++row) {
    y += row == 0 ? 20 : 15;
    AddPanelLabel(d, Text(heads[row]).c_str(), x, y, kPanelYellow, 10, 1);
    // Six cells stand 60 apart, starting 150 right of the heading: with x at 256 they begin at 406
    // and end with the one at 706.
    for (int c = 0; c < 6; ++c)
      AddPanelLabel(d, rows[row][c].c_str(), x + 150 + 60 * c, y, kPanelYellow, 10, 1);
  }
  ShortRect r;
  MakeRect(&r, x, y + 15, x + 470, y + 45);
  const std::string note = Text(15144) + " " + Text(5766) + std::to_string(w.id);
  AddDialogItem(d, 1, &r, note.c_str(), 0, 0, 1, g_lightYellow, ITEM_STATIC_TEXT, 0, 1, 10);
  y += 45;
  if (w.photoNumber == 0) return;
  BitmapHandle photo = LoadPhotoBitmap(w.photoNumber);
  if (photo == nullptr) return;  // a missing photo is not reported here
  int width = 0, height = 0;
  BitmapSize(photo, &width, &height);
  // Only the height is limited; the width stays that of the bitmap.
  if (height > kPanelPhotoMaxHeight) height = kPanelPhotoMaxHeight;
  MakeRect(&r, x, y, x + width, y + height);
  DialogItem* item = AddDialogItem(d, 1, &r, "", 0, 0, 1, 0, ITEM_BITMAP, 0, 0, 0);
  if (item == nullptr) {
    // The bitmap is handed to the item below, so when no item could be made it has to be deleted
    // here or it would leak.
    DeleteGdiObject(photo);
    return;
  }
  item->bitmap = photo;
}

// The weapon list shows no type filters: only the nation filters are its own.
bool NationFilterHit(PortRecord* d, int hit) {
  // Hits outside the nation range return false without reaching the shared filter handler.
  return hit >= ITEM_NATION_FIRST && hit <= ITEM_NATION_OTHER && HandleFilterItemHit(d, hit);
}

// The STANAG view switch: the reference rows in the other view, the selected row kept.
ReferenceHit StanagHit(PortRecord* d, ReferenceListState* state, int hit) {
  if (hit != ITEM_STANAG_VIEW) return ReferenceHit::kNotMine;
  g_stanagView = g_stanagView == 0 ? 1 : 0;
  SetItemValue(d, ITEM_STANAG_VIEW, 0, g_stanagView);
  int row = 0;
  // The row is noted before the rebuild makes the list anew; with nothing selected it falls back
  // to row 0.
  state->selectedRow = GetListSelection(1, &row, state->list) != 0 ? row : 0;
  return ReferenceHit::kRebuild;
}

// The deployment window beside the map is drawn again when this window moves or closes.
void RedrawDeploymentWindow() {
  if (g_deploymentWindow != nullptr) DrawDeploymentWindow();
}

}  // namespace

int DrawWeaponDataPanel(int height, int width, PortRecord* d, ReferenceListState* state,
                        int weaponId) {
  int count = 0;
  CountFilteredWeapons(&count);
  // The count sizes both arrays, so it must be taken under the same filters that BuildWeaponList
  // then uses. A failed allocation gives null instead of throwing, and is tested before the first
  // item is made.
  std::unique_ptr<int32_t[]> ids(new (std::nothrow) int32_t[count + 2]);
  std::unique_ptr<ListLine[]> lines(new (std::nothrow) ListLine[count + 2]);
  if (!ids || !lines) return 1;
  BuildWeaponList(count, ids.get(), lines.get());
  TakeListedIds(state, ids.get(), count, weaponId);
  int below = 0;
  AddReferenceListItems(d, width, 6077, 250, height - 10, lines.get(), state, &below);
  AddAcronymsBox(d, width - 100, 25);
  AddStanagButton(d);
  // Weapon indexes run from 1 to g_weaponCount inclusive; 0 means none is selected, and the window
  // then shows just the list and its controls.
  if (state->selectedIndex > 0 && state->selectedIndex <= g_weaponCount && g_weapons != nullptr)
    AddWeaponLines(d, g_weapons[state->selectedIndex], 250 + 6);
  ShowSelectedRow(state);
  return 0;
}

int RunWeaponDataBaseWindow(int weaponId) {
  const ReferenceWindow window = {kWidth, kHeight, DrawWeaponDataPanel, NationFilterHit,
                                  StanagHit, RedrawDeploymentWindow};
  return RunReferenceWindow(window, std::abs(weaponId));
}
