// Begin Combat w Options on the headless desktop: the length box, the automatic choice, and the
// third option.
#include <string>

#include "gamedata/game_globals.h"
#include "gamedata/saved_games.h"
#include "gamedata/situation_header.h"
#include "network/combat_start_options.h"
#include "network/net_messages.h"
#include "network/net_players.h"
#include "network/net_state.h"
#include "network/ui/begin_combat_dialog.h"
#include "toolbox/dialog_fixture.h"
#include "toolbox/ui/screen_rect.h"
#include "toolbox/ui/sprite_sheet.h"

namespace {

// Runs the modal options dialog against scripted input and checks the globals it leaves behind.
// Each test queues its clicks or waits first, because BeginCombatOptionsDialog returns only once
// the dialog is over. SetUp makes this computer a teams host whose player list holds one blank
// record, and tests change those globals before the call.
class BeginCombatDialog : public DialogTest {
 public:
  void SetUp() override {
    DialogTest::SetUp();
    LoadSpriteSheet();
    g_isHost = 1;
    g_isClient = 0;
    g_gameMode = MODE_NETWORK | MODE_TEAMS_NETWORK;
    g_turn = 2;
    g_remoteCombatRunning = 0;
    g_combatStartMode = 0;
    g_settingsSerial = 3;
    g_netPlayers = new NetPlayer{};
    // Clicks are given relative to this origin, so ClickAt must run after SetUp has placed it.
    CenterDialogOrigin(&at_, 400, 300);
  }
  void TearDown() override {
    FreePlayerList(g_netPlayers);
    g_isHost = 0;
    g_gameMode = 0;
    g_turn = 0;
    g_minutesPerPhase = 1;
    g_combatStartMode = 0;
    DialogTest::TearDown();
  }
  void ClickAt(int x, int y) { script().Click(at_.h + x, at_.v + y); }
  void ClickLengthBox() { ClickAt(50, 39); }
  void ClickCancel() { ClickAt(360, 282); }
  std::string Artifact(const char* name) { return std::string(KORVAN_ARTIFACTS_DIR) + "/" + name; }

 private:
  PackedPoint at_{};
};

}  // namespace

TEST_F(BeginCombatDialog, TheLengthBoxCyclesAndCancelKeepsTheLength) {
  // From 3 minutes each click gives 4, 5, 1, 2 and 3 again.
  for (int clicks = 1; clicks <= 5; ++clicks) {
    // Cancel keeps the clicked length, so without this reset each round would start from the
    // previous round's result.
    g_minutesPerPhase = 3;
    for (int i = 0; i < clicks; ++i) ClickLengthBox();
    ClickCancel();
    BeginCombatOptionsDialog(0);
    // Indexed by click count, so entry 0 is unused; three clicks go 3, 4, 5, 1 and match entry 3.
    const int expected[] = {0, 4, 5, 1, 2, 3};
    EXPECT_EQ(g_minutesPerPhase, expected[clicks]) << clicks;
    EXPECT_EQ(g_combatStartMode, 0);
    EXPECT_TRUE(script().ScriptExhausted());
  }
  // A length out of range opens at 1.
  g_minutesPerPhase = 7;
  ClickCancel();
  BeginCombatOptionsDialog(0);
  EXPECT_EQ(g_minutesPerPhase, 1);
}

TEST_F(BeginCombatDialog, OpenedByTheTimeLimitItBeginsAtOnceAfterFiveSeconds) {
  g_minutesPerPhase = 2;
  // No click is queued: only the dialog's own timer can end it, and 6000 ms outlasts its five
  // seconds.
  script().Wait(6000);
  BeginCombatOptionsDialog(1);
  EXPECT_EQ(g_combatStartMode, 1);
  EXPECT_EQ(g_netPlayers->ordersDone, 1);
  EXPECT_EQ(g_minutesPerPhase, 2);
}

TEST_F(BeginCombatDialog, OnTheHostOnlyEveryPlayerFallsOutOfStep) {
  script().ScreenshotStep(Artifact("net-begin-combat.png"));
  ClickAt(19, 185);  // "Begin combat phase on host computer only."
  BeginCombatOptionsDialog(0);
  EXPECT_EQ(g_combatStartMode, 3);
  // The serial moves from 3 to 4, so a player last sent serial 3 no longer matches.
  EXPECT_EQ(g_settingsSerial, 4);
  EXPECT_EQ(g_netPlayers->ordersDone + g_netPlayers->combatDone, 0);
}

TEST_F(BeginCombatDialog, NotOnAPlayersComputer) {
  g_isHost = 0;
  g_isClient = 1;
  // Nothing is queued here, so the call has to return without needing input.
  BeginCombatOptionsDialog(0);
  EXPECT_EQ(g_combatStartMode, 0);
  EXPECT_TRUE(script().ScriptExhausted());
}
