// Windows: frames, z-order with bands and owners, activation, update regions and paint.
#include "platform/ui/window.h"

#include <gtest/gtest.h>

#include "platform/ui/desktop.h"
#include "tests/platform/window_fixture.h"

namespace pf::testing {
namespace {

class WindowTest : public DesktopTest {};

TEST_F(WindowTest, FrameFromClientAndBackRoundTrip) {
  const Rect client{100, 100, 500, 400};
  for (unsigned style : {unsigned(kStyleOverlapped), unsigned(kStyleBorderedPopup),
                         unsigned(kStyleChild | kStyleBorder | kStyleVScroll),
                         unsigned(kStyleOverlapped | kStyleHScroll | kStyleVScroll)}) {
    for (bool menu : {false, true}) {
      const Rect frame = FrameFromClient(client, style, menu);
      EXPECT_EQ(ClientFromFrame(frame, style, menu), client) << style << " " << menu;
    }
  }
  // A caption, a menu bar and a sizing frame all take room; a bordered popup only one pixel.
  const Rect f = FrameFromClient(client, kStyleOverlapped, true);
  EXPECT_GT(client.top - f.top, client.left - f.left + 30);
  EXPECT_EQ(FrameFromClient(client, kStyleBorderedPopup, false), (Rect{99, 99, 501, 401}));
}

TEST_F(WindowTest, CreateSendsCreateSizeMoveAndShowActivates) {
  Window w = MakeWindow({10, 20, 310, 220});
  ASSERT_TRUE(w);
  std::vector<unsigned> kinds;
  for (const Logged& l : Log()) kinds.push_back(l.kind);
  ASSERT_GE(kinds.size(), 4u);
  EXPECT_EQ(kinds[0], unsigned(kMsgCreate));
  EXPECT_EQ(kinds[1], unsigned(kMsgSize));
  EXPECT_EQ(kinds[2], unsigned(kMsgMove));
  EXPECT_EQ(GetActiveWindow(), w);
  const Rect c = GetClientRect(w);
  EXPECT_EQ(LoggedOf(kMsgSize)[0].lParam, MakeLParam(c.Width(), c.Height()));
  EXPECT_EQ(GetWindowRect(w), (Rect{10, 20, 310, 220}));
  EXPECT_EQ(ClientToScreen(w, {0, 0}),
            (Point{GetClientScreenRect(w).left, GetClientScreenRect(w).top}));
}

TEST_F(WindowTest, ChildrenMoveWithParentAndHaveIds) {
  Window parent = MakeWindow({100, 100, 500, 400});
  Window child = MakeWindow({10, 10, 60, 40}, kStyleChild | kStyleBorder | kStyleVisible, parent,
                            nullptr, 998);
  ASSERT_TRUE(child);
  EXPECT_EQ(GetControlId(child), 998);
  EXPECT_EQ(GetParent(child), parent);
  EXPECT_EQ(GetTopLevel(child), parent);
  const Point p0 = ClientToScreen(parent, {10, 10});
  EXPECT_EQ(GetWindowRect(child).left, p0.x);
  MoveWindow(parent, {200, 150, 600, 450}, true);
  EXPECT_EQ(GetWindowRect(child).left, ClientToScreen(parent, {10, 10}).x);
  EXPECT_EQ(WindowFromPoint(ClientToScreen(parent, {20, 20})), child);
  EXPECT_EQ(WindowFromPoint(ClientToScreen(parent, {100, 100})), parent);
  // A child without a parent cannot be made.
  EXPECT_EQ(MakeWindow({0, 0, 10, 10}, kStyleChild, nullptr), nullptr);
}

TEST_F(WindowTest, ZOrderBandsOwnersAndInsertAfter) {
  Window a = MakeWindow({0, 0, 100, 100});
  Window b = MakeWindow({50, 50, 150, 150});
  Window top = MakeWindow({60, 60, 160, 160}, kStyleBorderedPopup | kStyleVisible | kStyleTopmost);
  Window c = MakeWindow({70, 70, 170, 170});
  // New windows go to the top of their band; the topmost band stays in front.
  EXPECT_EQ(TopLevelWindows(), (std::vector<Window>{top, c, b, a}));
  BringWindowToTop(a);
  EXPECT_EQ(TopLevelWindows(), (std::vector<Window>{top, a, c, b}));
  SetWindowPos(a, b, 0, 0, 0, 0, kPosNoMove | kPosNoSize | kPosNoActivate);
  EXPECT_EQ(TopLevelWindows(), (std::vector<Window>{top, c, b, a}));
  SetWindowPos(top, kInsertNotTopmost, 0, 0, 0, 0, kPosNoMove | kPosNoSize | kPosNoActivate);
  EXPECT_FALSE(IsTopmost(top));
  EXPECT_EQ(TopLevelWindows().front(), top);
  // A window already out of the topmost band keeps its place: asking again does not lift it
  // over the windows in front of it.
  SetWindowPos(a, kInsertNotTopmost, 0, 0, 0, 0, kPosNoMove | kPosNoSize | kPosNoActivate);
  EXPECT_EQ(TopLevelWindows(), (std::vector<Window>{top, c, b, a}));
  SetWindowPos(b, kInsertTopmost, 0, 0, 0, 0, kPosNoMove | kPosNoSize | kPosNoActivate);
  EXPECT_EQ(TopLevelWindows().front(), b);
  // An owned window stays in front of its owner when the owner comes to the top.
  Window owned = MakeWindow({0, 0, 50, 50}, kStyleBorderedPopup | kStyleVisible, nullptr, c);
  BringWindowToTop(c);
  auto order = TopLevelWindows();
  auto pos = [&](Window w) { return std::find(order.begin(), order.end(), w) - order.begin(); };
  EXPECT_LT(pos(owned), pos(c));
  // The window under a point is the front-most one.
  EXPECT_EQ(WindowFromPoint({75, 75}), b);
}

TEST_F(WindowTest, ActivationSendsActivateToOldAndNew) {
  Window a = MakeWindow({0, 0, 100, 100});
  Window b = MakeWindow({200, 0, 300, 100});
  Log().clear();
  SetActiveWindow(a);
  const auto acts = LoggedOf(kMsgActivate);
  ASSERT_EQ(acts.size(), 2u);
  EXPECT_EQ(acts[0], (Logged{b, kMsgActivate, 0, reinterpret_cast<LParam>(a)}));
  EXPECT_EQ(acts[1], (Logged{a, kMsgActivate, 1, reinterpret_cast<LParam>(b)}));
  // Hiding the active window activates another; destroying it too.
  ShowWindow(a, kShowHide);
  EXPECT_EQ(GetActiveWindow(), b);
  Window c = MakeWindow({0, 0, 50, 50}, kStyleOverlapped);
  ShowWindow(c, kShowNoActivate);
  EXPECT_EQ(GetActiveWindow(), b);
  DestroyWindow(b);
  EXPECT_NE(GetActiveWindow(), b);
  EXPECT_FALSE(IsWindow(b));
}

TEST_F(WindowTest, DestroyReachesChildrenAndOwnedWindows) {
  Window p = MakeWindow({0, 0, 300, 300});
  Window ch = MakeWindow({0, 0, 10, 10}, kStyleChild | kStyleVisible, p);
  Window owned = MakeWindow({0, 0, 10, 10}, kStyleBorderedPopup | kStyleVisible, nullptr, p);
  PostMessage(ch, kMsgUser, 0, 0);
  Log().clear();
  DestroyWindow(p);
  EXPECT_FALSE(IsWindow(p) || IsWindow(ch) || IsWindow(owned));
  EXPECT_EQ(LoggedOf(kMsgDestroy).size(), 3u);
  Message m;
  EXPECT_FALSE(PeekMessage(&m, true));  // the message posted to the child went with it
  EXPECT_FALSE(PostMessage(p, kMsgUser, 0, 0));
}

// A window may end itself when it loses activation; hiding it through SetWindowPos must not
// touch it afterwards.
LResult ClosesWhenDeactivated(Window w, unsigned kind, WParam wp, LParam lp) {
  if (kind == kMsgActivate && wp == 0) {
    DestroyWindow(w);
    return 0;
  }
  return DefWindowProc(w, kind, wp, lp);
}

TEST_F(WindowTest, HidingAWindowThatDestroysItselfOnDeactivation) {
  WindowClass cls;
  cls.name = "ClosesWhenDeactivated";
  cls.procedure = &ClosesWhenDeactivated;
  ASSERT_TRUE(RegisterWindowClass(cls));
  Window back = MakeWindow({0, 0, 200, 200});
  WindowSpec spec;
  spec.className = cls.name;
  spec.style = kStyleOverlapped | kStyleVisible;
  spec.frame = {20, 20, 120, 120};
  Window w = CreateWindow(spec);
  ASSERT_EQ(GetActiveWindow(), w);
  EXPECT_TRUE(
      SetWindowPos(w, nullptr, 0, 0, 0, 0, kPosNoMove | kPosNoSize | kPosNoZOrder | kPosHide));
  EXPECT_FALSE(IsWindow(w));
  EXPECT_EQ(GetActiveWindow(), back);
}

TEST_F(WindowTest, InvalidationYieldsExactlyOnePaint) {
  Window w = MakeWindow({0, 0, 200, 200});
  Drain();
  InvalidateRect(w, nullptr, false);
  const Rect r{10, 10, 20, 20};
  InvalidateRect(w, &r, true);
  InvalidateRect(w, &r, false);
  Log().clear();
  auto seen = Drain();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].kind, unsigned(kMsgPaint));
  EXPECT_EQ(seen[0].window, w);
  EXPECT_EQ(LoggedOf(kMsgEraseBackground).size(), 1u);
  EXPECT_TRUE(Drain().empty());
  // Validating what was invalidated leaves nothing to paint.
  InvalidateRect(w, &r, false);
  ValidateRect(w, &r);
  EXPECT_TRUE(Drain().empty());
  // A partial validation keeps the rest.
  const Rect big{0, 0, 50, 50};
  InvalidateRect(w, &big, false);
  ValidateRect(w, &r);
  Rect u;
  ASSERT_TRUE(GetUpdateRect(w, &u));
  EXPECT_EQ(u, big);
  EXPECT_FALSE(GetUpdateRegion(w).Contains(15, 15));
}

TEST_F(WindowTest, PaintComesOnlyWhenTheQueueIsOtherwiseEmpty) {
  Window w = MakeWindow({0, 0, 200, 200});
  Drain();
  InvalidateRect(w, nullptr, false);
  PostMessage(w, kMsgUser, 1, 0);
  PostMessage(w, kMsgUser, 2, 0);
  auto seen = Drain();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].kind, unsigned(kMsgUser));
  EXPECT_EQ(seen[1].kind, unsigned(kMsgUser));
  EXPECT_EQ(seen[2].kind, unsigned(kMsgPaint));
  // Peeking without removing leaves a paint in place until the window is validated.
  InvalidateRect(w, nullptr, false);
  Message m;
  ASSERT_TRUE(PeekMessage(&m, false));
  ASSERT_TRUE(PeekMessage(&m, true));
  EXPECT_EQ(m.kind, unsigned(kMsgPaint));
  ASSERT_TRUE(PeekMessage(&m, true));
  EXPECT_EQ(m.kind, unsigned(kMsgPaint));
  ValidateRect(w, nullptr);
  EXPECT_FALSE(PeekMessage(&m, true));
}

TEST_F(WindowTest, OverlappingWindowsPaintFrontToBackAndComposeInZOrder) {
  Window back = MakeWindow({100, 100, 400, 400});
  Window front = MakeWindow({200, 200, 500, 500});
  auto seen = Drain();
  std::vector<Window> painted;
  for (const Message& m : seen) {
    if (m.kind == kMsgPaint) painted.push_back(m.window);
  }
  EXPECT_EQ(painted, (std::vector<Window>{front, back}));
  GetWindowSurface(back)->Fill(MakePixel(255, 0, 0));
  GetWindowSurface(front)->Fill(MakePixel(0, 0, 255));
  const Surface& d = ComposeDesktop();
  const Point overlap = ClientToScreen(front, {20, 20});
  EXPECT_EQ(d.At(overlap.x, overlap.y), MakePixel(0, 0, 255));
  const Point onlyBack = ClientToScreen(back, {10, 10});
  EXPECT_EQ(d.At(onlyBack.x, onlyBack.y), MakePixel(255, 0, 0));
  BringWindowToTop(back);
  EXPECT_EQ(ComposeDesktop().At(overlap.x, overlap.y), MakePixel(255, 0, 0));
  // Drawing into one window never changes the other's pixels.
  EXPECT_EQ(GetWindowSurface(front)->At(20, 20), MakePixel(0, 0, 255));
}

TEST_F(WindowTest, SizingKeepsContentAndSendsSizeAfterPositionChanged) {
  Window w = MakeWindow({0, 0, 200, 200});
  Drain();
  GetWindowSurface(w)->At(5, 5) = MakePixel(1, 2, 3);
  Log().clear();
  SetWindowPos(w, nullptr, 0, 0, 300, 250, kPosNoMove | kPosNoZOrder | kPosNoActivate);
  std::vector<unsigned> kinds;
  for (const Logged& l : Log()) kinds.push_back(l.kind);
  EXPECT_EQ(kinds, (std::vector<unsigned>{kMsgWindowPosChanging, kMsgWindowPosChanged, kMsgSize}));
  EXPECT_EQ(GetWindowSurface(w)->At(5, 5), MakePixel(1, 2, 3));
  EXPECT_EQ(GetClientRect(w).Width(), GetWindowSurface(w)->width);
  Rect u;
  EXPECT_TRUE(GetUpdateRect(w, &u));  // resized windows are repainted
}

TEST_F(WindowTest, WindowWordTextOriginAndCapture) {
  Window w = MakeWindow({0, 0, 200, 200});
  int record = 7;
  SetWindowWord(w, reinterpret_cast<std::intptr_t>(&record));
  EXPECT_EQ(reinterpret_cast<int*>(GetWindowWord(w)), &record);
  SetWindowText(w, "Map");
  EXPECT_EQ(GetWindowText(w), "Map");
  SetWindowOrigin(w, {100, 50});
  EXPECT_EQ(GetWindowOrigin(w), (Point{100, 50}));
  SetCapture(w);
  EXPECT_EQ(GetCapture(), w);
  ReleaseCapture();
  EXPECT_EQ(GetCapture(), nullptr);
  // A second class of the same name is refused; names ignore case.
  WindowClass again;
  again.name = "testclass";
  again.procedure = &RecordingProc;
  EXPECT_FALSE(RegisterWindowClass(again));
}

// A procedure with the size rule of a main window: never narrower than 500 while a border is
// dragged, the dragged edge giving way.
LResult MinWidthProc(Window w, unsigned kind, WParam wp, LParam lp) {
  Log().push_back({w, kind, wp, lp});
  if (kind == kMsgSizing) {
    Rect* r = reinterpret_cast<Rect*>(lp);
    const int edge = int(wp);
    if (r->Width() < 500) {
      if (edge == kHitLeft || edge == kHitTopLeft || edge == kHitBottomLeft)
        r->left = r->right - 500;
      else
        r->right = r->left + 500;
    }
    return 1;
  }
  return DefWindowProc(w, kind, wp, lp);
}

TEST_F(WindowTest, DraggingBordersAndCaptionMovesAndSizesThroughTheProcedure) {
  WindowClass cls;
  cls.name = "MinWidth";
  cls.procedure = &MinWidthProc;
  ASSERT_TRUE(RegisterWindowClass(cls));
  WindowSpec spec{"MinWidth", "Main", kStyleOverlapped | kStyleVisible, {100, 100, 700, 500}};
  Window w = CreateWindow(spec);
  Drain();
  Log().clear();
  // The left border dragged 300 pixels in: the procedure keeps 500 of width.
  script().MoveMouse(101, 300);
  script().MouseDown();
  script().MoveMouse(401, 300);
  script().MouseUp();
  Drain();
  const auto sizing = LoggedOf(kMsgSizing);
  ASSERT_FALSE(sizing.empty());
  EXPECT_EQ(sizing[0].wParam, WParam(kHitLeft));
  EXPECT_EQ(GetWindowRect(w), (Rect{200, 100, 700, 500}));
  EXPECT_FALSE(LoggedOf(kMsgSize).empty());
  // The caption drags the whole window.
  script().MoveMouse(300, 110);
  script().MouseDown();
  script().MoveMouse(250, 160);
  script().MouseUp();
  Drain();
  EXPECT_EQ(GetWindowRect(w), (Rect{150, 150, 650, 550}));
  EXPECT_EQ(GetCapture(), nullptr);
  // The close box asks the procedure to close; the default handling destroys the window.
  const Rect f = GetWindowRect(w);
  script().Click(f.right - 12, f.top + 12);
  Log().clear();
  Drain();
  ASSERT_FALSE(LoggedOf(kMsgSysCommand).empty());
  EXPECT_EQ(LoggedOf(kMsgSysCommand)[0].wParam, WParam(kSysCommandClose));
  EXPECT_FALSE(IsWindow(w));
}

}  // namespace
}  // namespace pf::testing
