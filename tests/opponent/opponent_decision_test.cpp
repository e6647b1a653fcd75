// The engagement decision on real weapons: each unit counted once on either side, whatever the
// number of units it could engage, and the counting marks cleared afterwards.
#include "../combat/fire_fixture.h"
#include "opponent/opfor_engagement.h"

namespace {

using namespace fire;

class OpforDecision : public FireFixture {
 protected:
  TaskGroup group_{};
  UnitRecord* Red(int elements, int h, int v) {
    UnitRecord* u = Place(FORCE_RED, kTank, elements, h, v);
    u->group = &group_;
    return u;
  }
  static void ExpectMarksClear() {
    for (int f : {FORCE_BLUE, FORCE_RED})
      for (const UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next) {
        EXPECT_EQ(u->mark1, 0);
        EXPECT_EQ(u->mark2, 0);
      }
  }
};

TEST_F(OpforDecision, OutnumberedGroupReacts) {
  Red(2, 100, 200);
  Red(2, 100, 220);
  Place(FORCE_BLUE, kTank, 3, 180, 200);
  Place(FORCE_BLUE, kTank, 3, 180, 230);
  int sight = 0, range = 0;
  CountEnemyThreat(FORCE_RED, FORCE_BLUE, &group_, &sight, &range);
  EXPECT_EQ(sight, 6);
  EXPECT_EQ(range, 6);
  ExpectMarksClear();
  CountOwnFirepower(FORCE_RED, FORCE_BLUE, &group_, &sight, &range);
  EXPECT_EQ(sight, 4);
  EXPECT_EQ(range, 4);
  ExpectMarksClear();
  EXPECT_EQ(EngagementDecision(FORCE_RED, FORCE_BLUE, &group_), ENGAGE_REACT);
}

TEST_F(OpforDecision, NobodyInReachCarriesOn) {
  Red(2, 10, 200);
  Place(FORCE_BLUE, kTank, 6, 590, 200);  // 5800 m: beyond every gun
  EXPECT_EQ(EngagementDecision(FORCE_RED, FORCE_BLUE, &group_), ENGAGE_CARRY_ON);
  // A group that outnumbers the enemy carries on too.
  Red(3, 560, 200);
  Red(3, 560, 220);
  EXPECT_EQ(EngagementDecision(FORCE_RED, FORCE_BLUE, &group_), ENGAGE_CARRY_ON);
  ExpectMarksClear();
}

}  // namespace
