/*
 * Shows the whole map scaled down in a window of its own, with grid lines and a mark for each
 * visible unit, and shows the map's legend text in a modal list. Opening works out the scale that
 * every later drawing uses; closing keeps the window's place in the preferences for the next
 * opening. The window pointer tells whether the map is open, and drawing and painting do nothing
 * while it is null. The legend is read from a file beside the map, broken into rows and shown
 * until the player closes it.
 */
#include "shell/situation_map.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "gamedata/game_globals.h"
#include "gamedata/ui/map_surface.h"
#include "gamedata/preferences.h"
#include "gamedata/reference_fixups.h"
#include "gamedata/saved_games.h"
#include "gamedata/situation_header.h"
#include "gamedata/terrain_grid.h"
#include "gamedata/terrain_map.h"
#include "gamedata/units.h"
#include "platform/ui/blit.h"
#include "platform/files.h"
#include "platform/ui/menu.h"
#include "platform/ui/window.h"
#include "reports/game_clock.h"
#include "shell/alerts.h"
#include "shell/dialog_utilities.h"
#include "shell/list_scrolling.h"
#include "shell/main_window.h"
#include "shell/map_window.h"
#include "shell/menu_dispatch.h"
#include "shell/menu_states.h"
#include "toolbox/files.h"
#include "toolbox/ui/port_font.h"
#include "toolbox/ui/sprite_sheet.h"
#include "shell/startup.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialog_items.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/menus.h"
#include "toolbox/ui/port_drawing.h"
#include "toolbox/ui/scrolling_list.h"

PortRecord* g_situationMapWindow = nullptr;
// Window pixels per map unit, set by OpenSituationMap before the window is made.
float g_situationMapScale = 1.0f;

namespace {

constexpr int kSituationMapItem = 19;
constexpr int kAlertSound = 13071;
constexpr std::size_t kLegendMaxBytes = 20000;
constexpr std::size_t kLegendRowBreak = 69;
constexpr std::size_t kMaxRow = 255;
constexpr int kMenuBarHeight = 20;

// Situation Map marks of forces 1..8 in the sprite sheet (left, top), 7 x 7.
constexpr int kMarks[8][2] = {{64, 8}, {72, 8},  {72, 16}, {80, 8},
                              {88, 8}, {88, 16}, {80, 16}, {64, 16}};

void CheckMapItem(int flag) {
  if (g_mapMenu) CheckMenuItemFlag(g_mapMenu, kSituationMapItem, flag);
}

void Title(char* out) {
  std::snprintf(out, 256, "Situation Map - ");
  FormatGameClock(out, 0, 0);
  // The turn is shown one higher than g_turn, so 0 reads ( 1 ). The append is limited to what is
  // left of the caller's 256 bytes, which cuts a long scenario name.
  std::string rest = " ( " + std::to_string(g_turn + 1) + " ) - " + g_scenarioName;
  std::strncat(out, rest.c_str(), 255 - std::strlen(out));
}

// Where the Situation Map may lie on the screen: the main window's map area (its client area
// above the status strip and inside the scroll bars), or the screen without a main window.
pf::Rect SituationMapArea() {
  if (g_mainWindow == nullptr || g_mainWindow->window == nullptr) {
    return {g_screenRect.left, g_screenRect.top + kMenuBarHeight, g_screenRect.right,
            g_screenRect.bottom};
  }
  const pf::Rect client = pf::GetClientRect(g_mainWindow->window);
  const pf::Point topLeft = pf::ClientToScreen(g_mainWindow->window, {client.left, client.top});
  const int bars = g_showScrollBars ? SCROLL_BAR_SIZE : 0;
  return {topLeft.x, topLeft.y, topLeft.x + client.Width() - bars,
          topLeft.y + client.Height() - bars - STATUS_STRIP_HEIGHT};
}

void OpenSituationMap() {
  const int mapW = g_mapRect.right - g_mapRect.left;
  const int mapH = g_mapRect.bottom - g_mapRect.top;
  // An empty map rectangle would make the scale below divide by zero.
  if (mapW <= 0 || mapH <= 0) return;
  // The margins of the whole-screen layout, taken inside the map area: the window then neither
  // runs off the screen nor covers the clock and the status strip.
  const pf::Rect area = SituationMapArea();
  // The smaller ratio keeps the map's proportions and fits both ways. An area of 838 x 653 and a
  // map of 2400 x 2400 give 800 / 2400 = 0.33 and 600 / 2400 = 0.25, so the scale is 0.25. The
  // lower limit keeps it positive when the area is smaller than the margins.
  g_situationMapScale = std::max(0.01f, std::min(float(area.Width() - 38) / float(mapW),
                                                 float(area.Height() - 53) / float(mapH)));
  // The 8 is a margin of 4 on each side, the 23 is 19 above and 4 below; DrawSituationMap takes
  // off the same margins, so they must change together. At scale 0.25 a 2400 x 2400 map gives a
  // window of 608 x 623.
  int width = int(std::floor(mapW * g_situationMapScale)) + 8;
  int height = int(std::floor(mapH * g_situationMapScale)) + 23;
  PackedPoint at = g_prefs.situationMapPos;
  // The kept place, moved as little as needed to keep the frame (one pixel round) inside.
  at.h = std::int16_t(std::max<int>(area.left, std::min<int>(at.h, area.right - width - 2)));
  // Should the window be taller than the area, the outer max wins: the top edge with its close
  // boxes stays in view and the bottom runs over.
  at.v = std::int16_t(std::max<int>(area.top, std::min<int>(at.v, area.bottom - height - 2)));
  PortRecord* w = NewMockDialog(DIALOG_PANELLED, width, height, "", &at);
  if (!w) return;
  SetWindowKind(w, WINDOW_KIND_SITUATION_MAP);
  char title[256];
  Title(title);
  ShortRect box = {1, 1, 16, 16};
  w->defaultItem = AddDialogItem(w, 1, &box, "", 0, 0, 1, 0, ITEM_CLOSE_BOX, 0, 0, 10);
  ShortRect right = {1, std::int16_t(width - 16), 16, std::int16_t(width - 1)};
  AddDialogItem(w, 1, &right, "", 0, 0, 1, 0, ITEM_CLOSE_BOX_RIGHT, 0, 0, 10);
  ShortRect band = {0, 0, 18, std::int16_t(width)};
  AddDialogItem(w, 1, &band, title, 0, 0, 1, 0, ITEM_TITLE_BAR, 0, 0, 10);
  // Set before the first drawing, since DrawSituationMap finds its window through this pointer.
  g_situationMapWindow = w;
  ShowWindowNoActivate(w);
  DrawMockDialog(w, 0);
  DrawSituationMap();
  CheckMapItem(1);
}

}  // namespace

void KeepSituationMapPos(PackedPoint topLeft) {
  g_prefs.situationMapPos = topLeft;
}

// Needs an open window, which ShowSituationMap tests for. The place is read before the window is
// disposed of, and the pointer is cleared so that later drawing calls return at once.
void CloseSituationMapWindow() {
  CheckMapItem(0);
  PackedPoint at;
  GetWindowTopLeft(g_situationMapWindow, &at);
  KeepSituationMapPos(at);
  DisposeProgramWindow(g_situationMapWindow);
  g_situationMapWindow = nullptr;
}

void CloseSituationMap() {
  CloseSituationMapWindow();
  RedrawMapWindow();
}

// Switches the window on or off. It opens only for a map larger than the screen, but an open one
// can be closed whatever the map's size.
void ShowSituationMap() {
  if (g_situationMapWindow) {
    CloseSituationMap();
  } else if (g_mapLargerThanScreen) {
    OpenSituationMap();
  }
}

void DrawSituationMap() {
  PortRecord* w = g_situationMapWindow;
  if (!w || !w->dc || !g_mapSurfaceDC) return;
  const float scale = g_situationMapScale;
  ShortRect port = w->portRect;
  pf::Rect content{port.left + 4, port.top + 19, port.right - 4, port.bottom - 4};
  const int mapW = g_mapRect.right - g_mapRect.left;
  const int mapH = g_mapRect.bottom - g_mapRect.top;
  pf::StretchBlit(*w->dc, content, *g_mapSurfaceDC, {0, 0, mapW, mapH}, pf::RasterOp::kCopy,
                  pf::StretchMode::kSmooth);
  pf::DrawContext& dc = *w->dc;
  // Lines stand 100 map units apart. Each is floored from its full distance, so rounding does not
  // add up: at scale 0.256 they lie 2, 27, 53 and 78 pixels from the left edge, the first from
  // floor(11 * 0.256) = 2.
  const int start = int(std::floor(11 * scale));
  for (int k = 0;; ++k) {
    int x = content.left + start + int(std::floor(k * 100 * scale));
    if (x >= content.right) break;
    pf::DrawLine(dc, {x, content.top}, {x, content.bottom});
  }
  for (int k = 0;; ++k) {
    // Horizontal lines are counted upwards from the bottom edge.
    int y = content.bottom - start - int(std::floor(k * 100 * scale));
    if (y <= content.top) break;
    pf::DrawLine(dc, {content.left, y}, {content.right, y});
  }
  // The unit lists are followed only while the references stand as pointers, and the marks need
  // the sprite sheet; otherwise the map and grid are shown without units.
  if (g_refState == REFS_POINTERS && LoadSpriteSheet()) {
    for (int f = 1; f < FORCE_SLOTS; ++f) {
      for (const UnitRecord* u = g_forces[f].units; u; u = u->next) {
        if ((u->state != UNIT_ON_MAP && u->state != UNIT_FIXED_POSITION) ||
            !(u->flags2 & FLAGS2_VISIBLE))
          continue;
        // The offsets are the content's corner (4, 19) less 3, which centres the 7-pixel mark on
        // the unit. At scale 0.25 a unit at h 400, v 200 gets x = 101 and y = 66, so the middle of
        // its mark is at (104, 69).
        int x = int(std::floor(u->position.h * scale)) + 1;
        int y = int(std::floor(u->position.v * scale)) + 16;
        pf::Blit(dc, {x, y, x + 7, y + 7}, *g_spriteSheetDC, {kMarks[f - 1][0], kMarks[f - 1][1]},
                 pf::RasterOp::kCopy);
      }
    }
  }
  // Marks the whole window as painted, so that a drawing made outside a paint leaves no further
  // one waiting.
  if (w->window) pf::ValidateRect(w->window, nullptr);
}

void PaintSituationMapWindow() {
  PortRecord* w = g_situationMapWindow;
  if (!w) return;
  BeginUpdate(w);
  DrawMockDialog(w, 0);
  DrawSituationMap();
  EndUpdate(w);
}

// A carriage return ends a row at once, even an empty one, and takes a newline right after it
// along. Otherwise a row breaks at the first newline, space or slash after it has reached 69
// characters: 70 letters and a space make a row of 71. Text left at the end makes a last row; a
// closing carriage return adds none.
std::vector<std::string> WrapLegendText(const char* text, std::size_t length) {
  std::vector<std::string> rows;
  std::string row;
  for (std::size_t i = 0; i < length; ++i) {
    char c = text[i];
    if (c == '\r') {
      rows.push_back(row);
      row.clear();
      if (i + 1 < length && text[i + 1] == '\n') ++i;
      continue;
    }
    if (row.size() >= kLegendRowBreak && (c == '\n' || c == ' ' || c == '/')) {
      // The breaking character ends the row, unless the row is already full.
      if (row.size() < kMaxRow) row += c;
      rows.push_back(row);
      row.clear();
      continue;
    }
    // A list row holds at most 255 characters: an unbroken run beyond that is cut.
    if (row.size() < kMaxRow) row += c;
  }
  if (!row.empty()) rows.push_back(row);
  return rows;
}

// False only when the file does not open, after the alert. An empty or unreadable file gives true
// with an empty text, and a long one is cut at kLegendMaxBytes.
bool ReadMapLegend(std::string* text) {
  const std::string name = MapSideFileName(g_mapFileSpec.name, "txt");
  const std::string path = std::string(g_mapFileSpec.folder) + name;
  std::string error;
  pf::FileHandle file =
      pf::OpenGameFile(path, pf::kFileRead, pf::FileCreation::kExisting, &error);
  if (!file) {
    std::string message = name + ".   " +
                          "Could not find or open the file.  The file may be missing or damaged." +
                          " " + "Perhaps this map does not have a legend file.";
    const std::string reason = OpenRefusalReason(path, error);
    if (!reason.empty()) message += "  The file cannot be opened: " + reason + ".";
    ShowAlert(0, 0, 0, 0, kAlertSound, 0, 0, message.c_str());
    return false;
  }
  std::int64_t size = pf::FileSize(file);
  std::size_t wanted = size < 0 ? 0 : std::min<std::size_t>(std::size_t(size), kLegendMaxBytes);
  text->assign(wanted, '\0');
  long got = wanted ? pf::ReadFile(file, text->data(), wanted) : 0;
  pf::CloseGameFile(file);
  text->resize(got > 0 ? std::size_t(got) : 0);
  // From here on only carriage returns mark the ends of lines.
  text->erase(std::remove(text->begin(), text->end(), '\n'), text->end());
  return true;
}

void ShowMapLegend() {
  if (g_mapFormat != MAP_FORMAT_DAT && g_mapFormat != MAP_FORMAT_T3) return;
  std::string bytes;
  // Read before the window is made, so a failure shows the alert alone.
  if (!ReadMapLegend(&bytes)) return;
  PortRecord* d = NewMockDialog(DIALOG_TITLED, 490, 420, "", nullptr);
  if (!d) return;
  // Lives until the function returns: the bar is still held during UpdateMenusForState at the end,
  // and the end of the hold puts it back.
  MenusHeldGreyed holdMenus;
  PortRecord* saved = g_currentPort;
  SetCurrentPort(d);
  SetPortFont(3, 10, 0);
  ShortRect box = {1, 1, 16, 16};
  d->defaultItem = AddDialogItem(d, 1, &box, "", 0, 0, 1, 0, ITEM_CLOSE_BOX, 0, 0, 10);
  ShortRect right = {1, 474, 16, 489};
  AddDialogItem(d, 1, &right, "", 0, 0, 1, 0, ITEM_CLOSE_BOX_RIGHT, 0, 0, 10);
  ShortRect band = {0, 0, 18, 490};
  AddDialogItem(d, 1, &band, "Map Legend", 0, 0, 1, 0, ITEM_TITLE_BAR, 0, 0, 10);
  ShortRect listRect = {25, 10, 372, 480};
  DialogItem* item = AddDialogItem(d, 1, &listRect, "", 0, 0, 1, 0, ITEM_LIST, 201, 0, 10);
  ScrollingList* list = item ? item->list : nullptr;
  if (list) {
    int index = 0;
    for (const std::string& row : WrapLegendText(bytes.data(), bytes.size())) {
      SetListRow(row.c_str(), index++, list, nullptr, 0, 0);
    }
    // After the loop index is the number of rows, since rows count from 0.
    SetListScrollRange(list, index);
  }
  ShowWindowNoActivate(d);
  DrawMockDialog(d, 0);
  for (;;) {
    int index = 0;
    std::int32_t id = 0;
    DialogEventStep(1, d, &index, &id, nullptr, 1);
    // Items 1 and 2 are the two close boxes, so these must stay the first two added.
    if (index == HIT_NETWORK_MESSAGE || index == 1 || index == 2) break;
    ServeReadingListHit(d, list, index);
  }
  DisposeProgramWindow(d);
  // The port was noted after the dialog was made and may be the dialog itself, which must not
  // become current again once disposed of.
  SetCurrentPort(saved == d ? nullptr : saved);
  UpdateMenusForState();
}
