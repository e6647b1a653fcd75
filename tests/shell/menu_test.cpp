// Menu states by game mode, phase and role; menu and key dispatch in both languages; File and
// Combat commands; the close button of the window system.
#include <gtest/gtest.h>

#include <string>

#include "combat/combat_phase.h"
#include "gamedata/auto_saves.h"
#include "gamedata/saved_games.h"
#include "gamedata/situation_header.h"
#include "gamedata/units.h"
#include "network/ui/comms_window.h"
#include "network/net_state.h"
#include "orders/ordering_force.h"
#include "reports/ui/oob_windows.h"
#include "setup/seat.h"
#include "shell/alerts.h"
#include "shell/map_menu.h"
#include "shell/menu_dispatch.h"
#include "shell/message_lines.h"
#include "shell/status_bar.h"
#include "shell_fixture.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/sounds.h"

namespace {

// Items count from 1, as in the game's own menu calls, while the lookup by position counts from 0:
// item 8 reads position 7. Item 0, the title, cannot be read this way.
std::string ItemText(MenuHandle menu, int item) {
  return pf::GetMenuItemText(menu, item - 1, pf::MenuBy::kPosition);
}

// Starts each test from a solitaire game in the orders phase of turn 1 with Blue giving orders. A
// test changes only the globals it is about and then calls UpdateMenusForState, since setting a
// global does not by itself alter a menu.
class Menus : public ShellTest {
 protected:
  // The base class comes first: it sets the globals to their start state and makes the menus, and
  // the values below must be set after that.
  void SetUp() override {
    ShellTest::SetUp();
    g_gameMode = MODE_SOLITAIRE;
    g_turn = 1;
    g_orderingForce = 1;
    g_umpireTools = 0;
    g_umpireSeat = 0;
    g_ordersPhaseRunning = 1;
    g_combatRunning = 0;
    g_runOutActive = 0;
    g_replayState = 0;
    g_objectivePolygonCount = 0;
    g_forces[FORCE_BLUE].missionType = 0;
  }
  // These globals outlive a test and SetUp above does not set them, so a value left here could
  // change the menus of a later test. They are cleared before the base class takes the window and
  // menus down.
  void TearDown() override {
    g_pbmOrdersSent = g_pbmOrdersReceived = 0;
    g_oobWindowsOpen = 0;
    g_gamePaused = g_isClient = 0;
    g_combatDelay = 0;
    g_netState = NET_STATE_IDLE;
    ShellTest::TearDown();
  }
};

// Goes through the exchange in order: nothing sent, own orders sent, the other side's received.
// Each step needs its own UpdateMenusForState.
TEST_F(Menus, PlayByMailItemsCarryTheTurnAndCombatWaitsForBothFiles) {
  g_gameMode = MODE_PBM;
  g_turn = 2;
  UpdateMenusForState();
  // The items show one more than g_turn, so a g_turn of 2 reads #3.
  EXPECT_EQ(ItemText(g_fileMenu, 8), "PBM Send Orders #3...");
  EXPECT_EQ(ItemText(g_fileMenu, 9), "PBM Receive Orders #3...");
  EXPECT_FALSE(Greyed(g_fileMenu, 8));
  EXPECT_TRUE(Greyed(g_fileMenu, 9));
  EXPECT_TRUE(Greyed(g_combatMenu, 0));

  // Sending ticks and greys its own item, so it cannot be chosen twice, and opens the receive
  // item. Combat still waits.
  g_pbmOrdersSent = 1;
  UpdateMenusForState();
  EXPECT_TRUE(Checked(g_fileMenu, 8));
  EXPECT_TRUE(Greyed(g_fileMenu, 8));
  EXPECT_FALSE(Greyed(g_fileMenu, 9));
  EXPECT_TRUE(Greyed(g_ordersMenu, 19));  // order-giving items
  EXPECT_TRUE(Greyed(g_optionsMenu, 3));
  EXPECT_TRUE(Greyed(g_combatMenu, 0));

  // With both flags set the Combat title opens; the sent flag alone was not enough above.
  g_pbmOrdersReceived = 1;
  UpdateMenusForState();
  EXPECT_TRUE(Checked(g_fileMenu, 9));
  EXPECT_FALSE(Greyed(g_combatMenu, 0));
}

// Each row sets the mode, the ordering force, the umpire tools and the turn, so no row depends on
// the one before it.
TEST_F(Menus, WhoMayGiveOrdersByMode) {
  struct Case {
    const char* what;
    int16_t mode;
    int16_t orderingForce;
    int16_t umpireTools;
    // Index 0 stands for Orders item 1. Values left out are false: {} expects all eight items
    // greyed, and {false, true} expects item 2 alone to be open.
    bool ordersEnabled[8];
    bool beginCombat;
    // The Combat title: greyed when none of its items can be chosen.
    bool combatTitle;
    // Kept last with a default, so that only the rows for the first orders need to give a turn,
    // which is 0 there.
    int16_t turn = 1;
  } cases[] = {
      {"solitaire", MODE_SOLITAIRE, 1, 0, {}, true, true},
      {"hot seat, Red giving orders", MODE_HOT_SEAT, 2, 0, {false, true}, false, false},
      {"hot seat with umpire tools",
       MODE_HOT_SEAT,
       2,
       1,
       {true, true, true, true, true, true, true, true},
       false,
       true},  // Do Game Run Out
      {"hot seat, Blue's first orders", MODE_HOT_SEAT, 1, 0, {true}, false, false, 0},
      {"hot seat with umpire tools, first orders",
       MODE_HOT_SEAT,
       1,
       1,
       {true, true, true, true, true, true, true, true},
       false,
       false,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_gameMode = c.mode;
    g_orderingForce = c.orderingForce;
    g_umpireTools = c.umpireTools;
    g_turn = c.turn;
    UpdateMenusForState();
    for (int item = 1; item <= 8; ++item) {
      EXPECT_EQ(!Greyed(g_ordersMenu, item), c.ordersEnabled[item - 1]) << item;
    }
    // Checked apart from the title because the two can differ: with umpire tools in turn 1 the
    // title is open although Begin Combat is greyed.
    EXPECT_EQ(!Greyed(g_combatMenu, 1), c.beginCombat);
    EXPECT_EQ(!Greyed(g_combatMenu, 0), c.combatTitle);
  }
  g_turn = 1;
}

TEST_F(Menus, TheSetsOfThePhasesAndWindows) {
  // Holds the address of the handle variable, not the handle. The menus are destroyed and made
  // again after each row, so a handle copied into the table would be stale from the second row on.
  struct Probe {
    MenuHandle* menu;
    int item;
    bool enabled;
  };
  struct Case {
    const char* what;
    // Runs on the state SetUp leaves, so a row names only what differs from a solitaire orders
    // phase.
    void (*state)();
    std::vector<Probe> probes;
  } cases[] = {
      {"combat phase",
       [] {
         g_ordersPhaseRunning = 0;
         g_combatRunning = 1;
       },
       {{&g_fileMenu, 14, true},
        {&g_fileMenu, 1, false},
        {&g_optionsMenu, 2, true},
        {&g_optionsMenu, 5, true},
        {&g_optionsMenu, 3, false},
        {&g_ordersMenu, 0, false},
        {&g_combatMenu, 0, false},
        {&g_reportsMenu, 0, false},
        {&g_mapMenu, 1, true},
        {&g_plottingMenu, 4, false}}},
      {"run-out",
       [] { g_runOutActive = 1; },
       {{&g_combatMenu, 0, true},
        {&g_combatMenu, 4, true},
        {&g_combatMenu, 1, false},
        {&g_reportsMenu, 0, true},
        {&g_optionsMenu, 0, false},
        {&g_fileMenu, 14, true}}},
      {"paused network game on a joined computer",
       [] {
         g_gamePaused = 1;
         g_isClient = 1;
       },
       {{&g_fileMenu, 0, true},
        {&g_fileMenu, 14, true},
        {&g_fileMenu, 4, false},
        {&g_mapMenu, 0, false}}},
      {"joined computer before it logs on",
       [] {
         g_gameMode = MODE_NETWORK | MODE_TEAMS_NETWORK;
         g_isClient = 1;
         g_remoteCombatRunning = 1;
         // This row and the next differ only in g_netState: idle keeps the Network menu open,
         // connected greys its title.
         g_netState = NET_STATE_IDLE;
       },
       {{&g_networkMenu, 0, true}, {&g_networkMenu, 1, true}, {&g_fileMenu, 14, true}}},
      {"joined computer while the combat phase runs elsewhere",
       [] {
         g_gameMode = MODE_NETWORK | MODE_TEAMS_NETWORK;
         g_isClient = 1;
         g_remoteCombatRunning = 1;
         g_netState = NET_STATE_CONNECTED;
       },
       {{&g_networkMenu, 0, false}, {&g_fileMenu, 0, true}, {&g_fileMenu, 14, true},
        {&g_mapMenu, 0, false}}},
      {"order-of-battle windows open",
       [] { g_oobWindowsOpen = 1; },
       {{&g_fileMenu, 0, false}, {&g_mapMenu, 0, false}, {&g_helpMenu, 0, false}}},
      {"replay",
       [] { g_replayState = REPLAY_PAUSED; },
       {{&g_fileMenu, 14, true},
        {&g_fileMenu, 4, false},
        {&g_reportsMenu, 8, true},
        {&g_optionsMenu, 2, true},
        {&g_ordersMenu, 0, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.state();
    UpdateMenusForState();
    for (const Probe& p : c.probes) {
      // Item 0 probes the menu's title in the bar, other numbers an item inside the menu.
      EXPECT_EQ(!Greyed(*p.menu, p.item), p.enabled) << "item " << p.item;
    }
    // A fresh program for the next case.
    TearDown();
    // After the last row this leaves a complete program standing, which the test framework's own
    // TearDown call then takes down.
    SetUp();
  }
}

TEST_F(Menus, RunOutRenamesItsItemAndObjectivesNeedSomethingToPlot) {
  g_runOutActive = 1;
  UpdateMenusForState();
  EXPECT_EQ(ItemText(g_combatMenu, 4), "Stop Game Run Out...");
  g_runOutActive = 0;
  UpdateMenusForState();
  EXPECT_TRUE(Greyed(g_plottingMenu, 4));
  // A mission type for Blue is enough to open the item: the objective polygon count is still 0
  // from SetUp.
  g_forces[FORCE_BLUE].missionType = 3;
  UpdateMenusForState();
  EXPECT_FALSE(Greyed(g_plottingMenu, 4));
}

TEST_F(Menus, CombatSpeedItemShowsItsValue) {
  g_combatDelay = 30;
  // Called directly, as this text is written without UpdateMenusForState.
  SetCombatSpeedMenuText();
  EXPECT_EQ(ItemText(g_optionsMenu, 5), "Change Combat Speed [30]");
}

TEST_F(Menus, MenuItemTestLooksAtTheTitleFirst) {
  UpdateMenusForState();
  EXPECT_EQ(IsMenuItemDisabled(MENU_MAP, 24), 0);
  // The French menus have the English ids plus a fixed offset and must give the same answer.
  EXPECT_EQ(IsMenuItemDisabled(MENU_MAP + MENU_FRENCH_OFFSET, 24), 0);
  // Greys the titles in the bar, so the same item that was open above now counts as disabled.
  DisableMenuBar();
  EXPECT_EQ(IsMenuItemDisabled(MENU_MAP, 24), 1);
  // An id that belongs to no menu counts as disabled too.
  EXPECT_EQ(IsMenuItemDisabled(999, 1), 1);
}

// Auto save items through the menu commands of both languages.
TEST_F(Menus, AutoSaveItemsInBothLanguages) {
  for (int base : {MENU_FILE, MENU_FILE + MENU_FRENCH_OFFSET}) {
    SCOPED_TRACE(base);
    // The mode is set directly, so its tick has to be set by hand to match.
    g_autoSaveMode = AUTOSAVE_ALL_TURNS;
    CheckMenuItemFlag(g_fileMenu, 6, 1);
    // A menu command holds the menu's id in the upper 16 bits and the item in the lower ones.
    // Choosing the mode already in force turns auto save off.
    DispatchMenuCommand((base << 16) + 6);
    EXPECT_EQ(g_autoSaveMode, 0);
    EXPECT_FALSE(Checked(g_fileMenu, 5));
    EXPECT_FALSE(Checked(g_fileMenu, 6));
    DispatchMenuCommand((base << 16) + 5);
    EXPECT_EQ(g_autoSaveMode, AUTOSAVE_LAST_TURN);
    EXPECT_TRUE(Checked(g_fileMenu, 5));
    // The two modes exclude each other: choosing item 6 while item 5 is ticked moves the tick.
    DispatchMenuCommand((base << 16) + 6);
    EXPECT_EQ(g_autoSaveMode, AUTOSAVE_ALL_TURNS);
    EXPECT_FALSE(Checked(g_fileMenu, 5));
    EXPECT_TRUE(Checked(g_fileMenu, 6));
  }
  // Results outside the menus are ignored.
  g_autoSaveMode = 6;
  // Item 6 would change the mode in the File menu, so a dispatcher that looked only at the item
  // number would fail here.
  DispatchMenuCommand((200 << 16) + 6);
  DispatchMenuCommand((309 << 16) + 6);
  EXPECT_EQ(g_autoSaveMode, 6);
}

TEST_F(Menus, FunctionKeysF9AndF11) {
  // Builds the key event by hand: the key code sits above the low 8 bits of the message, and f
  // counts from 1, so F9 is entry 8 of the table.
  auto press = [](int f) {
    g_event = EventRecord{};
    g_event.what = EVENT_KEY_DOWN;
    g_event.message = std::intptr_t(FUNCTION_KEY_CODES[f - 1]) << 8;
    DispatchKeyDown();
  };
  g_cursorReadout = 0;
  // The lines are filled first, so that finding them empty after F9 proves something cleared them.
  SetMessageLines(0, 0, 0, 0, 0, "one", "two");
  press(9);
  press(9);
  EXPECT_EQ(g_cursorReadout, 0);
  EXPECT_STREQ(g_messageLine1, "");
  EXPECT_STREQ(g_messageLine2, "");

  // Drops the sounds recorded so far, so that any found below was played for F11.
  audio_->Clear();
  g_autoScroll = 0;
  press(11);
  EXPECT_EQ(g_autoScroll, 1);
  EXPECT_STREQ(g_messageLine1, "Automatic scrolling has been enabled.");
  EXPECT_EQ(g_statusFlashCount, 0);  // flashed while drawn at once
  ASSERT_FALSE(audio_->Played().empty());
}

TEST_F(Menus, AnyKeyOnlyClosesTheOrderOfBattleWindows) {
  g_oobWindowsOpen = 1;
  g_cursorReadout = 0;
  g_event = EventRecord{};
  g_event.what = EVENT_KEY_DOWN;
  g_event.message = std::intptr_t(FUNCTION_KEY_CODES[8]) << 8;  // F9
  DispatchKeyDown();
  EXPECT_EQ(g_oobWindowsOpen, 0);
  // F9 pressed once would have changed the readout; still 0, it shows the key went no further than
  // closing the windows.
  EXPECT_EQ(g_cursorReadout, 0);
}

TEST_F(Menus, PlayByMailCommandsNeedBlueOrRed) {
  g_gameMode = MODE_PBM;
  // Force 3 is neither Blue (1) nor Red (2), so both commands must return without sending or
  // marking a change.
  g_ownForce = 3;
  g_unsavedChanges = 0;
  HandleFileMenu(8);
  HandleFileMenu(9);
  EXPECT_EQ(g_unsavedChanges, 0);
  EXPECT_EQ(g_pbmOrdersSent, 0);
}

TEST_F(Menus, BeginCombatWithoutAConnectionOnlyAlertsForThreeSeconds) {
  g_gameMode = MODE_NETWORK | MODE_TWO_PLAYER_NETWORK;
  g_netState = NET_STATE_IDLE;
  const std::uint32_t before = TickCount();
  HandleCombatMenu(1);
  // TickCount counts sixtieths of a second, so three seconds are 180 ticks. The unsigned
  // subtraction stays right even if the counter wraps.
  EXPECT_GE(TickCount() - before, 3u * 60u);
  EXPECT_EQ(g_ordersPhaseRunning, 1);  // the orders phase goes on
}

TEST_F(Menus, BeginCombatEndsTheOrdersPhase) {
  g_turn = 1;
  // The same command in a solitaire game needs no connection and ends the phase.
  HandleCombatMenu(1);
  EXPECT_EQ(g_ordersPhaseRunning, 0);
}

// The window system's close button asks File > Quit, and only while Quit can be chosen.
TEST_F(Menus, CloseButtonAsksFileQuit) {
  UpdateMenusForState();
  // Emptied so that the first message found is the one the close request caused.
  pf::ClearMessageQueue();
  pf::SendMessage(g_mainWindow->window, pf::kMsgClose, 0, 0);
  pf::Message m;
  ASSERT_TRUE(pf::PeekMessage(&m, true));
  EXPECT_EQ(m.kind, unsigned(pf::kMsgCommand));
  // File commands are numbered 100 plus the item: Quit is item 14, hence 114.
  EXPECT_EQ(m.wParam, 114u);
  // The close request only posts the command; the window itself must survive it.
  EXPECT_TRUE(pf::IsWindow(g_mainWindow->window));

  DisableMenuBar();
  pf::ClearMessageQueue();
  pf::SendMessage(g_mainWindow->window, pf::kMsgClose, 0, 0);
  EXPECT_FALSE(pf::PeekMessage(&m, true) && m.kind == pf::kMsgCommand);
  // The system's own close command stays ignored.
  EXPECT_EQ(pf::SendMessage(g_mainWindow->window, pf::kMsgSysCommand, pf::kSysCommandClose, 0), 0);
  EXPECT_TRUE(pf::IsWindow(g_mainWindow->window));
}

// File > Quit in the orders phase asks whether to save: Cancel keeps playing, Don't Save quits.
TEST_F(Menus, QuitInTheOrdersPhaseAsksToSaveFirst) {
  g_unsavedChanges = 1;
  UpdateMenusForState();
  // The 264 x 110 question is centred on the 1024 x 768 screen.
  const int left = (1024 - 264) / 2, top = (768 - 110) / 2;
  // The click is queued first because HandleFileMenu returns only once the question is answered.
  // With left at 380 and top at 329 it lands at 604, 419.
  script().Click(left + 224, top + 90);  // Cancel
  HandleFileMenu(14);
  EXPECT_EQ(g_quitRequested, 0);
  script().Click(left + 155, top + 90);  // Don't Save
  HandleFileMenu(14);
  EXPECT_EQ(g_quitRequested, 1);
}

TEST_F(Menus, QuitOutsideTheOrdersPhaseAsksYesOrNo) {
  g_ordersPhaseRunning = 0;
  g_unsavedChanges = 0;
  script().PressKey(pf::kVkReturn);  // Yes is the default
  HandleFileMenu(14);
  EXPECT_EQ(g_quitRequested, 1);
}

}  // namespace

namespace {

// A modal dialog's event step passes menu commands on only when asked to.
TEST_F(Menus, DialogStepDispatchesMenusOnlyWithItsFlag) {
  PortRecord* dialog = NewMockDialog(DIALOG_BORDERED, 200, 100, "", nullptr);
  ASSERT_NE(dialog, nullptr);
  ShowWindowNoActivate(dialog);
  for (int flag : {0, 1}) {
    g_autoSaveMode = AUTOSAVE_ALL_TURNS;
    pf::ClearMessageQueue();
    // Posted, not sent, so that it waits in the queue for the dialog step to fetch it.
    pf::PostMessage(g_mainWindow->window, pf::kMsgCommand, 106, 0);  // File > Auto Save All Turns
    int index = 0;
    std::int32_t id = 0;
    DialogEventStep(1, dialog, &index, &id, nullptr, flag);
    // When dispatched, the command chooses the mode already in force and so turns it off, giving
    // 0. Without the flag the mode stays as it was.
    EXPECT_EQ(g_autoSaveMode, flag ? 0 : AUTOSAVE_ALL_TURNS) << flag;
  }
  DisposeProgramWindow(dialog);
}

}  // namespace

namespace {

// A drag by the title moves the window with the mouse; the Communications window comes to the
// top when it was behind.
TEST_F(Menus, WindowDragMovesTheWindowAndRaisesTheCommunicationsWindow) {
  // PackedPoint takes the vertical value first: 80 down, 100 across.
  PackedPoint at{80, 100};
  PortRecord* comms = NewMockDialog(DIALOG_TITLED, 200, 100, "Comms", &at);
  ASSERT_NE(comms, nullptr);
  ShowWindowNoActivate(comms);
  // Puts the Communications window behind, so that the drag has something to raise.
  pf::SetActiveWindow(g_mainWindow->window);
  g_commsWindow = comms;
  const pf::Rect frame = pf::GetWindowRect(comms->window);
  g_event = EventRecord{};
  g_event.where = PackedPoint{std::int16_t(frame.top + 5), std::int16_t(frame.left + 40)};
  // The whole drag is queued before HandleWindowDrag runs. From left + 40, top + 5 to left + 70,
  // top + 45 the mouse goes 30 right and 40 down, which is how far the window must move.
  script().MoveMouse(frame.left + 40, frame.top + 5);
  script().MouseDown();
  script().MoveMouse(frame.left + 70, frame.top + 45);
  script().MouseUp();
  HandleWindowDrag(comms);
  EXPECT_EQ(pf::GetWindowRect(comms->window), frame.Offset(30, 40));
  EXPECT_EQ(pf::TopLevelWindows().front(), comms->window);
  // Cleared before the window is disposed of, so that the global does not point to a window that
  // is gone.
  g_commsWindow = nullptr;
  DisposeProgramWindow(comms);
}

}  // namespace
