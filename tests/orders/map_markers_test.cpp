// The orders code's marks on the map: a unit's order path (arrows toward the next waypoint, a dot
// at the last), target reference points of the ordering force and the highlight frame.
#include <gtest/gtest.h>

#include "gamedata/order_queue.h"
#include "gamedata/saved_games.h"
#include "orders/ui/highlight_rect.h"
#include "orders/ui/order_path_drawing.h"
#include "orders/ui/support_markers.h"
#include "shell/arrow_sprites.h"
#include "shell/map_fixture.h"

namespace {

class MapMarkersTest : public MapFixture {
 protected:
  void SetUp() override {
    MapFixture::SetUp();
    InitArrowSpriteRects();
    pf::FillRect(*g_mainWindowDC, {0, 0, 400, 300}, kGround);
  }
  // Whether the window's 10 x 10 box centred on the point equals the arrow cell where the arrow
  // mask lets it in.
  static bool ShowsArrow(PackedPoint p, int index) {
    const ShortRect& cell = g_arrowSpriteRects[index];
    const ShortRect& mask = g_arrowMaskRects[index];
    int checked = 0;
    for (int dy = 0; dy < 10; ++dy) {
      for (int dx = 0; dx < 10; ++dx) {
        if ((pf::GetPixelAt(*g_symbolMaskDC, mask.left + dx, mask.top + dy) & 0xFFFFFF) != 0)
          continue;
        ++checked;
        if (Window(p.h - 5 + dx, p.v - 5 + dy) !=
            (pf::GetPixelAt(*g_spriteSheetDC, cell.left + dx, cell.top + dy) & 0xFFFFFF))
          return false;
      }
    }
    return checked > 0;
  }
};

TEST_F(MapMarkersTest, OrderPathPointsEachWaypointAtTheNextAndEndsWithADot) {
  UnitRecord* u = AddUnit(FORCE_BLUE, 1001, 50, 50);
  const PackedPoint points[] = {{100, 100}, {100, 200}, {200, 200}};  // (v, h): east, then south
  for (const PackedPoint& p : points) {
    u->orderCount++;
    u->orders[u->orderCount] = OrderEntry{p.v, p.h, 0, ORDER_MOVE, 0};
  }
  DrawUnitOrderPath(g_mainWindow, u);
  EXPECT_TRUE(ShowsArrow(points[0], 2)) << "east";
  EXPECT_TRUE(ShowsArrow(points[1], 4)) << "south";
  EXPECT_FALSE(ShowsArrow(points[2], 4));
  EXPECT_NE(Window(200, 200), Colour(kGround)) << "the dot at the last waypoint";
  // Points outside the view are not drawn.
  pf::FillRect(*g_mainWindowDC, {0, 0, 400, 300}, kGround);
  SetView(300, 0);
  DrawUnitOrderPath(g_mainWindow, u);
  EXPECT_EQ(CountNot(ShortRect{0, 300, 300, 700}, kGround), 0);
}

TEST_F(MapMarkersTest, TrpsOfTheOrderingForceOnlyWhilePlotted) {
  auto* own = new TrpRecord{};
  own->point = {100, 100};
  own->force = FORCE_BLUE;
  own->accuracy = 3;
  auto* other = new TrpRecord{};
  other->point = {100, 200};
  other->force = FORCE_RED;
  own->next = other;
  g_trps = own;
  g_plotTrps = 0;
  DrawTrpMarkers(g_mainWindow, 0);
  EXPECT_EQ(Window(100, 100), Colour(kGround));
  g_plotTrps = 1;
  DrawTrpMarkers(g_mainWindow, 0);
  EXPECT_EQ(Window(100, 100), pf::GetPixelAt(*g_spriteSheetDC, 38 + 7, 282 + 7) & 0xFFFFFF);
  EXPECT_EQ(Window(200, 100), Colour(kGround)) << "another force's TRP";
  g_plotTrps = 0;
}

TEST_F(MapMarkersTest, HighlightFramesAreRedForKindTwoElseGreen) {
  ShortRect r = {50, 50, 80, 90};
  FrameHighlightRect(g_mainWindow, 2, r);
  EXPECT_EQ(Window(50, 60), Colour(pf::MakeColorRef(255, 0, 0)));
  EXPECT_EQ(Window(51, 60), Colour(pf::MakeColorRef(255, 0, 0)));
  EXPECT_EQ(Window(52, 60), Colour(kGround));
  FrameHighlightRect(g_mainWindow, 7, r);
  EXPECT_EQ(Window(89, 60), Colour(pf::MakeColorRef(0, 255, 0)));
}

}  // namespace
