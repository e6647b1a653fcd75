// The Game Replay window's buttons: rewind, step back, play, pause and step forward, each with
// its pressed state below it.
#include "canvas.h"

namespace {

constexpr Rgb kBlack = {0, 0, 0};
constexpr Rgb kDark = {51, 51, 51};
constexpr Rgb kShadow = {85, 85, 85};
constexpr Rgb kFace = {192, 192, 192};
constexpr Rgb kPressedFace = {170, 170, 170};
constexpr Rgb kLight = {238, 238, 238};

constexpr int kTop = 404;
constexpr int kPressedTop = 428;
constexpr int kWidth = 29;
constexpr int kHeight = 23;

void Face(Canvas& c, int x, int y, bool pressed) {
  c.Fill(x, y, x + kWidth, y + kHeight, pressed ? kPressedFace : kFace);
  c.Frame(x, y, x + kWidth, y + kHeight, kDark);
  const Rgb lit = pressed ? kShadow : kLight;
  const Rgb shade = pressed ? kFace : kShadow;
  c.Fill(x + 1, y + 1, x + kWidth - 1, y + 2, lit);
  c.Fill(x + 1, y + 1, x + 2, y + kHeight - 1, lit);
  c.Fill(x + 1, y + kHeight - 2, x + kWidth - 1, y + kHeight - 1, shade);
  c.Fill(x + kWidth - 2, y + 1, x + kWidth - 1, y + kHeight - 1, shade);
}

// A solid triangle 9 pixels high with its point at (tipX, cy), pointing right or left.
void Triangle(Canvas& c, int tipX, int cy, bool right) {
  for (int col = 0; col < 5; ++col) {
    const int x = right ? tipX - col : tipX + col;
    c.Fill(x, cy - col, x + 1, cy + col + 1, kBlack);
  }
}

void Bar(Canvas& c, int x, int cy) {
  c.Fill(x, cy - 4, x + 2, cy + 5, kBlack);
}

void Button(Canvas& c, int x, int kind, bool pressed) {
  const int y = pressed ? kPressedTop : kTop;
  Face(c, x, y, pressed);
  const int shift = pressed ? 1 : 0;
  const int cx = x + 14 + shift;
  const int cy = y + 11 + shift;
  switch (kind) {
    case 0:  // rewind to the start: a bar and two triangles pointing left
      Bar(c, cx - 7, cy);
      Triangle(c, cx - 5, cy, false);
      Triangle(c, cx, cy, false);
      break;
    case 1:  // step back: a triangle pointing left and a bar
      Triangle(c, cx - 4, cy, false);
      Bar(c, cx + 3, cy);
      break;
    case 2:  // play
      Triangle(c, cx + 2, cy, true);
      break;
    case 3:  // pause: two bars
      Bar(c, cx - 3, cy);
      Bar(c, cx + 2, cy);
      break;
    default:  // step forward: a bar and a triangle pointing right
      Bar(c, cx - 5, cy);
      Triangle(c, cx + 4, cy, true);
      break;
  }
}

}  // namespace

void DrawReplayCells(Canvas& canvas) {
  for (int kind = 0; kind < 5; ++kind) {
    const int x = 45 + 30 * kind;
    Button(canvas, x, kind, false);
    Button(canvas, x, kind, true);
  }
}
