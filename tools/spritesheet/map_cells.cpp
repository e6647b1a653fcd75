// The map cells of the sprite sheet: markers and works by kind, bridge-layer bridges 64 pixels
// below the bridges, the wreck, the smoke and blast texture, the no-go patterns, the size-class
// marks, the Situation Map marks, target reference points, fire-support markers and the arrows of
// order paths. Transparent parts of keyed cells are the key colour (122, 0, 122).
#include <string>

#include "art_draw.h"
#include "map_art.h"

bool WriteSymbolBitmaps(const std::string& folder);

namespace {

constexpr Rgb kKey = {122, 0, 122};
constexpr Rgb kBlack = {0, 0, 0};
constexpr Rgb kWhite = {255, 255, 255};
constexpr Rgb kDarkGrey = {51, 51, 51};
constexpr Rgb kGrey = {153, 153, 153};
constexpr Rgb kLightGrey = {204, 204, 204};
constexpr Rgb kRed = {204, 0, 0};
constexpr Rgb kBrown = {153, 102, 51};
constexpr Rgb kDarkBrown = {102, 51, 0};
constexpr Rgb kOlive = {102, 102, 51};
constexpr Rgb kPaper = {255, 255, 204};
constexpr Rgb kYellow = {255, 204, 0};
constexpr Rgb kBlue = {0, 51, 204};

// The eight force colours as the palette holds them (Situation Map marks, aircraft).
constexpr Rgb kForce[8] = {{51, 102, 255},  {255, 0, 0},   {0, 153, 51},  {153, 153, 153},
                           {255, 255, 204}, {255, 153, 0}, {204, 153, 0}, {255, 255, 0}};

void Box(Canvas& c, int x, int y, int w, int h, Rgb face, Rgb edge) {
  c.Fill(x, y, x + w, y + h, face);
  c.Frame(x, y, x + w, y + h, edge);
}

// Marker 0: the set-up flag on its pole.
void Flag(Canvas& c, int x, int y) {
  Box(c, x, y, 15, 15, kPaper, kDarkGrey);
  c.Fill(x + 3, y + 2, x + 4, y + 13, kBlack);
  for (int i = 0; i < 5; ++i) c.Fill(x + 4, y + 2 + i, x + 12 - i, y + 3 + i, kRed);
  c.Fill(x + 2, y + 12, x + 7, y + 13, kBlack);
}

// Marker 1: an entrenchment, an earth-coloured trench line.
void Trench(Canvas& c, int x, int y) {
  Box(c, x, y, 11, 11, {204, 153, 102}, kDarkBrown);
  c.Fill(x + 2, y + 3, x + 3, y + 8, kDarkBrown);
  c.Fill(x + 2, y + 7, x + 9, y + 8, kDarkBrown);
  c.Fill(x + 8, y + 3, x + 9, y + 8, kDarkBrown);
  c.Fill(x + 3, y + 4, x + 8, y + 7, kBrown);
}

// Markers 2, 5 and 7: minefields, red triangles of mines on paper.
void Mines(Canvas& c, int x, int y, bool scatterable) {
  Box(c, x, y, 11, 11, kPaper, kRed);
  const int dots[3][2] = {{3, 7}, {7, 7}, {5, 3}};
  for (const auto& d : dots) {
    art::Disc(c, x + d[0] + 0.5, y + d[1] + 0.5, 1.5, scatterable ? kRed : kBlack);
  }
  if (scatterable) art::Line(c, x + 1, y + 9, x + 9, y + 1, kRed);
}

// Marker 3: a target reference point (also the unit's direct-fire TRP).
void Target(Canvas& c, int x, int y) {
  c.Fill(x, y, x + 15, y + 15, kWhite);
  art::Ellipse(c, x + 1, y + 1, x + 14, y + 14, kRed);
  art::Ellipse(c, x + 4, y + 4, x + 11, y + 11, kRed);
  c.Fill(x + 7, y, x + 8, y + 15, kBlack);
  c.Fill(x, y + 7, x + 15, y + 8, kBlack);
}

// Marker 4 and 6: small generic markers (a diamond, a star post).
void Diamond(Canvas& c, int x, int y, int n, Rgb face) {
  c.Fill(x, y, x + n, y + n, kWhite);
  int m = n / 2;
  for (int i = 0; i <= m; ++i) {
    c.Fill(x + m - i, y + i, x + m + i + 1, y + i + 1, face);
    c.Fill(x + m - i, y + n - 1 - i, x + m + i + 1, y + n - i, face);
  }
  c.Frame(x, y, x + n, y + n, kDarkGrey);
}

// Markers 8..15: aircraft of forces 1..8.
void Aircraft(Canvas& c, int x, int y, Rgb colour) {
  c.Fill(x, y, x + 15, y + 15, kWhite);
  c.Fill(x + 7, y + 1, x + 8, y + 14, kBlack);    // fuselage
  c.Fill(x + 1, y + 6, x + 14, y + 8, kBlack);    // wings
  c.Fill(x + 4, y + 12, x + 11, y + 13, kBlack);  // tail
  c.Fill(x + 2, y + 6, x + 13, y + 7, colour);
  c.Frame(x, y, x + 15, y + 15, kDarkGrey);
}

// Markers 16..25: bridges by load class (the class shown by the number of deck bars); the
// bridge-layer's bridge is drawn olive.
void Bridge(Canvas& c, int x, int y, int loadClass, bool laidByVehicle) {
  Rgb deck = laidByVehicle ? kOlive : kBrown;
  c.Fill(x, y, x + 15, y + 15, kWhite);
  c.Fill(x + 1, y + 4, x + 14, y + 11, deck);
  c.Fill(x + 1, y + 3, x + 14, y + 4, kBlack);
  c.Fill(x + 1, y + 11, x + 14, y + 12, kBlack);
  art::Line(c, x, y + 1, x + 2, y + 3, kBlack);
  art::Line(c, x + 14, y + 1, x + 12, y + 3, kBlack);
  art::Line(c, x, y + 13, x + 2, y + 11, kBlack);
  art::Line(c, x + 14, y + 13, x + 12, y + 11, kBlack);
  for (int i = 0; i <= loadClass && i < 10; ++i) c.Put(x + 2 + i + (i > 4), y + 7, kPaper);
}

// Marker 26: a landing zone, the H in a circle.
void LandingZone(Canvas& c, int x, int y) {
  c.Fill(x, y, x + 15, y + 15, kWhite);
  art::FilledEllipse(c, x, y, x + 15, y + 15, kYellow);
  art::Ellipse(c, x, y, x + 15, y + 15, kBlack);
  c.Fill(x + 4, y + 4, x + 6, y + 11, kBlack);
  c.Fill(x + 9, y + 4, x + 11, y + 11, kBlack);
  c.Fill(x + 6, y + 7, x + 9, y + 8, kBlack);
}

void Markers(Canvas& c) {
  Flag(c, 142, 210);
  Trench(c, 144, 170);
  Mines(c, 142, 225, false);
  Target(c, 142, 182);
  Diamond(c, 144, 282, 11, kRed);
  Diamond(c, 142, 196, 15, kBlue);
  Mines(c, 142, 238, true);
  const int aircraft[8][2] = {{33, 24}, {47, 24}, {47, 38}, {61, 24},
                              {75, 24}, {61, 38}, {75, 38}, {33, 38}};
  for (int f = 0; f < 8; ++f) Aircraft(c, aircraft[f][0], aircraft[f][1], kForce[f]);
  const int bridges[10][2] = {{33, 54}, {49, 54}, {65, 54}, {81, 54}, {97, 54},
                              {33, 70}, {49, 70}, {65, 70}, {81, 70}, {97, 70}};
  for (int k = 0; k < 10; ++k) {
    Bridge(c, bridges[k][0], bridges[k][1], k, false);
    Bridge(c, bridges[k][0], bridges[k][1] + 64, k, true);
  }
  LandingZone(c, 113, 70);
}

// Size-class marks, black on white (the mark is ANDed over the symbol's background).
void SizeMarks(Canvas& c) {
  c.Fill(39, 306, 52, 314, kWhite);
  // Size 2 at row 311: code 1 two dots (42..45), code 2 three dots (42..47), code 3 a bar.
  c.Put(42, 311, kBlack);
  c.Put(44, 311, kBlack);
  c.Put(46, 311, kBlack);
  c.Fill(41, 311, 42, 313, kBlack);
  // Size 3 at rows 306..308: dots of two pixels (41..47 two, 41..51 three), bar 39..41 x 306..310.
  for (int x : {41, 45, 49}) c.Fill(x, 306, x + 2, 308, kBlack);
  c.Fill(39, 306, 41, 310, kBlack);
}

// The wreck: a burnt hull, 7 x 7.
void Wreck(Canvas& c) {
  Box(c, 16, 165, 7, 7, kDarkGrey, kBlack);
  c.Put(18, 167, {255, 102, 0});
  c.Put(20, 169, {255, 102, 0});
  c.Put(19, 168, kGrey);
}

// Smoke and blast: a soft grey cloud texture on the key colour, so any part of it read as a
// cloud of that size shows a dappled patch with the map between the puffs.
void Smoke(Canvas& c) {
  const int x0 = 231, y0 = 369, w = 452, h = 226;
  c.Fill(x0, y0, x0 + w, y0 + h, kKey);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      unsigned n = unsigned(x * 73856093u) ^ unsigned(y * 19349663u);
      n = (n ^ (n >> 13)) * 1274126177u;
      bool puff = ((x + y) % 2 == 0) || (n >> 28) < 5;
      if (!puff) continue;
      c.Put(x0 + x, y0 + y,
            (n >> 24) % 3 == 0   ? kLightGrey
            : (n >> 24) % 3 == 1 ? Rgb{221, 221, 221}
                                 : kWhite);
    }
  }
}

// No-go ground patterns, 10 x 10 at (54, 65, 76; 289): hatching dense for every ground unit.
void NoGo(Canvas& c) {
  const Rgb colours[3] = {{153, 102, 102}, {153, 51, 51}, {102, 0, 0}};
  for (int k = 0; k < 3; ++k) {
    int x0 = 54 + 11 * k, y0 = 289;
    c.Fill(x0, y0, x0 + 10, y0 + 10, {221, 221, 221});
    int step = 4 - k;
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x)
        if ((x + y) % step == 0) c.Put(x0 + x, y0 + y, colours[k]);
  }
}

// The Situation Map's force marks, 7 x 7.
void SituationMarks(Canvas& c) {
  const int at[8][2] = {{64, 8}, {72, 8}, {72, 16}, {80, 8}, {88, 8}, {88, 16}, {80, 16}, {64, 16}};
  for (int f = 0; f < 8; ++f) Box(c, at[f][0], at[f][1], 7, 7, kForce[f], kBlack);
}

// Target reference points: off-map artillery (23, 282) and the others (38, 282).
void Trps(Canvas& c) {
  for (int k = 0; k < 2; ++k) {
    int x = 23 + 15 * k, y = 282;
    c.Fill(x, y, x + 15, y + 15, kWhite);
    Rgb col = k == 0 ? kBlue : kRed;
    for (int i = 0; i < 7; ++i) {
      c.Fill(x + 7 - i, y + 2 + i * 3 / 2, x + 8 + i, y + 3 + i * 3 / 2, col);
    }
    art::Line(c, x + 1, y + 13, x + 13, y + 13, kBlack);
    art::Line(c, x + 1, y + 13, x + 7, y + 1, kBlack);
    art::Line(c, x + 13, y + 13, x + 7, y + 1, kBlack);
  }
}

// Fire-support markers, 30 x 28: a paper box with a shell or an aircraft.
void SupportMarker(Canvas& c, int x, int y, int kind) {
  Box(c, x, y, 30, 28, kPaper, kBlack);
  if (kind < 0) {  // air strike: a small delta wing
    for (int i = 0; i < 8; ++i) c.Fill(x + 14 - i, y + 6 + i, x + 16 + i, y + 7 + i, kBlue);
    c.Fill(x + 14, y + 4, x + 16, y + 20, kBlue);
    return;
  }
  // A burst star, its arms varying with the icon so that weapons tell apart.
  Rgb col = kind % 3 == 0 ? kRed : kind % 3 == 1 ? kBrown : kDarkGrey;
  int arms = 4 + kind % 4;
  for (int a = 0; a < arms; ++a) {
    double t = 6.2831853 * a / arms;
    art::Line(c, x + 11, y + 14, x + 11 + int(8 * std::cos(t)), y + 14 + int(8 * std::sin(t)), col);
  }
  art::Disc(c, x + 11.5, y + 14.5, 2.5, col);
}

void SupportMarkers(Canvas& c) {
  SupportMarker(c, 175, 0, 0);
  SupportMarker(c, 175, 27, 1);
  SupportMarker(c, 175, 54, -1);
  SupportMarker(c, 175, 81, 2);
  for (int k = 0; k < 10; ++k) SupportMarker(c, 175, 108 + 27 * k, 3 + k);
  for (int k = 10; k < 16; ++k) SupportMarker(c, 204, 162 + 27 * (k - 10), 3 + k);
}

// Order-path arrows: eight directions (0 north, clockwise) in 10 x 10 cells, and the dot.
void Arrows(Canvas& c) {
  const double dir[8][2] = {{0, -1}, {0.7, -0.7}, {1, 0},  {0.7, 0.7},
                            {0, 1},  {-0.7, 0.7}, {-1, 0}, {-0.7, -0.7}};
  for (int i = 0; i < 8; ++i) {
    int x = 1 + 11 * (i % 2), y = 273 + 10 * (i / 2);
    c.Fill(x, y, x + 10, y + 10, kBlack);
    double cx = x + 4.5, cy = y + 4.5, dx = dir[i][0], dy = dir[i][1];
    art::FilledEllipse(c, x + 1, y + 1, x + 9, y + 9, kYellow);
    int tx = int(cx + dx * 3.5 + 0.5), ty = int(cy + dy * 3.5 + 0.5);
    art::Line(c, int(cx - dx * 3 + 0.5), int(cy - dy * 3 + 0.5), tx, ty, kBlack);
    art::Line(c, tx, ty, int(cx - dy * 2 + 0.5), int(cy + dx * 2 + 0.5), kBlack);
    art::Line(c, tx, ty, int(cx + dy * 2 + 0.5), int(cy - dx * 2 + 0.5), kBlack);
  }
  c.Fill(25, 306, 32, 313, kBlack);
  art::FilledEllipse(c, 26, 307, 31, 312, kYellow);
}

}  // namespace

bool DrawMapArt(Canvas& sheet, const std::string& folder) {
  Markers(sheet);
  SizeMarks(sheet);
  Wreck(sheet);
  Smoke(sheet);
  NoGo(sheet);
  SituationMarks(sheet);
  Trps(sheet);
  SupportMarkers(sheet);
  Arrows(sheet);
  return WriteSymbolBitmaps(folder);
}
