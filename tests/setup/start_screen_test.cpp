// The start screen in the headless program: the set-up window's choices, the solitaire and
// hot-seat start sequences on the sample scenario, the deployment and follow-on windows, the
// refusals that bring the start screen back, and the pictures a player sees on the way.
#include "setup/ui/start_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "combat/victory.h"
#include "gamedata/passwords.h"
#include "gamedata/saved_games.h"
#include "gamedata/situation_header.h"
#include "gamedata/terrain_grid.h"
#include "gamedata/terrain_map.h"
#include "gamedata/support_records.h"
#include "gamedata/ui/map_surface.h"
#include "gamedata/units.h"
#include "orders/ordering_force.h"
#include "orders/orders_phase.h"
#include "network/net_state.h"
#include "orders/ui/deployment_window.h"
#include "orders/ui/orders_windows.h"
#include "orders/ui/range_circle.h"
#include "orders/ui/unit_action_menu.h"
#include "platform/pe_module.h"
#include "platform/ui/desktop.h"
#include "platform/ui/draw.h"
#include "platform/ui/window.h"
#include "setup/follow_on.h"
#include "setup/scenario_markers.h"
#include "setup/start_choices.h"
#include "setup/ui/information_screens.h"
#include "setup/umpire_ai.h"
#include "setup/ui/on_map_setup.h"
#include "setup/sample_start.h"
#include "platform/ui/surface.h"
#include "shell/map_scrolling.h"
#include "shell/alerts.h"
#include "shell/map_window.h"
#include "shell/message_lines.h"
#include "shell/shell_fixture.h"
#include "tests/platform/rest_probe.h"
#include "shell/stack_expansion.h"
#include "shell/unit_selection.h"
#include "shell/unit_symbol_sets.h"
#include "tests/platform/front_alert.h"
#include "gamedata/scenario_module.h"
#include "toolbox/colors.h"
#include "toolbox/texts.h"
#include "toolbox/ui/main_window_state.h"
#include "toolbox/ui/menus.h"

namespace fs = std::filesystem;

namespace {

class StartScreen : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    CopySample();
    LoadUnitTypes();
    LoadWeaponTables();
    g_umpireUsingAI = 0;
  }
  void TearDown() override {
    g_umpireUsingAI = 0;
    ShellTest::TearDown();
  }
  std::string Sample() const { return pf::GamePath((root_ / "_Battles" / "Sample.sce").string()); }
  static std::string Artifact(const char* name) {
    return std::string(KORVAN_ARTIFACTS_DIR) + "/" + name;
  }
  static TaskGroup* Group(int force, int key) {
    for (TaskGroup* g = g_forces[force].groups; g != nullptr; g = g->next) {
      if (g->groupKey == key) return g;
    }
    return nullptr;
  }
  static int Count(int force, int state) {
    int n = 0;
    for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) n += u->state == state;
    return n;
  }
  static std::string Title() { return pf::GetWindowText(g_mainWindow->window); }
  // The units in play that the map shows: those of the force at the screen (none while a
  // password is asked: force 0), never another side's.
  static void ExpectShownAtTheScreen(int force, const char* when) {
    SCOPED_TRACE(when);
    int shown = 0;
    for (int f : {FORCE_BLUE, FORCE_RED}) {
      for (UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next) {
        if (u->state != UNIT_ON_MAP && u->state != UNIT_FIXED_POSITION) continue;
        const bool visible = (u->flags2 & FLAGS2_VISIBLE) != 0;
        EXPECT_EQ(visible, f == force) << "a unit of force " << f;
        shown += visible ? 1 : 0;
      }
    }
    if (force != 0) {
      EXPECT_GT(shown, 0);
    }
    // The works and markers of a fogged force the seat does not know stay off the map too.
    auto expectWorks = [force](const auto* list, const char* kind) {
      for (const auto* w = list; w != nullptr; w = w->next) {
        if (w->owner < 1 || w->owner >= FORCE_SLOTS || (g_fogForces & g_forceBits[w->owner]) == 0)
          continue;
        const bool known =
            w->owner == force || (force != 0 && (w->knownMask & g_forceBits[force]) != 0);
        EXPECT_EQ(w->drawn != 0, known) << kind << " of force " << int(w->owner);
      }
    };
    expectWorks(g_entrenchments, "an entrenchment");
    expectWorks(g_minefields, "a minefield");
    expectWorks(g_landingZones, "a landing zone");
    // Red's area group holds an area of the sample (polygon 4006, no objective): its outline
    // along v = 600 is drawn for no seat.
    int outline = 0;
    if (g_mapSurfaceDC != nullptr) {
      for (int h = 1460; h < 1690; ++h) {
        for (int v : {599, 600}) outline += (pf::GetPixelAt(*g_mapSurfaceDC, h, v) & 0xFFFFFF) == 0;
      }
    }
    EXPECT_EQ(outline, 0) << "Red's area is drawn on the map";
  }
  // Whether the map shows each side's units in play: 1 shown, 0 hidden, -1 not looked at.
  static void ExpectSidesShown(int blue, int red, const char* when) {
    SCOPED_TRACE(when);
    for (int f : {FORCE_BLUE, FORCE_RED}) {
      const int want = f == FORCE_BLUE ? blue : red;
      if (want < 0) continue;
      int inPlay = 0;
      for (UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next) {
        if (u->state != UNIT_ON_MAP && u->state != UNIT_FIXED_POSITION) continue;
        ++inPlay;
        EXPECT_EQ((u->flags2 & FLAGS2_VISIBLE) != 0, want == 1) << "a unit of force " << f;
      }
      if (want == 1) {
        EXPECT_GT(inPlay, 0) << "force " << f;
      }
    }
  }
  // The sample, rewritten so that its settings make the flag words of Blue's and Red's fog of war
  // (which then begins only when set-up ends) `blue` and `red`.
  void HoldSampleFogUntilSetUpEnds(int blue, int red) {
    const fs::path file = root_ / "_Battles" / "Sample.sce";
    std::vector<std::uint8_t> bytes;
    {
      std::ifstream in(file, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::string why;
    std::unique_ptr<pf::PeModule> module = pf::PeModule::FromBytes(bytes, &why);
    ASSERT_NE(module, nullptr) << why;
    const pf::ResourceData settings = module->Find("SCN1", 1000);
    ASSERT_GE(settings.size, 36u);
    const auto at =
        std::search(bytes.begin(), bytes.end(), settings.data, settings.data + settings.size);
    ASSERT_NE(at, bytes.end());
    const std::size_t word16 = std::size_t(at - bytes.begin()) + 2 * 16;
    bytes[word16] = std::uint8_t(blue);
    bytes[word16 + 1] = 0;
    bytes[word16 + 2] = std::uint8_t(red);
    bytes[word16 + 3] = 0;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    ASSERT_TRUE(out.good());
  }
};

TEST_F(StartScreen, SolitaireOnTheSampleDeploysBlueAndBringsInTheReserve) {
  pf::HeadlessBackend& s = script();
  s.ScreenshotStep(Artifact("start-screen.png"));
  s.PressKey(pf::kVkReturn);
  s.TypeText(Sample() + "\n");
  s.ScreenshotStep(Artifact("deployment.png"));
  // The window holds Blue's eight waiting units (their cargo rides inside) in one row.
  s.Call([] {
    ASSERT_NE(g_deploymentWindow, nullptr);
    EXPECT_EQ(GetWindowKind(g_deploymentWindow), FORCE_BLUE);
    ShortRect r;
    GetPortClientRect(g_deploymentWindow, &r);
    EXPECT_EQ(r.right - r.left, 10 * g_symbolWidth + 70);
    EXPECT_EQ(r.bottom - r.top, (g_symbolHeight + 5) + g_symbolHeight / 2 + 28);
  });
  setuptest::ScriptDeployAllAt(250, 500, [] {
    pf::HeadlessBackend& s = pf::Headless();
    s.Call([] {
      // Every unit stands on the map, so the close box closed the window.
      EXPECT_EQ(g_deploymentWindow, nullptr);
      // Its placing prompt went with it: the Follow-on Forces window asks for something else.
      EXPECT_STRNE(g_messageLine1, LoadTextString(10012).c_str()) << "a left-over set-up prompt";
    });
    s.ScreenshotStep(Artifact("follow-on.png"));
    setuptest::ScriptEntryPoint(20, 400);
  });

  ASSERT_EQ(RunStartScreen(), 0);
  EXPECT_EQ(g_gameMode, MODE_SOLITAIRE);
  EXPECT_EQ(g_computerOpponent, 1);
  EXPECT_EQ(g_ownForce, 1);
  EXPECT_EQ(g_orderingForce, FORCE_BLUE);
  EXPECT_EQ(g_ordersPhaseRunning, 1);
  EXPECT_EQ(g_showStartScreen, 0);
  EXPECT_EQ(g_fogForces & g_forceBits[FORCE_BLUE], 0);
  EXPECT_NE(g_fogForces & g_forceBits[FORCE_RED], 0);
  EXPECT_EQ(Title(), "Korvan - Sample.sce");
  EXPECT_EQ(Count(FORCE_BLUE, UNIT_AWAITING_SETUP), 0);
  for (UnitRecord* u = g_forces[FORCE_BLUE].units; u != nullptr; u = u->next) {
    if (u->state != UNIT_ON_MAP || u->carrier != nullptr || u->typeId <= 26) continue;
    if (u->group != nullptr && u->group->groupKey == 3) continue;
    EXPECT_EQ(u->position.h, 250);
    EXPECT_EQ(u->position.v, 500);
    EXPECT_NE(u->flags2 & FLAGS2_VISIBLE, 0);
  }
  // The Reserve enters at the chosen point of the western edge.
  TaskGroup* reserve = Group(FORCE_BLUE, 3);
  ASSERT_NE(reserve, nullptr);
  EXPECT_FALSE(IsPendingFollowOnGroup(reserve));
  int moving = 0;
  for (UnitRecord* u = g_forces[FORCE_BLUE].units; u != nullptr; u = u->next) {
    if (u->group != reserve) continue;
    ++moving;
    EXPECT_EQ(u->orderCount, 1);
    EXPECT_EQ(u->orders[1].h, 20);
    EXPECT_EQ(u->orders[1].v, 400);
  }
  EXPECT_EQ(moving, 2);
  // The computer's Red needs no set-up.
  EXPECT_EQ(Count(FORCE_RED, UNIT_AWAITING_SETUP), 0);
  // Red's set-up stays Red's own: its units in play that Blue has not spotted and its works that
  // Blue does not know are off Blue's map.
  int redInPlay = 0;
  for (UnitRecord* u = g_forces[FORCE_RED].units; u != nullptr; u = u->next) {
    if (u->state != UNIT_ON_MAP && u->state != UNIT_FIXED_POSITION) continue;
    ++redInPlay;
    if ((u->spottedByMask & g_forceBits[FORCE_BLUE]) == 0) {
      EXPECT_EQ(u->flags2 & FLAGS2_VISIBLE, 0) << u->itemName;
    }
  }
  EXPECT_GT(redInPlay, 0);
  auto expectRedWorksUnknown = [](const auto* list, const char* kind) {
    for (const auto* w = list; w != nullptr; w = w->next) {
      if (w->owner == FORCE_RED && (w->knownMask & g_forceBits[FORCE_BLUE]) == 0) {
        EXPECT_EQ(w->drawn, 0) << kind;
      }
    }
  };
  expectRedWorksUnknown(g_entrenchments, "Red's entrenchment");
  expectRedWorksUnknown(g_minefields, "Red's minefield");
  EXPECT_TRUE(s.ScriptExhausted());
}

// What the screen shows of a window: the pixels of its frame in a picture of the desktop.
bool SameIn(const pf::Surface& a, const pf::Surface& b, const pf::Rect& r) {
  if (a.width != b.width || a.height != b.height) return false;
  for (int y = std::max(r.top, 0); y < std::min(r.bottom, a.height); ++y) {
    for (int x = std::max(r.left, 0); x < std::min(r.right, a.width); ++x) {
      if (a.At(x, y) != b.At(x, y)) return false;
    }
  }
  return true;
}

int CountColour(const pf::Surface& image, const pf::Rect& r, pf::ColorRef colour) {
  int n = 0;
  for (int y = std::max(r.top, 0); y < std::min(r.bottom, image.height); ++y) {
    for (int x = std::max(r.left, 0); x < std::min(r.right, image.width); ++x) {
      n += (image.At(x, y) & 0xFFFFFF) == pf::ToPixel(colour);
    }
  }
  return n;
}

// An item's rectangle on the screen.
pf::Rect ItemOnScreen(PortRecord* d, DialogItem* item) {
  const pf::Point tl = setuptest::OnScreen(d, item->rect.left, item->rect.top);
  return {tl.x, tl.y, tl.x + item->rect.right - item->rect.left,
          tl.y + item->rect.bottom - item->rect.top};
}

// The one-button alert in front of the set-up: a program-drawn dialog other than the
// deployment window.
PortRecord* AlertOverSetUp() {
  for (pf::Window w : pf::TopLevelWindows()) {
    if (!pf::IsWindowVisible(w) || pf::GetWindowClassName(w) != kMockDialogClass) continue;
    auto* d = reinterpret_cast<PortRecord*>(pf::GetWindowWord(w));
    if (d != nullptr && d != g_deploymentWindow) return d;
  }
  return nullptr;
}

// What a player sees of an alert over the deployment window while it waits for the answer: the
// alert with its OK button and its text (drawn when it has one), the deployment window under it
// painted, and the program at rest.
void ExpectAlertShownAtRest(const pf::testing::RestProbe& probe) {
  EXPECT_TRUE(probe.Rested()) << "the alert's loop spins instead of resting";
  PortRecord* d = AlertOverSetUp();
  ASSERT_NE(d, nullptr) << "no alert";
  ASSERT_NE(g_deploymentWindow, nullptr);
  pf::Rect pending;
  EXPECT_FALSE(pf::GetUpdateRect(g_deploymentWindow->window, &pending))
      << "the deployment window is left unpainted";
  const pf::Surface& shown = probe.FrameAtRest();
  const pf::Surface& drawn = pf::ComposeDesktop();
  EXPECT_TRUE(SameIn(shown, drawn, pf::GetWindowRect(d->window))) << "the alert is not on show";
  EXPECT_TRUE(SameIn(shown, drawn, pf::GetWindowRect(g_deploymentWindow->window)))
      << "the deployment window is not on show";
  DialogItem* ok = FindDialogItem(d, 1);
  ASSERT_NE(ok, nullptr);
  EXPECT_GT(CountColour(shown, ItemOnScreen(d, ok), g_black), 0) << "no OK on the button";
  DialogItem* text = nullptr;
  for (DialogItem* item = d->firstItem; item != nullptr; item = item->next) {
    if (item->kind == ITEM_STATIC_TEXT) text = item;
  }
  ASSERT_NE(text, nullptr);
  const int letters = CountColour(shown, ItemOnScreen(d, text), pf::MakeColorRef(255, 255, 204));
  EXPECT_EQ(letters > 0, text->text[0] != '\0') << "the alert's text \"" << text->text << "\"";
}

// A unit placed outside its force's area during set-up is refused with an alert over the
// deployment window; the alert is drawn and waits at rest for its OK. So does an alert with a
// text of its own while the deployment window waits to be painted.
TEST_F(StartScreen, AnAlertOverTheDeploymentWindowIsShownAndRests) {
  pf::testing::RestProbe probe;
  pf::HeadlessBackend& s = script();
  s.PressKey(pf::kVkReturn);
  s.TypeText(Sample() + "\n");
  s.Call([&probe] {
    PortRecord* w = g_deploymentWindow;
    ASSERT_NE(w, nullptr);
    UnitRecord* unit = g_forces[FORCE_BLUE].units;
    while (unit != nullptr && (unit->state != UNIT_AWAITING_SETUP || unit->carrier != nullptr)) {
      unit = unit->next;
    }
    ASSERT_NE(unit, nullptr);
    const ShortRect& r = unit->symbolRect;
    setuptest::ClickAt(setuptest::OnScreen(w, (r.left + r.right) / 2, (r.top + r.bottom) / 2));
    pf::HeadlessBackend& s = pf::Headless();
    s.Call([] {});
    // Far into Red's half of the map, outside Blue's area.
    setuptest::ClickAt(setuptest::MapPointOnScreen(1600, 250));
    s.Call([&probe] { probe.Hold(); });
    s.Call([&probe] { ExpectAlertShownAtRest(probe); });
    s.PressKey(pf::kVkReturn);
    s.Call([] { EXPECT_EQ(AlertOverSetUp(), nullptr) << "Return did not answer the alert"; });
    setuptest::ScriptDeployAllAt(250, 500, [] { setuptest::ScriptEntryPoint(20, 400); });
  });
  ASSERT_EQ(RunStartScreen(), 0);
  EXPECT_TRUE(s.ScriptExhausted());

  // An alert with a text of its own, the deployment window waiting to be painted under it.
  OpenDeploymentWindow(FORCE_BLUE);
  ASSERT_NE(g_deploymentWindow, nullptr);
  InvalidatePortRect(g_deploymentWindow, nullptr);
  s.Call([&probe] { ExpectAlertShownAtRest(probe); });
  s.PressKey(pf::kVkReturn);
  probe.Hold();
  ShowAlert(0, 0, 0, 0, 0, 0, 0, "Units are set up inside the force's area.");
  EXPECT_EQ(AlertOverSetUp(), nullptr);
  DisposeProgramWindow(g_deploymentWindow);
  g_deploymentWindow = nullptr;
}

// A saved game names its scenario in the title, the save's own file after it, and in the About
// window, also in a program that has not opened the scenario itself.
TEST_F(StartScreen, ASavedGameShowsItsScenarioAndItsFile) {
  script().PressKey(pf::kVkReturn);
  script().TypeText(Sample() + "\n");
  setuptest::ScriptDeployAllAt(250, 500, [] { setuptest::ScriptEntryPoint(20, 400); });
  ASSERT_EQ(RunStartScreen(), 0);
  const fs::path saved = root_ / "_Battles" / "Evening Attack.kvn";
  for (int i = 0; i < 40; ++i) script().PressKey(pf::kVkBack);
  script().TypeText(pf::GamePath(saved.string()) + "\n");
  ASSERT_EQ(SaveGame(SAVE_ASK_NAME), 0);
  ASSERT_TRUE(fs::exists(saved)) << "no save was written";
  g_scenarioFileSpec = FileSpec{};  // as in a program that has opened no scenario

  setuptest::ScriptClickItem(CHOICE_SAVED_GAME, {}, [saved] {
    pf::Headless().PressKey(pf::kVkReturn);
    pf::Headless().TypeText(pf::GamePath(saved.string()) + "\n");
  });
  ASSERT_EQ(RunStartScreen(), 0);
  EXPECT_EQ(g_gameSource, 2);
  EXPECT_EQ(Title(), "Korvan - Sample.sce - Evening Attack.kvn");
  EXPECT_EQ(LoadedScenarioFileName(), "Sample.sce") << "the About window's scenario";
  EXPECT_TRUE(script().ScriptExhausted());
  // The About window names the same scenario after the first orders phase as before it, also
  // when the last scenario file the program opened was another one.
  std::snprintf(g_scenarioFileSpec.name, sizeof g_scenarioFileSpec.name, "Other.sce");
  auto about = [this] {
    std::vector<pf::Pixel> pixels;
    script().Wait(50);
    script().Call([&pixels] {
      PortRecord* d = setuptest::FrontDialog();
      ASSERT_NE(d, nullptr);
      pixels = d->dc->surface->pixels;
    });
    script().PressKey(pf::kVkReturn);
    ShowAboutWindow();
    return pixels;
  };
  const std::vector<pf::Pixel> loaded = about();
  ASSERT_FALSE(loaded.empty());
  LeaveOrdersPhase();
  ASSERT_EQ(g_gameSource, 3);
  EXPECT_TRUE(about() == loaded) << "the About window changed after the first orders phase";
  EXPECT_TRUE(script().ScriptExhausted());

  // A new game whose scenario is not chosen starts nothing: the saved game's module went with
  // the saved game.
  script().PressKey(pf::kVkReturn);
  script().PressKey(pf::kVkEscape);
  EXPECT_EQ(RunStartScreen(), 1);
  EXPECT_EQ(g_scenarioModule, nullptr);
  EXPECT_TRUE(script().ScriptExhausted());
}

// File > New Game after a game shows the start screen as at start-up: the whole window black,
// without the scroll bars, the status bar and its clock.
TEST_F(StartScreen, NewGameClearsTheWindowAsAtStartUp) {
  script().PressKey(pf::kVkReturn);
  script().TypeText(Sample() + "\n");
  setuptest::ScriptDeployAllAt(250, 500, [] { setuptest::ScriptEntryPoint(20, 400); });
  ASSERT_EQ(RunStartScreen(), 0);
  ShowMapScrollBars(1);
  SetMessageLines(1, 0, 0, 0, 0, "A line of the last game", "");
  RedrawMapWindow();
  ASSERT_NE(g_horizontalScrollBar, nullptr);

  pf::Headless().Call([] {
    EXPECT_EQ(g_horizontalScrollBar, nullptr);
    EXPECT_EQ(g_verticalScrollBar, nullptr);
    for (pf::Window child : pf::ChildWindows(g_mainWindow->window)) {
      EXPECT_FALSE(pf::IsWindowVisible(child)) << "a part of the last game's window shows";
    }
    const pf::Surface& surface = *g_mainWindowDC->surface;
    const pf::Rect client = pf::GetClientRect(g_mainWindow->window);
    int lit = 0;
    for (int y = 0; y < client.Height(); ++y) {
      for (int x = 0; x < client.Width(); ++x) lit += (surface.At(x, y) & 0xFFFFFF) != 0;
    }
    EXPECT_EQ(lit, 0) << "the window is not black all over";
    std::string error;
    EXPECT_TRUE(pf::Headless().Screenshot(Artifact("new-game-start-screen.png"), &error)) << error;
  });
  setuptest::ScriptClickItem(202);
  EXPECT_EQ(RunStartScreen(), 1);
}

// A second game of the same program run keeps nothing of the first: it asks again whether to
// end the game, awards no victory yet, holds no unit of the freed lists, and no network or
// display switch of the last game greys a menu or draws on the new map.
TEST_F(StartScreen, ASecondGameKeepsNothingOfTheFirst) {
  script().PressKey(pf::kVkReturn);
  script().TypeText(Sample() + "\n");
  setuptest::ScriptDeployAllAt(250, 500, [] { setuptest::ScriptEntryPoint(20, 400); });
  ASSERT_EQ(RunStartScreen(), 0);
  // What the first game leaves: "No, and don't ask again.", Blue's award, a selection, the
  // windows' units, a network phase under way, a copied PIN, a range circle.
  UnitRecord* unit = g_forces[FORCE_BLUE].units;
  ASSERT_NE(unit, nullptr);
  g_askToEndGame = 0;
  g_blueVictoryAwarded = 1;
  g_redVictoryAwarded = 1;
  g_currentUnit = unit;
  g_selectionCount = 3;
  g_ordersWindowUnit = unit;
  g_pendingOrdersUnit = unit;
  g_artilleryWindowUnit = unit;
  g_highlightUnit = unit;
  g_lastRoutePlan = 6;
  g_combatStartMode = 2;
  g_ownOrdersDone = 1;
  g_allOrdersDone = 1;
  g_remoteCombatRunning = 1;
  g_copiedPin = 7;
  g_rangeCircleRadius = 400;
  g_overlayShown = 1;
  g_terrainAnalysisView = 1;
  g_stackExpanded = 1;

  auto expectFresh = [](const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(g_askToEndGame, 1);
    EXPECT_EQ(g_blueVictoryAwarded, 0);
    EXPECT_EQ(g_redVictoryAwarded, 0);
    EXPECT_EQ(g_currentUnit, nullptr);
    EXPECT_EQ(g_selectionCount, 0);
    EXPECT_EQ(g_ordersWindowUnit, nullptr);
    EXPECT_EQ(g_pendingOrdersUnit, nullptr);
    EXPECT_EQ(g_artilleryWindowUnit, nullptr);
    EXPECT_EQ(g_highlightUnit, nullptr);
    EXPECT_EQ(g_combatStartMode, 0);
    EXPECT_EQ(g_ownOrdersDone, 0);
    EXPECT_EQ(g_allOrdersDone, 0);
    EXPECT_EQ(g_remoteCombatRunning, 0);
    EXPECT_EQ(g_copiedPin, 0);
    EXPECT_EQ(g_rangeCircleRadius, 0);
    EXPECT_EQ(g_overlayShown, 0);
    EXPECT_EQ(g_terrainAnalysisView, 0);
    EXPECT_EQ(g_stackExpanded, 0);
  };
  // The start screen of the second game, after its reset; then the second game itself.
  script().Call([expectFresh] {
    expectFresh("on the start screen");
    EXPECT_EQ(g_lastRoutePlan, 0) << "the first route-code-101 group takes the last game's plan";
    EXPECT_EQ(g_utmOriginEasting, 0);
    EXPECT_EQ(g_utmOriginNorthing, 0);
    EXPECT_EQ(g_mapVersion, 0);
  });
  script().PressKey(pf::kVkReturn);
  script().TypeText(Sample() + "\n");
  setuptest::ScriptDeployAllAt(250, 500, [] { setuptest::ScriptEntryPoint(20, 400); });
  ASSERT_EQ(RunStartScreen(), 0);
  expectFresh("in the second game");
  EXPECT_TRUE(script().ScriptExhausted());
}

TEST_F(StartScreen, RunItFromTheReviewLoadsTheReviewedScenarioWithoutAskingAgain) {
  const std::string sample = Sample();
  setuptest::ScriptClickItem(205, {}, [sample] {
    pf::Headless().TypeText(sample + "\n");
    setuptest::ScriptClickItem(203, {}, [] {
      setuptest::ScriptDeployAllAt(250, 500, [] { setuptest::ScriptEntryPoint(20, 400); });
    });
  });
  ASSERT_EQ(RunStartScreen(), 0);
  EXPECT_EQ(g_gameMode, MODE_SOLITAIRE);
  EXPECT_STREQ(g_scenarioFileSpec.name, "Sample.sce");
  EXPECT_NE(g_scenarioModule, nullptr);
  EXPECT_TRUE(script().ScriptExhausted());
}

// The start screen keeps the whole bar greyed: a scenario reviewed from it and cancelled, and
// the file dialog before it, leave it greyed.
TEST_F(StartScreen, TheBarStaysGreyedWhenAReviewIsCancelled) {
  constexpr int kReview = 205, kReviewCancel = 202, kHiddenArea = 235, kQuit = 202;
  const std::string sample = Sample();
  std::string live = "-";
  const auto liveTitles = [] {
    std::string out;
    for (MenuHandle m : {g_fileMenu, g_combatMenu, g_ordersMenu, g_mapMenu, g_reportsMenu,
                         g_networkMenu, g_optionsMenu, g_helpMenu}) {
      if (!Greyed(m, 0)) out += " " + std::to_string(ItemState(m, 0));
    }
    return out;
  };
  // The set-up window is back once its hidden area is in front again.
  std::function<void(int)> whenBack = [&](int tries) {
    PortRecord* d = setuptest::FrontDialog();
    if (d == nullptr || FindDialogItem(d, kHiddenArea) == nullptr) {
      ASSERT_GT(tries, 0) << "the set-up window did not come back";
      script().Wait(5);
      script().Call([&whenBack, tries] { whenBack(tries - 1); });
      return;
    }
    live = liveTitles();
    setuptest::ScriptClickItem(kQuit);
  };
  script().Call([&liveTitles] { EXPECT_EQ(liveTitles(), "") << "on the start screen"; });
  setuptest::ScriptClickItem(kReview, {}, [this, sample, &whenBack] {
    script().TypeText(sample + "\n");
    setuptest::ScriptClickItem(
        kReviewCancel, {}, [this, &whenBack] { script().Call([&whenBack] { whenBack(200); }); });
  });
  EXPECT_EQ(RunStartScreen(), 1);
  EXPECT_TRUE(script().ScriptExhausted());
  EXPECT_EQ(live, "") << "titles live after the review";
}

TEST_F(StartScreen, QuitEndsTheProgramFromTheSetUpWindow) {
  setuptest::ScriptClickItem(202);
  EXPECT_EQ(RunStartScreen(), 1);
  EXPECT_NE(g_quitRequested, 0);
  EXPECT_EQ(g_mapLoaded, 0);
}

// A game fitted the window to its map; the start screen gives it the whole screen again, as it
// was made.
TEST_F(StartScreen, TheWindowTakesTheWholeScreenAgainWithNoMapLoaded) {
  pf::MoveWindow(g_mainWindow->window, {30, 40, 630, 540}, true);
  g_mapRect = ShortRect{0, 0, 1000, 2000};
  g_mapLoaded = 1;
  pf::SetWindowText(g_mainWindow->window, "Korvan - Sample.sce");
  pf::Headless().Call([] {
    const pf::Rect desk = pf::GetDesktopRect();
    EXPECT_EQ(pf::GetClientScreenRect(g_mainWindow->window),
              (pf::Rect{0, 0, desk.Width(), desk.Height()}));
    const pf::Rect client = pf::GetClientRect(g_mainWindow->window);
    EXPECT_EQ(g_mainWindow->portRect.right - g_mainWindow->portRect.left, client.Width());
    EXPECT_EQ(g_mainWindow->portRect.bottom - g_mainWindow->portRect.top, client.Height());
    EXPECT_EQ(Title(), "Korvan");
    EXPECT_EQ(g_mapLoaded, 0);
    EXPECT_EQ(g_mapRect.right - g_mapRect.left, 0);
  });
  setuptest::ScriptClickItem(202);
  EXPECT_EQ(RunStartScreen(), 1);
}

TEST_F(StartScreen, ACancelledOrFailedLoadBringsTheStartScreenBack) {
  // No file chosen.
  script().PressKey(pf::kVkReturn);
  script().PressKey(pf::kVkEscape);
  EXPECT_EQ(RunStartScreen(), 1);
  EXPECT_EQ(g_showStartScreen, 1);
  EXPECT_EQ(g_quitRequested, 0);
  // A saved game that is no saved game: its message, and the start screen again, never quit.
  const fs::path bad = root_ / "Broken.kvn";
  {
    std::FILE* f = std::fopen(bad.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("not a saved game", f);
    std::fclose(f);
  }
  setuptest::ScriptClickItem(CHOICE_SAVED_GAME);
  script().PressKey(pf::kVkReturn);
  script().TypeText(pf::GamePath(bad.string()) + "\n");
  for (int i = 0; i < 4; ++i) script().PressKey(pf::kVkReturn);
  EXPECT_EQ(RunStartScreen(), 1);
  EXPECT_EQ(g_showStartScreen, 1);
  EXPECT_EQ(g_quitRequested, 0);
  EXPECT_EQ(g_scenarioModule, nullptr);
}

TEST_F(StartScreen, TheHiddenAreaNeedsShiftAndAltToSwitchTheUmpiresComputer) {
  // Without the keys the area does nothing; with both it switches and says so.
  setuptest::ScriptClickItem(235, {}, [] {
    setuptest::ScriptClickItem(235, {pf::kVkShift, pf::kVkAlt}, [] {
      pf::Headless().Call([] { EXPECT_EQ(FrontAlertText(), "g_umpireUsingAI is TRUE"); });
      pf::Headless().PressKey(pf::kVkReturn);  // the alert
      pf::Headless().Call([] {
        EXPECT_EQ(g_umpireUsingAI, 1);
        EXPECT_EQ(g_computerOpponent, 1);
      });
      setuptest::ScriptClickItem(CHOICE_HOT_SEAT, {}, [] { setuptest::ScriptClickItem(202); });
    });
  });
  EXPECT_EQ(RunStartScreen(), 1);
  EXPECT_EQ(g_umpireUsingAI, 1);
}

// A scenario may show a side's set-up to the other side: it holds that side's fog of war back until
// set-up ends. At one screen, as the two players take turns, the map then shows that side's units
// to the other player as well.
struct SetUpShown {
  const char* name;
  int blueWord, redWord;  // the settings' flag words of Blue's and Red's fog
  // Blue, Red shown (1), hidden (0) or not looked at (-1) at each turn of the players.
  int bluesPassword[2], bluesOrders[2], redsPassword[2], redsOrders[2];
};
void PrintTo(const SetUpShown& c, std::ostream* os) {
  *os << c.name;
}

class HotSeatSetUpShown : public StartScreen, public testing::WithParamInterface<SetUpShown> {};

TEST_P(HotSeatSetUpShown, TheOtherPlayerSeesWhatTheScenarioShows) {
  const SetUpShown& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(HoldSampleFogUntilSetUpEnds(c.blueWord, c.redWord));
  pf::HeadlessBackend& s = script();
  const std::string sample = Sample();
  setuptest::ScriptClickItem(CHOICE_HOT_SEAT, {}, [sample, c] {
    pf::HeadlessBackend& s = pf::Headless();
    s.PressKey(pf::kVkReturn);
    s.TypeText(sample + "\n");
    s.Call([c] {
      EXPECT_EQ(g_scenarioFlags & 0x300, (c.blueWord ? 0x100 : 0) | (c.redWord ? 0x200 : 0));
      ExpectSidesShown(c.bluesPassword[0], c.bluesPassword[1], "Blue's password");
    });
    s.TypeText("\n\n");
    setuptest::ScriptDeployAllAt(250, 500, [c] {
      setuptest::ScriptEntryPoint(20, 400, [c] {
        pf::HeadlessBackend& s = pf::Headless();
        s.Call([c] {
          EXPECT_EQ(g_orderingForce, FORCE_BLUE);
          ExpectSidesShown(c.bluesOrders[0], c.bluesOrders[1], "Blue's first orders");
          g_requestedOrderingForce = NO_FORCE;
        });
        s.Call([c] {
          EXPECT_EQ(g_orderingForce, FORCE_RED);
          ExpectSidesShown(c.redsPassword[0], c.redsPassword[1], "Red's password");
        });
        s.TypeText("\n\n");
        setuptest::ScriptEntryPoint(1975, 700, [c] {
          pf::Headless().Call([c] {
            EXPECT_EQ(g_orderingForce, FORCE_RED);
            ExpectSidesShown(c.redsOrders[0], c.redsOrders[1], "Red's first orders");
            g_requestedOrderingForce = NO_FORCE;
          });
        });
      });
    });
  });
  ASSERT_EQ(RunStartScreen(), 0);
  EXPECT_EQ(g_orderingForce, NO_FORCE);
  EXPECT_TRUE(s.ScriptExhausted());
}

INSTANTIATE_TEST_SUITE_P(
    Flags, HotSeatSetUpShown,
    testing::Values(
        // Blue's set-up is shown to Red: Red sees Blue's units from Blue's first orders on.
        SetUpShown{"BluesSetUpShown", 1, 0, {-1, 0}, {1, 0}, {1, 0}, {1, 1}},
        // Red's set-up is shown to Blue: Blue sees Red's units from the start; Blue's stay hidden
        // from Red.
        SetUpShown{"RedsSetUpShown", 0, 1, {0, 1}, {1, 1}, {0, 1}, {0, 1}},
        SetUpShown{"BothShown", 1, 1, {-1, 1}, {1, 1}, {1, 1}, {1, 1}}),
    [](const testing::TestParamInfo<SetUpShown>& info) { return std::string(info.param.name); });

TEST_F(StartScreen, HotSeatTakesEachSidesPasswordSetUpAndFirstOrdersInPrivate) {
  pf::HeadlessBackend& s = script();
  const std::string sample = Sample();
  setuptest::ScriptClickItem(CHOICE_HOT_SEAT, {}, [sample] {
    pf::HeadlessBackend& s = pf::Headless();
    s.PressKey(pf::kVkReturn);
    s.TypeText(sample + "\n");
    // Blue's password, while no side's units show to whoever looks: the sample holds fog of
    // war back until set-up ends, but both players share the screen.
    s.Call([] { ExpectShownAtTheScreen(0, "Blue's password"); });
    // Return leaves the field, a second one is OK.
    s.TypeText("alpha\n\n");
    setuptest::ScriptDeployAllAt(250, 500, [] {
      setuptest::ScriptEntryPoint(20, 400, [] {
        pf::HeadlessBackend& s = pf::Headless();
        // Blue's private orders: Begin Combat stays greyed; choosing Blue's item ends them.
        s.Call([] {
          EXPECT_EQ(g_orderingForce, FORCE_BLUE);
          EXPECT_TRUE(Greyed(g_combatMenu, 1));
          EXPECT_TRUE(Greyed(g_combatMenu, 0)) << "a Combat menu with nothing to choose";
          ExpectShownAtTheScreen(FORCE_BLUE, "Blue's first orders");
          g_requestedOrderingForce = NO_FORCE;
        });
        // Red's password: 16 characters are refused, then one is taken.
        s.Call([] {
          EXPECT_EQ(g_orderingForce, FORCE_RED);
          ExpectShownAtTheScreen(0, "Red's password");
          EXPECT_STREQ(g_messageLine1, "") << "Blue's status line during Red's password";
        });
        s.TypeText("sixteen-letters!\n\n");
        s.Call([] { EXPECT_EQ(FrontAlertText(), "Password must be 15 characters or less."); });
        s.PressKey(pf::kVkReturn);
        s.TypeText("bravo\n\n");
        s.Call([] { ExpectShownAtTheScreen(FORCE_RED, "Red's set-up"); });
        // Red's Reserve enters from the east, then Red's private orders end.
        setuptest::ScriptEntryPoint(1975, 700, [] {
          pf::Headless().Call([] {
            EXPECT_EQ(g_orderingForce, FORCE_RED);
            ExpectShownAtTheScreen(FORCE_RED, "Red's first orders");
            g_requestedOrderingForce = NO_FORCE;
          });
        });
      });
    });
  });

  ASSERT_EQ(RunStartScreen(), 0);
  ExpectShownAtTheScreen(0, "no side giving orders");
  EXPECT_STREQ(g_messageLine1, "") << "Red's status line with no side giving orders";
  EXPECT_EQ(g_gameMode, MODE_HOT_SEAT);
  EXPECT_EQ(g_computerOpponent, 0);
  EXPECT_EQ(g_orderingForce, NO_FORCE);
  EXPECT_TRUE(PasswordIsSet(g_forces[FORCE_BLUE].password));
  EXPECT_TRUE(PasswordMatches(g_forces[FORCE_BLUE].password, "ALPHA"));
  EXPECT_TRUE(PasswordMatches(g_forces[FORCE_RED].password, "bravo"));
  EXPECT_STREQ(g_enteredPasswords[FORCE_RED], "bravo");
  TaskGroup* redReserve = Group(FORCE_RED, 3);
  ASSERT_NE(redReserve, nullptr);
  EXPECT_FALSE(IsPendingFollowOnGroup(redReserve));
  EXPECT_TRUE(s.ScriptExhausted());
}

}  // namespace
