// The main loop's order of phases, the start state of the game globals, start-up and shutdown
// (also after a failed start-up), the caption colours and the network participant helpers.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "combat/combat_phase.h"
#include "gamedata/combat_presenter.h"
#include "gamedata/saved_games.h"
#include "gamedata/situation_header.h"
#include "gamedata/terrain_map.h"
#include "gamedata/units.h"
#include "network/net_players.h"
#include "platform/ui/desktop.h"
#include "gamedata/map_scale.h"
#include "shell/alerts.h"
#include "shell/message_lines.h"
#include "toolbox/ui/events.h"
#include "shell/menu_dispatch.h"
#include "shell_fixture.h"

namespace {

// Swaps the main loop's phase table for recorders that append one word each to a shared log, so a
// test can run a pass and compare the joined words with the phases it expects. Two replaceable
// hooks let the orders, replay and combat recorders change global flags in the middle of a pass.
// Other tests call start-up, shutdown and the player list functions directly and check the globals
// they leave. Log, hooks and game globals outlive a single pass, so they are set again before the
// next one is judged.
std::vector<std::string> s_log;
// What the phase under test does to the flags before it returns.
void (*s_orders)() = [] {};
// A plain function pointer accepts only lambdas without captures, so a hook can act on globals
// alone.
void (*s_combat)() = [] {};

// The hooks are reset along with the log, because one left over from an earlier case would change
// flags in the next pass.
void ResetRecorders() {
  s_log.clear();
  s_orders = [] {};
  s_combat = [] {};
}

// The lambdas fill the struct by position, so their order must match its members. A recorder logs
// its word before it calls its hook, so the phase that raises a flag still shows in the log.
MainLoopPhases Recorders() {
  return MainLoopPhases{
      [] {
        s_log.push_back("start");
        return 0;
      },
      [] { s_log.push_back("runout"); },
      [] {
        s_log.push_back("orders");
        s_orders();
      },
      [] {
        // Replay shares the orders hook; the two words in the log tell which of the phases ran.
        s_log.push_back("replay");
        s_orders();
      },
      [] {
        s_log.push_back("combat");
        s_combat();
      },
      [] { s_log.push_back("exits"); },
      [] { s_log.push_back("victory"); },
      [] { s_log.push_back("opfor"); },
  };
}

std::string Joined() {
  std::string out;
  for (const std::string& s : s_log) out += (out.empty() ? "" : " ") + s;
  return out;
}

class MainLoop : public ShellTest {
 protected:
  void SetUp() override {
    // The base set-up goes first so that nothing it sets can override the flags below.
    // InitGameGlobals, for one, leaves g_showStartScreen at 1, and with that a pass logs only
    // "start".
    ShellTest::SetUp();
    ResetRecorders();
    g_mainLoopPhases = Recorders();
    g_showStartScreen = 0;
    g_runOutActive = 0;
    g_replayState = 0;
    g_replayStep = 0;
    g_gameOver = 0;
    g_computerOpponent = 0;
    g_quitRequested = 0;
    // A known start value for the test that expects the turn to drop from 5 to 4.
    g_turn = 5;
  }
};

TEST_F(MainLoop, OnePassRunsThePhasesTheFlagsAskFor) {
  struct Case {
    const char* what;
    int startScreen, runOut, replay, gameOver, opponent;
    void (*orders)();
    const char* expected;
  } cases[] = {
      {"start screen only", 1, 0, 0, 0, 0, [] {}, "start"},
      {"run-out minute only", 0, 1, 0, 0, 0, [] {}, "runout"},
      {"a whole turn", 0, 0, 0, 0, 0, [] {}, "orders combat exits victory"},
      {"computer orders follow", 0, 0, 0, 0, 1, [] {}, "orders combat exits victory opfor"},
      {"game over: no victory check, opponent still plays", 0, 0, 0, 1, 1, [] {},
       "orders combat exits opfor"},
      {"replay playing", 0, 0, REPLAY_PLAYING, 0, 0, [] {}, "replay combat exits victory"},
      {"replay paused: no combat", 0, 0, REPLAY_PAUSED, 0, 0, [] {}, "replay"},
      {"quit in the orders phase", 0, 0, 0, 0, 1, [] { g_quitRequested = 1; }, "orders"},
      {"new game in the orders phase", 0, 0, 0, 0, 1, [] { g_showStartScreen = 1; }, "orders"},
      {"run-out started in the orders phase", 0, 0, 0, 0, 0, [] { g_runOutActive = 1; }, "orders"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Must come before s_orders is assigned below, since it would wipe the case's hook.
    ResetRecorders();
    g_showStartScreen = c.startScreen;
    g_runOutActive = int16_t(c.runOut);
    g_replayState = int16_t(c.replay);
    g_gameOver = int16_t(c.gameOver);
    g_computerOpponent = int16_t(c.opponent);
    // The quit case leaves this at 1. The two cases after it must stop after "orders" because of
    // their own flag, not this one.
    g_quitRequested = 0;
    s_orders = c.orders;
    RunMainLoopPass();
    EXPECT_EQ(Joined(), c.expected);
  }
}

TEST_F(MainLoop, PausedReplayNeverReachesCombatHoweverOftenTheLoopTurns) {
  g_replayState = REPLAY_PAUSED;
  for (int i = 0; i < 3; ++i) RunMainLoopPass();
  EXPECT_EQ(Joined(), "replay replay replay");
}

TEST_F(MainLoop, StepDuringCombatLowersTheTurnByOneAndQuitSkipsTheRest) {
  // The step is set while combat runs, so the pass must look at it again afterwards: turn 5
  // becomes 4, whatever the size of the step number.
  s_combat = [] { g_replayStep = 204; };
  RunMainLoopPass();
  EXPECT_EQ(g_turn, 4);
  ResetRecorders();
  g_replayStep = 0;
  // With the opponent on, the absence of "opfor" below can be put down to the quit flag.
  g_computerOpponent = 1;
  s_combat = [] { g_quitRequested = 1; };
  g_combatRunning = 1;
  RunMainLoopPass();
  EXPECT_EQ(Joined(), "orders combat");
  EXPECT_EQ(g_combatRunning, 1);  // the map-exit step that clears it did not run
}

TEST_F(MainLoop, ComputerOrdersAreAnnouncedOnTheStatusLine) {
  g_computerOpponent = 1;
  RunMainLoopPass();
  EXPECT_EQ(Joined(), "orders combat exits victory opfor");
  EXPECT_EQ(g_combatRunning, 0);
  EXPECT_STREQ(g_messageLine1, "..... developing OPFOR force orders .....");
}

// Line 1 of the status bar while a combat step runs: its movement, then fire and spotting.
TEST_F(MainLoop, ACombatStepAnnouncesMovementThenFireOnTheStatusLine) {
  // Wraps the program's presenter. It forwards first, because the call fills g_messageLine1, and
  // then copies the text. Calls other than ShowStatusLine get the base class behaviour, not the
  // program's.
  struct Watch : CombatPresenter {
    CombatPresenter* program = nullptr;
    std::vector<std::string> lines;
    void ShowStatusLine(int textId) override {
      program->ShowStatusLine(textId);
      lines.push_back(g_messageLine1);
    }
  } watch;
  watch.program = g_combatPresenter;
  g_combatPresenter = &watch;
  RunMovementTicks();
  // Put back before watch goes out of scope, or the global would point at a dead local.
  g_combatPresenter = watch.program;
  EXPECT_EQ(watch.lines, (std::vector<std::string>{
                             "..... executing movement orders .....",
                             "..... evaluating direct fire and spotting opportunities ....."}));
}

TEST_F(ShellTest, GameGlobalsStartAsTheGameExpects) {
  // These five start from values that differ from the expected ones, so the checks pass only if
  // InitGameGlobals really writes them.
  g_turn = 7;
  g_fogForces = 3;
  g_scenarioFlags = 0xFFFF;
  g_computerForce = 5;
  g_mapFormat = 303;
  InitGameGlobals();
  EXPECT_EQ(g_showStartScreen, 1);
  EXPECT_EQ(g_computerForce, 2);
  EXPECT_EQ(g_umpireMustStartCombat, 1);
  EXPECT_EQ(g_mapFormat, 302);
  EXPECT_EQ(g_turn, 0);
  EXPECT_EQ(g_fogForces, 0);
  EXPECT_EQ(g_scenarioFlags, 0);
  EXPECT_EQ(g_symbolInfoMode, 2);
  EXPECT_EQ(g_symbolSizeMode, 2);
  EXPECT_EQ(g_mapBlanked, 1);
  EXPECT_EQ(g_metersPerUnit, 10);
  EXPECT_EQ(g_maxVisualRange, 400 * 400);  // 4000 m at 10 m a map unit, squared
  // Blue and Red may fire freely at each other only; the other forces at nobody.
  EXPECT_EQ(g_forces[FORCE_BLUE].defaultRoeMask, 2);
  EXPECT_EQ(g_forces[FORCE_RED].defaultRoeMask, 1);
  for (int f = 3; f < FORCE_SLOTS; ++f) EXPECT_EQ(g_forces[f].defaultRoeMask, 0) << f;
  EXPECT_EQ(g_forces[0].knownMinefieldRegion, nullptr);
  EXPECT_NE(g_forces[1].knownMinefieldRegion, nullptr);
  EXPECT_EQ(g_screenRect.right, pf::GetDesktopRect().Width());
}

// An idle seat of a network game waits for input (or data on a connection) as a solitaire seat
// does, instead of waking every few milliseconds; the scripted window system reports such a
// wait when it has no input left to give.
TEST_F(ShellTest, AnIdleNetworkSeatWaitsForInput) {
  for (const int mode : {int(MODE_SOLITAIRE), MODE_NETWORK | MODE_TWO_PLAYER_NETWORK,
                         MODE_NETWORK | MODE_TEAMS_NETWORK}) {
    SCOPED_TRACE(mode);
    g_gameMode = std::int16_t(mode);
    // What is waiting (the windows' first paints) is served first.
    for (int i = 0; i < 50 && EventAvailable(0, nullptr); ++i)
      if (GetNextEvent(-1, &g_event, 0, nullptr) == EVENT_UPDATE) DispatchUpdate();
    // The exception is the proof of a blocking wait; a seat that merely polled would not raise it.
    EXPECT_THROW(IdleUntilInput(0), std::runtime_error);
  }
  g_gameMode = 0;
}

TEST_F(ShellTest, CaptionColoursAreAppliedOnceAndRestored) {
  // The fixture's start-up applied them: inactive captions look active.
  EXPECT_EQ(g_captionColourState, 1);
  EXPECT_EQ(pf::GetSystemColor(pf::kColorInactiveCaption),
            pf::GetSystemColor(pf::kColorActiveCaption));
  RestoreCaptionColours();
  EXPECT_EQ(g_captionColourState, 2);
  EXPECT_NE(pf::GetSystemColor(pf::kColorInactiveCaption),
            pf::GetSystemColor(pf::kColorActiveCaption));
  RestoreCaptionColours();  // a second restore changes nothing
  EXPECT_EQ(g_captionColourState, 2);
}

TEST_F(ShellTest, ShutdownWritesThePreferencesAndFreesTheWindow) {
  g_prefs.startupScreens = 0;
  ShutdownProgram();
  EXPECT_EQ(g_mainWindow, nullptr);
  EXPECT_EQ(g_fileMenu, nullptr);
  EXPECT_EQ(g_captionColourState, 2);
  EXPECT_TRUE(std::filesystem::exists(root_ / "zKorvan Prefs 406QX.kprf"));
  // Clears the record in memory, so the check below sees what ReadPreferences brings back from
  // disk.
  g_prefs = PrefsRecord{};
  ReadPreferences();
  EXPECT_EQ(g_prefs.startupScreens, 0);
}

class FailedStart : public ShellTest {
 protected:
  void SetUp() override {
    // Has to be cleared before the base set-up runs, so that the test itself can make the first
    // start-up call.
    withWindow_ = false;
    ShellTest::SetUp();
  }
};

TEST_F(FailedStart, StoredWindowPlacesOffTheScreenGoBackToTheirDefaults) {
  // The headless desktop is 1024 x 768.
  struct Case {
    const char* what;
    // Points are {v, h}, vertical first. {760, 100} leaves 8 rows of 768 and {100, 1000} leaves 24
    // columns of 1024, both too little; {700, 900} leaves 68 and 124 and is kept.
    PackedPoint PrefsRecord::*slot;
    PackedPoint stored;
    PackedPoint read;
  } cases[] = {
      {"far right", &PrefsRecord::deploymentWindowPos, {100, 30000}, {50, 25}},
      {"above the top", &PrefsRecord::infoWindowPos, {-5, 100}, {50, 25}},
      {"left of the screen", &PrefsRecord::dialogWindowPos, {100, -32768}, {50, 25}},
      {"caption below the bottom", &PrefsRecord::adminWindowPos, {760, 100}, {50, 25}},
      {"too little left to grab", &PrefsRecord::supportWindowPos, {100, 1000}, {50, 25}},
      {"on the screen", &PrefsRecord::situationMapPos, {700, 900}, {700, 900}},
      {"the top-left corner", &PrefsRecord::floatingWindowPos, {0, 0}, {0, 0}},
  };
  g_programVersion = 406;
  g_prefs = PrefsRecord{};
  // Each case uses a slot of its own, so a single write and read covers them all.
  for (const Case& c : cases) g_prefs.*c.slot = c.stored;
  g_prefs.oobWindowPos[4] = {-400, 80};
  g_prefs.oobWindowPos[0] = {-1, -1};  // belongs to no window
  WritePreferences();
  g_prefs = PrefsRecord{};
  ASSERT_EQ(InitWindowSystem(), 1);
  for (const Case& c : cases) {
    EXPECT_EQ((g_prefs.*c.slot).v, c.read.v) << c.what;
    EXPECT_EQ((g_prefs.*c.slot).h, c.read.h) << c.what;
  }
  // Compared with a fresh record, not with literals, so the check follows the default of this
  // slot.
  EXPECT_EQ(g_prefs.oobWindowPos[4].v, PrefsRecord{}.oobWindowPos[4].v);
  EXPECT_EQ(g_prefs.oobWindowPos[4].h, PrefsRecord{}.oobWindowPos[4].h);
  EXPECT_EQ(g_prefs.oobWindowPos[0].v, -1);
}

TEST_F(FailedStart, AClassThatCannotBeRegisteredEndsTheProgramQuietly) {
  // The class name is taken: registration fails, no window is made, shutdown still runs.
  pf::WindowClass taken;
  taken.name = kMainWindowClass;
  taken.procedure = pf::DefWindowProc;
  // Asserted, because if the name were still free WinMain could register it and go on into the
  // main loop.
  ASSERT_TRUE(pf::RegisterWindowClass(taken));
  ResetRecorders();
  g_mainLoopPhases = Recorders();
  EXPECT_EQ(WinMain(nullptr, nullptr, "", 0), 0);
  EXPECT_TRUE(s_log.empty());
  EXPECT_EQ(g_mainWindow, nullptr);
  EXPECT_EQ(g_quitRequested, 1);
  EXPECT_TRUE(std::filesystem::exists(root_ / "zKorvan PrefsB 406QX.kprf"));
}

TEST(NetPlayers, ReleasedNodesGoToThePoolAndCountsSkipObservers) {
  auto* own = new NetPlayer{};
  auto* a = new NetPlayer{};
  auto* observer = new NetPlayer{};
  auto* pending = new NetPlayer{};
  own->next = a;
  a->prev = own;
  a->next = observer;
  observer->prev = a;
  // This pin marks the observer: its serial 1 is behind 3, yet it is left out of the count.
  observer->pin = 201;
  pending->joinPending = 1;
  g_netPlayers = own;
  g_pendingPlayers = pending;
  // Against serial 3, a with 2 is behind and counts as one; once it has 3 the count is zero.
  g_settingsSerial = 3;
  a->settingsSerialSent = 2;
  observer->settingsSerialSent = 1;
  own->settingsSerialSent = 0;  // this computer's own record never counts
  EXPECT_EQ(CountPlayersNeedingUpdate(), 1);
  a->settingsSerialSent = 3;
  EXPECT_EQ(CountPlayersNeedingUpdate(), 0);

  // Taking out the middle node must join own and observer in both directions.
  ReleasePlayerNode(a);
  EXPECT_EQ(own->next, observer);
  EXPECT_EQ(observer->prev, own);
  EXPECT_EQ(g_playerNodePool, a);
  ReleasePlayerNode(pending);
  EXPECT_EQ(g_pendingPlayers, nullptr);
  EXPECT_EQ(g_playerNodePool, pending);
  // The pool is a stack linked through next: the node released last comes first.
  EXPECT_EQ(pending->next, a);
  // Releasing the head moves g_netPlayers on to the next node.
  ReleasePlayerNode(own);
  EXPECT_EQ(g_netPlayers, observer);
  FreePlayerNodePool();
  EXPECT_EQ(g_playerNodePool, nullptr);
  // The observer was never released to the pool, so the test deletes it itself and then clears the
  // list head that still points at it.
  delete observer;
  g_netPlayers = nullptr;
  EXPECT_EQ(CountPlayersNeedingUpdate(), 0);
}

}  // namespace
