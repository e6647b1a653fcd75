// The subsystems' windows and commands as the shell reaches them. The shell owns the map window,
// the menu bar and the event dispatch; the windows of orders, reports, set-up, network and game
// files belong to their folders' ui/, which register here at start-up (each with its own
// Register...Windows, all called by InstallProgramDisplay). The shell calls what is registered and
// includes none of them, so the display's arrows run from a subsystem's ui/ to the shell only.
// What nobody registered does nothing and answers 0, as the engine's null presenter does.
#pragma once

#include <cstdint>

#include "toolbox/geometry.h"

struct PortRecord;
struct UnitRecord;

// Menus whose items a subsystem handles, by their English menu id (MENU_ORDERS, ...).
using MenuHandler = void (*)(int item);
void RegisterMenu(int menu, MenuHandler handler);
// Calls the menu's handler; false when no subsystem registered that menu.
bool RunRegisteredMenu(int menu, int item);

// The subsystems' floating windows the shell routes events to and asks about.
enum class WindowId { kComms, kDeployment, kOrders, kSupport, kReplay, kCount };
struct WindowHandlers {
  PortRecord* (*port)() = nullptr;  // the window while it is open; nullptr while closed
  void (*press)() = nullptr;        // a press in its content (the event in g_event)
  void (*close)() = nullptr;        // a press in its close box
  void (*redraw)() = nullptr;       // an update event
};
void RegisterWindow(WindowId id, const WindowHandlers& handlers);
// The window while open; nullptr while closed or when nobody registered it.
PortRecord* WindowPort(WindowId id);
// True when the window is open and is `port`.
bool IsWindow(WindowId id, const PortRecord* port);
void PressWindow(WindowId id);
void CloseWindow(WindowId id);
void RedrawWindow(WindowId id);

// The answers of the question asked before quitting (askSaveBeforeQuit below).
constexpr int SAVE_BEFORE_QUIT_SAVE = 1;
constexpr int SAVE_BEFORE_QUIT_DONT_SAVE = 2;
constexpr int SAVE_BEFORE_QUIT_CANCEL = 3;

// What else the shell's menus, keys, clicks and map drawing ask of the subsystems' ui/. Each
// starts as a routine that does nothing and answers 0.
struct SubsystemCalls {
  // Game files (gamedata/ui): the File menu's prompts, exchanges and loading.
  int (*confirmQuitOrNewGame)(int quit) = [](int) { return 0; };
  int (*askSaveBeforeQuit)() = [] { return 0; };  // SAVE_BEFORE_QUIT_..., 0 unregistered
  int (*preferencesDialog)() = [] { return 0; };
  int (*sendPbmOrders)(int mode) = [](int) { return 0; };
  int (*receivePbmOrders)() = [] { return 0; };
  void (*importOrderOfBattle)() = [] {};
  int (*exportOrderOfBattle)() = [] { return 0; };
  void (*loadScenario)(int useLast) = [](int) {};

  // Set-up (setup/ui): the About box, the deployment areas on the map picture, the unit
  // under the cursor in the deployment window.
  void (*showAboutScenario)() = [] {};
  void (*frameDeploymentAreas)() = [] {};
  UnitRecord* (*deploymentWindowUnitAtCursor)() = [] { return static_cast<UnitRecord*>(nullptr); };

  // Orders (orders/ui): the deployment window's list, the unit action menu, the unit the orders
  // window shows, the plots on the map and the range circle.
  void (*refreshDeploymentWindow)(int force) = [](int) {};
  void (*unitActionMenu)(PortRecord* window) = [](PortRecord*) {};
  void (*setPendingOrdersUnit)(UnitRecord* unit) = [](UnitRecord*) {};
  UnitRecord* (*ordersWindowUnit)() = [] { return static_cast<UnitRecord*>(nullptr); };
  ShortRect* (*ordersHighlightRect)() = [] { return static_cast<ShortRect*>(nullptr); };
  void (*drawSupportTargetMarkers)(PortRecord* port, int validate) = [](PortRecord*, int) {};
  void (*drawTrpMarkers)(PortRecord* port, int validate) = [](PortRecord*, int) {};
  void (*drawUnitOrderPath)(PortRecord* port, UnitRecord* unit) = [](PortRecord*, UnitRecord*) {};
  void (*drawDirectFireTrpMarker)(PortRecord* port, PackedPoint point) = [](PortRecord*,
                                                                            PackedPoint) {};
  std::int32_t (*rangeCircleRadius)() = [] { return std::int32_t(0); };
  PackedPoint (*rangeCircleCentre)() = [] { return PackedPoint{}; };
  void (*drawRangeCircle)(PackedPoint centre, std::int32_t squaredRadius) = [](PackedPoint,
                                                                               std::int32_t) {};

  // Combat (combat/ui): a wreck on the map.
  void (*drawWreckMarker)(int wreckKind, PackedPoint point) = [](int, PackedPoint) {};

  // Network (network/ui): the Begin Combat with Options dialog, the Communications window's list
  // and message line.
  void (*beginCombatOptionsDialog)(int automatic) = [](int) {};
  void (*forgetCommsList)() = [] {};
  void (*sendChatFromWindow)() = [] {};

  // Reports (reports/ui): the forces' order-of-battle windows (window kinds WINDOW_KIND_OOB +
  // force) and the unit data base they open.
  bool (*oobWindowsOpen)() = [] { return false; };
  void (*redrawOobWindow)(PortRecord* window, int force) = [](PortRecord*, int) {};
  void (*closeOobWindows)() = [] {};
  int (*oobEntryAt)(int force, int x, int y) = [](int, int, int) { return 0; };
  int (*runUnitDataBaseWindow)(int typeId) = [](int) { return 0; };
};

// The table the subsystems fill and the shell calls.
SubsystemCalls& Subsystems();
