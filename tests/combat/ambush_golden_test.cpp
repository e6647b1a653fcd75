// Golden phases of reactions and blasts: a column of carriers with infantry aboard driving into
// an ambush, each carrier reacting by its standing procedure; a charge going off in a town
// beside a bridge while a bomb squad works on a second one; and the ambush played on every seat.
#include <cstdio>
#include <string>

#include "combat/blasts.h"
#include "gamedata/order_queue.h"
#include "golden_phase.h"

namespace {

using golden_phase::GoldenPhase;
using golden_phase::Place;
using golden_phase::Situation;

constexpr int kIfv = 1002;         // tracked carrier with smoke dischargers, 61 km/h
constexpr int kApc = 1003;         // tracked carrier, amphibious
constexpr int kSquad = 1004;       // foot, 9 men
constexpr int kT72 = 1038;         // enemy tank
constexpr int kRifles = 1041;      // enemy infantry squad
constexpr int kBmp = 1039;         // enemy carrier
constexpr int kCharge = 1455;      // a portable bomb
constexpr int kDemolition = 1548;  // a demolition charge
constexpr int kBombSquad = 1508;   // disarms bombs

void Board(UnitRecord* p, UnitRecord* c) {
  p->carrier = c;
  p->carryState |= CARRY_CARRIED;
  p->state = UNIT_OFF_MAP;
  p->position = PackedPoint{50, -3000};
  c->carryState |= CARRY_CARRYING;
  c->load = int16_t(c->load + p->personnel);
}

UnitRecord* FindType(int typeId) {
  for (int f = 1; f < FORCE_SLOTS; ++f)
    for (UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next)
      if (u->typeId == typeId) return u;
  return nullptr;
}

// Three carriers, a squad in each, drive east down a road past woods where two enemy squads wait
// close to the road. Every carrier stops, pops smoke and unloads when fired on; the second
// reverses with smoke when hit first; the last also stops when it spots the enemy.
const Situation kAmbush{
    {std::string(60, '.'), std::string(60, '.'), std::string(60, '='),
     std::string(25, '.') + std::string(10, 'W') + std::string(25, '.'),
     std::string(25, '.') + std::string(10, 'W') + std::string(25, '.'), std::string(60, '.')},
    [] {
      const int kinds[3] = {kIfv, kIfv, kApc};
      const uint16_t word0[3] = {0x0008 | 0x0040, 0x0008 | 0x0040, 0x0008 | 0x0040 | 0x1000};
      const uint16_t word1[3] = {0, 0x0010, 0};
      for (int i = 0; i < 3; ++i) {
        UnitRecord* c = Place(FORCE_BLUE, kinds[i], 1, 95 - 12 * i, 25);
        c->posture = POSTURE_MOVING;
        c->facing = 2;
        c->sop.word0 = word0[i];
        c->sop.word1 = word1[i];
        AddMoveOrder(1, c, ORDER_MOVE, PackedPoint{25, 590}, 0);
        UnitRecord* squad = Place(FORCE_BLUE, kSquad, 1, 95 - 12 * i, 25);
        Board(squad, c);
      }
      for (int h : {270, 300}) {
        UnitRecord* ambusher = Place(FORCE_RED, kRifles, 1, h, 38);
        ambusher->facing = 0;
      }
    },
    2};

// A charge of 150 m radius on a bridge in a town goes off as the phase opens: the bridge and the
// carrier on it with its squad, a dug-in squad and enemy vehicles at several distances. Away
// from it a bomb squad works on a demolition charge.
const Situation kChargeInTown{
    {std::string(8, '.') + std::string(12, 'T') + "~" + std::string(12, 'T') + std::string(7, '.'),
     std::string(8, '.') + std::string(12, 'T') + "~" + std::string(12, 'T') + std::string(7, '.'),
     std::string(8, '.') + std::string(12, 'T') + "~" + std::string(12, 'T') + std::string(7, '.'),
     std::string(8, '.') + std::string(12, 'T') + "~" + std::string(12, 'T') + std::string(7, '.'),
     std::string(40, '.')},
    [] {
      BridgeRecord* bridge = saves_test::AppendNew(g_bridges);
      bridge->point = PackedPoint{15, 205};
      bridge->rect = ShortRect{8, 198, 23, 213};
      bridge->capacity = 60000;
      UnitRecord* charge = Place(FORCE_RED, kCharge, 1, 205, 15);
      charge->itemValue = 150;
      UnitRecord* apc = Place(FORCE_BLUE, kApc, 1, 207, 15);
      apc->flags4 &= uint16_t(~FLAGS4_AMPHIBIOUS);
      UnitRecord* riders = Place(FORCE_BLUE, kSquad, 1, 207, 15);
      Board(riders, apc);
      // 63 m dug in on the bank (counts as hard cover), 111 m in the open, a tank at 58 m, a
      // carrier at 141 m beyond the reach of its armour class.
      UnitRecord* dugIn = Place(FORCE_BLUE, kSquad, 1, 199, 17);
      dugIn->posture = POSTURE_DUG_IN;
      Place(FORCE_BLUE, kSquad, 1, 215, 10);
      Place(FORCE_RED, kT72, 1, 210, 18);
      Place(FORCE_RED, kBmp, 1, 195, 5);
      UnitRecord* demolition = Place(FORCE_RED, kDemolition, 1, 40, 45);
      demolition->itemValue = 100;
      UnitRecord* sappers = Place(FORCE_BLUE, kBombSquad, 1, 40, 45);
      AddUnitOrder(sappers, ORDER_DISARM_BOMB, 0, 40, 45);
    },
    1,
    [] { DetonateCharge(FindType(kCharge), nullptr); }};

class AmbushGolden : public GoldenPhase {};

TEST_F(AmbushGolden, AColumnOfCarriersReactsToAnAmbush) {
  ExpectGolden("ambush", Play(kAmbush));
}

TEST_F(AmbushGolden, AChargeGoesOffInATown) {
  ExpectGolden("charge_in_town", Play(kChargeInTown));
}

// A game saved before every unit type had its size class holds units of class 0, which keep it:
// a unit carries its own flags. Such a save loads and plays the phase the game now plays, the
// size class (which only says who may split and join) aside.
TEST_F(AmbushGolden, ASaveMadeBeforeTheSizeClassesPlaysTheSamePhase) {
  const auto classless = [](const UnitRecord& u) { return (u.flags2 & FLAGS2_SIZE_CLASS) == 0; };
  for (const Situation* s : {&kAmbush, &kChargeInTown}) {
    Situation before = *s;
    before.build = [build = s->build] {
      build();
      for (int f = 1; f < FORCE_SLOTS; ++f)
        for (UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next)
          u->flags2 = uint16_t(u->flags2 & ~FLAGS2_SIZE_CLASS);
    };
    std::string now = Play(*s);
    int classed = 0;
    for (int f = 1; f < FORCE_SLOTS; ++f)
      for (const UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next)
        classed += classless(*u) ? 0 : 1;
    EXPECT_GT(classed, 0) << "today's units have their classes";
    const std::string old = Play(before);
    for (int f = 1; f < FORCE_SLOTS; ++f)
      for (const UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next)
        EXPECT_TRUE(classless(*u)) << "a saved unit keeps its own class, unit " << u->unitId;
    // The dumps differ only in the flag word's two size bits.
    for (size_t at = 0; (at = now.find(" flags ", at)) != std::string::npos; at += 7) {
      const size_t word = at + 12;  // the second of the four flag words
      const unsigned flags2 = unsigned(std::stoul(now.substr(word, 4), nullptr, 16));
      char bare[5];
      std::snprintf(bare, sizeof bare, "%04x", flags2 & ~unsigned(FLAGS2_SIZE_CLASS));
      now.replace(word, 4, bare);
    }
    EXPECT_EQ(old, now);
  }
  ResetGame();
}

TEST_F(AmbushGolden, EverySeatPlaysTheSameAmbush) {
  const auto hotSeat = [](int force) {
    return [force] {
      g_gameMode = MODE_HOT_SEAT;
      g_ownForce = int16_t(force);
    };
  };
  const std::string blue = Play(kAmbush, hotSeat(FORCE_BLUE));
  EXPECT_EQ(Play(kAmbush, hotSeat(FORCE_RED)), blue) << "Red's seat";
  // A team game makes no random support arrivals, so its seats are compared with each other.
  const auto teamPlayer = [](int force, int pin) {
    return [force, pin] {
      g_gameMode = MODE_NETWORK | MODE_TEAMS_NETWORK;
      g_ownPin = uint8_t(pin);
      g_ownForce = int16_t(force);
      g_isClient = 1;
      g_friendlyFog = 1;
    };
  };
  EXPECT_EQ(Play(kAmbush, teamPlayer(FORCE_BLUE, 3)), Play(kAmbush, teamPlayer(FORCE_RED, 4)))
      << "team players under friendly fog";
  EXPECT_EQ(Play(kChargeInTown, hotSeat(FORCE_RED)), Play(kChargeInTown, hotSeat(FORCE_BLUE)))
      << "the blast on both seats";
  ResetGame();
}

}  // namespace
