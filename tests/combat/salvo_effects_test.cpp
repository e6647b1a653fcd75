// One salvo: its sheaf and bursts, the damage tables, what it does to vehicles, personnel,
// helicopters and riders in its effects square, what smoke and adjusting rounds leave alone, and
// the bridges it may bring down.
#include "combat/salvo_effects.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "artillery_fixture.h"
#include "combat/air_strikes.h"
#include "combat/blasts.h"
#include "combat/fire_resolution.h"
#include "combat/line_of_sight.h"
#include "combat/salvo_words.h"
#include "combat/visibility.h"
#include "toolbox/resources.h"

using namespace arty;
using fire::kCarrier;
using fire::kHelicopter;
using fire::kSquad;
using fire::kTank;

namespace {

// Records the salvo's own frames besides what the fire tests record.
class SalvoRecorder : public fire::Recorder {
 public:
  void SalvoBurstFrame(int smoke, int frame, PackedPoint) override {
    Note("salvo %d %d", smoke, frame);
  }
};

class SalvoTest : public ArtilleryFixture {
 protected:
  SalvoRecorder salvo;
  void SetUp() override {
    ArtilleryFixture::SetUp();
    SetFirePresenter(&salvo);
  }
  int Count(const std::string& prefix) const {
    int n = 0;
    for (const std::string& s : salvo.log) n += s.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }
  // A battery whose salvo lands exactly on the point.
  static ArtilleryRecord* Aimed(PackedPoint at, int code = ARTY_HE) {
    ArtilleryRecord* r = Battery(FORCE_RED, at, code);
    r->aimPoint = at;
    return r;
  }
};

TEST_F(SalvoTest, SheafSideAndBurstsOfABattery) {
  struct Case {
    const char* name;
    int code, elements, metresPerUnit;
    int side, bursts;
  } cases[] = {
      {"off-map battery", ARTY_HE, 0, 10, 21, 18},
      {"its smoke, four times the area", ARTY_SMOKE, 0, 10, 42, 18},
      {"at 20 m a map unit", ARTY_HE, 0, 20, 10, 18},
      {"a gun of three elements", ARTY_HE, 3, 10, 15, 9},
  };
  for (const Case& c : cases) {
    g_metersPerUnit = c.metresPerUnit;
    ArtilleryRecord* r = Aimed(At(300, 200), c.code);
    UnitRecord* gun = nullptr;
    if (c.elements != 0) {
      gun = Place(FORCE_RED, kTank, c.elements, 50, 50);
      r->unit = gun;
    }
    const SalvoDescription d = DescribeSalvo(*r);
    EXPECT_EQ(d.sheafWidth, c.side) << c.name;
    EXPECT_EQ(d.sheafDepth, c.side) << c.name;
    EXPECT_EQ(d.bursts, c.bursts) << c.name;
    EXPECT_EQ(d.corners[0].h, 300 - c.side / 2) << c.name;
    EXPECT_EQ(d.corners[2].v, 200 + c.side / 2) << c.name;
  }
  g_metersPerUnit = 10;
}

TEST_F(SalvoTest, BurstsStayInTheSheaf) {
  SalvoDescription d{};
  d.centre = At(300, 200);
  d.sheafWidth = d.sheafDepth = 42;
  PackedPoint points[59];
  for (int n = 1; n <= 59; ++n) {
    ASSERT_EQ(LayoutSalvoBursts(d, n, points), n);
    for (int i = 0; i < n; ++i) {
      ASSERT_LE(std::abs(points[i].h - 300), 21) << n << " bursts, burst " << i;
      ASSERT_LE(std::abs(points[i].v - 200), 21) << n << " bursts, burst " << i;
    }
  }
  EXPECT_EQ(LayoutSalvoBursts(d, 80, points), 59);

  // Three bursts: one above the centre, two below either side; a quarter of the side apart.
  LayoutSalvoBursts(d, 3, points);
  EXPECT_TRUE(PointsEqual(points[0], At(300, 190)));
  EXPECT_TRUE(PointsEqual(points[1], At(290, 210)));
  EXPECT_TRUE(PointsEqual(points[2], At(310, 210)));
  // Twelve: a 3 x 4 grid, row by row from the top left.
  LayoutSalvoBursts(d, 12, points);
  EXPECT_TRUE(PointsEqual(points[0], At(279 + 7, 179 + 5)));
  EXPECT_TRUE(PointsEqual(points[11], At(279 + 28 + 7, 179 + 30 + 5)));
}

TEST_F(SalvoTest, BurstPicksShowEachBurstOnce) {
  bool shown[18] = {};
  for (int i = 0; i < 18; ++i) {
    const int pick = PickNextBurst(shown, 18);
    ASSERT_FALSE(shown[pick]);
    shown[pick] = true;
  }
  // With one left the random picks give up after 500 tries and take it in order.
  bool last[4] = {true, true, false, true};
  FixRandom(0);
  EXPECT_EQ(PickNextBurst(last, 4), 2);
  EXPECT_EQ(g_gameRandomIndex, 500 % kGameRandomTableSize);
}

TEST_F(SalvoTest, ImpactAnimation) {
  struct Case {
    const char* name;
    int code, bursts;
    int frames, smokeFrames, sound;
  } cases[] = {
      {"effect fire in groups of four", ARTY_HE, 18, 18 * 6, 0, 19000},
      {"three bursts together", ARTY_HE, 3, 3 * 6, 0, 19000},
      {"smoke", ARTY_SMOKE, 6, 0, 6 * 6, 19000},
      {"one adjusting round", 11, 18, 6, 0, 19001},
  };
  for (const Case& c : cases) {
    salvo.log.clear();
    SalvoDescription d{};
    d.centre = At(300, 200);
    d.sheafWidth = d.sheafDepth = 21;
    d.bursts = c.bursts;
    d.missionCode = c.code;
    d.impactSound = 19000;
    AnimateSalvoImpacts(d, 0);
    EXPECT_EQ(Count("salvo 0"), c.frames) << c.name;
    EXPECT_EQ(Count("salvo 1"), c.smokeFrames) << c.name;
    EXPECT_EQ(Count("async " + std::to_string(c.sound)), 1) << c.name;
  }
}

TEST_F(SalvoTest, BurstPicksAreDrawnWithoutAPresenter) {
  SalvoDescription d{};
  d.centre = At(300, 200);
  d.sheafWidth = d.sheafDepth = 21;
  d.bursts = 18;
  d.missionCode = ARTY_HE;
  SeedGameRandom(7);
  AnimateSalvoImpacts(d, 0);
  const int16_t shownDraws = g_gameRandomIndex;
  SetFirePresenter(nullptr);
  SeedGameRandom(7);
  AnimateSalvoImpacts(d, 0);
  EXPECT_EQ(g_gameRandomIndex, shownDraws);
  EXPECT_GE(shownDraws, 18);
}

TEST_F(SalvoTest, DamageTables) {
  // Out-of-range table numbers read table 2 (vehicles) and 1 (personnel); classes outside 0..5
  // read the nearest row.
  EXPECT_EQ(VehicleDamageRow(0, 0).kill, 10);
  EXPECT_EQ(VehicleDamageRow(8, 2).suppress, 35);
  EXPECT_EQ(VehicleDamageRow(5, 1).kill, 70);
  EXPECT_EQ(VehicleDamageRow(3, 7).kill, 10);
  EXPECT_EQ(VehicleDamageRow(3, -1).kill, 60);
  EXPECT_EQ(PersonnelDamageRow(0, 3).threshold[5], 35);
  EXPECT_EQ(PersonnelDamageRow(7, 2).threshold[3], 5);
  for (int cover = 0; cover < 4; ++cover) {
    const SeverityRow row = PersonnelDamageRow(6, cover);
    EXPECT_EQ(SeverityOfRoll(row, 100), 0);
    for (int d = 1; d <= 100; ++d) {
      EXPECT_NE(SeverityOfRoll(row, d), 20) << "table 6 has no 20 % severity";
      EXPECT_NE(SeverityOfRoll(row, d), 10) << "table 6 has no 10 % severity";
    }
  }
  struct Case {
    int table, cover, d, severity;
  } cases[] = {{2, 3, 30, 80}, {2, 3, 31, 60}, {2, 3, 96, 0}, {2, 0, 75, 20}, {2, 0, 76, 10},
               {1, 3, 5, 30},  {1, 3, 6, 20},  {1, 0, 1, 20}, {4, 1, 1, 60}};
  for (const Case& c : cases)
    EXPECT_EQ(SeverityOfRoll(PersonnelDamageRow(c.table, c.cover), c.d), c.severity)
        << "table " << c.table << ", cover " << c.cover << ", roll " << c.d;
}

TEST_F(SalvoTest, EffectsSquareExcludesItsRightAndBottomEdges) {
  ArtilleryRecord* r = Aimed(At(300, 200));
  const ShortRect rect = SalvoEffectsRect(*r);
  EXPECT_EQ(rect.left, 290);
  EXPECT_EQ(rect.right, 310);
  UnitRecord* inside = Place(FORCE_BLUE, kCarrier, 1, 290, 190);
  UnitRecord* right = Place(FORCE_BLUE, kCarrier, 1, 310, 200);
  UnitRecord* below = Place(FORCE_BLUE, kCarrier, 1, 300, 210);
  FixRandom(99);
  ApplySalvoEffects(r, 0, 0);
  EXPECT_NE(inside->flags3 & FLAGS3_IN_BLAST, 0);
  EXPECT_EQ(right->flags3 & FLAGS3_IN_BLAST, 0);
  EXPECT_EQ(below->flags3 & FLAGS3_IN_BLAST, 0);
}

TEST_F(SalvoTest, VehicleRolls) {
  // HE vehicle table 2, class 0: kill 10 %, suppress 70 %.
  struct Case {
    const char* name;
    int entry;
    uint16_t extraClass;
    int halved;
    int pending, suppression, draws;
  } cases[] = {
      {"killed: one element lost each", 0, 0, 0, 0, 1, 4},  // 0 is not above 10: damage roll
      {"killed artillery loses without the second draw", 0, CLASS_INDIRECT_FIRE, 0, 2, 1, 2},
      {"suppressed", 50, 0, 0, 0, 1, 2},
      {"halved: 35 % suppresses no more at 51", 50, 0, 1, 0, 0, 2},
      {"untouched", 80, 0, 0, 0, 0, 2},
  };
  for (const Case& c : cases) {
    ArtilleryRecord* r = Aimed(At(300, 200));
    UnitRecord* u = Place(FORCE_BLUE, kCarrier, 2, 300, 200);
    u->classFlags |= c.extraClass;
    FixRandom(c.entry);
    const int affected = ArtilleryEffectOnUnit(r, u, c.halved);
    EXPECT_EQ(u->pendingLosses, c.pending) << c.name;
    EXPECT_EQ(u->suppression, c.suppression) << c.name;
    EXPECT_EQ(affected, c.suppression) << c.name;
    EXPECT_GE(g_gameRandomIndex, c.draws) << c.name;
    if (c.extraClass != 0) {
      EXPECT_EQ(g_gameRandomIndex, c.draws) << c.name;
    }
    u->state = UNIT_OFF_MAP;
  }
}

TEST_F(SalvoTest, EveryElementIsRolledAlsoAfterADamagedOneSplitsOff) {
  // Every draw 0: each element is killed by the roll, goes to the damage roll (0 is not above
  // 10) and is immobilised (0 is not above 50), which splits it off while the unit keeps more
  // than one.
  ArtilleryRecord* r = Aimed(At(300, 200));
  UnitRecord* u = Place(FORCE_BLUE, kCarrier, 4, 300, 200);
  FixRandom(0);
  EXPECT_EQ(ArtilleryEffectOnUnit(r, u, 0), 1);
  int units = 0, immobilised = 0;
  for (UnitRecord* p = g_forces[FORCE_BLUE].units; p != nullptr; p = p->next) {
    ++units;
    if ((p->flags2 & FLAGS2_IMMOBILIZED) != 0) immobilised += p->elements;
  }
  EXPECT_EQ(units, 4);
  EXPECT_EQ(immobilised, 4) << "all four elements were rolled for";
}

TEST_F(SalvoTest, PersonnelRollsByCover) {
  // HE personnel table 1: open and halted 5/10/35 for 30/20/10 %, woods 0/15/40.
  struct Case {
    const char* name;
    const char* terrain;
    int posture, entry, personnel;
  } cases[] = {
      {"open, halted, 30 %", ".", POSTURE_HALTED, 4, 6},
      {"open, halted, 10 %", ".", POSTURE_HALTED, 30, 8},
      {"open, halted, spared", ".", POSTURE_HALTED, 40, 9},
      {"open, moving, 20 %", ".", POSTURE_MOVING, 10, 7},
      {"woods, 20 %", "W", POSTURE_HALTED, 10, 7},
  };
  for (const Case& c : cases) {
    sketch::DrawTerrain(std::vector<std::string>(40, std::string(60, c.terrain[0])));
    ArtilleryRecord* r = Aimed(At(300, 200));
    UnitRecord* squad = Place(FORCE_BLUE, kSquad, 1, 300, 200);
    squad->posture = int16_t(c.posture);
    FixRandom(c.entry);
    EXPECT_EQ(ArtilleryEffectOnUnit(r, squad, 0), 1) << c.name;
    EXPECT_EQ(squad->personnel, c.personnel) << c.name;
    EXPECT_EQ(squad->suppression, 1) << c.name;
    squad->state = UNIT_OFF_MAP;
  }
}

TEST_F(SalvoTest, WhoTheSalvoPassesOver) {
  ArtilleryRecord* r = Aimed(At(300, 200));
  UnitRecord* high = Place(FORCE_BLUE, kHelicopter, 1, 300, 200);
  high->altitude = ALTITUDE_MEDIUM;
  UnitRecord* low = Place(FORCE_BLUE, kHelicopter, 1, 302, 200);
  low->altitude = ALTITUDE_NOE;
  UnitRecord* drone = Place(FORCE_BLUE, kCarrier, 1, 298, 200);
  drone->classFlags |= CLASS_UAV;
  UnitRecord* immune = Place(FORCE_BLUE, kTank, 1, 300, 198);
  T(kTank).vehicleClass = 99;
  FixRandom(2);  // 3: within the low helicopter's 3 % kill, then the damage roll
  ApplySalvoEffects(r, 0, 0);
  T(kTank).vehicleClass = 0;
  EXPECT_EQ(high->flags3 & FLAGS3_IN_BLAST, 0);
  EXPECT_EQ(drone->flags3 & FLAGS3_IN_BLAST, 0);
  EXPECT_NE(low->flags1 & FLAGS1_SPOTTED, 0);
  EXPECT_EQ(low->suppression, 1);
  EXPECT_EQ(immune->suppression, 0);
  EXPECT_EQ(immune->flags3 & FLAGS3_IN_BLAST, 0);
}

TEST_F(SalvoTest, SmokeAndAdjustingRoundsHurtNobody) {
  for (int code : {int(ARTY_SMOKE), 11, 13}) {
    ArtilleryRecord* r = Battery(FORCE_RED, At(300, 200), code);
    r->adjustLevel = 5;  // falls within 20 m
    UnitRecord* u = Place(FORCE_BLUE, kCarrier, 2, 300, 200);
    FixRandom(0);
    FireArtillerySalvo(FORCE_RED, r, 0, 1, 1);
    EXPECT_EQ(u->flags3 & FLAGS3_IN_BLAST, 0) << "code " << code;
    EXPECT_EQ(u->pendingLosses, 0) << "code " << code;
    EXPECT_EQ(r->salvosFired, 1) << "code " << code;
    u->state = UNIT_OFF_MAP;
  }
}

TEST_F(SalvoTest, EffectFireLosesElementsAtOnce) {
  ArtilleryRecord* r = Battery(FORCE_RED, At(300, 200));
  r->adjustLevel = 5;
  UnitRecord* u = Place(FORCE_BLUE, kCarrier, 3, 300, 200);
  u->classFlags |= CLASS_INDIRECT_FIRE;
  FixRandom(0);
  FireArtillerySalvo(FORCE_RED, r, 0, 1, 1);
  EXPECT_EQ(u->state, UNIT_OFF_MAP);  // every element killed, the losses applied
  EXPECT_EQ(r->heRounds, 19);
  EXPECT_EQ(Count("report "), 1);
  EXPECT_EQ(Count("sound 19030"), 1);
}

TEST_F(SalvoTest, RidersOnATankAreSetDownAndTakeTheSalvo) {
  // The squad comes first in the list: the salvo meets it only through its tank.
  UnitRecord* squad = Place(FORCE_BLUE, kSquad, 2, 300, 200);
  UnitRecord* tank = Place(FORCE_BLUE, kTank, 1, 300, 200);
  fire::Board(squad, tank);
  UnitRecord* walker = Place(FORCE_BLUE, kSquad, 1, 300, 200);
  ArtilleryRecord* r = Aimed(At(300, 200));
  FixRandom(20);  // open, halted: 10 % casualties
  ApplySalvoEffects(r, 0, 0);
  EXPECT_NE(squad->flags3 & FLAGS3_IN_BLAST, 0);
  EXPECT_EQ(squad->personnel, 16);  // one roll: 18 persons less 10 %
  EXPECT_EQ(squad->suppression, 1);
  EXPECT_EQ(squad->flags3 & FLAGS3_BOARD_AGAIN, 0);
  EXPECT_EQ(tank->carryState & CARRY_CARRYING, 0);
  EXPECT_EQ(tank->mark2, 0);
  EXPECT_EQ(walker->personnel, 8);

  // Riders who lose persons lose the elements those no longer fill.
  UnitRecord* riders = Place(FORCE_BLUE, kSquad, 3, 400, 200);
  UnitRecord* tank2 = Place(FORCE_BLUE, kTank, 1, 400, 200);
  fire::Board(riders, tank2);
  riders->personnel = 19;
  ArtilleryRecord* r2 = Aimed(At(400, 200));
  FixRandom(4);  // 30 %: 6 persons lost, 13 fill two elements
  ApplySalvoEffects(r2, 0, 0);
  EXPECT_EQ(riders->personnel, 13);
  EXPECT_EQ(riders->elements, 2);
}

TEST_F(SalvoTest, RidersKilledOnATankLeavePlayWithTheirForcesLosses) {
  // Only the riders are hit: the squad, first in the list, loses its last person, the tank
  // rolls clear. The force's losses must still be applied, or the empty squad stays in play.
  struct Case {
    const char* what;
    bool bombs;
  };
  for (const Case& c : {Case{"salvo", false}, Case{"bombs", true}}) {
    SCOPED_TRACE(c.what);
    const int h = c.bombs ? 450 : 300;  // well apart, so each case meets only its own units
    UnitRecord* squad = Place(FORCE_BLUE, kSquad, 1, h, 200);
    UnitRecord* tank = Place(FORCE_BLUE, kTank, 1, h, 200);
    squad->personnel = 1;
    fire::Board(squad, tank);
    FixRandom(99);
    g_gameRandomTable[1] = 0;  // the rider's roll
    if (c.bombs)
      ApplyBombEffects(Sortie(FORCE_RED, At(h, 200)), 1);
    else
      ApplySalvoEffects(Aimed(At(h, 200)), 0, 1);
    EXPECT_EQ(squad->personnel, 0);
    EXPECT_FALSE(InPlay(squad));
    EXPECT_TRUE(InPlay(tank));
    EXPECT_EQ(tank->pendingLosses, 0);
  }
}

TEST_F(SalvoTest, NoAreaEffectStrikesAgainWhatItSplitOffOrSetDown) {
  // Every draw 0: each element is struck, damaged and immobilised, which splits it off while its
  // unit keeps more than one; riders set down from a tank that do not fit aboard again are split
  // into elements. What is split off goes to the end of its force's list, inside the area, where
  // the effect's pass would meet it again; a rider set down after its tank in the list would be
  // met there too. The effect struck each already, as part of its unit or aboard its tank: every
  // unit is struck (flashed) at most once. Passengers a damaged carrier sets down and splits were
  // not struck aboard, nor is a gun its immobilised tower releases: each element of theirs is
  // struck once where it stands, whatever the list order (listed before the carrier, the walk
  // passed them aboard).
  using fire::kSniper;
  struct Effect {
    const char* what;
    std::function<void(PackedPoint)> strike;
  } effects[] = {
      {"blast",
       [](PackedPoint at) {
         UnitRecord* charge = Place(FORCE_RED, kSniper, 1, at.h - 15, at.v);  // 150 m: e 50
         charge->classFlags = CLASS_ITEM;
         charge->itemValue = 200;
         ApplyBlast(charge, nullptr);
       }},
      {"bombs", [](PackedPoint at) { ApplyBombEffects(Sortie(FORCE_RED, at), 0); }},
      {"HE salvo", [](PackedPoint at) { ApplySalvoEffects(Aimed(at), 0, 0); }},
      {"ICM salvo", [](PackedPoint at) { ApplySalvoEffects(Aimed(at, ARTY_ICM), 0, 0); }},
  };
  // Places a load (passengers or a towed gun) and its carrier, the load listed before or after it.
  const auto listed = [](bool passengersFirst, int passengersType, int passengerElements,
                         int carrierType, int carrierElements, PackedPoint at) {
    UnitRecord* p = nullptr;
    UnitRecord* c = nullptr;
    if (passengersFirst) p = Place(FORCE_BLUE, passengersType, passengerElements, at.h, at.v);
    c = Place(FORCE_BLUE, carrierType, carrierElements, at.h, at.v);
    if (!passengersFirst) p = Place(FORCE_BLUE, passengersType, passengerElements, at.h, at.v);
    return std::make_pair(p, c);
  };
  struct Target {
    const char* what;
    int damageLetters;  // -1: not counted
    std::function<void(PackedPoint, bool passengersFirst)> place;
    int setDown = 0;  // the type of what its carrier sets down while the effect walks, if any
  } targets[] = {
      {"a vehicle of three elements", 3,
       [](PackedPoint at, bool) { Place(FORCE_BLUE, kCarrier, 3, at.h, at.v); }},
      {"riders on a tank", -1,
       [&](PackedPoint at, bool first) {
         const auto [squad, tank] = listed(first, kSquad, 2, kTank, 1, at);
         fire::Board(squad, tank);
       }},
      {"riders split into elements that no longer fit aboard", -1,
       [&](PackedPoint at, bool first) {
         // Four elements: what the strike leaves of them still fills more than one.
         const auto [squad, tank] = listed(first, kSquad, 4, kTank, 1, at);
         tank->capacity = 5;  // room for 6: no element of 9 boards again
         fire::Board(squad, tank);
       }},
      {"passengers set down from a carrier that loses an element", -1,
       [&](PackedPoint at, bool first) {
         // Six seats a vehicle: once one of the three is split off, the squad of 18 no longer
         // fits and is split into elements of 9, which no single vehicle holds, while the
         // effect's walk goes on: before it reaches the squad, or after it passed the squad
         // aboard. (The other rows' carriers carry nobody.)
         T(kCarrier).troopCapacity = 6;
         const auto [squad, carrier] = listed(first, kSquad, 2, kCarrier, 3, at);
         fire::Board(squad, carrier);
       },
       kSquad},
      {"a gun released by its tower, immobilised", -1,
       [&](PackedPoint at, bool first) {
         const auto [gun, truck] = listed(first, fire::kTowedGun, 1, fire::kTruck, 1, at);
         fire::Hitch(gun, truck);
       },
       fire::kTowedGun},
  };
  int h = 100;
  for (const Effect& effect : effects) {
    for (const Target& target : targets) {
      for (const bool passengersFirst : {false, true}) {
        SCOPED_TRACE(std::string(effect.what) + " on " + target.what +
                     (passengersFirst ? ", load listed first" : ", carrier listed first"));
        // Apart (each list order on a row of its own), and each case moves its units off the map
        // for the next.
        if (!passengersFirst) h += 24;
        const PackedPoint at = At(h, passengersFirst ? 300 : 200);
        target.place(at, passengersFirst);
        std::set<std::uint32_t> before;
        for (UnitRecord* u = g_forces[FORCE_BLUE].units; u != nullptr; u = u->next)
          before.insert(u->unitId);
        salvo.log.clear();
        FixRandom(0);
        effect.strike(at);
        std::map<std::uint32_t, int> flashes;
        int letters = 0;
        for (const std::string& line : salvo.log) {
          unsigned id = 0;
          int ticks = 0;
          if (std::sscanf(line.c_str(), "flash %u %d", &id, &ticks) == 2) ++flashes[id];
          letters += line.rfind("letter D", 0) == 0;
        }
        EXPECT_FALSE(flashes.empty()) << "the effect struck nothing";
        std::map<std::uint32_t, const UnitRecord*> standing;
        for (UnitRecord* u = g_forces[FORCE_BLUE].units; u != nullptr; u = u->next)
          if (InPlay(u) && u->state != UNIT_OFF_MAP && PointsEqual(u->position, at))
            standing[u->unitId] = u;
        for (const auto& [id, n] : flashes) {
          EXPECT_EQ(n, 1) << "unit " << id << " struck more than once";
          const bool setDownUnstruck = target.setDown != 0 && standing.count(id) != 0 &&
                                       standing[id]->typeId == target.setDown;
          EXPECT_TRUE(before.count(id) == 1 || setDownUnstruck)
              << "unit " << id << " split off what the effect struck was struck";
        }
        if (target.setDown != 0) {
          for (const auto& [id, u] : standing) {
            if (u->typeId != target.setDown) continue;
            EXPECT_EQ(flashes[id], 1)
                << "set down " << id << (before.count(id) ? "" : ", split off,")
                << " set down with " << int(u->elements) << " elements, never struck";
          }
        }
        if (target.damageLetters >= 0) {
          EXPECT_EQ(letters, target.damageLetters);
        }
        for (UnitRecord* u = g_forces[FORCE_BLUE].units; u != nullptr; u = u->next)
          u->state = UNIT_OFF_MAP;  // out of the next case's way
      }
    }
  }
}

TEST_F(SalvoTest, BridgeFallChances) {
  ArtilleryRecord* he = Aimed(At(300, 200));
  ArtilleryRecord* icm = Aimed(At(300, 200), ARTY_ICM);
  struct Case {
    const char* name;
    int sprite, laid;
    int heChance, icmChance;  // HE vehicle table 2 row 5: 1 %; ICM table 6 row 5: 15 %
  } cases[] = {{"laid by a bridge layer", 20, 1, 1, 15},
               {"permanent, over 90 t", 25, 0, 0, 0},
               {"any other", 20, 0, 1, 2}};
  for (const Case& c : cases) {
    BridgeRecord b{};
    b.sprite = int16_t(c.sprite);
    b.laidByVehicle = uint8_t(c.laid);
    EXPECT_EQ(BridgeFallChance(*he, b), c.heChance) << c.name;
    EXPECT_EQ(BridgeFallChance(*icm, b), c.icmChance) << c.name;
  }
  // One roll for each bridge in the effects square only.
  Bridge(At(300, 200), 20, 0);
  Bridge(At(305, 205), 25, 0);
  Bridge(At(400, 200), 20, 0);
  g_gameRandomIndex = 0;
  BridgesHitBySalvo(he, SalvoEffectsRect(*he));
  EXPECT_EQ(g_gameRandomIndex, 2);
}

TEST_F(SalvoTest, RocketPodSalvoHitsRoundItsTarget) {
  // The pods' own weapon words: 225 (hundreds of m²) a salvo, not times the firer's elements,
  // so the effects square is 150 m across; ICM tables 4 and 6.
  std::string error;
  ASSERT_TRUE(OpenProgramModule(&error, KORVAN_PROGRAM_MODULE)) << error;
  UnitRecord* helicopter = Place(FORCE_RED, kHelicopter, 2, 100, 100);
  UnitRecord* target = Place(FORCE_BLUE, kCarrier, 2, 300, 200);
  UnitRecord* beside = Place(FORCE_BLUE, kSquad, 1, 306, 194);
  UnitRecord* away = Place(FORCE_BLUE, kCarrier, 1, 309, 200);
  WeaponRecord pods = W(fire::kTankGun);
  pods.id = 1032;
  FixRandom(0);
  FireRocketPodSalvo(helicopter, target, &pods);
  CloseProgramModule();
  EXPECT_NE(target->flags3 & FLAGS3_IN_BLAST, 0);
  EXPECT_NE(beside->flags3 & FLAGS3_IN_BLAST, 0);
  EXPECT_LT(beside->personnel, 9);
  EXPECT_EQ(away->flags3 & FLAGS3_IN_BLAST, 0);
  EXPECT_EQ(target->state, UNIT_ON_MAP) << "the losses wait for the end of the step";
}

int CloudCount() {
  int n = 0;
  for (const SmokeCloud* c = g_smokeClouds; c != nullptr; c = c->next) ++n;
  return n;
}

TEST_F(SalvoTest, CloudsASalvoLeaves) {
  struct Case {
    const char* name;
    int code;
    bool rockets;
    int sounds;
    int clouds, minLife, maxLife;
  } cases[] = {
      {"smoke", ARTY_SMOKE, false, 1, 1, 300, 419},
      {"howitzer HE", ARTY_HE, false, 1, 0, 0, 0},
      {"adjusting round", 11, false, 1, 0, 0, 0},
      {"rocket HE: dust", ARTY_HE, true, 1, 1, 30, 69},
      {"rocket adjusting round", 11, true, 1, 0, 0, 0},
      {"HE without sounds: dust", ARTY_HE, false, 0, 1, 30, 69},
  };
  for (const Case& c : cases) {
    ArtilleryRecord* r = Battery(FORCE_RED, At(300, 200), c.code);
    if (c.rockets) SetWords(r, kRocketWords);
    r->adjustLevel = 5;
    FireArtillerySalvo(FORCE_RED, r, 0, 1, c.sounds);
    ASSERT_EQ(CloudCount(), c.clouds) << c.name;
    if (c.clouds != 0) {
      EXPECT_GE(g_smokeClouds->expiry, g_gameClock + c.minLife) << c.name;
      EXPECT_LE(g_smokeClouds->expiry, g_gameClock + c.maxLife) << c.name;
      delete g_smokeClouds;
      g_smokeClouds = nullptr;
    }
    r->active = 0;
  }
}

TEST_F(SalvoTest, SmokeScreenBlocksSightUntilItDissipates) {
  // A smoke mission between two units: the sheaf (four times the area: 42 units) covers the
  // cells between them.
  UnitRecord* watcher = Place(FORCE_BLUE, kTank, 1, 200, 200);
  UnitRecord* watched = Place(FORCE_RED, kTank, 1, 400, 200);
  ASSERT_EQ(UnitLineOfSight(watcher, watched), 1);
  ArtilleryRecord* r = Battery(FORCE_RED, At(300, 200), ARTY_SMOKE);
  r->adjustLevel = 5;
  FixRandom(0);
  FireArtillerySalvo(FORCE_RED, r, 0, 1, 1);
  ASSERT_EQ(CloudCount(), 1);
  EXPECT_NE(CellBitsAt(At(300, 200)) & CELL_SMOKE, 0);
  EXPECT_EQ(UnitLineOfSight(watcher, watched), 0);
  EXPECT_EQ(watched->flags3 & FLAGS3_IN_BLAST, 0) << "smoke hurts nobody";

  // Past its expiry the 15-second steps let it go at random.
  g_gameClock = g_smokeClouds->expiry;
  SeedGameRandom(99);
  for (int step = 0; step < 40 && g_smokeClouds != nullptr; ++step) SpotMapObjects();
  EXPECT_EQ(CloudCount(), 0);
  EXPECT_EQ(CellBitsAt(At(300, 200)) & CELL_SMOKE, 0);
  EXPECT_EQ(UnitLineOfSight(watcher, watched), 1);
}

TEST_F(SalvoTest, BridgesFallToTheirChance) {
  // HE vehicle table 2: row 5 kills 1 %; a roll of 1 brings down all but the permanent bridge.
  BridgeRecord* permanent = Bridge(At(302, 200), 25, 0);
  Bridge(At(300, 202), 20, 1);
  ArtilleryRecord* r = Aimed(At(300, 200));
  FixRandom(0);
  BridgesHitBySalvo(r, SalvoEffectsRect(*r));
  ASSERT_EQ(g_bridges, permanent);
  EXPECT_EQ(permanent->next, nullptr);
  FixRandom(1);  // 2: above the 1 % of a bridge laid by a vehicle
  Bridge(At(300, 202), 20, 1);
  BridgesHitBySalvo(r, SalvoEffectsRect(*r));
  EXPECT_NE(g_bridges, permanent) << "the new bridge stands";
}

TEST_F(SalvoTest, GunLayingDirectlyFiresOneSalvo) {
  // A howitzer of two elements sees its target: one HE salvo of its own sheaf (150, so 12 units
  // across), its rounds spent, the mission over.
  UnitRecord* gun = Place(FORCE_RED, kTank, 2, 300, 100);
  gun->classFlags |= CLASS_INDIRECT_FIRE;
  gun->ammunition[0] = 20;
  ArtilleryRecord* r = Battery(FORCE_RED, At(300, 200), 0);
  r->active = 0;
  r->unit = gun;
  gun->artilleryRecord = r;
  UnitRecord* target = Place(FORCE_BLUE, kCarrier, 2, 300, 200);
  UnitRecord* aside = Place(FORCE_BLUE, kCarrier, 1, 308, 200);
  FixRandom(0);  // the aim falls on the target
  FireAsArtilleryMission(gun, target, 0, 0);
  EXPECT_NE(target->flags3 & FLAGS3_IN_BLAST, 0);
  EXPECT_EQ(aside->flags3 & FLAGS3_IN_BLAST, 0);
  EXPECT_EQ(gun->ammunition[0], 20 - 3 * 2);
  EXPECT_EQ(r->active, 0);
  EXPECT_EQ(r->salvosFired, 1);
  EXPECT_EQ(r->adjustLevel, 1);
  EXPECT_EQ(gun->target, target);
  gun->artilleryRecord = nullptr;
}

}  // namespace
