/*
 * Runs the editor from start-up to exit and turns window input into actions. MapToolMain registers
 * the window classes, lets MapToolInit build the window, menus and sprite sheet, then repeats
 * MapToolEventLoopPass until g_quitRequested is set. Each pass puts one event in g_event, and the
 * handlers read it from there. Menu choices and Control shortcuts both become one packed number
 * that MapToolMenuCommand unpacks. What the menus offer follows from g_mapLoaded and the two mode
 * flags, so MapToolUpdateMenus has to run after any of these change.
 */
#include "mapeditor/map_tool_shell.h"

#include <cstdio>

#include "gamedata/game_globals.h"
#include "gamedata/preferences.h"
#include "mapeditor/cursor_readout.h"
#include "mapeditor/map_document.h"
#include "mapeditor/map_tool_dialogs.h"
#include "mapeditor/map_tool_drawing.h"
#include "mapeditor/map_tool_window.h"
#include "mapeditor/map_view.h"
#include "mapeditor/move_cost.h"
#include "mapeditor/terrain_features.h"
#include "platform/files.h"
#include "platform/ui/message.h"
#include "platform/ui/backend.h"
#include "platform/ui/cursor.h"
#include "platform/ui/desktop.h"
#include "platform/ui/documents.h"
#include "platform/ui/menu.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/sound.h"
#include "platform/ui/window.h"
#include "toolbox/files.h"
#include "toolbox/resources.h"
#include "toolbox/texts.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/events.h"
#include "toolbox/ui/main_window_state.h"
#include "toolbox/ui/port_geometry.h"
#include "toolbox/ui/screen_rect.h"
#include "toolbox/ui/sounds.h"

namespace maptool {

MenuHandle g_editMenu = nullptr;
MenuHandle g_viewMenu = nullptr;
// Nonzero while a map is open: it lets the wheel scroll and decides which menu items
// MapToolUpdateMenus enables.
std::int16_t g_mapLoaded = 0;
// Nonzero makes MapToolAskSaveBeforeQuit put its question; at 0 it answers 2 without a dialog.
int g_mapChanged = 0;
int g_cursorReadout = 0;
// 0 is no grid, 1 the grid with View item 2 ticked, 2 the other form of it with items 2 and 3 both
// ticked.
std::uint8_t g_gridOption = 0;
std::int16_t g_terrainAnalysisView = 0;
int g_featuresModeActive = 0;
int g_moveCostModeActive = 0;
int g_showScrollBars = 0;
ShortRect g_viewRect;
ShortRect g_mapBounds;
PackedPoint g_lastReadoutPoint;
pf::ColorRef g_paintColour = kMtRed;

namespace {

// Shared by the wheel and the up and down arrow keys, so both move the map by the same amount;
// positive is down.
constexpr int kWheelStep = 80;

// The four menus in the order of the menu bar.
MenuHandle* const kBarMenus[4] = {&g_fileMenu, &g_editMenu, &g_viewMenu, &g_helpMenu};
// Item counts in the order of kBarMenus. Positions count from 1 and 0 stands for the menu's title,
// so a loop over a whole menu runs from 0 up to and including this number.
constexpr int kMenuItems[4] = {6, 5, 5, 2};

// Finds a menu by comparing handles. The null test matters because before MapToolGetMenus, or
// without a bar, the four handles are null and a null menu would match the first.
int BarPosition(MenuHandle menu) {
  for (int i = 0; i < 4; ++i)
    if (menu && *kBarMenus[i] == menu) return i;
  return -1;
}

pf::Menu MenuBar() {
  return g_mainWindow && g_mainWindow->window ? pf::GetMenu(g_mainWindow->window) : nullptr;
}

// A negative state counts as greyed too, so an item whose state cannot be had is treated as one
// that cannot be chosen.
bool Greyed(int state) {
  return state < 0 || (state & (pf::kMenuGrayed | pf::kMenuDisabled)) != 0;
}

// Packs the menu number into the upper 16 bits and the position into the lower: 202 and 4 give
// 0x00CA0004. MapToolMenuCommand splits it again, and 0 means no command.
std::int32_t Command(int menu, int position) {
  return std::int32_t((std::uint32_t(menu) << 16) | std::uint32_t(position));
}

// A Control key and the item it stands for. The position counts from 1, and the letter is compared
// exactly as written here, in lower case.
struct Shortcut {
  char letter;
  int menu;
  int position;
};
constexpr Shortcut kShortcuts[] = {{'n', MAP_MENU_FILE, 1}, {'o', MAP_MENU_FILE, 2},
                                   {'s', MAP_MENU_FILE, 4}, {'q', MAP_MENU_FILE, 6},
                                   {'t', MAP_MENU_EDIT, 1}, {'m', MAP_MENU_EDIT, 2},
                                   {'r', MAP_MENU_VIEW, 1}};

void ShowCursorShape(const pf::CursorShape& shape) {
  g_customCursor = shape;
  pf::SetCursor(shape);
}

// g_mapPicture again without the lines drawn into it, then the grid when it is shown.
void RebuildPicture() {
  ShowCursorShape(pf::WaitCursor());
  // Grid lines are drawn into the picture itself, so they can be taken out only by loading it
  // afresh; the grid must follow the load or it would be lost.
  MapToolLoadPicture(0, 0);
  if (g_gridOption != 0) DrawUtmGrid();
  InitCursor();
  if (g_mainWindow) pf::InvalidateRect(g_mainWindow->window, nullptr, false);
}

}  // namespace

std::string MapToolProgramFolder() {
  // One byte over the longest path for the NUL, and zeroed so that the result is an empty string
  // if nothing is written. OpenMapToolGuide appends the guide's name directly, with no separator
  // of its own.
  char folder[kMaxPathLength + 1] = {};
  GetProgramFolder(nullptr, folder, sizeof folder);
  return folder;
}

// Stops at the first class that fails and returns 0; MapToolMain then skips MapToolInit and the
// event loop.
int MapToolRegisterClasses() {
  g_language = 1;
  struct Entry {
    const char* name;
    pf::WindowProc procedure;
    unsigned style;
  };
  const Entry classes[4] = {
      {kMainWindowClass, &MapToolWindowProc,
       pf::kClassRedrawOnSize | pf::kClassOwnContext | pf::kClassNoClose},
      {kMockDialogClass, &MapToolDialogWndProc, pf::kClassOwnContext},
      {"ScrollSubWindowClass", &ScrollSubWindowProc, pf::kClassOwnContext},
      {"WInfoWindowClass", &ScrollSubWindowProc, pf::kClassOwnContext},
  };
  for (const Entry& e : classes) {
    pf::WindowClass cls;
    cls.name = e.name;
    cls.procedure = e.procedure;
    cls.style = e.style;
    cls.background = pf::WindowClass::kNoBackground;
    if (!pf::RegisterWindowClass(cls)) return 0;
  }
  return 1;
}

// Leaves g_mainWindow null on failure, which MapToolInit tests. The menu bar goes on before the
// port is measured, because a bar takes height from the client area.
void MapToolCreateMainWindow() {
  char version[16];
  MapToolVersionText(version);
  const std::string title = std::string(MAP_TOOL_TITLE) + " " + version;
  g_mainWindow = MapToolNewMainWindow(title.c_str());
  if (!g_mainWindow) return;
  g_mainWindowDC = g_mainWindow->dc;
  std::string error;
  pf::Menu bar = LoadMenuResource(
      g_programModule, g_language == 2 ? MAP_TOOL_MENU_FRENCH : MAP_TOOL_MENU_ENGLISH, &error);
  if (bar) pf::SetMenu(g_mainWindow->window, bar);
  pf::SetMainWindow(g_mainWindow->window);
  MapToolPortFromClient();
  MapToolUpdateViewRect(nullptr);
}

// Needs the bar that MapToolCreateMainWindow attached, with its submenus in the order of
// kBarMenus. Without a bar all four handles become null.
void MapToolGetMenus() {
  pf::Menu bar = MenuBar();
  for (int i = 0; i < 4; ++i) *kBarMenus[i] = bar ? pf::GetSubMenu(bar, i) : nullptr;
}

// Resets the shared state before anything is made, then builds window, menus, port and sprite
// sheet in that order. A failed window or sprite sheet requests a quit and returns early, so
// MapToolMain's loop never makes a pass.
void MapToolInit() {
  g_brushStyle = 0;
  for (int& shown : g_showMoveCostClass) shown = 0;
  g_language = 1;
  g_featuresModeActive = 0;
  g_moveCostModeActive = 0;
  g_showScrollBars = 0;
  g_cursorReadout = 0;
  g_mapLoaded = 0;
  g_mapChanged = 0;
  g_gridOption = 0;
  g_terrainAnalysisView = 0;
  g_quitRequested = 0;
  g_toolWindowTopLeft = {50, 25};
  g_gridColourTool = 208;
  g_solidGrid = 1;
  const pf::Rect desktop = pf::GetDesktopRect();
  // The fields run top, left, bottom, right, so height comes before width: a desktop 1920 wide and
  // 1080 high gives {0, 0, 1080, 1920}.
  g_screenRect = {0, 0, std::int16_t(desktop.Height()), std::int16_t(desktop.Width())};
  g_mapPicture = nullptr;
  // Must be null before MapToolLoadSpriteSheet, which loads the sheet only when it is not loaded.
  g_mapToolSprites = nullptr;
  g_statusMessage.clear();
  g_lastReadoutPoint = {};
  MapToolCreateMainWindow();
  if (!g_mainWindow) {
    pf::ShowFatalMessage("korvanmap", "the main window cannot be made.");
    MapToolRequestQuit();
    return;
  }
  MapToolGetMenus();
  SetCurrentPort(g_mainWindow);
  g_mainWindow->dc->textColor = kMtBlack;
  g_mainWindow->foreColor = kMtBlack;
  g_mainWindow->backColor = kMtWhite;
  MapToolUpdateViewRect(nullptr);
  ShowWindowNoActivate(g_mainWindow);
  pf::SetActiveWindow(g_mainWindow->window);
  pf::FillRect(*g_mainWindow->dc, ToPfRect(g_mainWindow->portRect), MapToolGrey(192));
  g_paintColour = kMtRed;
  if (MapToolLoadSpriteSheet() != 0) {
    pf::ShowFatalMessage("korvanmap", "the sprite sheet (bitmap " +
                                          std::to_string(MAP_TOOL_SPRITE_SHEET) +
                                          ") cannot be read from " + MAP_TOOL_MODULE_NAME + ".");
    MapToolRequestQuit();
    return;
  }
  MapToolUpdateMenus();
  InitCursor();
}

void MapToolEventLoopPass() {
  const int what = MapToolNextEvent(-1, &g_event, 0, nullptr);
  switch (what) {
    case EVENT_WHEEL_DOWN:
      if (g_mapLoaded) MapToolScrollMapView(1, 0, kWheelStep);
      break;
    case EVENT_WHEEL_UP:
      if (g_mapLoaded) MapToolScrollMapView(1, 0, -kWheelStep);
      break;
    case EVENT_MOUSE_DOWN:
      MapToolMouseDown();
      break;
    case EVENT_KEY_DOWN:
      MapToolKeyDown();
      break;
    case EVENT_UPDATE:
      MapToolUpdateEvent();
      break;
    default:
      break;
  }
  // Runs on every pass, whatever the event was, and before the rest, so the readout is brought up
  // to date before the loop waits.
  MapToolReadoutStep();
  // With nothing to do the loop rests until input comes or a window needs painting.
  if (what == EVENT_NONE) MapToolRest();
}

int MapToolMain() {
  if (!MapToolRegisterClasses()) {
    g_quitRequested = 1;
  } else {
    g_quitRequested = 0;
    MapToolInit();
  }
  while (!g_quitRequested) MapToolEventLoopPass();
  // The grid file may still be open when the loop ends, so it is closed here. The shutdown that
  // follows also runs when registration or MapToolInit failed.
  if (g_mapToolFile) {
    pf::CloseGameFile(g_mapToolFile);
    g_mapToolFile = nullptr;
  }
  MapToolShutdown();
  return 0;
}

// A menu id holds the menu in its hundreds and the position in its last two digits. In language 1,
// id 204 gives 200 + 2 = 202 and position 4; in another language it gives 302 and 4, which
// MapToolMenuCommand treats alike.
std::int32_t MapToolDecodeMenuCommand() {
  const pf::Message& m = g_event.windowMessage;
  const int id = int(m.wParam & 0xFFFF);
  if (id == 0) return 0;
  const int menu = (g_language == 1 ? 200 : 300) + id / 100;
  return Command(menu, id % 100);
}

// Menu choices arrive here too, as a mouse-down whose window part is the menu bar.
void MapToolMouseDown() {
  PortRecord* port = nullptr;
  switch (MapToolFindWindowPart(&port)) {
    case PART_MENU_BAR:
      if (std::int32_t command = MapToolDecodeMenuCommand()) MapToolMenuCommand(command);
      break;
    case PART_CONTENT:
      if (port && port == g_mainWindow) MapToolContentClick();
      break;
    case PART_DRAG:
      MapToolDragWindow(port);
      break;
    default:
      break;
  }
}

// Returns 1 when the click moved or resized the window; any other click in the content just makes
// the click sound and returns 0.
int MapToolContentClick() {
  if (MapToolFrameClick()) return 1;
  PlayResourceSound(MAP_SOUND_CLICK);
  return 0;
}

int MapToolFrameClick() {
  if (!g_mainWindow) return 0;
  // GlobalToLocal works in the current port, so the main window's is made current for the
  // conversion and the caller's is put back at once.
  PortRecord* saved = SetCurrentPort(g_mainWindow);
  PackedPoint p = g_event.where;
  GlobalToLocal(&p);
  SetCurrentPort(saved);
  const ShortRect& port = g_mainWindow->portRect;
  ShortRect band;
  MakeRect(&band, port.left, port.top, port.right, port.top + 10);
  // The modifiers must equal Option exactly; with another modifier held as well, the 10-pixel band
  // at the top does not move the window.
  if (g_event.modifiers == MODIFIER_OPTION && PointInRect(p, band)) {
    OutlineMoveMainWindow();
    return 1;
  }
  ShortRect grow;
  // The grow box is the bottom right 16 by 16 pixels: in a port of 640 by 480 at the origin it
  // starts at 624, 464.
  MakeRect(&grow, port.right - 16, port.bottom - 16, port.right, port.bottom);
  if (PointInRect(p, grow)) {
    GrowMapWindow();
    return 1;
  }
  return 0;
}

void MapToolDragWindow(PortRecord* window) {
  if (window) TrackMoveOutline(window, g_event.where, g_screenRect);
}

// The message carries the port to be painted. Other windows are marked as painted without drawing,
// since an area left invalid would be reported again and again and the loop would not come to
// rest.
void MapToolUpdateEvent() {
  auto* port = reinterpret_cast<PortRecord*>(g_event.message);
  if (port && port == g_mainWindow) {
    MapToolPaintMap();
  } else if (port && port->window) {
    BeginUpdate(port);
    EndUpdate(port);
  } else if (g_event.windowMessage.window) {
    pf::ValidateRect(g_event.windowMessage.window, nullptr);
  }
}

// Any bit above the low byte marks a function key, and that test comes first, so Control with a
// function key still goes to MapToolFunctionKey.
void MapToolKeyDown() {
  const std::intptr_t message = g_event.message;
  if (message & ~std::intptr_t(0xFF)) {
    MapToolFunctionKey(message);
  } else if (g_event.modifiers & MODIFIER_CONTROL) {
    MapToolMenuCommand(MapToolMenuKey(int(message & 0xFF)));
  } else {
    MapToolPlainKey(message);
  }
}

// Returns 1 when the key is taken, 0 when it has no meaning here. The space bar is taken without
// effect.
int MapToolPlainKey(std::intptr_t key) {
  switch (key) {
    case KEY_LEFT_ARROW:
    case KEY_RIGHT_ARROW:
    case KEY_UP_ARROW:
    case KEY_DOWN_ARROW:
      MapToolArrowScroll(int(key));
      MapToolPaintMap();
      return 1;
    case '*':
    case '+':
    case '/':
    case '=':
      MapToolPaintMap();
      return 1;
    case ' ':
      return 1;
    default:
      return 0;
  }
}

// Left and right move by 128, up and down by kWheelStep. Nothing is painted here; MapToolPlainKey
// does that afterwards.
void MapToolArrowScroll(int key) {
  switch (key) {
    case KEY_LEFT_ARROW:
      return MapToolScrollMapView(1, -128, 0);
    case KEY_RIGHT_ARROW:
      return MapToolScrollMapView(1, 128, 0);
    case KEY_UP_ARROW:
      return MapToolScrollMapView(1, 0, -kWheelStep);
    case KEY_DOWN_ARROW:
      return MapToolScrollMapView(1, 0, kWheelStep);
    default:
      return;
  }
}

// Returns 0 for an unknown letter or a greyed item, which MapToolMenuCommand ignores, so a
// shortcut can do no more than the menu could.
std::int32_t MapToolMenuKey(int letter) {
  for (const Shortcut& s : kShortcuts) {
    if (s.letter != letter) continue;
    // Indexing by the difference requires the MAP_MENU_ numbers to be consecutive and in the order
    // of the bar.
    MenuHandle menu = *kBarMenus[s.menu - MAP_MENU_FILE];
    return MapToolItemEnabled(menu, s.position) ? Command(s.menu, s.position) : 0;
  }
  return 0;
}

void MapToolMenuCommand(std::int32_t command) {
  if (command == 0) return;
  const int menu = command >> 16, position = command & 0xFFFF;
  // Both languages' menus, 201 to 204 and 301 to 304, pass and share their last two digits.
  // Numbers between, such as 250, pass too but match no case below.
  if (menu < 201 || menu > 304) return;
  switch (menu % 100) {
    case 1:
      MapToolFileMenu(position);
      break;
    case 2:
      switch (position) {
        case 1:
          RunTerrainFeaturesMode();
          break;
        case 2:
          RunMoveCostMode();
          break;
        case 3:
          EditMapVersionDialog();
          break;
        case 4:
          EditMapUtmDialog();
          break;
        case 5:
          EditMapIdDialog();
          break;
        default:
          break;
      }
      break;
    case 3:
      MapToolViewMenu(position);
      break;
    case 4:
      OpenMapToolGuide(position);
      break;
    default:
      break;
  }
}

void MapToolViewMenu(int position) {
  switch (position) {
    case 1:
      if (g_mainWindow) pf::InvalidateRect(g_mainWindow->window, nullptr, false);
      break;
    case 2:
      if (g_gridOption != 0) {
        // Cleared before the rebuild, because RebuildPicture draws the grid again for any value
        // but 0. Switching on needs no reload, as the lines are simply added to the picture.
        g_gridOption = 0;
        RebuildPicture();
      } else {
        g_gridOption = 1;
        DrawUtmGrid();
      }
      CheckMenuItemFlag(g_viewMenu, 2, g_gridOption != 0);
      CheckMenuItemFlag(g_viewMenu, 3, 0);
      break;
    case 3:
      // Item 3 switches between 2 and 1 and never turns the grid off. From 0 it gives 2, chosen
      // again it gives 1 by way of a fresh picture, and item 2 then leads back to 0.
      if (g_gridOption == 2) {
        g_gridOption = 1;
        RebuildPicture();
      } else {
        g_gridOption = 2;
        DrawUtmGrid();
      }
      CheckMenuItemFlag(g_viewMenu, 2, 1);
      CheckMenuItemFlag(g_viewMenu, 3, g_gridOption == 2);
      break;
    case 4:
      ToggleTerrainAnalysis();
      break;
    case 5:
      ToggleCursorReadout();
      break;
    default:
      break;
  }
}

void ToggleTerrainAnalysis() {
  // Flipped before the rebuild so that the picture is loaded with the new setting in force; the
  // grid, if on, is laid over it again.
  g_terrainAnalysisView = g_terrainAnalysisView ? 0 : 1;
  CheckMenuItemFlag(g_viewMenu, 4, g_terrainAnalysisView);
  RebuildPicture();
}

void ToggleCursorReadout() {
  if (g_cursorReadout) {
    g_cursorReadout = 0;
    // Switching off removes the text left on show; after switching on, the event loop's readout
    // step takes over.
    MapToolClearStatusMessage();
  } else {
    g_cursorReadout = 1;
  }
  PlayResourceSound(MAP_SOUND_READOUT);
  CheckMenuItemFlag(g_viewMenu, 5, g_cursorReadout);
}

void OpenMapToolGuide(int position) {
  if (position != 1) return;
  // The shell's failure is not reported: a missing viewer leaves the editor as it was.
  pf::OpenDocument(MapToolProgramFolder() + MAP_TOOL_GUIDE_NAME);
}

// Position 0 changes the menu's title in the bar, others the item, moved from counting from 1 to
// counting from 0. Callers that change titles must call RedrawMenuBar afterwards; an unknown
// menu's title is left alone.
void MapToolEnableItem(MenuHandle menu, int position, bool enable) {
  const unsigned state = enable ? pf::kMenuEnabled : pf::kMenuGrayed;
  if (position != 0) {
    pf::EnableMenuItem(menu, position - 1, pf::MenuBy::kPosition, state);
    return;
  }
  const int place = BarPosition(menu);
  if (pf::Menu bar = MenuBar(); bar && place >= 0)
    pf::EnableMenuItem(bar, place, pf::MenuBy::kPosition, state);
}

// An item counts as enabled only when its menu's title is enabled too, so greying the titles also
// stops the shortcuts. Position 0 asks about the title alone.
bool MapToolItemEnabled(MenuHandle menu, int position) {
  const int place = BarPosition(menu);
  pf::Menu bar = MenuBar();
  if (!bar || place < 0) return false;
  if (Greyed(pf::GetMenuState(bar, place, pf::MenuBy::kPosition))) return false;
  return position == 0 || !Greyed(pf::GetMenuState(menu, position - 1, pf::MenuBy::kPosition));
}

// Does not redraw the bar; MapToolUpdateMenus does so once it has enabled what applies.
void MapToolGreyAllMenus() {
  for (int i = 0; i < 4; ++i)
    for (int p = 0; p <= kMenuItems[i]; ++p) MapToolEnableItem(*kBarMenus[i], p, false);
}

// Leaves the items' own states as they were. To bring the titles back, MapToolUpdateMenus works
// everything out anew.
void MapToolGreyMenuTitles() {
  for (MenuHandle* menu : kBarMenus) MapToolEnableItem(*menu, 0, false);
  RedrawMenuBar();
}

void MapToolUpdateMenus() {
  if (!g_mainWindow) return;
  // Starts from everything grey, so the lines below need only name what is allowed. File item 6,
  // quit, and the first Help item are allowed in every state.
  MapToolGreyAllMenus();
  const bool editing = g_featuresModeActive || g_moveCostModeActive;
  MapToolEnableItem(g_fileMenu, 0, true);
  MapToolEnableItem(g_fileMenu, 6, true);
  MapToolEnableItem(g_helpMenu, 0, true);
  MapToolEnableItem(g_helpMenu, 1, true);
  // With no map and no mode, File items 1 and 2 are offered. Otherwise File item 4 and the View
  // menu are, and the Edit menu as well unless a mode is running, so one mode cannot be started
  // from the menus inside another.
  if (!editing && !g_mapLoaded) {
    MapToolEnableItem(g_fileMenu, 1, true);
    MapToolEnableItem(g_fileMenu, 2, true);
  } else {
    MapToolEnableItem(g_fileMenu, 4, true);
    for (int p = 0; p <= 5; ++p) MapToolEnableItem(g_viewMenu, p, true);
    if (!editing)
      for (int p = 0; p <= 5; ++p) MapToolEnableItem(g_editMenu, p, true);
  }
  RedrawMenuBar();
  ClearMainWindowTopmost();
}

int MapToolConfirmQuit() {
  return MapToolAskYesNo(200, 70, 4000, 17, "Do you really want to quit? ");
}

// Returns 1 for Save, 2 for No Save or when nothing has changed, 3 for Cancel, and 0 when the
// dialog cannot be made.
int MapToolAskSaveBeforeQuit() {
  if (!g_mapChanged) return 2;
  PortRecord* saved = g_currentPort;
  PortRecord* dialog = MapToolNewDialog(DIALOG_BORDERED, 240, 70, "", nullptr);
  if (!dialog) return 0;
  struct Button {
    const char* fallback;
    int textId;
    int left, right;
    std::int32_t id;
    bool cancels;  // the button Escape presses
  };
  const Button buttons[3] = {{"Save", 15000 + 138, 170, 230, 1, false},
                             {"No Save", 15000 + 139, 100, 160, 1, false},
                             {"Cancel", 6000 + 44, 30, 90, 2, true}};
  for (const Button& b : buttons) {
    char text[kMaxTextLength + 1];
    // The built-in wording goes in first and stands unless LoadTextAt puts another text in its
    // place.
    std::snprintf(text, sizeof text, "%s", b.fallback);
    LoadTextAt(text, b.textId, 0);
    ShortRect rects[3] = {};
    MakeRect(&rects[0], b.left, 40, b.right, 60);
    DialogItem* item =
        MapToolAddDialogItem(dialog, 3, rects, text, 0, 0, 1, 0, ITEM_PUSH_BUTTON, b.id, 0, 0);
    // The first button added, Save, becomes the default if the dialog has none yet.
    if (!dialog->defaultItem) dialog->defaultItem = item;
    if (b.cancels) dialog->cancelItem = item;
  }
  char question[kMaxTextLength + 1] = "Save map work before quitting?";
  LoadTextAt(question, 15000 + 140, 0);
  ShortRect r;
  MakeRect(&r, 10, 10, 230, 30);
  MapToolAddDialogItem(dialog, 1, &r, question, 0, 0, 1, kMtLightYellow, ITEM_STATIC_TEXT, 0, 1,
                       10);
  MapToolShowDialog(dialog, 1);
  int index = 0;
  // The buttons were added before the question, so they are items 1 to 3 in the order of the
  // table; any other index keeps the dialog open.
  while (index < 1 || index > 3) {
    std::int32_t id = 0;
    MapToolDialogEventStep(dialog, &index, &id, nullptr);
  }
  MapToolDisposeDialog(dialog);
  SetCurrentPort(saved);
  MapToolPaintMap();
  return index;
}

// Sets the flag and nothing more: the pass in progress runs to its end, and MapToolMain leaves the
// loop at its next test.
void MapToolRequestQuit() {
  MapToolStopSound();
  g_quitRequested = 1;
}

void MapToolRest() {
  // Once a quit is requested, waiting would hold the loop until some further input came, so the
  // wait is skipped.
  if (!g_quitRequested) pf::IdleWait();
}

void MapToolStopSound() {
  pf::StopSound();
}

// The map's own picture and cells only: what start-up loaded for the whole run (the sprite
// sheet that the tool windows' checks, the no-go digits and the scroll bars' corner are cut
// from) stays, so a map that fails to show leaves the editor whole for the next one.
void MapToolReleaseMap() {
  if (g_mapPicture) {
    DisposeOffscreen(g_mapPicture);
    // Set to null so that a second call, such as the one from MapToolShutdown, does not dispose of
    // the same picture twice.
    g_mapPicture = nullptr;
    g_mapLoaded = 0;
  }
  MapToolFreeGrid();
}

// Frees the map and then the sprite sheet, which MapToolReleaseMap keeps.
void MapToolShutdown() {
  MapToolStopSound();
  MapToolReleaseMap();
  MapToolFreeSpriteSheet();
}

}  // namespace maptool
