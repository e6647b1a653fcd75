// The replay of a game from the automatic saves SaveGame writes: stepping forward and back,
// gaps in the saves, rewind, play and pause, the last save and a damaged one.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "combat/combat_phase.h"
#include "gamedata/auto_saves.h"
#include "gamedata/passwords.h"
#include "gamedata/saved_games.h"
#include "gamedata/ui/map_surface.h"
#include "orders/orders_loop_fixture.h"
#include "orders/ui/orders_phase.h"
#include "orders/ui/replay_window.h"
#include "platform/ui/draw.h"
#include "platform/ui/keys.h"
#include "platform/ui/menu.h"
#include "platform/ui/window.h"
#include "setup/sample_start.h"
#include "setup/ui/start_screen.h"
#include "shell/alerts.h"
#include "shell/error_number_message.h"
#include "shell/force_passwords.h"
#include "shell/startup.h"
#include "toolbox/colors.h"
#include "toolbox/ui/dialogs.h"

namespace {

namespace fs = std::filesystem;

constexpr int kTank = 1001;
constexpr int kRewind = 201;
constexpr int kBack = 202;
constexpr int kPlay = 203;
constexpr int kForward = 204;
constexpr int kPauseEachMinute = 208;
constexpr int kStartScreenReplay = 218;  // the start screen's "Game Replay"

class Replay : public OrdersLoopTest {
 protected:
  void SetUp() override {
    OrdersLoopTest::SetUp();
    g_gameMode = MODE_SOLITAIRE;
    PlaceAsTheScenarioPutsThem();
    tankId_ = FirstUnit(FORCE_BLUE, kTank)->unitId;
  }
  void TearDown() override {
    CloseReplayWindow();
    g_replayState = 0;
    g_replayStep = 0;
    g_replayRewind = 0;
    g_replayFirstTurn = 0;
    g_replayPauseEachMinute = 0;
    g_combatRunning = 0;
    OrdersLoopTest::TearDown();
  }

  // The automatic save of the turn, the Blue tank standing at a place that tells the turn.
  void WriteSave(int turn) {
    g_turn = static_cast<std::int16_t>(turn);
    Tank()->position.h = static_cast<std::int16_t>(300 + 10 * turn);
    g_autoSaveMode = AUTOSAVE_ALL_TURNS;
    ASSERT_EQ(SaveGame(SAVE_AUTOMATIC), 0);
  }

  UnitRecord* Tank() const {
    for (UnitRecord* u = g_forces[FORCE_BLUE].units; u != nullptr; u = u->next) {
      if (u->unitId == tankId_) return u;
    }
    return nullptr;
  }

  fs::path SaveFolder() const { return root_ / "Auto Saves"; }

  // The automatic save of the turn (the one made as it ends), by its name in the folder.
  std::string SaveOfTurn(int turn) const {
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "AutoSave%04d", turn + 1);
    for (const auto& e : fs::directory_iterator(SaveFolder())) {
      const std::string name = e.path().filename().string();
      if (name.rfind(prefix, 0) == 0) return name;
    }
    return prefix;
  }

  // What a player does to watch a game again: the start screen's "Game Replay", then the save
  // typed into its open dialog. `then` scripts what follows the choice of the file.
  void StartReplayAt(const std::string& save, const std::function<void()>& then = {}) {
    const std::string path = pf::GamePath((SaveFolder() / save).string());
    setuptest::ScriptClickItem(kStartScreenReplay, {}, [path, then] {
      pf::Headless().TypeText(path + "\n");
      if (then) then();
    });
    ASSERT_EQ(RunStartScreen(), 0);
    ASSERT_NE(g_replayWindow, nullptr) << "no replay began; shown:" << ShownWindows();
  }

  void StartReplayFromFirstSave(const std::function<void()>& then = {}) {
    std::string first;
    for (const auto& e : fs::directory_iterator(SaveFolder())) {
      const std::string name = e.path().filename().string();
      if (first.empty() || name < first) first = name;
    }
    StartReplayAt(first, then);
  }

  // One replay pass with a click on the window's item.
  void PassWithClick(std::int32_t item) {
    script().Call([this, item] { ClickDialogItemThen(item, [] {}); });
    RunReplayPhase();
  }

  int TankTurn() const { return (Tank()->position.h - 300) / 10; }

  bool Refused() {
    for (const auto& e : audio_->Played()) {
      if (e.name.find("13071") != std::string::npos) return true;
    }
    return false;
  }

  std::uint32_t tankId_ = 0;
};

TEST_F(Replay, StepsForwardOverGapsOfFourAndStopsAtTheLastSave) {
  for (int turn : {0, 1, 2, 7}) WriteSave(turn);  // saves 0004..0007 missing
  ASSERT_NO_FATAL_FAILURE(StartReplayFromFirstSave());
  EXPECT_EQ(g_turn, 0);
  PassWithClick(kForward);
  EXPECT_EQ(g_turn, 1);
  EXPECT_EQ(TankTurn(), 1);
  EXPECT_EQ(g_replayState, REPLAY_PAUSED);
  EXPECT_EQ(g_replayStep, 0);
  EXPECT_EQ(g_combatRunning, 0) << "a step runs no combat";
  PassWithClick(kForward);
  EXPECT_EQ(TankTurn(), 2);
  PassWithClick(kForward);  // four missing saves are skipped
  EXPECT_EQ(g_turn, 7);
  EXPECT_EQ(TankTurn(), 7);
  Shot("replay-window.png");
  EXPECT_FALSE(Refused());
  PassWithClick(kForward);  // nothing beyond the last save
  EXPECT_EQ(g_turn, 7);
  EXPECT_EQ(TankTurn(), 7);
  EXPECT_EQ(g_replayState, REPLAY_PAUSED);
  EXPECT_TRUE(Refused());
}

TEST_F(Replay, AGapOfFiveEndsTheReplayThere) {
  for (int turn : {0, 6}) WriteSave(turn);  // saves 0002..0006 missing
  ASSERT_NO_FATAL_FAILURE(StartReplayFromFirstSave());
  PassWithClick(kForward);
  EXPECT_EQ(g_turn, 0);
  EXPECT_EQ(TankTurn(), 0);
  EXPECT_TRUE(Refused());
}

TEST_F(Replay, BackRewindPlayAndPause) {
  for (int turn : {0, 1, 2, 3}) WriteSave(turn);
  ASSERT_NO_FATAL_FAILURE(StartReplayFromFirstSave());
  // Back at turn 0 asks for nothing.
  script().Call([this] {
    ClickDialogItemThen(kBack, [this] {
      script().Call([] {
        EXPECT_EQ(g_replayStep, 0);
        g_showStartScreen = 1;  // ends the pass
      });
    });
  });
  RunReplayPhase();
  g_showStartScreen = 0;
  PassWithClick(kForward);
  PassWithClick(kForward);
  PassWithClick(kForward);
  EXPECT_EQ(TankTurn(), 3);
  PassWithClick(kBack);
  EXPECT_EQ(g_turn, 2);
  EXPECT_EQ(TankTurn(), 2);
  // Rewind: the save the replay began with is loaded again.
  PassWithClick(kRewind);
  EXPECT_EQ(TankTurn(), 0);
  EXPECT_EQ(g_replayRewind, 0);
  // Play: the minute's save is loaded and its combat phase is due.
  PassWithClick(kPlay);
  EXPECT_EQ(g_replayState, REPLAY_PLAYING);
  EXPECT_EQ(TankTurn(), 0);
  EXPECT_EQ(g_combatRunning, 1);
  g_combatRunning = 0;
  // With "Pause at end of each minute." the next pass pauses first.
  g_replayPauseEachMinute = 1;
  script().Call([] { g_showStartScreen = 1; });
  RunReplayPhase();
  g_showStartScreen = 0;
  EXPECT_EQ(g_replayState, REPLAY_PAUSED);
}

// The replay window's time and turn as it draws them.
std::string ReplayTimeAndTurn() {
  const DialogItem* time = FindDialogItem(g_replayWindow, 206);
  const DialogItem* turn = FindDialogItem(g_replayWindow, 207);
  if (time == nullptr || turn == nullptr) return "no replay window";
  return std::string(time->text) + " " + turn->text;
}

// Rewind goes back to the save the replay began with, from the first save of the game or a later
// one, whether the viewer stepped forward or played a minute first; Play then replays that save's
// minute.
TEST_F(Replay, RewindGoesBackToTheSaveTheReplayBeganWith) {
  for (int turn : {0, 1, 2, 3, 4}) WriteSave(turn);
  const struct {
    const char* what;
    int startTurn;
    bool playFirst;
  } rows[] = {{"from the first save, forward first", 0, false},
              {"from the first save, a minute played first", 0, true},
              {"from a later save, forward first", 2, false},
              {"from a later save, a minute played first", 2, true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    ASSERT_NO_FATAL_FAILURE(StartReplayAt(SaveOfTurn(row.startTurn)));
    ASSERT_EQ(TankTurn(), row.startTurn);
    const std::string began = ReplayTimeAndTurn();
    if (row.playFirst) {
      // The main loop plays the minute; the replay pauses at its end.
      script().Call([this] {
        ClickDialogItemThen(kPauseEachMinute, [this] {
          script().Call([this] { ClickDialogItemThen(kPlay, [] {}); });
        });
      });
      RunMainLoopPass();
      ASSERT_EQ(g_turn, row.startTurn + 1) << "the minute was not played";
    } else {
      PassWithClick(kForward);
      PassWithClick(kForward);
      ASSERT_EQ(TankTurn(), row.startTurn + 2);
    }
    PassWithClick(kRewind);
    EXPECT_EQ(g_turn, row.startTurn);
    EXPECT_EQ(TankTurn(), row.startTurn);
    EXPECT_EQ(ReplayTimeAndTurn(), began);
    PassWithClick(kPlay);
    EXPECT_EQ(g_turn, row.startTurn);
    EXPECT_EQ(TankTurn(), row.startTurn);
    EXPECT_EQ(g_combatRunning, 1);
    if (!script().ScriptExhausted()) script().ClearScript();
  }
}

// The map surface's pixels, as the window copies them.
std::vector<pf::Pixel> MapSurfacePixels() {
  return g_mapSurfaceDC != nullptr ? g_mapSurfaceDC->surface->pixels : std::vector<pf::Pixel>{};
}

// How many pixels of the map surface in the rectangle (map units) are of the colour.
int PixelsOfColour(const pf::Rect& r, pf::ColorRef colour) {
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) {
      n += (pf::GetPixelAt(*g_mapSurfaceDC, x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    }
  }
  return n;
}

// With a mission of type 3 the objectives are the forces' rectangles: every save a replay loads
// keeps them so, and the map draws them at every turn.
TEST_F(Replay, ObjectiveRectanglesStayAtEveryTurnOfAMissionOfType3) {
  g_forces[FORCE_BLUE].missionType = 3;
  g_forces[FORCE_BLUE].setupRect = ShortRect{600, 850, 900, 1150};
  for (int turn : {0, 1, 2, 3}) WriteSave(turn);
  ASSERT_NO_FATAL_FAILURE(StartReplayFromFirstSave());
  // The rectangle's top edge, drawn two units wide, lies in this band.
  const pf::Rect topEdge{860, 597, 1140, 604};
  std::vector<pf::Pixel> first;
  for (int turn = 0; turn <= 3; ++turn) {
    SCOPED_TRACE("turn " + std::to_string(turn + 1));
    if (turn > 0) PassWithClick(kForward);
    ASSERT_EQ(TankTurn(), turn);
    EXPECT_EQ(g_scenarioDisplayFlags & 0x80, 0x80);
    EXPECT_EQ(g_plotObjectives, 1);
    EXPECT_GE(PixelsOfColour(topEdge, g_black), (topEdge.right - topEdge.left) * 2 * 9 / 10)
        << "the objective rectangle is not drawn";
    if (turn == 0) {
      first = MapSurfacePixels();
    } else {
      EXPECT_TRUE(MapSurfacePixels() == first) << "the map differs from turn 1";
    }
  }
  Shot("replay-objective-rectangles.png");
}

// A replay shows turn 0 as played, without the set-up areas: on its first pass from the game's
// first save as after a rewind to it.
TEST_F(Replay, TurnZeroShowsNoSetUpAreasWhenFreshOrRewound) {
  for (int turn : {0, 1}) WriteSave(turn);
  ASSERT_NO_FATAL_FAILURE(StartReplayFromFirstSave());
  // Blue's area (50, 300)-(450, 1200) is framed 4 units wide inside its edge when drawn.
  const pf::Rect blueTop{60, 300, 440, 304};
  std::vector<pf::Pixel> fresh;
  std::vector<pf::Pixel> rewound;
  int freshFrame = -1;
  int rewoundFrame = -1;
  // What the paused replay shows, before the viewer's click ends the pause.
  const auto seenThenClick = [this](std::vector<pf::Pixel>* map, int* frame, const pf::Rect& edge,
                                    std::int32_t item) {
    script().Call([this, map, frame, edge, item] {
      *map = MapSurfacePixels();
      *frame = PixelsOfColour(edge, g_gray80);
      ClickDialogItemThen(item, [] {});
    });
    RunReplayPhase();
  };
  seenThenClick(&fresh, &freshFrame, blueTop, kForward);
  ASSERT_EQ(TankTurn(), 1);
  PassWithClick(kRewind);
  ASSERT_EQ(TankTurn(), 0);
  seenThenClick(&rewound, &rewoundFrame, blueTop, kForward);
  // Drawn, the frame would fill the band (four rows); the map itself has hardly any of its grey.
  const int row = blueTop.right - blueTop.left;
  EXPECT_LT(freshFrame, row) << "the set-up areas are drawn on a fresh replay";
  EXPECT_LT(rewoundFrame, row) << "the set-up areas are drawn after a rewind";
  EXPECT_TRUE(fresh == rewound) << "turn 0 looks different fresh and after a rewind";
}

// The Reports menu's items by position (from 0, separators counted).
constexpr int kReportsUnitDataBase = 3;
constexpr int kReportsSituation = 7;
constexpr int kPickBlue = 201;

// The window in front other than the main window and the replay window, or null.
pf::Window FrontWindowOtherThanTheReplay() {
  for (pf::Window w : pf::TopLevelWindows()) {
    if (!pf::IsWindowVisible(w) || w == g_mainWindow->window) continue;
    if (g_replayWindow != nullptr && w == g_replayWindow->window) continue;
    return w;
  }
  return nullptr;
}

bool ReplayWindowShown() {
  return g_replayWindow != nullptr && pf::IsWindowVisible(g_replayWindow->window);
}

struct OpenedDuringReplay {
  const char* name;
  int reportsItem;   // the Reports item that opens it, or 0: the program shows it
  bool forcePicked;  // the replay asks whose report it is first
  void (*shown)();   // what the program shows, for 0
};

// A window that takes all input, opened from the menus while a replay is paused, lies where the
// replay window floats (both keep their place at the same corner of the screen); so may an alert
// or the file error box. The replay window is hidden while it is open, so that none of it lies
// under the replay window and a click on its close box reaches it; the replay window comes back
// once it is closed.
TEST_F(Replay, AWindowOpenedDuringTheReplayIsWhollyUsableAndTheReplayWindowComesBack) {
  for (int turn : {0, 1}) WriteSave(turn);
  ASSERT_NO_FATAL_FAILURE(StartReplayFromFirstSave());
  const OpenedDuringReplay cases[] = {
      {"the Unit Data Base", kReportsUnitDataBase, false, nullptr},
      {"the Situation Report", kReportsSituation, true, nullptr},
      {"an alert that leaves the menu bar as it is", 0, false,
       [] { ShowAlert(0, 0, 0, 0, 0, 0, 0, "The replay goes on when this is read."); }},
      {"the file error box", 0, false,
       [] { ErrorNumberMessage(91, "Error while writing the saved game file.", "File IO error."); }},
  };
  for (const OpenedDuringReplay& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(ReplayWindowShown());
    static bool closed = false;
    closed = false;
    const auto inWindow = [this] {
      script().Call([this] {
        const pf::Window w = FrontWindowOtherThanTheReplay();
        ASSERT_NE(w, nullptr) << "no window came up; shown:" << ShownWindows();
        EXPECT_FALSE(ReplayWindowShown()) << "the replay window stays over the window";
        // Every corner of the window is the window's own.
        const pf::Rect frame = pf::GetWindowRect(w);
        for (const pf::Point p : {pf::Point{frame.left + 2, frame.top + 2},
                                  pf::Point{frame.right - 3, frame.top + 2},
                                  pf::Point{frame.left + 2, frame.bottom - 3},
                                  pf::Point{frame.right - 3, frame.bottom - 3}}) {
          const pf::Window under = pf::WindowFromPoint(p);
          EXPECT_TRUE(under == w || pf::GetParent(under) == w)
              << "at " << p.x << "," << p.y << " lies another window";
        }
        // A program window closes by a click on its first item (its close box or OK); the
        // system's box by its default button.
        auto* d = pf::GetWindowClassName(w) == kMockDialogClass
                      ? reinterpret_cast<PortRecord*>(pf::GetWindowWord(w))
                      : nullptr;
        pf::Point at{frame.left + 2, frame.bottom + 40};
        if (d != nullptr && d->firstItem != nullptr) {
          const ShortRect& r = d->firstItem->rect;
          at = pf::ClientToScreen(w, {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
          script().Click(at.x, at.y);
        } else {
          script().PressKey(pf::kVkReturn);
        }
        script().Call([] {
          closed = FrontWindowOtherThanTheReplay() == nullptr;
          EXPECT_TRUE(closed) << "the window did not take its close";
          EXPECT_TRUE(ReplayWindowShown()) << "the replay window did not come back";
          g_showStartScreen = 1;  // ends the pass
        });
        script().MoveMouse(at.x, at.y + 40);  // wakes the paused replay to see it
      });
    };
    script().Call([this, c, inWindow] {
      if (c.reportsItem == 0) {
        inWindow();
        c.shown();
        return;
      }
      ChooseMenuItem("&Reports", c.reportsItem, [this, c, inWindow] {
        if (c.forcePicked) {
          script().Call([this, inWindow] { ClickDialogItemThen(kPickBlue, inWindow); });
        } else {
          inWindow();
        }
      });
    });
    RunReplayPhase();
    g_showStartScreen = 0;
    EXPECT_TRUE(closed);
    if (!script().ScriptExhausted()) script().ClearScript();
  }
  EXPECT_TRUE(ReplayWindowShown());
}

TEST_F(Replay, ADamagedSaveLeavesTheGameAsItWas) {
  for (int turn : {0, 1}) WriteSave(turn);
  std::ofstream(SaveFolder() / "AutoSave0003 damaged.kvn") << "not a saved game";
  ASSERT_NO_FATAL_FAILURE(StartReplayFromFirstSave());
  PassWithClick(kForward);
  EXPECT_EQ(TankTurn(), 1);
  const int units = [] {
    int n = 0;
    for (UnitRecord* u = g_forces[FORCE_BLUE].units; u != nullptr; u = u->next) ++n;
    return n;
  }();
  // The load's own messages are acknowledged; the replay keeps turn 1 and pauses.
  script().Call([this] {
    ClickDialogItemThen(kForward, [this] {
      // The loader reports the damaged file in two alerts.
      script().Call([this] {
        PressKeyWhenShownThen(1, pf::kVkReturn, [this] { script().PressKey(pf::kVkReturn); });
      });
    });
  });
  RunReplayPhase();
  EXPECT_EQ(g_turn, 1);
  EXPECT_EQ(TankTurn(), 1);
  int after = 0;
  for (UnitRecord* u = g_forces[FORCE_BLUE].units; u != nullptr; u = u->next) ++after;
  EXPECT_EQ(after, units);
  EXPECT_EQ(g_replayState, REPLAY_PAUSED);
  EXPECT_TRUE(Refused());
}

// The password prompt on show: the line that names the force, as the prompt draws it, and its
// window (each prompt is a window of its own).
std::string PromptLine(pf::Window* window) {
  for (pf::Window w : pf::TopLevelWindows()) {
    if (!pf::IsWindowVisible(w) || pf::GetWindowClassName(w) != kMockDialogClass) continue;
    auto* d = reinterpret_cast<PortRecord*>(pf::GetWindowWord(w));
    for (DialogItem* i = d != nullptr ? d->firstItem : nullptr; i != nullptr; i = i->next) {
      const std::string text = i->text;
      if (text.rfind("Enter the password for ", 0) != 0) continue;
      *window = w;
      return text;
    }
  }
  return {};
}

class ReplayPasswords : public Replay {
 protected:
  void SetUp() override {
    Replay::SetUp();
    ForgetReplayPasswords();
    std::memset(g_enteredPasswords, 0, sizeof g_enteredPasswords);
    ASSERT_TRUE(SetForcePassword(g_forces[FORCE_BLUE].password, "bluepw"));
    ASSERT_TRUE(SetForcePassword(g_forces[FORCE_RED].password, "redpw"));
  }
  void TearDown() override {
    ForgetReplayPasswords();
    std::memset(g_enteredPasswords, 0, sizeof g_enteredPasswords);
    Replay::TearDown();
  }

  // From a script step: answers each password prompt that comes with its force's password and
  // notes the prompt's line; a prompt that does not come leaves the rest of the script unread.
  void AnswerPrompts(int tries = 40) {
    pf::Window window = nullptr;
    const std::string line = PromptLine(&window);
    // The prompt just answered may still be on show while it takes the keys in.
    if (!line.empty() && window == answered_) {
      script().Wait(5);
      script().Call([this, tries] { AnswerPrompts(tries); });
      return;
    }
    if (line.empty()) {
      if (tries == 0) return;
      script().Wait(5);
      script().Call([this, tries] { AnswerPrompts(tries - 1); });
      return;
    }
    answered_ = window;
    prompts_.push_back(line);
    script().TypeText(line.find("Blue") != std::string::npos ? "bluepw" : "redpw");
    auto* prompt = reinterpret_cast<PortRecord*>(pf::GetWindowWord(window));
    const DialogItem* ok = FindDialogItem(prompt, 1);
    ASSERT_NE(ok, nullptr);
    const pf::Point at = pf::ClientToScreen(
        window, {(ok->rect.left + ok->rect.right) / 2, (ok->rect.top + ok->rect.bottom) / 2});
    script().Click(at.x, at.y);
    script().Call([this] { AnswerPrompts(); });
  }

  // The prompts one replay pass with a click on the window's item showed.
  std::vector<std::string> PromptsOfPass(std::int32_t item) {
    prompts_.clear();
    script().Call([this, item] {
      ClickDialogItemThen(item, [this] { script().Call([this] { AnswerPrompts(); }); });
    });
    RunReplayPhase();
    script().ClearScript();
    return prompts_;
  }

  std::vector<std::string> prompts_;
  pf::Window answered_ = nullptr;
};

// Each protected force is asked once, when the replay begins (a password typed earlier in the
// run included), and not again at a later minute, step or rewind.
TEST_F(ReplayPasswords, AreAskedOnceWhenTheReplayBegins) {
  for (int turn : {0, 1, 2, 3}) WriteSave(turn);
  std::snprintf(g_enteredPasswords[FORCE_BLUE], sizeof g_enteredPasswords[FORCE_BLUE], "bluepw");
  const std::vector<std::string> both = {"Enter the password for Blue:",
                                         "Enter the password for Red:"};
  prompts_.clear();
  ASSERT_NO_FATAL_FAILURE(StartReplayFromFirstSave([this] { AnswerPrompts(); }));
  script().ClearScript();
  EXPECT_EQ(prompts_, both) << "when the replay begins";
  const struct {
    const char* what;
    std::int32_t item;
  } passes[] = {{"a step forward", kForward}, {"another step forward", kForward},
                {"a step back", kBack},       {"rewind", kRewind},
                {"a played minute", kPlay}};
  for (const auto& pass : passes) {
    EXPECT_EQ(PromptsOfPass(pass.item), std::vector<std::string>{}) << pass.what;
    g_combatRunning = 0;
  }
  EXPECT_FALSE(Refused());
}

// A step back or a rewind to a save that cannot be loaded leaves the replay where it was: the
// map's turn and the window's time and turn, as a failed step forward does.
TEST_F(Replay, AFailedStepBackOrRewindLeavesTheReplayWhereItWas) {
  for (int turn : {0, 1, 2, 3}) WriteSave(turn);
  ASSERT_NO_FATAL_FAILURE(StartReplayFromFirstSave());
  for (int i = 0; i < 3; ++i) PassWithClick(kForward);
  ASSERT_EQ(TankTurn(), 3);
  // Every save before the one on show is damaged.
  for (const auto& e : fs::directory_iterator(SaveFolder())) {
    const std::string name = e.path().filename().string();
    if (name.rfind("AutoSave0004", 0) != 0) std::ofstream(e.path()) << "not a saved game";
  }
  const std::int16_t turn = g_turn;
  const std::string shown = ReplayTimeAndTurn();
  ASSERT_NE(shown.find("Turn: 4"), std::string::npos) << shown;
  for (std::int32_t item : {kBack, kRewind}) {
    SCOPED_TRACE(item == kBack ? "a step back" : "rewind");
    script().Call([this, item] {
      ClickDialogItemThen(item, [this] {
        // The loader reports the damaged file in two alerts.
        script().Call([this] {
          PressKeyWhenShownThen(1, pf::kVkReturn, [this] { script().PressKey(pf::kVkReturn); });
        });
      });
    });
    RunReplayPhase();
    EXPECT_EQ(g_turn, turn);
    EXPECT_EQ(TankTurn(), 3);
    EXPECT_EQ(ReplayTimeAndTurn(), shown);
    EXPECT_EQ(g_replayState, REPLAY_PAUSED);
    EXPECT_EQ(g_replayRewind, 0);
  }
}

TEST_F(Replay, FindAutosaveFileTakesTheFirstMatchInNameOrder) {
  fs::create_directories(SaveFolder());
  for (const char* name :
       {"AutoSave0004 b.kvn", "autosave0004 a.KVN", "AutoSave0040 a.kvn", "AutoSave0004.txt"}) {
    std::ofstream(SaveFolder() / name) << "x";
  }
  FileSpec spec{};
  MakeFileSpec(0, pf::GamePath(SaveFolder().string()) + "\\", "x", &spec);
  std::snprintf(spec.name, sizeof spec.name, "%s", "AutoSave0004*.kvn");
  EXPECT_EQ(FindAutosaveFile(&spec), 0);
  EXPECT_STREQ(spec.name, "autosave0004 a.KVN");
  std::snprintf(spec.name, sizeof spec.name, "%s", "AutoSave0005*.kvn");
  EXPECT_EQ(FindAutosaveFile(&spec), 1);
}

}  // namespace
