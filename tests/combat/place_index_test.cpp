// The index of units by place: the walks through it meet the units the list walks meet, in the
// list's order, while units move, change their sight ranges and join the lists during a step.
#include "combat/place_index.h"

#include <vector>

#include "combat/direct_fire.h"
#include "combat/visibility.h"
#include "fire_fixture.h"
#include "gamedata/marker_rects.h"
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

}  // namespace
