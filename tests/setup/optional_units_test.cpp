// Optional units: reading a group resource with its counts checked, the lists with once-only
// groups, the computer's variants, the join point and the moves of the units an addition made,
// and the commands walked in the headless program on the sample scenario.
#include "setup/ui/optional_units.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../gamedata/scenario_module_builder.h"
#include "combat/combat_phase.h"
#include "gamedata/le_bytes.h"
#include "gamedata/order_queue.h"
#include "gamedata/saved_games.h"
#include "gamedata/scenario_module.h"
#include "gamedata/situation_header.h"
#include "gamedata/support_records.h"
#include "gamedata/terrain_grid.h"
#include "gamedata/terrain_map.h"
#include "gamedata/units.h"
#include "network/net_message_types.h"
#include "network/net_messages.h"
#include "network/net_state.h"
#include "network/transport.h"
#include "orders/ui/orders_phase.h"
#include "platform/ui/draw.h"
#include "setup/follow_on.h"
#include "setup/optional_groups.h"
#include "setup/sample_start.h"
#include "setup/start_choices.h"
#include "setup/ui/start_sequences.h"
#include "shell/game_loading.h"
#include "shell/shell_fixture.h"
#include "tests/platform/front_alert.h"
#include "toolbox/colors.h"
#include "toolbox/random.h"
#include "toolbox/ui/dialog_items.h"
#include "toolbox/ui/scrolling_list.h"

namespace fs = std::filesystem;

namespace {

// A group resource: name, flag, nine words, the group records, the units.
std::vector<std::uint8_t> Resource(const std::string& name, int onceFlag, int groupCount,
                                   int units, bool cutShort = false) {
  std::vector<std::uint8_t> b;
  auto word = [&](int v) {
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
  };
  auto text = [&](const std::string& s) {
    b.push_back(std::uint8_t(s.size()));
    b.insert(b.end(), s.begin(), s.end());
    if (s.size() % 2 == 0) b.push_back(0);
  };
  text(name);
  word(onceFlag);
  for (int i = 0; i < 9; ++i) word(0);
  word(groupCount);
  for (int g = 0; g < std::max(groupCount, 0); ++g) {
    text(g == 0 ? "Lead" : "Other");
    const int w[10] = {7 + g, 0, 2, 0, 0, 0, 5, 0, 100, 200};
    for (int v : w) word(v);
  }
  word(units);
  for (int u = 0; u < units; ++u) {
    const int w[11] = {1001, 0, 7, 0, 2, 2400, 0, 0, 0, 3, 0};
    for (int v : w) word(v);
  }
  if (cutShort) b.resize(b.size() - 3);
  return b;
}

TEST(OptionalGroups, ResourcesAreReadWithEveryCountCheckedAgainstTheirSize) {
  OptionalGroup g;
  std::string why;
  std::vector<std::uint8_t> r = Resource("Scouts", 0, 1, 2);
  ASSERT_TRUE(ParseOptionalGroup(r.data(), r.size(), &g, &why)) << why;
  EXPECT_EQ(g.displayName, "Scouts");
  EXPECT_TRUE(g.onceOnly);
  EXPECT_EQ(g.group.name, "Lead");
  EXPECT_EQ(g.group.words[0], 7);
  EXPECT_EQ(g.units.size(), 2u);
  // Two group records: both are stepped over, the first is the group.
  OptionalGroup two;
  r = Resource("Scout", 1, 2, 1);
  ASSERT_TRUE(ParseOptionalGroup(r.data(), r.size(), &two, &why)) << why;
  EXPECT_FALSE(two.onceOnly);
  EXPECT_EQ(two.group.words[0], 7);
  EXPECT_EQ(two.units.size(), 1u);
  // Damage: no group record, a negative count, a unit cut short, a name past the end.
  for (const std::vector<std::uint8_t>& bad :
       {Resource("A", 0, 0, 1), Resource("A", 0, -1, 1), Resource("A", 0, 1, 2, true),
        std::vector<std::uint8_t>{40, 'x', 'y'}, std::vector<std::uint8_t>{}}) {
    OptionalGroup out;
    EXPECT_FALSE(ParseOptionalGroup(bad.data(), bad.size(), &out, &why));
  }
  EXPECT_EQ(OptionalListType(1, false), "OPTB");
  EXPECT_EQ(OptionalListType(2, true), "OPDR");
  EXPECT_EQ(OptionalListType(7, false), "OPTL");
  EXPECT_EQ(OptionalListType(9, false), "");
}

class OptionalUnits : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartSampleSolitaireWithBlueOnTheMap());
  }
  static int CountGroup(int force, int key) {
    int n = 0;
    for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
      n += u->group != nullptr && u->group->groupKey == key;
    }
    return n;
  }
  static std::string FirstListRow() {
    PortRecord* d = setuptest::FrontDialog();
    DialogItem* item = d != nullptr ? FindDialogItem(d, 202) : nullptr;
    if (item == nullptr || item->list == nullptr || item->list->firstRow == nullptr) return {};
    return item->list->firstRow->text;
  }
};

TEST_F(OptionalUnits, AOnceOnlyGroupJoinsItsGroupAndLeavesTheForcesListButNotTheAlliedOne) {
  const int tanksBefore = CountGroup(FORCE_BLUE, 1);
  std::vector<UnitRecord*> before;
  for (UnitRecord* u = g_forces[FORCE_BLUE].units; u != nullptr; u = u->next) before.push_back(u);
  pf::HeadlessBackend& s = script();
  s.Call([] { EXPECT_EQ(FirstListRow(), "Tank Platoon (+1)"); });
  s.PressKey(pf::kVkReturn);  // the first row
  s.ScreenshotStep(std::string(KORVAN_ARTIFACTS_DIR) + "/optional-units.png");
  setuptest::ScriptClickItem(1, {}, [] {  // the preview's OK
    pf::Headless().Call([] { EXPECT_EQ(FirstListRow(), "Engineers"); });
    pf::Headless().PressKey(pf::kVkEscape);
  });
  OptionalUnitsCommand(FORCE_BLUE);
  EXPECT_TRUE(s.ScriptExhausted());
  EXPECT_EQ(CountGroup(FORCE_BLUE, 1), tanksBefore + 2);
  EXPECT_TRUE(OptionalGroupUsed(FORCE_BLUE, 1));
  // Only the units the addition made move to the join point at the western edge.
  for (UnitRecord* u = g_forces[FORCE_BLUE].units; u != nullptr; u = u->next) {
    const bool made = std::find(before.begin(), before.end(), u) == before.end();
    if (!made) {
      EXPECT_EQ(u->orderCount, 0);
      continue;
    }
    EXPECT_EQ(u->orderCount, 1);
    EXPECT_EQ(u->orders[1].kind, ORDER_MOVE);
    EXPECT_EQ(u->orders[1].h, g_mapInnerRect.left + 2);
  }
  // The allied list of the any-force command still offers it.
  s.Call([] { EXPECT_EQ(FirstListRow(), "Tank Platoon (+1)"); });
  s.PressKey(pf::kVkEscape);
  AnyOptionalUnitsCommand(3, 1);
  EXPECT_TRUE(s.ScriptExhausted());
}

// Both lists hold a once-only group of id 1. The umpire gives Blue Red's: Blue's own group 1 is
// still offered; giving Blue its own group through the same command uses it up.
TEST_F(OptionalUnits, AGroupFromAnotherForcesListLeavesTheForcesOwnListWhole) {
  const ResourceData platoon = GetScenarioResource("OPTB", 1);
  ASSERT_TRUE(platoon);
  const scntest::Bytes bytes(platoon.data, platoon.data + platoon.size);
  const std::unique_ptr<pf::PeModule> lists =
      scntest::ModuleBuilder().Add("OPTB", 1, bytes).Add("OPTR", 1, bytes).Build();
  ASSERT_NE(lists, nullptr);
  struct Swap {
    const pf::PeModule* kept = g_scenarioModule;
    ~Swap() { g_scenarioModule = kept; }
  } sample;
  g_scenarioModule = lists.get();
  const int tanksBefore = CountGroup(FORCE_BLUE, 1);
  pf::HeadlessBackend& s = script();
  s.PressKey(pf::kVkReturn);  // Red's group 1
  setuptest::ScriptClickItem(1, {}, [] { pf::Headless().PressKey(pf::kVkEscape); });
  AnyOptionalUnitsCommand(FORCE_BLUE, 2);
  EXPECT_TRUE(s.ScriptExhausted());
  EXPECT_EQ(CountGroup(FORCE_BLUE, 1), tanksBefore + 2);
  EXPECT_EQ(OptionalListEntries(g_scenarioModule, FORCE_BLUE, FORCE_BLUE, true).size(), 1u);
  s.Call([] { EXPECT_EQ(FirstListRow(), "Tank Platoon (+1)"); });
  s.PressKey(pf::kVkEscape);
  OptionalUnitsCommand(FORCE_BLUE);
  EXPECT_TRUE(s.ScriptExhausted());
  // Blue's own group through the any-force command counts as Blue's use.
  s.PressKey(pf::kVkReturn);
  setuptest::ScriptClickItem(1, {}, [] { pf::Headless().PressKey(pf::kVkEscape); });
  AnyOptionalUnitsCommand(FORCE_BLUE, 1);
  EXPECT_TRUE(s.ScriptExhausted());
  EXPECT_TRUE(OptionalGroupUsed(FORCE_BLUE, 1));
  EXPECT_TRUE(OptionalListEntries(g_scenarioModule, FORCE_BLUE, FORCE_BLUE, true).empty());
}

TEST_F(OptionalUnits, TheComputerTakesOneOfItsVariantsAndThePlayerListIdIsRecorded) {
  SeedGameRandom(7);
  AddOptionalGroup(FORCE_RED, 3);
  const int tankCoy = CountGroup(FORCE_RED, 5), rifleCoy = CountGroup(FORCE_RED, 6);
  EXPECT_TRUE((tankCoy == 3 && rifleCoy == 0) || (tankCoy == 0 && rifleCoy == 2))
      << tankCoy << " " << rifleCoy;
  EXPECT_TRUE(OptionalGroupUsed(FORCE_RED, 3));
  EXPECT_EQ(PickComputerOptionalGroup(g_scenarioModule, FORCE_RED, 4), 0);
  // Red's own list holds nothing more.
  script().Call([] { EXPECT_EQ(FrontAlertText(), "No optional units left."); });
  script().PressKey(pf::kVkReturn);
  OptionalUnitsCommand(FORCE_RED);
  EXPECT_TRUE(script().ScriptExhausted());
}

TEST_F(OptionalUnits, AGroupOfItsOwnEntersAtItsEdgeWhenItsTimeHasCome) {
  // The engineers of Blue's list, their entry point at the west edge.
  script().Call([] { ASSERT_NE(setuptest::FrontDialog(), nullptr); });
  setuptest::ScriptEntryPoint(20, 300);
  AddOptionalGroup(FORCE_BLUE, 2);
  EXPECT_TRUE(script().ScriptExhausted());
  TaskGroup* engineers = FindTaskGroup(FORCE_BLUE, 4);
  ASSERT_NE(engineers, nullptr);
  EXPECT_FALSE(IsPendingFollowOnGroup(engineers));
  EXPECT_FALSE(OptionalGroupUsed(FORCE_BLUE, 2));  // may be taken again
  // The engineer squad rides in its carrier: the carrier is the unit that enters.
  UnitRecord* carrier = nullptr;
  UnitRecord* squad = nullptr;
  for (UnitRecord* u = g_forces[FORCE_BLUE].units; u != nullptr; u = u->next) {
    if (u->group != engineers) continue;
    if ((u->carryState & CARRY_CARRIED) != 0)
      squad = u;
    else
      carrier = u;
  }
  ASSERT_NE(carrier, nullptr);
  ASSERT_NE(squad, nullptr);
  EXPECT_EQ(squad->carrier, carrier);
  EXPECT_EQ(carrier->state, UNIT_OFF_MAP);  // its time has not come
  EXPECT_EQ(carrier->orderCount, 1);
  // Once the clock is past its time it comes on at once, its move dropped.
  g_gameClock = std::int16_t(carrier->nextActionTime + 1);
  EXPECT_EQ(BringArrivedUnitsOn(FORCE_BLUE, engineers), 1);
  EXPECT_EQ(carrier->state, UNIT_ON_MAP);
  EXPECT_EQ(carrier->position.h, 20);
  EXPECT_EQ(carrier->orderCount, 0);
  EXPECT_EQ(squad->carrier, carrier);  // still aboard
  g_gameClock = 0;
}

TEST_F(OptionalUnits, TheJoinPointIsAUnitsArrivalPointOrTheMiddleOfTheEdge) {
  TaskGroup* tanks = FindTaskGroup(FORCE_BLUE, 1);
  ASSERT_NE(tanks, nullptr);
  const ShortRect& b = g_mapInnerRect;
  const int midH = b.left + (b.right - b.left) / 2, midV = b.top + (b.bottom - b.top) / 2;
  struct Case {
    int edge, h, v;
  } cases[] = {{EDGE_NORTH, midH, b.top + 2}, {EDGE_EAST, b.right - 2, midV},
               {EDGE_SOUTH, midH, b.bottom - 2}, {EDGE_WEST, b.left + 2, midV}, {4, midH, midV}};
  for (const Case& c : cases) {
    const PackedPoint p = OptionalJoinPoint(FORCE_BLUE, tanks, c.edge);
    EXPECT_EQ(p.h, c.h) << c.edge;
    EXPECT_EQ(p.v, c.v) << c.edge;
  }
  // A unit of the group with an arrival point inside the map gives it; one outside does not.
  UnitRecord* first = nullptr;
  for (UnitRecord* u = g_forces[FORCE_BLUE].units; u != nullptr && first == nullptr; u = u->next) {
    if (u->group == tanks) first = u;
  }
  ASSERT_NE(first, nullptr);
  first->nextStepPoint = PackedPoint{std::int16_t(b.bottom + 5), 300};
  EXPECT_EQ(OptionalJoinPoint(FORCE_BLUE, tanks, EDGE_WEST).h, b.left + 2);
  first->nextStepPoint = PackedPoint{444, 333};
  EXPECT_EQ(OptionalJoinPoint(FORCE_BLUE, tanks, EDGE_WEST).h, 333);
  EXPECT_EQ(OptionalJoinPoint(FORCE_BLUE, tanks, EDGE_WEST).v, 444);
}

// The host of a teams game sets the group's PIN in the follow-on window. A number above 200 is
// refused: the field is emptied and loses the focus, so that a further digit goes nowhere and
// the group comes in with PIN 0.
TEST_F(OptionalUnits, ARefusedPinEmptiesTheFieldAndTakesItsFocus) {
  g_gameMode = MODE_NETWORK | MODE_TEAMS_NETWORK;
  g_isHost = 1;
  std::string field = "-";
  bool focused = true;
  pf::ColorRef inside = 0;
  script().Call([&] {
    PortRecord* d = setuptest::FrontDialog();
    ASSERT_NE(d, nullptr);
    DialogItem* pin = FindDialogItem(d, 200);
    ASSERT_NE(pin, nullptr);
    const ShortRect r = pin->rect;
    setuptest::ClickAt(setuptest::OnScreen(d, (r.left + r.right) / 2, (r.top + r.bottom) / 2));
    script().PressKey(pf::kVkBack);
    script().TypeText("250");
    script().Wait(50);
    script().PressKey(pf::kVkReturn);  // the number-range message
    script().Wait(50);
    script().TypeText("7");
    // A look once the window has had its turn to draw what changed.
    script().Call([&, d, pin, r] {
      script().Call([&, d, pin, r] {
        field = pin->text;
        focused = d->focusedEditItem != nullptr;
        inside = pf::GetPixelAt(*d->dc, r.left + 2, r.top + 2) & 0xFFFFFF;
        setuptest::ScriptEntryPoint(20, 300);
      });
    });
  });
  AddOptionalGroup(FORCE_BLUE, 2);
  g_gameMode = MODE_SOLITAIRE;
  g_isHost = 0;
  EXPECT_TRUE(script().ScriptExhausted());
  EXPECT_EQ(field, "");
  EXPECT_FALSE(focused);
  EXPECT_EQ(inside, g_tan & 0xFFFFFF) << "drawn as a field without the focus";
  TaskGroup* engineers = FindTaskGroup(FORCE_BLUE, 4);
  ASSERT_NE(engineers, nullptr);
  for (UnitRecord* u = g_forces[FORCE_BLUE].units; u != nullptr; u = u->next) {
    if (u->group == engineers) {
      EXPECT_EQ(u->pin, 0);
    }
  }
}

// A network message the orders loop must serve ends the Follow-on Forces window before a point
// is chosen. Once the loop has served it, the window comes back for the group as it was left,
// what the umpire had typed in it too, and the point then chosen is kept with what follows it.
// Each way the window opens in a connected game is a row.
struct AskedAgain {
  const char* what;
  bool teamsHost;      // else a player's seat of a two-player game
  bool startSequence;  // the start sequence opens it; else an optional group's arrival does
  int clock;           // the game clock: past the engineers' 06:20, they enter at once
  const char* pinTyped;
  int pin;  // the PIN the group's units take
  bool entersAtOnce;
};

class AnEntryWindowAMessageEnds : public OptionalUnits,
                                  public ::testing::WithParamInterface<AskedAgain> {
 protected:
  void TearDown() override {
    g_pendingMessageType = 0;
    g_isHost = 0;
    g_isClient = 0;
    g_ownForce = 0;
    g_gameClock = 0;
    g_combatRunning = 0;
    g_gameMode = MODE_SOLITAIRE;
    OptionalUnits::TearDown();
  }
  // Looks, 5 ms apart, for the Follow-on Forces window in front (with `served`, also no message
  // left waiting); then `then`.
  void WhenShownThen(bool served, const std::function<void()>& then, int tries = 200) {
    const bool shown =
        setuptest::ShownTexts().find("Entry time for leading unit:") != std::string::npos;
    if (!shown || (served && g_pendingMessageType != 0)) {
      if (tries == 0) {
        ADD_FAILURE() << "no Follow-on Forces window; message waiting: "
                      << int(g_pendingMessageType) << ", shown: " << setuptest::ShownTexts();
        g_ordersPhaseRunning = 0;
        return;
      }
      script().Wait(5);
      script().Call([this, served, then, tries] { WhenShownThen(served, then, tries - 1); });
      return;
    }
    then();
  }
};

TEST_P(AnEntryWindowAMessageEnds, TheWindowComesBackOnceItIsServedAndThePointChosenIsKept) {
  const AskedAgain& row = GetParam();
  g_gameMode =
      std::int16_t(MODE_NETWORK | (row.teamsHost ? MODE_TEAMS_NETWORK : MODE_TWO_PLAYER_NETWORK));
  (row.teamsHost ? g_isHost : g_isClient) = 1;
  g_ownForce = FORCE_BLUE;
  g_gameClock = std::int16_t(row.clock);
  TaskGroup* reserve = nullptr;
  for (TaskGroup* g = g_forces[FORCE_BLUE].groups; g != nullptr && reserve == nullptr; g = g->next)
    if (IsPendingFollowOnGroup(g)) reserve = g;
  ASSERT_NE(reserve, nullptr);
  const int key = row.startSequence ? reserve->groupKey : 4;  // the reserve, or the engineers
  std::string first, again;
  // While the window is up: the PIN typed, then a message comes. An operation of no known kind:
  // the orders loop takes it and does nothing else.
  const auto whileUp = [this, &row, &first, &again] {
    WhenShownThen(false, [this, &row, &first, &again] {
      if (row.pinTyped != nullptr) {
        PortRecord* d = setuptest::FrontDialog();
        ASSERT_NE(d, nullptr);
        const ShortRect r = FindDialogItem(d, 200)->rect;
        setuptest::ClickAt(setuptest::OnScreen(d, (r.left + r.right) / 2, (r.top + r.bottom) / 2));
        script().PressKey(pf::kVkBack);
        script().TypeText(row.pinTyped);
      }
      script().Call([this, &first, &again] {
        first = setuptest::ShownTexts();
        std::memset(g_unitOperation, 0, sizeof g_unitOperation);
        g_pendingMessageType = NET_MSG_UNIT_OPERATION;
        script().Wait(5);
        script().Call([this, &again] {
          WhenShownThen(true, [this, &again] {
            again = setuptest::ShownTexts();
            setuptest::ScriptEntryPoint(
                20, 300, [] { pf::Headless().Call([] { g_ordersPhaseRunning = 0; }); });
          });
        });
      });
    });
  };
  if (row.startSequence) {
    script().PressKey(pf::kVkReturn);  // leaves the password field
    script().PressKey(pf::kVkReturn);  // OK: no password
    script().Call(whileUp);
    EXPECT_EQ(StartNetworkOrMailGame(), 0);
    EXPECT_TRUE(IsPendingFollowOnGroup(reserve)) << "a point was chosen in the first window";
  } else {
    script().Call([&whileUp] {
      whileUp();
      AddOptionalGroup(FORCE_BLUE, 2);
    });
  }
  g_ordersPhaseRunning = 1;
  RunOrdersPhase();
  EXPECT_TRUE(script().ScriptExhausted());
  EXPECT_EQ(g_pendingMessageType, 0) << "the message was not served";
  EXPECT_NE(first.find("Entry time for leading unit:"), std::string::npos) << first;
  EXPECT_EQ(again, first) << "the window came back otherwise than it was left";
  if (row.pinTyped != nullptr) {
    EXPECT_NE(again.find(std::string("Set PIN:|") + row.pinTyped + "|"), std::string::npos)
        << again;
  }
  TaskGroup* group = FindTaskGroup(FORCE_BLUE, key);
  ASSERT_NE(group, nullptr);
  EXPECT_FALSE(IsPendingFollowOnGroup(group)) << "no point was kept";
  int units = 0;
  for (const UnitRecord* u = g_forces[FORCE_BLUE].units; u != nullptr; u = u->next) {
    if (u->group != group || (u->carryState & (CARRY_CARRIED | CARRY_TOWED)) != 0) continue;
    ++units;
    EXPECT_EQ(u->pin, row.pin);
    if (row.entersAtOnce) {
      EXPECT_EQ(u->state, UNIT_ON_MAP) << "the unit whose time had come did not enter";
      EXPECT_EQ(u->position.h, 20);
      EXPECT_EQ(u->position.v, 300);
    } else {
      EXPECT_EQ(u->state, UNIT_OFF_MAP);
      ASSERT_EQ(u->orderCount, 1);
      EXPECT_EQ(u->orders[1].kind, ORDER_MOVE);
      EXPECT_EQ(u->orders[1].h, 20);
      EXPECT_EQ(u->orders[1].v, 300);
    }
  }
  EXPECT_GT(units, 0);
}

const AskedAgain kAskedAgain[] = {
    {"an optional group's arrival on a player's seat", false, false, 1300, nullptr, 1, true},
    {"an optional group's arrival on the umpire's host, the PIN typed kept", true, false, 0, "7", 7,
     false},
    {"the start sequence's reserve on a player's seat", false, true, 0, nullptr, 1, false},
};

INSTANTIATE_TEST_SUITE_P(OptionalUnits, AnEntryWindowAMessageEnds, ::testing::ValuesIn(kAskedAgain),
                         [](const ::testing::TestParamInfo<AskedAgain>& info) {
                           return setuptest::TestName(info.param.what);
                         });

}  // namespace
