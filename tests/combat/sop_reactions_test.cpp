// Standing-procedure reactions: which event wins in a step, once per phase, smoke and its
// charges, unloading where passengers can get off, and withdrawing inside the map.
#include "combat/sop_reactions.h"

#include "combat/smoke_clouds.h"
#include "fire_fixture.h"
#include "gamedata/order_queue.h"

using namespace fire;

namespace {

// SOP bits by field (word, bit), as the orders windows set them.
constexpr uint16_t kFiredOnStop = 0x0004, kFiredOnStopSmoke = 0x0008, kFiredOnReverse = 0x0010,
                   kFiredOnUnload = 0x0040;
constexpr uint16_t kFireStop = 0x0080, kFireUnload = 0x0800;
constexpr uint16_t kSpotStop = 0x1000, kSpotReverseSmoke = 0x8000;
// The three hit choices and the spotted field's Unload are bits of word 1, while the fired-on,
// fire and other spotted choices above are bits of word 0. The same value means different things
// in the two words: 0x0004 is kFiredOnStop in word 0 and kHitStopSmoke in word 1.
constexpr uint16_t kHitStop = 0x0002, kHitStopSmoke = 0x0004, kHitUnload = 0x0020,
                   kSpotUnload = 0x0001;
// A bit of word 1, outside the 0x03C0 mask that the first test uses for the event marks.
constexpr uint16_t kSmokePopped = 0x1000;

class SopTest : public FireFixture {
 protected:
  // The base set-up runs first so that it cannot overwrite these speeds.
  void SetUp() override {
    FireFixture::SetUp();
    for (int id : {kTank, kCarrier, kSquad}) T(id).speed = 10.0f;
  }
  // Starts the unit in the moving posture, so that a halt shows as a change, and gives every event
  // field the same reverse distance; a test that needs another overwrites its own entry.
  static UnitRecord* Mover(int type, int h, int v) {
    UnitRecord* u = Place(FORCE_BLUE, type, 1, h, v);
    u->posture = POSTURE_MOVING;
    for (int16_t& d : u->sop.reverseDistance) d = SOP_DEFAULT_REVERSE_M;
    return u;
  }
  // Plays one step with exactly these events. The three flag words are overwritten whole, so a
  // flag set by hand before the call is lost. Posture and order count are reset, so whatever the
  // caller finds afterwards comes from this step alone. The SOP words, smoke charges and cooldown
  // carry over, which makes a second call a later step of the same phase.
  static void Step(UnitRecord* u, bool hit, bool firedOn, bool fired, bool contact) {
    u->flags4 = uint16_t((hit ? FLAGS4_HIT : 0) | (contact ? FLAGS4_CONTACT : 0));
    u->flags3 = firedOn ? FLAGS3_FIRED_ON : 0;
    u->flags1 = fired ? FLAGS1_FIRED : 0;
    u->posture = POSTURE_MOVING;
    u->orderCount = 0;
    RunUnitSopReactions(u);
  }
  static int Clouds() {
    int n = 0;
    for (SmokeCloud* c = g_smokeClouds; c != nullptr; c = c->next) ++n;
    return n;
  }
};

TEST_F(SopTest, TheFirstEventThatAppliesWinsAndEachEventRunsOncePerPhase) {
  struct Case {
    const char* what;
    bool hit, firedOn, fired, contact;
    uint16_t word0, word1;
    bool stops, reverses;
    uint16_t handled;
  } cases[] = {
      // Hit and fired on: only the hit choice runs; "If fired on" stays for a later step.
      {"hit first", true, true, false, false, kFiredOnReverse, kHitStop, true, false, SOP_MARK_HIT},
      {"fired on", false, true, false, false, kFiredOnReverse, 0, false, true, SOP_MARK_FIRED_ON},
      // A field with no choice is still handled, and the next event gets its turn.
      {"fire then spot", false, false, true, true, kSpotStop, 0, true, false,
       SOP_MARK_FIRED | SOP_MARK_SPOTTED},
      {"fire only", false, false, true, true, kFireStop | kSpotReverseSmoke, 0, true, false,
       SOP_MARK_FIRED},
      {"nothing happened", false, false, false, false, kFiredOnStop | kFireStop, kHitStop, false,
       false, 0},
  };
  for (const Case& c : cases) {
    UnitRecord* u = Mover(kTank, 300, 200);
    u->sop.word0 = c.word0;
    u->sop.word1 = c.word1;
    Step(u, c.hit, c.firedOn, c.fired, c.contact);
    EXPECT_EQ(u->posture == POSTURE_HALTED, c.stops) << c.what;
    // Orders count from index 1. A withdrawal queues two of them, the reverse move and a halt,
    // hence the count of 2.
    EXPECT_EQ(u->orderCount == 2 && u->orders[1].kind == ORDER_MOVE_REVERSE, c.reverses) << c.what;
    // The mask keeps bits 6 to 9. It drops the choice bits, such as kHitStop, and also the mark
    // for a reverse already made, which the "fired on" case would otherwise show.
    EXPECT_EQ(u->sop.word1 & 0x03C0, c.handled) << c.what;
    // The events already handled, again in the phase, change nothing.
    const uint16_t handled = u->sop.word1;
    // Only the events already marked are repeated. In "hit first" the fired-on event is still open
    // and would reverse the unit if it were sent again. Step puts the posture back to moving, so a
    // stop that ran twice would show as a halt.
    Step(u, c.handled & SOP_MARK_HIT, c.handled & SOP_MARK_FIRED_ON, c.handled & SOP_MARK_FIRED,
         c.handled & SOP_MARK_SPOTTED);
    EXPECT_EQ(u->posture, POSTURE_MOVING) << c.what;
    EXPECT_EQ(u->orderCount, 0) << c.what;
    EXPECT_EQ(u->sop.word1, handled) << c.what;
  }
}

// The hit takes the first step and leaves the fired-on event unmarked, so the same event still has
// its reaction to give once the hit flag is gone.
TEST_F(SopTest, FiredOnChoiceWaitsForTheNextStepAfterAHit) {
  UnitRecord* u = Mover(kTank, 300, 200);
  u->sop.word0 = kFiredOnReverse;
  u->sop.word1 = kHitStop;
  Step(u, true, true, false, false);
  EXPECT_EQ(u->posture, POSTURE_HALTED);
  Step(u, false, true, false, false);
  // Step emptied the queue, so both orders come from the second step. The assertion ends the test
  // before orders[1] is read from a queue that was not filled.
  ASSERT_EQ(u->orderCount, 2);
  EXPECT_EQ(u->orders[1].kind, ORDER_MOVE_REVERSE);
  EXPECT_NE(u->sop.word1 & SOP_MARK_REVERSED, 0);
}

TEST_F(SopTest, StopAndPopSmokeUsesACharge) {
  UnitRecord* u = Mover(kTank, 300, 200);
  u->sop.word0 = kFiredOnStopSmoke;
  u->smokeCharges = 2;
  Step(u, false, true, false, false);
  EXPECT_EQ(u->posture, POSTURE_HALTED);
  EXPECT_EQ(u->smokeCharges, 1);
  EXPECT_EQ(u->smokeCooldown, 120);
  EXPECT_NE(u->sop.word1 & kSmokePopped, 0);
  EXPECT_EQ(u->sop.word0, kFiredOnStopSmoke);  // a charge is left: the choice stays
  ASSERT_EQ(Clouds(), 1);
  // 200 m square at 10 m a map unit: 20 units, two cells each way round the unit.
  EXPECT_EQ(g_smokeClouds->rect.right - g_smokeClouds->rect.left, 20);
  // The life is checked as a range, 90 to 149 on top of a base of 100, so the test does not depend
  // on one exact value.
  EXPECT_GE(g_smokeClouds->expiry, 100 + 90);
  EXPECT_LT(g_smokeClouds->expiry, 100 + 150);
  EXPECT_NE(std::find(shown.log.begin(), shown.log.end(), "sound 19475"), shown.log.end());

  // Hit later in the phase with Stop & Pop Smoke: it stops again but pops no second cloud.
  u->sop.word1 |= kHitStopSmoke;
  // With the cooldown cleared and a charge left, the mark from the first cloud is what remains to
  // hold back a second one in this phase.
  u->smokeCooldown = 0;
  Step(u, true, false, false, false);
  EXPECT_EQ(u->posture, POSTURE_HALTED);
  EXPECT_EQ(Clouds(), 1);
  EXPECT_EQ(u->smokeCharges, 1);
}

TEST_F(SopTest, StopSendsAFlyingHelicopterToNapOfTheEarthAndLeavesItMoving) {
  // Every aircraft holds the moving posture; Stop halts ground units only.
  for (const uint16_t choice : {kFiredOnStop, kFiredOnStopSmoke}) {
    SCOPED_TRACE(choice);
    UnitRecord* heli = Mover(kHelicopter, 300, 200);
    // Starts in another altitude state, so that ALTITUDE_NOE below can be put down to the
    // reaction.
    SetAltitudeState(heli, 2);
    heli->sop.word0 = choice;
    heli->smokeCharges = 1;
    Step(heli, false, true, false, false);
    EXPECT_EQ(heli->posture, POSTURE_MOVING);
    EXPECT_EQ(heli->altitude, ALTITUDE_NOE);
    // The descent is made at once and is not queued as an order.
    EXPECT_EQ(heli->orderCount, 0);
  }
}

TEST_F(SopTest, NoChargeStillStopsAndTheLastChargeClearsTheSmokeChoices) {
  // The charge count stays as Place leaves it; the expected absence of clouds rests on that being
  // zero.
  UnitRecord* empty = Mover(kTank, 300, 200);
  empty->sop.word0 = kFiredOnStopSmoke;
  Step(empty, false, true, false, false);
  EXPECT_EQ(empty->posture, POSTURE_HALTED);
  EXPECT_EQ(Clouds(), 0);

  UnitRecord* last = Mover(kTank, 100, 100);
  last->smokeCharges = 1;
  // Six smoke choices of word 0 and two of word 1 are set beside plain Stop and Unload choices.
  // Spending the last charge must clear the eight and keep the others.
  last->sop.word0 = kFiredOnStopSmoke | 0x0020 | 0x0100 | 0x0400 | 0x2000 | kSpotReverseSmoke |
                    kFiredOnStop | kFiredOnUnload;
  last->sop.word1 = 0x0004 | 0x0010 | kHitStop;
  // Called directly rather than through Step, so the words change through the smoke alone and no
  // event mark gets into the comparison.
  PopSmoke(last);
  EXPECT_EQ(last->smokeCharges, 0);
  EXPECT_EQ(last->sop.word0, kFiredOnStop | kFiredOnUnload);
  EXPECT_EQ(last->sop.word1, kHitStop);
}

TEST_F(SopTest, TheSmokeGeneratorUsesNoChargeAndHasNoCooldown) {
  UnitRecord* u = Mover(kTruck, 300, 200);
  // Only the type id changes, after placing; the record keeps what Place gave it as a truck.
  u->typeId = TYPE_SMOKE_GENERATOR;
  u->smokeCharges = 1;
  // PopSmokeIfReady answers to the cooldown, so three clouds from three calls in a row show that
  // none was started.
  for (int i = 0; i < 3; ++i) {
    PopSmokeIfReady(u);
    EXPECT_EQ(u->smokeCharges, 1);
    EXPECT_EQ(u->smokeCooldown, 0);
  }
  ASSERT_EQ(Clouds(), 3);
  for (SmokeCloud* c = g_smokeClouds; c != nullptr; c = c->next) {
    EXPECT_GE(c->expiry, 100 + 420);
    EXPECT_LT(c->expiry, 100 + 480);
  }
  EXPECT_EQ(std::find(shown.log.begin(), shown.log.end(), "sound 19475"), shown.log.end());
}

TEST_F(SopTest, UnloadOnlyWherePassengersCanGetOff) {
  // Columns 0..9 dry land, 10..19 water; a bridge at column 30 over more water.
  std::vector<std::string> rows(40, std::string(60, '.'));
  for (std::string& row : rows) row.replace(10, 10, std::string(10, '~'));
  for (std::string& row : rows) row.replace(30, 1, "~");
  sketch::DrawTerrain(rows);
  // The bridge rectangle spans v 190 to 212 and h 297 to 313, so a carrier at (305, 200) stands on
  // it. With cells of 10 units, h 305 falls in column 30, which is water without the bridge.
  g_bridges = new BridgeRecord{};
  g_bridges->point = PackedPoint{200, 305};
  g_bridges->rect = ShortRect{190, 297, 212, 313};
  g_bridges->capacity = 1000;  // a squad's type weighs nothing, a towed gun 3000

  struct Case {
    const char* what;
    int h;
    int passengerType;
    bool unloads;
  } cases[] = {
      {"land", 50, kSquad, true},
      {"water", 150, kSquad, false},
      {"bridge holds the squad", 305, kSquad, true},
      {"bridge too weak", 305, kTowedGun, false},
  };
  for (const Case& c : cases) {
    UnitRecord* carrier = Mover(kCarrier, c.h, 200);
    UnitRecord* p = Place(FORCE_BLUE, c.passengerType, 1, c.h, 200);
    p->personnel = 2;
    Board(p, carrier);
    // All four fields get Unload although only the fired-on event happens, so that the check below
    // can see the other three cleared as well.
    carrier->sop.word0 = kFiredOnUnload | kFireUnload;
    carrier->sop.word1 = kHitUnload | kSpotUnload;
    Step(carrier, false, true, false, false);
    EXPECT_EQ((p->carryState & CARRY_CARRIED) == 0, c.unloads) << c.what;
    EXPECT_EQ(p->state == UNIT_ON_MAP, c.unloads) << c.what;
    EXPECT_EQ((carrier->sop.word1 & SOP_MARK_UNLOADED) != 0, c.unloads) << c.what;
    // Unloading clears all four Unload choices; a refusal keeps them.
    EXPECT_EQ(carrier->sop.word0 == 0 && (carrier->sop.word1 & 0x0021) == 0, c.unloads) << c.what;
  }
}

// Facing 0 looks towards smaller v and the values run clockwise in eighths, so backing off from 0
// adds to v. On a diagonal both axes move the full 20 units: facing 1 goes from (300, 200) to h
// 280, v 220.
TEST_F(SopTest, WithdrawPointBacksAwayFromTheFacingAndStaysInsideTheMap) {
  // Map 600 x 400; 200 m is 20 map units.
  struct Case {
    int facing, h, v;
    PackedPoint expected;  // v, h
  } cases[] = {
      {0, 300, 200, {220, 300}}, {1, 300, 200, {220, 280}},
      {2, 300, 200, {200, 280}}, {3, 300, 200, {180, 280}},
      {4, 300, 200, {180, 300}}, {5, 300, 200, {180, 320}},
      {6, 300, 200, {200, 320}}, {7, 300, 200, {220, 320}},
      {0, 300, 390, {399, 300}},  // one map unit inside the bottom edge
      {4, 5, 10, {1, 5}},        {2, 10, 100, {100, 1}},
      {7, 590, 385, {399, 599}},
  };
  for (const Case& c : cases) {
    UnitRecord* u = Mover(kTank, c.h, c.v);
    u->facing = uint8_t(c.facing);
    // Each axis is held between 1 and the map size less 1. Facing 7 from h 590, v 385 would reach
    // 610 and 405, and ends at 599 and 399.
    const PackedPoint p = WithdrawPoint(u, 200);
    EXPECT_EQ(p.v, c.expected.v) << c.facing << " " << c.h << "," << c.v;
    EXPECT_EQ(p.h, c.expected.h) << c.facing << " " << c.h << "," << c.v;
  }
}

TEST_F(SopTest, ReverseUsesTheFieldsDistanceForPlayersAndTheTaskForTheComputer) {
  UnitRecord* player = Mover(kTank, 300, 200);
  // Fields are numbered from 1 and the distances from 0, hence the - 1. At 10 m a unit, 50 m moves
  // v from 200 to 205.
  player->sop.reverseDistance[SOP_FIELD_FIRED - 1] = 50;
  // Neither of the values expected below, so an output that is never written fails the test.
  int out = -1;
  SopWithdraw(player, SOP_FIELD_FIRED, &out);
  EXPECT_EQ(out, 0);
  ASSERT_EQ(player->orderCount, 2);
  EXPECT_EQ(player->orders[1].kind, ORDER_MOVE_REVERSE);
  EXPECT_EQ(player->orders[1].v, 205);
  EXPECT_EQ(player->orders[2].kind, ORDER_HALT);

  g_computerOpponent = 1;
  g_computerForce = FORCE_RED;
  UnitRecord* hold = Place(FORCE_RED, kTank, 1, 300, 100);
  // With task 33 the unit backs off 30 units, from v 100 to 130, and halts there. The other unit,
  // whose task is not set here, backs off 10 and then has a move back to its starting v of 150
  // before the halt.
  hold->taskCode = 33;
  UnitRecord* other = Place(FORCE_RED, kTank, 1, 300, 150);
  SopWithdraw(hold, SOP_FIELD_FIRED_ON, &out);
  EXPECT_EQ(out, 1);
  ASSERT_EQ(hold->orderCount, 2);
  EXPECT_EQ(hold->orders[1].v, 130);
  EXPECT_EQ(hold->orders[2].kind, ORDER_HALT);
  SopWithdraw(other, SOP_FIELD_FIRED_ON, &out);
  ASSERT_EQ(other->orderCount, 3);
  EXPECT_EQ(other->orders[1].v, 160);
  EXPECT_EQ(other->orders[2].kind, ORDER_MOVE);
  EXPECT_EQ(other->orders[2].v, 150);
  EXPECT_EQ(other->orders[3].kind, ORDER_HALT);
  for (UnitRecord* u : {hold, other}) {
    EXPECT_EQ(u->posture, POSTURE_MOVING);
    EXPECT_EQ(u->sop.word0 & (0x0010 | 0x0200), 0x0010 | 0x0200);
  }
}

}  // namespace
