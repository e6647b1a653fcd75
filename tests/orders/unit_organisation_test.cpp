// Unit organisation rules: dividing a unit into parts by its type's part size, the join checks
// in their order, the merge that keeps every total and never passes 15 elements, and refusals
// that set nothing down.
#include <gtest/gtest.h>

#include <vector>

#include "combat/unit_transport.h"
#include "gamedata/game_fixture.h"
#include "gamedata/map_scale.h"
#include "gamedata/situation_header.h"
#include "orders/unit_organisation.h"
#include "setup/seat.h"

namespace {

constexpr int kTank = 1001;
constexpr int kApc = 1003;
constexpr int kSquad = 1004;

// The tests start past setup with umpire rights off, so the distance rule applies unless a test
// lifts it. The loops over cases call TearDown and SetUp themselves, so both must stand being run
// many times within one test.
class UnitOrganisation : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    g_umpireSeat = 0;
    g_umpireTools = 0;
    // A turn other than 0 puts the distance rule in force; at turn 0 CheckJoin allows units that
    // lie far apart.
    g_turn = 3;
    // The squared distance that stands for 100 m. With 100 * 100 one map unit is one metre, so
    // offsets between units read as metres.
    g_sqRange100 = 100 * 100;
    AnswerAlertsWithReturn();
  }
  void TearDown() override {
    g_turn = 0;
    g_umpireTools = 0;
    GameFixture::TearDown();
  }
  // The loaded table is the test's own copy: its part size may be set for a case.
  static void SetSplitCode(int typeId, int code) {
    const_cast<UnitTypeRecord*>(UnitTypeOf(typeId))->splitCode = std::uint8_t(code);
  }
  static UnitRecord* Divisible(int typeId, int elements, int h = 500, int v = 500) {
    UnitRecord* u = Place(FORCE_BLUE, typeId, elements, h, v);
    // Clears the size class bits, then sets bit 5. With the class cleared SplitUnit returns 0 and
    // CheckJoin answers JOIN_NOT_ALLOWED, so a unit needs this before it can be divided or joined.
    u->flags2 = std::uint16_t((u->flags2 & ~FLAGS2_SIZE_CLASS) | (1 << 5));
    return u;
  }
  static std::vector<int> Strengths(int force) {
    std::vector<int> out;
    for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
      // A unit at h -999 is out of play but stays linked until PurgeRemovedUnits runs, so the walk
      // has to skip it.
      if (u->position.h != -999) out.push_back(u->elements);
    }
    return out;
  }
};

// The divided unit keeps what the new parts leave. 7 elements in parts of 3 give two new units and
// keep 1; 9 give two new units and keep a whole part of 3, not nothing.
TEST_F(UnitOrganisation, SplitGivesPartsOfTheTypesSizeAndKeepsEveryTotal) {
  struct Case {
    int elements;
    int code;
    std::vector<int> strengths;  // the divided unit first, then the new parts in list order
  } cases[] = {
      {4, 1, {2, 2}},           // a platoon of 4 in parts of 2
      {9, 2, {3, 3, 3}},        // a squad of 9 in parts of 3
      {3, 3, {1, 1, 1}},        // fewer than a part of 5: single elements
      {7, 2, {1, 3, 3}},        // the remainder stays in the divided unit
      {12, 3, {2, 5, 5}},
      {2, 9, {1, 1}},           // an unknown code divides into single elements
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.elements * 10 + c.code);
    SetSplitCode(kSquad, c.code);
    UnitRecord* u = Divisible(kSquad, c.elements);
    // 1001 rounds leave a remainder over 4, 9, 3, 12 and 2 elements (9 * 111 = 999, 2 over), so
    // rounds lost to rounding would show in the sum. Only the case of 7 divides evenly, at 143
    // each.
    u->ammunition[0] = 1001;
    const int personnel = u->personnel;
    // The result counts the new units, not the parts: 7 elements end as three units and return 2.
    EXPECT_EQ(SplitUnit(u, 0), int(c.strengths.size()) - 1);
    EXPECT_EQ(Strengths(FORCE_BLUE), c.strengths);
    int people = 0, rounds = 0;
    for (UnitRecord* p = g_forces[FORCE_BLUE].units; p != nullptr; p = p->next) {
      people += p->personnel;
      rounds += p->ammunition[0];
      EXPECT_EQ(p->typeId, kSquad);
    }
    EXPECT_EQ(people, personnel);
    EXPECT_EQ(rounds, 1001);
    // The sums and strengths run over the whole force, so units of one case must be gone before
    // the next. TearDown comes first because the framework has already called SetUp once and will
    // call TearDown once more at the end.
    TearDown();
    SetUp();
  }
}

TEST_F(UnitOrganisation, RefusedSplitSetsNoPassengerDown) {
  UnitRecord* apc = Place(FORCE_BLUE, kApc, 1);
  UnitRecord* squad = Place(FORCE_BLUE, kSquad, 1);
  ASSERT_EQ(LoadUnitIntoTransport(apc, squad, 0, 0), 0);
  // Strength 1, then no divide class, then an installed item: each refused before unloading.
  EXPECT_EQ(SplitUnit(apc, 0), 0);
  // Lifts the refusal for strength 1, so the next one can come only from the cleared size class.
  apc->elements = 2;
  apc->flags2 &= std::uint16_t(~FLAGS2_SIZE_CLASS);
  EXPECT_EQ(SplitUnit(apc, 0), 0);
  // Restores the class, which leaves the item bits in flags3 as the one reason to refuse.
  apc->flags2 |= std::uint16_t(1 << 5);
  apc->flags3 |= std::uint16_t(2 << 2);
  EXPECT_EQ(SplitUnit(apc, 0), 0);
  // After three refusals the squad is still aboard, and a count of 2 shows that no new part was
  // made.
  EXPECT_EQ(squad->carrier, apc);
  EXPECT_NE(squad->carryState & CARRY_CARRIED, 0);
  EXPECT_EQ(CountUnits(FORCE_BLUE), 2);
  // A split that happens sets the passengers down first.
  apc->flags3 = 0;
  // Two elements become two units of 1, so one new unit is reported.
  EXPECT_EQ(SplitUnit(apc, 0), 1);
  EXPECT_EQ(squad->carryState & CARRY_CARRIED, 0);
}

TEST_F(UnitOrganisation, JoinChecksRunInTheirOrder) {
  struct Case {
    const char* what;
    void (*change)(UnitRecord* unit, UnitRecord* other);
    int code;
  } cases[] = {
      {"like units near", [](UnitRecord*, UnitRecord*) {}, JOIN_ALLOWED},
      {"landing craft before damage",
       [](UnitRecord* u, UnitRecord*) {
         // Two reasons to refuse are set at once. JOIN_LANDING_CRAFT as the answer proves that
         // this check comes before the one for damage.
         u->classFlags |= CLASS_WATERCRAFT;
         u->flags2 |= FLAGS2_IMMOBILIZED;
       },
       JOIN_LANDING_CRAFT},
      {"damaged unit", [](UnitRecord* u, UnitRecord*) { u->flags2 |= FLAGS2_WEAPONS_DAMAGED; },
       JOIN_DAMAGED},
      {"unit may not join", [](UnitRecord* u, UnitRecord*) { u->flags2 &= ~FLAGS2_SIZE_CLASS; },
       JOIN_NOT_ALLOWED},
      {"unit full", [](UnitRecord* u, UnitRecord*) { u->elements = 15; }, JOIN_TOO_LARGE},
      {"other force", [](UnitRecord*, UnitRecord* o) { o->force = FORCE_RED; },
       JOIN_OTHER_REFUSED},
      {"other with item", [](UnitRecord*, UnitRecord* o) { o->flags3 |= 1 << 2; },
       JOIN_NOT_ALLOWED},
      {"other damaged", [](UnitRecord*, UnitRecord* o) { o->flags2 |= FLAGS2_IMMOBILIZED; },
       JOIN_OTHER_DAMAGED},
      {"unlike", [](UnitRecord*, UnitRecord* o) { o->typeId = kTank; }, JOIN_UNLIKE},
      {"too far", [](UnitRecord*, UnitRecord* o) { o->position.h += 101; }, JOIN_TOO_FAR},
      {"past 15 together", [](UnitRecord* u, UnitRecord* o) { u->elements = 10; o->elements = 6; },
       JOIN_TOO_LARGE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UnitRecord* unit = Divisible(kSquad, 3);
    // 60 * 60 + 70 * 70 = 8500, under the limit of 10000. The "too far" case adds 101 across,
    // which makes 161 * 161 + 4900 = 30821.
    UnitRecord* other = Divisible(kSquad, 2, 500 + 60, 500 + 70);  // 92 m away
    c.change(unit, other);
    EXPECT_EQ(CheckJoin(1, unit, other), c.code);
    TearDown();
    SetUp();
  }
  UnitRecord* unit = Divisible(kSquad, 3);
  EXPECT_EQ(CheckJoin(1, nullptr, unit), JOIN_NO_UNIT);
  EXPECT_EQ(CheckJoin(1, unit, unit), JOIN_WITH_ITSELF);
  // Without a second unit the answer rests on the first unit alone, so a null here is not an
  // error, unlike a null first unit.
  EXPECT_EQ(CheckJoin(1, unit, nullptr), JOIN_ALLOWED);
}

TEST_F(UnitOrganisation, DistanceCountsOnlyAfterSetUpWithoutUmpireTools) {
  UnitRecord* unit = Divisible(kSquad, 3);
  // 400 across and 400 down make a squared distance of 320000 against 10000, so these units can
  // join only where the distance is not counted.
  UnitRecord* other = Divisible(kSquad, 2, 900, 900);
  EXPECT_EQ(CheckJoin(0, unit, other), JOIN_TOO_FAR);
  g_umpireTools = 1;
  EXPECT_EQ(CheckJoin(0, unit, other), JOIN_ALLOWED);
  // The tools go off again before the turn becomes 0, so each exemption is shown by itself.
  g_umpireTools = 0;
  g_turn = 0;
  EXPECT_EQ(CheckJoin(0, unit, other), JOIN_ALLOWED);
}

TEST_F(UnitOrganisation, NetworkPinsKeepUnitsApart) {
  g_gameMode = MODE_NETWORK;
  g_ownPin = 5;
  UnitRecord* unit = Divisible(kSquad, 3);
  UnitRecord* other = Divisible(kSquad, 2);
  unit->pin = 5;
  other->pin = 6;
  EXPECT_EQ(CheckJoin(1, unit, other), JOIN_OTHER_REFUSED);
  // The first unit no longer carries the player's own PIN, and the answer is the same as for no
  // unit at all.
  unit->pin = 6;
  EXPECT_EQ(CheckJoin(1, unit, other), JOIN_NO_UNIT);
  // Both units have PIN 6 by now, so this shows the umpire seat lifting the check against
  // g_ownPin; it says nothing about two units with unequal PINs.
  g_umpireSeat = 1;
  EXPECT_EQ(CheckJoin(1, unit, other), JOIN_ALLOWED);
}

TEST_F(UnitOrganisation, JoinOfTenAndThreeKeepsEveryTotal) {
  UnitRecord* unit = Divisible(kSquad, 10);
  UnitRecord* other = Divisible(kSquad, 3, 520, 520);
  const int people = unit->personnel + other->personnel;
  // Worked out before the join, because the merge adds to the unit's own record.
  const int slot1 = unit->ammunition[1] + 7;
  unit->ammunition[1] += 0;
  // 100 over 3 elements is 33 each with 1 left, so a transfer by whole shares would fall short of
  // 51 + 100 = 151.
  other->ammunition[0] = 100;  // odd against 3 elements
  other->ammunition[1] = 7;
  unit->ammunition[0] = 51;
  ASSERT_EQ(CheckJoin(1, unit, other), JOIN_ALLOWED);
  EXPECT_EQ(JoinTwoUnits(unit, other), 0);
  EXPECT_EQ(unit->elements, 13);
  EXPECT_EQ(other->elements, 0);
  EXPECT_EQ(unit->personnel, people);
  EXPECT_EQ(unit->ammunition[0], 151);
  EXPECT_EQ(unit->ammunition[1], slot1);
  EXPECT_EQ(other->position.h, -999);  // out of play, freed by the purge
  PurgeRemovedUnits(FORCE_BLUE);
  EXPECT_EQ(CountUnits(FORCE_BLUE), 1);
  // With no second unit the join returns 1 instead of 0.
  EXPECT_EQ(JoinTwoUnits(unit, nullptr), 1);
}

TEST_F(UnitOrganisation, MergeStopsAtFifteenElements) {
  UnitRecord* unit = Divisible(kSquad, 12);
  UnitRecord* other = Divisible(kSquad, 5);
  other->ammunition[0] = 50;
  // The picking path refuses with its message; the selection walk merges up to 15.
  EXPECT_EQ(CheckJoin(1, unit, other), JOIN_TOO_LARGE);
  // The first argument decides whether 12 + 5 = 17 is refused: 1 applies the limit to the sum, 0
  // leaves it to the merge.
  EXPECT_EQ(CheckJoin(0, unit, other), JOIN_ALLOWED);
  const int rounds = unit->ammunition[0] + other->ammunition[0];
  // Three elements move to fill the unit to 15 and two stay behind, so the other unit remains in
  // play.
  JoinTwoUnits(unit, other);
  EXPECT_EQ(unit->elements, 15);
  EXPECT_EQ(other->elements, 2);
  EXPECT_EQ(unit->ammunition[0] + other->ammunition[0], rounds);
  EXPECT_NE(other->position.h, -999);
}

TEST_F(UnitOrganisation, JoinedCarrierTakesTheOthersPassengers) {
  UnitRecord* apc = Divisible(kApc, 1);
  UnitRecord* other = Divisible(kApc, 1);
  UnitRecord* squad = Place(FORCE_BLUE, kSquad, 1);
  ASSERT_EQ(LoadUnitIntoTransport(other, squad, 0, 0), 0);
  // The emptied carrier is freed at the next purge, so the squad's carrier pointer must move to
  // the surviving unit or it would dangle.
  JoinTwoUnits(apc, other);
  EXPECT_EQ(apc->elements, 2);
  EXPECT_EQ(squad->carrier, apc);
}

}  // namespace
