// The map window's composite redraw on the sample scenario, pixel for pixel: a table of scenes
// whose window pictures are pinned by hash, and the rules every redraw keeps (a paint redraws
// exactly the painted part of a full redraw; nothing outside the view is touched).
#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "gamedata/order_queue.h"
#include "gamedata/support_records.h"
#include "map_fixture.h"
#include "orders/ui/orders_windows.h"
#include "shell/map_scrolling.h"
#include "shell/status_bar.h"
#include "toolbox/ui/port_drawing.h"

namespace {

// Runs the map window's redraw on a headless window and checks the pixels it leaves there. The
// fixture loads the sample scenario and sets the view, symbols and PINs through globals. A test
// then changes some of those globals, calls RedrawMapWindow and reads the window's surface back.
// The scene table reduces the surface to one hash, while the tests after it compare pixel by pixel
// against an earlier redraw, a fill colour or a frame colour. Since the state is shared by the
// whole process, the view has to be placed before anything is positioned relative to it, and
// TearDown switches the plots and flags off again.
constexpr int kWidth = 640;
constexpr int kHeight = 480;
// The view's top-left on the sample map: Blue's units and a red patrol.
constexpr int kLeft = 60;
constexpr int kTop = 440;

class MapRedraw : public MapFixture {
 public:
  using MapFixture::AddUnit;

  // The sample scenario at turn 0 with Blue's set-up done and a red patrol, in a 640 x 480
  // window whose view shows them.
  void SetUp() override {
    // A failed ASSERT in the base SetUp returns from that function alone, hence the check after it
    // before its window is used.
    MapFixture::SetUp();
    if (HasFatalFailure()) return;
    // The base fixture's window is replaced by one of known size, because the pinned hashes cover
    // its width, height and pixels. ShortRect takes top, left, bottom, right, so the height comes
    // before the width. g_mainWindowDC has to be taken again, as it would otherwise still refer to
    // the disposed window.
    DisposeProgramWindow(g_mainWindow);
    g_mainWindow = NewProgramWindow(kMainWindowClass, nullptr, ShortRect{0, 0, kHeight, kWidth},
                                    "Map", 1, STYLE_ID_OVERLAPPED, nullptr);
    ASSERT_NE(g_mainWindow, nullptr);
    g_mainWindowDC = g_mainWindow->dc;
    DisposeMapSurface();
    ASSERT_NO_FATAL_FAILURE(LoadSampleScenario());
    ResetMapPictureReport();
    // Carried units keep their state; the others waiting for set-up go on the map, since InView
    // accepts nothing but UNIT_ON_MAP.
    for (UnitRecord* u = g_forces[FORCE_BLUE].units; u; u = u->next) {
      if (u->state == UNIT_AWAITING_SETUP && (u->carryState & CARRY_CARRIED) == 0)
        u->state = UNIT_ON_MAP;
    }
    // A red patrol among Blue's units, and every unit its own PIN.
    const int red[][3] = {{1002, 520, 520}, {1003, 560, 610}, {1004, 600, 700}, {1005, 470, 820}};
    // The rows hold id, h and v. The points run from h 470 to 600 and v 520 to 820, inside the
    // starting view of h 60 to 699 and v 440 to 919.
    for (const auto& r : red) AddUnit(FORCE_RED, r[0], r[1], r[2], 3);
    // PINs are given after the patrol is added so that it gets them too. They count up from force
    // * 20 + 1 in list order and are kept in 8 bits, so the label scenes depend on the order of
    // the unit lists.
    for (int f : {FORCE_BLUE, FORCE_RED}) {
      int pin = f * 20;
      for (UnitRecord* u = g_forces[f].units; u; u = u->next) u->pin = std::uint8_t(++pin);
    }
    g_mapBlanked = 0;
    g_fogForces = 0;
    g_orderingForce = FORCE_BLUE;
    // Choosing a symbol set is followed by UpdateForceSymbols for the forces, here and in the
    // scenes that change the set. Symbols and view must both be in place before RefreshPlayerView
    // draws.
    SetUnitSymbolSet(2, 0, 1);
    for (int f = 1; f < FORCE_SLOTS; ++f) UpdateForceSymbols(f);
    View(kLeft, kTop, kWidth, kHeight);
    RefreshPlayerView();  // the map surface, visibility and a first redraw
  }

  // The globals outlive a test, so a flag left on would change the next test's picture. The two
  // unit pointers are cleared before the base class tears down, so that they do not outlast the
  // units they point to.
  void TearDown() override {
    g_inPaintMessage = 0;
    g_ordersPhaseRunning = 0;
    g_ordersWindowUnit = nullptr;
    g_plotTrps = g_plotFireSupport = g_plotMinefieldLanes = 0;
    g_plotUnitNames = 0;
    g_umpireSeat = 0;
    g_frameOwnUnits = 0;
    g_ownPin = 0;
    g_highlightUnit = nullptr;
    MapFixture::TearDown();
  }

  // A width x height view at a map point, shown at (dx, dy) of the window.
  static void View(int left, int top, int width, int height, int dx = 0, int dy = 0) {
    // The port origin is the map point that falls on the window's top-left pixel. For View(60,
    // 440, 490, 370, 60, 40) it is (0, 400), which puts map point (60, 440) at window pixel (60,
    // 40). SetPortOrigin works on the current port, so the main window is made current for the
    // call and the earlier port put back.
    g_viewRect = {std::int16_t(top), std::int16_t(left), std::int16_t(top + height),
                  std::int16_t(left + width)};
    PortRecord* saved = SetCurrentPort(g_mainWindow);
    SetPortOrigin(left - dx, top - dy);
    SetCurrentPort(saved);
  }

  // The placed, visible units of a force inside the view, in list order.
  static std::vector<UnitRecord*> InView(int force) {
    // The test is on the unit's point, not its symbol: a unit just outside the view is left out
    // even if part of its symbol shows. The result may be empty, so callers that index it check
    // its size first.
    std::vector<UnitRecord*> out;
    for (UnitRecord* u = g_forces[force].units; u; u = u->next) {
      if (u->state == UNIT_ON_MAP && (u->flags2 & FLAGS2_VISIBLE) &&
          PointInRect(u->position, g_viewRect))
        out.push_back(u);
    }
    return out;
  }

  // Folds the size and then the pixels, row by row, into 64 bits, low byte first so that the
  // host's byte order does not matter. The top byte of a pixel is masked off because it is not
  // part of the colour. Changing a constant, the mask or the order changes the hash of every
  // scene.
  static std::uint64_t WindowHash() {
    const pf::Surface& s = *g_mainWindowDC->surface;
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](std::uint32_t v) {
      for (int i = 0; i < 4; ++i) {
        h ^= (v >> (8 * i)) & 0xFF;
        h *= 1099511628211ull;
      }
    };
    mix(std::uint32_t(s.width));
    mix(std::uint32_t(s.height));
    for (pf::Pixel p : s.pixels) mix(p & 0xFFFFFF);
    return h;
  }
};

// Units of both forces along every edge of the view, half in and half out.
void AddUnitsAcrossTheEdges() {
  // Positions come from the view as it is at the call, so View must run first. Right and bottom
  // are exclusive: with the starting view the corner unit stands at (699, 919), the last point
  // inside.
  const ShortRect v = g_viewRect;
  const int midH = (v.left + v.right) / 2, midV = (v.top + v.bottom) / 2;
  MapRedraw::AddUnit(FORCE_BLUE, 1001, v.left + 2, midV);
  MapRedraw::AddUnit(FORCE_RED, 1001, v.right - 3, midV + 30);
  MapRedraw::AddUnit(FORCE_BLUE, 1001, midH, v.top + 1, 4);
  MapRedraw::AddUnit(FORCE_RED, 1001, midH + 40, v.bottom - 2);
  MapRedraw::AddUnit(FORCE_BLUE, 1001, v.right - 1, v.bottom - 1);
  MapRedraw::AddUnit(FORCE_BLUE, 1001, v.left - 6, v.top + 60);  // its point outside, its symbol in
}

// An orders-phase plot: the unit's orders, its direct-fire TRP, a TRP and a minefield lane.
UnitRecord* PlotOrders(int h, int v) {
  UnitRecord* u = MapRedraw::AddUnit(FORCE_BLUE, 1001, h, v, 3);
  const struct {
    int kind, dh, dv;
  } orders[] = {{ORDER_MOVE, 40, 10},           {ORDER_MOVE, 90, -20},
                {ORDER_MOVE, 160, 30},          {ORDER_BUILD_MINEFIELD, 200, 60},
                {ORDER_DEPLOY_BRIDGE, 240, 20}, {ORDER_DISARM_BOMB, 260, -40},
                {ORDER_MOVE, 300, -60}};
  for (const auto& o : orders) {
    // The count is raised before it serves as the index, so a unit without orders gets its first
    // at index 1, and orderCount is the index of the last one.
    OrderEntry& e = u->orders[++u->orderCount];
    e.kind = std::uint8_t(o.kind);
    e.h = std::int16_t(h + o.dh);
    e.v = std::int16_t(v + o.dv);
  }
  u->dfTrpRadius = 300;
  // Points are stored v first, whereas Region::FromRect below takes left, top, right, bottom. For
  // a unit at h 210, v 660 the TRP lies at h 180, v 730 and the lane covers h 120 to 170, v 750 to
  // 800.
  u->dfTrpPoint = {std::int16_t(v - 50), std::int16_t(h + 120)};
  g_ordersPhaseRunning = 1;
  g_ordersWindowUnit = u;
  auto* trp = new TrpRecord{};
  trp->force = FORCE_BLUE;
  trp->accuracy = 3;
  trp->point = {std::int16_t(v + 70), std::int16_t(h - 30)};
  g_trps = trp;
  g_plotTrps = 1;
  g_minefields = new MinefieldRecord{};
  *g_forces[FORCE_BLUE].knownMinefieldRegion =
      pf::Region::FromRect({h - 90, v + 90, h - 40, v + 140});
  g_plotMinefieldLanes = 1;
  return u;
}

// The whole window in one colour, and nothing left to paint.
constexpr pf::Pixel kUntouched = 0x0A141E;
void FillWindow() {
  // The window's pixel rectangle is turned into logical coordinates, so the fill covers the whole
  // window wherever the port origin is. Validating afterwards empties the update region, and a
  // later paint then sees just what the test invalidates.
  pf::FillRect(*g_mainWindowDC, pf::ToLogical(*g_mainWindowDC, {0, 0, kWidth, kHeight}),
               pf::FromPixel(kUntouched));
  ValidatePortRect(g_mainWindow, nullptr);
}

// arrange runs between SetUp and the redraw. It is a plain function pointer, so its lambdas cannot
// capture and work through globals and the fixture's static methods.
struct Scene {
  const char* name;
  void (*arrange)(MapRedraw&);
  std::uint64_t hash;  // of the window's pixels as the redraw drew them when the scene was made
};
// GoogleTest finds this by argument lookup and prints the name in place of the struct's raw bytes,
// which include pointer values.
void PrintTo(const Scene& scene, std::ostream* os) {
  *os << scene.name;
}

const Scene kScenes[] = {
    {"WholeView", [](MapRedraw&) {}, 0x1800529b19f50bfaull},
    {"Scrolled", [](MapRedraw&) { MapRedraw::View(kLeft + 137, kTop - 59, kWidth, kHeight); },
     0xaaeaf3ca9e474421ull},
    {"PaintOfTwoRectangles",
     [](MapRedraw&) {
       // The fill comes first so that the hash also pins how far the paint reaches: pixels it
       // leaves alone keep the fill colour. In map points the two rectangles span h 90 to 480 and
       // v 480 to 770 together.
       FillWindow();
       const ShortRect a = {std::int16_t(g_viewRect.top + 40), std::int16_t(g_viewRect.left + 30),
                            std::int16_t(g_viewRect.top + 120),
                            std::int16_t(g_viewRect.left + 200)};
       const ShortRect b = {std::int16_t(g_viewRect.top + 200), std::int16_t(g_viewRect.left + 260),
                            std::int16_t(g_viewRect.top + 330),
                            std::int16_t(g_viewRect.left + 420)};
       InvalidatePortRect(g_mainWindow, &a);
       InvalidatePortRect(g_mainWindow, &b);
       g_plotUnitNames = 1;
       g_inPaintMessage = 1;
     },
     0x7a8e9c1cc6055e28ull},
    {"SelectedUnitsInverted",
     [](MapRedraw&) {
       std::vector<UnitRecord*> blue = MapRedraw::InView(FORCE_BLUE);
       // Takes units 0, 3, 6 and so on, so that selected and unselected symbols appear side by
       // side.
       for (std::size_t i = 0; i < blue.size(); i += 3) blue[i]->flags1 |= FLAGS1_SELECTED;
       for (UnitRecord* u : MapRedraw::InView(FORCE_RED)) u->flags1 |= FLAGS1_SELECTED;
       g_plotUnitNames = 2;
     },
     0x54d825e7b0defff2ull},
    {"OrdersWindowUnitWithItsPlot",
     [](MapRedraw&) {
       PlotOrders(g_viewRect.left + 150, g_viewRect.top + 220);
       g_plotUnitNames = 1;
     },
     0xfa54b290cddf405dull},
    {"LabelsNames", [](MapRedraw&) { g_plotUnitNames = 1; }, 0xd903889c42230efdull},
    {"LabelsPins", [](MapRedraw&) { g_plotUnitNames = 2; }, 0xec9ac7766466c22aull},
    {"LabelsPinsForTheUmpire",
     [](MapRedraw&) {
       g_plotUnitNames = 2;
       g_umpireSeat = 1;
     },
     0xb1c33f7d5b2b6e00ull},
    {"UnitsAcrossTheViewEdges",
     [](MapRedraw&) {
       // The edge units are added before the loop so that the Blue ones among them are selected
       // too.
       AddUnitsAcrossTheEdges();
       for (UnitRecord* u = g_forces[FORCE_BLUE].units; u; u = u->next)
         u->flags1 |= FLAGS1_SELECTED;
       g_plotUnitNames = 1;
     },
     0xdc63624c410678cull},
    {"OrdersPlotAcrossTheViewEdge",
     [](MapRedraw&) {
       // The smaller view ends at h 550, v 810, which puts the unit at (350, 710). Its third move,
       // at h 510, is still inside; the minefield order at h 550 and the bridge at h 590 are not,
       // so the plot runs across the right edge.
       MapRedraw::View(kLeft, kTop, kWidth - 150, kHeight - 110);
       PlotOrders(g_viewRect.right - 200, g_viewRect.bottom - 100);
       AddUnitsAcrossTheEdges();
       g_plotUnitNames = 2;
     },
     0x9ad83b173f1080afull},
    {"LargeSymbolsWithSizeMarks",
     [](MapRedraw&) {
       for (int e = 1; e <= 6; ++e)
         MapRedraw::AddUnit(FORCE_RED, 1001, g_viewRect.left + 40 * e, g_viewRect.top + 30, e);
       SetUnitSymbolSet(3, 0, 1);
       for (int f = 1; f < FORCE_SLOTS; ++f) UpdateForceSymbols(f);
     },
     0x523c9f41b2d6602ull},
    {"SmallSymbols",
     [](MapRedraw&) {
       SetUnitSymbolSet(1, 0, 1);
       for (int f = 1; f < FORCE_SLOTS; ++f) UpdateForceSymbols(f);
     },
     0xb6f96574d65886dull},
    {"MarkerUnits",
     [](MapRedraw&) {
       UnitRecord* m =
           MapRedraw::AddUnit(FORCE_BLUE, 5, g_viewRect.left + 300, g_viewRect.top + 60);
       m->flags1 |= FLAGS1_SELECTED;
       MapRedraw::AddUnit(FORCE_RED, 12, g_viewRect.left + 340, g_viewRect.top + 60);
       MapRedraw::AddUnit(FORCE_BLUE, 7, g_viewRect.right - 2, g_viewRect.top + 100);
       g_plotUnitNames = 1;
     },
     0x705405c48635deb1ull},
    {"OwnUnitFramedAndHighlighted",
     [](MapRedraw&) {
       std::vector<UnitRecord*> blue = MapRedraw::InView(FORCE_BLUE);
       ASSERT_GE(blue.size(), 2u);
       g_frameOwnUnits = 1;
       g_ownPin = blue[0]->pin;
       g_highlightUnit = blue[1];
     },
     0xb56688d464a7c686ull},
    {"ViewBeyondTheMapsCorner",
     [](MapRedraw&) {
       // Only 300 columns and 200 rows of map are left at this corner, so the other 340 columns
       // and 280 rows of the view lie beyond it.
       MapRedraw::View(g_mapRect.right - 300, g_mapRect.bottom - 200, kWidth, kHeight);
       AddUnitsAcrossTheEdges();
     },
     0x9a8a3a6ec74fa987ull},
    {"ViewBeforeTheMapsOrigin", [](MapRedraw&) { MapRedraw::View(-40, -25, kWidth, kHeight); },
     0x548e6d005e9a5eaeull},
    {"ViewInsideTheWindow",
     [](MapRedraw&) {
       MapRedraw::View(kLeft, kTop, kWidth - 150, kHeight - 110, 60, 40);
       AddUnitsAcrossTheEdges();
       g_plotUnitNames = 1;
     },
     0xea35c04009298325ull},
    {"WindowClipNarrowerThanTheView",
     [](MapRedraw&) {
       // Filled before the clip is narrowed, because the fill must reach the pixels that the clip
       // then protects from the redraw.
       FillWindow();
       PortRecord* saved = SetCurrentPort(g_mainWindow);
       ClipRect(ShortRect{std::int16_t(kTop + 100), std::int16_t(kLeft + 50),
                          std::int16_t(kTop + 300), std::int16_t(kLeft + 420)});
       SetCurrentPort(saved);
       g_plotUnitNames = 1;
     },
     0x98ad3d347aa5f468ull},
    {"WindowClipARegion",
     [](MapRedraw&) {
       FillWindow();
       // The rectangles overlap at 250 to 300 by 150 to 200, and their union is not a rectangle. A
       // redraw that clipped to the region's bounds would also draw in the two empty corners and
       // change the hash.
       const pf::Region l = pf::Region::FromRect({40, 60, 300, 200});
       const pf::Region r = pf::Region::FromRect({250, 150, 600, 420});
       pf::SetClipRegion(*g_mainWindowDC, pf::Union(l, r));
       g_plotUnitNames = 2;
     },
     0x745f935ba49f6b18ull},
    {"SymbolCellsBeyondTheirSheets",
     [](MapRedraw&) {
       const pf::Surface& sheet = *g_symbolSheetDC->surface;
       std::vector<UnitRecord*> blue = MapRedraw::InView(FORCE_BLUE);
       ASSERT_GE(blue.size(), 2u);
       const int w = g_symbolWidth, h = g_symbolHeight;
       // The first cell starts 9 columns and 6 rows before the sheet's far corner and the second
       // starts 4 columns and 5 rows before its origin, so both ask for pixels the sheet does not
       // have.
       blue[0]->symbolSourceCell = {std::int16_t(sheet.height - 6), std::int16_t(sheet.width - 9),
                                    std::int16_t(sheet.height - 6 + h),
                                    std::int16_t(sheet.width - 9 + w)};
       blue[1]->symbolSourceCell = {-5, -4, std::int16_t(h - 5), std::int16_t(w - 4)};
     },
     0x6c5c870c2d000e6cull},
};

class MapRedrawScene : public MapRedraw, public testing::WithParamInterface<Scene> {};

TEST_P(MapRedrawScene, DrawsTheWindowAsPinned) {
  const Scene& scene = GetParam();
  scene.arrange(*this);
  // An ASSERT that fails inside arrange returns from the lambda alone. Without this check the test
  // would go on to compare a half-arranged scene.
  if (HasFatalFailure()) return;
  RedrawMapWindow();
  const std::uint64_t got = WindowHash();
  // The drawn hash is printed in hex, the form the table uses.
  EXPECT_EQ(got, scene.hash) << std::hex << "0x" << got;
}

// The scene's name becomes part of the test's name, so names must be unique and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(Scenes, MapRedrawScene, testing::ValuesIn(kScenes),
                         [](const testing::TestParamInfo<Scene>& info) {
                           return std::string(info.param.name);
                         });

// A busy picture for the rules below: labels, a selection, an orders plot and units across
// every edge of the view.
void ArrangeABusyView() {
  // Selection comes before the plot and edge units are added, so those stay unselected. PlotOrders
  // has added a Blue unit by the time the list head is read for its PIN, so the head is not null.
  g_plotUnitNames = 1;
  for (UnitRecord* u = g_forces[FORCE_BLUE].units; u; u = u->next) u->flags1 |= FLAGS1_SELECTED;
  PlotOrders(g_viewRect.right - 200, g_viewRect.bottom - 100);
  AddUnitsAcrossTheEdges();
  g_frameOwnUnits = 1;
  g_ownPin = g_forces[FORCE_BLUE].units->pin;
}

std::vector<pf::Pixel> WindowPixels() {
  std::vector<pf::Pixel> out = g_mainWindowDC->surface->pixels;
  for (pf::Pixel& p : out) p &= 0xFFFFFF;
  return out;
}

// Pixels of the window (device coordinates) whose value is not what `expected` gives.
template <typename Expected>
int CountWrong(Expected expected) {
  // The callback runs once per pixel, row by row, so it may also keep a count of its own, as the
  // outside-the-view test does.
  const pf::Surface& s = *g_mainWindowDC->surface;
  int wrong = 0;
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) wrong += (s.At(x, y) & 0xFFFFFF) != expected(x, y);
  return wrong;
}

TEST_F(MapRedraw, APaintRedrawsExactlyThePaintedPartOfAFullRedraw) {
  ArrangeABusyView();
  RedrawMapWindow();
  const std::vector<pf::Pixel> full = WindowPixels();
  FillWindow();
  // Rectangle a lies above and left of b, so a's top-left and b's bottom-right give the bounds of
  // both: h 80 to 699, v 470 to 840, or window pixels 20 to 639 by 30 to 400. The window's last
  // column, 639, is thus just outside the paint.
  const ShortRect a = {std::int16_t(kTop + 30), std::int16_t(kLeft + 20), std::int16_t(kTop + 90),
                       std::int16_t(kLeft + 210)};
  const ShortRect b = {std::int16_t(kTop + 250), std::int16_t(kLeft + 300),
                       std::int16_t(kTop + 400), std::int16_t(kLeft + 639)};
  InvalidatePortRect(g_mainWindow, &a);
  InvalidatePortRect(g_mainWindow, &b);
  g_inPaintMessage = 1;
  RedrawMapWindow();
  g_inPaintMessage = 0;
  // The paint covers the bounds of the two rectangles; the status strip is drawn every time.
  const pf::Rect painted =
      pf::ToDevice(*g_mainWindowDC, pf::Rect{a.left, a.top, b.right, b.bottom});
  const pf::Rect strip = pf::ToDevice(*g_mainWindowDC, ToPfRect(StatusStripRect()));
  EXPECT_EQ(CountWrong([&](int x, int y) {
              const bool redrawn = painted.Contains({x, y}) || strip.Contains({x, y});
              return redrawn ? full[std::size_t(y) * kWidth + x] : kUntouched;
            }),
            0);
  // The redraw must also use up the update region, or the same area would be painted again.
  EXPECT_FALSE(pf::GetUpdateRect(g_mainWindow->window, nullptr));
}

TEST_F(MapRedraw, NothingOutsideTheViewIsTouched) {
  View(kLeft, kTop, kWidth - 150, kHeight - 110, 60, 40);
  ArrangeABusyView();
  FillWindow();
  RedrawMapWindow();
  const pf::Rect view = pf::ToDevice(*g_mainWindowDC, ToPfRect(g_viewRect));
  const pf::Rect strip = pf::ToDevice(*g_mainWindowDC, ToPfRect(StatusStripRect()));
  int outside = 0;
  // Inside the view and the strip the callback returns the pixel itself, which cannot count as
  // wrong; elsewhere the fill colour must have survived.
  EXPECT_EQ(CountWrong([&](int x, int y) {
              if (view.Contains({x, y}) || strip.Contains({x, y}))
                return pf::Pixel(g_mainWindowDC->surface->At(x, y) & 0xFFFFFF);
              ++outside;
              return kUntouched;
            }),
            0);
  // These two checks keep the test from passing for nothing: some pixels must lie outside, and
  // more than half the view's area, 90650 of 181300 pixels, must have changed, which a redraw that
  // drew nothing would fail.
  EXPECT_GT(outside, 0);
  EXPECT_GT(CountWrong([](int, int) { return kUntouched; }), view.Width() * view.Height() / 2)
      << "the view itself is drawn";
}

// Hiding the scroll bars gives their strips to the map view: the view grows by a bar's width
// each way and the strips show the map as a full redraw draws it, not the bars' black ground.
TEST_F(MapRedraw, HidingTheScrollBarsShowsMoreMap) {
  PortRecord* saved = SetCurrentPort(g_mainWindow);
  // The bars are shown first so that the test starts from a known state, and the narrower view is
  // noted before they are hidden.
  ShowMapScrollBars(1);
  SetCurrentPort(saved);
  RedrawMapWindow();
  const ShortRect withBars = g_viewRect;
  ShowMapScrollBars(0);
  EXPECT_EQ(g_viewRect.right - g_viewRect.left, withBars.right - withBars.left + SCROLL_BAR_SIZE);
  EXPECT_EQ(g_viewRect.bottom - g_viewRect.top, withBars.bottom - withBars.top + SCROLL_BAR_SIZE);
  const pf::Surface& surface = *g_mainWindowDC->surface;
  const pf::Rect view = pf::ToDevice(*g_mainWindowDC, ToPfRect(g_viewRect));
  const pf::Rect narrow = pf::ToDevice(*g_mainWindowDC, ToPfRect(withBars));
  // Reads the surface afresh at each call: the first result is what hiding the bars drew by
  // itself, the second what a full redraw draws. The area is an L, right of or below the old view.
  auto strips = [&] {
    std::vector<pf::Pixel> pixels;
    for (int y = view.top; y < view.bottom; ++y) {
      for (int x = view.left; x < view.right; ++x) {
        if (x >= narrow.right || y >= narrow.bottom) pixels.push_back(surface.At(x, y) & 0xFFFFFF);
      }
    }
    return pixels;
  };
  const std::vector<pf::Pixel> shown = strips();
  ASSERT_FALSE(shown.empty());
  RedrawMapWindow();
  EXPECT_TRUE(shown == strips()) << "the bars' strips do not show the map";
}

// The unit an orders window shows wears two green frames just outside its symbol; the symbol's
// own edge stays as the symbol draws it.
TEST_F(MapRedraw, TheOrdersWindowUnitHasTwoGreenFramesOutsideItsSymbol) {
  UnitRecord* u = AddUnit(FORCE_BLUE, 1001, g_viewRect.left + 150, g_viewRect.top + 220, 3);
  g_ordersPhaseRunning = 1;
  // Returns the one-pixel outline of the symbol's rectangle grown by that many pixels on each
  // side. A 20 x 20 symbol grown by 1 gives a 22 x 22 outline of 84 pixels; 0 gives the symbol's
  // own edge.
  auto ring = [&](int grow) {
    ShortRect r = u->symbolRect;
    GrowRect(&r, std::int16_t(grow), std::int16_t(grow));
    const pf::Rect d = pf::ToDevice(*g_mainWindowDC, ToPfRect(r));
    std::vector<pf::Pixel> pixels;
    for (int y = d.top; y < d.bottom; ++y) {
      for (int x = d.left; x < d.right; ++x) {
        if (y == d.top || y == d.bottom - 1 || x == d.left || x == d.right - 1)
          pixels.push_back(g_mainWindowDC->surface->At(x, y) & 0xFFFFFF);
      }
    }
    return pixels;
  };
  // The orders phase is already on for this first redraw, so the orders window's unit is the one
  // setting that differs between the two pictures.
  RedrawMapWindow();
  const std::vector<pf::Pixel> edgeUnframed = ring(0);
  g_ordersWindowUnit = u;
  RedrawMapWindow();
  const pf::Pixel green = pf::ToPixel(pf::MakeColorRef(0, 255, 0)) & 0xFFFFFF;
  for (int grow : {1, 2}) {
    const std::vector<pf::Pixel> pixels = ring(grow);
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), green), std::ptrdiff_t(pixels.size()))
        << "the frame grown by " << grow;
  }
  EXPECT_TRUE(ring(0) == edgeUnframed) << "a frame lies on the symbol's edge";
}

}  // namespace
