// The organisation commands in the real orders loop over the sample (solitaire, Blue orders):
// the load walk over a selection that stops at the first refusal, unloading a given carrier,
// splitting a selection, and joining units picked on the map one after another.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "combat/unit_transport.h"
#include "gamedata/map_scale.h"
#include "gamedata/unit_life.h"
#include "orders/orders_loop_fixture.h"
#include "orders/ui/orders_menu_commands.h"
#include "orders/ui/unit_organisation.h"
#include "toolbox/event_record.h"
#include "toolbox/texts.h"
#include "toolbox/ui/dialog_items.h"
#include "toolbox/ui/events.h"
#include "platform/ui/keys.h"
#include "platform/ui/window.h"
#include "shell/unit_selection.h"
#include "shell/unit_symbols.h"

namespace {

constexpr int kTank = 1001;
constexpr int kApc = 1003;
constexpr int kSquad = 1004;

class OrganisationCommands : public OrdersLoopTest {
 protected:
  void SetUp() override {
    OrdersLoopTest::SetUp();
    g_gameMode = MODE_SOLITAIRE;
    PlaceAsTheScenarioPutsThem();
    g_orderingForce = FORCE_BLUE;
    g_turn = 1;
    g_umpireTools = 0;
    DeselectAllUnits();
  }
  void TearDown() override {
    g_orderingForce = 0;
    OrdersLoopTest::TearDown();
  }
  // A unit of Blue (or the force given) in view, appended to its list, selected when asked.
  static UnitRecord* Add(int typeId, int elements, int dh, int dv, bool select,
                         int force = FORCE_BLUE) {
    UnitPlacement p{};
    p.force = force;
    p.typeId = typeId;
    p.setupState = UNIT_ON_MAP;
    p.posture = POSTURE_HALTED;
    p.h = g_viewRect.left + 100 + dh;
    p.v = g_viewRect.top + 100 + dv;
    p.elements = elements;
    UnitRecord* u = CreateUnit(p);
    u->flags2 |= FLAGS2_VISIBLE;
    ComputeUnitSymbolRect(u, u->position);
    ChooseUnitSymbolImage(u);
    if (select) {
      u->flags1 |= FLAGS1_SELECTED;
      ++g_selectionCount;
    }
    return u;
  }
  static int CountUnits() { return CountOf(FORCE_BLUE); }
  static int CountOf(int force) {
    int n = 0;
    for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) ++n;
    return n;
  }
  // The strengths of the force's units of the type that are in play, in list order.
  static std::vector<int> Strengths(int force, int typeId) {
    std::vector<int> out;
    for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
      if (u->typeId == typeId && u->position.h != -999) out.push_back(u->elements);
    }
    return out;
  }
  // Selects the unit and the units of its type after it in its force's list.
  static void SelectFrom(UnitRecord* first) {
    for (UnitRecord* u = first; u != nullptr; u = u->next) {
      if (u->typeId != first->typeId || u->position.h == -999) continue;
      u->flags1 |= FLAGS1_SELECTED;
      ++g_selectionCount;
    }
  }
  static bool Carried(const UnitRecord* u) { return (u->carryState & CARRY_CARRIED) != 0; }
};

TEST_F(OrganisationCommands, LoadWalkStopsAtTheFirstUnitThatCannotBoard) {
  UnitRecord* apc = Add(kApc, 1, 0, 0, true);
  UnitRecord* first = Add(kSquad, 1, 30, 0, true);
  UnitRecord* tank = Add(kTank, 1, 60, 0, true);
  UnitRecord* last = Add(kSquad, 1, 90, 0, true);
  script().PressKey(pf::kVkReturn);  // the tank's refusal
  LoadUnit(FORCE_BLUE, nullptr);
  EXPECT_TRUE(script().ScriptExhausted());
  EXPECT_TRUE(Carried(first));
  EXPECT_EQ(first->carrier, apc);
  EXPECT_FALSE(Carried(tank));
  EXPECT_FALSE(Carried(last));
  EXPECT_FALSE(AnyUnitSelected());
  // Unloading the given carrier sets its passenger down beside it.
  UnloadUnits(FORCE_BLUE, UNLOAD_CARRIED, apc);
  EXPECT_FALSE(Carried(first));
  EXPECT_EQ(apc->carryState & CARRY_CARRYING, 0);
}

// A refused load tells the reason in its own words (text 8000 + the reason code).
TEST_F(OrganisationCommands, ARefusedLoadSaysWhy) {
  const struct {
    const char* what;
    int carrier, rider;
  } loads[] = {
      {"a tank into a carrier of troops", kApc, kTank},
      {"a jet into a helicopter", 1633, 1019},  // CH-53E, A-10C
  };
  for (const auto& load : loads) {
    SCOPED_TRACE(load.what);
    UnitRecord* carrier = Add(load.carrier, 1, 0, 0, true);
    UnitRecord* rider = Add(load.rider, 1, 30, 0, true);
    std::string shown;
    script().Call([&] {
      char text[256] = {};
      GetItemText(FrontDialog(), 0, 2, text);
      shown = text;
    });
    script().PressKey(pf::kVkReturn);
    LoadUnit(FORCE_BLUE, nullptr);
    EXPECT_TRUE(script().ScriptExhausted());
    EXPECT_EQ(shown, "This unit can not load that type of unit.");
    EXPECT_FALSE(Carried(rider));
    FreeUnit(rider);
    FreeUnit(carrier);
  }

  const struct {
    int code;
    const char* text;
  } reasons[] = {
      {35, " can't be carried by this unit."},
      {36, " unit has too many strength points to carry. Try ungrouping."},
      {37, "Can't load an item that is carrying troops. Unload it first."},
      {60, "Unit has too many personnel to be carried by this vehicle."},
      {66, "A unit can't select itself."},
      {67, "This type of unit can be loaded but there is not space for this unit at this time."},
      {68, "This type of unit is too heavy to be carried by this platform."},
      {69, "This unit can not load that type of unit."},
      {70, "This type of unit is too wide or too long to be carried by this platform."},
      {71, "This type of unit can normally be loaded but this particular unit exceeds the "
           "craft's remaining weight capacity."},
  };
  for (const auto& r : reasons) EXPECT_EQ(LoadTextString(8000 + r.code), r.text) << r.code;
}

TEST_F(OrganisationCommands, LoadWalkStopsOnceTheVehicleIsFull) {
  UnitRecord* apc = Add(kApc, 1, 0, 0, true);
  std::vector<UnitRecord*> teams;
  // Seven men a team against twenty places: the third team takes the carrier over its
  // capacity, within the tenth it may carry more; the fourth finds no room.
  for (int i = 0; i < 4; ++i) {
    UnitRecord* t = Add(kSquad, 1, 20 * (i + 1), 0, true);
    t->personnel = 7;
    teams.push_back(t);
  }
  apc->capacity = 20;
  script().PressKey(pf::kVkReturn);  // no room for the fourth
  LoadUnit(FORCE_BLUE, nullptr);
  EXPECT_TRUE(script().ScriptExhausted());
  EXPECT_TRUE(Carried(teams[0]));
  EXPECT_TRUE(Carried(teams[1]));
  EXPECT_TRUE(Carried(teams[2]));
  EXPECT_FALSE(Carried(teams[3]));
  EXPECT_EQ(apc->load, 21);
}

TEST_F(OrganisationCommands, SplitOfASelectionDividesEachSelectedUnit) {
  UnitRecord* a = Add(kTank, 4, 0, 0, true);
  UnitRecord* b = Add(kTank, 2, 40, 0, true);
  UnitRecord* c = Add(kTank, 4, 80, 0, false);
  const int before = CountUnits();
  SplitUnits(FORCE_BLUE, nullptr);
  EXPECT_EQ(a->elements, 2);
  EXPECT_EQ(b->elements, 1);
  EXPECT_EQ(c->elements, 4);
  EXPECT_EQ(CountUnits(), before + 2);
  EXPECT_FALSE(AnyUnitSelected());
}

// Every unit type of the sample's forces and optional groups, at the strength the sample gives
// it: alone in the selection it splits into parts of its type's size, and the parts selected
// together join into one unit of that strength again.
TEST_F(OrganisationCommands, EachOfTheSamplesTypesSplitsAndJoinsAgain) {
  struct SampleType {
    int force, typeId, strength;
  };
  std::vector<SampleType> types;
  for (int force : {FORCE_BLUE, FORCE_RED}) {
    for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
      if (u->typeId <= LAST_MARKER_KIND) continue;
      bool seen = false;
      for (const SampleType& t : types) seen |= t.typeId == u->typeId;
      if (!seen) types.push_back({force, u->typeId, u->elements});
    }
  }
  ASSERT_GE(types.size(), 14u);
  for (const auto& [force, typeId, strength] : types) {
    SCOPED_TRACE(typeId);
    ASSERT_GT(strength, 1);
    g_orderingForce = force;
    // The sample's own units of the type come first in the list and stay unselected.
    std::vector<int> expected = Strengths(force, typeId);
    UnitRecord* u = Add(typeId, strength, 300, 300, true, force);
    SplitUnits(force, nullptr);
    const std::vector<int> parts = Strengths(force, typeId);
    EXPECT_GT(parts.size(), expected.size() + 1) << "the unit of " << strength << " divides";
    int total = 0;
    for (size_t i = expected.size(); i < parts.size(); ++i) total += parts[i];
    EXPECT_EQ(total, strength);
    EXPECT_FALSE(AnyUnitSelected());

    SelectFrom(u);
    JoinUnits(force, nullptr);
    expected.push_back(strength);
    EXPECT_EQ(Strengths(force, typeId), expected) << "the parts join again";
    EXPECT_EQ(u->elements, strength);
    EXPECT_FALSE(AnyUnitSelected());
  }
}

TEST_F(OrganisationCommands, JoinTakesPickedUnitsUntilTheClickFindsNone) {
  UnitRecord* a = Add(kTank, 2, 0, 0, false);
  UnitRecord* b = Add(kTank, 2, 8, 0, false);  // 80 m
  // More than 100 m away, which counts after set-up.
  const int beyond = int(std::sqrt(double(g_sqRange100))) + 10;
  UnitRecord* far = Add(kTank, 1, 0, beyond, false);
  // Beside the first unit's symbol, where only the second's lies.
  const pf::Point atB = ScreenOf(
      PackedPoint{b->position.v, std::int16_t(b->symbolRect.right - 2)});
  const pf::Point atFar = ScreenOf(far->position);
  script().Click(atB.x, atB.y);
  script().Click(atFar.x, atFar.y);
  script().PressKey(pf::kVkReturn);  // "Units must be within 100 meters to join."
  script().PressKey('X');
  const int before = CountUnits();
  JoinUnits(FORCE_BLUE, a);
  EXPECT_TRUE(script().ScriptExhausted());
  EXPECT_EQ(a->elements, 4);
  EXPECT_EQ(far->elements, 1);
  EXPECT_EQ(CountUnits(), before - 1);  // the emptied unit is freed
}

// Each organisation command takes the ordering force's own unit, given or picked on the map, and
// refuses another force's unit in plain view the same way, given or picked: nothing of the other
// force changes, its list keeps every unit and nothing stays selected.
TEST_F(OrganisationCommands, EveryCommandRefusesAnotherForcesUnitGivenOrPicked) {
  struct Units {
    UnitRecord* unit;   // the unit the command is given or the player picks first
    UnitRecord* other;  // the second unit it works with
  };
  struct Command {
    const char* name;
    Units (*make)(int force);
    void (*run)(UnitRecord* given);
    // Scripts what the player does after the first pick when the command goes on.
    void (*afterPick)(OrganisationCommands* test, const Units& units);
    bool (*acted)(const Units& units);
  };
  const Command commands[] = {
      {"Split",
       [](int force) { return Units{Add(kTank, 4, 0, 0, false, force), nullptr}; },
       [](UnitRecord* given) { SplitUnits(FORCE_BLUE, given); },
       [](OrganisationCommands* t, const Units&) { t->script().PressKey('X'); },
       [](const Units& u) { return u.unit->elements == 2; }},
      {"Join",
       [](int force) {
         return Units{Add(kTank, 2, 0, 0, false, force), Add(kTank, 2, 8, 0, false, force)};
       },
       [](UnitRecord* given) { JoinUnits(FORCE_BLUE, given); },
       [](OrganisationCommands* t, const Units& u) {
         const pf::Point at = ScreenOf(
             PackedPoint{u.other->position.v, std::int16_t(u.other->symbolRect.right - 2)});
         t->script().Click(at.x, at.y);
         t->script().PressKey('X');
       },
       [](const Units& u) { return u.unit->elements == 4; }},
      {"Unload",
       [](int force) {
         UnitRecord* apc = Add(kApc, 1, 0, 0, false, force);
         UnitRecord* squad = Add(kSquad, 1, 30, 0, false, force);
         EXPECT_EQ(LoadUnitIntoTransport(apc, squad, 1, 0), 0);
         return Units{apc, squad};
       },
       [](UnitRecord* given) { UnloadUnits(FORCE_BLUE, UNLOAD_CARRIED, given); },
       [](OrganisationCommands*, const Units&) {},
       [](const Units& u) { return !Carried(u.other); }},
      {"Load",
       [](int force) {
         // 150 m apart: near enough to board.
         return Units{Add(kApc, 1, 0, 0, false, force), Add(kSquad, 1, 15, 0, false, force)};
       },
       [](UnitRecord* given) { LoadUnit(FORCE_BLUE, given); },
       [](OrganisationCommands* t, const Units& u) {
         const pf::Point at = ScreenOf(
             PackedPoint{u.other->position.v, std::int16_t(u.other->symbolRect.right - 2)});
         t->script().Click(at.x, at.y);
         t->script().PressKey('X');
       },
       [](const Units& u) { return Carried(u.other); }},
  };
  for (const Command& c : commands) {
    for (const int force : {FORCE_BLUE, FORCE_RED}) {
      for (const bool given : {true, false}) {
        SCOPED_TRACE(std::string(c.name) + (force == FORCE_BLUE ? ", own unit" : ", Red's unit") +
                     (given ? ", given" : ", picked"));
        std::vector<UnitRecord*> kept;
        for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) kept.push_back(u);
        const Units units = c.make(force);
        const int before = CountOf(force);
        const int elements = units.unit->elements;
        if (!given) {
          // At its symbol's left edge, clear of a second unit beside it.
          const pf::Point at = ScreenOf(
              PackedPoint{units.unit->position.v, std::int16_t(units.unit->symbolRect.left + 2)});
          script().Click(at.x, at.y);
        }
        const bool own = force == FORCE_BLUE;
        // The split of a picked unit asks for the next one until a key ends it.
        if (own && (!given || std::string(c.name) != "Split")) c.afterPick(this, units);
        c.run(given ? units.unit : nullptr);
        EXPECT_TRUE(script().ScriptExhausted());
        EXPECT_EQ(c.acted(units), own);
        if (!own) {
          EXPECT_EQ(units.unit->elements, elements);
          EXPECT_EQ(CountOf(force), before) << "the other force's list";
          EXPECT_NE(units.unit->position.h, -999) << "the unit stays in play";
        }
        EXPECT_FALSE(AnyUnitSelected());
        // Out of the way of the next case: the units it made, and the parts of a split.
        for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next)
          if (!std::count(kept.begin(), kept.end(), u)) RemoveUnitFromPlay(u, 0);
        PurgeRemovedUnits(force);
      }
    }
  }
}

}  // namespace

namespace {

TEST_F(OrganisationCommands, DuplicateAsksForASelectionAndShiftOutsideTheTeamsHostDoesNothing) {
  const int before = CountUnits();
  script().PressKey(pf::kVkReturn);  // "Suggestion"
  DuplicateUnits();
  EXPECT_TRUE(script().ScriptExhausted());
  EXPECT_EQ(CountUnits(), before);
  g_gameMode = MODE_HOT_SEAT;
  Add(kTank, 1, 0, 0, true);
  g_event.modifiers = MODIFIER_SHIFT;
  DuplicateUnits();
  g_event.modifiers = 0;
  EXPECT_EQ(CountUnits(), before + 1);
  EXPECT_FALSE(AnyUnitSelected());
}

// The teams host's copies tell every player it needs an update, and a cancelled pick of the
// force to copy for changes nothing, the serial included.
TEST_F(OrganisationCommands, DuplicateRaisesTheSerialOnlyWhenSomethingWasCopied) {
  g_gameMode = MODE_NETWORK | MODE_TEAMS_NETWORK;
  g_isHost = 1;
  g_umpireTools = 1;
  const int before = CountUnits();
  Add(kTank, 1, 0, 0, true);
  g_settingsSerial = 40;
  g_event.modifiers = MODIFIER_SHIFT;
  script().PressKey(pf::kVkEscape);  // no force picked
  DuplicateUnits();
  g_event.modifiers = 0;
  EXPECT_TRUE(script().ScriptExhausted());
  EXPECT_EQ(CountUnits(), before + 1);
  EXPECT_EQ(g_settingsSerial, 40) << "a cancelled pick raised the serial";
  Add(kTank, 1, 0, 0, true);
  script().Call([] { g_quitRequested = 1; });  // ends the copies' set-up window
  DuplicateUnits();
  g_quitRequested = 0;
  EXPECT_TRUE(script().ScriptExhausted());
  EXPECT_EQ(CountUnits(), before + 3);
  EXPECT_EQ(g_settingsSerial, 41);
}

}  // namespace
