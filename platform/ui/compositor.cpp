/*
 * Paints the window system's own parts with solid rectangles and one interface font, looking
 * colours up at each draw so that a changed system colour shows the next time. DrawNonClient is
 * the top of the chain: it takes a window's rectangles from the layout helpers, then draws frame,
 * caption, menu bar and scroll bars in that order. The edge, text and button helpers work alone
 * too and leave the context's text settings as they found them. The only state kept here is the
 * pair of cached fonts.
 */
#include "platform/ui/compositor.h"

#include <memory>

#include "platform/ui/text.h"
#include "platform/ui/window_internal.h"

namespace pf {

ColorRef SysColor(SystemColor which) {
  return GetSystemColor(which);
}

// Each weight is looked up once, on first use. The attempt is recorded before its result is known,
// so a font that can't be made stays null and isn't searched for again at every draw.
const Font* UiFont(bool bold) {
  static std::unique_ptr<Font> fonts[2];
  static bool tried[2] = {false, false};
  if (!tried[bold]) {
    tried[bold] = true;
    FontRequest req;
    req.face = "Arial";
    req.height = 14;
    req.weight = bold ? 700 : 400;
    fonts[bold] = Font::Make(req, nullptr);
  }
  return fonts[bold].get();
}

namespace {

// FillRect leaves out the right and bottom edges, hence the + 1. The ends may come in either
// order.
void Line(DrawContext& dc, int x0, int y0, int x1, int y1, ColorRef c) {
  // Horizontal or vertical, both ends included.
  FillRect(dc, {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1) + 1, std::max(y0, y1) + 1}, c);
}

// The top and left lines stop one pixel early, so the bottom and right colours own the corners
// they share. In a 10 by 10 rectangle at 0,0 the outer top line covers x 0 to 8, and the right
// line covers the whole of column 9.
void Edge(DrawContext& dc, const Rect& r, ColorRef outerTopLeft, ColorRef outerBottomRight,
          ColorRef innerTopLeft, ColorRef innerBottomRight) {
  // Line sorts its ends, so in a rectangle one pixel wide, right - 2 would lie left of r and paint
  // outside it. The check for 4 below guards the inner ring in the same way.
  if (r.Width() < 2 || r.Height() < 2) return;
  Line(dc, r.left, r.top, r.right - 2, r.top, outerTopLeft);
  Line(dc, r.left, r.top, r.left, r.bottom - 2, outerTopLeft);
  Line(dc, r.left, r.bottom - 1, r.right - 1, r.bottom - 1, outerBottomRight);
  Line(dc, r.right - 1, r.top, r.right - 1, r.bottom - 1, outerBottomRight);
  if (r.Width() < 4 || r.Height() < 4) return;
  Line(dc, r.left + 1, r.top + 1, r.right - 3, r.top + 1, innerTopLeft);
  Line(dc, r.left + 1, r.top + 1, r.left + 1, r.bottom - 3, innerTopLeft);
  Line(dc, r.left + 1, r.bottom - 2, r.right - 2, r.bottom - 2, innerBottomRight);
  Line(dc, r.right - 2, r.top + 1, r.right - 2, r.bottom - 2, innerBottomRight);
}

void DrawCloseBox(DrawContext& dc, const Rect& r) {
  FillRect(dc, r, SysColor(kColorButtonFace));
  DrawRaisedEdge(dc, r);
  // The strokes are two pixels wide and span cx - 3 to cx + 4, so cx is moved one left to centre
  // them. In a box 16 wide, cx is 7 and the cross covers x 4 to 11.
  const int cx = (r.left + r.right) / 2 - 1, cy = (r.top + r.bottom) / 2;
  for (int i = -3; i <= 3; ++i) {
    FillRect(dc, {cx + i, cy + i, cx + i + 2, cy + i + 1}, kBlack);
    FillRect(dc, {cx + i, cy - i, cx + i + 2, cy - i + 1}, kBlack);
  }
}

}  // namespace

void DrawRaisedEdge(DrawContext& dc, const Rect& r) {
  Edge(dc, r, SysColor(kColorButtonHighlight), kBlack, SysColor(kColorButtonFace),
       SysColor(kColorButtonShadow));
}

void DrawSunkenEdge(DrawContext& dc, const Rect& r) {
  Edge(dc, r, SysColor(kColorButtonShadow), SysColor(kColorButtonHighlight), kBlack,
       SysColor(kColorButtonFace));
}

int UiTextWidth(std::string_view text, bool bold) {
  const Font* f = UiFont(bold);
  return f ? f->StringWidth(text) : 0;
}

// Borrows the caller's context: the four text fields are replaced for one string and then put
// back. Clip and origin stay the caller's, which is how the caption text gets clipped.
void DrawUiText(DrawContext& dc, int x, int y, std::string_view text, ColorRef color, bool bold) {
  const Font* saved = dc.font;
  const auto mode = dc.backgroundMode;
  const auto align = dc.textAlign;
  const ColorRef textColor = dc.textColor;
  dc.font = UiFont(bold);
  dc.backgroundMode = BackgroundMode::kTransparent;
  dc.textAlign = TextAlign::kTopLeft;
  dc.textColor = color;
  DrawString(dc, x, y, text);
  dc.font = saved;
  dc.backgroundMode = mode;
  dc.textAlign = align;
  dc.textColor = textColor;
}

namespace {
// Text without the mnemonic marks, and the index of the underlined character (or npos).
std::string StripMnemonic(std::string_view text, std::size_t* underline) {
  std::string out;
  *underline = std::string::npos;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A '&' at the very end has nothing to mark and is kept as text.
    if (text[i] == '&' && i + 1 < text.size()) {
      ++i;
      // Only the first mark counts. The index refers to the stripped text: "A && &B" becomes "A &
      // B" with underline 4.
      if (text[i] != '&' && *underline == std::string::npos) *underline = out.size();
    }
    out += text[i];
  }
  return out;
}
}  // namespace

int MnemonicTextWidth(std::string_view text) {
  std::size_t u;
  return UiTextWidth(StripMnemonic(text, &u));
}

// The underline starts after the measured width of the text before the marked character and sits
// one row past the font's ascent.
void DrawMnemonicText(DrawContext& dc, int x, int y, std::string_view text, ColorRef color) {
  std::size_t u;
  const std::string plain = StripMnemonic(text, &u);
  DrawUiText(dc, x, y, plain, color);
  const Font* f = UiFont(false);
  if (u == std::string::npos || !f) return;
  const int ux = x + f->StringWidth(std::string_view(plain).substr(0, u));
  const int uw = f->CharWidth(static_cast<unsigned char>(plain[u]));
  const int uy = y + f->Metrics().ascent + 1;
  FillRect(dc, {ux, uy, ux + uw, uy + 1}, color);
}

// The label is centred in r rather than in face, so the default outline doesn't move it. Pressing
// swaps the raised edge for a flat shadow frame and shifts the label one pixel right and down.
void DrawPushButton(DrawContext& dc, const Rect& r, std::string_view text, bool pressed,
                    bool isDefault) {
  Rect face = r;
  FillRect(dc, r, SysColor(kColorButtonFace));
  if (isDefault) {
    FrameRect(dc, r, kBlack);
    face = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  }
  if (pressed) {
    FrameRect(dc, face, SysColor(kColorButtonShadow));
  } else {
    DrawRaisedEdge(dc, face);
  }
  const Font* f = UiFont(false);
  const int h = f ? f->Metrics().height : 14;
  const int w = MnemonicTextWidth(text);
  const int off = pressed ? 1 : 0;
  DrawMnemonicText(dc, (r.left + r.right - w) / 2 + off, (r.top + r.bottom - h) / 2 + off, text,
                   SysColor(kColorMenuText));
}

// Builds the triangle from four one-pixel strips. Up and left grow from the tip (1, 3, 5, 7
// pixels), while down and right shrink from the base (7, 5, 3, 1).
void DrawArrow(DrawContext& dc, const Rect& r, ArrowDirection dir, ColorRef color) {
  const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  for (int i = 0; i < 4; ++i) {
    switch (dir) {
      case ArrowDirection::kUp:
        FillRect(dc, {cx - i, cy - 2 + i, cx + i + 1, cy - 1 + i}, color);
        break;
      case ArrowDirection::kDown:
        FillRect(dc, {cx - 3 + i, cy - 1 + i, cx + 4 - i, cy + i}, color);
        break;
      case ArrowDirection::kLeft:
        FillRect(dc, {cx - 2 + i, cy - i, cx - 1 + i, cy + i + 1}, color);
        break;
      case ArrowDirection::kRight:
        FillRect(dc, {cx - 1 + i, cy - 3 + i, cx + i, cy + 4 - i}, color);
        break;
    }
  }
}

// Expects a context with a zero origin, since the same screen rectangles serve both as logical
// fills and as device clips.
void DrawNonClient(DrawContext& dc, const WindowData& w) {
  const Rect f = ScreenFrame(w);
  const bool active = CaptionActive(w);
  // The first matching style wins: a thick frame hides the plainer caption and border frames.
  if (w.style & kStyleThickFrame) {
    FillRect(dc, f, SysColor(active ? kColorActiveBorder : kColorInactiveBorder));
    DrawRaisedEdge(dc, f);
  } else if (w.style & kStyleCaption) {
    FillRect(dc, f, SysColor(active ? kColorActiveBorder : kColorInactiveBorder));
    FrameRect(dc, f, SysColor(kColorWindowFrame));
  } else if (w.style & kStyleBorder) {
    FrameRect(dc, f, SysColor(kColorWindowFrame));
  }
  const Rect cap = CaptionRect(w);
  if (!cap.Empty()) {
    FillRect(dc, cap, SysColor(active ? kColorActiveCaption : kColorInactiveCaption));
    const Rect closeBox = CloseBoxRect(w);
    const Rect saved = dc.clipRect;
    const ClipKind savedKind = dc.clipKind;
    Rect textClip = cap;
    if (!closeBox.Empty()) textClip.right = closeBox.left - 2;
    // Long titles are cut two pixels before the close box. Intersecting with the caller's
    // rectangle keeps the text out of areas the caller had already clipped away.
    SetClipRect(dc, Intersect(textClip, savedKind == ClipKind::kRect ? saved : textClip));
    const Font* bf = UiFont(true);
    const int th = bf ? bf->Metrics().height : 14;
    DrawUiText(dc, cap.left + 5, cap.top + (cap.Height() - th) / 2, w.text,
               SysColor(active ? kColorCaptionText : kColorInactiveCaptionText), true);
    if (savedKind == ClipKind::kRect)
      SetClipRect(dc, saved);
    else
      SetClipNone(dc);
    if (!closeBox.Empty()) DrawCloseBox(dc, closeBox);
  }
  if (w.hasMenu) DrawMenuBarOf(dc, w);
  const bool enabled = w.enabled;
  Rect v = OwnScrollBarRect(w, true), h = OwnScrollBarRect(w, false);
  if (!v.Empty()) {
    // A window records one pressed part and which bar it belongs to, so the other bar is passed 0.
    DrawScrollBarAt(dc, v, true, w.vscroll, w.pressedVertical ? w.pressedPart : 0, enabled);
  }
  if (!h.Empty()) {
    DrawScrollBarAt(dc, h, false, w.hscroll, w.pressedVertical ? 0 : w.pressedPart, enabled);
  }
  if (!v.Empty() && !h.Empty()) {
    // Where both bars exist, neither covers the square at which they meet.
    FillRect(dc, {v.left, h.top, v.right, h.bottom}, SysColor(kColorButtonFace));
  }
}

}  // namespace pf
