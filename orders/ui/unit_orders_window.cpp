// The unit orders window's event loop: map clicks become waypoints, icons queue delayed orders,
// buttons run the unit's commands and keys are shortcuts; every change shows at once on the map
// and in the window. Closing marks the unit as ordered.
#include "orders/ui/unit_orders_window.h"

#include <cstdio>
#include <string>

#include "combat/movement.h"
#include "combat/visibility.h"
#include "gamedata/game_globals.h"
#include "gamedata/order_queue.h"
#include "gamedata/preferences.h"
#include "gamedata/saved_games.h"
#include "gamedata/situation_header.h"
#include "gamedata/unit_life.h"
#include "gamedata/unit_types.h"
#include "gamedata/units.h"
#include "network/net_state.h"
#include "orders/ordering_force.h"
#include "orders/orders_phase.h"
#include "orders/support_rules.h"
#include "orders/ui/order_path_drawing.h"
#include "orders/ui/orders_window_commands.h"
#include "orders/ui/orders_windows.h"
#include "orders/ui/range_circle.h"
#include "orders/ui/support_markers.h"
#include "orders/ui/support_windows.h"
#include "orders/ui/unit_action_menu.h"
#include "orders/unit_operations.h"
#include "orders/unit_orders.h"
#include "platform/ui/message.h"
#include "shell/alerts.h"
#include "shell/los_tool.h"
#include "shell/main_window.h"
#include "shell/map_interaction.h"
#include "shell/map_menu.h"
#include "shell/map_window.h"
#include "shell/menu_dispatch.h"
#include "shell/menu_states.h"
#include "shell/message_lines.h"
#include "shell/unit_hiding.h"
#include "shell/unit_selection.h"
#include "shell/unit_symbols.h"
#include "toolbox/colors.h"
#include "toolbox/sound_ids.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialog_items.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/events.h"
#include "toolbox/ui/menus.h"
#include "toolbox/ui/port_drawing.h"
#include "toolbox/ui/ports.h"
#include "toolbox/ui/sounds.h"
#include "toolbox/ui/window_drags.h"
#include "toolbox/key_codes.h"

// Runs the whole life of one unit's orders window: RunUnitOrdersWindow refuses or diverts the
// unit, builds the window, then turns each hit from DialogEventStep into a waypoint, a queued
// order, a command or a key action. The variables below carry state between that loop and the
// helpers, which find the unit through g_ordersWindowUnit. A change to the queue is followed by a
// new prediction of its end and a new order count. CloseOrdersWindow lowers the running flag, and
// CloseWindow disposes the window once the loop has ended, so a handler can still use the window
// after asking for it to close.
std::uint8_t g_ordersWindowRunning = 0;
int g_newWaypointDirection = ORDER_MOVE;
int g_newWaypointMode = 0;
// Number of queue entries the last map click added: 0 for none, 1 for a move alone, 2 for a
// posture entry with its move. SwitchOrdersWindowUnit reads it to undo the first half of a double
// click.
int g_lastClickAddedWaypoint = 0;
// These flags go back to 1 each time a window is about to be built. The load and unload flags also
// gate the L and U keys in OrdersWindowKey, so a command that changes a button must change its
// flag too.
int g_loadAvailable = 1;
int g_unloadAvailable = 1;
int g_towShown = 1;
int g_releaseShown = 1;
int g_pasteAvailable = 1;
// Set just for the run of GetOrdersFromPickedUnit and cleared right after, so one append does not
// carry over to the next paste.
int g_appendPaste = 0;
std::int16_t g_breachOrdered = 0;
double g_orderedRangeMeters = 0;
std::int16_t g_predictedFacing = 0;
std::int16_t g_predictedPosture = 0;
ShortRect g_orderCountRect;
ShortRect g_rangeThumbRect;

namespace {

// Longest gap between a mouse release and the next press on the map that counts as a double click.
// The test is strict: a release at 1000 and a press at 1150 switch units, while a press at 1183 is
// an ordinary click.
constexpr std::uint32_t kDoubleClickMs = 183;
// Type ids up to and including this one get no orders window; 27 is the first that does.
constexpr int kMarkerTypeLimit = 26;
constexpr int kSymbolInfoStatus = 3;
constexpr int kLabelReach = 200;
constexpr int kLabelHeight = 20;

// Zero means no release has been seen in this window yet, so the first map click can't be taken
// for a double click.
std::uint32_t g_lastMouseUp = 0;
// Whether closing marks the unit as checked. It is set at each opening, and a split clears it.
int g_orderedMark = 1;

bool NetworkGame() {
  return (g_gameMode & MODE_NETWORK) != 0;
}

// A unit the ordering seat may not order: another force's, or another player's in a network
// game (a Find Unit or a network message can name one).
bool NotOursToOrder(const UnitRecord* u) {
  return u->force != g_orderingForce || !SeatCommandsPin(u->pin);
}

void Refuse(const char* text) {
  ShowAlert(1, 0, 0, 0, kSoundRefusal, 0, 0, text);
}

// Stops at the first selected unit it finds. Force slot 0 is not searched.
bool AnySelected() {
  for (int f = 1; f < FORCE_SLOTS; ++f)
    for (UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next)
      if ((u->flags1 & FLAGS1_SELECTED) != 0) return true;
  return false;
}

// Gives the map area of the unit's label, reaching 200 past the symbol's right edge. With fromTop
// it covers the symbol's full height, otherwise the bottom 20: a symbol from 100 to 116 gives 96
// to 116, so the area may start above a low symbol.
ShortRect LabelArea(const UnitRecord* u, int fromTop) {
  const ShortRect& s = u->symbolRect;
  return ShortRect{std::int16_t(fromTop ? s.top : s.bottom - kLabelHeight), s.left, s.bottom,
                   std::int16_t(s.right + kLabelReach)};
}

// Does nothing without a window, so a command that may have lost it can still call this. The
// preview comes after the dialog so that painting the dialog can't cover it.
void RedrawWindow() {
  if (g_ordersWindow == nullptr) return;
  DrawMockDialog(g_ordersWindow, 0);
  DrawOrdersPreview();
}

// Refreshes the window after a queue change but leaves the map alone; callers that move or remove
// markers invalidate those themselves.
void QueueChanged(UnitRecord* u) {
  InvalidatePortRect(g_ordersWindow, &g_orderCountRect);
  PredictQueueEnd(u, 1);
  ShowOrderCount(u);
  RedrawWindow();
}

// Runs a command that opens a window of its own with the orders window out of the way.
template <typename F>
void Aside(F&& command) {
  ShowPortWindow(g_ordersWindow, 0);
  // The map is repainted before the command runs, so the area the hidden window covered is filled
  // in first.
  RedrawMapWindow();
  command();
  // The command may have closed the window or lowered the running flag. Showing the window again
  // then would bring it back just before it is disposed.
  if (g_ordersWindow != nullptr && g_ordersWindowRunning) {
    ShowPortWindow(g_ordersWindow, 1);
    RedrawWindow();
  }
}

void EmptyQueueShown(UnitRecord* u) {
  // The markers are invalidated while the entries still exist; once the queue is empty, nothing in
  // it tells where they were drawn.
  InvalidateOrderMarkers(u, 0);
  ClearAllOrders(u);
  PredictQueueEnd(u, 1);
  ShowOrderCount(u);
}

// Turns an icon's item id into an order at the end of the queue. ItemCommand sends every id it has
// no case for here, so an id missing from this switch must simply return.
void DelayedOrder(UnitRecord* u, int id) {
  int kind = 0;
  switch (id) {
    case 4: kind = ORDER_DESCEND; break;
    case 5: kind = ORDER_POP_SMOKE; break;
    case 6: kind = ORDER_LOAD; break;
    case 7: kind = ORDER_UNLOAD; break;
    case 8: kind = ORDER_PAUSE; break;
    case 9: kind = ORDER_TURN_LEFT; break;
    case 10: kind = ORDER_TURN_RIGHT; break;
    case 11: kind = ORDER_POSTURE_MOVING; break;
    case 12: kind = ORDER_HALT; break;
    case 48: kind = ORDER_LAND; break;
    case 51: kind = ORDER_CLIMB; break;
    default: return;
  }
  if ((kind == ORDER_POSTURE_MOVING || kind == ORDER_HALT) && IsAirUnit(u)) return;
  // Aircraft must be on the ground to load or unload, so those orders face the same test as
  // landing itself. The test uses the last waypoint rather than the present position, because the
  // order takes effect at the end of the queue. A ground unit's load or unload skips it.
  const bool landing = kind == ORDER_LAND || ((kind == ORDER_LOAD || kind == ORDER_UNLOAD) &&
                                              IsAirUnit(u));
  if (landing && CannotLandHere(u, LastWaypoint(u), 1) != 0) return;
  AddUnitOrder(u, kind, 0, 0, 0);
  InvalidateOrderMarkers(u, 1);
  QueueChanged(u);
}

// Carries out one window item, whether it came from a click in the loop or from a shortcut through
// ServeKey. Commands with windows of their own go through Aside, and those that end the window
// only ask for it by way of CloseOrdersWindow.
void ItemCommand(UnitRecord* u, int hit) {
  PortRecord* d = g_ordersWindow;
  switch (hit) {
    case ORDERS_ITEM_UNIT_INFO: {
      // Aside returns nothing, so the result comes back through the capture. A result of -999 asks
      // for the orders window to close as well.
      int result = 0;
      Aside([&] { result = OrdersUnitInfo(u); });
      if (result == -999) CloseOrdersWindow();
      break;
    }
    case ORDERS_ITEM_GET_ORDERS:
    case ORDERS_ITEM_ADD_ORDERS:
      if (!g_pasteAvailable) break;
      // Option held while choosing Get Orders makes it append, just like Add Orders.
      g_appendPaste = hit == ORDERS_ITEM_ADD_ORDERS || (g_event.modifiers & MODIFIER_OPTION) != 0;
      Aside([&] { GetOrdersFromPickedUnit(u); });
      g_appendPaste = 0;
      QueueChanged(u);
      break;
    case ORDERS_ITEM_DEMO:
      if (u->orderCount > 0) RunRouteDemo(u);
      break;
    case ORDERS_ITEM_LOAD:
      Aside([&] { LoadFromOrdersWindow(u); });
      // The unit's state is read instead of a result from the command, so the buttons stay right
      // even if nothing was loaded.
      if ((u->carryState & CARRY_CARRYING) != 0) {
        g_unloadAvailable = 1;
        ShowDialogItem(d, ORDERS_ITEM_UNLOAD, 0);
      }
      if (LoadAboveLimit(u)) g_loadAvailable = 0;
      ShowUnitStatusLine(0, u, 1);
      break;
    case ORDERS_ITEM_UNLOAD:
      Aside([&] { UnloadFromOrdersWindow(u); });
      // While anything is still carried, the buttons and the queue stay as they are. Only an empty
      // carrier swaps Unload for Load and loses its queued orders.
      if ((u->carryState & CARRY_CARRYING) != 0) break;
      HideDialogItem(d, ORDERS_ITEM_UNLOAD, 0);
      ShowDialogItem(d, ORDERS_ITEM_LOAD, 0);
      g_loadAvailable = 1;
      EmptyQueueShown(u);
      break;
    case ORDERS_ITEM_TOW:
      if (TowCommand(u) != 0) {
        ShowDialogItem(d, ORDERS_ITEM_RELEASE, 0);
        g_releaseShown = 1;
        RefreshEngineeringButtons();
      }
      break;
    case ORDERS_ITEM_RELEASE:
      ReleaseTowAsPlayer(u);
      HideDialogItem(d, ORDERS_ITEM_RELEASE, 0);
      g_releaseShown = 0;
      ShowDialogItem(d, ORDERS_ITEM_TOW, 0);
      g_towShown = 1;
      EmptyQueueShown(u);
      break;
    case ORDERS_ITEM_DELETE_LAST:
      if (u->orderCount == 0) break;
      // Invalidated both before and after the deletion: the first call covers the marker about to
      // go, the second the markers as the shorter queue leaves them.
      InvalidateOrderMarkers(u, 1);
      DeleteLastOrder(u);
      InvalidateOrderMarkers(u, 1);
      QueueChanged(u);
      break;
    case ORDERS_ITEM_CLEAR_ALL:
      EmptyQueueShown(u);
      RedrawWindow();
      break;
    case ORDERS_ITEM_SUPPLY: {
      Aside([&] { ResupplyWindow(u); });
      // Resupply may have given the unit smoke charges, so the button can come back, but only with
      // no cooldown running and never for aircraft.
      if (u->smokeCharges > 0 && u->smokeCooldown == 0 && !IsAirUnit(u))
        ShowDialogItem(d, ORDERS_ITEM_SMOKE, 0);
      RefreshEngineeringButtons();
      // A unit with an artillery record closes its window and names itself as the pending unit,
      // the same hand-over SwitchOrdersWindowUnit uses for another unit.
      if (u->artilleryRecord != nullptr) {
        g_pendingOrdersUnit = u;
        CloseOrdersWindow();
      }
      break;
    }
    case ORDERS_ITEM_JOIN: {
      Aside([&] { JoinFromOrdersWindow(u); });
      ClearMessageLines();
      // Joining can change the unit's name and strength and can make a split possible, so the
      // button, the title and the status line are all refreshed.
      if (OrdersItemShown(u, ORDERS_ITEM_SPLIT, 0)) ShowDialogItem(d, ORDERS_ITEM_SPLIT, 0);
      char title[256];
      FormatUnitTitle(u, title, 1);
      SetItemText(d, 0, 3, title);
      ShowUnitStatusLine(0, u, 1);
      break;
    }
    case ORDERS_ITEM_SPLIT:
      // The landing test uses the present position, unlike the one for queued orders, because a
      // split happens at once.
      if (IsAirUnit(u) && (u->carryState & CARRY_CARRYING) != 0 &&
          CannotLandHere(u, u->position, 1) != 0)
        break;
      // Cleared before the window closes, so CloseWindow neither checks the unit nor hides its
      // symbol after a split.
      g_orderedMark = 0;
      SplitFromOrdersWindow(u);
      CloseOrdersWindow();
      InvalidateUnitInPort(u, g_mainWindow);
      RedrawMapWindow();
      break;
    case ORDERS_ITEM_SOP:
      Aside([&] { SopDialog(u); });
      break;
    case ORDERS_ITEM_ROE:
      Aside([&] { RulesOfEngagementDialog(u); });
      UpdateFireControlStates(u);
      break;
    case ORDERS_ITEM_PRIORITY_UNIT:
    case ORDERS_ITEM_PRIORITY_TYPE:
    case ORDERS_ITEM_PRIORITY_DFTRP:
      Aside([&] { TargetPrioritiesDialog(u, hit); });
      UpdateFireControlStates(u);
      ShowUnitStatusLine(0, u, 1);
      break;
    case ORDERS_ITEM_ROUTE_TIMES:
      ShowWaypointTimes(u);
      break;
    case ORDERS_ITEM_INDIRECT_FIRE:
      if (u->artilleryRecord == nullptr) break;
      g_artilleryWindowUnit = u;
      CloseOrdersWindow();
      g_supportWindowRequest = SUPPORT_WINDOW_ARTILLERY;
      break;
    case ORDERS_ITEM_NAME_UNIT: {
      PackedPoint at;
      // The window's corner is read before Aside hides the window, and is handed to the naming
      // dialog.
      GetWindowTopLeft(d, &at);
      Aside([&] { NameUnitDialog(u, at); });
      RedrawMapWindow();
      char title[256];
      FormatUnitTitle(u, title, 1);
      SetItemText(d, 0, 3, title);
      InvalItem(FindItemByIndex(d, 3));
      break;
    }
    case ORDERS_ITEM_LOS:
      LosToolFromUnit(u);
      break;
    case ORDERS_ITEM_RANGE_CIRCLES:
      ShowRangeCircles();
      break;
    case ORDERS_ITEM_RANGE_TRACK:
      TrackRangeSlider();
      // A range dragged down to zero leaves the unit nothing to engage, so its targets are dropped
      // too.
      if (u->engagementRange <= 0) ClearUnitTargets(u);
      break;
    case ORDERS_ITEM_RANGE_ZERO:
    case ORDERS_ITEM_WEAPON_RANGE:
    case ORDERS_ITEM_RANGE_FIELD:
    case ORDERS_ITEM_ALL:
      RangeItemCommand(hit);
      break;
    case ORDERS_ITEM_DIRECTION:
      SetMoveDirection(0);
      break;
    case ORDERS_ITEM_ALTITUDE:
      ChangeAltitude(0);
      break;
    // The engineering buttons follow the queue (ShowOrderCount): a button whose work is queued
    // goes, however the order came, and comes back when the entry leaves the queue.
    case ORDERS_ITEM_BUILD_MINEFIELD:
      BuildMinefieldOrder();
      QueueChanged(u);
      break;
    case ORDERS_ITEM_DEPLOY_BRIDGE:
      DeployBridgeOrder();
      QueueChanged(u);
      break;
    case ORDERS_ITEM_RECOVER_BRIDGE:
      RecoverBridgeOrder();
      QueueChanged(u);
      break;
    case ORDERS_ITEM_LINE_CHARGE:
      LineChargeOrder();
      QueueChanged(u);
      break;
    case ORDERS_ITEM_BREACH:
      // This button is a toggle. If the unit is already working, a click cancels the work, forgets
      // the site and restores the caption; otherwise it orders a breach, and the queue display is
      // refreshed only when that returns 0.
      if ((u->flags3 & FLAGS3_WORKING) != 0) {
        u->flags3 &= std::uint16_t(~FLAGS3_WORKING);
        u->workSite = PackedPoint{};
        SetItemText(d, hit, 0, "Breach Obstacle");
        InvalItem(FindDialogItem(d, hit));
      } else if (BreachObstacleOrder() == 0) {
        QueueChanged(u);
      }
      break;
    case ORDERS_ITEM_DISARM:
      DisarmBombOrder();
      QueueChanged(u);
      break;
    default:
      DelayedOrder(u, hit);
      break;
  }
}

void ServeKey(UnitRecord* u) {
  // The low byte of the message holds the character and the bits above it hold the key code, which
  // is tested further down.
  const int c = int(g_event.message & 0xFF);
  // A key with Control is a menu shortcut here as everywhere else: Ctrl+S saves, never splits.
  if ((g_event.modifiers & MODIFIER_CONTROL) != 0) {
    // Key code 195 is looked up as 'v'. The return below is taken even when no menu command
    // matches, so a Control key never reaches the window's own shortcuts.
    if (const std::int32_t command =
            MenuKeyEquivalent(KeyCodeOf(g_event.message) == 195 ? 'v' : c)) {
      DispatchMenuCommand(command);
    }
    return;
  }
  // General plain keys come first, then the window's shortcuts, then function keys. From
  // OrdersWindowKey, 1 means close and 0 means there is no item to run.
  if (HandlePlainKey(c) != 0) return;
  const int item = OrdersWindowKey(c);
  if (item == 1) {
    CloseOrdersWindow();
  } else if (item != 0) {
    ItemCommand(u, item);
  } else if ((g_event.message >> 8) != 0) {
    HandleFunctionKey(g_event.message);
  }
}

// The item under the click decides the menu; a click on no item offers Close. Popup choices count
// from 1, and 0 means nothing was chosen.
void ControlClick() {
  DialogItem* item = g_lastHitItem;
  const int id = item != nullptr ? item->id : 0;
  if (id == ORDERS_ITEM_DIRECTION) {
    const char texts[2][64] = {"Forward", "Reverse"};
    const int choice = ShowPopupMenu(2, texts, 0);
    if (choice != 0) SetMoveDirection(choice == 1 ? ORDER_MOVE : ORDER_MOVE_REVERSE);
  } else if (id == ORDERS_ITEM_ALTITUDE) {
    ChangeAltitude(1);
  } else if (item == nullptr) {
    const char texts[1][64] = {"Close"};
    if (ShowPopupMenu(1, texts, 0) == 1) CloseOrdersWindow();
  }
}

void OpenWindow() {
  g_appendPaste = 0;
  g_rangeCircleRadius = 0;
  InvalidateMessageArea();
}

// Undoes what the window changed on the map, marks the unit, then disposes the window. On a quit
// the map and marking work is skipped, but the shared pointers are still cleared and the window
// still goes.
void CloseWindow(UnitRecord* unit, PortRecord* savedPort, std::int32_t plotTrps,
                 std::int32_t plotFireSupport) {
  // Queue entries count from 1, so orders[1] is the first to be carried out and its mode becomes
  // the unit's current one.
  unit->currentMoveMode() = unit->orderCount > 0 ? unit->orders[1].mode : 0;
  const bool artillery = (unit->classFlags & CLASS_INDIRECT_FIRE) != 0;
  if (!g_quitRequested) {
    InvalidateOrderMarkers(unit, 0);
    if (unit->dfTrpRadius != 0) InvalidateDirectFireTrpMarker(unit->dfTrpPoint);
    // Compared before the saved value is put back. If the window had switched the TRP plot, the
    // whole map must be redrawn.
    if (g_plotTrps != plotTrps) InvalidateMapRect(nullptr);
    g_plotFireSupport = plotFireSupport;
    g_plotTrps = plotTrps;
    InvalidateUnitInPort(unit, g_mainWindow);
  }
  g_ordersWindowUnit = nullptr;
  g_selectedArtillery = nullptr;
  if (!g_quitRequested) {
    if (artillery) {
      // This tests the restored setting: with fire support no longer plotted, the support marker
      // areas are brought up to date; otherwise only this unit's own marker needs repainting.
      if (!g_plotFireSupport) UpdateSupportMarkerRects(0);
      else if (unit->artilleryRecord != nullptr) InvalidateMapRect(&unit->artilleryRecord->markerRect);
    }
    if (g_orderedMark) unit->flags1 |= FLAGS1_CHECKED;
    if (g_symbolInfoMode == kSymbolInfoStatus) {
      ChooseUnitSymbolImage(unit);
      DrawUnitOnMap(unit);
    }
    // The checks filter hides the unit whatever its queue, since it was checked just above. The
    // orders filter hides it only if the queue isn't empty.
    if (g_orderedMark && UnitHidingOn()) {
      if (((g_mapHideBits & HIDE_WITH_ORDERS) != 0 && unit->orderCount > 0) ||
          (g_mapHideBits & HIDE_WITH_CHECKS) != 0)
        HideUnitSymbol(unit, 0);
    }
    InvalidateUnitInPort(unit, g_mainWindow);
    InvalidateMessageArea();
  }
  g_rangeCircleRadius = 0;
  // The current port is moved off the window before it is disposed, so later drawing can't go to a
  // window that no longer exists.
  SetCurrentPort(savedPort == g_ordersWindow ? nullptr : savedPort);
  if (g_ordersWindow != nullptr) DisposeProgramWindow(g_ordersWindow);
  // RunUnitOrdersWindow refuses to start while this pointer is set, so clearing it lets the next
  // window open.
  g_ordersWindow = nullptr;
  RedrawMapWindow();
  UpdateMenusForState();
  ClearMessageLines();
}

}  // namespace

// Opens the window for a unit and returns only when it has closed. The early returns build
// nothing: some turn the request down, and items with a window of their own are sent to that
// instead. Marker types leave after OpenWindow has reset its state.
void RunUnitOrdersWindow(UnitRecord* unit) {
  if (unit == nullptr || g_ordersWindow != nullptr) return;
  if (NetworkGame() && g_remoteCombatRunning) {
    // Dropping the pending unit keeps a refused request from staying queued.
    g_pendingOrdersUnit = nullptr;
    Refuse("Waiting for the combat/movement phase to finish on other computers.");
    return;
  }
  if (PlayerAccessBlocked()) {
    g_pendingOrdersUnit = nullptr;
    return;
  }
  if (NotOursToOrder(unit)) return;
  // Asked before any item window: an explosive item's clock must not change once the orders
  // of a play-by-mail or network turn are final.
  if ((NetworkGame() || (g_gameMode & MODE_PBM) != 0) && OrdersLocked(0)) return;
  if (IsExplosiveItemType(unit->typeId)) {
    ExplosiveItemWindow(unit, 0);
    return;
  }
  if (IsInstallableItemType(unit->typeId)) {
    InstallItemWindow(unit);
    return;
  }
  if (unit->typeId == LOGISTICS_PACKAGE_TYPE) {
    LogisticsPackageWindow(unit, 0);
    return;
  }
  OpenWindow();
  if (unit->typeId <= kMarkerTypeLimit) return;

  // A copy is grown, so the unit's own frame keeps its size.
  ShortRect frame = unit->frameRect;
  GrowRect(&frame, 2, 2);
  InvalidateMapRect(&frame);
  if (AnySelected()) DeselectAllUnits();
  PortRecord* savedPort = g_currentPort;
  g_towShown = g_pasteAvailable = g_unloadAvailable = g_loadAvailable = g_releaseShown = 1;
  g_unsavedChanges = 1;
  g_lastClickAddedWaypoint = 0;
  g_breachOrdered = 0;
  g_currentUnit = nullptr;
  g_newWaypointDirection = ORDER_MOVE;
  g_ordersWindowRunning = 1;
  g_ordersWindowUnit = unit;
  // New waypoints carry on in the move mode the queue ends with.
  g_newWaypointMode = LastMoveMode(unit);
  // Kept here because an indirect fire unit turns both plots on below; CloseWindow gets these
  // values to put back.
  const std::int32_t plotTrps = g_plotTrps, plotFireSupport = g_plotFireSupport;
  g_orderedMark = 1;
  g_lastMouseUp = 0;

  ShowUnitStatusLine(0, unit, 1);
  g_ordersWindow = BuildUnitOrdersWindow(unit);
  MarkOrderWindow(g_ordersWindow);
  // CloseWindow isn't run on this path, so the unit and the running flag are reset here.
  if (g_ordersWindow == nullptr) {
    g_ordersWindowUnit = nullptr;
    g_ordersWindowRunning = 0;
    return;
  }
  PredictQueueEnd(unit, 0);
  DialogShowHook(0);
  ShowWindowNoActivate(g_ordersWindow);
  DialogShowHook(-1);
  SetRangeSlider(0, 0, 0);
  RedrawWindow();
  if (unit->dfTrpRadius != 0) DrawDirectFireTrpMarker(g_mainWindow, unit->dfTrpPoint);
  UpdateMenusForState();
  InvalidateOrderMarkers(unit, 0);
  if (UnitLabelMode() != 0) {
    ShortRect label = LabelArea(unit, unit->symbolRect.bottom - unit->symbolRect.top > 20);
    InvalidateMapRect(&label);
  }
  // An indirect fire unit shows fire support and TRPs while its window is open, whatever the
  // player's plot settings were.
  if ((unit->classFlags & CLASS_INDIRECT_FIRE) != 0) {
    g_selectedArtillery = unit->artilleryRecord;
    g_plotFireSupport = 1;
    g_plotTrps = 1;
    DrawSupportTargetMarkers(g_mainWindow, 1);
    DrawTrpMarkers(g_mainWindow, 1);
  }

  while (g_ordersWindowRunning && !g_quitRequested && g_ordersWindow != nullptr) {
    int index = 0;
    std::int32_t id = 0;
    DialogEventStep(1, g_ordersWindow, &index, &id, nullptr, 1);
    // Handling an event can take the window away, so the pointer is checked again before the hit
    // is used.
    if (g_ordersWindow == nullptr) break;
    // The first three items go by position; later ones go by id when they have one. Index 9 with
    // id 48 gives 48, while index 2 stays 2 whatever its id.
    const int hit = (index > 3 && id != 0) ? id : index;
    switch (hit) {
      case 0:
        break;
      case HIT_NETWORK_MESSAGE:
      case 1:
        CloseOrdersWindow();
        break;
      case HIT_UNHANDLED_KEY:
      case HIT_UP_ARROW:
      case HIT_DOWN_ARROW:
        ServeKey(unit);
        break;
      case HIT_CONTROL_CLICK:
        ControlClick();
        break;
      case HIT_MOUSE_UP:
        g_lastMouseUp = g_event.when;
        break;
      case HIT_UPDATE_DIALOG:
        DrawOrdersPreview();
        break;
      case HIT_CLICK_MAIN_WINDOW:
        // The first click of a double click has already added its waypoint by now, and
        // SwitchOrdersWindowUnit takes it back.
        if (g_lastMouseUp != 0 && g_event.when - g_lastMouseUp < kDoubleClickMs) {
          SwitchOrdersWindowUnit();
        } else if (HandleGrowBoxClick() == 0) {
          // Reset first because AddWaypointAtClick has early returns that leave the count alone.
          // Without this, a refused click would keep the count of an earlier one.
          g_lastClickAddedWaypoint = 0;
          AddWaypointAtClick();
        }
        break;
      case HIT_TITLE_DRAG: {
        HandleWindowDrag(g_ordersWindow);
        RedrawWindow();
        PackedPoint at;
        GetWindowTopLeft(g_ordersWindow, &at);
        // The dragged position goes into the preferences, so it outlives this window.
        g_prefs.dialogWindowPos = at;
        break;
      }
      // These hits need no action, but they must be named here or they would fall through to
      // ItemCommand as item ids.
      case 2:
      case 3:
      case HIT_UPDATE_MAIN_WINDOW:
      case HIT_CLICK_OUTSIDE_ITEMS:
        break;
      default:
        ItemCommand(unit, hit);
        break;
    }
  }
  CloseWindow(unit, savedPort, plotTrps, plotFireSupport);
}

void WaitForMouseUp() {
  // What was drawn for the press stays on show: the paint it leaves pending comes after.
  while (LeftButtonDown()) pf::WaitForInput();
}

// Adds the clicked map point to the queue. The refusals come before anything changes: no own
// speed, immobilised, outside the view, then a full queue.
void AddWaypointAtClick() {
  UnitRecord* u = g_ordersWindowUnit;
  if (u == nullptr) return;
  // With fire support plotted, an Option click is a request for a support window and never adds a
  // waypoint.
  if (g_plotFireSupport && (g_event.modifiers & MODIFIER_OPTION) != 0) {
    if (OpenSupportWindowAtCursor() != 0 && g_pendingOrdersUnit != u) CloseOrdersWindow();
    return;
  }
  const UnitTypeRecord* type = UnitTypeOf(u->typeId);
  if (type == nullptr || type->speed == 0.0f) {
    Refuse("Unit can't move under own power.");
    return;
  }
  if (IsImmobilized(u)) {
    Refuse("Unit can't move due to damage.");
    return;
  }
  const PackedPoint point = EventMapPoint();
  if (!PointInRect(point, g_viewRect)) {
    PlayResourceSound(kSoundClick);
    return;
  }
  if (u->orderCount >= MAX_ORDERS) {
    // With a full queue, a click on one of the force's own visible units stays silent, since such
    // a click can also begin a double click that switches units.
    if (ClickHitsOwnUnit(u->force, point) == 0) PlayResourceSound(kSoundRefusal);
    return;
  }
  // Shift reverses only this one waypoint, and only when it is the sole modifier, because this is
  // an equality test and not a mask.
  const bool reverse = g_newWaypointDirection == ORDER_MOVE_REVERSE ||
                       g_event.modifiers == MODIFIER_SHIFT;
  InvalidateOrderMarkers(u, 1);
  // The count added (posture and move, or the move alone) says what a double click takes back.
  g_lastClickAddedWaypoint = AddWaypointOrders(u, point, reverse ? 1 : 0, g_newWaypointMode);
  InvalidateOrderMarkers(u, 1);
  PredictQueueEnd(u, 1);
  ShowOrderCount(u);
  InvalidatePortRect(g_ordersWindow, &g_orderCountRect);
  DrawOrdersPreview();
}

namespace {

// What stopped the unit, and whether only its waypoint went.
const char* StopReasonText(int reason, bool* waypointOnly) {
  *waypointOnly = false;
  // The obstacle and blocked reasons share their wording but not their effect: only the obstacle
  // one reports that just the waypoint was lost. An unknown reason counts as losing all orders.
  switch (reason) {
    case ORDERS_STOPPED_NO_GO:
      return "can't enter the ground ahead (no-go terrain)";
    case ORDERS_STOPPED_WATER:
      return "can't cross the water ahead: no bridge there holds it";
    case ORDERS_STOPPED_TERRAIN:
      return "can't cross the ground ahead";
    case ORDERS_STOPPED_OBSTACLE:
      *waypointOnly = true;
      return "can't pass the obstacle ahead";
    case ORDERS_STOPPED_BLOCKED:
      return "can't pass the obstacle ahead";
    case ORDERS_STOPPED_BRIDGE:
      return "can't cross: the bridge ahead can't hold its weight";
    default:
      return "can't take the next step of its route";
  }
}

// The text has no closing full stop, because one caller ends a sentence with it and the other may
// continue it in a list.
std::string StoppedUnitText(UnitRecord* unit, const char* why) {
  char title[256] = {};
  FormatUnitTitle(unit, title, 1);
  return std::string(title) + " " + why;
}

}  // namespace

// Tells the player why a unit stopped. If that unit's window is open, an alert is shown and the
// window is refreshed, since its queue has changed; otherwise the text goes to the message lines.
void ShowOrdersStopped(UnitRecord* unit, int reason) {
  if (unit == nullptr) return;
  bool waypointOnly = false;
  const char* why = StopReasonText(reason, &waypointOnly);
  const std::string first = StoppedUnitText(unit, why) + ".";
  const char* second = waypointOnly ? "Its waypoint was dropped." : "Its orders were dropped.";
  if (unit == g_ordersWindowUnit && g_ordersWindow != nullptr) {
    Refuse((first + " " + second).c_str());
    InvalidatePortRect(g_ordersWindow, &g_orderCountRect);
    RedrawWindow();
    return;
  }
  SetMessageLines(1, 0, 0, 0, 0, first.c_str(), second);
}

// Puts several stops on one line. A count of 1 gives two full sentences; with more, each unit gets
// a short ending such as ", orders dropped" and the parts are joined by semicolons. Null units are
// skipped, but the count passed in still picks the wording.
void ShowKeptOrdersStops(UnitRecord* const* units, const int* reasons, int count) {
  std::string line;
  for (int i = 0; i < count; ++i) {
    if (units[i] == nullptr) continue;
    bool waypointOnly = false;
    const char* why = StopReasonText(reasons[i], &waypointOnly);
    if (!line.empty()) line += "; ";
    line += StoppedUnitText(units[i], why);
    line += count == 1 ? (waypointOnly ? ". Its waypoint was dropped." : ". Its orders were dropped.")
                       : (waypointOnly ? ", waypoint dropped" : ", orders dropped");
  }
  if (line.empty()) return;
  if (count > 1) line += ".";
  // The line holds 255 characters; a longer list ends in an ellipsis.
  if (line.size() > 255) line = line.substr(0, 252) + "...";
  SetMessageLine2(1, 0, 0, line.c_str());
}

// Hands the window over to the unit under the cursor. Nothing happens over empty map, over the
// same unit, or over one this seat may not order.
void SwitchOrdersWindowUnit() {
  UnitRecord* u = g_ordersWindowUnit;
  int stacked = 0;
  UnitRecord* other = UnitUnderCursor(&stacked);
  if (u == nullptr || other == nullptr || other == u || NotOursToOrder(other)) return;
  // The last entry must still be a move, so an order of another kind queued since the click is not
  // removed.
  if (g_lastClickAddedWaypoint && u->orderCount > 0 &&
      IsMoveOrderKind(u->orders[u->orderCount].kind)) {
    InvalidateOrderMarkers(u, 1);
    DeleteLastOrder(u);
    // Only the entries the first click added go: the posture entry in front of its move.
    if (g_lastClickAddedWaypoint == 2 && u->orderCount > 0 &&
        u->orders[u->orderCount].kind == ORDER_POSTURE_MOVING)
      DeleteLastOrder(u);
  }
  // The new unit is recorded as pending and the close is only requested; the current loop has to
  // finish before another window can open.
  g_pendingOrdersUnit = other;
  CloseOrdersWindow();
}

// Maps a plain key to an item id, with 1 for close and 0 for nothing. An unavailable load or
// unload, like ';', gives 0 at once and is not looked up in the menus.
int OrdersWindowKey(int c) {
  if (c == 195) c = 'v';
  switch (c) {
    case 'w': case 'W': return 1;
    case '-': return ORDERS_ITEM_DELETE_LAST;
    case 'x': case 'X': return ORDERS_ITEM_CLEAR_ALL;
    case 'd': case 'D': return ORDERS_ITEM_DEMO;
    case 'i': case 'I': return ORDERS_ITEM_UNIT_INFO;
    case 'j': case 'J': return ORDERS_ITEM_JOIN;
    case 's': case 'S': return ORDERS_ITEM_SPLIT;
    case 'l': case 'L': return g_loadAvailable ? ORDERS_ITEM_LOAD : 0;
    case 'u': case 'U': return g_unloadAvailable ? ORDERS_ITEM_UNLOAD : 0;
    case ';': return 0;
    default:
      break;
  }
  // A key the window doesn't use may still be a menu shortcut without Control. It is run here, and
  // 0 tells the caller there is no item left to handle.
  if (const std::int32_t command = MenuKeyEquivalent(c)) DispatchMenuCommand(command);
  return 0;
}

// Works out the facing and posture the unit will have once its queue is done. It reads the queue
// afresh, so call it after the change and not before.
void PredictQueueEnd(UnitRecord* unit, int invalidate) {
  if (invalidate != 0 && g_ordersWindow != nullptr)
    InvalidatePortRect(g_ordersWindow, &g_orderCountRect);
  const QueueEnd end = PredictQueueEndOf(unit);
  g_predictedFacing = std::int16_t(end.facing);
  g_predictedPosture = std::int16_t(end.posture);
}

void CloseOrdersWindow() {
  ClearMessageLines();
  g_ordersWindowRunning = 0;
  if ((g_gameMode & MODE_HOT_SEAT) != 0) {
    DisableMenuItemAt(g_combatMenu, 0);
    RedrawMenuBar();
  }
}

// Every change to the window's unit's queue ends here, whichever command, paste or pick made it.
void ShowOrderCount(UnitRecord* unit) {
  if (g_ordersWindow == nullptr) return;
  char text[16];
  std::snprintf(text, sizeof text, "%d", unit->orderCount);
  SetItemText(g_ordersWindow, ORDERS_ITEM_COUNT, 0, text);
  InvalidatePortRect(g_ordersWindow, &g_orderCountRect);
  // The buttons describe the window's own unit, so a count shown for a different unit must not
  // change them.
  if (unit == g_ordersWindowUnit) RefreshEngineeringButtons();
}

// Returns 1 if the point lies on the symbol of a visible unit of that force that is on the map.
// The range check guards the index into g_forces.
int ClickHitsOwnUnit(int force, PackedPoint point) {
  if (force < 1 || force >= FORCE_SLOTS) return 0;
  for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next)
    if ((u->flags2 & FLAGS2_VISIBLE) != 0 && u->state != UNIT_OFF_MAP &&
        PointInRect(point, u->symbolRect))
      return 1;
  return 0;
}

void ChangeAltitude(int popup) {
  UnitRecord* u = g_ordersWindowUnit;
  PortRecord* d = g_ordersWindow;
  if (u == nullptr || d == nullptr) return;
  static const char kTexts[3][64] = {"Landed", "Nap of the Earth", "Medium Altitude"};
  int choice = 0;
  // The popup counts from 1, so 0 for no choice becomes -1 and leaves. A plain click steps on and
  // wraps: from 2, Medium Altitude, (2 + 1) % 3 gives 0, Landed.
  if (popup != 0) {
    choice = ShowPopupMenu(3, kTexts, 0) - 1;
    if (choice < 0) return;
  } else {
    choice = (GetItemValue(d, ORDERS_ITEM_ALTITUDE, 0) + 1) % 3;
  }
  // The rule decides first; the control, and the unit's line under the map, then show the
  // altitude the unit keeps, whatever was chosen.
  const int result = ChooseAltitude(u, choice);
  // An altitude above medium has no caption in the table, so it is shown as Landed and the index
  // stays in range.
  const int shown = u->altitude <= ALTITUDE_MEDIUM ? u->altitude : ALTITUDE_LANDED;
  SetItemValue(d, ORDERS_ITEM_ALTITUDE, 0, shown);
  SetItemText(d, ORDERS_ITEM_ALTITUDE, 0, kTexts[shown]);
  RedrawWindow();
  ShowUnitStatusLine(0, u, 1);
  if (result == -2)
    ShowAlert(1, 0, 200, 100, kSoundRefusal, 0, 0,
              "Can't give order to land helicopter unless cancel all other orders first.");
}

// Sets the direction for waypoints still to come and leaves queued ones alone. A kind that is
// neither of the two moves flips the present direction.
void SetMoveDirection(int kind) {
  if (kind == ORDER_MOVE || kind == ORDER_MOVE_REVERSE)
    g_newWaypointDirection = kind;
  else
    g_newWaypointDirection = g_newWaypointDirection == ORDER_MOVE ? ORDER_MOVE_REVERSE : ORDER_MOVE;
  if (g_ordersWindow == nullptr) return;
  SetItemText(g_ordersWindow, ORDERS_ITEM_DIRECTION, 0,
              g_newWaypointDirection == ORDER_MOVE ? "Forward" : "Reverse");
  InvalItem(FindDialogItem(g_ordersWindow, ORDERS_ITEM_DIRECTION));
}

void ShowRangeCircles() {
  UnitRecord* u = g_ordersWindowUnit;
  if (u == nullptr || g_mainWindow == nullptr) return;
  // The values are copied once because the circles are drawn again after the button is released,
  // and both passes must use the same centre and radii.
  const PackedPoint centre = u->position;
  const std::int32_t weapon = std::int32_t(u->weaponEngagementRange);
  const std::int32_t ordered = std::int32_t(u->engagementRange);
  // The second circle appears only for an ordered range that differs from the weapon's and isn't
  // zero. Weapon 2000 with ordered 1500 draws two circles, equal ranges draw one, and ordered 0
  // draws one circle and a small square at the unit.
  const bool second = ordered != weapon && ordered != 0;
  const ShortRect marker{std::int16_t(centre.v - 3), std::int16_t(centre.h - 3),
                         std::int16_t(centre.v + 4), std::int16_t(centre.h + 4)};
  PortRecord* saved = SetCurrentPort(g_mainWindow);
  DrawRangeCircle(centre, weapon);
  if (second) DrawRangeCircle(centre, ordered);
  if (ordered == 0) {
    ForeColor(g_black);
    FrameRectangle(marker);
  }
  WaitForMouseUp();
  DrawRangeCircle(centre, weapon);
  if (second) DrawRangeCircle(centre, ordered);
  // The square isn't drawn a second time; its patch of map is repainted instead.
  if (ordered == 0) InvalidateMapRect(&marker);
  SetCurrentPort(saved);
}
