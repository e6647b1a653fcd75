/*
 * Checks how ApplyRemovalList takes minefields and entrenchments off the map as told by a force's
 * removal records. Each test fills the global lists through the fixture's helpers, queues removals
 * for one force, applies them, then looks at the records left and the change flags. All of this
 * state is global, so TearDown frees the lists and zeroes the flags before the base fixture's own
 * teardown.
 */
#include "gamedata/removal_lists.h"

#include "combat/combat_phase.h"
#include "game_fixture.h"
#include "gamedata/record_lists.h"

namespace {

class RemovalListTest : public GameFixture {
 protected:
  void TearDown() override {
    FreeRecordList(g_minefields);
    FreeRecordList(g_entrenchments);
    for (int f = 0; f < FORCE_SLOTS; ++f) FreeRemovalList(f);
    g_minefieldsChanged = 0;
    g_mapObjectsChanged = 0;
    GameFixture::TearDown();
  }
  // Sides are 110 long: Rect(200, 200) runs from 200 to 310 both ways, so a unit at 250, 250 lies
  // inside it.
  static ShortRect Rect(int top, int left) {
    return ShortRect{int16_t(top), int16_t(left), int16_t(top + 110), int16_t(left + 110)};
  }
  static MinefieldRecord* Minefield(int owner, ShortRect r) {
    auto* m = new MinefieldRecord{};
    m->owner = uint8_t(owner);
    m->markerRect = r;
    *ListTail(&g_minefields) = m;
    return m;
  }
  static EntrenchmentRecord* Entrenchment(int owner, ShortRect r) {
    auto* e = new EntrenchmentRecord{};
    e->owner = uint8_t(owner);
    e->rect = r;
    *ListTail(&g_entrenchments) = e;
    return e;
  }
  static void Removal(int force, int kind, int owner, ShortRect r) {
    RemovalRecord* rec = NewRemovalRecord(force);
    // A failed ASSERT returns from this helper only, which must therefore be void; the calling
    // test runs on.
    ASSERT_NE(rec, nullptr);
    rec->kind = int16_t(kind);
    rec->word18 = int16_t(owner);
    rec->rect = r;
  }
  static int Count(auto* head) {
    int n = 0;
    for (; head; head = head->next) ++n;
    return n;
  }
};

// Owners in list order are 1, 2, 1, 1. Each removal record takes one match, so two of them remove
// the first and third minefields and leave owner 2 followed by d.
TEST_F(RemovalListTest, TwoRecordsForOneRectangleRemoveTheFirstTwoMatches) {
  MinefieldRecord* a = Minefield(1, Rect(100, 100));
  Minefield(2, Rect(100, 100));  // same place, other owner
  Minefield(1, Rect(100, 100));
  MinefieldRecord* d = Minefield(1, Rect(100, 100));
  Removal(FORCE_RED, REMOVAL_MINEFIELD, 1, Rect(100, 100));
  Removal(FORCE_RED, REMOVAL_MINEFIELD, 1, Rect(100, 100));
  ApplyRemovalList(FORCE_RED);
  ASSERT_EQ(Count(g_minefields), 2);
  EXPECT_NE(g_minefields, a);
  EXPECT_EQ(g_minefields->owner, 2);
  EXPECT_EQ(g_minefields->next, d);
  // Stays at 1 after two removals: it is a flag, not a count.
  EXPECT_EQ(g_minefieldsChanged, 1);
  EXPECT_EQ(Count(g_forces[FORCE_RED].removals), 2) << "applying keeps the list";
  FreeRemovalList(FORCE_RED);
  EXPECT_EQ(g_forces[FORCE_RED].removals, nullptr);
}

TEST_F(RemovalListTest, EntrenchmentRemovalRevertsUnitsDugInThere) {
  Entrenchment(1, Rect(200, 200));
  Entrenchment(1, Rect(600, 600));
  Minefield(2, Rect(50, 50));
  UnitRecord* inGone = Place(FORCE_BLUE, 1004, 1, 250, 250);
  UnitRecord* inKept = Place(FORCE_BLUE, 1004, 1, 650, 650);
  inGone->posture = POSTURE_DUG_IN;
  inKept->posture = POSTURE_DUG_IN;
  Removal(FORCE_RED, REMOVAL_ENTRENCHMENT, 1, Rect(200, 200));
  Removal(FORCE_RED, REMOVAL_MINEFIELD, 2, Rect(50, 50));
  ApplyRemovalList(FORCE_RED);
  EXPECT_EQ(Count(g_entrenchments), 1);
  EXPECT_EQ(g_minefields, nullptr);
  // The removal list is Red's and the unit is Blue's, so the revert depends on where the unit
  // stands, not on whose list is applied.
  EXPECT_EQ(inGone->posture, POSTURE_HALTED);
  EXPECT_EQ(inKept->posture, POSTURE_DUG_IN);
  EXPECT_EQ(g_mapObjectsChanged, 1);
}

TEST_F(RemovalListTest, RecordsThatMatchNothingChangeNothing) {
  Minefield(1, Rect(100, 100));
  Entrenchment(1, Rect(300, 300));
  Removal(FORCE_BLUE, REMOVAL_MINEFIELD, 2, Rect(100, 100));     // other owner
  // Off by one in a single coordinate: overlapping is not enough, the rectangles must be equal.
  Removal(FORCE_BLUE, REMOVAL_ENTRENCHMENT, 1, Rect(300, 301));  // other rectangle
  // Owner and rectangle fit the minefield above, so only the kind keeps it from being removed.
  Removal(FORCE_BLUE, 7, 1, Rect(100, 100));                     // not a kind carried
  ApplyRemovalList(FORCE_BLUE);
  EXPECT_EQ(Count(g_minefields), 1);
  EXPECT_EQ(Count(g_entrenchments), 1);
  EXPECT_EQ(g_minefieldsChanged, 0);
  EXPECT_EQ(g_mapObjectsChanged, 0);
}

}  // namespace
