// The index of units by place: the walks through it meet the units the list walks meet, in the
// list's order, while units move, change their sight ranges and join the lists during a step.
#include "gamedata/place_index.h"

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

#include "combat/direct_fire.h"
#include "combat/visibility.h"
#include "fire_fixture.h"
#include "gamedata/map_scale.h"
#include "gamedata/marker_rects.h"
#include "gamedata/unit_life.h"
#include "gamedata/unit_moves.h"

using namespace fire;

namespace {

class PlaceIndexTest : public FireFixture {
 protected:
  static std::vector<UnitRecord*> Candidates(UnitRecord* u) {
    const int n = SpotTargets(u);
    return std::vector<UnitRecord*>(g_fireCandidates, g_fireCandidates + n);
  }
  static void MoveTo(UnitRecord* u, int h, int v) {
    u->position = PackedPoint{int16_t(v), int16_t(h)};
    PlaceUnitSymbol(u, u->position);
  }
  static UnitRecord* PlaceAfter(UnitRecord* after, int h, int v) {
    UnitPlacement p{};
    p.insertAfter = after;
    p.force = after->force;
    p.typeId = after->typeId;
    p.setupState = UNIT_ON_MAP;
    p.posture = POSTURE_HALTED;
    p.h = h;
    p.v = v;
    p.elements = 1;
    return CreateUnit(p);
  }
  // The units of `force` within `range` map units of (h, v), as ForEachUnitNear meets them.
  static std::vector<UnitRecord*> Near(int force, int h, int v, int range,
                                       UnitRecord* insertAfterFirst = nullptr) {
    std::vector<UnitRecord*> met;
    const auto near = [&](int uh, int uv) {
      return (uh - h) * (uh - h) + (uv - v) * (uv - v) <= range * range;
    };
    ForEachUnitNear(force, near, [&](UnitRecord* u) {
      met.push_back(u);
      if (u == insertAfterFirst && met.size() == 1) PlaceAfter(u, h, v);
      return true;
    });
    return met;
  }
};

TEST_F(PlaceIndexTest, SpottingInAStepFindsWhatTheListWalkFinds) {
  UnitRecord* tank = Place(FORCE_BLUE, kTank, 1, 100, 100);
  tank->maxEngagementRange = tank->engagementRange = Sq(6000);
  UnitRecord* near = Place(FORCE_RED, kTank, 1, 100, 150);
  UnitRecord* far = Place(FORCE_RED, kTank, 1, 100, 300);
  UnitRecord* faint = Place(FORCE_RED, kSquad, 1, 140, 160);
  faint->visibleRange = faint->thermalVisibleRange = int32_t(Sq(100));
  const std::vector<UnitRecord*> walked = Candidates(tank);  // no step: the list walk
  ASSERT_EQ(walked, (std::vector<UnitRecord*>{near, far}));

  const PlaceIndexScope step;
  EXPECT_EQ(Candidates(tank), walked);
  // The far tank drives out of sight and the squad fires and shows itself; then a new unit
  // joins the list between two others: each is seen as it now stands.
  MoveTo(far, 590, 390);
  faint->firingSignatureTimer = 60;
  UpdateUnitVisibility(faint);
  EXPECT_EQ(Candidates(tank), (std::vector<UnitRecord*>{near, faint}));
  UnitRecord* joined = PlaceAfter(near, 100, 140);
  joined->visibleRange = joined->thermalVisibleRange = int32_t(Sq(3000));
  NoteUnitChanged(joined);
  EXPECT_EQ(Candidates(tank), (std::vector<UnitRecord*>{joined, near, faint}));
}

TEST_F(PlaceIndexTest, AWalkNearAPlaceKeepsTheListOrderAsUnitsMoveAndJoin) {
  UnitRecord* a = Place(FORCE_RED, kTank, 1, 100, 100);
  UnitRecord* b = Place(FORCE_RED, kTank, 1, 400, 300);
  UnitRecord* c = Place(FORCE_RED, kTank, 1, 105, 100);
  EXPECT_EQ(Near(FORCE_RED, 100, 100, 20), (std::vector<UnitRecord*>{a, c}));

  const PlaceIndexScope step;
  EXPECT_EQ(Near(FORCE_RED, 100, 100, 20), (std::vector<UnitRecord*>{a, c}));
  // A unit set down beside the first while the walk is at it is met next, as the list walk
  // meets it; then one that drove into the area is met in its list place.
  const std::vector<UnitRecord*> met = Near(FORCE_RED, 100, 100, 20, a);
  ASSERT_EQ(met.size(), 3u);
  EXPECT_EQ(met[0], a);
  EXPECT_EQ(met[1], a->next);
  EXPECT_EQ(met[2], c);
  UnitRecord* added = a->next;
  MoveTo(b, 110, 95);
  EXPECT_EQ(Near(FORCE_RED, 100, 100, 20), (std::vector<UnitRecord*>{a, added, b, c}));
  RemoveUnitFromPlay(c, 0);
  EXPECT_EQ(Near(FORCE_RED, 100, 100, 20), (std::vector<UnitRecord*>{a, added, b}));
}

// The grid of units by place against a plain walk of the list: what it gathers for a place, a
// distance or a rectangle is what the walk finds, in list order, for units anywhere (on bucket
// edges, off the map, beyond the place range's ends of the outer buckets) while they move
// between buckets, change their reach, join and leave.
class PlaceGridTest : public PlaceIndexTest {
 protected:
  std::mt19937 rng{17};

  int Coordinate(int low, int high) {
    // A third of the places on a bucket's edge or next to it.
    const int x = std::uniform_int_distribution<int>(low, high)(rng);
    switch (rng() % 9) {
      case 0:
        return x / PlaceGrid::kBucketSize * PlaceGrid::kBucketSize;
      case 1:
        return x / PlaceGrid::kBucketSize * PlaceGrid::kBucketSize - 1;
      case 2:
        return x / PlaceGrid::kBucketSize * PlaceGrid::kBucketSize + 1;
      default:
        return x;
    }
  }
  void RandomReach(UnitRecord* u) {
    static const int kMetres[] = {50, 100, 400, 1000, 1500, 2500, 4000};
    u->visibleRange = int32_t(Sq(kMetres[rng() % 7]));
    u->thermalVisibleRange = int32_t(Sq(kMetres[rng() % 7]));
    NoteUnitChanged(u);
  }
  void Scatter(int count) {
    for (int i = 0; i < count; ++i) {
      UnitRecord* u = Place(FORCE_RED, rng() % 2 ? kTank : kSquad, 1, Coordinate(-300, 1000),
                            Coordinate(-300, 800));
      RandomReach(u);
    }
  }
  // The walk of the list: the units within their reach of (h, v), in list order.
  static std::vector<UnitRecord*> InSightByList(int h, int v, bool recon) {
    std::vector<UnitRecord*> found;
    for (UnitRecord* t = g_forces[FORCE_RED].units; t != nullptr; t = t->next) {
      std::int64_t reach = std::max(t->visibleRange, t->thermalVisibleRange);
      if (recon) reach = std::max<std::int64_t>(reach, g_sqRange1500);
      const std::int64_t dh = t->position.h - h, dv = t->position.v - v;
      if (dh * dh + dv * dv <= reach) found.push_back(t);
    }
    return found;
  }
  static std::vector<UnitRecord*> InSightByGrid(int h, int v, bool recon) {
    const std::uint32_t* indices = nullptr;
    const std::size_t n = UnitsInSightOf(FORCE_RED, h, v, recon, &indices);
    std::vector<UnitRecord*> found;
    for (std::size_t k = 0; k < n; ++k)
      found.push_back(PlaceEntriesOf(FORCE_RED)->units[indices[k]]);
    return found;
  }
  template <class Near>
  static std::vector<UnitRecord*> ByList(Near near) {
    std::vector<UnitRecord*> found;
    for (UnitRecord* t = g_forces[FORCE_RED].units; t != nullptr; t = t->next)
      if (near(t->position.h, t->position.v)) found.push_back(t);
    return found;
  }
  template <class Area, class Near>
  static std::vector<UnitRecord*> ByGrid(const Area& area, Near near) {
    std::vector<UnitRecord*> found;
    ForEachUnitNear(FORCE_RED, area, near, [&](UnitRecord* u) {
      found.push_back(u);
      return true;
    });
    return found;
  }
  void ExpectGridAgreesWithList(int probes) {
    for (int p = 0; p < probes; ++p) {
      const int h = Coordinate(-400, 1100), v = Coordinate(-400, 900);
      for (const bool recon : {false, true})
        ASSERT_EQ(InSightByGrid(h, v, recon), InSightByList(h, v, recon))
            << "at " << h << "," << v << (recon ? " recon" : "");
      const int range = int(rng() % 300);
      const auto within = [&](std::int64_t uh, std::int64_t uv) {
        return (uh - h) * (uh - h) + (uv - v) * (uv - v) <= range * range;
      };
      ASSERT_EQ(ByGrid(WithinDistance{h, v, range * range}, within), ByList(within));
      const int right = h + int(rng() % 250), bottom = v + int(rng() % 250);
      const auto inRect = [&](int uh, int uv) {
        return uh >= h && uh < right && uv >= v && uv < bottom;
      };
      ASSERT_EQ(ByGrid(WithinRect{h, v, right, bottom}, inRect), ByList(inRect));
    }
  }
};

TEST_F(PlaceGridTest, GathersWhatTheListWalkFindsAsUnitsMoveJoinAndLeave) {
  Scatter(300);
  const PlaceIndexScope step;
  ExpectGridAgreesWithList(200);
  // Moves within and between buckets, onto their edges and off the map; reaches that grow and
  // shrink (a bucket's largest reach leaving it).
  for (int round = 0; round < 4; ++round) {
    for (UnitRecord* u = g_forces[FORCE_RED].units; u != nullptr; u = u->next) {
      if (rng() % 3 == 0) MoveTo(u, Coordinate(-300, 1000), Coordinate(-300, 800));
      if (rng() % 4 == 0) MoveTo(u, u->position.h + int(rng() % 7) - 3, u->position.v);
      if (rng() % 5 == 0) RandomReach(u);
    }
    ExpectGridAgreesWithList(100);
  }
  // Units join the lists between others and leave them.
  for (UnitRecord* u = g_forces[FORCE_RED].units; u != nullptr; u = u->next)
    if (rng() % 10 == 0) RandomReach(PlaceAfter(u, Coordinate(-300, 1000), Coordinate(-300, 800)));
  ExpectGridAgreesWithList(100);
  std::vector<UnitRecord*> leaving;
  for (UnitRecord* u = g_forces[FORCE_RED].units; u != nullptr; u = u->next)
    if (rng() % 4 == 0) leaving.push_back(u);
  for (UnitRecord* u : leaving) RemoveUnitFromPlay(u, 0);
  ExpectGridAgreesWithList(100);
  // Places at the ends of the place range, in the outer buckets.
  MoveTo(g_forces[FORCE_RED].units, INT16_MIN, INT16_MAX);
  MoveTo(g_forces[FORCE_RED].units->next, INT16_MAX, INT16_MIN);
  EXPECT_EQ(ByGrid(WithinDistance{INT16_MIN, INT16_MAX, 0}, [](int h, int v) {
              return h == INT16_MIN && v == INT16_MAX;
            }),
            std::vector<UnitRecord*>{g_forces[FORCE_RED].units});
  ExpectGridAgreesWithList(50);
}

TEST_F(PlaceGridTest, AUnitAnActMovesIntoTheAreaIsMetInItsListPlace) {
  UnitRecord* a = Place(FORCE_RED, kTank, 1, 100, 100);
  UnitRecord* b = Place(FORCE_RED, kTank, 1, 550, 350);
  UnitRecord* c = Place(FORCE_RED, kTank, 1, 105, 100);
  const PlaceIndexScope step;
  const auto near = [](int h, int v) { return (h - 100) * (h - 100) + (v - 100) * (v - 100) <= 400; };
  std::vector<UnitRecord*> met;
  ForEachUnitNear(FORCE_RED, WithinDistance{100, 100, 400}, near, [&](UnitRecord* u) {
    met.push_back(u);
    if (u == a) MoveTo(b, 102, 98);  // from a bucket the walk did not read
    if (u == b) MoveTo(c, 500, 100);  // out of the area before it is met
    return true;
  });
  EXPECT_EQ(met, (std::vector<UnitRecord*>{a, b}));
}

TEST_F(PlaceGridTest, WalksNestWithinTheirActs) {
  Scatter(60);
  const PlaceIndexScope step;
  const auto everywhere = [](int, int) { return true; };
  const WithinRect all{INT16_MIN, INT16_MIN, INT16_MAX, INT16_MAX};
  // Each act of a walk starts a walk one deeper, down to five: every walk still meets the whole
  // list in order.
  std::vector<std::vector<UnitRecord*>> met(5);
  const std::function<void(int)> walk = [&](int depth) {
    met[std::size_t(depth)].clear();
    ForEachUnitNear(FORCE_RED, all, everywhere, [&](UnitRecord* u) {
      met[std::size_t(depth)].push_back(u);
      if (depth + 1 < 5 && met[std::size_t(depth)].size() == 1) walk(depth + 1);
      return true;
    });
  };
  walk(0);
  const std::vector<UnitRecord*> list = ByList(everywhere);
  for (const std::vector<UnitRecord*>& m : met) EXPECT_EQ(m, list);
}

}  // namespace
