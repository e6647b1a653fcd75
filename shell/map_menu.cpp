/*
 * Carries out the commands of the Map menu. HandleMapMenu turns an item number into a call that
 * usually changes a display global, sets that item's check mark to match and brings the map up to
 * date. What is painted into the map surface cannot be lifted out again, so switching such a layer
 * off means RenderMapOffscreen and then DrawMapOverlays, while the grid can be added on top.
 * Hiding units keeps two records in step: g_mapHideBits for the menu, and per-force bits set
 * through SetHideBit. Grid and scroll bar choices are also copied into g_prefs.
 */
#include "shell/map_menu.h"

#include <cstring>
#include <string>

#include "gamedata/preferences.h"
#include "gamedata/situation_header.h"
#include "gamedata/support_records.h"
#include "gamedata/terrain_map.h"
#include "gamedata/ui/map_surface.h"
#include "gamedata/units.h"
#include "orders/ordering_force.h"
#include "platform/ui/keys.h"
#include "shell/alerts.h"
#include "shell/cursors.h"
#include "gamedata/game_globals.h"
#include "shell/los_tool.h"
#include "shell/main_window.h"
#include "shell/map_overlays.h"
#include "shell/map_scrolling.h"
#include "shell/menu_states.h"
#include "shell/place_names.h"
#include "shell/situation_map.h"
#include "shell/unit_hiding.h"
#include "shell/unit_selection.h"
#include "shell/unit_symbol_sets.h"
#include "shell/unit_symbols.h"
#include "shell/window_table.h"
#include "toolbox/ui/file_dialogs.h"
#include "toolbox/ui/menus.h"
#include "toolbox/ui/ports.h"
#include "toolbox/ui/sounds.h"

// One set of bits for all the options: with 2 and 16 both on it reads 18. The forces keep their
// own bits, reached through SetHideBit, so a change here goes with a matching call there.
int16_t g_mapHideBits = 0;

namespace {

constexpr int kToggleSound = 3009;
constexpr int kRefusalSound = 13071;

void Deselect() {
  if (AnyUnitSelected()) DeselectAllUnits();
}

// The overlays go into the same surface that RenderMapOffscreen rebuilds, so they must follow it;
// the other way round they would be painted over.
void ReRender() {
  SetCursorShape(CURSOR_WAIT);
  RenderMapOffscreen();
  DrawMapOverlays();
  SetCursorShape(CURSOR_ARROW);
}

void InvalidateDeploymentContent() {
  PortRecord* deployment = WindowPort(WindowId::kDeployment);
  if (deployment != nullptr) InvalidatePortRect(deployment, nullptr);
}

bool HideOn(int option) {
  return (g_mapHideBits & option) != 0;
}

void FlipHideOption(int option) {
  g_mapHideBits = int16_t(g_mapHideBits ^ option);
}

// Hide Units of Teammates, With Orders and With Checks: the option for the ordering force.
void ToggleHideOption(int option, int item) {
  // Dropped first, so that a unit about to be hidden does not stay selected.
  Deselect();
  FlipHideOption(option);
  // The option is flipped already, so HideOn gives the new state, and the force's bit and the
  // check mark both take it from there.
  SetHideBit(g_orderingForce, option, HideOn(option) ? 1 : 0);
  CheckMenuItemFlag(g_mapMenu, item, HideOn(option) ? 1 : 0);
  if (UnitLabelMode() != 0) RepaintMapArea();
}

void SetHideAll(int on) {
  // Slot 0 is left out: the loop covers the forces 1 to FORCE_SLOTS - 1.
  for (int f = 1; f < FORCE_SLOTS; ++f) SetHideBit(f, HIDE_ALL, on);
}

void ToggleHideAll() {
  Deselect();
  FlipHideOption(HIDE_ALL);
  const int on = HideOn(HIDE_ALL) ? 1 : 0;
  SetHideAll(on);
  CheckMenuItemFlag(g_mapMenu, 9, on);
  if (on == 0) {
    // The options still on hide their units of the ordering force again.
    struct Again {
      int option;
      int item;
    };
    // Example: bits 18 (16 all units, 2 units with orders) become 2 after the flip above, so
    // HIDE_ALL is cleared for the forces and only HIDE_WITH_ORDERS is set again, with item 7
    // checked.
    for (const Again a :
         {Again{HIDE_WITH_CHECKS, 8}, Again{HIDE_WITH_ORDERS, 7}, Again{HIDE_TEAMMATES, 6}}) {
      if (!HideOn(a.option)) continue;
      SetHideBit(g_orderingForce, a.option, 1);
      CheckMenuItemFlag(g_mapMenu, a.item, 1);
    }
  }
  if (UnitLabelMode() != 0) RepaintMapArea();
}

// Couples two options: switching the view on sets HIDE_ALL unless it is set already, and switching
// it off clears HIDE_ALL, even where item 9 had set it beforehand.
void ToggleViewTerrain() {
  if (g_viewTerrain == 0) {
    if (!HideOn(HIDE_ALL)) {
      g_mapHideBits = int16_t(g_mapHideBits | HIDE_ALL);
      SetHideAll(1);
      CheckMenuItemFlag(g_mapMenu, 9, 1);
    }
    g_viewTerrain = 1;
  } else {
    g_viewTerrain = 0;
    if (HideOn(HIDE_ALL)) {
      g_mapHideBits = int16_t(g_mapHideBits & ~HIDE_ALL);
      SetHideAll(0);
      CheckMenuItemFlag(g_mapMenu, 9, 0);
    }
  }
  CheckMenuItemFlag(g_mapMenu, 12, g_viewTerrain);
  RenderMapOffscreen();
  DrawMapOverlays();
  RepaintMapArea();
  RedrawMapWindow();
}

// g_gridOption is 0 for no grid, 1 for lines and 2 for lines with coordinates, so item 17 is
// checked at 1 and 2, and item 18 at 2 alone.
void CheckGridItems() {
  CheckMenuItemFlag(g_mapMenu, 17, g_gridOption != 0 ? 1 : 0);
  CheckMenuItemFlag(g_mapMenu, 18, g_gridOption == 2 ? 1 : 0);
}

void SetGridOption(int option) {
  g_gridOption = option;
  g_prefs.gridOption = int16_t(option);
}

void ToggleGrid() {
  // Lines can be drawn straight onto the finished map; taking them away needs the map rendered
  // afresh.
  if (g_gridOption == 0) {
    SetGridOption(1);
    DrawUtmGrid();
  } else {
    SetGridOption(0);
    ReRender();
  }
  CheckMenuItemFlag(g_mapMenu, 17, g_gridOption != 0 ? 1 : 0);
  CheckMenuItemFlag(g_mapMenu, 18, 0);
}

// Coordinates imply the grid: from 0 this goes straight to 2, and from 2 it falls back to 1,
// keeping the lines. The step down renders the map again because the labels are already painted
// into it.
void ToggleGridCoordinates() {
  if (g_gridOption == 2) {
    SetGridOption(1);
    ReRender();
  } else {
    SetGridOption(2);
    DrawUtmGrid();
  }
  CheckGridItems();
}

void ToggleScrollBars() {
  const int on = g_showScrollBars != 0 ? 0 : 1;
  // Only the preference is written here; ShowMapScrollBars sets g_showScrollBars and the check
  // mark itself.
  g_prefs.showScrollBars = int16_t(on);
  ShowMapScrollBars(on);
}

void RunLosCheck(int thermal) {
  LosToolFromPoint(thermal);  // the tool holds the bar greyed itself
}

}  // namespace

void CycleSymbolSize() {
  Deselect();
  int size = g_symbolSizeMode + 1;
  if (size > 3) size = 1;
  // The size is left to SetUnitSymbolSet, which keeps the settings it finds so that a sheet
  // that fails to load puts the old size back with the old symbols.
  RepaintMapArea();
  const bool deploymentOpen = WindowPort(WindowId::kDeployment) != nullptr;
  SetUnitSymbolSet(size, deploymentOpen ? 0 : 1, g_symbolStyle);
  // The refresh needs a force number from 1 to FORCE_SLOTS - 1, so it is skipped when
  // g_orderingForce holds anything else.
  if (deploymentOpen && g_orderingForce >= 1 && g_orderingForce < FORCE_SLOTS) {
    Subsystems().refreshDeploymentWindow(g_orderingForce);
  }
  RedrawMapWindow();
}

void CycleSymbolInfo() {
  Deselect();
  int mode = g_symbolInfoMode + 1;
  // The status mode shows what orders the units hold: only while an orders phase runs.
  if (mode == 3 && !g_ordersPhaseRunning) mode = 1;
  // Mode 4 wraps to 1. Outside an orders phase 3 has already become 1, so the cycle there is 1, 2,
  // 1.
  if (mode > 3) mode = 1;
  SetSymbolInfoMode(mode);
  RepaintMapArea();
  InvalidateDeploymentContent();
  RedrawMapWindow();
}

void ToggleSymbolStyle() {
  Deselect();
  SetSymbolInfoMode(2);
  // A style of 1 becomes 0 and any other value becomes 1; the size is passed on unchanged.
  SetUnitSymbolSet(g_symbolSizeMode, 1, g_symbolStyle == 1 ? 0 : 1);
  RepaintMapArea();
  InvalidateDeploymentContent();
  RedrawMapWindow();
}

void ToggleTerrainAnalysis() {
  g_terrainAnalysisView = g_terrainAnalysisView != 0 ? 0 : 1;
  CheckMenuItemFlag(g_mapMenu, 27, g_terrainAnalysisView);
  ReRender();
}

void TogglePlaceNames() {
  // A result of 0 from DrawPlaceNames counts as success; after any other result the names stay off
  // and item 26 unchecked.
  if (g_placeNamesShown != 0) {
    g_placeNamesShown = 0;
  } else if (DrawPlaceNames(0) == 0) {
    g_placeNamesShown = 1;
  }
  CheckMenuItemFlag(g_mapMenu, 26, g_placeNamesShown);
  RenderMapOffscreen();
  DrawMapOverlays();
  RedrawMapWindow();
  PlayResourceSound(kToggleSound);
}

// True when the overlay picture can be drawn; otherwise the player is told which file and why.
static bool OverlayPictureUsable(const FileSpec& spec) {
  std::string why;
  if (KeptMapPicture(spec, &why) != nullptr) return true;
  // The name may fill its array with no terminating zero, so its length is bounded by the array's
  // size.
  const std::string name(spec.name, strnlen(spec.name, sizeof spec.name));
  const std::string text = "The overlay picture " + name + " cannot be shown. " + why;
  ShowAlert(0, 1, 0, 0, kRefusalSound, 0, 0, text.c_str());
  return false;
}

void ViewOrChangeOverlay(int change) {
  const bool chosen = g_overlayPictureSpec.name[0] != '\0';
  // Toggles the stored picture only when one is chosen, change is 0 and Shift is up. Otherwise the
  // file dialog opens, and a picture picked there is switched on once it proves drawable.
  if (change == 0 && !pf::ShiftIsDown() && chosen) {
    // A picture damaged since it was chosen is not switched on: the map stays as it is.
    if (g_overlayShown == 0 && !OverlayPictureUsable(g_overlayPictureSpec)) return;
    g_overlayShown = g_overlayShown != 0 ? 0 : 1;
  } else {
    FileChoice choice;
    ChooseFileToOpen(OPEN_OVERLAY, "", &choice);
    if (choice.chosen == 0) return;
    // A picture that cannot be drawn leaves the overlay shown before (if any) in place.
    if (!OverlayPictureUsable(choice.spec)) return;
    g_overlayPictureSpec = choice.spec;
    g_overlayShown = 1;
  }
  CheckMenuItemFlag(g_mapMenu, 24, g_overlayShown);
  RenderMapOffscreen();
  DrawMapOverlays();
  RedrawMapWindow();
  PlayResourceSound(kToggleSound);
}

void HandleMapMenu(int item) {
  // The case numbers must match the menu's layout, as the same numbers are passed to
  // CheckMenuItemFlag; a number without a case does nothing.
  switch (item) {
    case 1:
      CycleSymbolSize();
      break;
    case 2:
      CycleSymbolInfo();
      break;
    case 3:
      ToggleSymbolStyle();
      break;
    case 5:
      g_frameOwnUnits = g_frameOwnUnits != 0 ? 0 : 1;
      CheckMenuItemFlag(g_mapMenu, 5, g_frameOwnUnits);
      RepaintMapArea();
      break;
    case 6:
      ToggleHideOption(HIDE_TEAMMATES, 6);
      break;
    case 7:
      ToggleHideOption(HIDE_WITH_ORDERS, 7);
      break;
    case 8:
      // With Alt held the item calls UncheckOwnUnits and leaves the hide option and its check mark
      // alone.
      if (pf::AltIsDown()) {
        UncheckOwnUnits();
        if (UnitLabelMode() != 0) RepaintMapArea();
      } else {
        ToggleHideOption(HIDE_WITH_CHECKS, 8);
      }
      break;
    case 9:
      ToggleHideAll();
      break;
    case 11:
      Deselect();
      RepaintMapArea();
      break;
    case 12:
      ToggleViewTerrain();
      break;
    case 13:
      RunLosCheck(0);
      break;
    case 14:
      RunLosCheck(1);
      break;
    case 16:
      ToggleScrollBars();
      break;
    case 17:
      ToggleGrid();
      break;
    case 18:
      ToggleGridCoordinates();
      break;
    case 19:
      Deselect();
      if (g_mapLargerThanScreen != 0) ShowSituationMap();
      break;
    case 23:
      ShowMapLegend();
      break;
    case 24:
      ViewOrChangeOverlay(0);
      break;
    case 25:
      ViewOrChangeOverlay(1);
      break;
    case 26:
      TogglePlaceNames();
      break;
    case 27:
      ToggleTerrainAnalysis();
      break;
    default:
      break;
  }
}
