// The status bar's pictures: the clock box at the strip's left end, the strip's right end, and
// the network status icons shown in the clock box.
#include "canvas.h"

namespace {

constexpr Rgb kBlack = {0, 0, 0};
constexpr Rgb kDark = {51, 51, 51};
constexpr Rgb kShadow = {119, 119, 119};
constexpr Rgb kFace = {192, 192, 192};
constexpr Rgb kLight = {238, 238, 238};
constexpr Rgb kWhite = {255, 255, 255};
constexpr Rgb kPaper = {221, 221, 221};
constexpr Rgb kGreen = {0, 255, 0};
constexpr Rgb kRed = {255, 0, 0};
constexpr Rgb kGrey = {153, 153, 153};
constexpr Rgb kYellow = {255, 255, 204};

// A raised panel lit from the top left.
void Panel(Canvas& c, int left, int top, int right, int bottom) {
  c.Fill(left, top, right, bottom, kFace);
  c.Fill(left, top, right, top + 1, kWhite);
  c.Fill(left, top, left + 1, bottom, kWhite);
  c.Fill(left + 1, top + 1, right - 1, top + 2, kLight);
  c.Fill(left + 1, top + 1, left + 2, bottom - 1, kLight);
  c.Fill(left, bottom - 1, right, bottom, kDark);
  c.Fill(right - 1, top, right, bottom, kDark);
  c.Fill(left + 1, bottom - 2, right - 1, bottom - 1, kShadow);
  c.Fill(right - 2, top + 1, right - 1, bottom - 1, kShadow);
}

// A 9 x 9 round lamp: lit in the colour, or dark.
void Lamp(Canvas& c, int left, int top, Rgb colour) {
  for (int y = 0; y < 9; ++y) {
    for (int x = 0; x < 9; ++x) {
      const int dx = 2 * x - 8, dy = 2 * y - 8;
      const int d = dx * dx + dy * dy;
      if (d > 72) continue;
      c.Put(left + x, top + y, d > 50 ? kDark : colour);
    }
  }
  c.Put(left + 3, top + 3, kWhite);
}

}  // namespace

void DrawStatusCells(Canvas& c) {
  // Clock box (0, 558)-(73, 594): a panel with a sunken window for the time.
  Panel(c, 0, 558, 73, 594);
  c.Fill(4, 574, 69, 590, kPaper);
  c.Fill(4, 574, 69, 575, kShadow);
  c.Fill(4, 574, 5, 590, kShadow);
  c.Fill(4, 589, 69, 590, kWhite);
  c.Fill(68, 574, 69, 590, kWhite);
  // Small rivets on the top half, where the network lamp sits at (44, 5).
  c.Put(6, 563, kDark);
  c.Put(66, 563, kDark);
  // Strip's right end (79, 558)-(97, 594).
  Panel(c, 79, 558, 97, 594);
  for (int y = 566; y < 588; y += 4) {
    c.Put(90, y, kShadow);
    c.Put(91, y + 1, kWhite);
    c.Put(86, y + 2, kShadow);
    c.Put(87, y + 3, kWhite);
  }
  // Network lamps: kind 3 (3, 319), kind 1 (15, 319), kind 2 (27, 319), kind 0 (15, 331); any
  // other kind shows a question mark in (14, 342)-(25, 353).
  Lamp(c, 3, 319, kYellow);
  Lamp(c, 15, 319, kGreen);
  Lamp(c, 27, 319, kRed);
  Lamp(c, 15, 331, kGrey);
  c.Fill(14, 342, 25, 353, kFace);
  c.Frame(14, 342, 25, 353, kDark);
  c.Fill(17, 344, 22, 345, kBlack);
  c.Fill(21, 345, 22, 348, kBlack);
  c.Fill(19, 347, 21, 348, kBlack);
  c.Fill(19, 348, 20, 349, kBlack);
  c.Fill(19, 350, 20, 351, kBlack);
}
