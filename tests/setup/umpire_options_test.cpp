// The Options menu of the umpire: Blue's password gate, the umpire-tools switch, the settings
// serial, the menu states of the items, and the game settings dialogs run with scripted input
// at their edge values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "combat/combat_phase.h"
#include "gamedata/passwords.h"
#include "gamedata/saved_games.h"
#include "gamedata/situation_header.h"
#include "gamedata/support_records.h"
#include "gamedata/unit_life.h"
#include "gamedata/units.h"
#include "network/net_players.h"
#include "network/net_state.h"
#include "orders/ordering_force.h"
#include "orders/orders_time_limit.h"
#include "orders/ui/deployment_window.h"
#include "platform/ui/desktop.h"
#include "platform/ui/menu.h"
#include "platform/ui/png.h"
#include "setup/follow_on.h"
#include "setup/sample_start.h"
#include "setup/seat.h"
#include "setup/ui/options_menu.h"
#include "setup/ui/settings_dialogs.h"
#include "setup/umpire_tools.h"
#include "shell/shell_fixture.h"
#include "tests/platform/front_alert.h"
#include "toolbox/ui/dialog_items.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/sounds.h"

namespace {

// Runs the Options menu and its dialogs against scripted input and checks the globals, menu marks,
// alerts and sounds they leave behind. A test first queues clicks and keys in the script, then
// calls the command or dialog, which takes the queued input while it is open. ScriptExhausted
// afterwards shows that no queued step was left over. The settings live in globals shared by the
// tests, so SetUp and TearDown put them back around each one.
class UmpireOptions : public ShellTest {
 protected:
  // The starting point that the tests vary: solitaire, turn 1, orders phase running, not the host,
  // no umpire tools and no passwords. The base SetUp comes first, so these values win over
  // whatever it sets.
  void SetUp() override {
    ShellTest::SetUp();
    // Stored and entered passwords are cleared together, so no test starts with a gate in place or
    // with a password already given.
    for (ForceRecord& f : g_forces) std::memset(f.password, 0, sizeof f.password);
    std::memset(g_enteredPasswords, 0, sizeof g_enteredPasswords);
    g_gameMode = MODE_SOLITAIRE;
    g_turn = 1;
    g_orderingForce = 1;
    g_umpireTools = 0;
    g_ignoreSetupLimits = 0;
    g_umpireSeat = 0;
    g_ordersPhaseRunning = 1;
    g_combatRunning = 0;
    g_replayState = 0;
    g_isHost = 0;
    g_settingsSerial = 0;
    g_unsavedChanges = 0;
    script().SetIdlePollLimit(100000);
  }
  void TearDown() override {
    for (ForceRecord& f : g_forces) std::memset(f.password, 0, sizeof f.password);
    std::memset(g_enteredPasswords, 0, sizeof g_enteredPasswords);
    // A test may have pointed this at the main window, so it is cleared before the base class
    // tears the shell down.
    g_deploymentWindow = nullptr;
    g_isHost = 0;
    g_ownPin = 0;
    g_ordersTimeLimit = 0;
    g_timeLimitBeginsCombat = 0;
    g_combatDelay = 0;
    g_timeLimit = 0;
    g_fogChosenForces = 0;
    g_fogForces = 0;
    g_startHour = g_clockHour = g_clockMinute = 0;
    g_umpireTools = g_ignoreSetupLimits = 0;
    script().ClearScript();
    ShellTest::TearDown();
  }

  // A bordered dialog of the size centred on the 1024 x 768 screen: its client origin.
  static pf::Point Origin(int width, int height) {
    // The added 1 steps over the border. For the 280 x 81 password prompt this gives (1024 - 280)
    // / 2 + 1 = 373 and, with the half pixel dropped, (768 - 81) / 2 + 1 = 344.
    return {(1024 - width) / 2 + 1, (768 - height) / 2 + 1};
  }
  // Takes client coordinates of a dialog of that size and only queues the click. The size must
  // match the dialog that will be open when the click is played, or it lands elsewhere.
  void ClickIn(int width, int height, int x, int y) {
    const pf::Point o = Origin(width, height);
    script().Click(o.x + x, o.y + y);
  }
  // Replaces the text of an edit field: the click gives it the focus, End puts the caret behind
  // the text, and eight Backspaces empty it. A field holding more than eight characters would keep
  // its beginning.
  void TypeIn(int width, int height, int x, int y, const std::string& text) {
    ClickIn(width, height, x, y);
    script().PressKey(pf::kVkEnd);
    for (int i = 0; i < 8; ++i) script().PressKey(pf::kVkBack);
    script().TypeText(text);
  }
  // Types into the 280 x 81 password prompt and presses its OK button.
  void EnterPassword(const std::string& text) {
    script().TypeText(text);
    ClickIn(280, 81, 245, 61);
  }
  // Answers the box shown after a wrong password. With false the asking ends and the command is
  // refused; with true another password would have to be queued behind it.
  void AnswerWrongPassword(bool tryAgain) { ClickIn(354, 108, tryAgain ? 319 : 259, 88); }
  // Counts over everything played so far in the test, not since the last call, and matches the id
  // anywhere in the sound's name.
  int Sounds(const std::string& id) const {
    int n = 0;
    for (const auto& e : audio_->Played()) n += e.name.find(id) != std::string::npos;
    return n;
  }
};

// ---- The password gate and the switches ---------------------------------------------------------

TEST_F(UmpireOptions, BlueStarPasswordGuardsEveryItemButTheFive) {
  for (int item = 1; item <= 28; ++item) {
    const bool free = item == 1 || item == 2 || item == 3 || item == 5 || item == 8;
    EXPECT_EQ(OptionsItemNeedsBluePassword(item), !free) << item;
  }
  // The password is stored in lower case and typed below as "*EAGLE", which must be accepted, so
  // the comparison ignores case.
  ASSERT_TRUE(SetForcePassword(g_forces[1].password, "*eagle"));
  g_gameMode = MODE_HOT_SEAT;  // every command asks again
  struct Case {
    const char* what;
    int item;
    const char* typed;  // null: nothing is asked
    bool runs;
  } cases[] = {
      {"Use Click Sound passes without asking", 2, nullptr, true},
      {"Ignore Unit Setup Limits with a wrong password", 20, "crow", false},
      {"Ignore Unit Setup Limits with Blue's password", 20, "*EAGLE", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_unsavedChanges = 0;
    // Both items are toggles, so the state before the call is kept and the test looks for a
    // change, not for a fixed value.
    const int clickSound = g_clickSoundOnly, ignore = g_ignoreSetupLimits;
    // The answers must be queued before the command is called, because the prompt runs inside that
    // call.
    if (c.typed != nullptr) {
      EnterPassword(c.typed);
      if (!c.runs) AnswerWrongPassword(false);
    }
    HandleOptionsMenu(c.item);
    EXPECT_TRUE(script().ScriptExhausted());
    EXPECT_EQ(g_unsavedChanges, 1) << "set also when the command is refused";
    const bool changed =
        c.item == 2 ? g_clickSoundOnly != clickSound : g_ignoreSetupLimits != ignore;
    EXPECT_EQ(changed, c.runs);
  }
  EXPECT_EQ(g_prefs.clickSoundOnly, g_clickSoundOnly) << "the preference follows the item";
  // The setup limits began at 0, the refused case left them there and the accepted one turned them
  // on, so the item now carries its check mark.
  EXPECT_TRUE(Checked(g_optionsMenu, 20));
  // Numbers just outside the items 1 to 28. No input is queued for them, so both calls have to
  // return without asking anything.
  HandleOptionsMenu(0);
  HandleOptionsMenu(29);
}

TEST_F(UmpireOptions, UmpireToolsNeedEveryPasswordAndSwitchingOffClearsTheSetupLimits) {
  // Only Red has a password here, so a single prompt is queued for each attempt to switch the
  // tools on.
  ASSERT_TRUE(SetForcePassword(g_forces[2].password, "falcon"));
  g_gameMode = MODE_HOT_SEAT;
  EnterPassword("hawk");
  AnswerWrongPassword(false);
  // A refused switch returns 0 and must leave both flags alone, the setup limits as well as the
  // tools.
  EXPECT_EQ(SetUmpireTools(1), 0);
  EXPECT_EQ(g_umpireTools, 0);
  EXPECT_EQ(g_ignoreSetupLimits, 0);

  // Hot seat asks again, so the right password is queued anew for the second attempt, this time
  // made through the menu item.
  EnterPassword("falcon");
  HandleOptionsMenu(1);
  EXPECT_EQ(g_umpireTools, 1);
  EXPECT_EQ(g_ignoreSetupLimits, 1);
  EXPECT_TRUE(Checked(g_optionsMenu, 1));
  EXPECT_TRUE(Checked(g_optionsMenu, 20));

  // Off: the setup limits go too, even when they were set by hand afterwards.
  g_ignoreSetupLimits = 0;
  // Blue has no password in this test, so item 20 toggles from 0 to 1 without a prompt.
  HandleOptionsMenu(20);
  EXPECT_EQ(g_ignoreSetupLimits, 1);
  // No password is queued for this call: switching the tools off has to go through without one.
  HandleOptionsMenu(1);
  EXPECT_EQ(g_umpireTools, 0);
  EXPECT_EQ(g_ignoreSetupLimits, 0);
  EXPECT_FALSE(Checked(g_optionsMenu, 1));
  EXPECT_FALSE(Checked(g_optionsMenu, 20));
}

TEST_F(UmpireOptions, TheSettingsSerialSkipsZeroAndMovesOnlyOnTheHost) {
  // The largest value of the 16-bit serial. Adding 1 would wrap it to 0, which is skipped, so the
  // host goes from 65535 to 1 and then to 2.
  g_settingsSerial = 65535;
  BumpSettingsSerialOnHost();
  EXPECT_EQ(g_settingsSerial, 65535) << "not the host";
  g_isHost = 1;
  BumpSettingsSerialOnHost();
  EXPECT_EQ(g_settingsSerial, 1);
  BumpSettingsSerialOnHost();
  EXPECT_EQ(g_settingsSerial, 2);
}

// ---- Menu states
// ---------------------------------------------------------------------------------

TEST_F(UmpireOptions, OptionsItemsByPhaseWindowAndRole) {
  struct Case {
    const char* what;
    std::vector<int> enabled;  // every other item greyed (separators aside)
  };
  // Recomputes the menus from the globals and compares each item with the list. The globals carry
  // over from one check to the next, so the order of the checks matters and each one states only
  // what changes.
  auto check = [&](const Case& c) {
    SCOPED_TRACE(c.what);
    UpdateMenusForState();
    for (int item = 1; item <= 28; ++item) {
      // The three separators have no state worth comparing.
      if (item == 4 || item == 9 || item == 21) continue;
      bool on = false;
      for (int e : c.enabled) on = on || e == item;
      EXPECT_EQ(!Greyed(g_optionsMenu, item), on) << "item " << item;
    }
  };
  // Orders phase after turn 0 without umpire tools: the settings only.
  check({"orders phase, turn 1, no umpire tools", {1, 2, 3, 5, 6, 7, 8}});
  // At turn 0 the set-up tools are open; Kill needs a later turn and the umpire tools.
  g_turn = 0;
  check({"orders phase, turn 0, no umpire tools",
         {1, 2, 3, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}});
  // The umpire tools add items 23 to 28. Item 22 stays greyed until the turn is moved on to 3
  // below.
  g_umpireTools = 1;
  check({"orders phase, turn 0, umpire tools", {1,  2,  3,  5,  6,  7,  8,  10, 11, 12, 13, 14,
                                                15, 16, 17, 18, 19, 20, 23, 24, 25, 26, 27, 28}});
  g_turn = 3;
  check({"orders phase, turn 3, umpire tools", {1,  2,  3,  5,  6,  7,  8,  10, 11, 12, 13, 14, 15,
                                                16, 17, 18, 19, 20, 22, 23, 24, 25, 26, 27, 28}});
  // Compared with the check before it, item 7 alone drops out.
  g_gameMode = MODE_HOT_SEAT;
  check({"hot seat: no orders time limit", {1,  2,  3,  5,  6,  8,  10, 11, 12, 13, 14, 15,
                                            16, 17, 18, 19, 20, 22, 23, 24, 25, 26, 27, 28}});
  // The tools go off along with the change of mode, as they would otherwise keep the set-up items
  // open at turn 3.
  g_gameMode = MODE_NETWORK | MODE_TWO_PLAYER_NETWORK;
  g_umpireTools = 0;
  g_ownPin = PIN_OBSERVER_SEAT;
  check({"two-player observer: item 8 greyed as well", {2, 3, 5}});
  g_ownPin = 0;
  g_gameMode = MODE_SOLITAIRE;
  // The turn is still 3 and the tools are off, yet items 18 to 20 open: once a deployment window
  // is set, the turn no longer closes them.
  g_deploymentWindow = g_mainWindow;
  check({"deployment window", {1, 18, 19, 20}});
  g_deploymentWindow = nullptr;
  g_replayState = 1;
  check({"game replay", {2, 3, 5}});
  g_replayState = 0;
  // The two phase flags are separate, so the orders phase has to be ended as well as combat
  // started.
  g_ordersPhaseRunning = 0;
  g_combatRunning = 1;
  check({"combat phase", {2, 5}});
}

// ---- The settings dialogs
// ------------------------------------------------------------------------

TEST_F(UmpireOptions, SettingsDialogsTakeTheirEdgeValuesAndRefuseTheNextOnes) {
  // Being the host lets the serial move, so the test can tell the settings that bump it from the
  // combat delay, which does not.
  g_isHost = 1;
  // Each row is one run of a dialog: the refused value, OK, the alert, then the accepted value and
  // OK. The two values are neighbours on either side of a limit.
  struct Case {
    const char* what;
    void (*dialog)();
    int width, height;
    int fieldX, fieldY;
    int okX, okY;
    std::string refused, accepted;
    std::string told;   // the refusal
    int elapsed = 0;    // minutes played
  };
  const Case cases[] = {
      {"combat speed", [] { CombatSpeedDialog(); }, 313, 154, 30, 98, 170, 133, "3601", "3600",
       "Delay must be in the range 0 to 3600."},
      {"game length low", [] { GameLengthDialog(); }, 320, 110, 30, 48, 285, 90, "4", "5",
       "Error: Number must be from 5 to 10080"},
      {"game length high", [] { GameLengthDialog(); }, 320, 110, 30, 48, 285, 90, "10081", "10080",
       "Error: Number must be from 5 to 10080"},
      // The game would be over before it was told: the minutes played are the shortest length.
      {"game length below the minutes played", [] { GameLengthDialog(); }, 320, 110, 30, 48, 285,
       90, "122", "123", "Error: Number must be from 123 to 10080", 123},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // With 0 minutes played the lower limit is 5; with 123 played it rises to 123, so 122 is
    // refused and 123 taken.
    g_elapsedMinutes = std::int16_t(c.elapsed);
    const std::uint16_t serial = g_settingsSerial;
    TypeIn(c.width, c.height, c.fieldX, c.fieldY, c.refused);
    ClickIn(c.width, c.height, c.okX, c.okY);
    std::string told;
    // Queued between the OK click and the Return, so the text is read while the alert is still in
    // front. After the dialog returns there would be nothing left to read.
    script().Call([&told] { told = FrontAlertText(); });
    script().PressKey(pf::kVkReturn);  // the refusal
    // The refusal leaves the dialog open, so the second value goes into the same field of the same
    // run.
    TypeIn(c.width, c.height, c.fieldX, c.fieldY, c.accepted);
    ClickIn(c.width, c.height, c.okX, c.okY);
    c.dialog();
    EXPECT_TRUE(script().ScriptExhausted());
    EXPECT_EQ(told, c.told);
    // The combat speed row is known by its function pointer. It has to stay first in the table, or
    // its checks would be applied to another dialog.
    if (c.dialog == cases[0].dialog) {
      EXPECT_EQ(g_combatDelay, 3600);
      // Looked up by position, not by item number: item number 4 is one of the separators skipped
      // in the menu-state test.
      EXPECT_EQ(pf::GetMenuItemText(g_optionsMenu, 4, pf::MenuBy::kPosition),
                "Change Combat Speed [3600]");
      EXPECT_EQ(g_settingsSerial, serial) << "the delay is this computer's own";
    } else {
      // The typed number is stored unchanged, in minutes, and the serial moves by one for the
      // accepted value only, not for the refusal.
      EXPECT_EQ(std::to_string(g_timeLimit), c.accepted);
      EXPECT_EQ(g_settingsSerial, serial + 1);
    }
  }
  // TearDown of this fixture does not reset the minutes played, so it is done here.
  g_elapsedMinutes = 0;
  // Each refusal sounds once: the combat-speed alert and the three range errors.
  EXPECT_EQ(Sounds("13071"), 4);
}

// The limit is kept in seconds: 10 minutes give 10 * 60 + 0 = 600, the highest value taken, and
// one second more is refused. Zero is a valid entry and means no limit.
TEST_F(UmpireOptions, OrdersTimeLimitRangeOffAndTheTeamsChoice) {
  struct Case {
    const char* what;
    const char* minutes;
    const char* seconds;
    bool refused;
    std::uint32_t limit;
  } cases[] = {
      {"ten minutes", "10", "0", false, 600},
      {"ten minutes and a second", "10", "1", true, 0},
      {"nothing switches it off", "0", "0", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Limit and check mark both start cleared, so a mark found afterwards was set by this case's
    // dialog.
    g_ordersTimeLimit = 0;
    CheckMenuItemFlag(g_optionsMenu, 7, 0);
    TypeIn(270, 110, 75, 55, c.minutes);
    TypeIn(270, 110, 160, 55, c.seconds);
    ClickIn(270, 110, 235, 90);
    if (c.refused) {
      // Return closes the alert and leaves the dialog open. Cancel then ends it with the limit
      // still at 0.
      script().PressKey(pf::kVkReturn);
      ClickIn(270, 110, 165, 90);  // Cancel
    }
    OrdersTimeLimitDialog();
    EXPECT_TRUE(script().ScriptExhausted());
    EXPECT_EQ(g_ordersTimeLimit, c.limit);
    EXPECT_EQ(Checked(g_optionsMenu, 7), c.limit != 0);
  }
  // Teams: "Begin Combat Phase" is kept even when the time is refused.
  g_gameMode = MODE_NETWORK | MODE_TEAMS_NETWORK;
  // The click below toggles the box, so it must start unticked to end up as 1.
  g_timeLimitBeginsCombat = 0;
  // For teams the dialog is 130 high, not 110, and its buttons sit 20 lower, at 110. The box is
  // ticked before the time is entered, and 11 minutes, or 660 seconds, are over the limit.
  ClickIn(270, 130, 139, 81);
  TypeIn(270, 130, 75, 55, "11");
  ClickIn(270, 130, 235, 110);
  script().PressKey(pf::kVkReturn);
  ClickIn(270, 130, 165, 110);
  OrdersTimeLimitDialog();
  EXPECT_EQ(g_timeLimitBeginsCombat, 1);
  EXPECT_EQ(g_ordersTimeLimit, 0u);
  // Play by mail has no time limit to set.
  g_gameMode = MODE_PBM;
  // No input is queued: the call must return by itself without opening a dialog.
  OrdersTimeLimitDialog();
  EXPECT_TRUE(script().ScriptExhausted());
}

TEST_F(UmpireOptions, ExitGoalsOfBlueAndRed) {
  g_forces[1].exitSide = 1;
  g_forces[1].exitPercent = 40;
  g_forces[2].exitSide = 2;
  g_forces[2].exitPercent = 30;
  g_forces[3].exitSide = 3;
  // Minus 1 means no exit side, which is why Gray gets only an alert further down.
  g_forces[4].exitSide = -1;
  // The values just outside the range 1 to 99. Both refusals and the accepted 99 are queued for a
  // single run of Red's dialog, which stays open after each alert.
  for (const char* refused : {"0", "100"}) {
    TypeIn(225, 100, 30, 40, refused);
    ClickIn(225, 100, 190, 80);
    script().PressKey(pf::kVkReturn);
  }
  TypeIn(225, 100, 30, 40, "99");
  ClickIn(225, 100, 190, 80);
  ExitGoalDialog(2);
  EXPECT_EQ(g_forces[2].exitPercent, 99);
  // Blue's goal must not move while Red's is edited; its own dialog then takes the lower limit, 1.
  EXPECT_EQ(g_forces[1].exitPercent, 40);
  TypeIn(225, 100, 30, 40, "1");
  ClickIn(225, 100, 190, 80);
  ExitGoalDialog(1);
  EXPECT_EQ(g_forces[1].exitPercent, 1);
  // Green with an exit side: the text alone, OK changes nothing.
  ClickIn(225, 100, 190, 80);
  ExitGoalDialog(3);
  // Gray without one: the alert only.
  script().PressKey(pf::kVkReturn);
  ExitGoalDialog(4);
  EXPECT_TRUE(script().ScriptExhausted());
  // One sound each for the refused 0, the refused 100 and Gray's alert.
  EXPECT_EQ(Sounds("13071"), 3);
}

TEST_F(UmpireOptions, SupplyIsAPercentageAtTurnZeroAndPointsAfter) {
  g_gameMode = MODE_SOLITAIRE;
  for (int turn : {0, 2}) {
    SCOPED_TRACE(turn);
    g_turn = std::int16_t(turn);
    // Starting from 50 in both passes shows that the level really was written. Typed 150 is cut to
    // 100 at turn 0, where it is a percentage, and kept as 150 points at turn 2.
    g_forces[2].supplyLevel = 50;
    TypeIn(280, 100, 130, 43, "150");
    ClickIn(280, 100, 245, 80);
    SupplyDialog(2);
    EXPECT_EQ(g_forces[2].supplyLevel, turn == 0 ? 100 : 150);
  }
  // Cancel keeps the level.
  TypeIn(280, 100, 130, 43, "7");
  ClickIn(280, 100, 180, 80);
  SupplyDialog(2);
  EXPECT_EQ(g_forces[2].supplyLevel, 150);
  // A negative level is raised to zero.
  EXPECT_EQ(ClampSupplyLevel(-5), 0);
}

TEST_F(UmpireOptions, FogOfWarInPlayByMailChangesBlueAndRedOnly) {
  g_gameMode = MODE_PBM;
  g_ownForce = 1;
  // Green (4) and Gold (64) fogged before; Red's lower button clicked.
  g_fogChosenForces = std::uint16_t(g_forceBits[3] | g_forceBits[7]);
  // Red's button lies 50 to the right of Blue's, at 79 against 29, and the lower one chooses fog.
  // The chosen forces go from 4 + 64 = 68 to 2 + 4 = 6.
  ClickIn(500, 110, 79, 75);
  ClickIn(500, 110, 465, 90);
  FogOfWarDialog();
  EXPECT_TRUE(script().ScriptExhausted());
  EXPECT_EQ(g_fogChosenForces, std::uint16_t(g_forceBits[2] | g_forceBits[3]))
      << "Green kept, Gold cleared, Red added";
  EXPECT_EQ(g_fogForces, std::uint16_t(g_forceBits[2] | g_forceBits[3])) << "less own Blue";
  EXPECT_TRUE(FogBlueAndRedOnly());
}

// Each click on a force's button asks its password: a choice given with the password stays
// when a later one is refused, and a refused one changes nothing.
TEST_F(UmpireOptions, FogOfWarKeepsTheChoicesGivenWithThePassword) {
  g_gameMode = MODE_HOT_SEAT;  // every click asks again
  ASSERT_TRUE(SetForcePassword(g_forces[1].password, "falcon"));
  // The upper button means seen at all times and clears the force's fog bit; the lower one means
  // only when spotted and sets it.
  constexpr int kUpper = 55, kLower = 75;  // Blue's two buttons
  struct Click {
    int y;
    const char* typed;
  };
  // In the first case the bit starts clear, the lower button with "falcon" sets it, and the upper
  // button with "hawk" is refused, so it stays set. The second case is the mirror image, and the
  // third shows that a refusal alone changes nothing.
  struct Case {
    const char* what;
    bool foggedBefore;
    std::vector<Click> clicks;
    bool foggedAfter;
  } cases[] = {
      {"only when spotted given, at all times refused",
       false,
       {{kLower, "falcon"}, {kUpper, "hawk"}},
       true},
      {"at all times given, only when spotted refused",
       true,
       {{kUpper, "falcon"}, {kLower, "hawk"}},
       false},
      {"only when spotted refused", false, {{kLower, "hawk"}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_fogChosenForces = c.foggedBefore ? g_forceBits[1] : 0;
    for (const Click& click : c.clicks) {
      ClickIn(500, 190, 29, click.y);
      // The prompt comes up at the click, not at OK, so every click needs its own password queued
      // right behind it.
      EnterPassword(click.typed);
      if (std::strcmp(click.typed, "falcon") != 0) AnswerWrongPassword(false);
    }
    ClickIn(500, 190, 465, 170);  // OK
    FogOfWarDialog();
    EXPECT_TRUE(script().ScriptExhausted());
    EXPECT_EQ((g_fogChosenForces & g_forceBits[1]) != 0, c.foggedAfter);
  }
}

TEST_F(UmpireOptions, GameClockDialogKeepsTheHourInRange) {
  g_clockHour = 6;
  g_clockMinute = 5;
  g_settingsSerial = 7;
  TypeIn(320, 130, 25, 42, "24");
  // OK has not been clicked yet: the alert comes from the 24 in the field. The hour is brought
  // back to 23, and the OK that follows takes that value.
  script().PressKey(pf::kVkReturn);  // the range error
  ClickIn(320, 130, 285, 110);
  GameClockDialog();
  EXPECT_TRUE(script().ScriptExhausted());
  EXPECT_EQ(g_clockHour, 23);
  // The start hour follows the clock's hour, while the minute, which was not touched, stays 5.
  EXPECT_EQ(g_startHour, 23);
  EXPECT_EQ(g_clockMinute, 5);
  EXPECT_EQ(g_settingsSerial, 8) << "every OK bumps the serial, host or not";
}

// More Options takes no menu choice while it is open: the menus are greyed, and come back
// when it closes.
TEST_F(UmpireOptions, MoreOptionsGreysTheMenusWhileItIsOpen) {
  // The menus must be live beforehand, or finding them greyed inside the dialog would prove
  // nothing.
  UpdateMenusForState();
  ASSERT_FALSE(Greyed(g_optionsMenu, 0));
  script().Wait(50);
  // Runs from the script while the dialog is open, the only time at which the menus are expected
  // to be grey.
  script().Call([this] {
    for (MenuHandle menu : {g_fileMenu, g_ordersMenu, g_mapMenu, g_reportsMenu, g_optionsMenu})
      EXPECT_TRUE(Greyed(menu, 0)) << "a menu works while More Options is open";
  });
  script().PressKey(pf::kVkEscape);
  EXPECT_EQ(MoreOptionsDialog(), 0);
  EXPECT_TRUE(script().ScriptExhausted());
  EXPECT_FALSE(Greyed(g_optionsMenu, 0)) << "the menus come back when it closes";
}

// ---- Entry times --------------------------------------------------------------------------------

TEST(EntryTimes, FieldNumbersAreClampedToTheStartHourAnd17) {
  struct Case {
    int number, startHour, hour, minute;
  } cases[] = {
      {2500, 6, 17, 0},
      {400, 6, 6, 0},
      {675, 6, 6, 59},
      {1230, 6, 12, 30},
      // A start after 17 never moves a group before the start.
      {1800, 19, 19, 0},
  };
  for (const Case& c : cases) {
    int hour = 0, minute = 0;
    EntryTimeFromField(c.number, c.startHour, &hour, &minute);
    EXPECT_EQ(hour, c.hour) << c.number;
    EXPECT_EQ(minute, c.minute) << c.number;
  }
}

// The window changes entry times: only a unit of the group still off the map, riding on
// nothing, has one, whatever its time. A unit on the map keeps its order's time; the group's
// earliest time is measured over the same units, and a group without one is not offered.
TEST(EntryTimes, OnlyUnitsStillOffTheMapAreShiftedMeasuredAndOffered) {
  struct Unit {
    const char* what;
    std::int16_t state;
    std::uint16_t carry;
    double time;
  };
  struct Case {
    const char* what;
    std::vector<Unit> units;
    int shift;
    std::vector<double> after;  // each unit's time after the shift
    bool offered;
    const char* earliestAfter;  // start hour 6
  };
  const Case cases[] = {
      {"a unit off the map moves", {{"off", UNIT_OFF_MAP, 0, 600}}, 300, {900}, true, "0615"},
      {"a unit at 0 moves with a later shift",
       {{"at 0", UNIT_OFF_MAP, 0, 0}, {"off", UNIT_OFF_MAP, 0, 600}},
       300,
       {300, 900},
       true,
       "0605"},
      {"every unit at 0 moves",
       {{"at 0", UNIT_OFF_MAP, 0, 0}, {"at 0", UNIT_OFF_MAP, 0, 0}},
       7200,
       {7200, 7200},
       true,
       "0800"},
      {"an earlier shift never moves a unit at 0 and stops the others at 1 s",
       {{"at 0", UNIT_OFF_MAP, 0, 0}, {"off", UNIT_OFF_MAP, 0, 600}},
       -5000,
       {0, 1},
       true,
       "0600"},
      {"no shift moves nothing", {{"at 0", UNIT_OFF_MAP, 0, 0}}, 0, {0}, true, "0600"},
      {"a unit on the map keeps its order's time",
       {{"on", UNIT_ON_MAP, 0, 30}, {"off", UNIT_OFF_MAP, 0, 3600}},
       7200,
       {30, 10800},
       true,
       "0900"},
      {"a unit at a fixed position keeps its time",
       {{"fixed", UNIT_FIXED_POSITION, 0, 30}, {"off", UNIT_OFF_MAP, 0, 3600}},
       60,
       {30, 3660},
       true,
       "0701"},
      {"cargo keeps its own time",
       {{"carried", UNIT_OFF_MAP, CARRY_CARRIED, 900},
        {"towed", UNIT_OFF_MAP, CARRY_TOWED, 900},
        {"off", UNIT_OFF_MAP, 0, 600}},
       300,
       {900, 900, 900},
       true,
       "0615"},
      {"a group that has entered is not offered",
       {{"on", UNIT_ON_MAP, 0, 30}, {"on", UNIT_ON_MAP, 0, 0}},
       300,
       {30, 0},
       false,
       "0600"},
      {"a group whose only unit off the map is cargo is not offered",
       {{"on", UNIT_ON_MAP, 0, 30}, {"carried", UNIT_OFF_MAP, CARRY_CARRIED, 600}},
       300,
       {30, 600},
       false,
       "0600"},
  };
  const std::int16_t savedStart = g_startHour;
  g_startHour = 6;
  // This test has no fixture to clean up after it. Blue's lists are about to point at local
  // records, so the real ones are saved here and put back at the end.
  UnitRecord* saved = g_forces[1].units;
  TaskGroup* savedGroups = g_forces[1].groups;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TaskGroup group{};
    group.taskValue4 = 7;
    TaskGroup other{};
    // The same value as in the tested group, on purpose: units have to be told apart by their
    // group pointer, not by this number.
    other.taskValue4 = 7;
    g_forces[1].groups = &group;
    // One unit more than the case lists; the last one belongs to the other group. The vector gets
    // its full size at once because the units link to each other by address.
    std::vector<UnitRecord> units(c.units.size() + 1);
    for (std::size_t i = 0; i < units.size(); ++i) {
      units[i].force = 1;
      units[i].typeId = 1001;
      units[i].elements = 1;
      units[i].group = &group;
      if (i + 1 < units.size()) units[i].next = &units[i + 1];
    }
    for (std::size_t i = 0; i < c.units.size(); ++i) {
      units[i].state = c.units[i].state;
      units[i].carryState = c.units[i].carry;
      units[i].nextActionTime = c.units[i].time;
    }
    // A unit of another group, off the map.
    UnitRecord& elsewhere = units.back();
    elsewhere.group = &other;
    elsewhere.nextActionTime = 600;
    g_forces[1].units = units.data();
    const std::vector<EntrySet> sets = UnitsStillToEnter(1);
    const EntrySet* set = nullptr;
    for (const EntrySet& s : sets)
      if (s.group == &group) set = &s;
    EXPECT_EQ(set != nullptr, c.offered);
    EXPECT_EQ(HasChangeableEntryTimes(1), c.offered);
    // A group that is not offered is never shifted, so its expected times equal the ones it began
    // with.
    if (set != nullptr) ShiftEntryTimes(*set, c.shift);
    for (std::size_t i = 0; i < c.units.size(); ++i)
      EXPECT_EQ(units[i].nextActionTime, c.after[i]) << c.units[i].what;
    EXPECT_EQ(elsewhere.nextActionTime, 600) << "another group's unit";
    char text[8] = {};
    // Measured after the shift, over the units that can still enter: with cargo at 900 and the
    // free unit moved from 600 to 900, the text is 0615.
    EarliestGroupEntryTime(1, &group, nullptr, nullptr, text);
    EXPECT_STREQ(text, c.earliestAfter);
  }
  // The records of the last pass are gone by now, so Blue must not be left pointing at them.
  g_forces[1].units = saved;
  g_forces[1].groups = savedGroups;
  g_startHour = savedStart;
}

}  // namespace

namespace {

// ---- Showcases ---------------------------------------------------------------------------------

pf::Surface Capture(PortRecord* d) {
  const pf::Surface& desktop = pf::ComposeDesktop();
  const pf::Rect r = pf::GetWindowRect(d->window);
  pf::Surface out(r.Width(), r.Height());
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x)
      if (desktop.InBounds(r.left + x, r.top + y)) out.At(x, y) = desktop.At(r.left + x, r.top + y);
  return out;
}

// Looks for visible windows of the dialog class whose window word holds a record with at least one
// item. Each match replaces the one before, so the last in the list is returned, or null when
// there is none.
PortRecord* FrontDialog() {
  PortRecord* found = nullptr;
  for (pf::Window w : pf::TopLevelWindows()) {
    if (!pf::IsWindowVisible(w) || pf::GetWindowClassName(w) != kMockDialogClass) continue;
    auto* d = reinterpret_cast<PortRecord*>(pf::GetWindowWord(w));
    if (d != nullptr && d->firstItem != nullptr) found = d;
  }
  return found;
}

std::string Artifact(const char* name) {
  return std::string(KORVAN_ARTIFACTS_DIR) + "/" + name;
}

TEST_F(UmpireOptions, ShowcaseOfTheOptionsMenuAndTheSettingsDialogs) {
  g_combatDelay = 30;
  g_umpireTools = 1;
  g_ignoreSetupLimits = 1;
  g_turn = 2;
  UpdateMenusForState();
  script().Wait(50);
  // The popup keeps control until it is closed, so the screenshot is queued ahead of it, followed
  // by the Escape that ends it.
  script().Call([this] {
    std::string error;
    EXPECT_TRUE(script().Screenshot(Artifact("options-menu.png"), &error)) << error;
  });
  script().PressKey(pf::kVkEscape);
  const pf::Rect client = pf::GetClientScreenRect(g_mainWindow->window);
  pf::TrackPopupMenu(g_optionsMenu, {client.left + 330, client.top}, g_mainWindow->window);

  // One follow-on group of Red with two units, for the entry-time dialog.
  LoadUnitTypes();
  LoadWeaponTables();
  auto* group = new TaskGroup{};
  std::strcpy(group->name, "2nd Tank Company");
  group->taskValue4 = 1;
  g_forces[2].groups = group;
  for (int i = 0; i < 2; ++i) {
    UnitPlacement p{};
    p.force = 2;
    p.typeId = 1001;
    p.setupState = UNIT_OFF_MAP;
    p.elements = 3;
    UnitRecord* u = CreateUnit(p);
    ASSERT_NE(u, nullptr);
    u->group = group;
    // The two units enter at 1800 s and 2400 s, which is 0630 and 0640 with the start hour of 6
    // set below.
    u->nextActionTime = 1800 + 600 * i;
  }
  g_forces[1].exitSide = 1;
  g_forces[1].exitPercent = 60;
  g_forces[1].supplyLevel = 80;
  g_isHost = 1;
  g_startHour = 6;
  g_timeLimit = 240;
  g_combatDelay = 30;
  SetCombatSpeedMenuText();
  g_fogChosenForces = std::uint16_t(g_forceBits[2] | g_forceBits[6]);
  std::vector<pf::Surface> tiles;
  struct Show {
    std::int16_t mode;
    void (*open)();
    // A width of 0 marks a dialog with no fixed Cancel position in the table; it is closed by
    // Escape or by a click worked out while it is open.
    int width, height;  // for the Cancel click
    int cancelX, cancelY;
  };
  const Show shows[] = {
      {MODE_SOLITAIRE, [] { CombatSpeedDialog(); }, 313, 154, 100, 133},
      {MODE_SOLITAIRE, [] { FogOfWarDialog(); }, 500, 190, 400, 170},
      {MODE_NETWORK | MODE_TEAMS_NETWORK, [] { OrdersTimeLimitDialog(); }, 270, 130, 170, 110},
      {MODE_SOLITAIRE, [] { ChangeEntryTimeDialog(2); }, 0, 0, 0, 0},
      {MODE_SOLITAIRE, [] { ExitGoalDialog(1); }, 225, 100, 125, 80},
      {MODE_SOLITAIRE, [] { GameLengthDialog(); }, 320, 110, 220, 90},
      {MODE_SOLITAIRE, [] { SupplyDialog(1); }, 280, 100, 180, 80},
      {MODE_SOLITAIRE, [] { MoreOptionsDialog(); }, 0, 0, 0, 0},
      {MODE_SOLITAIRE, [] { GameClockDialog(); }, 320, 130, 220, 110},
  };
  for (const Show& s : shows) {
    g_gameMode = s.mode;
    script().Wait(50);
    script().Call([&tiles] {
      PortRecord* d = FrontDialog();
      // A failed ASSERT leaves only this callback, not the test. The missing tile then shows up in
      // the count of nine below.
      ASSERT_NE(d, nullptr);
      tiles.push_back(Capture(d));
    });
    // The entry-time dialog is recognised by its place in the table, so the index has to follow if
    // rows are moved.
    if (s.open == shows[3].open) {
      // The Cancel position is taken from the window's actual client rectangle, which exists only
      // once the dialog is open. The click is therefore queued from inside the script.
      script().Call([this] {
        PortRecord* d = FrontDialog();
        const pf::Rect r = pf::GetClientScreenRect(d->window);
        script().Click(r.right - 30, r.top + 46);  // its own Cancel
      });
    } else if (s.width == 0) {
      script().PressKey(pf::kVkEscape);
    } else {
      ClickIn(s.width, s.height, s.cancelX, s.cancelY);
    }
    s.open();
    EXPECT_TRUE(script().ScriptExhausted());
  }
  // The sheet has three columns and three rows, and the size arrays hold three entries each, so a
  // tenth tile would index past rowHeight.
  ASSERT_EQ(tiles.size(), 9u);
  // Three columns of three.
  int width = 0, height = 0;
  int columnWidth[3] = {}, rowHeight[3] = {};
  for (size_t i = 0; i < tiles.size(); ++i) {
    // A column is as wide as its widest tile and a row as high as its highest, so tiles of
    // different sizes never overlap.
    columnWidth[i % 3] = std::max(columnWidth[i % 3], tiles[i].width);
    rowHeight[i / 3] = std::max(rowHeight[i / 3], tiles[i].height);
  }
  for (int k = 0; k < 3; ++k) {
    width += columnWidth[k] + 10;
    height += rowHeight[k] + 10;
  }
  pf::Surface sheet(width, height, 0xffffff);
  // A tile starts after the columns and rows before it, each with a gap of 10. Tile 4 lies in
  // column 1 and row 1, so it begins at columnWidth[0] + 10 and rowHeight[0] + 10.
  for (size_t i = 0; i < tiles.size(); ++i) {
    int left = 0, top = 0;
    for (size_t k = 0; k < i % 3; ++k) left += columnWidth[k] + 10;
    for (size_t k = 0; k < i / 3; ++k) top += rowHeight[k] + 10;
    for (int y = 0; y < tiles[i].height; ++y)
      for (int x = 0; x < tiles[i].width; ++x) sheet.At(left + x, top + y) = tiles[i].At(x, y);
  }
  std::string error;
  EXPECT_TRUE(pf::WritePng(sheet, Artifact("settings-dialogs.png"), &error)) << error;
  // The force must let go of the group before it is deleted.
  g_forces[2].groups = nullptr;
  delete group;
}

// Change Entry Time offers only a group with a unit still to enter, and "<< Set It" moves that
// group's units off the map, those that enter at the start too; a group that has entered keeps
// its units' times, and a force with no group still to enter is told so.
TEST_F(UmpireOptions, ChangeEntryTimeOffersAndMovesOnlyGroupsStillToEnter) {
  constexpr std::int32_t kField = 202, kSetIt = 203, kCancel = 205;
  LoadUnitTypes();
  LoadWeaponTables();
  g_startHour = 6;
  auto* entered = new TaskGroup{};
  std::strcpy(entered->name, "1st Tank Company");
  entered->taskValue4 = 1;
  auto* reserve = new TaskGroup{};
  std::strcpy(reserve->name, "Reserve Company");
  reserve->taskValue4 = 7;
  // The group that has entered comes first in the list, so the dialog has to pass over it to open
  // on the reserve.
  entered->next = reserve;
  g_forces[2].groups = entered;
  auto* blueEntered = new TaskGroup{};
  std::strcpy(blueEntered->name, "Blue Company");
  blueEntered->taskValue4 = 3;
  g_forces[1].groups = blueEntered;
  // Creates a unit and then sets its group and time directly. A failed creation is passed on as
  // null and caught by the ASSERT after the four calls.
  auto unit = [](int force, TaskGroup* group, std::int16_t state, double time) {
    UnitPlacement p{};
    p.force = force;
    p.typeId = 1001;
    p.setupState = state;
    p.elements = 3;
    p.h = 100;
    p.v = 100;
    UnitRecord* u = CreateUnit(p);
    if (u == nullptr) return u;
    u->group = group;
    u->nextActionTime = time;
    return u;
  };
  // The unit on the map acts at 30 s; the reserve enters at the start.
  UnitRecord* onMap = unit(2, entered, UNIT_ON_MAP, 30);
  UnitRecord* first = unit(2, reserve, UNIT_OFF_MAP, 0);
  UnitRecord* second = unit(2, reserve, UNIT_OFF_MAP, 0);
  UnitRecord* blueOnMap = unit(1, blueEntered, UNIT_ON_MAP, 30);
  ASSERT_TRUE(onMap && first && second && blueOnMap);

  std::string opened, afterSet;
  script().Wait(50);
  script().Call([&] { opened = setuptest::ShownTexts(); });
  // Each follow-up is handed to the click it depends on: typing follows the click on the field,
  // "<< Set It" follows the typing, and Cancel comes after the shown texts have been recorded.
  setuptest::ScriptClickItem(kField, {}, [&] {
    script().PressKey(pf::kVkEnd);
    // Six Backspaces are more than enough for the four digits in the field.
    for (int i = 0; i < 6; ++i) script().PressKey(pf::kVkBack);
    script().TypeText("0800");
    setuptest::ScriptClickItem(kSetIt, {}, [&] {
      script().Call([&] { afterSet = setuptest::ShownTexts(); });
      setuptest::ScriptClickItem(kCancel);
    });
  });
  ChangeEntryTimeDialog(2);
  EXPECT_TRUE(script().ScriptExhausted());
  EXPECT_NE(opened.find("Reserve Company|Entry time for leading unit:|0600|"), std::string::npos)
      << "the window opened on: " << opened;
  EXPECT_EQ(opened.find("1st Tank Company"), std::string::npos) << opened;
  EXPECT_NE(afterSet.find("0800"), std::string::npos) << "the window shows: " << afterSet;
  // From a start at 6, 0800 is 2 hours or 7200 s. The units stood at 0, so both move by the full
  // amount, and they keep it although the window was closed with Cancel: the button applies the
  // change at once.
  EXPECT_EQ(first->nextActionTime, 7200);
  EXPECT_EQ(second->nextActionTime, 7200);
  EXPECT_EQ(onMap->nextActionTime, 30) << "the unit on the map goes on acting";
  EXPECT_EQ(Sounds("13616"), 1) << "the done sound";

  // Blue's only group has entered: the force is told it has none.
  std::string told;
  script().Wait(50);
  // One callback reads the alert and then queues the Return that closes it, so the text is taken
  // before it disappears.
  script().Call([&] {
    told = FrontAlertText();
    script().PressKey(pf::kVkReturn);
  });
  ChangeEntryTimeDialog(1);
  EXPECT_TRUE(script().ScriptExhausted());
  EXPECT_EQ(told, "No off map units with changeable entry times.");
  EXPECT_EQ(blueOnMap->nextActionTime, 30);
}

}  // namespace
