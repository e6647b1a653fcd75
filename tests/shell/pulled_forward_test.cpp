// Small routines the map drawing and its neighbours share: the arrow cells of order paths, one-row
// list scrolling and putting a spread-out stack back.
#include <gtest/gtest.h>

#include <string>

#include "gamedata/units.h"
#include "orders/ui/orders_windows.h"
#include "shell/arrow_sprites.h"
#include "shell/dialog_utilities.h"
#include "shell/list_scrolling.h"
#include "shell/stack_expansion.h"
#include "shell/unit_symbols.h"
#include "toolbox/dialog_fixture.h"
#include "toolbox/ui/scrolling_list.h"

namespace {

// Directions 0 to 7 fill four rows of two 10 x 10 cells, even numbers on the left. Index 6 is in
// the fourth row: 273 + 3 x 10 = 303. Sprite columns lie 11 apart, mask columns 10. Index 8, the
// waypoint mark, is 7 x 7.
TEST(ArrowSprites, EightDirectionsInTwoColumnsAndTheWaypointMark) {
  InitArrowSpriteRects();
  struct Case {
    int index;
    ShortRect sprite, mask;  // top, left, bottom, right
  } cases[] = {
      {0, {273, 1, 283, 11}, {104, 38, 114, 48}},  {1, {273, 12, 283, 22}, {104, 48, 114, 58}},
      {6, {303, 1, 313, 11}, {134, 38, 144, 48}},  {7, {303, 12, 313, 22}, {134, 48, 144, 58}},
      {8, {306, 25, 313, 32}, {137, 31, 144, 38}},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(RectsEqual(g_arrowSpriteRects[c.index], c.sprite)) << c.index;
    EXPECT_TRUE(RectsEqual(g_arrowMaskRects[c.index], c.mask)) << c.index;
  }
}

class ListScrollTest : public DialogTest {};

TEST_F(ListScrollTest, ArrowsAndWheelScrollOneRowOthersNothing) {
  PortRecord* d = Make(DIALOG_TITLED, 300, 220, "List");
  DialogItem* item = Add(d, ITEM_LIST, R(10, 30, 210, 176), "", 201);
  ScrollingList* list = item->list;
  ASSERT_NE(list, nullptr);
  for (int i = 0; i < 30; ++i)
    SetListRow(("Row " + std::to_string(i)).c_str(), i, list, nullptr, i, 0);
  // The range is set once the rows are in; the steps below need rows to scroll to.
  SetListScrollRange(list, 30);
  struct Step {
    int hit;
    int firstAfter;
  } steps[] = {{HIT_DOWN_ARROW, 1}, {HIT_WHEEL_DOWN, 2}, {HIT_UP_ARROW, 1},
               {HIT_WHEEL_UP, 0},   {HIT_WHEEL_UP, 0},   {HIT_ESCAPE, 0}};
  // Each step goes on from the last: 1, 2, 1, 0. A further wheel up at the top stays at 0, and
  // Escape moves nothing.
  for (const Step& s : steps) {
    ScrollListOneRow(list, s.hit);
    EXPECT_EQ(list->firstVisible, s.firstAfter) << s.hit;
  }
  ScrollListOneRow(nullptr, HIT_DOWN_ARROW);  // no list: nothing
}

TEST(StackExpansion, CollapsePutsSymbolsBackAndFollowsTheOrdersWindowUnit) {
  ResetForces();
  auto* a = new UnitRecord{};
  auto* b = new UnitRecord{};
  a->typeId = b->typeId = 1001;
  a->force = b->force = FORCE_BLUE;
  a->state = b->state = UNIT_ON_MAP;
  a->position = {100, 200};
  b->position = {300, 400};
  a->next = b;
  g_forces[FORCE_BLUE].units = a;
  // b is already at its own place, so collapsing must leave this rectangle as it is.
  ComputeUnitSymbolRect(b, b->position);
  const ShortRect bRect = b->symbolRect;
  // a was spread out elsewhere.
  ComputeUnitSymbolRect(a, PackedPoint{150, 260});
  g_ordersWindowUnit = a;
  // Emptied so that the match with a's frame below can only come from the collapse.
  g_ordersHighlightRect = {};

  g_stackExpanded = 0;
  CollapseStackExpansion(0);  // not spread out: nothing moves
  // The symbol starts 7 to the left of its point: 253 while spread out, against 193 at a's own
  // position of 200.
  EXPECT_EQ(a->symbolRect.left, 260 - 7);

  g_stackExpanded = 1;
  CollapseStackExpansion(0);
  EXPECT_EQ(g_stackExpanded, 0);
  // A fresh record of the same type gives the rectangle a must return to.
  UnitRecord expected{};
  expected.typeId = 1001;
  ComputeUnitSymbolRect(&expected, a->position);
  EXPECT_TRUE(RectsEqual(a->symbolRect, expected.symbolRect));
  // The highlight follows a because a is the orders window's unit.
  EXPECT_TRUE(RectsEqual(g_ordersHighlightRect, a->frameRect));
  EXPECT_TRUE(RectsEqual(b->symbolRect, bRect));
  // Cleared before a is deleted, so that no pointer to freed memory stays behind.
  g_ordersWindowUnit = nullptr;
  delete a;
  delete b;
  ResetForces();
}

}  // namespace
