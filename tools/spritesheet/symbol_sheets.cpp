// The unit symbol sheets (bitmaps 15339..15343) and the one-bit symbol mask (24963).
//
// Sheet layout at sizes 2 and 3 (pitch 16 or 22 pixels, cells 15 or 21 square):
// - rows 0-2, columns 0-7: posture symbols (moving, halted, dug in) by facing 0-7 (0 north,
//   clockwise);
// - row 0, columns 8-11: order status (other force, checked, with orders, both);
// - rows 0-2 from the force-colour column (13): the colour of forces 1-8 in variants 0-2;
// - every cell from row 3 down: a unit symbol. Symbol code = column x 1000 + row. The unit kinds
//   are numbered (tank, IFV, tracked APC, ... as the unit data list them): kind k lies at
//   column 2 (k mod 11), row 3 + k / 11 of the style-1 sheets, whose odd column beside it is the
//   same symbol facing east, and at column k mod 21, row 3 + k / 21 of the other sheets. The
//   attachments (dozer blade, mine plow, mine roller) lie on row 20 at columns 2, 4 and 6; in
//   the style-1 sheets the vehicle carrying one is on row 21 below it. Cells of kinds the data do
//   not use yet hold a plain frame with a dot.
// The symbol is drawn black on white (white is transparent) inside a frame; the force colour
// fills the frame through the mask, and the size-class mark sits above it.
#include <cstdio>
#include <string>
#include <vector>

#include "art_draw.h"
#include "map_art.h"

namespace {

constexpr Rgb kBlack = {0, 0, 0};
constexpr Rgb kWhite = {255, 255, 255};

// Force colours 1..8 in variants 0..2 (bright, pale, dark); forces 5 and 7 have one colour.
constexpr Rgb kForceColours[8][3] = {
    {{70, 130, 230}, {140, 185, 255}, {30, 70, 170}},     // Blue
    {{225, 55, 45}, {255, 140, 125}, {150, 25, 25}},      // Red
    {{60, 165, 70}, {150, 220, 140}, {25, 105, 40}},      // Green
    {{150, 150, 150}, {200, 200, 200}, {100, 100, 100}},  // Gray
    {{240, 234, 205}, {240, 234, 205}, {240, 234, 205}},  // Ivory
    {{245, 140, 30}, {255, 190, 115}, {185, 90, 15}},     // Orange
    {{215, 175, 40}, {215, 175, 40}, {215, 175, 40}},     // Gold
    {{250, 228, 60}, {255, 244, 150}, {195, 175, 25}},    // Yellow
};

struct SheetSize {
  int cell, pitch, frameTop, colourLeft, height;
};
constexpr SheetSize kSizes[3] = {{7, 8, 0, 104, 184}, {15, 16, 4, 208, 368}, {21, 22, 6, 286, 506}};

std::vector<Rgb> SymbolPalette() {
  std::vector<Rgb> p = {kBlack, kWhite};
  for (const auto& force : kForceColours)
    for (const Rgb& c : force) p.push_back(c);
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b) p.push_back({uint8_t(r * 51), uint8_t(g * 51), uint8_t(b * 51)});
  while (p.size() < 256) {
    auto v = uint8_t((p.size() - 242) * 18);
    p.push_back({v, v, v});
  }
  return p;
}

// Maps a point of the unit square onto the frame's inside.
struct Frame {
  int x0, y0, x1, y1;  // outline, right and bottom excluded
  int X(double u) const { return x0 + 1 + int(u * (x1 - x0 - 3) + 0.5); }
  int Y(double v) const { return y0 + 1 + int(v * (y1 - y0 - 3) + 0.5); }
};

void L(Canvas& c, const Frame& f, double u0, double v0, double u1, double v1) {
  art::Line(c, f.X(u0), f.Y(v0), f.X(u1), f.Y(v1), kBlack);
}

void Dot(Canvas& c, const Frame& f, double u, double v, bool big) {
  c.Put(f.X(u), f.Y(v), kBlack);
  if (big) {
    c.Put(f.X(u) + 1, f.Y(v), kBlack);
    c.Put(f.X(u), f.Y(v) + 1, kBlack);
    c.Put(f.X(u) + 1, f.Y(v) + 1, kBlack);
  }
}

// Glyph pieces, drawn inside the frame on the unit square.
void Cross(Canvas& c, const Frame& f) {
  L(c, f, 0, 0, 1, 1);
  L(c, f, 0, 1, 1, 0);
}
void Track(Canvas& c, const Frame& f) {
  art::Ellipse(c, f.X(0.1), f.Y(0.15), f.X(0.9) + 1, f.Y(0.85) + 1, kBlack);
}
void SmallTrack(Canvas& c, const Frame& f) {  // tracked mobility, along the bottom
  art::Ellipse(c, f.X(0.28), f.Y(0.78), f.X(0.72) + 1, f.Y(1.0) + 1, kBlack);
}
void Wheels(Canvas& c, const Frame& f, bool big) {
  Dot(c, f, 0.3, 0.95, big);
  Dot(c, f, 0.7, 0.95, big);
}
void Diagonal(Canvas& c, const Frame& f) {
  L(c, f, 0, 1, 1, 0);
}
void Round(Canvas& c, const Frame& f, bool big, double v = 0.45) {
  double cx = f.X(0.5) + 0.5, cy = f.Y(v) + 0.5;
  art::Disc(c, cx, cy, big ? 2.2 : 1.5, kBlack);
}
void AntiTank(Canvas& c, const Frame& f) {
  L(c, f, 0, 1, 0.5, 0);
  L(c, f, 0.5, 0, 1, 1);
}
void Dome(Canvas& c, const Frame& f) {
  art::Ellipse(c, f.X(0.05), f.Y(0.55), f.X(0.95) + 1, f.Y(1.45), kBlack, f.y1 - 1);
}
void Shaft(Canvas& c, const Frame& f) {  // a missile pointing up
  L(c, f, 0.5, 0.9, 0.5, 0.05);
  L(c, f, 0.5, 0.05, 0.38, 0.3);
  L(c, f, 0.5, 0.05, 0.62, 0.3);
}
void Comb(Canvas& c, const Frame& f) {  // engineers
  L(c, f, 0.15, 0.3, 0.85, 0.3);
  L(c, f, 0.15, 0.3, 0.15, 0.7);
  L(c, f, 0.5, 0.3, 0.5, 0.7);
  L(c, f, 0.85, 0.3, 0.85, 0.7);
}
void BowTie(Canvas& c, const Frame& f, double h) {
  double t = 0.5 - h / 2, b = 0.5 + h / 2;
  L(c, f, 0.1, t, 0.9, b);
  L(c, f, 0.1, b, 0.9, t);
  L(c, f, 0.1, t, 0.1, b);
  L(c, f, 0.9, t, 0.9, b);
}
void Bar(Canvas& c, const Frame& f) {
  L(c, f, 0, 0.6, 1, 0.6);
}
void Flag(Canvas& c, const Frame& f) {
  c.Fill(f.X(0), f.Y(0), f.X(0.22) + 1, f.Y(0.25) + 1, kBlack);
}
void Hull(Canvas& c, const Frame& f, double top) {
  L(c, f, 0.05, top, 0.95, top);
  L(c, f, 0.05, top, 0.25, 0.9);
  L(c, f, 0.95, top, 0.75, 0.9);
  L(c, f, 0.25, 0.9, 0.75, 0.9);
}
void Wings(Canvas& c, const Frame& f) {
  L(c, f, 0.05, 0.45, 0.95, 0.45);
  L(c, f, 0.5, 0.1, 0.5, 0.9);
  L(c, f, 0.35, 0.85, 0.65, 0.85);
}
void Blade(Canvas& c, const Frame& f) {
  L(c, f, 0.1, 0.75, 0.9, 0.75);
  L(c, f, 0.1, 0.75, 0.1, 0.4);
  L(c, f, 0.9, 0.75, 0.9, 0.4);
}
void Plow(Canvas& c, const Frame& f) {
  for (double u : {0.15, 0.4, 0.65}) {
    L(c, f, u, 0.45, u + 0.1, 0.85);
    L(c, f, u + 0.1, 0.85, u + 0.2, 0.45);
  }
}
void Roller(Canvas& c, const Frame& f) {
  art::Ellipse(c, f.X(0.1), f.Y(0.35), f.X(0.45) + 1, f.Y(0.95) + 1, kBlack);
  art::Ellipse(c, f.X(0.55), f.Y(0.35), f.X(0.9) + 1, f.Y(0.95) + 1, kBlack);
}

// The unit kinds in the order the unit data number them (kind k has style-1 code
// 2 (k mod 11) x 1000 + 3 + k / 11 and other-style code (k mod 21) x 1000 + 3 + k / 21).
enum Kind {
  kTank,
  kIfv,
  kApcTracked,
  kApcWheeled,
  kReconTracked,
  kReconWheeled,
  kInfantry,
  kAtgmTeam,
  kMortarTeam,
  kMortarVehicle,
  kSpArtillery,
  kTowedArtillery,
  kRocketLauncher,
  kAirDefenceGun,
  kSamVehicle,
  kManpadsTeam,
  kTruck,
  kLightVehicle,
  kAtgmVehicle,
  kAttackHelicopter,
  kTransportHelicopter,
  kLightHelicopter,
  kAircraft,
  kUav,
  kEngineerTeam,
  kEngineerVehicle,
  kBridgeLayer,
  kMineClearing,
  kMinelayer,
  kBoat,
  kShip,
  kLandingCraft,
  kSniperTeam,
  kCommandVehicle,
  kRadar,
  kLogistics,
  kCivilianPerson,
  kCivilianVehicle,
  kExplosiveItem,
  kAircraftWreck,
  kMedical,
  kAssaultGun,
  kHeavyTransporter,
  kMgTeam,
  kRecoveryVehicle,
  kCasualty,
  kAmphibiousTractor,
  kHeadquartersTeam,
  kObserverTeam,
  kLightTank,
  kCivilBuilding,
  kKindCount,
  // The attachments (on row 20; the vehicle carrying one on row 21).
  kBlade = 100,
  kPlow,
  kRoller,
};

void DrawKind(Canvas& c, const Frame& f, int kind, bool big) {
  switch (kind) {
    case kTank:
      Track(c, f);
      break;
    case kIfv:
      Cross(c, f);
      Track(c, f);
      break;
    case kApcTracked:
      Cross(c, f);
      SmallTrack(c, f);
      break;
    case kApcWheeled:
      Cross(c, f);
      Wheels(c, f, big);
      break;
    case kReconTracked:
      Diagonal(c, f);
      SmallTrack(c, f);
      break;
    case kReconWheeled:
      Diagonal(c, f);
      Wheels(c, f, big);
      break;
    case kInfantry:
      Cross(c, f);
      break;
    case kAtgmTeam:
      AntiTank(c, f);
      L(c, f, 0.5, 0, 0.5, 0.6);
      break;
    case kMortarTeam:
      Shaft(c, f);
      Dot(c, f, 0.5, 0.95, big);
      break;
    case kMortarVehicle:
      Shaft(c, f);
      SmallTrack(c, f);
      break;
    case kSpArtillery:
      Round(c, f, big, 0.4);
      SmallTrack(c, f);
      break;
    case kTowedArtillery:
      Round(c, f, big, 0.4);
      Wheels(c, f, big);
      L(c, f, 0.3, 0.95, 0.7, 0.95);
      break;
    case kRocketLauncher:
      Round(c, f, big, 0.55);
      L(c, f, 0.3, 0.35, 0.5, 0.1);
      L(c, f, 0.5, 0.1, 0.7, 0.35);
      SmallTrack(c, f);
      break;
    case kAirDefenceGun:
      Dome(c, f);
      Round(c, f, big, 0.35);
      break;
    case kSamVehicle:
      Dome(c, f);
      Shaft(c, f);
      break;
    case kManpadsTeam:
      Dome(c, f);
      L(c, f, 0.5, 0.75, 0.5, 0.1);
      break;
    case kTruck:
      Bar(c, f);
      Wheels(c, f, big);
      break;
    case kLightVehicle:
      L(c, f, 0.25, 0.45, 0.75, 0.45);
      Wheels(c, f, big);
      break;
    case kAtgmVehicle:
      AntiTank(c, f);
      L(c, f, 0.5, 0, 0.5, 0.6);
      SmallTrack(c, f);
      break;
    case kAttackHelicopter:
      BowTie(c, f, 0.7);
      L(c, f, 0.5, 0.0, 0.5, 1.0);
      break;
    case kTransportHelicopter:
      BowTie(c, f, 0.7);
      break;
    case kLightHelicopter:
      BowTie(c, f, 0.4);
      break;
    case kAircraft:
      Wings(c, f);
      break;
    case kUav:
      L(c, f, 0.05, 0.2, 0.5, 0.7);
      L(c, f, 0.5, 0.7, 0.95, 0.2);
      break;
    case kEngineerTeam:
      Comb(c, f);
      break;
    case kEngineerVehicle:
      Comb(c, f);
      SmallTrack(c, f);
      break;
    case kBridgeLayer:
      art::Ellipse(c, f.X(0.05), f.Y(0.3), f.X(0.95) + 1, f.Y(1.3), kBlack, f.Y(0.75));
      L(c, f, 0, 0.7, 1, 0.7);
      SmallTrack(c, f);
      break;
    case kMineClearing:
      L(c, f, 0.2, 0.1, 0.5, 0.55);
      L(c, f, 0.5, 0.55, 0.8, 0.1);
      Dot(c, f, 0.2, 0.85, big);
      Dot(c, f, 0.5, 0.85, big);
      Dot(c, f, 0.8, 0.85, big);
      break;
    case kMinelayer:
      Dot(c, f, 0.2, 0.5, big);
      Dot(c, f, 0.5, 0.5, big);
      Dot(c, f, 0.8, 0.5, big);
      L(c, f, 0.1, 0.8, 0.9, 0.8);
      break;
    case kBoat:
      Hull(c, f, 0.45);
      break;
    case kShip:
      Hull(c, f, 0.5);
      L(c, f, 0.5, 0.5, 0.5, 0.05);
      L(c, f, 0.3, 0.25, 0.7, 0.25);
      break;
    case kLandingCraft:
      Hull(c, f, 0.45);
      L(c, f, 0.95, 0.45, 1.0, 0.1);
      break;
    case kSniperTeam:
      Diagonal(c, f);
      Dot(c, f, 0.5, 0.5, big);
      break;
    case kCommandVehicle:
      Flag(c, f);
      SmallTrack(c, f);
      L(c, f, 0.3, 0.4, 0.7, 0.4);
      break;
    case kRadar:
      art::Ellipse(c, f.X(0.15), f.Y(-0.3), f.X(0.85) + 1, f.Y(0.6), kBlack, f.Y(0.6));
      L(c, f, 0.5, 0.3, 0.5, 0.9);
      break;
    case kLogistics:
      Bar(c, f);
      break;
    case kCivilianPerson:
      art::Ellipse(c, f.X(0.38), f.Y(0.0), f.X(0.62) + 1, f.Y(0.3) + 1, kBlack);
      L(c, f, 0.5, 0.3, 0.5, 0.75);
      L(c, f, 0.5, 0.75, 0.3, 1.0);
      L(c, f, 0.5, 0.75, 0.7, 1.0);
      L(c, f, 0.25, 0.5, 0.75, 0.5);
      break;
    case kCivilianVehicle:
      c.Frame(f.X(0.25), f.Y(0.3), f.X(0.75) + 1, f.Y(0.75) + 1, kBlack);
      Wheels(c, f, big);
      break;
    case kExplosiveItem:
      L(c, f, 0.5, 0.0, 0.5, 1.0);
      L(c, f, 0.1, 0.5, 0.9, 0.5);
      L(c, f, 0.2, 0.1, 0.8, 0.9);
      L(c, f, 0.2, 0.9, 0.8, 0.1);
      break;
    case kAircraftWreck:
      Wings(c, f);
      L(c, f, 0.15, 0.9, 0.85, 0.1);
      break;
    case kMedical:
      c.Fill(f.X(0.42), f.Y(0.1), f.X(0.58) + 1, f.Y(0.9) + 1, kBlack);
      c.Fill(f.X(0.2), f.Y(0.4), f.X(0.8) + 1, f.Y(0.6) + 1, kBlack);
      break;
    case kAssaultGun:
      Track(c, f);
      Round(c, f, big, 0.5);
      break;
    case kHeavyTransporter:
      Bar(c, f);
      Dot(c, f, 0.15, 0.95, false);
      Dot(c, f, 0.35, 0.95, false);
      Dot(c, f, 0.65, 0.95, false);
      Dot(c, f, 0.85, 0.95, false);
      break;
    case kMgTeam:
      Cross(c, f);
      L(c, f, 0.5, 0.0, 0.5, 0.3);
      break;
    case kRecoveryVehicle:
      L(c, f, 0.6, 0.05, 0.6, 0.55);
      L(c, f, 0.6, 0.55, 0.35, 0.55);
      L(c, f, 0.35, 0.55, 0.35, 0.4);
      SmallTrack(c, f);
      break;
    case kCasualty:
      art::Ellipse(c, f.X(0.2), f.Y(0.05), f.X(0.8) + 1, f.Y(0.95) + 1, kBlack);
      L(c, f, 0.5, 0.25, 0.5, 0.75);
      L(c, f, 0.3, 0.5, 0.7, 0.5);
      break;
    case kAmphibiousTractor:
      Track(c, f);
      L(c, f, 0.3, 0.5, 0.4, 0.4);
      L(c, f, 0.4, 0.4, 0.6, 0.6);
      L(c, f, 0.6, 0.6, 0.7, 0.5);
      break;
    case kHeadquartersTeam:
      Flag(c, f);
      Cross(c, f);
      break;
    case kObserverTeam:
      L(c, f, 0.2, 0.9, 0.5, 0.15);
      L(c, f, 0.5, 0.15, 0.8, 0.9);
      L(c, f, 0.2, 0.9, 0.8, 0.9);
      Dot(c, f, 0.5, 0.65, false);
      break;
    case kLightTank:
      art::Ellipse(c, f.X(0.25), f.Y(0.25), f.X(0.75) + 1, f.Y(0.75) + 1, kBlack);
      break;
    case kCivilBuilding:
      L(c, f, 0.2, 0.4, 0.5, 0.05);
      L(c, f, 0.5, 0.05, 0.8, 0.4);
      c.Frame(f.X(0.25), f.Y(0.4), f.X(0.75) + 1, f.Y(0.95) + 1, kBlack);
      break;
    case kBlade:
      Blade(c, f);
      break;
    case kPlow:
      Plow(c, f);
      break;
    case kRoller:
      Roller(c, f);
      break;
    default:  // a kind the unit data do not use yet: a plain mark in the frame
      Dot(c, f, 0.5, 0.5, big);
      break;
  }
}

void FrameOutline(Canvas& c, const Frame& f) {
  c.Frame(f.x0, f.y0, f.x1, f.y1, kBlack);
}

Frame CellFrame(const SheetSize& s, int column, int row) {
  int x = column * s.pitch, y = row * s.pitch;
  return {x, y + s.frameTop, x + s.cell, y + s.cell};
}

// Direction vectors of facings 0..7 (0 north, clockwise).
constexpr double kDir[8][2] = {{0, -1}, {0.7, -0.7}, {1, 0},  {0.7, 0.7},
                               {0, 1},  {-0.7, 0.7}, {-1, 0}, {-0.7, -0.7}};

void PostureCell(Canvas& c, const SheetSize& s, int facing, int posture) {
  Frame f = CellFrame(s, facing, posture);
  FrameOutline(c, f);
  double cx = (f.x0 + f.x1 - 1) / 2.0, cy = (f.y0 + f.y1 - 1) / 2.0;
  double rx = (f.x1 - f.x0) / 2.0 - 2, ry = (f.y1 - f.y0) / 2.0 - 2;
  double dx = kDir[facing][0], dy = kDir[facing][1];
  int tipX = int(cx + dx * rx + 0.5), tipY = int(cy + dy * ry + 0.5);
  if (posture == 0) {  // moving: an arrow across the frame
    art::Line(c, int(cx - dx * rx + 0.5), int(cy - dy * ry + 0.5), tipX, tipY, kBlack);
    double px = -dy, py = dx;
    int bx = int(cx + dx * rx * 0.3 + 0.5), by = int(cy + dy * ry * 0.3 + 0.5);
    art::Line(c, tipX, tipY, int(bx + px * 2.5 + 0.5), int(by + py * 2.5 + 0.5), kBlack);
    art::Line(c, tipX, tipY, int(bx - px * 2.5 + 0.5), int(by - py * 2.5 + 0.5), kBlack);
  } else if (posture == 1) {  // halted: a block and a facing tick
    c.Fill(int(cx) - 1, int(cy) - 1, int(cx) + 2, int(cy) + 2, kBlack);
    art::Line(c, int(cx + 0.5), int(cy + 0.5), tipX, tipY, kBlack);
  } else {  // dug in: a trench and a facing tick
    art::Line(c, f.X(0.1), f.Y(0.45), f.X(0.1), f.Y(0.9), kBlack);
    art::Line(c, f.X(0.1), f.Y(0.9), f.X(0.9), f.Y(0.9), kBlack);
    art::Line(c, f.X(0.9), f.Y(0.9), f.X(0.9), f.Y(0.45), kBlack);
    art::Line(c, int(cx + 0.5), int(cy + 0.5), tipX, tipY, kBlack);
  }
}

void StatusCell(Canvas& c, const SheetSize& s, int column) {
  Frame f = CellFrame(s, column, 0);
  FrameOutline(c, f);
  bool checked = column == 9 || column == 11;
  bool orders = column == 10 || column == 11;
  if (column == 8) {
    Dot(c, f, 0.5, 0.5, s.cell > 15);
  }
  if (checked) {
    L(c, f, 0.1, 0.55, 0.35, 0.9);
    L(c, f, 0.35, 0.9, 0.8, 0.1);
  }
  if (orders) {  // an arrow along the bottom-right
    L(c, f, checked ? 0.55 : 0.1, 0.5, 1.0, 0.5);
    L(c, f, 1.0, 0.5, 0.8, 0.2);
    L(c, f, 1.0, 0.5, 0.8, 0.8);
  }
}

// The kind a cell shows: the attachments on row 20 (and the vehicles carrying them on row 21
// of the style-1 sheets), else by the numbering of the kinds.
int CellKind(int column, int row, bool style1, bool* carrying) {
  *carrying = false;
  int base = style1 ? column - column % 2 : column;
  if (row == 20 || (style1 && row == 21)) {
    if (base == 2 || base == 4 || base == 6) {
      *carrying = row == 21;
      return kBlade + (base - 2) / 2;
    }
  }
  return style1 ? (row - 3) * 11 + base / 2 : (row - 3) * 21 + column;
}

void SymbolCell(Canvas& c, const SheetSize& s, int column, int row, bool style1) {
  Frame f = CellFrame(s, column, row);
  FrameOutline(c, f);
  bool big = s.cell > 15;
  bool carrying = false;
  int kind = CellKind(column, row, style1, &carrying);
  if (carrying) {
    // A vehicle carrying the attachment: the armour track above the attachment.
    art::Ellipse(c, f.X(0.25), f.Y(0.05), f.X(0.75) + 1, f.Y(0.45) + 1, kBlack);
    Frame lower = f;
    lower.y0 = f.y0 + (f.y1 - f.y0) / 3;
    DrawKind(c, lower, kind, big);
  } else {
    DrawKind(c, f, kind, big);
  }
  if (!style1) return;
  // Facing: the odd column of a pair faces east, the even one west; a notch inside the frame.
  bool east = column % 2 == 1;
  int my = (f.y0 + f.y1 - 1) / 2;
  int edge = east ? f.x1 - 2 : f.x0 + 1;
  int step = east ? -1 : 1;
  c.Put(edge, my, kBlack);
  c.Put(edge, my - 1, kBlack);
  c.Put(edge, my + 1, kBlack);
  c.Put(edge + step, my, kBlack);
  if (big) {
    c.Put(edge, my - 2, kBlack);
    c.Put(edge, my + 2, kBlack);
    c.Put(edge + step, my - 1, kBlack);
    c.Put(edge + step, my + 1, kBlack);
  }
}

Canvas SymbolSheet(int size, bool style1) {
  const SheetSize& s = kSizes[size - 1];
  int width = size == 1 ? 168 : (style1 ? 22 : 21) * s.pitch;
  Canvas c(width, s.height, SymbolPalette());
  c.Fill(0, 0, width, s.height, kWhite);
  for (int f = 0; f < 8; ++f) {
    for (int v = 0; v < 3; ++v) {
      int x = s.colourLeft + f * s.pitch, y = v * s.pitch;
      c.Fill(x, y, x + s.cell, y + s.cell, kForceColours[f][v]);
    }
  }
  if (size == 1) return c;
  for (int posture = 0; posture < 3; ++posture)
    for (int facing = 0; facing < 8; ++facing) PostureCell(c, s, facing, posture);
  for (int column = 8; column < 12; ++column) StatusCell(c, s, column);
  const int columns = width / s.pitch, rows = s.height / s.pitch;
  for (int row = 3; row < rows; ++row)
    for (int column = 0; column < columns; ++column) SymbolCell(c, s, column, row, style1);
  return c;
}

// The one-bit mask: black where a picture replaces the map.
Canvas SymbolMask() {
  Canvas m(200, 183, {kBlack, kWhite});
  m.Fill(0, 0, 200, 183, kWhite);
  m.Fill(62, 80, 69, 87, kBlack);       // size 1: the whole square
  m.Fill(61, 0 + 4, 76, 15, kBlack);    // size 2: the frame below the size mark
  m.Fill(0, 162 + 6, 21, 183, kBlack);  // size 3
  // Bridges and landing zones (15 x 15 at 62, 88): the drawn shape, rounded off.
  art::FilledEllipse(m, 62, 88, 77, 103, kBlack);
  m.Fill(62, 92, 77, 99, kBlack);
  // Order-path arrows: the same arrow shapes as the sheet's cells, one pixel fuller.
  for (int i = 0; i < 8; ++i) {
    int x = 38 + 10 * (i % 2), y = 104 + 10 * (i / 2);
    art::FilledEllipse(m, x, y, x + 10, y + 10, kBlack);
  }
  art::FilledEllipse(m, 31, 137, 38, 144, kBlack);  // the waypoint dot
  return m;
}

}  // namespace

bool WriteSymbolBitmaps(const std::string& folder) {
  struct Sheet {
    int id, size;
    bool style1;
  } sheets[] = {
      {15339, 1, true}, {15340, 2, true}, {15341, 2, false}, {15342, 3, true}, {15343, 3, false}};
  std::string rc = "// Generated by the sprite sheet generator. Do not edit.\n";
  for (const Sheet& s : sheets) {
    std::string name = "symbols" + std::to_string(s.id) + ".bmp";
    if (!WriteBitmap(folder + "/" + name, SymbolSheet(s.size, s.style1), 8)) return false;
    rc += std::to_string(s.id) + " BITMAP \"" + name + "\"\n";
  }
  if (!WriteBitmap(folder + "/symbolmask.bmp", SymbolMask(), 1)) return false;
  rc += "24963 BITMAP \"symbolmask.bmp\"\n";
  FILE* f = std::fopen((folder + "/symbols.rc").c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(rc.data(), 1, rc.size(), f) == rc.size();
  return std::fclose(f) == 0 && ok;
}
