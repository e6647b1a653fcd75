// The check cells of the Preferences dialog: an 18 x 14 cell each, off and on, plain and
// pressed, with their dimmed copies below them.
#include "canvas.h"

namespace {

constexpr Rgb kBlack = {0, 0, 0};
constexpr Rgb kDark = {51, 51, 51};
constexpr Rgb kShadow = {85, 85, 85};
constexpr Rgb kLight = {238, 238, 238};
constexpr Rgb kPaper = {255, 255, 204};
constexpr Rgb kPressedPaper = {221, 221, 170};
constexpr Rgb kDialogGreen = {89, 122, 25};

// A sunken square box left in the cell with a tick when on; pressed, the box darkens.
void PreferenceCheck(Canvas& c, int x, int y, bool on, bool pressed) {
  c.Fill(x, y, x + 18, y + 14, kDialogGreen);
  const int bx = x + 2, by = y + 1;
  c.Fill(bx, by, bx + 12, by + 12, pressed ? kPressedPaper : kPaper);
  c.Fill(bx, by, bx + 12, by + 1, kShadow);
  c.Fill(bx, by, bx + 1, by + 12, kShadow);
  c.Fill(bx, by + 11, bx + 12, by + 12, kLight);
  c.Fill(bx + 11, by, bx + 12, by + 12, kLight);
  c.Frame(bx + 1, by + 1, bx + 11, by + 11, kDark);
  if (!on) return;
  for (int i = 0; i < 3; ++i) c.Fill(bx + 3 + i, by + 5 + i, bx + 4 + i, by + 7 + i, kBlack);
  for (int i = 0; i < 4; ++i) c.Fill(bx + 6 + i, by + 6 - i, bx + 7 + i, by + 8 - i, kBlack);
}

}  // namespace

void DrawPreferenceCells(Canvas& c) {
  constexpr int kDim = 34;  // dimmed copies lie this far below each dialog picture
  PreferenceCheck(c, 344, 293, false, false);
  PreferenceCheck(c, 325, 306, false, true);
  PreferenceCheck(c, 325, 293, true, false);
  PreferenceCheck(c, 344, 306, true, true);
  c.CopyDimmed(325, 293, 362, 320, kDim, kDialogGreen);
}
