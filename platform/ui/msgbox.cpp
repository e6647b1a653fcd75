/*
 * Lays out, draws and runs a modal box on the caller's stack. MessageBox turns the style bits into
 * buttons, an icon and rectangles held in one BoxState, then reads input in its own loop until a
 * button answers. Render repaints the whole box from that state straight into the window's surface
 * after a change, so the window procedure has nothing to draw. ButtonAt maps the mouse back to the
 * same rectangles that Render used, which is why the layout must be finished before the window is
 * created.
 */
#include "platform/ui/msgbox.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/ui/compositor.h"
#include "platform/ui/keys.h"
#include "platform/ui/text.h"
#include "platform/ui/window_internal.h"

namespace pf {

namespace {

constexpr const char* kBoxClass = "#msgbox";
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 8;
constexpr int kMargin = 12;
constexpr int kIconSize = 32;
constexpr int kMaxTextWidth = 420;

struct BoxButton {
  const char* text;
  int answer;
};

// buttonRects runs parallel to buttons, and focus and pressed index both. A pressed of -1 means no
// button is drawn down.
struct BoxState {
  std::string text;
  unsigned style = 0;
  std::vector<BoxButton> buttons;
  std::vector<Rect> buttonRects;  // client coordinates
  Rect textRect;
  int focus = 0;
  int pressed = -1;
};

// Unlisted values of the low four bits, such as 2, give a lone OK. The list is therefore never
// empty, and the clamp of the focus and the buttons[0] fallback in MessageBox depend on that.
std::vector<BoxButton> ButtonsOf(unsigned style) {
  switch (style & 0xF) {
    case kBoxOkCancel:
      return {{"OK", kAnswerOk}, {"Cancel", kAnswerCancel}};
    case kBoxYesNoCancel:
      return {{"&Yes", kAnswerYes}, {"&No", kAnswerNo}, {"Cancel", kAnswerCancel}};
    case kBoxYesNo:
      return {{"&Yes", kAnswerYes}, {"&No", kAnswerNo}};
    default:
      return {{"OK", kAnswerOk}};
  }
}

// The bits stay unshifted so that they compare directly with the kBoxIcon values; 0 means no icon.
// Style 0x134 gives 0x30, the warning icon, over Yes and No with the second button as default.
int IconOf(unsigned style) {
  return int(style & 0xF0);
}

// Painting just marks the window valid, because Render has already put the picture on the surface.
// Answering 1 to the erase message says the background is done and keeps the default handling away
// from that picture.
LResult BoxProc(Window window, unsigned kind, WParam wParam, LParam lParam) {
  if (kind == kMsgEraseBackground) return 1;
  if (kind == kMsgPaint) {
    ValidateRect(window, nullptr);
    return 0;
  }
  return DefWindowProc(window, kind, wParam, lParam);
}

// Icon values other than warning, error and question, 0x50 for one, end up as the blue circle with
// an "i".
void DrawIcon(DrawContext& dc, int icon, const Rect& r) {
  if (!icon) return;
  const Font* bold = UiFont(true);
  auto letter = [&](const char* s, ColorRef c) {
    const int w = UiTextWidth(s, true);
    const int h = bold ? bold->Metrics().height : 14;
    DrawUiText(dc, r.left + (r.Width() - w) / 2, r.top + (r.Height() - h) / 2 + 1, s, c, true);
  };
  dc.pen = Pen{PenStyle::kSolid, kBlack, 1};
  if (icon == kBoxIconWarning) {
    // The smaller yellow triangle is laid over the black one, and the black left showing forms the
    // outline.
    const Point tri[3] = {{r.left + r.Width() / 2, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
    FillPolygon(dc, tri, 3, FillMode::kAlternate, MakeColorRef(0, 0, 0));
    const Point inner[3] = {{r.left + r.Width() / 2, r.top + 3},
                            {r.right - 3, r.bottom - 2},
                            {r.left + 3, r.bottom - 2}};
    FillPolygon(dc, inner, 3, FillMode::kAlternate, MakeColorRef(250, 210, 40));
    letter("!", kBlack);
    return;
  }
  const ColorRef fill =
      icon == kBoxIconError ? MakeColorRef(200, 30, 30) : MakeColorRef(30, 80, 200);
  dc.brush = Brush{BrushStyle::kSolid, fill};
  DrawEllipse(dc, r);
  letter(icon == kBoxIconError ? "X" : icon == kBoxIconQuestion ? "?" : "i", kWhite);
}

// Looks the window up again at each call, so a call after the box was destroyed does nothing.
void Render(Window box, const BoxState& s) {
  WindowData* w = Find(box);
  if (!w) return;
  DrawContext dc(&w->surface);
  FillRect(dc, w->surface.Bounds(), SysColor(kColorButtonFace));
  DrawIcon(dc, IconOf(s.style), {kMargin, kMargin, kMargin + kIconSize, kMargin + kIconSize});
  dc.font = UiFont(false);
  dc.textColor = SysColor(kColorMenuText);
  dc.backColor = SysColor(kColorButtonFace);
  DrawWrappedText(dc, s.text, s.textRect, Justify::kLeft, 0);
  for (std::size_t i = 0; i < s.buttons.size(); ++i) {
    const Rect r = s.buttonRects[i];
    DrawPushButton(dc, r, s.buttons[i].text, int(i) == s.pressed, int(i) == s.focus);
    if (int(i) == s.focus) {
      // Focus: a dotted rectangle inside the button.
      const Rect f{r.left + 4, r.top + 4, r.right - 4, r.bottom - 4};
      // Right and bottom edges are exclusive, hence the -1. A 75 by 23 button leaves a 67 by 15
      // rectangle; both sizes are odd, so a dot on every second pixel also lands on the far
      // corners.
      for (int x = f.left; x < f.right; x += 2) {
        FillRect(dc, {x, f.top, x + 1, f.top + 1}, kBlack);
        FillRect(dc, {x, f.bottom - 1, x + 1, f.bottom}, kBlack);
      }
      for (int y = f.top; y < f.bottom; y += 2) {
        FillRect(dc, {f.left, y, f.left + 1, y + 1}, kBlack);
        FillRect(dc, {f.right - 1, y, f.right, y + 1}, kBlack);
      }
    }
  }
  // The surface is now current, so no paint or erase needs to follow.
  w->update.SetEmpty();
  w->erasePending = false;
}

int ButtonAt(const BoxState& s, Point client) {
  for (std::size_t i = 0; i < s.buttonRects.size(); ++i) {
    if (s.buttonRects[i].Contains(client)) return int(i);
  }
  return -1;
}

// 0 means the box has no way out by Escape, as with Yes/No. It can't be mistaken for an answer,
// since those start at 1.
int EscapeAnswer(const BoxState& s) {
  for (const BoxButton& b : s.buttons) {
    if (b.answer == kAnswerCancel) return kAnswerCancel;
  }
  return s.buttons.size() == 1 ? kAnswerOk : 0;
}

}  // namespace

int MessageBox(Window owner, std::string_view text, std::string_view caption, unsigned style) {
  EnsureBuiltInClass(kBoxClass, &BoxProc);
  owner = GetTopLevel(owner);
  BoxState s;
  s.text = std::string(text);
  s.style = style;
  s.buttons = ButtonsOf(style);
  // Bits 8 to 11 choose the default button. Asking for the third (0x200) in a two-button box
  // clamps 2 to 1, the last one.
  s.focus = std::clamp(int((style >> 8) & 0xF), 0, int(s.buttons.size()) - 1);

  // Layout: icon, wrapped text, a centred row of buttons.
  const Font* font = UiFont(false);
  const int lineH = font ? font->Metrics().height : 14;
  // Starting at one line keeps the height of a line for empty text or a missing font.
  int textW = 0, lines = 1;
  if (font) {
    const std::vector<TextLine> wrapped = WrapText(*font, s.text, kMaxTextWidth);
    lines = std::max<int>(1, int(wrapped.size()));
    for (const TextLine& l : wrapped) textW = std::max(textW, l.width);
  }
  const int iconW = IconOf(style) ? kIconSize + kMargin : 0;
  const int textH = std::max(lines * lineH, IconOf(style) ? kIconSize : 0);
  const int buttonsW =
      int(s.buttons.size()) * kButtonWidth + (int(s.buttons.size()) - 1) * kButtonGap;
  const int captionW = UiTextWidth(caption, true) + 40;
  // The widest of text, button row and caption decides, with 200 as the floor. Three buttons take
  // 3 * 75 + 2 * 8 = 241, so with margins they need 265, and the row then starts at x = 12.
  const int clientW =
      std::max({kMargin * 2 + iconW + textW + 4, kMargin * 2 + buttonsW, captionW, 200});
  const int clientH = kMargin + textH + kMargin + kButtonHeight + kMargin;
  // Text shorter than the icon is centred beside it: one line of 14 next to 32 starts at 12 + 9 =
  // 21.
  const int textTop = kMargin + (textH - lines * lineH) / 2;
  s.textRect = {kMargin + iconW, textTop, clientW - kMargin, textTop + lines * lineH};
  int bx = (clientW - buttonsW) / 2;
  for (std::size_t i = 0; i < s.buttons.size(); ++i) {
    s.buttonRects.push_back(
        {bx, clientH - kMargin - kButtonHeight, bx + kButtonWidth, clientH - kMargin});
    bx += kButtonWidth + kButtonGap;
  }

  const unsigned boxStyle = kStylePopup | kStyleCaption;
  const Rect over = owner && IsWindowVisible(owner) ? GetWindowRect(owner) : GetWorkArea();
  Rect frame = FrameFromClient({0, 0, clientW, clientH}, boxStyle, false);
  const Rect desk = GetWorkArea();
  int x = over.left + (over.Width() - frame.Width()) / 2;
  int y = over.top + (over.Height() - frame.Height()) / 2;
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
  // not allow. A box wider than the work area is pinned to its left edge.
  x = std::clamp(x, desk.left, std::max(desk.left, desk.right - frame.Width()));
  y = std::clamp(y, desk.top, std::max(desk.top, desk.bottom - frame.Height()));
  frame = frame.Offset(x - frame.left, y - frame.top);

  // The owner takes no input while the box is up; the box goes and the owner comes back
  // however the loop ends (a failed headless wait throws through it).
  struct Modal {
    Window owner = nullptr;
    Window box = nullptr;
    bool reenable = false;
    // The owner is enabled before the box is destroyed, so it can take input again by the time it
    // is made active. Either window may have gone meanwhile, hence the checks.
    ~Modal() {
      if (reenable && IsWindow(owner)) EnableWindow(owner, true);
      if (IsWindow(box)) DestroyWindow(box);
      if (owner && IsWindow(owner) && IsWindowVisible(owner)) SetActiveWindow(owner);
    }
  } modal;
  modal.owner = owner;
  // An owner that was already disabled stays so afterwards. A second box over the same owner thus
  // doesn't wake it while the first is still up.
  modal.reenable = owner && IsWindowEnabled(owner);
  if (modal.reenable) EnableWindow(owner, false);
  WindowSpec spec;
  spec.className = kBoxClass;
  spec.text = std::string(caption);
  spec.style = boxStyle;
  spec.frame = frame;
  spec.owner = owner;
  Window box = CreateWindow(spec);
  modal.box = box;
  int answer = 0;
  if (box) {
    // Drawn before it is shown, so the box appears with its contents.
    Render(box, s);
    ShowWindow(box, kShowNormal);
    Message m;
    // A message the program must serve ends the box as Escape would.
    for (;;) {
      if (answer || !IsWindow(box)) break;
      KeepModalInFront(box);
      if (NextLoopInput(&m) != LoopInput::kMessage) break;
      if (m.window == box && m.kind == kMsgLButtonDown) {
        const int b = ButtonAt(s, PointOf(m.lParam));
        if (b < 0) continue;
        s.pressed = s.focus = b;
        Render(box, s);
        // With the capture, the release reaches this loop even when the mouse has left the box.
        SetCapture(box);
        while (IsWindow(box) && NextLoopInput(&m) == LoopInput::kMessage) {
          if (m.kind == kMsgMouseMove) {
            // The press message carried client coordinates, but m.point is on the screen and must
            // be converted. Sliding off the button lifts it, and sliding back presses it again.
            const int under = ButtonAt(s, ScreenToClient(box, m.point)) == b ? b : -1;
            if (under != s.pressed) {
              s.pressed = under;
              Render(box, s);
            }
          } else if (m.kind == kMsgLButtonUp) {
            // Releasing elsewhere cancels the click and leaves the box open.
            if (ButtonAt(s, ScreenToClient(box, m.point)) == b) answer = s.buttons[b].answer;
            break;
          }
        }
        ReleaseCapture();
        s.pressed = -1;
        Render(box, s);
      } else if (m.window == box && m.kind == kMsgNcLButtonDown) {
        if (m.wParam == WParam(kHitClose)) {
          // The close box answers as Escape does; a Yes/No box cannot be closed that way.
          answer = EscapeAnswer(s);
          if (!answer) CurrentBackend().Beep();
        } else {
          DefWindowProc(box, m.kind, m.wParam, m.lParam);  // the caption drags the box
        }
      } else if (m.kind == kMsgKeyDown) {
        const int n = int(s.buttons.size());
        switch (m.wParam) {
          case kVkReturn:
          case kVkSpace:
            answer = s.buttons[s.focus].answer;
            break;
          case kVkEscape:
            answer = EscapeAnswer(s);
            break;
          case kVkTab:
          case kVkRight:
          case kVkDown:
            // Adding n - 1 steps back without going negative: from button 0 of 3, (0 + 2) % 3 is
            // 2. Shift reverses Tab but not the arrows.
            s.focus = (s.focus + (ShiftIsDown() && m.wParam == kVkTab ? n - 1 : 1)) % n;
            Render(box, s);
            break;
          case kVkLeft:
          case kVkUp:
            s.focus = (s.focus + n - 1) % n;
            Render(box, s);
            break;
          default: {
            const int key = int(m.wParam);
            // Matching by answer rather than by label makes Y and N do nothing in boxes without
            // those buttons.
            for (const BoxButton& b : s.buttons) {
              if ((key == 'Y' && b.answer == kAnswerYes) || (key == 'N' && b.answer == kAnswerNo)) {
                answer = b.answer;
              }
            }
          }
        }
      }
    }
  }
  // Reached without an answer when the window could not be created or the loop was ended from
  // outside. The Escape answer is used then, or the first button where there is none, so 0 is
  // never returned.
  return answer ? answer : EscapeAnswer(s) ? EscapeAnswer(s) : s.buttons[0].answer;
}

void ShowFatalMessage(std::string_view program, std::string_view text) {
  // The views need not end in a zero byte, so their lengths are passed along. The line is flushed
  // before the backend's box, which may wait for the user.
  std::fprintf(stderr, "%.*s: %.*s\n", int(program.size()), program.data(), int(text.size()),
               text.data());
  std::fflush(stderr);
  CurrentBackend().ShowFatalMessage(program, text);
}

}  // namespace pf
