// The set-up window's choices: the radio rules of its groups, and OK turning a choice into the
// game's mode and this seat's role.
#include "setup/start_choices.h"

#include <gtest/gtest.h>

#include <vector>

#include "gamedata/auto_saves.h"
#include "gamedata/game_globals.h"
#include "gamedata/saved_games.h"
#include "gamedata/situation_header.h"
#include "network/net_state.h"
#include "setup/seat.h"

namespace {

// Replays the clicks in order on a freshly constructed window state and returns the state after
// the last one. Order matters: host then join ends as join, and a saved-game click survives only
// if no later mode or role click puts the standard scenario back.
SetupWindowState After(const std::vector<int>& clicks) {
  SetupWindowState s;
  for (int id : clicks) ClickSetupRadio(&s, id);
  return s;
}

// No click is made here, so these are the defaults that the click lists in the next test start
// from.
TEST(SetupWindowRadios, StartWithSolitaireAndAStandardScenarioAndNoForceOrRole) {
  const SetupWindowState s;
  EXPECT_EQ(s.choice.mode, CHOICE_SOLITAIRE);
  EXPECT_EQ(s.load, CHOICE_STANDARD_SCENARIO);
  EXPECT_FALSE(s.forceShown);
  EXPECT_FALSE(s.networkShown);
  EXPECT_FALSE(s.observerShown);
  EXPECT_TRUE(s.savedGameShown);
  EXPECT_EQ(SetupLoadKind(s), 1);
}

TEST(SetupWindowRadios, GroupsFollowTheModeAndTheRole) {
  struct Case {
    std::vector<int> clicks;
    // The expected force is 0 where the mode offers no forces, even if one was picked earlier:
    // two-player network, observer, solitaire ends with 0. The role stays CHOICE_JOIN while the
    // network group is hidden.
    int force, role, load;
    // The saved-game choice is hidden only in the two teams rows that end as join.
    bool forceShown, observerShown, networkShown, savedShown;
  } cases[] = {
      // Play by mail shows the forces with Blue chosen; no observer, no network.
      {{CHOICE_PLAY_BY_MAIL}, CHOICE_BLUE, CHOICE_JOIN, CHOICE_STANDARD_SCENARIO, true, false,
       false, true},
      // Two-player network: forces with the observer, the network group with Join.
      {{CHOICE_NETWORK_TWO_PLAYER}, CHOICE_BLUE, CHOICE_JOIN, CHOICE_STANDARD_SCENARIO, true, true,
       true, true},
      // Teams: only a standard scenario while joining; hosting shows saved games again.
      {{CHOICE_SAVED_GAME, CHOICE_NETWORK_TEAMS}, 0, CHOICE_JOIN, CHOICE_STANDARD_SCENARIO, false,
       false, true, false},
      {{CHOICE_NETWORK_TEAMS, CHOICE_HOST}, 0, CHOICE_HOST, CHOICE_STANDARD_SCENARIO, false, false,
       true, true},
      {{CHOICE_NETWORK_TEAMS, CHOICE_HOST, CHOICE_JOIN}, 0, CHOICE_JOIN, CHOICE_STANDARD_SCENARIO,
       false, false, true, false},
      // An observer who hosts becomes Blue and loses the observer choice; joining brings it back.
      {{CHOICE_NETWORK_TWO_PLAYER, CHOICE_OBSERVER, CHOICE_HOST}, CHOICE_BLUE, CHOICE_HOST,
       CHOICE_STANDARD_SCENARIO, true, false, true, true},
      {{CHOICE_NETWORK_TWO_PLAYER, CHOICE_HOST, CHOICE_JOIN}, CHOICE_BLUE, CHOICE_JOIN,
       CHOICE_STANDARD_SCENARIO, true, true, true, true},
      // A role click chooses a standard scenario again.
      {{CHOICE_NETWORK_TWO_PLAYER, CHOICE_SAVED_GAME, CHOICE_JOIN}, CHOICE_BLUE, CHOICE_JOIN,
       CHOICE_STANDARD_SCENARIO, true, true, true, true},
      // Red is kept across a mode change; back to solitaire hides every group.
      {{CHOICE_PLAY_BY_MAIL, CHOICE_RED, CHOICE_NETWORK_TWO_PLAYER}, CHOICE_RED, CHOICE_JOIN,
       CHOICE_STANDARD_SCENARIO, true, true, true, true},
      {{CHOICE_NETWORK_TWO_PLAYER, CHOICE_OBSERVER, CHOICE_SOLITAIRE, CHOICE_SAVED_GAME}, 0,
       CHOICE_JOIN, CHOICE_SAVED_GAME, false, false, false, true},
  };
  for (const Case& c : cases) {
    const SetupWindowState s = After(c.clicks);
    // The expectations don't stop the loop, so the click list in the trace tells which row failed.
    SCOPED_TRACE(testing::PrintToString(c.clicks));
    EXPECT_EQ(s.choice.force, c.force);
    EXPECT_EQ(s.choice.role, c.role);
    EXPECT_EQ(s.load, c.load);
    EXPECT_EQ(s.forceShown, c.forceShown);
    EXPECT_EQ(s.observerShown, c.observerShown);
    EXPECT_EQ(s.networkShown, c.networkShown);
    EXPECT_EQ(s.savedGameShown, c.savedShown);
  }
  // The load kind is 2 for a saved game, against 1 for the untouched window above.
  EXPECT_EQ(SetupLoadKind(After({CHOICE_SAVED_GAME})), 2);
}

class StartChoiceGlobals : public testing::Test {
 protected:
  void SetUp() override { Clear(); }
  void TearDown() override { Clear(); }
  // Gives the globals known starting values, some chosen so that an untouched one can be told from
  // a written one. Changing a value here also changes the rows that expect it back.
  static void Clear() {
    g_gameMode = 0;
    g_ownForce = -1;
    // No row expects 77 as an assigned PIN, so a row with 77 says that the mode leaves the PIN
    // alone.
    g_ownPin = 77;
    // A network row expects 0 or 1 for host and client; -1 in a row means that neither flag was
    // set.
    g_isHost = -1;
    g_isClient = -1;
    g_computerOpponent = 0;
    g_umpireTools = 0;
    g_umpireSeat = 0;
    g_ignoreSetupLimits = 0;
    g_fogForces = 0x3;
    g_autoSaveMode = AUTOSAVE_ALL_TURNS;
  }
};

TEST_F(StartChoiceGlobals, OkSetsTheModeTheSeatAndItsRole) {
  struct Case {
    // Filled by position as mode, role, force.
    StartChoice choice;
    // In a two-player game the PIN equals the force, 1 or 2, while an observer or a joining team
    // member has force 0 and PIN 201.
    int mode, ownForce, pin, host, client, computer, umpire, fog, autoSave;
  } cases[] = {
      {{CHOICE_SOLITAIRE, CHOICE_JOIN, 0}, MODE_SOLITAIRE, 1, 77, -1, -1, 1, 0, 3, 6},
      {{CHOICE_HOT_SEAT, CHOICE_JOIN, 0}, MODE_HOT_SEAT, -1, 77, -1, -1, 0, 0, 3, 6},
      {{CHOICE_PLAY_BY_MAIL, CHOICE_JOIN, CHOICE_RED}, MODE_PBM, 2, 77, -1, -1, 0, 0, 3, 6},
      {{CHOICE_PLAY_BY_MAIL, CHOICE_JOIN, CHOICE_BLUE}, MODE_PBM, 1, 77, -1, -1, 0, 0, 3, 6},
      {{CHOICE_NETWORK_TWO_PLAYER, CHOICE_HOST, CHOICE_RED}, 0x30, 2, 2, 1, 0, 0, 0, 3, 6},
      {{CHOICE_NETWORK_TWO_PLAYER, CHOICE_JOIN, CHOICE_BLUE}, 0x30, 1, 1, 0, 1, 0, 0, 3, 6},
      {{CHOICE_NETWORK_TWO_PLAYER, CHOICE_JOIN, CHOICE_OBSERVER}, 0x30, 0, 201, 0, 1, 0, 0, 3, 6},
      {{CHOICE_NETWORK_TEAMS, CHOICE_HOST, 0}, 0x50, 0, 0, 1, 0, 0, 1, 0, 6},
      {{CHOICE_NETWORK_TEAMS, CHOICE_JOIN, 0}, 0x50, 0, 201, 0, 1, 0, 0, 3, 0},
  };
  for (const Case& c : cases) {
    // SetUp runs once for the whole table, so each row needs its own reset. Without it the
    // hot-seat row, which expects force -1, could still see the 1 left by solitaire.
    Clear();
    SCOPED_TRACE(c.choice.mode * 1000 + c.choice.role);
    ApplyStartChoice(c.choice);
    EXPECT_EQ(g_gameMode, c.mode);
    EXPECT_EQ(g_ownForce, c.ownForce);
    EXPECT_EQ(g_ownPin, c.pin);
    EXPECT_EQ(g_isHost, c.host);
    EXPECT_EQ(g_isClient, c.client);
    EXPECT_EQ(g_computerOpponent, c.computer);
    // One column serves three globals, which go to 1 together for the teams host alone.
    EXPECT_EQ(g_umpireTools, c.umpire);
    EXPECT_EQ(g_umpireSeat, c.umpire);
    EXPECT_EQ(g_ignoreSetupLimits, c.umpire);
    // The teams host is also the only row whose fog mask drops from 3 to 0.
    EXPECT_EQ(g_fogForces, c.fog);
    EXPECT_EQ(g_autoSaveMode, c.autoSave);
  }
}

}  // namespace
