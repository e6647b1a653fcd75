// The dialog and list pictures of the sprite sheet, at the places the program copies them from.
// One look for all of them: light grey faces lit from the top left, dark outlines, black marks.
#include <cstdlib>

#include "canvas.h"

namespace {

constexpr Rgb kBlack = {0, 0, 0};
constexpr Rgb kDark = {51, 51, 51};
constexpr Rgb kShadow = {85, 85, 85};
constexpr Rgb kFace = {192, 192, 192};
constexpr Rgb kPressedFace = {170, 170, 170};
constexpr Rgb kLight = {238, 238, 238};
constexpr Rgb kWhite = {255, 255, 255};
constexpr Rgb kPaper = {255, 255, 204};
constexpr Rgb kDialogGreen = {89, 122, 25};
constexpr Rgb kRed = {255, 0, 0};
constexpr Rgb kMark = {102, 204, 102};

// A raised (or, pressed, sunken) square button face.
void Button(Canvas& c, int x, int y, int w, int h, bool pressed) {
  c.Fill(x, y, x + w, y + h, pressed ? kPressedFace : kFace);
  c.Frame(x, y, x + w, y + h, kDark);
  Rgb lit = pressed ? kShadow : kLight;
  Rgb shade = pressed ? kFace : kShadow;
  c.Fill(x + 1, y + 1, x + w - 1, y + 2, lit);
  c.Fill(x + 1, y + 1, x + 2, y + h - 1, lit);
  c.Fill(x + 1, y + h - 2, x + w - 1, y + h - 1, shade);
  c.Fill(x + w - 2, y + 1, x + w - 1, y + h - 1, shade);
}

// A filled triangle of the scroll arrows, pointing up or down, centred in a 15 x 15 cell.
void Arrow(Canvas& c, int x, int y, bool up, int shift) {
  for (int row = 0; row < 4; ++row) {
    int half = up ? row : 3 - row;
    int cy = y + 6 + row + shift;
    c.Fill(x + 7 - half + shift, cy, x + 8 + half + shift, cy + 1, kBlack);
  }
}

void ScrollBarCells(Canvas& c) {
  Button(c, 74, 199, 15, 15, false);
  Arrow(c, 74, 199, true, 0);
  Button(c, 90, 199, 15, 15, true);
  Arrow(c, 90, 199, true, 1);
  Button(c, 74, 231, 15, 15, false);
  Arrow(c, 74, 231, false, 0);
  Button(c, 90, 231, 15, 15, true);
  Arrow(c, 90, 231, false, 1);
  // The thumb: a raised square with a grip of three ridges.
  Button(c, 74, 215, 15, 15, false);
  for (int i = 0; i < 3; ++i) {
    int gy = 219 + 2 * i;
    c.Fill(78, gy, 85, gy + 1, kShadow);
    c.Fill(78, gy + 1, 85, gy + 2, kLight);
  }
}

// A sunken white box, with a check mark when checked.
void CheckBox(Canvas& c, int x, int y, bool checked) {
  c.Fill(x, y, x + 15, y + 15, kWhite);
  c.Fill(x, y, x + 15, y + 1, kShadow);
  c.Fill(x, y, x + 1, y + 15, kShadow);
  c.Fill(x + 1, y + 1, x + 14, y + 2, kBlack);
  c.Fill(x + 1, y + 1, x + 2, y + 14, kBlack);
  c.Fill(x, y + 14, x + 15, y + 15, kLight);
  c.Fill(x + 14, y, x + 15, y + 15, kLight);
  c.Fill(x + 2, y + 13, x + 14, y + 14, kFace);
  c.Fill(x + 13, y + 2, x + 14, y + 14, kFace);
  if (!checked) return;
  // A two-pixel check: down from (4, 7) to (6, 9), then up to (11, 4).
  for (int i = 0; i < 3; ++i) c.Fill(x + 4 + i, y + 6 + i, x + 5 + i, y + 8 + i, kBlack);
  for (int i = 0; i < 5; ++i) c.Fill(x + 7 + i, y + 7 - i, x + 8 + i, y + 9 - i, kBlack);
}

// A round button of 15 pixels across on the dialog green, centred in a 17 x 17 cell whose
// outer rows and columns stay ground (the pressed cell starts on the normal cell's last row).
void RoundButton(Canvas& c, int x, int y, bool pressed) {
  c.Fill(x, y, x + 17, y + 17, kDialogGreen);
  const int cx = x + 8, cy = y + 8;
  for (int dy = -7; dy <= 7; ++dy) {
    for (int dx = -7; dx <= 7; ++dx) {
      int d2 = dx * dx + dy * dy;
      if (d2 > 53) continue;
      Rgb col = pressed ? kPressedFace : kFace;
      if (d2 > 34) {
        col = kDark;  // outline
      } else if (d2 > 18) {
        bool lit = dx + dy < 0;
        col = pressed ? (lit ? kShadow : kFace) : (lit ? kLight : kShadow);
      }
      c.Put(cx + dx, cy + dy, col);
    }
  }
  if (!pressed) return;
  for (int dy = -2; dy <= 2; ++dy) {
    for (int dx = -2; dx <= 2; ++dx) {
      if (dx * dx + dy * dy <= 5) c.Put(cx + dx + 1, cy + dy + 1, kRed);
    }
  }
}

// An 18 x 14 toggle on the dialog green: a raised button holding a paper square, green and
// ticked when on. Its top and bottom rows stay ground (pressed cells start on the last row).
// The 15 x 15 size handle of resizable windows: three diagonal ridges toward the bottom right
// corner on the dialog green.
void SizeHandle(Canvas& c, int x, int y) {
  c.Fill(x, y, x + 15, y + 15, kDialogGreen);
  for (int ridge = 0; ridge < 3; ++ridge) {
    const int start = 4 + ridge * 4;
    for (int i = 0; start + i < 15; ++i) {
      c.Put(x + start + i, y + 14 - i, kWhite);
      if (start + i + 1 < 15) c.Put(x + start + i + 1, y + 14 - i, kShadow);
    }
  }
}

void ToggleButton(Canvas& c, int x, int y, bool on, bool pressed) {
  c.Fill(x, y, x + 18, y + 14, kDialogGreen);
  Button(c, x, y + 1, 18, 12, pressed);
  int s = pressed ? 1 : 0;
  int bx = x + 5 + s, by = y + 3 + s;
  c.Fill(bx, by, bx + 8, by + 8, on ? kMark : kPaper);
  c.Frame(bx, by, bx + 8, by + 8, kDark);
  if (!on) return;
  for (int i = 0; i < 2; ++i) c.Put(bx + 2 + i, by + 4 + i, kBlack);
  for (int i = 0; i < 3; ++i) c.Put(bx + 4 + i, by + 5 - i, kBlack);
}

// A 16 x 16 raised (or, pressed, sunken) button with two beamed quavers: the music button of
// the game status report.
void MusicButton(Canvas& c, int x, int y, bool pressed) {
  Button(c, x, y, 16, 16, pressed);
  const int s = pressed ? 1 : 0;
  const int ox = x + s, oy = y + s;
  // Note heads: small ovals at the foot of each stem.
  c.Fill(ox + 3, oy + 10, ox + 7, oy + 12, kBlack);
  c.Fill(ox + 4, oy + 9, ox + 7, oy + 13, kBlack);
  c.Fill(ox + 8, oy + 9, ox + 12, oy + 11, kBlack);
  c.Fill(ox + 9, oy + 8, ox + 12, oy + 12, kBlack);
  // Stems, and the beam that joins their tops.
  c.Fill(ox + 6, oy + 4, ox + 7, oy + 11, kBlack);
  c.Fill(ox + 11, oy + 3, ox + 12, oy + 10, kBlack);
  c.Fill(ox + 6, oy + 4, ox + 12, oy + 5, kBlack);
  c.Fill(ox + 6, oy + 3, ox + 12, oy + 4, kBlack);
}

}  // namespace

void DrawDialogCells(Canvas& c) {
  ScrollBarCells(c);

  constexpr int kDim = 34;  // dimmed copies lie this far below each dialog picture
  CheckBox(c, 60, 273, false);
  CheckBox(c, 76, 273, true);
  c.CopyDimmed(60, 273, 91, 288, kDim, kDialogGreen);

  RoundButton(c, 381, 225, false);
  RoundButton(c, 381, 241, true);
  c.CopyDimmed(381, 225, 398, 258, kDim, kDialogGreen);

  ToggleButton(c, 344, 225, false, false);
  ToggleButton(c, 325, 225, true, false);
  ToggleButton(c, 325, 238, false, true);
  ToggleButton(c, 344, 238, true, true);
  c.CopyDimmed(325, 225, 362, 252, kDim, kDialogGreen);

  SizeHandle(c, 75, 182);

  MusicButton(c, 440, 250, false);
  MusicButton(c, 458, 250, true);
}
