/*
 * Runs the orders phase from its preparation to its end. RunOrdersPhase prepares once, repeats
 * passes until the phase stops, the program quits or the start screen is wanted, and then leaves.
 * Each pass takes one event, serves the network in network games, and then acts on requests left
 * in globals, such as a force switch, a support window or a unit's orders window. Menu commands
 * can therefore just set a request and return, and the window opens or the force changes later in
 * the loop. A pass in which nothing happened ends by resting until input or the next countdown
 * change.
 */
#include "orders/ui/orders_phase.h"

#include "combat/combat_phase.h"
#include "gamedata/combat_presenter.h"
#include "gamedata/game_globals.h"
#include "gamedata/missile_sweep.h"
#include "gamedata/saved_games.h"
#include "gamedata/situation_header.h"
#include "gamedata/support_records.h"
#include "gamedata/terrain_grid.h"
#include "gamedata/units.h"
#include "network/net_message_types.h"
#include "network/net_players.h"
#include "network/net_state.h"
#include "network/transport.h"
#include "network/ui/begin_combat_dialog.h"
#include "orders/ordering_force.h"
#include "orders/orders_phase.h"
#include "orders/orders_time_limit.h"
#include "orders/ui/find_unit_dialog.h"
#include "orders/ui/orders_menu_commands.h"
#include "orders/ui/orders_windows.h"
#include "orders/ui/range_circle.h"
#include "orders/ui/support_windows.h"
#include "orders/ui/unit_action_menu.h"
#include "orders/ui/unit_organisation.h"
#include "setup/seat.h"
#include "setup/ui/follow_on_dialog.h"
#include "shell/alerts.h"
#include "shell/cursors.h"
#include "shell/main_window.h"
#include "shell/map_scrolling.h"
#include "shell/map_window.h"
#include "shell/menu_dispatch.h"
#include "shell/menu_states.h"
#include "shell/message_lines.h"
#include "shell/unit_hiding.h"
#include "shell/unit_selection.h"
#include "toolbox/sound_ids.h"
#include "toolbox/texts.h"
#include "toolbox/ui/events.h"
#include "toolbox/ui/menus.h"
#include "toolbox/ui/sounds.h"

namespace {

constexpr int kWheelStep = 80;
constexpr int kTextWaitForOthers = 16013;
constexpr int kTextAllCombatDone = 5540;
constexpr int kTextAllOrdersDone = 7574;
constexpr int kTextTimeExpired = 19153;
constexpr int kTextBeginCombat = 19154;
constexpr int kTextOk = 6116;
constexpr int kTimeAlertWidth = 300;
constexpr int kTimeAlertHeight = 100;
constexpr int kTimeAlertNetSeconds = 10;
constexpr int kStartModeCollectOrders = 1;

// Starts at the lowest 16-bit values, so the first real mouse position counts as a move.
PackedPoint s_lastReadoutMouse = {-32768, -32768};
// Cleared when each phase starts, so that the combat menu is enabled once per phase and not again
// on each pass.
bool s_pbmCombatEnabled = false;

bool NetworkGame() {
  return (g_gameMode & MODE_NETWORK) != 0;
}

bool Host() {
  return NetworkGame() && g_isHost != 0;
}

void SweepSpentMissiles() {
  if (g_missilesInFlight != nullptr) SweepMissilesInFlight();
}

void DeselectIfAny() {
  if (AnyUnitSelected()) DeselectAllUnits();
}

// A range circle on show is drawn again after the scroll, at its stored centre and radius.
void ScrollByWheel(int dv) {
  ScrollMapView(1, 0, dv);
  if (g_rangeCircleRadius != 0) DrawRangeCircle(g_rangeCircleCentre, g_rangeCircleRadius);
}

// The map is repainted only when at least one of the four plotting options is on.
void RecheckPlottingItems() {
  g_unitLabelsHidden = UnitLabelsHidden::kNo;
  g_combatPresenter->SyncPlottingChecks();
  if (g_plotFireSupport != 0 || g_plotTrps != 0 || g_plotMinefieldLanes != 0 ||
      g_plotUnitNames != 0) {
    RepaintMapArea();
  }
}

// The order of the steps matters: the force is settled before the menus are set and before the
// message line, which depends on whether there is an ordering force.
void StartOrdersPhase() {
  // 1.
  g_ordersTimeExpired = 0;
  DeselectIfAny();
  SweepSpentMissiles();
  PlayResourceSound(kSoundAlert);
  // 2.
  g_ordersPhaseRunning = 1;
  g_combatStartMode = 0;
  g_unsavedChanges = 1;
  s_pbmCombatEnabled = false;
  // 3.
  RecheckPlottingItems();
  // 4.
  const int force = OrderingForceForMode();
  // Here the force is chosen through SelectOrderingForce, starting from no force; in the other
  // modes it is simply assigned.
  if ((g_gameMode & MODE_PBM) != 0 && (g_gameMode & MODE_TWO_PLAYER_NETWORK) == 0) {
    g_orderingForce = NO_FORCE;
    SelectOrderingForce(NO_FORCE, force, 0);
  } else {
    g_orderingForce = static_cast<std::int16_t>(force);
  }
  // 5.
  SetMenusOrdersPhase();
  // 6.
  if (NetworkGame() && g_remoteCombatRunning && g_orderingForce != NO_FORCE) {
    // Others are still in combat, so the line says to wait instead of naming the ordering force.
    SetMessageLines(1, kTextWaitForOthers, 0, 0, 0, nullptr, "");
  } else {
    ShowOrderingForceLine();
  }
  // 7.
  SetCursorShape(CURSOR_WAIT);
  if (g_gameClock >= REBASE_CLOCK_AT) RebaseGameClock();
  // 8.
  ClearOrdersPhaseUnitMarks();
  SetCursorShape(CURSOR_ARROW);
  // 9.
  if (NetworkGame()) {
    // The host marks the first entry of the player list itself. HostWaitsForCombatDone checks that
    // entry too and would otherwise wait on it.
    if (g_isHost && g_netPlayers != nullptr) g_netPlayers->combatDone = 1;
    g_ownOrdersDone = 0;
    if (g_playerNodePool != nullptr) FreePlayerNodePool();
  }
  // 10.
  if (g_ordersTimeLimit != 0 && g_turn != 0) RestartOrdersDeadline();
  // 11.
  RedrawMapWindow();
  // Request and ordering force must start out equal, or the first pass could take the difference
  // for a force switch.
  g_requestedOrderingForce = g_orderingForce;
}

void AnnounceAllCombatDone() {
  SetMessageLines(1, kTextAllCombatDone, 0, 0, 0, nullptr, "");
  PlayResourceSound(kSoundNews);
}

// Called on each network pass while combat still runs elsewhere; it returns at the first player
// not yet done and looks again next time. With flags 1, 1, 0 it returns at the third. A host with
// no other player ends the wait at once and sends no message.
void HostWaitsForCombatDone() {
  if (g_netPlayers == nullptr || g_netPlayers->next == nullptr) {
    g_remoteCombatRunning = 0;
    UpdateMenusForState();
    AnnounceAllCombatDone();
    return;
  }
  for (NetPlayer* p = g_netPlayers; p != nullptr; p = p->next) {
    // Entries with a pin of PIN_OBSERVER_SEAT or higher are not waited for.
    if (p->pin < PIN_OBSERVER_SEAT && p->combatDone == 0) return;
  }
  // Clearing the flag keeps NetworkSteps from calling this again, so the news is announced once.
  g_remoteCombatRunning = 0;
  UpdateMenusForState();
  AnnounceAllCombatDone();
  TellAllPlayers(NET_MSG_ALL_COMBAT_DONE);
}

void HostCollectsOrdersDone() {
  // The flag keeps the announcement from being repeated on later passes, and a host without other
  // players makes none.
  if (g_allOrdersDone || g_netPlayers == nullptr || g_netPlayers->next == nullptr) return;
  for (NetPlayer* p = g_netPlayers; p != nullptr; p = p->next) {
    if (p->ordersDone == 0) return;
  }
  g_allOrdersDone = 1;
  SetMessageLines(1, kTextAllOrdersDone, 0, 0, 0, nullptr, "");
  PlayResourceSound(kSoundNews);
}

void NetworkSteps() {
  if (g_playerNodePool != nullptr) FreePlayerNodePool();
  if (g_isHost) {
    // Every connection is asked who it is and dropped when it does not answer in time, on
    // every pass; new players are taken in only between combat phases.
    ServePendingConnections();
    if (g_pendingPlayers != nullptr && !g_remoteCombatRunning) ProcessPendingJoin();
    if (g_remoteCombatRunning) HostWaitsForCombatDone();
    HostCollectsOrdersDone();
  }
  if (g_joinProblemText[0] != '\0') {
    char text[sizeof g_joinProblemText];
    // Copied and cleared before the alert opens, so that a problem text arriving while it is up is
    // not wiped afterwards.
    CopyText(g_joinProblemText, text);
    g_joinProblemText[0] = '\0';
    // Told without a sound: the refusal's sound comes with the lost connection.
    ShowAlert(1, 1, 0, 0, 0, 0, 0, text);
  }
  // Nothing of this pass holds a released player or a closed connection any more.
  if (g_playerNodePool != nullptr) FreePlayerNodePool();
  ReleaseClosedEndpoints();
}

// A teams host gets the options dialog. A two-player host starts combat directly, after marking
// the players as done. Any other game just gives the combat command.
void TimeLimitBeginsCombat() {
  if (Host() && (g_gameMode & MODE_TEAMS_NETWORK) != 0) {
    BeginCombatOptionsDialog(g_timeLimitBeginsCombat);
  } else if (Host() && (g_gameMode & MODE_TWO_PLAYER_NETWORK) != 0) {
    g_minutesPerPhase = 1;
    g_combatStartMode = kStartModeCollectOrders;
    // Each player is marked done with orders and with combat, so that these flags no longer show
    // anyone as still busy.
    for (NetPlayer* p = g_netPlayers; p != nullptr; p = p->next) {
      p->ordersDone = 1;
      p->combatDone = 1;
    }
    g_remoteCombatRunning = 0;
    BeginCombatPhaseCommand();
  } else {
    BeginCombatPhaseCommand();
  }
}

void CheckOrdersTimeLimit() {
  if (!OrdersDeadlinePassed()) return;
  // Starts as yes: when the limit itself begins combat, the alert is skipped and this answer
  // stands.
  int answer = 1;
  if (!g_timeLimitBeginsCombat) {
    PlaySoundAsync(kSoundTimeUp);
    const std::string text = LoadTextString(kTextTimeExpired);
    const std::string begin = LoadTextString(kTextBeginCombat);
    const std::string ok = LoadTextString(kTextOk);
    // A network message that comes meanwhile ends the alert as unanswered (as its time-out
    // does), so that the orders loop serves it at once: the host's pull never waits on the alert.
    answer = ShowTwoButtonAlert(NetworkGame() ? kTimeAlertNetSeconds : 0, 0, 1, 1, kTimeAlertWidth,
                                kTimeAlertHeight, text.c_str(), begin.c_str(), ok.c_str());
  }
  if (answer == 1) TimeLimitBeginsCombat();
  // Whatever the answer, the alert comes again after another full limit.
  RestartOrdersDeadline();
}

}  // namespace

void ServeSupportWindowRequest() {
  // Each window takes its request when it opens; what it leaves on closing (the other support
  // window, for a marker clicked in it) is the next pass's to serve.
  switch (g_supportWindowRequest) {
    case 0:
      return;
    case SUPPORT_WINDOW_ARTILLERY:
      // A result other than 0 runs the window again at once, without returning to the loop.
      while (RunArtillerySupportWindow(1) != 0) {
      }
      break;
    case SUPPORT_WINDOW_AIR:
      while (RunAirSupportWindow(1) != 0) {
      }
      break;
    default:
      // An unknown request is dropped. Left standing, it would come back on each pass and keep the
      // loop from ever resting.
      g_supportWindowRequest = 0;
      break;
  }
}

namespace {

// Tested before each pass and again inside one after the network is served, since a message may
// have ended the phase.
bool PhaseGoesOn() {
  return g_ordersPhaseRunning == 1 && !g_showStartScreen && !g_quitRequested;
}

void OrdersLoopPass() {
  // 1.
  const int what = ServeOrdersLoopEvent(1);
  // 2.
  if (NetworkGame()) {
    g_netCancel = 0;
    NetIdleAndHandle();
    NetworkSteps();
    // A follow-on group's entry-point window a message put off comes back, the message served.
    if (PhaseGoesOn()) AskPutOffFollowOnEntries();
  }
  // 3.
  ShowOrdersLoopReadout();
  // 4.
  if (g_ordersTimeLimit != 0) UpdateOrdersTimeLimitBox(0);
  // 5.
  ServeSupportWindowRequest();
  // 6.
  if ((g_umpireSeat || (g_gameMode & MODE_HOT_SEAT) != 0) &&
      g_requestedOrderingForce != g_orderingForce) {
    // What was copied belongs to the force being left, so it is dropped before the switch is
    // applied.
    ResetSop(&g_copiedSop);
    ClearCopiedOrders();
    ApplyForceSwitchRequest();
  }
  // 7.
  if (Host()) {
    if (g_situationUpdateRequested) {
      // The menus are held in the paused state while the update is sent and then set by the game's
      // state again. A running time limit starts afresh afterwards, and finishing the phase is
      // left to a later pass.
      SetMenusPausedClient();
      SendSituationUpdate(nullptr);
      g_situationUpdateRequested = 0;
      UpdateMenusForState();
      if (g_ordersTimeLimit != 0) RestartOrdersDeadline();
    } else {
      FinishNetworkOrdersPhase();
    }
  }
  // 8.
  if (g_pendingOrdersUnit != nullptr) {
    UnitRecord* unit = g_pendingOrdersUnit;
    // Cleared before the window runs, so that a unit requested from inside the window is kept for
    // the next pass.
    g_pendingOrdersUnit = nullptr;
    RunUnitOrdersWindow(unit);
  }
  // 9.
  CheckOrdersTimeLimit();
  // 10.
  if (Host() && !g_umpireMustStartCombat && g_netPlayers != nullptr) g_netPlayers->ordersDone = 1;
  // 11.
  if ((g_gameMode & MODE_PBM) != 0 && !s_pbmCombatEnabled && g_pbmOrdersSent &&
      g_pbmOrdersReceived) {
    s_pbmCombatEnabled = true;
    EnableMenuItemAt(g_combatMenu, 0);
    RedrawMenuBar();
  }
  // 12.
  if (!g_ordersPhaseRunning && (g_symbolInfoMode == 3 || UnitHidingOn())) ClearUnitHiding(1);
  // Nothing came: rest until input does, so that an idle phase does not spin. A running time
  // limit is looked at again when its countdown shows the next second or runs out.
  if (what == EVENT_NONE && g_ordersPhaseRunning && g_pendingOrdersUnit == nullptr &&
      g_supportWindowRequest == 0 && g_requestedOrderingForce == g_orderingForce) {
    // Reached only when the pass had no event and no request is waiting; otherwise the next pass
    // follows at once to serve it.
    IdleUntilInputOrTicks(TicksToNextCountdownChange());
  }
}

// When quitting or returning to the start screen, the selection is cleared but LeaveOrdersPhase is
// not run.
void LeaveOrdersLoop() {
  g_ordersTimeExpired = 0;
  DeselectIfAny();
  if (g_quitRequested || g_showStartScreen) return;
  LeaveOrdersPhase();
}

}  // namespace

// Takes and dispatches a single event and returns its kind, which the loop uses to decide whether
// it may rest. With supportMarkers 0, an Option click is treated like any other click.
int ServeOrdersLoopEvent(int supportMarkers) {
  const int what = GetNextEvent(-1, &g_event, 0, nullptr);
  switch (what) {
    case EVENT_MOUSE_DOWN:
      // If no support window opens for the click, the test fails and the click goes on to the
      // normal dispatch.
      if (supportMarkers && g_plotFireSupport != 0 && (g_event.modifiers & MODIFIER_OPTION) != 0 &&
          OpenSupportWindowAtCursor() != 0) {
        break;
      }
      DispatchMouseDown();
      break;
    case EVENT_KEY_DOWN:
    case EVENT_AUTO_KEY:
      DispatchKeyDown();
      break;
    case EVENT_UPDATE:
      DispatchUpdate();
      break;
    case EVENT_WHEEL_DOWN:
      ScrollByWheel(kWheelStep);
      break;
    case EVENT_WHEEL_UP:
      ScrollByWheel(-kWheelStep);
      break;
    default:
      break;
  }
  return what;
}

void ShowOrdersLoopReadout() {
  if (g_cursorReadout == 0 || g_mainWindow == nullptr) return;
  // The mouse is read with the main window as current port because the point is then compared with
  // that window's view and map rectangles.
  PortRecord* saved = SetCurrentPort(g_mainWindow);
  PackedPoint mouse;
  GetMouse(&mouse);
  SetCurrentPort(saved);
  // The readout changes only when the mouse has moved and lies both in the view and on the map.
  if ((mouse.h != s_lastReadoutMouse.h || mouse.v != s_lastReadoutMouse.v) &&
      PointInRect(mouse, g_viewRect) && PointInRect(mouse, g_mapRect)) {
    ShowPointReadout(mouse);
  }
  // Kept even when the point was outside the map, so each test compares with the previous call and
  // not with the last point shown.
  s_lastReadoutMouse = mouse;
}

void RunOrdersPhase() {
  StartOrdersPhase();
  while (PhaseGoesOn()) OrdersLoopPass();
  LeaveOrdersLoop();
}

void HandleOrdersMenu(int item) {
  const int force = g_orderingForce;
  const bool noForce = force == NO_FORCE;
  switch (item) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
      // No force can be chosen while others are still in combat; the player is told to wait.
      if (NetworkGame() && g_remoteCombatRunning) {
        ShowAlert(1, 1, 0, 0, kSoundRefusal, 0, kTextWaitForOthers, nullptr);
        return;
      }
      // Choosing the current force again turns it off: with force 3 ordering, item 3 requests
      // NO_FORCE and item 5 requests force 5. The loop applies the request in a later step.
      g_requestedOrderingForce = static_cast<std::int16_t>(item == force ? NO_FORCE : item);
      break;
    case 10:
      DeselectIfAny();
      // The window is not opened from the menu; ServeSupportWindowRequest opens it in the loop.
      // The same goes for item 11.
      g_supportWindowRequest = SUPPORT_WINDOW_ARTILLERY;
      break;
    case 11:
      DeselectIfAny();
      g_supportWindowRequest = SUPPORT_WINDOW_AIR;
      break;
    case 13:
      // Items 13 to 17 work on units of the ordering force and do nothing when there is none.
      if (!noForce) UnloadUnits(force, UNLOAD_CARRIED | UNLOAD_TOWED, nullptr);
      break;
    case 14:
      if (!noForce) LoadUnit(force, nullptr);
      break;
    case 15:
      if (!noForce) SplitUnits(force, nullptr);
      break;
    case 16:
      if (!noForce) JoinUnits(force, nullptr);
      break;
    case 17:
      if (!noForce) DuplicateUnits();
      break;
    case 19:
      CopyCommand(force, 1);
      break;
    case 20:
      PasteCommand(force, 1);
      break;
    case 21:
      CopyCommand(force, 2);
      break;
    case 22:
      PasteCommand(force, 2);
      break;
    case 24:
      SetEngagementRangeCommand(force);
      break;
    case 25:
      FindUnitDialog();
      break;
    default:
      break;
  }
}
