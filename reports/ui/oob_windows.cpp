/*
 * Shows one order-of-battle window per force, listing its unit types with the number of elements
 * held. ShowOobReport clears the counts and opens the windows; OpenOobWindow has CountEntries
 * store each count in the tally's work field, then sizes and draws the window. Drawing and
 * OobEntryAt both walk the tally list and skip counts of zero, so an entry's place in the list is
 * its place in the window. CloseOobWindows undoes what opening changed: symbol size, menus and the
 * replay window.
 */
#include "reports/ui/oob_windows.h"

#include <cstring>

#include "combat/unit_tallies.h"
#include "gamedata/game_globals.h"
#include "gamedata/preferences.h"
#include "gamedata/saved_games.h"
#include "gamedata/situation_header.h"
#include "gamedata/support_records.h"
#include "platform/ui/window.h"
#include "gamedata/units.h"
#include "orders/ordering_force.h"
#include "orders/ui/replay_window.h"
#include "reports/game_status_lines.h"
#include "reports/report_builders.h"
#include "setup/seat.h"
#include "shell/menu_states.h"
#include "shell/unit_symbol_sets.h"
#include "shell/unit_symbols.h"
#include "toolbox/texts.h"
#include "toolbox/ui/dialog_items.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/port_drawing.h"
#include "toolbox/ui/port_font.h"
#include "toolbox/ui/ports.h"

int g_oobWindowsOpen = 0;
// Indexed by force number; slot 0 stays unused, and null means that the force has no window open.
PortRecord* g_oobWindows[9] = {};

namespace {

constexpr int kPerColumn = 25;
constexpr int kColumnPitch = 240;

// The ordering force's own report is shown in any case, the others only to a seat that sees enemy
// reports.
bool Shown(int force) {
  return SeesEnemyReports() || force == g_orderingForce;
}

// The shown count of each of the force's tallies: the elements its units hold now.
int CountEntries(int force) {
  int entries = 0;
  for (UnitTally* t = g_unitTallies; t != nullptr; t = t->next) {
    if (t->force != force) continue;
    int count = 0;
    for (const UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
      if (u->typeId == t->typeId && u->force == force) count += u->elements;
    }
    // Stored even when zero, so a type the force has lost drops out of the drawing and of the
    // click lookup.
    t->work = std::int16_t(count);
    if (count > 0) ++entries;
  }
  return entries;
}

// The map's symbols are drawn at size 2 while order-of-battle windows are open. The hold is
// taken as a window opens, keeping the size the player had, and the last close puts that back.
void HoldMediumSymbols() {
  // A second window finds the hold already taken and must not save size 2 over the player's own.
  // If the map is at that size already, nothing is saved and the release does nothing.
  if (g_oobSavedSymbolSize != 0 || g_symbolSizeMode == SYMBOL_SIZE_MEDIUM) return;
  g_oobSavedSymbolSize = g_symbolSizeMode;
  SetUnitSymbolSet(SYMBOL_SIZE_MEDIUM, 1, g_symbolStyle);
}

void ReleaseMediumSymbols() {
  if (g_oobSavedSymbolSize == 0) return;
  const int kept = g_oobSavedSymbolSize;
  g_oobSavedSymbolSize = 0;
  SetUnitSymbolSet(kept, 1, g_symbolStyle);
}

bool AnyOobWindow() {
  for (int f = 1; f < FORCE_SLOTS; ++f) {
    if (g_oobWindows[f] != nullptr) return true;
  }
  return false;
}

}  // namespace

int OobRowHeight() {
  return (g_symbolHeight > 0 ? g_symbolHeight : 16) + 4;
}

// The rectangle is top, left, bottom, right. With rows of 20 pixels, 30 entries need 2 columns and
// 25 rows: 500 wide and 535 high. An empty list still gets one column and one row.
ShortRect OobWindowSize(int entries) {
  const int columns = entries <= 0 ? 1 : (entries + kPerColumn - 1) / kPerColumn;
  const int width = 250 * columns;
  const int rows = entries < kPerColumn ? entries + 1 : kPerColumn;
  const int height = OobRowHeight() * rows + 35;
  return ShortRect{0, 0, std::int16_t(height), std::int16_t(width)};
}

int OobEntryAt(int force, int x, int y) {
  // The clicks keep their own grid, apart from the drawing's: columns split at x 250, 490 and
  // 740, rows of 19 pixels counted from y 27 with the division taken towards zero.
  constexpr int kColumnEnds[] = {250, 490, 740};
  int column = 0;
  while (column < 3 && x >= kColumnEnds[column]) ++column;
  if (column == 3) return 0;
  // A click at x 300, y 70 is in column 1, and 43 / 19 gives 2, so it asks for entry 25 + 2 + 1 =
  // 28. The result is that entry's type id, or 0 when there is none.
  const int wanted = column * kPerColumn + (y - 27) / 19 + 1;
  if (wanted < 1) return 0;
  int seen = 0;
  for (const UnitTally* t = g_unitTallies; t != nullptr; t = t->next) {
    if (t->force != force || t->work <= 0) continue;
    if (++seen == wanted) return t->typeId;
  }
  return 0;
}

void ShowOobReport() {
  if (g_turn == 0) RecountForceStrength(0);
  // OpenOobWindow counts only for forces it may show, so the old counts of the others are cleared
  // here.
  for (UnitTally* t = g_unitTallies; t != nullptr; t = t->next) t->work = 0;
  if (g_perGamePrefs.noEnemyOobReports != 0 && g_replayState == 0 && !SeesEnemyReports() &&
      (g_orderingForce == NO_FORCE || g_orderingForce == 0)) {
    return;
  }
  int opened = 0;
  for (int f = 1; f < FORCE_SLOTS; ++f) opened += OpenOobWindow(f);
  // The menus are disabled only if a window opened, because CloseOobWindows is what brings them
  // back.
  if (opened > 0) DisableMenuBar();
  if (g_replayWindow != nullptr) ShowPortWindow(g_replayWindow, 0);
}

int OpenOobWindow(int force) {
  if (force < 1 || force >= FORCE_SLOTS || !Shown(force)) return 0;
  const int entries = CountEntries(force);
  // Blue and Red get a window even with nothing to list; any other force needs at least one entry.
  if (entries == 0 && force != FORCE_BLUE && force != FORCE_RED) return 0;
  // Only a window that opens switches the map's symbols; the rows are measured at that size.
  HoldMediumSymbols();
  const ShortRect size = OobWindowSize(entries);
  PortRecord* w = NewMockDialog(DIALOG_PANELLED, size.right, size.bottom, "",
                                &g_prefs.oobWindowPos[force]);
  // Other order-of-battle windows may still be open and need size 2, so the hold is dropped only
  // when there are none.
  if (w == nullptr) {
    if (!AnyOobWindow()) ReleaseMediumSymbols();
    return 0;
  }
  g_oobWindowsOpen = 1;
  g_oobWindows[force] = w;
  // The kind carries the force number, so the force can be told from the window alone.
  w->windowKind = WINDOW_KIND_OOB + force;
  PortRecord* saved = SetCurrentPort(w);
  const int width = size.right;
  ShortRect left = {1, 1, 16, 16};
  w->defaultItem = AddDialogItem(w, 1, &left, "", 0, 0, 1, 0, ITEM_CLOSE_BOX, 0, 0, 10);
  ShortRect right = {1, std::int16_t(width - 16), 16, std::int16_t(width - 1)};
  AddDialogItem(w, 1, &right, "", 0, 0, 1, 0, ITEM_CLOSE_BOX_RIGHT, 0, 0, 10);
  char title[256] = {};
  AppendTextById(title, 6049, 0);
  AppendForceColourName(title, force);
  ShortRect band = {0, 0, 18, std::int16_t(width)};
  AddDialogItem(w, 1, &band, title, 0, 0, 1, 0, ITEM_TITLE_BAR, 0, 0, 10);
  ShowWindowNoActivate(w);
  RedrawOobWindow(w, force);
  // If the new window was already the current port, no port is left current instead of going back
  // to it.
  SetCurrentPort(saved == w ? nullptr : saved);
  return 1;
}

void DrawOobWindow(PortRecord* window, int force) {
  if (window == nullptr) return;
  PortRecord* saved = SetCurrentPort(window);
  SetPortFont(3, 10, 0);
  const int rh = OobRowHeight();
  int index = 0;
  for (const UnitTally* t = g_unitTallies; t != nullptr; t = t->next) {
    if (t->force != force || t->work <= 0) continue;
    // With rows of 20 pixels, index 27 falls in column 1 as its third row: x is 250 and line is
    // 75.
    const int column = index / kPerColumn;
    const int k = index % kPerColumn + 1;
    ++index;
    const int line = 15 + k * rh;
    const int x = 10 + column * kColumnPitch;
    // The symbol routines take a unit record, so a temporary one stands for the type.
    // ChooseTypeSymbolImage has to run before its symbolSourceCell is used for drawing.
    UnitRecord scratch{};
    scratch.typeId = t->typeId;
    scratch.typeIndex = std::int16_t(t->typeId - 1000);
    scratch.force = std::uint8_t(force);
    scratch.state = UNIT_ON_MAP;
    scratch.elements = 1;
    scratch.posture = POSTURE_HALTED;
    ChooseTypeSymbolImage(&scratch);
    const int w = g_symbolWidth > 0 ? g_symbolWidth : 16;
    const int h = g_symbolHeight > 0 ? g_symbolHeight : 16;
    const ShortRect dest = {std::int16_t(line - h + 4), std::int16_t(x), std::int16_t(line + 4),
                            std::int16_t(x + w)};
    DrawUnitSymbol(window->dc, &scratch, scratch.symbolSourceCell, dest);
    char count[16] = {};
    AppendNumber(count, t->work);
    MovePenTo(x + 23, line + 5);
    DrawCString(count);
    char name[256] = {};
    LoadText(name, 1000 + t->nameIndex, 0);
    if ((t->typeId == 1401 || t->typeId == 1417 || t->typeId == 1432) &&
        ShowsPistolSuffix(force)) {
      AppendText(name, " ");
      AppendTextById(name, 5620, 0);
    }
    MovePenTo(x + 53, line + 5);
    DrawCString(name);
  }
  SetCurrentPort(saved == window ? nullptr : saved);
}

void RedrawOobWindow(PortRecord* window, int force) {
  if (window == nullptr) return;
  // Served for the window's update events: the update ends here, or it would come back at once.
  BeginUpdate(window);
  // The dialog's own items are painted first, so that the rows land on top of them.
  DrawMockDialog(window, 0);
  DrawOobWindow(window, force);
  EndUpdate(window);
}

void CloseOobWindows() {
  g_oobWindowsOpen = 0;
  for (int f = 1; f < FORCE_SLOTS; ++f) {
    PortRecord* w = g_oobWindows[f];
    if (w == nullptr) continue;
    // The position must be read before the window is disposed of; OpenOobWindow passes the same
    // slot when the force's window is next created.
    GetWindowTopLeft(w, &g_prefs.oobWindowPos[f]);
    // The current port must not be left pointing at a window that is about to go.
    if (g_currentPort == w) SetCurrentPort(nullptr);
    DisposeProgramWindow(w);
    g_oobWindows[f] = nullptr;
  }
  ReleaseMediumSymbols();
  UpdateMenusForState();
  if (g_replayWindow != nullptr) ShowPortWindow(g_replayWindow, 1);
}
