// Line of sight over text-drawn terrain: the ground walk, smoke, the woods and town allowance
// between units, the air masking test, and the candidate sort.
#include "combat/line_of_sight.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "gamedata/smoke_cells.h"
#include "gamedata/support_records.h"
#include "gamedata/unit_types.h"
#include "gamedata/units.h"
#include "terrain_sketch.h"

using sketch::CellCentre;
using sketch::DrawTerrain;

namespace {

struct PointCase {
  const char* what;
  std::vector<std::string> map;
  int fromColumn, fromRow, toColumn, toRow;
  int elevation;
  int thermal;
  int expected;
};

// A map of 30 columns by 20 rows, each cell drawn at random from `kinds`.
std::vector<std::string> RandomTerrain(std::mt19937& rng, const std::string& kinds) {
  std::vector<std::string> map(20, std::string(30, '.'));
  for (std::string& row : map)
    for (char& c : row) c = kinds[rng() % kinds.size()];
  return map;
}

class PointLineOfSightTest : public testing::TestWithParam<PointCase> {};

TEST_P(PointLineOfSightTest, Sees) {
  const PointCase& c = GetParam();
  DrawTerrain(c.map);
  EXPECT_EQ(PointLineOfSight(c.elevation, c.thermal, CellCentre(c.fromColumn, c.fromRow),
                             CellCentre(c.toColumn, c.toRow)),
            c.expected)
      << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Walk, PointLineOfSightTest,
    testing::Values(
        PointCase{"same cell", {"W"}, 0, 0, 0, 0, 0, 0, 1},
        PointCase{"open ground", {"....."}, 0, 0, 4, 0, 0, 0, 1},
        PointCase{"one woods cell between ground units", {"..W.."}, 0, 0, 4, 0, 0, 0, 0},
        PointCase{"line-of-sight block counts as woods", {"..B.."}, 0, 0, 4, 0, 0, 0, 0},
        PointCase{"town between ground units", {"..T.."}, 0, 0, 4, 0, 0, 0, 0},
        PointCase{"high ends over flat woods", {"H.W.H"}, 0, 0, 4, 0, 0, 0, 1},
        PointCase{"high ends over woods on high ground", {"H.w.H"}, 0, 0, 4, 0, 0, 0, 0},
        PointCase{"town beside a high observer, line 1.9", {"HT.........."}, 0, 0, 10, 0, 0, 0, 0},
        PointCase{"no town beside the high observer", {"H..........."}, 0, 0, 10, 0, 0, 0, 1},
        PointCase{"woods next to the target end", {"....W."}, 0, 0, 5, 0, 0, 0, 0},
        PointCase{"the target's own woods do not block", {".....W"}, 0, 0, 5, 0, 0, 0, 1},
        PointCase{
            "diagonal past woods beside the line", {"...", ".W.", "..."}, 0, 0, 2, 2, 0, 0, 0},
        PointCase{"steep line misses woods off it", {"...W", "....", "...."}, 0, 2, 3, 0, 0, 0, 1},
        PointCase{"woods crossed walking west", {"..W.."}, 4, 0, 0, 0, 0, 0, 0},
        PointCase{"woods crossed walking south", {".", ".", "W", ".", "."}, 0, 0, 0, 4, 0, 0, 0},
        PointCase{"woods crossed walking north", {".", ".", "W", ".", "."}, 0, 4, 0, 0, 0, 0, 0},
        PointCase{"diagonal north-west through woods", {"....", ".W..", "...."}, 2, 2, 0, 0, 0, 0, 0},
        PointCase{"ordinary smoke between, no thermal", {"..s.."}, 0, 0, 4, 0, 0, 0, 0},
        PointCase{"ordinary smoke between, thermal", {"..s.."}, 0, 0, 4, 0, 0, 1, 1},
        PointCase{"thermal smoke between, thermal", {"..x.."}, 0, 0, 4, 0, 0, 1, 0},
        PointCase{"smoke at the observer, 100 m", {"s.."}, 0, 0, 1, 0, 0, 0, 1},
        PointCase{"smoke at the observer, 200 m, no thermal", {"s.."}, 0, 0, 2, 0, 0, 0, 0},
        PointCase{"smoke at the observer, 200 m, thermal", {"s.."}, 0, 0, 2, 0, 0, 1, 1},
        PointCase{"thermal smoke at the target, 200 m", {"..x"}, 0, 0, 2, 0, 0, 1, 0},
        PointCase{"airborne observer, woods beside the target", {"...W."}, 0, 0, 4, 0, 3, 0, 0},
        PointCase{"airborne observer, target inside woods", {"....W"}, 0, 0, 4, 0, 3, 0, 1}));

TEST(PointLineOfSight, EndsOffTheGridSeeNothing) {
  DrawTerrain({"...", "..."});
  const PackedPoint inside = CellCentre(1, 1);
  for (PackedPoint off : {CellCentre(3, 0), CellCentre(0, 2), PackedPoint{-20, 5}}) {
    EXPECT_EQ(PointLineOfSight(0, 0, inside, off), 0);
    EXPECT_EQ(PointLineOfSight(0, 0, off, inside), 0);
    EXPECT_EQ(PointLineOfSight(3, 0, off, inside), 0);
  }
}

// Units for the unit-to-unit tests; their type ids name no unit type unless a test installs one.
UnitRecord UnitAt(PackedPoint p, int sightElevation = 0, uint16_t classFlags = 0,
                  uint8_t thermal = 0) {
  UnitRecord u{};
  u.position = p;
  u.sightElevation = int16_t(sightElevation);
  u.classFlags = classFlags;
  u.thermalSight = thermal;
  return u;
}

struct CoverCase {
  const char* what;
  std::vector<std::string> map;
  int cellSize;
  int fromColumn, toColumn;
  int expected;
};

class UnitCoverTest : public testing::TestWithParam<CoverCase> {};

TEST_P(UnitCoverTest, Sees) {
  const CoverCase& c = GetParam();
  DrawTerrain(c.map, c.cellSize);
  UnitRecord observer = UnitAt(CellCentre(c.fromColumn, 0));
  UnitRecord target = UnitAt(CellCentre(c.toColumn, 0));
  EXPECT_EQ(UnitLineOfSight(&observer, &target), c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    WoodsAndTown, UnitCoverTest,
    testing::Values(
        CoverCase{"two woods cells deep, 5-unit cells", {"WWW..."}, 5, 0, 5, 1},
        CoverCase{"three woods cells deep, 5-unit cells", {"WWWW.."}, 5, 0, 5, 0},
        CoverCase{"two woods cells deep, 10-unit cells", {"WWW..."}, 10, 0, 5, 0},
        CoverCase{"woods far from a woods end", {"W...W."}, 5, 0, 5, 0},
        CoverCase{"town two cells deep", {"TTT..."}, 5, 0, 5, 1},
        CoverCase{"town in front of a woods end", {"WT...."}, 5, 0, 5, 0},
        CoverCase{"both ends in one wood", {"WWWWWW"}, 5, 0, 5, 0},
        CoverCase{
            "woods at both ends: only the target's wood is seen through", {"WW..WW"}, 5, 0, 5, 0},
        CoverCase{"woods at both ends, close to the target", {"W.....WW"}, 5, 0, 7, 1},
        CoverCase{"the same, seen from the other end", {"W.....WW"}, 5, 7, 0, 0},
        CoverCase{"looking out of a wood", {"...WWW"}, 5, 5, 0, 1}));

// The answers kept during a fire segment are the walks' own: for random lines over mixed
// terrain, both ways (the two differ for some lines), asked again, and after smoke is laid over
// cells the lines had been walked through.
TEST(SightLineMemo, GivesTheWalksOwnAnswersBothWaysAndAfterSmoke) {
  std::mt19937 rng(5);
  const std::vector<std::string> map = RandomTerrain(rng, "....WwHTB");
  struct Line {
    PackedPoint a, b;
    int thermal;
  };
  std::vector<Line> lines;
  for (int i = 0; i < 3000; ++i) {
    const auto point = [&] { return PackedPoint{int16_t(rng() % 200), int16_t(rng() % 300)}; };
    const Line l{point(), point(), int(rng() % 2)};
    lines.push_back(l);
    lines.push_back(Line{l.b, l.a, l.thermal});
    if (i % 3 == 0) lines.push_back(l);
  }
  const auto answers = [&] {
    std::vector<int> seen;
    for (const Line& l : lines) seen.push_back(PointLineOfSight(0, l.thermal, l.a, l.b));
    return seen;
  };
  SmokeCloud smoke{};
  smoke.rect.top = 60;
  smoke.rect.left = 80;
  smoke.rect.bottom = 140;
  smoke.rect.right = 200;
  smoke.thermalOpaque = 0;
  DrawTerrain(map);
  const std::vector<int> clear = answers();
  MarkSmokeCells(smoke);
  const std::vector<int> smoked = answers();
  ASSERT_NE(clear, smoked);
  int oneWay = 0;
  for (std::size_t i = 0; i + 1 < lines.size(); i += 1)
    if (lines[i].a.h == lines[i + 1].b.h && lines[i].a.v == lines[i + 1].b.v &&
        lines[i].b.h == lines[i + 1].a.h && lines[i].b.v == lines[i + 1].a.v &&
        clear[i] != clear[i + 1])
      ++oneWay;
  ASSERT_GT(oneWay, 0) << "no line here is seen one way only";

  DrawTerrain(map);
  const SightLineMemoScope segment;
  EXPECT_EQ(answers(), clear);
  EXPECT_EQ(answers(), clear);
  MarkSmokeCells(smoke);
  EXPECT_EQ(answers(), smoked);
}

// Kept answers last a whole combat minute, so every change of the grid's cells must drop them:
// the scenario's terrain changes, a new grid, smoke laid and every smoke mark cleared. A cloud
// over cells already in smoke changes no cell and keeps them.
TEST(SightLineMemo, KeptAnswersGoWhenTheGridsCellsChange) {
  DrawTerrain({"........", "........"});
  const PackedPoint a = CellCentre(0, 0), b = CellCentre(7, 0);
  const SightLineMemoScope minute;
  ASSERT_EQ(PointLineOfSight(0, 0, a, b), 1);
  TerrainChange woods;
  woods.rect.top = 0;
  woods.rect.left = 30;
  woods.rect.bottom = 10;
  woods.rect.right = 50;
  woods.woods = 1;
  ApplyTerrainChanges({woods});
  EXPECT_EQ(PointLineOfSight(0, 0, a, b), 0) << "terrain changes";
  DrawTerrain({"........", "........"});
  EXPECT_EQ(PointLineOfSight(0, 0, a, b), 1) << "a new grid";

  SmokeCloud cloud{};
  cloud.rect.top = 0;
  cloud.rect.left = 30;
  cloud.rect.bottom = 10;
  cloud.rect.right = 50;
  MarkSmokeCells(cloud);
  EXPECT_EQ(PointLineOfSight(0, 0, a, b), 0) << "smoke laid";
  const unsigned epoch = SmokeCellsEpoch();
  MarkSmokeCells(cloud);
  EXPECT_EQ(SmokeCellsEpoch(), epoch) << "a cloud over smoke";
  EXPECT_EQ(PointLineOfSight(0, 0, a, b), 0);
  ClearEverySmokeCell();
  EXPECT_EQ(PointLineOfSight(0, 0, a, b), 1) << "every smoke mark cleared";
  for (int i = 0; i < g_mapColumns * g_mapRows; ++i)
    EXPECT_EQ(g_terrainGrid[i] & (CELL_SMOKE | CELL_THERMAL_SMOKE), 0) << "cell " << i;
  const unsigned cleared = SmokeCellsEpoch();
  ClearSmokeCells(cloud);
  EXPECT_EQ(SmokeCellsEpoch(), cleared) << "a cloud cleared where no smoke was";
  cloud.thermalOpaque = 1;
  MarkSmokeCells(cloud);
  EXPECT_NE(SmokeCellsEpoch(), cleared);
  EXPECT_EQ(PointLineOfSight(0, 1, a, b), 0) << "thermal smoke laid";
}

// The observers of one target point get PointLineOfSight's own answers: random points on the
// ground and in the air, with and without thermal sights, over mixed terrain with smoke, some
// off the grid; outside a combat minute and inside one.
TEST(SightToPoint, GivesPointLineOfSightsAnswers) {
  std::mt19937 rng(17);
  DrawTerrain(RandomTerrain(rng, "....WwHTBsx"));
  const auto point = [&] {
    return PackedPoint{int16_t(int(rng() % 220) - 10), int16_t(int(rng() % 320) - 10)};
  };
  std::vector<PackedPoint> targets, observers;
  for (int i = 0; i < 40; ++i) targets.push_back(point());
  for (int i = 0; i < 200; ++i) observers.push_back(point());
  int seen = 0, unseen = 0;
  const auto compare = [&] {
    for (const PackedPoint to : targets) {
      const SightToPoint sight(to);
      for (const PackedPoint from : observers) {
        for (const int elevation : {0, 1, 2}) {
          for (const int thermal : {0, 1}) {
            const int expected = PointLineOfSight(elevation, thermal, from, to);
            ASSERT_EQ(sight.From(elevation, thermal, from), expected);
            (expected != 0 ? seen : unseen) += 1;
          }
        }
      }
    }
  };
  compare();
  {
    const SightLineMemoScope minute;
    compare();
    compare();
  }
  EXPECT_GT(seen, 0);
  EXPECT_GT(unseen, 0);
}

TEST(UnitLineOfSight, AirborneEnds) {
  DrawTerrain({"......", "......"});
  UnitRecord heli = UnitAt(CellCentre(0, 0), 3, CLASS_AIRCRAFT | CLASS_HELICOPTER);
  UnitRecord heli2 = UnitAt(CellCentre(5, 1), 3, CLASS_AIRCRAFT | CLASS_HELICOPTER);
  UnitRecord ground = UnitAt(CellCentre(5, 0));
  EXPECT_EQ(UnitLineOfSight(&heli, &heli2), 1);
  EXPECT_EQ(UnitLineOfSight(&heli, &ground), 1);
  EXPECT_EQ(UnitLineOfSight(&ground, &heli), 1);
  // Woods on the helicopter's side of the ground unit mask both ways.
  DrawTerrain({"....W.", "......"});
  EXPECT_EQ(UnitLineOfSight(&heli, &ground), 0);
  EXPECT_EQ(UnitLineOfSight(&ground, &heli), 0);
  // Inside the woods with open ground toward the helicopter: seen.
  DrawTerrain({".....W", "......"});
  EXPECT_EQ(UnitLineOfSight(&heli, &ground), 1);
  // Close in, masking plays no part.
  DrawTerrain({"W.....", "......"});
  ground.position = CellCentre(1, 0);
  EXPECT_EQ(UnitLineOfSight(&heli, &ground), 1);
}

// For a test's life, unit type 1001 (the observers' type 1) has a thermal sight that is used only
// against aircraft.
struct ThermalVsAirType {
  ThermalVsAirType() : savedTypes(g_unitTypes), savedCount(g_unitTypeCount) {
    types[1].typeId = 1001;
    types[1].typeFlags5 = TYPE5_THERMAL_SIGHT | TYPE5_THERMAL_VS_AIR;
    g_unitTypes = types;
    g_unitTypeCount = 1;
  }
  ~ThermalVsAirType() {
    g_unitTypes = savedTypes;
    g_unitTypeCount = savedCount;
  }
  UnitTypeRecord types[3]{};
  UnitTypeRecord* savedTypes;
  int savedCount;
};

TEST(UnitLineOfSight, ThermalSightOnlyAgainstAircraftSeesGroundAsPlainSight) {
  DrawTerrain({"..s..", "....."});
  const ThermalVsAirType thermalVsAir;
  UnitRecord observer = UnitAt(CellCentre(0, 0), 0, 0, 1);
  UnitRecord ground = UnitAt(CellCentre(4, 0));
  EXPECT_EQ(UnitLineOfSight(&observer, &ground), 1);  // no type: the sight works on all
  observer.typeId = 1001;
  EXPECT_EQ(UnitLineOfSight(&observer, &ground), 0);
  UnitRecord lowAircraft = UnitAt(CellCentre(4, 0), 0, CLASS_AIRCRAFT);
  EXPECT_EQ(UnitLineOfSight(&observer, &lowAircraft), 1);
}

TEST(UnitLineOfSight, OffGridUnitsSeeNothing) {
  DrawTerrain({"..."});
  UnitRecord a = UnitAt(CellCentre(0, 0), 3);
  UnitRecord b = UnitAt(CellCentre(0, 4), 3);
  EXPECT_EQ(UnitLineOfSight(&a, &b), 0);
  EXPECT_EQ(UnitLineOfSight(&b, &a), 0);
}

// A fire turn's sight tests from one observer give UnitLineOfSight's own answers, from the
// target alone and from its cell: random units on the ground and in the air, with and without
// thermal sights (some only against aircraft), over mixed terrain with smoke, some off the grid;
// outside a fire segment and inside one.
TEST(SightFrom, GivesUnitLineOfSightsAnswers) {
  std::mt19937 rng(11);
  DrawTerrain(RandomTerrain(rng, "....WwHTBsx"));
  const ThermalVsAirType thermalVsAir;
  const auto unit = [&] {
    UnitRecord u = UnitAt(PackedPoint{int16_t(int(rng() % 220) - 10), int16_t(int(rng() % 320) - 10)},
                          rng() % 4 == 0 ? 3 : 0, rng() % 4 == 0 ? CLASS_AIRCRAFT : 0,
                          uint8_t(rng() % 2));
    if (rng() % 2 == 0) u.typeId = 1001;
    return u;
  };
  std::vector<UnitRecord> units;
  for (int i = 0; i < 300; ++i) units.push_back(unit());
  int seen = 0, unseen = 0;
  const auto compare = [&] {
    for (std::size_t o = 0; o < units.size(); o += 7) {
      const SightFrom sight(&units[o]);
      for (const UnitRecord& t : units) {
        const int expected = UnitLineOfSight(&units[o], &t);
        ASSERT_EQ(sight.To(&t), expected) << "from unit " << o;
        // With the target's cell known, as a fire turn's place entries give it.
        ASSERT_EQ(sight.ToCell(&t, TerrainCellIndex(t.position)), expected) << "from unit " << o;
        (expected != 0 ? seen : unseen) += 1;
      }
    }
  };
  compare();
  {
    const SightLineMemoScope segment;
    compare();
    compare();
  }
  EXPECT_GT(seen, 0);
  EXPECT_GT(unseen, 0);
}

TEST(SortCandidatesByDistance, SortsAnyRangeAscendingWithoutLeavingIt) {
  static UnitRecord units[MAX_FIRE_CANDIDATES];
  std::mt19937 rng(7);
  for (int size : {0, 1, 2, 3, 10, 57, MAX_FIRE_CANDIDATES}) {
    for (int round = 0; round < 5; ++round) {
      const int start = size == MAX_FIRE_CANDIDATES ? 0 : int(rng() % (MAX_FIRE_CANDIDATES - size));
      std::vector<double> keys;
      for (int i = 0; i < MAX_FIRE_CANDIDATES; ++i) {
        units[i].sortDistance = double(rng() % (round == 0 ? 3 : 1000));
        g_fireCandidates[i] = &units[i];
      }
      std::vector<UnitRecord*> outside(g_fireCandidates, g_fireCandidates + MAX_FIRE_CANDIDATES);
      for (int i = start; i < start + size; ++i) keys.push_back(units[i].sortDistance);
      SortCandidatesByDistance(start, start + size);
      std::sort(keys.begin(), keys.end());
      for (int i = 0; i < size; ++i)
        ASSERT_EQ(g_fireCandidates[start + i]->sortDistance, keys[size_t(i)]) << size;
      for (int i = 0; i < MAX_FIRE_CANDIDATES; ++i)
        if (i < start || i >= start + size) {
          ASSERT_EQ(g_fireCandidates[i], outside[size_t(i)]);
        }
    }
  }
}

TEST(SortCandidatesByDistance, EqualDistancesGetTheProceduresFixedOrder) {
  // Peers compare orders, not just keys: pin the order of ties for one list.
  static UnitRecord units[6];
  const double keys[6] = {5, 1, 5, 1, 5, 0};
  for (int i = 0; i < 6; ++i) {
    units[i].sortDistance = keys[i];
    g_fireCandidates[i] = &units[i];
  }
  SortCandidatesByDistance(0, 6);
  std::vector<int> order;
  for (int i = 0; i < 6; ++i) order.push_back(int(g_fireCandidates[i] - units));
  EXPECT_EQ(order, (std::vector<int>{5, 3, 1, 4, 0, 2}));
}

TEST(SortCandidatesByDistance, TiesOfLongListsFallAsTheQuicksortPutsThem) {
  // The game's quicksort on the records, as peers run it: the order of tied units must match it.
  const auto quicksort = [](auto&& self, UnitRecord** a, int start, int end) -> void {
    while (end - start > 1) {
      int i = start, j = end;
      const UnitRecord* pivot = a[start];
      for (;;) {
        do ++i;
        while (i < end && CompareSortDistance(a[i], pivot) < 0);
        do --j;
        while (j > start && CompareSortDistance(a[j], pivot) > 0);
        if (i >= j) break;
        std::swap(a[i], a[j]);
      }
      std::swap(a[start], a[j]);
      if (j - start < end - (j + 1)) {
        self(self, a, start, j);
        start = j + 1;
      } else {
        self(self, a, j + 1, end);
        end = j;
      }
    }
  };
  static UnitRecord units[MAX_FIRE_CANDIDATES];
  std::mt19937 rng(11);
  for (int round = 0; round < 3000; ++round) {
    const int size = 2 + int(rng() % (round % 5 == 1 ? 8 : MAX_FIRE_CANDIDATES - 1));
    // Few ties, many ties, or every key the same.
    const int spread = round % 4 == 0 ? 1000000 : round % 7 == 0 ? 1 : 2 + int(rng() % 40);
    UnitRecord* expected[MAX_FIRE_CANDIDATES];
    for (int i = 0; i < size; ++i) {
      // Nearly sorted lists too, as a scan along a rank gives them.
      units[i].sortDistance = round % 3 == 0 ? double(i / 3) : double(rng() % unsigned(spread));
      g_fireCandidates[i] = expected[i] = &units[i];
    }
    quicksort(quicksort, expected, 0, size);
    SortCandidatesByDistance(0, size);
    for (int i = 0; i < size; ++i)
      ASSERT_EQ(g_fireCandidates[i], expected[i]) << "round " << round << " place " << i;
  }
}

}  // namespace
