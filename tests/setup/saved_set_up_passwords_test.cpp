// A saved game that still has set-up to do, saved and loaded again on one computer or by mail: a
// save keeps the set-up still to come; before the start sequence shows or changes anything of a
// side that already has a password, the side's password is asked. A wrong or empty answer leaves
// the side's password, its units and orders, and the file as they were, and brings the start
// screen back.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "combat/combat_phase.h"
#include "gamedata/passwords.h"
#include "gamedata/pbm_exchange.h"
#include "gamedata/preferences.h"
#include "gamedata/saved_games.h"
#include "gamedata/situation_header.h"
#include "gamedata/units.h"
#include "gamedata/ui/map_surface.h"
#include "platform/ui/draw.h"
#include "platform/ui/menu.h"
#include "orders/ordering_force.h"
#include "orders/ui/deployment_window.h"
#include "setup/follow_on.h"
#include "setup/start_choices.h"
#include "setup/umpire_ai.h"
#include "setup/sample_start.h"
#include "setup/ui/start_screen.h"
#include "shell/main_window.h"
#include "shell/map_window.h"
#include "shell/message_lines.h"
#include "shell/map_menu.h"
#include "toolbox/ui/menus.h"
#include "shell/shell_fixture.h"
#include "shell/unit_symbol_sets.h"
#include "tests/platform/front_alert.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kBluePassword = "bluepw";
constexpr const char* kAskedForPassword = "This game is protected by a force password.";
constexpr const char* kWrongPassword = "Wrong password. Try again?";
constexpr const char* kRefused = "Unable to load the saved game file due to password failure.";
constexpr const char* kChoosePassword =
    "Blue: Enter a password to protect your force's orders, or leave the field empty for none.";
constexpr const char* kBlueOrders = "Blue - You may now issue or change orders.";

std::vector<char> Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Blue's units in play that the map shows.
int BlueShown() {
  int shown = 0;
  for (UnitRecord* u = g_forces[FORCE_BLUE].units; u != nullptr; u = u->next) {
    if (u->state != UNIT_ON_MAP && u->state != UNIT_FIXED_POSITION) continue;
    shown += (u->flags2 & FLAGS2_VISIBLE) != 0 ? 1 : 0;
  }
  return shown;
}

// Nothing of Blue is on show: no unit, no status line inviting Blue's orders, no set-up window.
void ExpectNothingOfBlue(const char* when) {
  SCOPED_TRACE(when);
  EXPECT_EQ(BlueShown(), 0);
  EXPECT_STRNE(g_messageLine1, kBlueOrders);
  EXPECT_EQ(g_deploymentWindow, nullptr);
}

class SavedSetUpPasswords : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    CopySample();
    LoadUnitTypes();
    LoadWeaponTables();
    g_umpireUsingAI = 0;
    saved_ = root_ / "_Battles" / "Blue Waits.kvn";
  }

  std::string Sample() const { return pf::GamePath((root_ / "_Battles" / "Sample.sce").string()); }
  std::string Saved() const { return pf::GamePath(saved_.string()); }

  // From a script step: the game saved under the test's name, then File > New Game.
  static void SaveAndLeave(const std::string& path) {
    pf::HeadlessBackend& s = pf::Headless();
    for (int i = 0; i < 40; ++i) s.PressKey(pf::kVkBack);
    s.TypeText(path + "\n");
    ASSERT_EQ(SaveGame(SAVE_ASK_NAME), 0);
    g_showStartScreen = 1;
  }

  // Two players: Blue sets its password and sets up, and saves in its first orders; Red's
  // set-up (its Reserve's entry) is still to come.
  void SaveHotSeatGameInBluesFirstOrders() {
    const std::string sample = Sample();
    const std::string saved = Saved();
    setuptest::ScriptClickItem(CHOICE_HOT_SEAT, {}, [sample, saved] {
      pf::HeadlessBackend& s = pf::Headless();
      s.PressKey(pf::kVkReturn);
      s.TypeText(sample + "\n");
      s.TypeText(std::string(kBluePassword) + "\n\n");
      setuptest::ScriptDeployAllAt(250, 500, [saved] {
        setuptest::ScriptEntryPoint(20, 400, [saved] {
          pf::Headless().Call([saved] {
            ASSERT_STREQ(g_messageLine1, kBlueOrders);
            SaveAndLeave(saved);
          });
        });
      });
    });
    RunStartScreen();
    ASSERT_TRUE(fs::exists(saved_)) << "no save was written";
    ASSERT_TRUE(script().ScriptExhausted());
  }

  // Play by mail as Blue: Blue sets its password and saves while its units wait in the
  // deployment window.
  void SaveMailGameInBluesSetUp() { SaveGameInBluesSetUp(CHOICE_PLAY_BY_MAIL); }

  // The same in the mode (by mail, or solitaire, where no password is asked).
  void SaveGameInBluesSetUp(int mode) {
    const std::string sample = Sample();
    const std::string saved = Saved();
    setuptest::ScriptClickItem(mode, {}, [mode, sample, saved] {
      pf::HeadlessBackend& s = pf::Headless();
      s.PressKey(pf::kVkReturn);
      s.TypeText(sample + "\n");
      if (mode != CHOICE_SOLITAIRE) s.TypeText(std::string(kBluePassword) + "\n\n");
      s.Call([saved] {
        ASSERT_NE(g_deploymentWindow, nullptr);
        SaveAndLeave(saved);
      });
    });
    RunStartScreen();
    ASSERT_TRUE(fs::exists(saved_)) << "no save was written";
    ASSERT_TRUE(script().ScriptExhausted());
    // A seat of its own remembers a password typed during the program's run: the save is
    // loaded by a fresh run, which knows none.
    std::memset(g_enteredPasswords, 0, sizeof g_enteredPasswords);
  }

  // The set-up window's mode and Saved Game, OK, and the saved game picked; `next` scripts what
  // follows.
  void ScriptLoadSaved(int mode, setuptest::Next next) {
    const std::string saved = Saved();
    setuptest::ScriptClickItem(mode, {}, [saved, next] {
      setuptest::ScriptClickItem(CHOICE_SAVED_GAME, {}, [saved, next] {
        pf::Headless().PressKey(pf::kVkReturn);
        pf::Headless().TypeText(saved + "\n");
        next();
      });
    });
  }

  // Blue's password asked with `answer`, refused; No to trying again, then OK to the refusal.
  static void ScriptRefusedAnswer(const std::string& answer) {
    pf::HeadlessBackend& s = pf::Headless();
    s.Call([] {
      EXPECT_EQ(FrontAlertText(), kAskedForPassword);
      ExpectNothingOfBlue("Blue's password asked");
    });
    s.TypeText(answer + "\n\n");
    s.Call([] { EXPECT_EQ(FrontAlertText(), kWrongPassword); });
    setuptest::ScriptClickItem(2, {}, [] {
      pf::HeadlessBackend& s = pf::Headless();
      s.Call([] {
        EXPECT_EQ(FrontAlertText(), kRefused);
        ExpectNothingOfBlue("the refusal");
      });
      s.PressKey(pf::kVkReturn);
    });
  }

  // After a refusal: the start screen comes back; Blue's password and the file are as they were.
  void ExpectRefused(const std::vector<char>& file) {
    EXPECT_EQ(g_showStartScreen, 1);
    ExpectNothingOfBlue("after the refusal");
    EXPECT_TRUE(PasswordMatches(g_forces[FORCE_BLUE].password, kBluePassword));
    EXPECT_TRUE(Bytes(saved_) == file) << "the saved game changed";
    EXPECT_TRUE(script().ScriptExhausted());
  }

  fs::path saved_;
};

// Plot Unit Names as the player sees it: whether the Plotting menu ticks it, and whether the map,
// drawn now, shows a label beside the units it shows (ink right of a symbol where the map's own
// picture has none); nullopt when the map shows no unit to label.
struct NamesShown {
  bool ticked;
  std::optional<bool> drawn;
};

NamesShown NamesAsShown() {
  NamesShown shown{(pf::GetMenuState(g_plottingMenu, 0, pf::MenuBy::kPosition) & pf::kMenuChecked) != 0,
                   std::nullopt};
  if (!g_mapLoaded || g_mapBlanked || g_mapSurfaceDC == nullptr) return shown;
  RedrawMapWindow();
  auto inSymbol = [](int x, int y) {
    for (int f = 1; f < FORCE_SLOTS; ++f) {
      for (const UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next) {
        const ShortRect& r = u->frameRect;
        if (x >= r.left - 2 && x < r.right + 2 && y >= r.top - 2 && y < r.bottom + 2) return true;
      }
    }
    return false;
  };
  int units = 0, ink = 0;
  for (int f = 1; f < FORCE_SLOTS; ++f) {
    for (const UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next) {
      if ((u->state != UNIT_ON_MAP && u->state != UNIT_FIXED_POSITION) ||
          (u->flags2 & FLAGS2_VISIBLE) == 0)
        continue;
      const ShortRect& s = u->symbolRect;
      if (s.right + 40 > g_viewRect.right || s.left < g_viewRect.left ||
          s.bottom - 12 < g_viewRect.top || s.bottom > g_viewRect.bottom)
        continue;
      ++units;
      for (int y = s.bottom - 12; y < s.bottom - 1; ++y) {
        for (int x = s.right + 3; x < s.right + 40; ++x) {
          if (inSymbol(x, y)) continue;
          ink += (pf::GetPixelAt(*g_mainWindowDC, x, y) & 0xFFFFFF) !=
                 (pf::GetPixelAt(*g_mapSurfaceDC, x, y) & 0xFFFFFF);
        }
      }
    }
  }
  if (units > 0) shown.drawn = ink > 0;
  return shown;
}

// At a step of the start sequence: the tick and the labels agree, and show the file's setting.
void ExpectNamesAsSaved(int inFile, const char* when) {
  SCOPED_TRACE(when);
  const NamesShown shown = NamesAsShown();
  EXPECT_EQ(shown.ticked, inFile != 0) << "the tick";
  if (shown.drawn.has_value()) {
    EXPECT_EQ(*shown.drawn, shown.ticked) << "the map's names";
  }
}

TEST_F(SavedSetUpPasswords, AWrongOrEmptyAnswerShowsNothingOfBlueAndChangesNothing) {
  ASSERT_NO_FATAL_FAILURE(SaveHotSeatGameInBluesFirstOrders());
  const std::vector<char> file = Bytes(saved_);
  for (const char* answer : {"redpw", ""}) {
    SCOPED_TRACE(std::string("answer \"") + answer + "\"");
    ScriptLoadSaved(CHOICE_HOT_SEAT, [answer] {
      pf::Headless().Call([] { EXPECT_EQ(g_setupPendingForce, FORCE_RED); });
      ScriptRefusedAnswer(answer);
    });
    EXPECT_EQ(RunStartScreen(), 0);
    ExpectRefused(file);
  }
}

// The right password, in any letter case, after a wrong one that the player tries again: the
// sequence goes on as for a side that has none, and Blue may then change its password.
TEST_F(SavedSetUpPasswords, TheRightAnswerGoesOnWithBluesTurnThenRedsSetUp) {
  ASSERT_NO_FATAL_FAILURE(SaveHotSeatGameInBluesFirstOrders());
  ScriptLoadSaved(CHOICE_HOT_SEAT, [] {
    pf::HeadlessBackend& s = pf::Headless();
    s.Call([] { EXPECT_EQ(FrontAlertText(), kAskedForPassword); });
    s.TypeText("redpw\n\n");
    s.Call([] { EXPECT_EQ(FrontAlertText(), kWrongPassword); });
    s.PressKey(pf::kVkReturn);  // Yes, again
    s.Call([] {
      EXPECT_EQ(FrontAlertText(), kAskedForPassword);
      ExpectNothingOfBlue("Blue's password asked again");
    });
    s.TypeText("BLUEPW\n\n");
    s.Call([] { EXPECT_EQ(FrontAlertText(), kChoosePassword); });
    s.TypeText("newpw\n\n");
    s.Call([] {
      EXPECT_STREQ(g_messageLine1, kBlueOrders);
      EXPECT_GT(BlueShown(), 0);
      g_requestedOrderingForce = NO_FORCE;
    });
    // Red has no password yet: it is asked to choose one, then brings its Reserve in.
    s.Call([] {
      EXPECT_EQ(g_orderingForce, FORCE_RED);
      EXPECT_EQ(FrontAlertText().rfind("Red: Enter a password", 0), 0u) << FrontAlertText();
    });
    s.TypeText("\n\n");
    setuptest::ScriptEntryPoint(1975, 700, [] {
      pf::Headless().Call([] {
        EXPECT_EQ(g_orderingForce, FORCE_RED);
        g_requestedOrderingForce = NO_FORCE;
      });
    });
  });
  ASSERT_EQ(RunStartScreen(), 0);
  EXPECT_EQ(g_showStartScreen, 0);
  EXPECT_EQ(g_orderingForce, NO_FORCE);
  EXPECT_TRUE(PasswordMatches(g_forces[FORCE_BLUE].password, "newpw"));
  EXPECT_FALSE(PasswordIsSet(g_forces[FORCE_RED].password));
  for (TaskGroup* g = g_forces[FORCE_RED].groups; g != nullptr; g = g->next) {
    EXPECT_FALSE(IsPendingFollowOnGroup(g));
  }
  EXPECT_TRUE(script().ScriptExhausted());
}

// Unit names on or off in the saved game and the other way in the program that loads it: at one
// screen, by mail and in solitaire, every step of the start sequence the player sees (each
// password, the set-up window, the follow-on entry, each side's first orders) shows the names on
// the map exactly when the Plotting menu ticks them, and both show the file's setting.
TEST_F(SavedSetUpPasswords, TheMapsNamesAndTheirTickShowTheLoadedSettingThroughTheStart) {
  static int inFile = 0;
  for (const int mode : {CHOICE_HOT_SEAT, CHOICE_PLAY_BY_MAIL, CHOICE_SOLITAIRE}) {
    for (const int names : {1, 0}) {
      SCOPED_TRACE(std::string(mode == CHOICE_HOT_SEAT       ? "two players at one screen"
                               : mode == CHOICE_PLAY_BY_MAIL ? "play by mail"
                                                             : "solitaire") +
                   (names ? ", names on in the file" : ", names off in the file"));
      inFile = names;
      g_plotUnitNames = names;
      std::memset(g_enteredPasswords, 0, sizeof g_enteredPasswords);
      if (mode == CHOICE_HOT_SEAT) {
        ASSERT_NO_FATAL_FAILURE(SaveHotSeatGameInBluesFirstOrders());
      } else {
        ASSERT_NO_FATAL_FAILURE(SaveGameInBluesSetUp(mode));
      }
      // The player turns the names the other way before loading (Tab: the Plotting menu's item).
      if ((g_plotUnitNames != 0) == (names != 0)) HandlePlottingMenu(1);
      ASSERT_EQ(g_plotUnitNames != 0, names == 0);
      const auto check = [](const char* when) {
        pf::Headless().Call([when] { ExpectNamesAsSaved(inFile, when); });
      };
      ScriptLoadSaved(mode, [mode, check] {
        pf::HeadlessBackend& s = pf::Headless();
        if (mode != CHOICE_SOLITAIRE) {
          check("Blue's password asked");
          s.TypeText(std::string(kBluePassword) + "\n\n");
          check("Blue's password chosen");
          s.TypeText("\n\n");
        }
        if (mode == CHOICE_HOT_SEAT) {
          s.Call([] {
            ExpectNamesAsSaved(inFile, "Blue's first orders");
            g_requestedOrderingForce = NO_FORCE;
          });
          check("Red's password chosen");
          s.TypeText("\n\n");
          check("Red's follow-on entry");
          setuptest::ScriptEntryPoint(1975, 700, [] {
            pf::Headless().Call([] {
              ExpectNamesAsSaved(inFile, "Red's first orders");
              g_requestedOrderingForce = NO_FORCE;
            });
          });
          return;
        }
        check("Blue's set-up");
        setuptest::ScriptDeployAllAt(250, 500, [check] {
          check("Blue's follow-on entry");
          setuptest::ScriptEntryPoint(20, 400);
        });
      });
      ASSERT_EQ(RunStartScreen(), 0);
      EXPECT_TRUE(script().ScriptExhausted());
      ExpectNamesAsSaved(inFile, "the game ready for its orders phase");
      if (!script().ScriptExhausted()) script().ClearScript();
      g_showStartScreen = 1;
      fs::remove(saved_);
    }
  }
  g_plotUnitNames = 0;
}

// The umpire's switch that lets the computer play, set for one game (which then skips the set-up
// still to come, as the switch means), is gone in the next: the same save, loaded for two players
// at one screen, runs its start sequence again, Blue's password first.
TEST_F(SavedSetUpPasswords, TheLastGamesComputerSwitchDropsNoSetUpOfTheNext) {
  ASSERT_NO_FATAL_FAILURE(SaveHotSeatGameInBluesFirstOrders());
  const std::vector<char> file = Bytes(saved_);
  setuptest::ScriptClickItem(235, {pf::kVkShift, pf::kVkAlt}, [this] {
    pf::Headless().Call([] { EXPECT_EQ(FrontAlertText(), "g_umpireUsingAI is TRUE"); });
    pf::Headless().PressKey(pf::kVkReturn);
    ScriptLoadSaved(CHOICE_HOT_SEAT, [] {});
  });
  ASSERT_EQ(RunStartScreen(), 0);
  ASSERT_TRUE(script().ScriptExhausted());
  EXPECT_EQ(g_setupPendingForce, 0) << "the switched game runs no start sequence";
  // File > New Game.
  g_showStartScreen = 1;
  static bool asked = false;
  asked = false;
  ScriptLoadSaved(CHOICE_HOT_SEAT, [] {
    pf::Headless().Call([] {
      asked = true;
      EXPECT_EQ(g_setupPendingForce, FORCE_RED);
    });
    ScriptRefusedAnswer("");
  });
  EXPECT_EQ(RunStartScreen(), 0);
  EXPECT_TRUE(asked) << "the load ran no start sequence";
  if (!script().ScriptExhausted()) script().ClearScript();
  EXPECT_EQ(g_umpireUsingAI, 0);
  if (asked) ExpectRefused(file);
}

// By mail the seat's own side is asked the same way before its set-up window opens.
TEST_F(SavedSetUpPasswords, APlayByMailSeatIsAskedItsSidesPasswordBeforeItsSetUp) {
  ASSERT_NO_FATAL_FAILURE(SaveMailGameInBluesSetUp());
  const std::vector<char> file = Bytes(saved_);
  ScriptLoadSaved(CHOICE_PLAY_BY_MAIL, [] {
    pf::Headless().Call([] { EXPECT_EQ(g_setupPendingForce, FORCE_BLUE); });
    ScriptRefusedAnswer("redpw");
  });
  EXPECT_EQ(RunStartScreen(), 0);
  ExpectRefused(file);
}

// Red's first unit of the sample waits for Red's set-up (the sample sets up Blue only).
UnitRecord* MakeRedUnitWait() {
  UnitRecord* u = g_forces[FORCE_RED].units;
  if (u != nullptr) u->state = UNIT_AWAITING_SETUP;
  return u;
}

UnitRecord* UnitWithId(int force, uint32_t id) {
  for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
    if (u->unitId == id) return u;
  }
  return nullptr;
}

// Red's set-up: its password chosen empty, its waiting unit deployed in its area, its Reserve
// brought in at the east edge; `then` runs in Red's first orders.
void ScriptRedSetUp(std::function<void()> then) {
  pf::HeadlessBackend& s = pf::Headless();
  s.Call([] {
    EXPECT_EQ(g_orderingForce, FORCE_RED);
    EXPECT_EQ(FrontAlertText().rfind("Red: Enter a password", 0), 0u) << FrontAlertText();
  });
  s.TypeText("\n\n");
  setuptest::ScriptDeployAllAt(1700, 400, [then] {
    setuptest::ScriptEntryPoint(1975, 700, [then] { pf::Headless().Call(then); });
  });
}

// Blue saves in its first orders while Red's set-up is still to come: Red's waiting unit stays
// waiting, in the running game (Red's deployment window takes it next) and in the file (the
// loaded game runs Red's set-up again).
TEST_F(SavedSetUpPasswords, ASaveInBluesFirstOrdersLeavesRedsSetUpToCome) {
  const std::string sample = Sample();
  const std::string saved = Saved();
  static uint32_t waiting = 0;
  static PackedPoint from{};
  auto deployed = [] {
    UnitRecord* u = UnitWithId(FORCE_RED, waiting);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->state, UNIT_ON_MAP);
    EXPECT_EQ(u->position.h, 1700);
    EXPECT_EQ(u->position.v, 400);
  };
  setuptest::ScriptClickItem(CHOICE_HOT_SEAT, {}, [sample, saved, deployed] {
    pf::HeadlessBackend& s = pf::Headless();
    s.PressKey(pf::kVkReturn);
    s.TypeText(sample + "\n");
    s.Call([] {
      UnitRecord* u = MakeRedUnitWait();
      ASSERT_NE(u, nullptr);
      waiting = u->unitId;
      from = u->position;
    });
    s.TypeText(std::string(kBluePassword) + "\n\n");
    setuptest::ScriptDeployAllAt(250, 500, [saved, deployed] {
      setuptest::ScriptEntryPoint(20, 400, [saved, deployed] {
        pf::Headless().Call([saved, deployed] {
          ASSERT_STREQ(g_messageLine1, kBlueOrders);
          for (int i = 0; i < 40; ++i) pf::Headless().PressKey(pf::kVkBack);
          pf::Headless().TypeText(saved + "\n");
          ASSERT_EQ(SaveGame(SAVE_ASK_NAME), 0);
          UnitRecord* u = UnitWithId(FORCE_RED, waiting);
          ASSERT_NE(u, nullptr);
          EXPECT_EQ(u->state, UNIT_AWAITING_SETUP) << "the save placed Red's waiting unit";
          EXPECT_EQ(u->position.h, from.h);
          EXPECT_EQ(u->position.v, from.v);
          g_requestedOrderingForce = NO_FORCE;
          // Scripted once the save's own keys were taken.
          ScriptRedSetUp([deployed] {
            deployed();
            g_showStartScreen = 1;
          });
        });
      });
    });
  });
  RunStartScreen();
  ASSERT_TRUE(fs::exists(saved_)) << "no save was written";
  ASSERT_TRUE(script().ScriptExhausted());

  ScriptLoadSaved(CHOICE_HOT_SEAT, [deployed] {
    pf::HeadlessBackend& s = pf::Headless();
    s.Call([] {
      EXPECT_EQ(g_setupPendingForce, FORCE_RED);
      UnitRecord* u = UnitWithId(FORCE_RED, waiting);
      ASSERT_NE(u, nullptr);
      EXPECT_EQ(u->state, UNIT_AWAITING_SETUP) << "the file holds Red's unit placed";
      EXPECT_EQ(FrontAlertText(), kAskedForPassword);
    });
    s.TypeText(std::string(kBluePassword) + "\n\n");
    s.Call([] { EXPECT_EQ(FrontAlertText(), kChoosePassword); });
    s.TypeText(std::string(kBluePassword) + "\n\n");
    s.Call([] {
      EXPECT_STREQ(g_messageLine1, kBlueOrders);
      g_requestedOrderingForce = NO_FORCE;
    });
    ScriptRedSetUp([deployed] {
      deployed();
      g_requestedOrderingForce = NO_FORCE;
    });
  });
  ASSERT_EQ(RunStartScreen(), 0);
  EXPECT_EQ(g_showStartScreen, 0);
  EXPECT_EQ(g_orderingForce, NO_FORCE);
  EXPECT_TRUE(script().ScriptExhausted());
}

// By mail each computer sets up its own side only: what it holds of the other side (that side's
// follow-on groups, all game long) never shows that set-up as done. A player who reloads his own
// game, after his set-up or after any later turn, goes on with it: he is asked nothing, his
// password stays, and no start sequence runs again.
class MailSeatReloads : public SavedSetUpPasswords {
 protected:
  std::string At(const std::string& name) const {
    return pf::GamePath((root_ / "_Battles" / name).string());
  }

  // File > Save Game under the name, as the player saves.
  void SaveAs(const std::string& name) {
    pf::HeadlessBackend& s = pf::Headless();
    for (int i = 0; i < 40; ++i) s.PressKey(pf::kVkBack);
    s.TypeText(At(name) + "\n");
    ASSERT_EQ(SaveGame(SAVE_ASK_NAME), 0);
    ASSERT_TRUE(script().ScriptExhausted());
    ASSERT_TRUE(fs::exists(root_ / "_Battles" / name)) << name << " was not written";
  }

  // A new game of the sample by mail on the side's computer: its password chosen, its units
  // deployed, its Reserve brought in; then the game saved under the name.
  void SetUpSide(int force, const std::string& password, const std::string& name) {
    const std::string sample = Sample();
    const bool blue = force == FORCE_BLUE;
    setuptest::ScriptClickItem(CHOICE_PLAY_BY_MAIL, {}, [=] {
      setuptest::ScriptClickItem(blue ? CHOICE_BLUE : CHOICE_RED, {}, [=] {
        pf::HeadlessBackend& s = pf::Headless();
        s.PressKey(pf::kVkReturn);
        s.TypeText(sample + "\n");
        s.TypeText(password + "\n\n");
        if (blue) {
          setuptest::ScriptDeployAllAt(250, 500, [] { setuptest::ScriptEntryPoint(20, 400); });
        } else {
          setuptest::ScriptEntryPoint(1975, 700);
        }
      });
    });
    ASSERT_EQ(RunStartScreen(), 0);
    ASSERT_TRUE(script().ScriptExhausted());
    ASSERT_EQ(g_showStartScreen, 0);
    ASSERT_TRUE(PasswordMatches(g_forces[force].password, password.c_str()));
    ASSERT_NO_FATAL_FAILURE(SaveAs(name));
    // Each computer is a program run of its own, which knows no password typed on another.
    std::memset(g_enteredPasswords, 0, sizeof g_enteredPasswords);
  }

  // The side's player loads his saved game: the game goes on at once.
  void ExpectReloadGoesOn(int force, const std::string& password, const std::string& name) {
    SCOPED_TRACE((force == FORCE_BLUE ? "Blue's computer loads " : "Red's computer loads ") +
                 name);
    const std::string path = At(name);
    const int side = force == FORCE_BLUE ? CHOICE_BLUE : CHOICE_RED;
    setuptest::ScriptClickItem(CHOICE_PLAY_BY_MAIL, {}, [path, side] {
      setuptest::ScriptClickItem(side, {}, [path] {
        setuptest::ScriptClickItem(CHOICE_SAVED_GAME, {}, [path] {
          pf::Headless().PressKey(pf::kVkReturn);
          pf::Headless().TypeText(path + "\n");
        });
      });
    });
    try {
      ASSERT_EQ(RunStartScreen(), 0);
    } catch (const std::runtime_error&) {
      FAIL() << "the loaded game waited for an answer to \"" << FrontAlertText() << "\"";
    }
    EXPECT_TRUE(script().ScriptExhausted());
    EXPECT_EQ(g_showStartScreen, 0);
    EXPECT_EQ(g_setupPendingForce, 0);
    EXPECT_EQ(g_deploymentWindow, nullptr);
    EXPECT_TRUE(PasswordMatches(g_forces[force].password, password.c_str()))
        << "the side's password changed";
    // What this computer holds of the other side still waits for its entry point.
    const int other = force == FORCE_BLUE ? FORCE_RED : FORCE_BLUE;
    bool otherWaits = false;
    for (TaskGroup* g = g_forces[other].groups; g != nullptr; g = g->next) {
      otherWaits = otherWaits || IsPendingFollowOnGroup(g);
    }
    EXPECT_TRUE(otherWaits) << "the game holds nothing that looks like set-up to do";
    std::memset(g_enteredPasswords, 0, sizeof g_enteredPasswords);
  }

  void Send(const std::string& name) { pbmtest::SendOrders(At(name)); }
  void Receive(const std::string& name) { pbmtest::ReceiveOrders(At(name)); }
};

TEST_F(MailSeatReloads, ASeatReloadsItsOwnGameAfterSetUpAndAfterATurnWithoutSetUpAgain) {
  ASSERT_NO_FATAL_FAILURE(SetUpSide(FORCE_BLUE, kBluePassword, "Blue Set Up.kvn"));
  ASSERT_NO_FATAL_FAILURE(SetUpSide(FORCE_RED, "redpw", "Red Set Up.kvn"));

  // After the set-up: each player reloads his game and sends his first orders. Red's computer
  // takes Blue's orders and plays the first combat phase; Blue's takes Red's and plays it too.
  ASSERT_NO_FATAL_FAILURE(ExpectReloadGoesOn(FORCE_BLUE, kBluePassword, "Blue Set Up.kvn"));
  ASSERT_NO_FATAL_FAILURE(Send("Blue.bmo"));
  ASSERT_NO_FATAL_FAILURE(ExpectReloadGoesOn(FORCE_RED, "redpw", "Red Set Up.kvn"));
  ASSERT_NO_FATAL_FAILURE(Receive("Blue.bmo"));
  ASSERT_NO_FATAL_FAILURE(Send("Red.bmo"));
  RunCombatPhase();
  ASSERT_EQ(g_turn, 1);
  ASSERT_NO_FATAL_FAILURE(SaveAs("Red Turn 1.kvn"));
  ASSERT_NO_FATAL_FAILURE(ExpectReloadGoesOn(FORCE_BLUE, kBluePassword, "Blue Set Up.kvn"));
  ASSERT_NO_FATAL_FAILURE(Receive("Red.bmo"));
  RunCombatPhase();
  ASSERT_EQ(g_turn, 1);
  ASSERT_NO_FATAL_FAILURE(SaveAs("Blue Turn 1.kvn"));

  // After the turn: the same.
  ASSERT_NO_FATAL_FAILURE(ExpectReloadGoesOn(FORCE_BLUE, kBluePassword, "Blue Turn 1.kvn"));
  ASSERT_NO_FATAL_FAILURE(ExpectReloadGoesOn(FORCE_RED, "redpw", "Red Turn 1.kvn"));
}

}  // namespace
