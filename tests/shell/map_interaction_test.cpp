// Working the map: selection and its count, click routing by phase and modifier, placement
// with a refusing set-up rule, the stack picker's box, key scrolling, the rubber band, the
// hide options, the Map menu's cycles, the status lines and the line of sight read-out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "combat/combat_phase.h"
#include "combat/movement.h"
#include "combat/terrain_sketch.h"
#include "gamedata/game_globals.h"
#include "gamedata/map_scale.h"
#include "gamedata/record_lists.h"
#include "gamedata/saved_games.h"
#include "gamedata/situation_header.h"
#include "gamedata/support_records.h"
#include "gamedata/terrain_grid.h"
#include "gamedata/unit_types.h"
#include "map_fixture.h"
#include "network/net_players.h"
#include "orders/ui/pick_map_unit.h"
#include "orders/ui/unit_action_menu.h"
#include "platform/ui/cursor.h"
#include "platform/ui/keys.h"
#include "setup/ui/engineering_tools.h"
#include "setup/unit_placement.h"
#include "shell/alerts.h"
#include "shell/cursors.h"
#include "shell/los_tool.h"
#include "shell/map_interaction.h"
#include "shell/map_menu.h"
#include "shell/message_lines.h"
#include "shell/stack_expansion.h"
#include "shell/unit_hiding.h"
#include "shell/unit_selection.h"
#include "tests/platform/rest_probe.h"
#include "toolbox/texts.h"
#include "toolbox/ui/events.h"

// The set-up rule stands in here: it refuses the placement numbered g_refuseAt (from 0).
int g_refuseAt = -1;
std::vector<UnitRecord*> g_placed;

int PlaceUnitAtPoint(UnitRecord* unit, PackedPoint point) {
  if (int(g_placed.size()) == g_refuseAt) return 1;
  g_placed.push_back(unit);
  unit->position = point;
  unit->state = UNIT_ON_MAP;
  return 0;
}

namespace {

class MapInteraction : public MapFixture {
 protected:
  void SetUp() override {
    MapFixture::SetUp();
    g_selectionCount = 0;
    g_currentUnit = nullptr;
    g_pendingOrdersUnit = nullptr;
    g_gameMode = MODE_SOLITAIRE;
    g_turn = 1;
    g_umpireTools = 0;
    g_combatRunning = 0;
    g_mapHideBits = 0;
    g_refuseAt = -1;
    g_placed.clear();
    ClearMessageLines();
    AnswerAlertsWithReturn();  // rebuilding the map surface reports the missing map picture
    sketch::DrawTerrain(std::vector<std::string>(60, std::string(80, '.')));
    g_mapInnerRect = {10, 10, 590, 790};
  }
  void TearDown() override {
    DisposeTerrainGrid();
    g_mapHideBits = 0;
    g_turn = 0;
    MapFixture::TearDown();
  }

  // A mouse-down event at the map point (the view's origin is the window's).
  static void ClickEvent(int h, int v, std::int16_t modifiers = 0) {
    const pf::Point s =
        pf::ClientToScreen(g_mainWindow->window, {h - g_viewRect.left, v - g_viewRect.top});
    g_event = EventRecord{};
    g_event.what = EVENT_MOUSE_DOWN;
    g_event.where = {std::int16_t(s.y), std::int16_t(s.x)};
    g_event.modifiers = modifiers;
  }
  // Takes the scripted input up to the press in, as the program's loop does before it hands the
  // press on: the window system then holds the button down.
  static void TakeThePress() {
    EventRecord e;
    for (int i = 0; i < 10; ++i) {
      if (GetNextEvent(-1, &e, 0, nullptr) == EVENT_MOUSE_DOWN) return;
    }
    ADD_FAILURE() << "no press in the script";
  }
  static bool Selected(const UnitRecord* u) { return (u->flags1 & FLAGS1_SELECTED) != 0; }
  static bool Shown(const UnitRecord* u) { return (u->flags2 & FLAGS2_VISIBLE) != 0; }
  static std::string TypeName(int typeId) {
    char name[256] = {};
    LoadText(name, 1000 + UnitTypeOf(typeId)->nameIndex, 0);
    return name;
  }
};

TEST_F(MapInteraction, DeselectAllClearsBitsCountAndCurrentAndInvalidatesTheirFrames) {
  UnitRecord* a = AddUnit(FORCE_BLUE, 1001, 100, 80);
  UnitRecord* b = AddUnit(FORCE_RED, 1001, 200, 80);
  ToggleUnitSelection(a);
  ToggleUnitSelection(b);
  g_currentUnit = a;
  EXPECT_EQ(g_selectionCount, 2);
  pf::ValidateRect(g_mainWindow->window, nullptr);
  DeselectAllUnits();
  EXPECT_FALSE(Selected(a));
  EXPECT_FALSE(Selected(b));
  EXPECT_EQ(g_selectionCount, 0);
  EXPECT_EQ(g_currentUnit, nullptr);
  pf::Rect dirty;
  ASSERT_TRUE(pf::GetUpdateRect(g_mainWindow->window, &dirty));
  EXPECT_LE(dirty.left, a->frameRect.left);
  EXPECT_GE(dirty.right, b->frameRect.right);
}

TEST_F(MapInteraction, SelectUnitsInRectTakesPlacedVisibleOwnUnitsOnly) {
  UnitRecord* inside = AddUnit(FORCE_BLUE, 1001, 100, 80);
  UnitRecord* hidden = AddUnit(FORCE_BLUE, 1001, 110, 90);
  hidden->flags2 = 0;
  UnitRecord* enemy = AddUnit(FORCE_RED, 1001, 120, 90);
  UnitRecord* outside = AddUnit(FORCE_BLUE, 1001, 300, 200);
  ShortRect point;
  MakeRect(&point, 50, 50, 50, 50);
  EXPECT_EQ(SelectUnitsInRect(FORCE_BLUE, point), 0) << "a point selects nothing";
  ShortRect band;
  MakeRect(&band, 50, 50, 200, 150);
  EXPECT_EQ(SelectUnitsInRect(FORCE_BLUE, band), 1);
  EXPECT_TRUE(Selected(inside));
  EXPECT_FALSE(Selected(hidden) || Selected(enemy) || Selected(outside));
  EXPECT_EQ(g_selectionCount, 1);
}

TEST_F(MapInteraction, ClickRoutingByPhaseAndExactModifiers) {
  struct Case {
    const char* what;
    std::int16_t modifiers;
    int force;  // of the clicked unit
    std::int16_t ordering;
    bool pending;  // the unit becomes the one whose orders open next
    bool selected;
    bool statusLine;
  } cases[] = {
      {"plain click on an own unit", 0, FORCE_BLUE, FORCE_BLUE, true, false, false},
      {"Shift toggles the selection", MODIFIER_SHIFT, FORCE_BLUE, FORCE_BLUE, false, true, true},
      {"Shift+Ctrl is neither: a plain click", MODIFIER_SHIFT | MODIFIER_CONTROL, FORCE_BLUE,
       FORCE_BLUE, true, false, false},
      {"Ctrl is the unit's menu", MODIFIER_CONTROL, FORCE_BLUE, FORCE_BLUE, false, false, false},
      {"another force's unit shows its line", 0, FORCE_RED, FORCE_BLUE, false, false, true},
      {"Shift on another force's unit does nothing", MODIFIER_SHIFT, FORCE_RED, FORCE_BLUE, false,
       false, false},
      {"no ordering force: the line only", 0, FORCE_BLUE, NO_FORCE, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UnitRecord* u = AddUnit(c.force, 1001, 150, 100);
    g_orderingForce = c.ordering;
    g_pendingOrdersUnit = nullptr;
    ClearMessageLines();
    ClickEvent(150, 100, c.modifiers);
    // The unit's menu opens; Escape closes it without a choice.
    if (c.modifiers == MODIFIER_CONTROL) pf::Headless().PressKey(pf::kVkEscape);
    MapContentClick();
    EXPECT_EQ(g_pendingOrdersUnit == u, c.pending);
    EXPECT_EQ(Selected(u), c.selected);
    EXPECT_EQ(g_messageLine1[0] != '\0', c.statusLine) << g_messageLine1;
    DeselectAllUnits();
    u->state = UNIT_OFF_MAP;  // out of the way of the next case
  }
}

TEST_F(MapInteraction, AClickWithASelectionPlacesDuringSetUpAndOnlyDeselectsAfter) {
  UnitRecord* a = AddUnit(FORCE_BLUE, 1001, 100, 80);
  UnitRecord* b = AddUnit(FORCE_BLUE, 1001, 130, 80);
  UnitRecord* c = AddUnit(FORCE_BLUE, 1001, 160, 80);
  for (UnitRecord* u : {a, b, c}) ToggleUnitSelection(u);

  g_turn = 1;
  ClickEvent(300, 200);
  MapContentClick();
  EXPECT_TRUE(g_placed.empty()) << "after set-up a click only deselects";
  EXPECT_EQ(g_selectionCount, 0);

  g_turn = 0;
  g_refuseAt = 1;  // the second placement is refused
  for (UnitRecord* u : {a, b, c}) ToggleUnitSelection(u);
  ClickEvent(300, 200);
  MapContentClick();
  ASSERT_EQ(g_placed.size(), 1u);
  EXPECT_EQ(g_placed[0], a) << "list order";
  EXPECT_EQ(a->position.h, 300);
  EXPECT_EQ(c->position.h, 160) << "the units after the refusal stay where they were";
  EXPECT_FALSE(Selected(a) || Selected(b) || Selected(c));
  EXPECT_EQ(g_selectionCount, 0);
}

TEST_F(MapInteraction, StackBoxColumnsRowsAndShiftIntoTheView) {
  struct Case {
    int count, top, left;
    int columns, rows;
    int boxTop, boxLeft;
  } cases[] = {
      {2, 50, 50, 2, 1, 50, 50},
      {4, 50, 50, 2, 2, 50, 50},
      {5, 50, 50, 3, 2, 50, 50},
      {10, 50, 50, 4, 3, 50, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    ShortRect box;
    int columns = 0;
    LayoutStackExpansion(c.count, c.top, c.left, &box, &columns);
    EXPECT_EQ(columns, c.columns);
    EXPECT_EQ(box.right - box.left, (g_symbolWidth + STACK_GAP) * c.columns + 14);
    EXPECT_EQ(box.bottom - box.top, c.rows * (g_symbolHeight + STACK_GAP) + 14);
    EXPECT_EQ(box.top, c.boxTop);
    EXPECT_EQ(box.left, c.boxLeft);
  }
  // Near the bottom-right corner of the view the box moves up and left by the overshoot.
  ShortRect box;
  int columns = 0;
  LayoutStackExpansion(5, 290, 390, &box, &columns);
  EXPECT_EQ(box.right, g_viewRect.right);
  EXPECT_EQ(box.bottom, g_viewRect.bottom);
}

TEST_F(MapInteraction, AClickOnTwoStackedSymbolsOpensThePickerAndTakesTheOneClicked) {
  UnitRecord* a = AddUnit(FORCE_BLUE, 1001, 150, 100);
  UnitRecord* b = AddUnit(FORCE_BLUE, 1001, 152, 101);
  // The picker box lies at the stack's top-left; its second symbol is one pitch to the right.
  const int left = std::min(a->symbolRect.left, b->symbolRect.left);
  const int top = std::min(a->symbolRect.top, b->symbolRect.top);
  const pf::Point second = pf::ClientToScreen(
      g_mainWindow->window,
      {left + 10 + g_symbolWidth + STACK_GAP + g_symbolWidth / 2 - g_viewRect.left,
       top + 10 + g_symbolHeight / 2 - g_viewRect.top});
  pf::Headless().ClearScript();
  pf::Headless().ScreenshotStep(std::string(KORVAN_ARTIFACTS_DIR) + "/stack_picker.png");
  pf::Headless().Click(second.x, second.y);
  ClickEvent(151, 100);
  int stacked = 0;
  EXPECT_EQ(UnitUnderCursor(&stacked), b);
  EXPECT_EQ(stacked, 1);
  EXPECT_EQ(g_stackExpanded, 0);
  EXPECT_EQ(a->mark1 + b->mark1, 0);
  EXPECT_EQ(a->symbolRect.left + 2, b->symbolRect.left) << "symbols back at their places";
}

// While the picker waits for its click, the map under the box waits to be painted until the
// pick ends: the box is on the screen meanwhile and the program rests.
TEST_F(MapInteraction, ThePickerShowsItsBoxAndRestsWhileTheMapWaitsToBePainted) {
  pf::testing::RestProbe probe;
  UnitRecord* a = AddUnit(FORCE_BLUE, 1001, 150, 100);
  UnitRecord* b = AddUnit(FORCE_BLUE, 1001, 152, 101);
  const int left = std::min(a->symbolRect.left, b->symbolRect.left);
  const int top = std::min(a->symbolRect.top, b->symbolRect.top);
  const pf::Point corner =
      pf::ClientToScreen(g_mainWindow->window, {left - g_viewRect.left, top - g_viewRect.top});
  const pf::Point second = pf::ClientToScreen(
      g_mainWindow->window,
      {left + 10 + g_symbolWidth + STACK_GAP + g_symbolWidth / 2 - g_viewRect.left,
       top + 10 + g_symbolHeight / 2 - g_viewRect.top});
  auto& script = pf::Headless();
  script.ClearScript();
  script.Call([&probe] { probe.Hold(); });
  script.Call([&probe, corner] {
    EXPECT_TRUE(probe.Rested()) << "the picker spins";
    // The box's olive ground, just inside its light edge, is on the screen.
    const pf::Surface& shown = probe.FrameAtRest();
    ASSERT_TRUE(shown.InBounds(corner.x + 4, corner.y + 4));
    EXPECT_EQ(shown.At(corner.x + 4, corner.y + 4), pf::MakePixel(89, 122, 25));
  });
  script.Click(second.x, second.y);
  pf::InvalidateRect(g_mainWindow->window, nullptr, false);
  ClickEvent(151, 100);
  int stacked = 0;
  EXPECT_EQ(UnitUnderCursor(&stacked), b);
  EXPECT_EQ(g_stackExpanded, 0);
}

// Escape while a stack is spread out picks nothing, and since the press that spread it was
// released before the key, no band follows: the band's prompt is not left on the status line,
// nothing is selected and the key after it is the map's again.
TEST_F(MapInteraction, EscapeInTheStackPickerStartsNoBand) {
  g_orderingForce = FORCE_BLUE;
  UnitRecord* a = AddUnit(FORCE_BLUE, 1001, 150, 100);
  UnitRecord* b = AddUnit(FORCE_BLUE, 1001, 152, 101);
  const pf::Point stack =
      pf::ClientToScreen(g_mainWindow->window, {151 - g_viewRect.left, 100 - g_viewRect.top});
  auto& script = pf::Headless();
  script.ClearScript();
  script.Click(stack.x, stack.y);
  script.PressKey(pf::kVkEscape);
  TakeThePress();
  ClickEvent(151, 100);
  MapContentClick();
  EXPECT_EQ(g_stackExpanded, 0);
  EXPECT_STRNE(g_messageLine1, LoadTextString(10013).c_str()) << "a band is still running";
  EXPECT_FALSE(Selected(a) || Selected(b));
  EXPECT_EQ(g_selectionCount, 0);
  EXPECT_EQ(g_pendingOrdersUnit, nullptr);
  // The next key reaches the program's loop: the band did not swallow it.
  script.PressKey(pf::kVkRight);
  EventRecord e;
  int what = EVENT_NONE;
  for (int i = 0; i < 10 && what != EVENT_KEY_DOWN; ++i) what = GetNextEvent(-1, &e, 0, nullptr);
  EXPECT_EQ(what, EVENT_KEY_DOWN);
  EXPECT_EQ(e.message, KEY_RIGHT_ARROW);
}

TEST_F(MapInteraction, ArrowKeysScrollByTheirStepsNeverPastTheMap) {
  struct Case {
    int key;
    int left, top;  // view before
    int wantLeft, wantTop;
  } cases[] = {
      {KEY_RIGHT_ARROW, 100, 100, 228, 100}, {KEY_LEFT_ARROW, 200, 100, 72, 100},
      {KEY_DOWN_ARROW, 100, 100, 100, 180},  {KEY_UP_ARROW, 100, 100, 100, 20},
      {KEY_LEFT_ARROW, 50, 100, 0, 100},     {KEY_RIGHT_ARROW, 350, 100, 400, 100},
      {KEY_DOWN_ARROW, 100, 250, 100, 300},  {'*', 100, 100, 100, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    SetView(c.left, c.top);
    EXPECT_EQ(HandlePlainKey(c.key), 1);
    EXPECT_EQ(g_viewRect.left, c.wantLeft);
    EXPECT_EQ(g_viewRect.top, c.wantTop);
    EXPECT_EQ(g_viewRect.right - g_viewRect.left, 400);
  }
  EXPECT_EQ(HandlePlainKey('a'), 0);
}

TEST_F(MapInteraction, RubberBandSelectsWhatItWasDrawnOver) {
  UnitRecord* in = AddUnit(FORCE_BLUE, 1001, 120, 90);
  UnitRecord* out = AddUnit(FORCE_BLUE, 1001, 300, 200);
  const pf::Point from = pf::ClientToScreen(g_mainWindow->window, {100, 70});
  const pf::Point to = pf::ClientToScreen(g_mainWindow->window, {160, 120});
  auto& script = pf::Headless();
  script.ClearScript();  // the answers for alerts the set-up may have shown
  script.MoveMouse(from.x, from.y);
  script.MouseDown();
  script.MoveMouse(to.x, to.y);
  script.ScreenshotStep(std::string(KORVAN_ARTIFACTS_DIR) + "/rubber_band.png");
  script.MouseUp();
  TakeThePress();
  ClickEvent(100, 70);
  MapContentClick();
  EXPECT_TRUE(Selected(in));
  EXPECT_FALSE(Selected(out));
  EXPECT_EQ(g_selectionCount, 1);

  // A band that never moved selects nothing and leaves the selection as it was.
  DeselectAllUnits();
  ToggleUnitSelection(out);
  script.MoveMouse(from.x, from.y);
  script.MouseDown();
  script.MouseUp();
  TakeThePress();
  ShortRect band;
  EXPECT_EQ(TrackRubberBand(&band, {std::int16_t(from.y), std::int16_t(from.x)}, g_mainWindow), 0);
  EXPECT_TRUE(Selected(out));
}

TEST_F(MapInteraction, HideOptionsFollowTheirRules) {
  UnitRecord* orders = AddUnit(FORCE_BLUE, 1001, 100, 80);
  orders->orderCount = 1;
  UnitRecord* checked = AddUnit(FORCE_BLUE, 1001, 130, 80);
  checked->flags1 |= FLAGS1_CHECKED;
  UnitRecord* both = AddUnit(FORCE_BLUE, 1001, 160, 80);
  both->orderCount = 2;
  both->flags1 |= FLAGS1_CHECKED;
  UnitRecord* plain = AddUnit(FORCE_BLUE, 1001, 190, 80);
  UnitRecord* enemy = AddUnit(FORCE_RED, 1001, 220, 80);
  struct Step {
    int item;  // Map menu item: 7 orders, 8 checks, 9 all
    bool orders, checked, both, plain, enemy;
  } steps[] = {
      {7, false, true, false, true, true},     // Hide Units With Orders
      {8, false, false, false, true, true},    // and With Checks
      {7, true, false, false, true, true},     // orders off: the checked unit with orders stays
      {9, false, false, false, false, false},  // Hide All Units
      {8, false, true, true, false, false},    // checks off shows the checked units even now
      {7, false, true, false, false, false},   // orders on again
      {9, false, true, false, true, true},     // all off: the units with orders stay hidden
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.item);
    HandleMapMenu(s.item);
    EXPECT_EQ(Shown(orders), s.orders);
    EXPECT_EQ(Shown(checked), s.checked);
    EXPECT_EQ(Shown(both), s.both);
    EXPECT_EQ(Shown(plain), s.plain);
    EXPECT_EQ(Shown(enemy), s.enemy);
  }
  ClearUnitHiding(1);
  for (UnitRecord* u : {orders, checked, both, plain, enemy}) EXPECT_TRUE(Shown(u));
  EXPECT_FALSE(UnitHidingOn());
}

TEST_F(MapInteraction, ViewTerrainHidesEveryUnitAndShowsThemAgain) {
  UnitRecord* blue = AddUnit(FORCE_BLUE, 1001, 100, 80);
  UnitRecord* red = AddUnit(FORCE_RED, 1001, 200, 80);
  HandleMapMenu(12);
  EXPECT_EQ(g_viewTerrain, 1);
  EXPECT_TRUE((g_mapHideBits & HIDE_ALL) != 0);
  EXPECT_FALSE(Shown(blue) || Shown(red));
  HandleMapMenu(12);
  EXPECT_EQ(g_viewTerrain, 0);
  EXPECT_EQ(g_mapHideBits, 0);
  EXPECT_TRUE(Shown(blue) && Shown(red));
}

TEST_F(MapInteraction, SymbolInfoAndGridCycles) {
  g_ordersPhaseRunning = 0;
  g_symbolInfoMode = 1;
  std::vector<int> modes;
  for (int i = 0; i < 3; ++i) {
    CycleSymbolInfo();
    modes.push_back(g_symbolInfoMode);
  }
  EXPECT_EQ(modes, (std::vector<int>{2, 1, 2})) << "never the status mode outside orders";
  g_ordersPhaseRunning = 1;
  modes.clear();
  for (int i = 0; i < 3; ++i) {
    CycleSymbolInfo();
    modes.push_back(g_symbolInfoMode);
  }
  EXPECT_EQ(modes, (std::vector<int>{3, 1, 2}));
  g_ordersPhaseRunning = 0;

  g_gridOption = 0;
  std::vector<int> grid;
  for (int item : {17, 18, 18, 17}) {
    HandleMapMenu(item);
    grid.push_back(g_gridOption);
  }
  EXPECT_EQ(grid, (std::vector<int>{1, 2, 1, 0}));
}

TEST_F(MapInteraction, StatusLinesOfAPlacedAndAWaitingUnit) {
  sketch::DrawTerrain(std::vector<std::string>(60, std::string(80, 'W')));
  g_mapInnerRect = {10, 10, 590, 790};
  UnitRecord* u = AddUnit(FORCE_BLUE, 1001, 153, 127, 4);
  u->visibleRange = 100 * 100;
  u->thermalVisibleRange = 150 * 150;
  u->sightElevation = 1;
  u->pinnedTimer = 3;
  u->flags2 |= FLAGS2_IMMOBILIZED;
  u->posture = POSTURE_DUG_IN;
  ShowUnitStatusLine(0, u, 1);
  const std::string name = TypeName(1001);
  std::string line1 = g_messageLine1;
  ASSERT_EQ(line1.rfind(name, 0), 0u) << line1;
  line1 = line1.substr(name.size());
  // The personnel part depends on the type; the rest is fixed.
  EXPECT_EQ(line1.substr(0, 4), " [S4");
  EXPECT_NE(line1.find("V1000m VT1500m E1 Woods Clear] Suppressed  Immobilized "),
            std::string::npos)
      << line1;
  EXPECT_STREQ(g_messageLine2, "UTM 014046 -  dug in");

  u->state = UNIT_AWAITING_SETUP;
  ShowUnitStatusLine(1, u, 0);
  line1 = g_messageLine1;
  EXPECT_EQ(line1.find('V'), std::string::npos) << "no ranges while waiting: " << line1;
  EXPECT_NE(line1.find(" Click mouse to continue"), std::string::npos);
  EXPECT_STREQ(g_messageLine2, " -  dug in");
}

// A unit meets a bridge with all it carries and tows: a tank the bridge refuses does not cross on a
// transporter, nor a truck with its gun where the truck alone would. Each carrier below is ordered
// from the bank across a river on a bridge that holds it with its loads, holds that but has a
// HMMWV of its force on it already, holds the carrier alone, or holds nothing of it; the player
// meets the step planned onto the bridge, the step itself (crosses, waits, stops and what the
// status line says) and the terrain word of the unit's line once it stands on the bridge.
TEST_F(MapInteraction, AUnitMeetsABridgeWithAllItCarriesAndTows) {
  constexpr int kTank = 1001, kSquad = 1004, kHowitzer = 1010, kTruck = 1011, kHmmwv = 1012,
                kTransporter = 1289;
  struct Load {
    int typeId;
    int elements;
    bool towed;
    std::vector<Load> loads;  // what the load itself carries and tows
  };
  struct Row {
    const char* what;
    int typeId;
    int elements;
    std::vector<Load> loads;
    int weight;  // kg on the bridge: one element with its share, at least the heaviest load
  };
  const Row rows[] = {
      {"an M1A2 alone", kTank, 1, {}, 66000},
      {"four M1A2s alone", kTank, 4, {}, 66000},
      {"an M1070 carrying an M1A2", kTransporter, 1, {{kTank, 1, false, {}}}, 103000},
      {"two M1070s carrying two M1A2s", kTransporter, 2, {{kTank, 2, false, {}}}, 103000},
      {"two M1070s carrying one M1A2: the tank weighs whole on one", kTransporter, 2,
       {{kTank, 1, false, {}}}, 103000},
      {"an MTVR carrying a rifle squad", kTruck, 1, {{kSquad, 1, false, {}}}, 14900},
      {"two MTVRs carrying three rifle squads: 2700 kg shared", kTruck, 2,
       {{kSquad, 3, false, {}}}, 15350},
      {"an MTVR towing an M777", kTruck, 1, {{kHowitzer, 1, true, {}}}, 18200},
      {"an MTVR carrying a rifle squad and towing an M777", kTruck, 1,
       {{kSquad, 1, false, {}}, {kHowitzer, 1, true, {}}}, 19100},
      {"three MTVRs carrying three rifle squads and towing three M777s", kTruck, 3,
       {{kSquad, 3, false, {}}, {kHowitzer, 3, true, {}}}, 19100},
      {"an M1070 carrying an MTVR that tows an M777", kTransporter, 1,
       {{kTruck, 1, false, {{kHowitzer, 1, true, {}}}}}, 55200},
  };
  enum Bridge { kHoldsTheWhole, kHoldsTheWholeButIsFull, kHoldsTheCarrierOnly, kHoldsNone };
  struct Met {
    bool planned;       // the step onto the bridge is planned
    const char* ahead;  // what the status line says when it is not ("" nothing)
    const char* step;   // the step itself: "crosses", "waits", "stops"
    const char* told;   // what the status line says at the step
    const char* word;   // the terrain word of the unit's line on the bridge
  };
  const char* const kNoBridge = "can't cross the water ahead: no bridge there holds it.";
  const char* const kTooWeak = "can't cross: the bridge ahead can't hold its weight.";
  const auto expected = [&](Bridge b, bool laden) {
    if (b == kHoldsTheWhole || (b == kHoldsTheCarrierOnly && !laden))
      return Met{true, "", "crosses", "", "Bridge"};
    if (b == kHoldsTheWholeButIsFull) return Met{true, "", "waits", "", "Bridge"};
    return Met{false, kNoBridge, "stops", kTooWeak, "Water"};
  };
  // Columns 20 and 21 are river; the bridge spans them on the row the units move along.
  std::vector<std::string> terrain(60, std::string(80, '.'));
  for (std::string& row : terrain) row.replace(20, 2, "~~");
  sketch::DrawTerrain(terrain);
  const PackedPoint bank{110, 199}, onBridge{110, 200}, across{110, 260};
  std::function<void(UnitRecord*, const std::vector<Load>&)> loadUp = [&](UnitRecord* holder,
                                                                        const std::vector<Load>& loads) {
    for (const Load& l : loads) {
      UnitRecord* u = AddUnit(FORCE_BLUE, l.typeId, bank.h, bank.v, l.elements);
      u->state = UNIT_OFF_MAP;
      if (l.towed) {
        u->tower = holder;
        u->carryState |= CARRY_TOWED;
        holder->carryState |= CARRY_TOWING;
      } else {
        u->carrier = holder;
        u->carryState |= CARRY_CARRIED;
        holder->carryState |= CARRY_CARRYING;
      }
      loadUp(u, l.loads);
    }
  };
  const auto line = [] { return std::string(g_messageLine1) + " | " + g_messageLine2; };
  for (const Row& row : rows) {
    const int typeWeight = UnitTypeOf(row.typeId)->weightKg;
    for (Bridge b : {kHoldsTheWhole, kHoldsTheWholeButIsFull, kHoldsTheCarrierOnly, kHoldsNone}) {
      SCOPED_TRACE(std::string(row.what) + ", bridge " + std::to_string(int(b)));
      const Met want = expected(b, !row.loads.empty());
      auto* bridge = new BridgeRecord{};
      bridge->rect = ShortRect{100, 200, 120, 220};
      bridge->capacity = b == kHoldsTheCarrierOnly ? typeWeight
                         : b == kHoldsNone         ? typeWeight - 1
                                                   : row.weight;
      g_bridges = bridge;
      if (b == kHoldsTheWholeButIsFull) AddUnit(FORCE_BLUE, kHmmwv, 210, 110);
      UnitRecord* unit = AddUnit(FORCE_BLUE, row.typeId, bank.h, bank.v, row.elements);
      loadUp(unit, row.loads);
      const auto orderAcross = [&] {
        unit->position = bank;
        unit->nextStepPoint = bank;
        unit->orderCount = 1;
        unit->orders[1] = OrderEntry{across.v, across.h, 0, std::uint8_t(ORDER_MOVE), 0};
        ClearMessageLines();
      };
      // The step onto the bridge, planned.
      orderAcross();
      const int planned = MoveUnitOneStep(unit);
      EXPECT_EQ(planned == 0, want.planned) << line();
      EXPECT_EQ(unit->orderCount, want.planned ? 1 : 0);
      if (*want.ahead == '\0') {
        EXPECT_STREQ(g_messageLine1, "");
      } else {
        EXPECT_NE(line().find(want.ahead), std::string::npos) << line();
        EXPECT_NE(line().find("Its orders were dropped."), std::string::npos) << line();
      }
      // The step itself, due.
      orderAcross();
      unit->nextStepPoint = onBridge;
      g_gameClock = 100;
      unit->guidingTimer = 0;
      AdvanceUnit(unit);
      const std::string step = PointsEqual(unit->position, onBridge) ? "crosses"
                               : unit->guidingTimer > g_gameClock  ? "waits"
                               : unit->orderCount == 0             ? "stops"
                                                                   : "stays with its orders";
      EXPECT_EQ(step, want.step);
      if (*want.told == '\0')
        EXPECT_STREQ(g_messageLine1, "");
      else
        EXPECT_NE(line().find(want.told), std::string::npos) << line();
      // Its line, standing on the bridge.
      unit->position = PackedPoint{110, 205};
      ShowUnitStatusLine(0, unit, 1);
      const std::string own = g_messageLine1;
      EXPECT_NE(own.find(std::string(" ") + want.word + "]"), std::string::npos) << own;
      for (ForceRecord& f : g_forces) FreeRecordList(f.units);
      delete bridge;
      g_bridges = nullptr;
    }
  }
}

TEST_F(MapInteraction, TheUmpireSeesWhoseUnitItIs) {
  sketch::DrawTerrain(std::vector<std::string>(60, std::string(80, '.')));
  g_mapInnerRect = {10, 10, 590, 790};
  UnitRecord* u = AddUnit(FORCE_BLUE, 1001, 153, 127, 4);
  NetPlayer own, hawk;
  std::strcpy(own.callSign, "Ump");
  std::strcpy(hawk.callSign, "Hawk");
  own.pin = 0;
  hawk.pin = 4;
  own.next = &hawk;
  hawk.prev = &own;
  g_netPlayers = &own;
  g_gameMode = MODE_NETWORK | MODE_TEAMS_NETWORK;
  g_umpireSeat = 1;
  const struct {
    int pin;
    const char* tail;
  } cases[] = {{4, " Hawk PIN 4"}, {0, " Ump PIN 0"}, {9, "  PIN 9"}};  // PIN 9: nobody plays it
  for (const auto& c : cases) {
    u->pin = std::uint8_t(c.pin);
    ShowUnitStatusLine(0, u, 0);
    const std::string line2 = g_messageLine2;
    ASSERT_GE(line2.size(), std::strlen(c.tail));
    EXPECT_EQ(line2.substr(line2.size() - std::strlen(c.tail)), c.tail) << line2;
  }
  g_netPlayers = nullptr;
  g_umpireSeat = 0;
  g_gameMode = 0;
}

TEST_F(MapInteraction, LineOfSightReadoutAndCursors) {
  sketch::DrawTerrain({"..........", "..W.......", "H.........", ".........."});
  g_mapInnerRect = g_mapRect;
  struct Case {
    const char* what;
    int toColumn, toRow;
    int thermal;
    std::int32_t cap;
    int cursor;
  } cases[] = {
      {"clear within range", 9, 0, 0, 1000 * 1000, CURSOR_LOS_CLEAR},
      {"clear beyond the cap", 9, 0, 0, 50 * 50, CURSOR_LOS_BEYOND},
      {"blocked by woods even within range", 4, 2, 0, 1000 * 1000, CURSOR_LOS_BLOCKED},
  };
  const PackedPoint start = sketch::CellCentre(0, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    char text[256] = {};
    EXPECT_EQ(ReadLineOfSight(start, 0, c.thermal, nullptr, c.cap,
                              sketch::CellCentre(c.toColumn, c.toRow), text),
              c.cursor);
  }
  char text[256] = "kept";
  const PackedPoint off = {5, 500};
  EXPECT_EQ(ReadLineOfSight(start, 0, 0, nullptr, 100, off, text), 0) << "off the grid ends";
  EXPECT_STREQ(text, "kept");
  ReadLineOfSight(start, 0, 0, nullptr, 1000 * 1000, sketch::CellCentre(0, 2), text);
  EXPECT_STREQ(text, "200 meters E1 Clear UTM 000001");
}

// The tool from a unit reads the line with the unit's own sight. Its end lies on the ground, so an
// air-defence thermal sight (the Avenger's) reads as a plain one: by night (300 m plain, 2,500 m
// thermal) a point 1,000 m off is beyond its range, and a point in smoke 220 m off is hidden,
// where a tank's thermal sight sees both.
TEST_F(MapInteraction, LineOfSightFromAUnitReadsWithTheSightThatWorksOnTheGround) {
  sketch::DrawTerrain({"..s.........", "............"});
  const std::int32_t visual = g_maxVisualRange, thermal = g_maxThermalRange;
  g_maxVisualRange = MetersToSquaredUnits(300);
  g_maxThermalRange = MetersToSquaredUnits(2500);
  constexpr int kTank = 1001, kJeep = 1012, kAvenger = 1021;
  ASSERT_NE(UnitTypeOf(kAvenger)->typeFlags5 & TYPE5_THERMAL_VS_AIR, 0);
  const struct {
    int typeId;
    int cursorFar, cursorInSmoke;
  } cases[] = {
      {kJeep, CURSOR_LOS_BEYOND, CURSOR_LOS_BLOCKED},
      {kTank, CURSOR_LOS_CLEAR, CURSOR_LOS_CLEAR},
      {kAvenger, CURSOR_LOS_BEYOND, CURSOR_LOS_BLOCKED},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typeId);
    UnitRecord u{};
    u.typeId = std::int16_t(c.typeId);
    u.classFlags = UnitTypeOf(c.typeId)->classFlags;
    u.thermalSight = (UnitTypeOf(c.typeId)->typeFlags5 & TYPE5_THERMAL_SIGHT) != 0 ? 1 : 0;
    u.state = UNIT_ON_MAP;
    u.position = sketch::CellCentre(0, 1);
    char text[256] = {};
    EXPECT_EQ(ReadUnitLineOfSight(&u, sketch::CellCentre(10, 1), text), c.cursorFar);
    EXPECT_EQ(ReadUnitLineOfSight(&u, sketch::CellCentre(2, 0), text), c.cursorInSmoke);
  }
  g_maxVisualRange = visual;
  g_maxThermalRange = thermal;
}

TEST_F(MapInteraction, PlotAllAndNoneAndClearWrecksAnsweredNoKeepsThem) {
  // The question must see only the answers given here: no Return left over from the set-up.
  auto& script = pf::Headless();
  script.ClearScript();
  pf::Message m;
  for (int i = 0; i < 1000 && pf::PeekMessage(&m, true); ++i) {
    if (m.kind == pf::kMsgPaint) pf::DispatchMessage(m);
  }
  g_wrecks = new WreckMarker{};
  // No, the left of the question's two buttons, wherever the question shows.
  script.Call([] {
    for (pf::Window w : pf::TopLevelWindows()) {
      if (w == g_mainWindow->window || !pf::IsWindowVisible(w)) continue;
      const pf::Point no = pf::ClientToScreen(w, {354 - 95, 108 - 20});
      pf::Headless().Click(no.x, no.y);
      return;
    }
  });
  HandlePlottingMenu(9);
  EXPECT_NE(g_wrecks, nullptr);
  script.PressKey(pf::kVkReturn);  // Yes
  AnswerAlertsWithReturn();        // rebuilding the map may report the missing picture
  HandlePlottingMenu(9);
  EXPECT_EQ(g_wrecks, nullptr);

  g_plotUnitNames = g_plotFireSupport = g_plotTrps = g_plotMinefieldLanes = 0;
  g_plotObjectives = 0;
  HandlePlottingMenu(6);
  EXPECT_EQ(UnitLabelMode(), 1);
  EXPECT_EQ(g_plotUnitNames, 1);
  EXPECT_TRUE(g_plotFireSupport && g_plotTrps && g_plotObjectives && g_plotMinefieldLanes);
  HandlePlottingMenu(7);
  EXPECT_EQ(UnitLabelMode(), 0);
  EXPECT_FALSE(g_plotFireSupport || g_plotTrps || g_plotObjectives || g_plotMinefieldLanes);
  HandlePlottingMenu(1);
  EXPECT_EQ(UnitLabelMode(), 1) << "Plot Unit Names on: names";
  HandlePlottingMenu(1);
  EXPECT_EQ(UnitLabelMode(), 0);
}

TEST_F(MapInteraction, LineOfSightCheckStartsFromTheSelectedUnitAndShowsTheBlockedCursor) {
  std::vector<std::string> rows(60, std::string(80, '.'));
  for (std::string& row : rows) row[20] = 'W';
  sketch::DrawTerrain(rows);
  g_mapInnerRect = {10, 10, 590, 790};
  g_maxVisualRange = 5000 * 5000;
  SetCursorShape(CURSOR_LOS_BLOCKED);
  const std::vector<pf::Pixel> blocked = pf::GetCursor().image.pixels;
  SetCursorShape(CURSOR_ARROW);
  UnitRecord* u = AddUnit(FORCE_BLUE, 1001, 50, 55);
  ToggleUnitSelection(u);

  auto& script = pf::Headless();
  script.ClearScript();
  const pf::Point beyond = pf::ClientToScreen(g_mainWindow->window, {305, 55});
  script.MoveMouse(beyond.x, beyond.y);
  std::string line;
  bool blockedShown = false;
  script.Call([&] {
    line = g_messageLine1;
    blockedShown =
        pf::GetCursor().kind == pf::CursorKind::kBitmap && pf::GetCursor().image.pixels == blocked;
  });
  script.ScreenshotStep(std::string(KORVAN_ARTIFACTS_DIR) + "/los_tool.png");
  script.Click(beyond.x, beyond.y);
  for (int i = 0; i < 8; ++i) script.PressKey(pf::kVkReturn);
  HandleMapMenu(13);
  EXPECT_FALSE(Selected(u)) << "the tool deselects the unit it starts from";
  EXPECT_EQ(line.rfind("2550 meters E0 Clear UTM ", 0), 0u) << line;
  EXPECT_TRUE(blockedShown) << "the woods between block the line";
  EXPECT_STREQ(g_messageLine1, "") << "the read-out goes with the tool";
  EXPECT_EQ(pf::GetCursor().kind, pf::CursorKind::kArrow);
}

// With the cursor read-out on, the map coordinates take the first message line and the prompt of
// the loop that picks moves to the second, its two lines as one: at every pick of a placing loop,
// not only the first, whatever the read-out showed at the pick before; between the picks and
// after the last the prompt is back as the loop set it.
TEST_F(MapInteraction, EveryPickOfAPlacingLoopKeepsItsOwnPromptUnderTheReadout) {
  const std::string cancel = "Touch a key or right click to cancel.";
  const struct Case {
    const char* line1;
    const char* line2;
    std::string shown;  // line 2 under the read-out
  } cases[] = {
      {"Click on map where obstacle is to be placed.", cancel.c_str(),
       "Click on map where obstacle is to be placed.  " + cancel},
      {"Click on map where bridge is to be placed.  ", cancel.c_str(),
       "Click on map where bridge is to be placed.  " + cancel},
      {" Click to set target point", "", " Click to set target point"},
      {"", cancel.c_str(), cancel},
      {"", "", ""},
  };
  g_cursorReadout = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line1);
    auto& script = pf::Headless();
    script.ClearScript();
    const int points[3][2] = {{100, 80}, {160, 120}, {220, 90}};
    std::vector<std::string> line1(3), line2(3), between;
    for (int i = 0; i < 3; ++i) {
      const pf::Point at = pf::ClientToScreen(g_mainWindow->window, {points[i][0], points[i][1]});
      script.MoveMouse(at.x, at.y);
      script.Wait(50);
      script.Call([&, i] {
        line1[i] = g_messageLine1;
        line2[i] = g_messageLine2;
      });
      script.Click(at.x, at.y);
    }
    script.PressKey(pf::kVkEscape);
    SetMessageLines(1, 0, 0, 0, 0, c.line1, c.line2);
    PackedPoint point;
    int picks = 0;
    while (PickMapPoint(&point, CURSOR_PICK) != 0) {
      ++picks;
      between.push_back(std::string(g_messageLine1) + "|" + g_messageLine2);
    }
    EXPECT_EQ(picks, 3);
    EXPECT_TRUE(script.ScriptExhausted());
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(line1[i].rfind("UTM ", 0), 0u) << "pick " << i << ": " << line1[i];
      EXPECT_EQ(line2[i], c.shown) << "pick " << i;
    }
    const std::string prompt = std::string(c.line1) + "|" + c.line2;
    for (const std::string& lines : between) EXPECT_EQ(lines, prompt);
    EXPECT_EQ(std::string(g_messageLine1) + "|" + g_messageLine2, prompt) << "after the last";
  }
  g_cursorReadout = 0;
  ClearMessageLines();
}

TEST_F(MapInteraction, HandScrollingFollowsTheHandUntilTheSpaceKey) {
  SetView(200, 150);
  SetCursorShape(11775);  // the program's hand
  const std::vector<pf::Pixel> hand = pf::GetCursor().image.pixels;
  SetCursorShape(CURSOR_ARROW);
  auto& script = pf::Headless();
  script.ClearScript();
  const pf::Point press = pf::ClientToScreen(g_mainWindow->window, {250, 200});
  bool handShown = false;
  script.Call([&] {
    handShown =
        pf::GetCursor().kind == pf::CursorKind::kBitmap && pf::GetCursor().image.pixels == hand;
  });
  script.MoveMouse(press.x, press.y);
  script.MouseDown();
  script.MoveMouse(press.x - 60, press.y + 30);
  script.MouseUp();
  script.KeyDown('A');  // other keys are ignored
  script.KeyUp('A');
  script.PressKey(' ');
  for (int i = 0; i < 8; ++i) script.PressKey(pf::kVkReturn);
  EXPECT_EQ(HandlePlainKey(' '), 1);
  EXPECT_EQ(g_viewRect.left, 260) << "dragged left, the map moves right";
  EXPECT_EQ(g_viewRect.top, 120);
  EXPECT_TRUE(handShown) << "the hand is shown while the map follows it";
  EXPECT_EQ(pf::GetCursor().kind, pf::CursorKind::kArrow);
}

TEST_F(MapInteraction, PickMapPointRefusesTheMarginAndCancelsOnControlClick) {
  SetView(0, 0);
  auto& script = pf::Headless();
  script.ClearScript();
  const pf::Point margin = pf::ClientToScreen(g_mainWindow->window, {5, 100});
  const pf::Point inside = pf::ClientToScreen(g_mainWindow->window, {120, 100});
  script.Click(margin.x, margin.y);  // refused: the picker keeps waiting
  script.Click(inside.x, inside.y);
  PackedPoint p;
  EXPECT_EQ(PickMapPoint(&p, CURSOR_LOS_CLEAR), 1);
  EXPECT_EQ(p.h, 120);
  EXPECT_EQ(p.v, 100);

  script.PressKey(pf::kVkLeft);  // scrolling keys are used and the picker goes on
  script.MoveMouse(inside.x, inside.y);
  script.KeyDown(pf::kVkControl);
  script.MouseDown();
  script.MouseUp();
  script.KeyUp(pf::kVkControl);
  EXPECT_EQ(PickMapPoint(&p, CURSOR_LOS_CLEAR), 0);
  EXPECT_EQ(p.h, 0);
  EXPECT_EQ(p.v, 0);
}

TEST_F(MapInteraction, PickUnitByClickGivesTheUnitClickedAndAKeyCancels) {
  UnitRecord* u = AddUnit(FORCE_RED, 1001, 150, 100);
  auto& script = pf::Headless();
  script.ClearScript();
  const pf::Point at = pf::ClientToScreen(g_mainWindow->window, {150, 100});
  script.PressKey(pf::kVkRight);  // a scrolling key: the picker goes on
  script.Click(at.x, at.y);
  int cancelled = -1;
  PortRecord* window = nullptr;
  SetView(0, 0);
  EXPECT_EQ(PickUnitByClick(nullptr, 0, &cancelled, 0, &window), nullptr)
      << "the view scrolled away from the unit before the click";
  EXPECT_EQ(cancelled, 0);

  SetView(0, 0);
  script.Click(at.x, at.y);
  EXPECT_EQ(PickUnitByClick(nullptr, 0, &cancelled, 0, &window), u);
  EXPECT_EQ(window, g_mainWindow);
  EXPECT_EQ(cancelled, 0);

  script.PressKey(pf::kVkEscape);
  EXPECT_EQ(PickUnitByClick(nullptr, 0, &cancelled, 0, &window), nullptr);
  EXPECT_EQ(cancelled, 1);
  EXPECT_EQ(window, nullptr);
}

// Every loop that waits for a click on the map gives its answers only where its caller asked for
// them: each may be called with its outputs left out (null), and still answers a click on a
// unit, a click on empty map and a key as it does with them.
TEST_F(MapInteraction, EveryPickTakesAClickOrAKeyWithItsOutputsLeftOut) {
  UnitRecord* u = AddUnit(FORCE_BLUE, 1001, 150, 100);
  SetView(0, 0);
  struct Loop {
    const char* name;
    std::function<bool()> pick;  // true when it took the click (the unit, or a point)
    bool takesEmptyMap;          // a point pick takes any point; a unit pick none
  } loops[] = {
      {"PickUnitByClick", [u] { return PickUnitByClick(nullptr, 0, nullptr, 0, nullptr) == u; },
       false},
      {"PickUnitUnderPrompt", [u] { return PickUnitUnderPrompt(nullptr, nullptr) == u; }, false},
      {"PickUnitOnMainMap", [u] { return PickUnitOnMainMap(nullptr, 0, nullptr) == u; }, false},
      {"PickMapUnit", [u] { return PickMapUnit(nullptr, 0, nullptr) == u; }, false},
      {"PickMapPoint", [] { return PickMapPoint(nullptr, CURSOR_LOS_CLEAR) != 0; }, true},
      {"PickToolPoint", [] { return PickToolPoint(nullptr, nullptr) != 0; }, true},
      {"UnitUnderCursor",
       // It looks under a click the caller has taken.
       [u] {
         EventRecord e;
         while (GetNextEvent(-1, &e, 0, nullptr) != EVENT_MOUSE_DOWN && e.what != EVENT_KEY_DOWN) {
         }
         if (e.what == EVENT_KEY_DOWN) return false;
         g_event = e;
         return UnitUnderCursor(nullptr) == u;
       },
       false},
  };
  auto& script = pf::Headless();
  const pf::Point onUnit = pf::ClientToScreen(g_mainWindow->window, {150, 100});
  const pf::Point onEmpty = pf::ClientToScreen(g_mainWindow->window, {300, 200});
  for (const Loop& loop : loops) {
    SCOPED_TRACE(loop.name);
    script.ClearScript();
    script.Click(onUnit.x, onUnit.y);
    EXPECT_TRUE(loop.pick()) << "a click on the unit";
    script.Click(onEmpty.x, onEmpty.y);
    EXPECT_EQ(loop.pick(), loop.takesEmptyMap) << "a click on empty map";
    script.PressKey(pf::kVkEscape);
    EXPECT_FALSE(loop.pick()) << "a key";
    EXPECT_TRUE(script.ScriptExhausted());
  }
}

}  // namespace
