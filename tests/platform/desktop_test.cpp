// The composed desktop: frames drawn in the system colours, the screen-wide XOR surface, and
// the showcase screenshot of a plain desktop program.
#include "platform/ui/desktop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/ui/draw.h"
#include "platform/ui/font.h"
#include "platform/ui/keys.h"
#include "platform/ui/menu.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/text.h"
#include "tests/platform/window_fixture.h"

namespace pf::testing {
namespace {

// Adds nothing to the fixture; the separate name gives these tests their own suite.
class DesktopComposeTest : public DesktopTest {};

TEST_F(DesktopComposeTest, CaptionsUseTheSystemColoursOfTheirState) {
  Window a = MakeWindow({100, 100, 400, 300});
  Window b = MakeWindow({500, 100, 800, 300});
  // Makes b the active window, leaving a with the inactive colours.
  SetActiveWindow(b);
  const Point capA{GetWindowRect(a).left + 150, GetWindowRect(a).top + 12};
  const Point capB{GetWindowRect(b).left + 150, GetWindowRect(b).top + 12};
  const Surface& d = ComposeDesktop();
  EXPECT_EQ(d.At(capB.x, capB.y), ToPixel(GetSystemColor(kColorActiveCaption)));
  EXPECT_EQ(d.At(capA.x, capA.y), ToPixel(GetSystemColor(kColorInactiveCaption)));
  // A program can make inactive captions look active; the frames follow at once.
  SetSystemColor(kColorInactiveCaption, GetSystemColor(kColorActiveCaption));
  // Nothing asks for a repaint in between: composing again has to pick up the new colour by
  // itself.
  EXPECT_EQ(ComposeDesktop().At(capA.x, capA.y), ToPixel(GetSystemColor(kColorActiveCaption)));
  // The sample ends up 3 pixels in from the left edge, 1 here and 2 more at the read, and halfway
  // down the 200-pixel window, clear of the caption.
  const Point borderA{GetWindowRect(a).left + 1, GetWindowRect(a).top + 150};
  SetSystemColor(kColorInactiveBorder, MakeColorRef(10, 200, 30));
  EXPECT_EQ(ComposeDesktop().At(borderA.x + 2, borderA.y), MakePixel(10, 200, 30));
}

TEST_F(DesktopComposeTest, ScreenSurfaceXorsOverAllWindowsAndUndoesItself) {
  MakeWindow({100, 100, 400, 300});
  // A copy, not a reference, so the later compositions cannot alter what they are compared with.
  const Surface before = ComposeDesktop();
  DrawContext screen(GetScreenSurface());
  const Rect outline{50, 50, 450, 350};
  // A strip one pixel high: row 50 is inverted and row 51 must stay as it was.
  InvertRect(screen, {outline.left, outline.top, outline.right, outline.top + 1});
  const Surface& with = ComposeDesktop();
  EXPECT_EQ(with.At(200, 50), before.At(200, 50) ^ 0xFFFFFFu);
  EXPECT_EQ(with.At(200, 51), before.At(200, 51));
  // The same strip again. Since v ^ 0xFFFFFF ^ 0xFFFFFF is v, the whole picture must return, not
  // just the sampled pixels.
  InvertRect(screen, {outline.left, outline.top, outline.right, outline.top + 1});
  EXPECT_EQ(ComposeDesktop().pixels, before.pixels);
}

TEST_F(DesktopComposeTest, ChildWindowsAreClippedToTheirParent) {
  Window p = MakeWindow({100, 100, 300, 300});
  Window c = MakeWindow({150, 150, 400, 400}, kStyleChild | kStyleVisible, p);
  // The surfaces are filled directly, without paint messages, so each window has one known colour
  // to look for.
  GetWindowSurface(p)->Fill(MakePixel(0, 255, 0));
  GetWindowSurface(c)->Fill(MakePixel(255, 0, 255));
  const Surface& d = ComposeDesktop();
  const Rect pc = GetClientScreenRect(p);
  // Just inside the parent's far corner the child covers it, while near the opposite corner the
  // parent still shows.
  EXPECT_EQ(d.At(pc.right - 2, pc.bottom - 2), MakePixel(255, 0, 255));
  EXPECT_EQ(d.At(pc.left + 2, pc.top + 2), MakePixel(0, 255, 0));
  // The child's rectangle reaches past the parent, so without clipping its colour would appear
  // here. Only that colour is ruled out, because what lies outside the client area is not this
  // test's concern.
  EXPECT_NE(d.At(pc.right + 20, pc.bottom + 20), MakePixel(255, 0, 255));
}

// Draws a map-like picture into a window's client area.
void PaintMap(Window w, const Font* font) {
  // Everything goes straight to the window's surface in painting order, later shapes over earlier
  // ones. The font is borrowed and must outlive the call.
  DrawContext dc(GetWindowSurface(w));
  const Rect r = GetClientRect(w);
  FillRect(dc, r, MakeColorRef(196, 212, 160));
  // Grid lines are rectangles one pixel wide, every 64 pixels, so they do not depend on the pen.
  for (int x = 0; x < r.right; x += 64)
    FillRect(dc, {x, 0, x + 1, r.bottom}, MakeColorRef(160, 176, 130));
  for (int y = 0; y < r.bottom; y += 64)
    FillRect(dc, {0, y, r.right, y + 1}, MakeColorRef(160, 176, 130));
  dc.brush = Brush{BrushStyle::kSolid, MakeColorRef(120, 160, 220)};
  dc.pen = Pen{PenStyle::kSolid, MakeColorRef(70, 110, 180), 2};
  DrawEllipse(dc, {420, 260, 600, 360});
  dc.brush = Brush{BrushStyle::kSolid, MakeColorRef(90, 140, 80)};
  dc.pen = Pen{PenStyle::kSolid, MakeColorRef(50, 90, 40), 1};
  DrawEllipse(dc, {120, 300, 260, 420});
  dc.pen = Pen{PenStyle::kSolid, MakeColorRef(140, 100, 60), 3};
  DrawLine(dc, {0, 200}, {r.right, 250});
  for (int i = 0; i < 4; ++i) {
    // Four boxes of 24 x 16 pixels, 40 apart: 300 to 324, 340 to 364 and so on, leaving gaps of
    // 16.
    const Rect unit{300 + i * 40, 150, 324 + i * 40, 166};
    FillRect(dc, unit, MakeColorRef(40, 80, 200));
    FrameRect(dc, unit, kBlack);
  }
  // The status strip comes after the map and hides whatever ran into the bottom 36 pixels. The
  // scroll bars of the showcase are placed to end right above it.
  FillRect(dc, {0, r.bottom - 36, r.right, r.bottom}, MakeColorRef(221, 221, 221));
  dc.font = font;
  // Keeps the strip's grey behind the letters.
  dc.backgroundMode = BackgroundMode::kTransparent;
  DrawString(dc, 8, r.bottom - 28, "Turn 3   Blue orders   12:40");
}

TEST_F(DesktopComposeTest, ShowcaseScreenshot) {
  // Owns the font for the whole test; the drawing contexts below only hold plain pointers to it.
  std::unique_ptr<Font> font = Font::Make({}, nullptr);
  ASSERT_TRUE(font);
  // Each entry gives a label, a command number, flags and its sub-entries. The ampersand marks the
  // access letter and the tab sets off the shortcut text. Entries that open a submenu use command
  // 0.
  Menu bar = CreateMenu({
      {"&File",
       0,
       0,
       {{"&New Game...\tCtrl+N", 102},
        {"&Open Game...", 103},
        {"", 0, kMenuSeparator},
        {"&Save Game\tCtrl+S", 104},
        {"Auto Save &Last Turn", 105},
        {"Auto Save &All Turns", 106, kMenuChecked},
        {"", 0, kMenuSeparator},
        {"&Print...", 108, kMenuGrayed},
        {"&Recent", 0, 0, {{"one.sce", 120}, {"two.sce", 121}}},
        {"", 0, kMenuSeparator},
        {"&Quit\tCtrl+Q", 114}}},
      {"&Combat", 0, 0, {{"&Begin Combat Phase\tCtrl+B", 201}}},
      {"&Orders", 0, 0, {{"&Find Unit\tCtrl+F", 325}}},
      {"&Map", 0, 0, {{"&Redraw Map\tCtrl+R", 411}}},
      {"&Reports", 0, 0, {{"&Game Status", 501}}},
      {"&Network", 0, kMenuGrayed, {{"&Connect", 601}}},
      {"O&ptions", 0, 0, {{"&Preferences...", 701}}},
      {"&Help", 0, 0, {{"&About", 803}}},
  });
  Window main = MakeWindow({0, 0, 1024, 740}, kStyleOverlapped | kStyleVisible, nullptr, nullptr, 0,
                           true, "korvan4 - Sample Scenario");
  SetMenu(main, bar);
  const Rect mc = GetClientRect(main);
  // Map scroll bars at the right and bottom, above the status strip.
  for (int vertical = 0; vertical < 2; ++vertical) {
    WindowSpec spec;
    spec.className = kScrollBarClass;
    spec.style = kStyleChild | kStyleVisible | (vertical ? kStyleVertical : 0u);
    spec.parent = main;
    // The bars are 16 pixels thick and stop short of each other: 52 is the 36-pixel strip plus one
    // bar. That leaves a 16 x 16 corner which neither covers, filled by hand further down.
    spec.frame = vertical ? Rect{mc.right - 16, 0, mc.right, mc.bottom - 52}
                          : Rect{0, mc.bottom - 52, mc.right - 16, mc.bottom - 36};
    Window sb = CreateWindow(spec);
    SetScrollRange(sb, kBarControl, 0, 3000);
    SetScrollPage(sb, kBarControl, vertical ? 600 : 1000);
    SetScrollPosition(sb, kBarControl, 700);
  }
  // This scroll bar comes from the window style rather than from a separate control, so it is
  // addressed with kBarVertical, not kBarControl.
  Window list = MakeWindow({620, 60, 860, 260},
                           kStyleChild | kStyleBorder | kStyleVScroll | kStyleVisible, main);
  Window popup =
      MakeWindow({90, 470, 390, 590}, kStyleBorderedPopup | kStyleVisible, nullptr, main);
  // The popup was created last; the main window is made active explicitly so that the picture
  // shows it that way.
  SetActiveWindow(main);
  Drain();  // the first paints erase the new windows; the pictures come after them
  PaintMap(main, font.get());
  {
    DrawContext dc(GetWindowSurface(main));
    // Must follow PaintMap, which paints the full client area and would cover the corner again.
    FillRect(dc, {mc.right - 16, mc.bottom - 52, mc.right, mc.bottom - 36},
             MakeColorRef(187, 187, 187));
  }
  // The child window with border and its own vertical scroll bar: a unit list.
  {
    DrawContext dc(GetWindowSurface(list));
    FillRect(dc, GetClientRect(list), kWhite);
    dc.font = font.get();
    dc.backgroundMode = BackgroundMode::kTransparent;
    const char* units[] = {"1/A Tank Platoon", "2/A Tank Platoon", "3/A Mech Infantry",
                           "HQ Company",       "Mortar Section",   "Recon Section",
                           "AT Team",          "Engineers",        "Supply Truck",
                           "Air Defence"};
    for (int i = 0; i < 10; ++i) {
      // Row 2 is drawn as selected, white on blue. The text colour is set for every row because
      // the context keeps it, and the rows after the selected one would otherwise stay white.
      if (i == 2) {
        FillRect(dc, {0, i * 18, GetClientRect(list).right, i * 18 + 18},
                 MakeColorRef(36, 72, 140));
        dc.textColor = kWhite;
      } else {
        dc.textColor = kBlack;
      }
      DrawString(dc, 4, i * 18 + 2, units[i]);
    }
  }
  SetScrollRange(list, kBarVertical, 0, 40);
  // A page of 10 matches the ten rows drawn above.
  SetScrollPage(list, kBarVertical, 10);
  // The bordered popup: a program-drawn panel.
  {
    DrawContext dc(GetWindowSurface(popup));
    FillRect(dc, GetClientRect(popup), MakeColorRef(255, 255, 204));
    dc.font = font.get();
    dc.backgroundMode = BackgroundMode::kTransparent;
    DrawString(dc, 10, 10, "3/A Mech Infantry");
    DrawString(dc, 10, 32, "Strength 12   Morale good");
    DrawString(dc, 10, 54, "Orders: move to hill 214");
  }

  const std::string path = std::string(KORVAN_ARTIFACTS_DIR) + "/desktop.png";
  // Removes a picture left by an earlier run, so that the existence check below can only be met by
  // this one. A missing file is no error.
  std::filesystem::remove(path);
  // While the box is up, pull down the File menu and take the picture.
  script().Call([&] { SendMessage(main, kMsgSysCommand, kSysCommandKeyMenu, 'f'); });
  // These steps are queued, not carried out here; they play while the message box is waiting. Down
  // moves through the open File menu before the picture is taken.
  script().PressKey(kVkDown);
  script().PressKey(kVkDown);
  script().PressKey(kVkDown);
  script().ScreenshotStep(path);
  script().PressKey(kVkEscape);  // closes the menu
  script().PressKey(kVkEscape);  // cancels the box
  // Returns only once the box is answered, so the whole script has to be queued beforehand. The
  // second Escape supplies the answer; without it the call would keep waiting.
  EXPECT_EQ(MessageBox(main, "Save the changes to this game before starting a new one?", "korvan4",
                       kBoxYesNoCancel | kBoxIconQuestion),
            kAnswerCancel);
  EXPECT_TRUE(std::filesystem::exists(path));
  // A lower bound on the size, so an almost empty picture does not pass.
  EXPECT_GT(std::filesystem::file_size(path), 10000u);
}

}  // namespace
}  // namespace pf::testing
