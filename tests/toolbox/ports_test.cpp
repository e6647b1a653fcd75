// Ports and drawing through them: pixel probes, invalidation of the scrolled main window, fonts,
// XOR outlines, drags, and a showcase window drawn only through toolbox calls.
#include "toolbox/ui/ports.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gamedata/window_positions.h"
#include "network/ui/comms_window.h"
#include "platform/ui/desktop.h"
#include "platform/ui/headless.h"
#include "platform/ui/window.h"
#include "toolbox/colors.h"
#include "toolbox/ui/main_window_state.h"
#include "toolbox/ui/port_drawing.h"
#include "toolbox/ui/port_geometry.h"
#include "toolbox/ui/window_drags.h"

namespace {

// Both window classes registered in SetUp share this procedure. It adds no behaviour of its own,
// so what the tests observe comes from the toolbox calls and the default handling.
pf::LResult Proc(pf::Window w, unsigned kind, pf::WParam wp, pf::LParam lp) {
  return pf::DefWindowProc(w, kind, wp, lp);
}

// Ports made through Window() and Offscreen() are recorded here and disposed in TearDown. A test
// that disposes a port itself must create it directly, or it would be disposed twice.
class PortsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pf::SetBackend(nullptr);
    pf::Headless().Reset();
    pf::ResetWindowSystem();
    for (const char* name : {"PortsTestClass", kMainWindowClass}) {
      pf::WindowClass cls;
      cls.name = name;
      cls.procedure = &Proc;
      ASSERT_TRUE(pf::RegisterWindowClass(cls));
    }
  }
  // The ports go first, while the window system they belong to still stands. The globals are
  // cleared afterwards because a test may have left them pointing at ports that are now gone.
  void TearDown() override {
    for (PortRecord* p : windows_) DisposeProgramWindow(p);
    for (PortRecord* p : offscreens_) DisposeOffscreen(p);
    g_mainWindow = nullptr;
    g_mainWindowDC = nullptr;
    SetCurrentPort(nullptr);
    pf::ResetWindowSystem();
    pf::Headless().Reset();
  }

  // The client rectangle is in screen coordinates, ordered top, left, bottom, right. EXPECT is
  // used because a fatal gtest assertion cannot stand in a function that returns a value.
  PortRecord* Window(ShortRect client, int styleId = 99, const char* cls = "PortsTestClass") {
    PortRecord* p = NewProgramWindow(cls, nullptr, client, "Port", 1, styleId, nullptr);
    EXPECT_NE(p, nullptr);
    if (p) windows_.push_back(p);
    return p;
  }
  PortRecord* Offscreen(ShortRect bounds) {
    PortRecord* p = nullptr;
    EXPECT_EQ(NewOffscreen(&p, 32, bounds), 0);
    if (p) offscreens_.push_back(p);
    return p;
  }
  // Takes x before y in surface coordinates, the reverse of the top-first order in ShortRect.
  static pf::Pixel At(PortRecord* p, int x, int y) { return p->dc->surface->At(x, y); }

  std::vector<PortRecord*> windows_;
  std::vector<PortRecord*> offscreens_;
};

TEST_F(PortsTest, WindowPortDefaults) {
  PortRecord* p = Window({100, 50, 300, 450});
  EXPECT_EQ(p->foreColor, 0x02000000u);
  EXPECT_EQ(p->backColor, 0x02ffffffu);
  EXPECT_EQ(p->fontId, 3);
  EXPECT_EQ(p->fontSize, 10);
  EXPECT_EQ(p->penWidth, 1);
  EXPECT_EQ(p->dc->textAlign, pf::TextAlign::kLeftBaseline);
  // The window word holds the port's address, which gives a way back from a window to its port.
  EXPECT_EQ(pf::GetWindowWord(p->window), std::intptr_t(p));
  EXPECT_EQ(pf::GetClientScreenRect(p->window), (pf::Rect{50, 100, 450, 300}));
  // The port rectangle starts at 0, 0 whatever the screen position: 450 - 50 = 400 wide and 300 -
  // 100 = 200 high.
  EXPECT_EQ(p->portRect.right, 400);
  EXPECT_EQ(p->portRect.bottom, 200);
  EXPECT_TRUE(pf::IsWindowVisible(p->window));

  // Style ids choose the frame: bordered popups, overlapped, children with a vertical bar.
  EXPECT_EQ(pf::GetWindowStyle(Window({10, 10, 50, 50}, 2)->window) & pf::kStyleCaption, 0u);
  PortRecord* holder = Window({200, 200, 600, 700}, 5);
  // Window() always passes a null parent, so the child is made directly. The style id 998 also
  // becomes its control id, as checked below.
  PortRecord* child =
      NewProgramWindow("PortsTestClass", holder, {0, 0, 100, 100}, "", 0, 998, nullptr);
  ASSERT_NE(child, nullptr);
  // TearDown disposes from the front of the list, so the child is put ahead of its holder and goes
  // before its parent window.
  windows_.insert(windows_.begin(), child);
  EXPECT_EQ(pf::GetParent(child->window), holder->window);
  EXPECT_EQ(pf::GetControlId(child->window), 998);
  EXPECT_TRUE(pf::GetWindowStyle(child->window) & pf::kStyleVScroll);
  EXPECT_TRUE(pf::GetWindowStyle(holder->window) & pf::kStyleHScroll);
}

// Rectangles include their top and left edges and leave out the bottom and right ones. Here {10,
// 20, 30, 60} covers rows 10 to 29 and columns 20 to 59.
TEST_F(PortsTest, RectangleEdges) {
  PortRecord* p = Offscreen({0, 0, 100, 100});
  SetCurrentPort(p);
  FillRectColor({0, 0, 100, 100}, g_white);
  FillRectColor({10, 20, 30, 60}, g_red);
  int filled = 0;
  // Counting over the whole bitmap catches a stray pixel anywhere, while the four probes that
  // follow fix where the filled area lies.
  for (pf::Pixel px : p->offscreenBitmap->pixels) filled += px == pf::ToPixel(g_red);
  EXPECT_EQ(filled, 40 * 20);
  EXPECT_EQ(At(p, 20, 10), pf::ToPixel(g_red));
  EXPECT_EQ(At(p, 59, 29), pf::ToPixel(g_red));
  EXPECT_EQ(At(p, 60, 29), pf::ToPixel(g_white));
  EXPECT_EQ(At(p, 59, 30), pf::ToPixel(g_white));

  ForeColor(g_blue);
  // The frame stays inside the same half-open bounds: its last pixel is x 69, y 59, and the
  // interior keeps the white fill.
  FrameRectangle({50, 50, 60, 70});
  EXPECT_EQ(At(p, 50, 50), pf::ToPixel(g_blue));
  EXPECT_EQ(At(p, 69, 59), pf::ToPixel(g_blue));
  EXPECT_EQ(At(p, 70, 59), pf::ToPixel(g_white));
  EXPECT_EQ(At(p, 55, 55), pf::ToPixel(g_white));

  SetBackColor(g_tan);
  EraseRect({0, 0, 5, 5});
  EXPECT_EQ(At(p, 4, 4), pf::ToPixel(g_tan));
  InvertRectangle({0, 0, 1, 1});
  EXPECT_EQ(At(p, 0, 0), pf::ToPixel(g_tan) ^ 0xFFFFFFu);

  // Lines leave out their end pixel; the pen moves there.
  PenNormal();
  MovePenTo(0, 90);
  DrawLineTo(10, 90);
  // Pixels 0 to 9 are painted. Black is expected although ForeColor(g_blue) came earlier, since
  // PenNormal was called in between.
  EXPECT_EQ(At(p, 9, 90), pf::ToPixel(g_black));
  EXPECT_EQ(At(p, 10, 90), pf::ToPixel(g_white));
  PenState state;
  GetPenState(&state);
  EXPECT_EQ(state.h, 10);
  EXPECT_EQ(state.v, 90);
}

TEST_F(PortsTest, OffscreenCopiesTheCurrentPortAndFailsCleanly) {
  PortRecord* w = Window({100, 100, 200, 200});
  SetCurrentPort(w);
  ForeColor(g_red);
  SetBackColor(g_tan);
  // The new port takes its colours and font settings from the port current at this moment, so the
  // window must be made current first. Its size is 80 - 20 = 60 by 40 - 10 = 30.
  PortRecord* p = Offscreen({10, 20, 40, 80});
  EXPECT_EQ(p->foreColor, g_red);
  EXPECT_EQ(p->backColor, g_tan);
  EXPECT_EQ(p->fontId, 3);
  EXPECT_EQ(p->fontSize, 10);
  EXPECT_EQ(p->windowKind, 0);
  EXPECT_EQ(p->offscreenBitmap->width, 60);
  EXPECT_EQ(p->offscreenBitmap->height, 30);
  EXPECT_EQ(p->dc->font, StockFont());  // no font of the program is selected

  // The pointer starts as a non-null dummy that is never dereferenced, so finding null afterwards
  // proves that the failing call cleared it. The first failure has zero height, the second a width
  // of 30000.
  PortRecord* none = reinterpret_cast<PortRecord*>(1);
  EXPECT_EQ(NewOffscreen(&none, 32, {10, 10, 10, 50}), 101);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(NewOffscreen(&none, 32, {0, 0, 100, 30000}), 101);
  EXPECT_EQ(none, nullptr);
}

// Both ports are made without the fixture's helpers because the test disposes them itself. The
// window handle is copied first, since the port record must not be read after disposal.
TEST_F(PortsTest, DisposingTheCurrentPortClearsIt) {
  PortRecord* w =
      NewProgramWindow("PortsTestClass", nullptr, {100, 100, 200, 200}, "", 1, 0, nullptr);
  pf::Window window = w->window;
  SetCurrentPort(w);
  DisposeProgramWindow(w);
  EXPECT_EQ(g_currentPort, nullptr);
  EXPECT_FALSE(pf::IsWindow(window));

  PortRecord* off = nullptr;
  ASSERT_EQ(NewOffscreen(&off, 0, {0, 0, 10, 10}), 0);
  SetCurrentPort(off);
  DisposeOffscreen(off);
  EXPECT_EQ(g_currentPort, nullptr);
  DisposeOffscreen(nullptr);
}

// The port's origin is its scroll position. InvalRect and ValidRect take scrolled map coordinates
// for the main window and subtract that origin to reach client coordinates.
TEST_F(PortsTest, InvalRectWithTheScrolledMainWindow) {
  PortRecord* main = Window({40, 0, 600, 800}, 99, kMainWindowClass);
  g_mainWindow = main;
  g_mainWindowDC = main->dc;
  SetCurrentPort(main);
  SetPortOrigin(100, 50);
  EXPECT_EQ(pf::GetWindowOrigin(main->window), (pf::Point{100, 50}));
  EXPECT_EQ(main->portRect.left, 100);
  EXPECT_EQ(main->portRect.top, 50);
  // Empties the update region, so the rectangle read below comes from InvalRect alone.
  pf::ValidateRect(main->window, nullptr);

  ShortRect r{60, 110, 80, 150};
  InvalRect(&r);
  pf::Rect update;
  ASSERT_TRUE(pf::GetUpdateRect(main->window, &update));
  // With the origin at 100, 50, the left edge 110 becomes 10, the top 60 becomes 10, the right 150
  // becomes 50 and the bottom 80 becomes 30.
  EXPECT_EQ(update, (pf::Rect{10, 10, 50, 30}));
  ValidRect(&r);
  EXPECT_FALSE(pf::GetUpdateRect(main->window, &update));

  // Other ports and the unconverted forms take device rectangles as they are.
  EXPECT_EQ(InvalidatePortRect(nullptr, &r), 0);
  InvalidatePortRectErase(main, &r, 0);
  ASSERT_TRUE(pf::GetUpdateRect(main->window, &update));
  EXPECT_EQ(update, (pf::Rect{110, 60, 150, 80}));

  // Clipping converts too: drawing outside the clip leaves the window alone.
  ClipRect({50, 100, 60, 110});
  // The clip maps to client columns and rows 0 to 9, so this much larger fill reaches 0, 0 but not
  // 10, 10.
  FillRectColor({0, 0, 500, 500}, g_red);
  EXPECT_EQ(main->dc->surface->At(0, 0), pf::ToPixel(g_red));
  EXPECT_NE(main->dc->surface->At(10, 10), pf::ToPixel(g_red));

  // GlobalToLocal lands in the scrolled map coordinates.
  PackedPoint pt{45, 5};  // screen v 45, h 5: client (5, 5)
  GlobalToLocal(&pt);
  // The client area begins at screen 0, 40, so h is 5 - 0 + 100 = 105 and v is 45 - 40 + 50 = 55.
  EXPECT_EQ(pt.h, 105);
  EXPECT_EQ(pt.v, 55);
}

TEST_F(PortsTest, MakeFontSizesAndStyles) {
  struct Case {
    int id, size, style;
    const char* face;
    int height;
    bool bold, italic, underline;
  };
  // In the style, 1 is bold, 2 italic and 4 underline, so 3 gives bold italic. Size 0 falls back
  // to a height of 12, and the unlisted id 9 gets the same face as id 0.
  const Case cases[] = {
      {3, 0, 0, "Arial", 12, false, false, false},
      {3, 10, 3, "Arial", 10, true, true, false},
      {4, 14, 4, "Courier New", 14, false, false, true},
      {0, 16, 0, "Times New Roman Bold", 16, true, false, false},
      {9, 12, 1, "Times New Roman Bold", 12, true, false, false},
  };
  for (const Case& c : cases) {
    FontHandle f = MakeFont(nullptr, c.id, c.size, c.style);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Request().face, c.face);
    EXPECT_EQ(f->Metrics().height, c.height);
    // The requested weight follows the style bit alone. Font 0 with style 0 asks for 500 yet
    // reports bold, because its face is a bold one.
    EXPECT_EQ(f->Request().weight, (c.style & 1) ? 700 : 500);
    EXPECT_EQ(f->Bold(), c.bold) << c.face;
    EXPECT_EQ(f->Italic(), c.italic);
    EXPECT_EQ(f->Underline(), c.underline);
    DeleteGdiObject(f);
  }
  PortRecord* p = Offscreen({0, 0, 10, 10});
  SetCurrentPort(p);
  FontHandle f = MakeFont("Courier New", 3, 20, 0);
  SelectFont(p->dc, f);
  FontInfo info;
  GetFontInfo(&info);
  EXPECT_EQ(info.ascent + info.descent, 20);
  // Holds because Courier New is a fixed-width face, so four characters take four times the width
  // of one.
  EXPECT_EQ(StringWidth("abcd"), 4 * info.width);
  // The initial font goes back into the context before the deletion, so the port is not left with
  // a deleted font selected.
  SelectFont(p->dc, p->initialFont);
  DeleteGdiObject(f);
}

TEST_F(PortsTest, TwoXorFramesRestoreTheScreen) {
  Window({100, 100, 300, 300});
  pf::Surface before = pf::ComposeDesktop();
  pf::DrawContext screen = pf::GetScreenContext();
  // Unlike FrameRectangle, this outline includes its right and bottom coordinates: 260, 220
  // changes too. It is one pixel thick, so 131, 121 stays as it was.
  XorFrameRect(&screen, ShortRect{120, 130, 220, 260});
  pf::Surface once = pf::ComposeDesktop();
  EXPECT_NE(once.pixels, before.pixels);
  EXPECT_NE(once.At(130, 120), before.At(130, 120));
  EXPECT_NE(once.At(260, 220), before.At(260, 220));
  EXPECT_EQ(once.At(131, 121), before.At(131, 121));
  XorFrameRect(&screen, ShortRect{120, 130, 220, 260});
  EXPECT_EQ(pf::ComposeDesktop().pixels, before.pixels);
}

// The result packs the new height in the high 16 bits and the width in the low 16, and 0 means no
// change. Each press, move and release is given to the headless backend before the call that
// consumes it.
TEST_F(PortsTest, DragResizeWindowClampsAndReportsNoChange) {
  PortRecord* p = Window({100, 100, 300, 400});
  pf::Rect frame = pf::GetWindowRect(p->window);
  ShortRect limits{150, 100, 400, 600};  // min height, min width, max height, max width
  // Two pixels above the frame's bottom and well away from the corners, so the drag takes hold of
  // the bottom edge and changes the height alone.
  PackedPoint start{std::int16_t(frame.bottom - 2), std::int16_t(frame.left + 50)};
  auto& s = pf::Headless();

  s.MoveMouse(start.h, start.v);
  s.MouseDown();
  s.MouseUp();
  EXPECT_EQ(DragResizeWindow(p, start, limits), 0);

  // Dragging up far below the minimum: the height is clamped to it.
  s.MoveMouse(start.h, start.v);
  s.MouseDown();
  s.MoveMouse(start.h + 30, start.v - 150);
  s.MouseUp();
  std::int32_t result = DragResizeWindow(p, start, limits);
  EXPECT_EQ(result >> 16, 150);
  // The mouse also went 30 pixels sideways, but a bottom-edge drag leaves the width as it was.
  EXPECT_EQ(result & 0xFFFF, frame.Width());
  EXPECT_EQ(pf::GetCapture(), nullptr);
  EXPECT_EQ(pf::GetWindowRect(p->window), frame);  // the caller applies the size
  EXPECT_EQ(pf::Headless().Cursor().kind, pf::CursorKind::kArrow);

  // Growing within the limits.
  s.MoveMouse(start.h, start.v);
  s.MouseDown();
  s.MoveMouse(start.h, start.v + 40);
  s.MouseUp();
  result = DragResizeWindow(p, start, limits);
  EXPECT_EQ(result >> 16, frame.Height() + 40);
  // Every outline drawn was erased again.
  for (pf::Pixel px : pf::GetScreenSurface()->pixels) ASSERT_EQ(px, 0u);
}

TEST_F(PortsTest, DragMoveWindowMovesByTheMouse) {
  PortRecord* p = Window({100, 100, 300, 400});
  pf::Rect frame = pf::GetWindowRect(p->window);
  PackedPoint start{std::int16_t(frame.top + 5), std::int16_t(frame.left + 40)};
  auto& s = pf::Headless();
  s.MoveMouse(start.h, start.v);
  s.MouseDown();
  s.MoveMouse(start.h + 25, start.v + 10);
  // Offsets count from the starting point and do not add up: the window ends 60, 35 away, not 85,
  // 45.
  s.MoveMouse(start.h + 60, start.v + 35);
  s.MouseUp();
  // The kind and the global together make this port the Communications window, whose frame corner
  // is checked after the move. The global is reset before TearDown frees the port.
  SetWindowKind(p, WINDOW_KIND_COMMS);
  g_commsWindow = p;
  DragMoveWindow(p, start, 0);
  g_commsWindow = nullptr;
  EXPECT_EQ(pf::GetWindowRect(p->window), frame.Offset(60, 35));
  EXPECT_EQ(pf::GetCapture(), nullptr);
  // The Communications window's place is kept for the next run.
  EXPECT_EQ(FloatingWindowPos().h, frame.left + 60);
  EXPECT_EQ(FloatingWindowPos().v, frame.top + 35);
}

TEST_F(PortsTest, WindowPlacement) {
  PortRecord* p = Window({100, 100, 200, 300});
  // A size of 0 by 0 is ignored, and the client area keeps its 200 by 100.
  EXPECT_EQ(SizeWindow(p, 0, 0, 1), 0);
  EXPECT_EQ(pf::GetClientRect(p->window), (pf::Rect{0, 0, 200, 100}));
  SizeWindow(p, 250, 120, 1);
  EXPECT_EQ(pf::GetClientRect(p->window), (pf::Rect{0, 0, 250, 120}));
  EXPECT_EQ(p->portRect.right, 250);
  EXPECT_EQ(p->bounds.bottom, 120);
  // The position is that of the client area, not the frame, and the size is kept: 10 + 250 = 260
  // and 20 + 120 = 140.
  MoveWindowTo(p, 10, 20, 1);
  EXPECT_EQ(pf::GetClientScreenRect(p->window), (pf::Rect{10, 20, 260, 140}));

  SetPortTitle(p, "Situation");
  char title[256];
  GetPortTitle(p, title);
  EXPECT_STREQ(title, "Situation");
  // Long titles are cut to 254 characters, which fit the 256-byte buffer with their terminator.
  SetPortTitle(p, std::string(300, 'x').c_str());
  GetPortTitle(p, title);
  EXPECT_EQ(std::string(title).size(), 254u);
}

// Most of this drawing is meant to be looked at in the saved picture; three pixel probes check the
// parts with an exact expected colour.
TEST_F(PortsTest, Showcase) {
  PortRecord* w = Window({60, 60, 380, 540}, 99);
  SetPortTitle(w, "Toolbox ports");
  SetCurrentPort(w);
  SetBackColor(g_lightYellow);
  EraseRect({0, 0, 320, 480});

  const struct {
    int id, size, style;
    const char* text;
  } lines[] = {
      {0, 20, 0, "Korvan field orders"},
      {3, 14, 1, "Arial 14 bold: Blue force ready"},
      {4, 13, 2, "Courier 13 italic: 12:30 h"},
  };
  int y = 28;
  for (const auto& l : lines) {
    FontHandle f = MakeFont(nullptr, l.id, l.size, l.style);
    const pf::Font* old = SelectFont(w->dc, f);
    SetTextForeColor(g_blue);
    MovePenTo(12, y);
    DrawCString(l.text);
    // Selecting the old font returns the one just used, which is then deleted. This order keeps
    // the context from holding a deleted font.
    DeleteGdiObject(const_cast<pf::Font*>(SelectFont(w->dc, old)));
    y += 26;
  }

  ForeColor(g_red);
  PenSize(3, 0);
  MovePenTo(20, 110);
  DrawLineTo(200, 160);
  PenNormal();
  ForeColor(g_dialogGreen);
  FrameOval({100, 220, 170, 320});
  FillRectColor({110, 340, 160, 460}, g_mediumGreen);
  FrameRectangle({105, 335, 165, 465});
  FrameRoundRectDC(w->dc, {180, 20, 230, 140}, 16, 16);
  InvertRectangle({190, 30, 200, 130});
  SetBackColor(g_paleGreen);
  DrawTextBox("A text box wraps its words inside the rectangle, centred.", {180, 160, 240, 300}, 1);

  // A bitmap: a colour ramp made by the program.
  pf::Surface ramp(64, 48);
  for (int yy = 0; yy < 48; ++yy) {
    // The factors keep each channel within a byte: 63 * 4 = 252 and 47 * 5 = 235.
    for (int xx = 0; xx < 64; ++xx) ramp.At(xx, yy) = pf::MakePixel(xx * 4, yy * 5, 160);
  }
  DrawBitmapInRect(w->dc, &ramp, {250, 20, 290, 120});  // clipped to 40 rows

  // An offscreen port drawn into, then copied into the window.
  PortRecord* off = Offscreen({0, 0, 90, 140});
  SetCurrentPort(off);
  SetBackColor(g_gray22);
  EraseRect({0, 0, 90, 140});
  ForeColor(g_green);
  PenSize(2, 0);
  // Ten lines fan out from the left edge. Those starting at 98 or more begin below the 90-row
  // port, so their first part is cut off.
  for (int i = 0; i < 140; i += 14) {
    MovePenTo(0, i);
    DrawLineTo(139, 89 - i / 2);
  }
  SetTextForeColor(g_white);
  FontHandle f = MakeFont(nullptr, 3, 12, 1);
  SelectFont(off->dc, f);
  MovePenTo(8, 50);
  DrawCString("offscreen");
  SelectFont(off->dc, off->initialFont);
  DeleteGdiObject(f);
  SetCurrentPort(w);
  // The target is 90 high and 140 wide, exactly the offscreen size, so nothing is clipped.
  DrawBitmapInRect(w->dc, off->offscreenBitmap, {240, 330, 330, 470});

  EXPECT_EQ(w->dc->surface->At(340, 120), pf::ToPixel(g_mediumGreen));
  EXPECT_EQ(w->dc->surface->At(20, 250), pf::MakePixel(0, 0, 160));
  // Row 290 is the first below the target rectangle. Unclipped, the 48-row ramp would have reached
  // row 297 and covered this pixel.
  EXPECT_EQ(w->dc->surface->At(20, 290), pf::ToPixel(g_lightYellow));

  std::filesystem::create_directories(KORVAN_ARTIFACTS_DIR);
  std::string path = std::string(KORVAN_ARTIFACTS_DIR) + "/toolbox-ports.png";
  std::string error;
  EXPECT_TRUE(pf::Headless().Screenshot(path, &error)) << error;
}

}  // namespace
