// Sample terrain map generator, run by the build.
//
//   mapgen OUT_FOLDER SEED MAP_NUMBER [VERSION]
//
// From the seed it makes a terrain of hills, a river valley with crossings, woods, towns and
// roads, draws it as an 8-bit topographic picture (relief shading, contours, road lines, town
// blocks, woods, water) and derives the terrain grid from that same picture, cell by cell, so
// that what the player sees and what the game plays always agree. It writes, in OUT_FOLDER:
//   MapNNNc.dat    the grid file as the map editor writes it (28-word header, name, cells)
//   MapNNNc.bmp    the picture (8-bit, bottom-up, with its colour table)
//   MapNNNc.names  the place names (grid reference, tab, name, carriage return)
//   MapNNNc.txt    the map legend (carriage-return lines)
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "map_style.h"

namespace {

using namespace mapstyle;

constexpr int kWidth = 2000;  // map units (= picture pixels), 10 m each
constexpr int kHeight = 1500;
constexpr int kCell = 10;  // map units per grid cell
constexpr int kColumns = (kWidth + kCell - 1) / kCell;
constexpr int kRows = (kHeight + kCell - 1) / kCell;
constexpr int kMetersPerUnit = 10;
constexpr int kUtmEasting = 37;  // bottom-left of the inner map, km
constexpr int kUtmNorthing = 52;
constexpr double kHighGroundMeters = 165.0;

// Terrain cell bits as the game reads them.
constexpr std::uint16_t kCellHighGround = 0x0008;
constexpr std::uint16_t kCellRoad = 0x0020;
constexpr std::uint16_t kCellWoods = 0x0040;
constexpr std::uint16_t kCellTown = 0x0080;
constexpr int kClassShift = 11;
constexpr int kClassRough1 = 1;
constexpr int kClassRough2 = 2;
constexpr int kClassWater = 6;

// ---- deterministic noise -------------------------------------------------------------------

std::uint32_t Hash(std::uint32_t seed, int x, int y) {
  std::uint32_t h =
      seed * 0x9E3779B1u ^ std::uint32_t(x) * 0x85EBCA77u ^ std::uint32_t(y) * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}

double Unit(std::uint32_t seed, int x, int y) {
  return Hash(seed, x, y) / 4294967296.0;
}

double Smooth(double t) {
  return t * t * (3.0 - 2.0 * t);
}

double ValueNoise(std::uint32_t seed, double x, double y) {
  int ix = int(std::floor(x));
  int iy = int(std::floor(y));
  double fx = Smooth(x - ix);
  double fy = Smooth(y - iy);
  double a = Unit(seed, ix, iy), b = Unit(seed, ix + 1, iy);
  double c = Unit(seed, ix, iy + 1), d = Unit(seed, ix + 1, iy + 1);
  return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
}

// Fractal noise in 0..1 over map units, features about `scale` map units across.
double Fractal(std::uint32_t seed, double x, double y, double scale, int octaves) {
  double sum = 0, amp = 1, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += amp * ValueNoise(seed + o * 101, x / scale, y / scale);
    norm += amp;
    amp *= 0.5;
    scale *= 0.5;
  }
  return sum / norm;
}

// A noise field sampled on a coarse lattice and interpolated in between: smooth enough at the
// scales used here, and far cheaper than noise per map unit.
class CoarseField {
 public:
  static constexpr int kStep = 4;
  CoarseField(std::uint32_t seed, double scale, int octaves)
      : w_(kWidth / kStep + 2), h_(kHeight / kStep + 2), v_(std::size_t(w_) * h_) {
    for (int j = 0; j < h_; ++j)
      for (int i = 0; i < w_; ++i)
        v_[std::size_t(j) * w_ + i] = float(Fractal(seed, i * kStep, j * kStep, scale, octaves));
  }
  double operator()(int x, int y) const {
    int i = x / kStep, j = y / kStep;
    double fx = double(x % kStep) / kStep, fy = double(y % kStep) / kStep;
    const float* r0 = &v_[std::size_t(j) * w_ + i];
    const float* r1 = r0 + w_;
    return (r0[0] * (1 - fx) + r0[1] * fx) * (1 - fy) + (r1[0] * (1 - fx) + r1[1] * fx) * fy;
  }

 private:
  int w_, h_;
  std::vector<float> v_;
};

struct Rng {
  std::uint32_t state;
  std::uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  double Real() { return Next() / 4294967296.0; }
  int Between(int lo, int hi) { return lo + int(Next() % std::uint32_t(hi - lo + 1)); }
};

struct Pt {
  double x, y;
};

// ---- the terrain model ------------------------------------------------------------------

struct Town {
  Pt centre;
  double radius;
  const char* name;
};

struct Map {
  std::uint32_t seed = 1;
  std::vector<float> height;        // metres, per map unit
  std::vector<std::uint8_t> kind;   // PixelKind of the ground, before line work
  std::vector<std::uint8_t> road;   // 2 fill, 1 casing
  std::vector<std::uint8_t> index;  // the picture
  std::vector<double> riverX;       // centre line of the river, one x per row
  std::vector<Town> towns;
  std::vector<std::vector<Pt>> roads;
  std::vector<std::uint16_t> cells;

  std::size_t At(int x, int y) const { return std::size_t(y) * kWidth + x; }
};

constexpr double kRiverHalfWidth = 13.0;

void MakeRiver(Map& m, Rng& rng) {
  m.riverX.resize(kHeight);
  double x0 = kWidth * (0.42 + 0.16 * rng.Real());
  double phase = rng.Real() * 6.283;
  for (int y = 0; y < kHeight; ++y) {
    double meander = 120.0 * std::sin(y / 210.0 + phase) + 45.0 * std::sin(y / 77.0 + 2 * phase);
    double drift = 160.0 * (Fractal(m.seed + 7, 0.0, y, 600.0, 2) - 0.5);
    m.riverX[y] = x0 + meander + drift;
  }
}

void MakeHeight(Map& m) {
  // Coarse lattice, bilinear in between: smooth slopes and a fast build.
  constexpr int kStep = 4;
  const int lw = kWidth / kStep + 2, lh = kHeight / kStep + 2;
  std::vector<double> lattice(std::size_t(lw) * lh);
  for (int j = 0; j < lh; ++j)
    for (int i = 0; i < lw; ++i) {
      double x = i * kStep, y = j * kStep;
      double hills = Fractal(m.seed + 1, x, y, 700.0, 5);
      double ridges = 1.0 - std::fabs(2.0 * Fractal(m.seed + 2, x, y, 450.0, 3) - 1.0);
      double h = 80.0 + 190.0 * hills * hills + 45.0 * ridges * hills;
      // The river cuts its valley: the ground rises gently away from the water.
      int row = std::clamp(int(y), 0, kHeight - 1);
      double d = std::fabs(x - m.riverX[row]);
      double valley = 96.0 + 0.16 * std::max(0.0, d - kRiverHalfWidth);
      lattice[std::size_t(j) * lw + i] = std::min(h, valley);
    }
  m.height.resize(std::size_t(kWidth) * kHeight);
  for (int y = 0; y < kHeight; ++y) {
    int j = y / kStep;
    double fy = double(y % kStep) / kStep;
    for (int x = 0; x < kWidth; ++x) {
      int i = x / kStep;
      double fx = double(x % kStep) / kStep;
      const double* r0 = &lattice[std::size_t(j) * lw + i];
      const double* r1 = r0 + lw;
      double h = (r0[0] * (1 - fx) + r0[1] * fx) * (1 - fy) + (r1[0] * (1 - fx) + r1[1] * fx) * fy;
      m.height[m.At(x, y)] = float(h);
    }
  }
}

bool InTown(const Map& m, const CoarseField& edge, int x, int y) {
  for (const Town& t : m.towns) {
    double dx = x - t.centre.x, dy = y - t.centre.y;
    if (dx * dx + dy * dy >= 1.25 * 1.25 * t.radius * t.radius) continue;
    double wobble = 0.75 + 0.5 * edge(x, y);
    if (dx * dx + dy * dy < t.radius * t.radius * wobble * wobble) return true;
  }
  return false;
}

// Towns sit on low, dry ground: one at the main river crossing, the others to either side.
void PlaceTowns(Map& m, Rng& rng) {
  static const char* kNames[] = {"Harnwick", "Oldenmoor", "Strelby", "Kessling"};
  int crossingRow = kHeight / 2 + rng.Between(-150, 150);
  double side = 3 * kRiverHalfWidth + 70.0;
  m.towns.push_back({{m.riverX[crossingRow] + side, double(crossingRow)}, 95.0, kNames[0]});
  const Pt wanted[] = {{kWidth * 0.16, kHeight * 0.27},
                       {kWidth * 0.82, kHeight * 0.72},
                       {kWidth * 0.22, kHeight * 0.80}};
  for (int t = 0; t < 3; ++t) {
    // The lowest of a few tries near the wanted spot, away from the river.
    Pt best = wanted[t];
    double bestH = 1e9;
    for (int k = 0; k < 12; ++k) {
      Pt p{wanted[t].x + rng.Between(-140, 140), wanted[t].y + rng.Between(-110, 110)};
      p.x = std::clamp(p.x, 140.0, kWidth - 140.0);
      p.y = std::clamp(p.y, 140.0, kHeight - 140.0);
      if (std::fabs(p.x - m.riverX[int(p.y)]) < 200) continue;
      double h = m.height[m.At(int(p.x), int(p.y))];
      if (h < bestH) bestH = h, best = p;
    }
    m.towns.push_back({best, 60.0 + rng.Between(0, 25), kNames[t + 1]});
  }
}

void MakeGround(Map& m) {
  const CoarseField bank(m.seed + 5, 40.0, 2), townEdge(m.seed + 11, 60.0, 2);
  const CoarseField woods(m.seed + 3, 260.0, 4), hillWoods(m.seed + 4, 90.0, 3);
  m.kind.assign(std::size_t(kWidth) * kHeight, kOpen);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      std::size_t i = m.At(x, y);
      double fromRiver = std::fabs(x - m.riverX[y]);
      if (fromRiver < kRiverHalfWidth + 2 &&
          fromRiver < kRiverHalfWidth + 3.0 * (bank(x, y) - 0.5)) {
        m.kind[i] = kWater;
      } else if (InTown(m, townEdge, x, y)) {
        m.kind[i] = kTown;
      } else if (woods(x, y) > 0.57 ||
                 (m.height[i] > kHighGroundMeters + 25 && hillWoods(x, y) > 0.5)) {
        m.kind[i] = kWoods;
      } else {
        m.kind[i] = m.height[i] >= kHighGroundMeters ? kHigh : kOpen;
      }
    }
}

// A road between two points, bent a little so it follows the ground instead of a ruler.
std::vector<Pt> BendRoad(const Map& m, Pt a, Pt b, int salt) {
  std::vector<Pt> line;
  const int pieces = 24;
  double dx = b.x - a.x, dy = b.y - a.y;
  double len = std::sqrt(dx * dx + dy * dy);
  double nx = -dy / len, ny = dx / len;
  for (int k = 0; k <= pieces; ++k) {
    double t = double(k) / pieces;
    double sway = (k == 0 || k == pieces)
                      ? 0.0
                      : std::sin(t * 3.14159) * 110.0 *
                            (Fractal(m.seed + 20 + salt, t * 900, 0, 400, 2) - 0.5);
    line.push_back({a.x + dx * t + nx * sway, a.y + dy * t + ny * sway});
  }
  return line;
}

void LayRoads(Map& m) {
  const Town& a = m.towns[0];
  const Town& b = m.towns[1];
  const Town& c = m.towns[2];
  const Town& d = m.towns[3];
  Pt west{0, b.centre.y + 40}, east{kWidth - 1, c.centre.y - 60};
  Pt north{m.riverX[0] + 260, 0}, south{d.centre.x + 80, kHeight - 1};
  m.roads.push_back(BendRoad(m, west, b.centre, 1));
  m.roads.push_back(BendRoad(m, b.centre, a.centre, 2));  // crosses the river
  m.roads.push_back(BendRoad(m, a.centre, c.centre, 3));
  m.roads.push_back(BendRoad(m, c.centre, east, 4));
  m.roads.push_back(BendRoad(m, north, a.centre, 5));
  m.roads.push_back(BendRoad(m, a.centre, d.centre, 6));  // crosses the river again
  m.roads.push_back(BendRoad(m, d.centre, south, 7));

  m.road.assign(std::size_t(kWidth) * kHeight, 0);
  for (const auto& line : m.roads)
    for (std::size_t k = 0; k + 1 < line.size(); ++k) {
      Pt p = line[k], q = line[k + 1];
      int x0 = std::max(0, int(std::min(p.x, q.x)) - 4),
          x1 = std::min(kWidth - 1, int(std::max(p.x, q.x)) + 4);
      int y0 = std::max(0, int(std::min(p.y, q.y)) - 4),
          y1 = std::min(kHeight - 1, int(std::max(p.y, q.y)) + 4);
      double vx = q.x - p.x, vy = q.y - p.y, vv = vx * vx + vy * vy;
      for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
          double t = vv > 0 ? std::clamp(((x - p.x) * vx + (y - p.y) * vy) / vv, 0.0, 1.0) : 0.0;
          double ex = x - (p.x + t * vx), ey = y - (p.y + t * vy);
          double dd = ex * ex + ey * ey;
          std::uint8_t& r = m.road[m.At(x, y)];
          if (dd <= 2.0 * 2.0)
            r = 2;
          else if (dd <= 3.3 * 3.3 && r == 0)
            r = 1;
        }
    }
}

// Where a road meets the river, the cells it passes become a bridge: the water under the deck is
// drawn as ground so that the crossing cells are passable both on the picture and in the grid.
// The deck reaches one cell beyond the road on every side, so that a waypoint clicked on the road
// line over the river, or at either end of the bridge, lands on ground a unit can enter.
void BuildCrossings(Map& m) {
  auto cellHas = [&](int c, int r, auto test) {
    for (int y = r * kCell; y < std::min(kHeight, (r + 1) * kCell); ++y)
      for (int x = c * kCell; x < std::min(kWidth, (c + 1) * kCell); ++x)
        if (test(std::size_t(m.At(x, y)))) return true;
    return false;
  };
  std::vector<std::uint8_t> deck(std::size_t(kColumns) * kRows, 0);
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) {
      bool road = cellHas(c, r, [&](std::size_t i) { return m.road[i] == 2; });
      bool water = cellHas(c, r, [&](std::size_t i) { return m.kind[i] == kWater; });
      if (!road || !water) continue;
      for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc) {
          int rr = r + dr, cc = c + dc;
          if (rr >= 0 && rr < kRows && cc >= 0 && cc < kColumns)
            deck[std::size_t(rr) * kColumns + cc] = 1;
        }
    }
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) {
      if (!deck[std::size_t(r) * kColumns + c]) continue;
      for (int y = r * kCell; y < std::min(kHeight, (r + 1) * kCell); ++y)
        for (int x = c * kCell; x < std::min(kWidth, (c + 1) * kCell); ++x) {
          std::uint8_t& k = m.kind[m.At(x, y)];
          if (k == kWater) k = 200;  // bridge deck, drawn below
        }
    }
}

// ---- the picture ---------------------------------------------------------------------------

int ReliefShade(const Map& m, int x, int y) {
  // Over a few map units: the slope of the ground, not of the lattice it was made on.
  int xl = std::max(0, x - 3), xr = std::min(kWidth - 1, x + 3);
  int yu = std::max(0, y - 3), yd = std::min(kHeight - 1, y + 3);
  // Slopes in metres per metre, exaggerated so that gentle hills still read; light from the
  // north-west, high in the sky.
  constexpr double kExaggeration = 8.0;
  double gx = kExaggeration * (m.height[m.At(xr, y)] - m.height[m.At(xl, y)]) /
              ((xr - xl) * kMetersPerUnit);
  double gy = kExaggeration * (m.height[m.At(x, yd)] - m.height[m.At(x, yu)]) /
              ((yd - yu) * kMetersPerUnit);
  double lit = (-gx * -0.5 + -gy * -0.5 + 0.7) / std::sqrt(gx * gx + gy * gy + 1.0) / 0.8602;
  lit = std::clamp((lit - 0.55) * 2.2 + 0.75, 0.0, 1.0);
  return std::clamp(int(lit * (kShades - 1) + 0.5), 0, kShades - 1);
}

void DrawPicture(Map& m) {
  const CoarseField ripples(m.seed + 9, 30.0, 2);
  m.index.assign(std::size_t(kWidth) * kHeight, kWhite);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      std::size_t i = m.At(x, y);
      int shade = ReliefShade(m, x, y);
      int out;
      switch (m.kind[i]) {
        case kWater: {
          bool edge = false;
          for (int k = 0; k < 4 && !edge; ++k) {
            int nx = x + (k == 0) - (k == 1), ny = y + (k == 2) - (k == 3);
            edge = nx >= 0 && ny >= 0 && nx < kWidth && ny < kHeight &&
                   m.kind[m.At(nx, ny)] != kWater && m.kind[m.At(nx, ny)] != 200;
          }
          out = edge ? kWaterEdge : kWaterBase + int(ripples(x, y) * 7.99);
          break;
        }
        case 200: {  // bridge deck with dark parapets where it meets the water
          bool edge = false;
          for (int k = 0; k < 4 && !edge; ++k) {
            int nx = x + (k == 0) - (k == 1), ny = y + (k == 2) - (k == 3);
            edge =
                nx >= 0 && ny >= 0 && nx < kWidth && ny < kHeight && m.kind[m.At(nx, ny)] == kWater;
          }
          out = edge ? kBlack : kOpenBase + kShades - 4;
          break;
        }
        case kTown: {
          // Blocks of houses between streets, a few yards left open.
          int bx = x / 24, by = y / 20;
          bool street = x % 24 < 5 || y % 20 < 4;
          bool yard = Hash(m.seed + 13, bx, by) % 5 == 0;
          if (street || yard)
            out = kTownGround + (street ? 0 : 2);
          else
            out = kTownBuilding + int(Hash(m.seed + 14, bx, by) % 3);
          break;
        }
        case kWoods: {
          int s = shade;
          if (Hash(m.seed + 15, x / 3, y / 3) % 7 == 0) s = std::max(0, s - 9);  // tree crowns
          out = kWoodsBase + s;
          break;
        }
        case kHigh:
          out = kHighBase + shade;
          break;
        default:
          out = kOpenBase + shade;
          break;
      }
      m.index[i] = std::uint8_t(out);
    }
  // Contours over open ground, high ground and woods.
  for (int y = 0; y + 1 < kHeight; ++y)
    for (int x = 0; x + 1 < kWidth; ++x) {
      std::size_t i = m.At(x, y);
      PixelKind k = KindOfIndex(m.index[i]);
      if (k != kOpen && k != kHigh && k != kWoods) continue;
      int a = int(std::floor(m.height[i] / 10.0));
      int b = int(std::floor(m.height[m.At(x + 1, y)] / 10.0));
      int c = int(std::floor(m.height[m.At(x, y + 1)] / 10.0));
      if (a == b && a == c) continue;
      int top = std::max({a, b, c});
      m.index[i] = top % 5 == 0 ? kIndexContour : kContour;
    }
  for (std::size_t i = 0; i < m.index.size(); ++i) {
    if (m.road[i] == 2)
      m.index[i] = kRoadFill;
    else if (m.road[i] == 1)
      m.index[i] = kRoadCasing;
  }
}

// ---- the grid, from the picture ---------------------------------------------------------------

void DeriveCells(Map& m) {
  m.cells.assign(std::size_t(kColumns) * kRows, 0);
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) {
      std::array<int, 7> count{};
      for (int y = r * kCell; y < std::min(kHeight, (r + 1) * kCell); ++y)
        for (int x = c * kCell; x < std::min(kWidth, (c + 1) * kCell); ++x)
          ++count[KindOfIndex(m.index[m.At(x, y)])];
      // The dominant area kind; on a tie the first of this order.
      static constexpr PixelKind kOrder[] = {kWater, kTown, kWoods, kHigh, kOpen};
      PixelKind best = kOpen;
      int most = 0;
      for (PixelKind k : kOrder)
        if (count[k] > most) most = count[k], best = k;
      double centre =
          m.height[m.At(std::min(kWidth - 1, c * kCell + 5), std::min(kHeight - 1, r * kCell + 5))];
      std::uint16_t cell = 0;
      switch (best) {
        case kWater:
          // Water only: the water rule lets boats and amphibians on it and stops other ground
          // units unless a bridge carries them; no-go ground would stop every one of them.
          cell = std::uint16_t(kClassWater << kClassShift);
          break;
        case kTown:
          cell = std::uint16_t(kCellTown | kClassRough1 << kClassShift);
          if (centre >= kHighGroundMeters) cell |= kCellHighGround;
          break;
        case kWoods:
          cell = std::uint16_t(kCellWoods | kClassRough2 << kClassShift);
          if (centre >= kHighGroundMeters) cell |= kCellHighGround;
          break;
        case kHigh:
          cell = kCellHighGround;
          break;
        default:
          break;
      }
      if (count[kRoad] > 0) cell |= kCellRoad;
      m.cells[std::size_t(r) * kColumns + c] = cell;
    }
}

// ---- files -----------------------------------------------------------------------------------

void Put16(std::string& out, int v) {
  out.push_back(char(v & 0xFF));
  out.push_back(char((v >> 8) & 0xFF));
}
void Put32(std::string& out, std::uint32_t v) {
  Put16(out, int(v & 0xFFFF));
  Put16(out, int(v >> 16));
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

std::string GridFile(const Map& m, int mapNumber, int version, const std::string& name) {
  std::string out;
  // clang-format off
  const int header[28] = {
      mapNumber, 0, 0, kColumns, kRows,
      0, 0, kWidth, kHeight,     // the map rectangle
      1, 0, 0, kWidth, kHeight,  // the first flag and rectangle: the map again
      0, 0, 0, 0, 0,             // the other two, unused
      0, 0, 0, 0, 0,
      1, kUtmEasting, kUtmNorthing, version};
  // clang-format on
  for (int v : header) Put16(out, v);
  out += name;
  out.push_back('\0');
  for (std::uint16_t cell : m.cells) Put16(out, cell);
  return out;
}

struct Rgb {
  int r, g, b;
};

std::array<Rgb, 256> Palette() {
  std::array<Rgb, 256> p{};
  p.fill({255, 255, 255});
  p[kBlack] = {0, 0, 0};
  p[kWhite] = {255, 255, 255};
  p[kContour] = {176, 122, 74};
  p[kIndexContour] = {128, 78, 40};
  p[kRoadFill] = {214, 58, 38};
  p[kRoadCasing] = {70, 46, 36};
  p[kWaterEdge] = {52, 104, 176};
  auto family = [&](int base, Rgb c) {
    for (int s = 0; s < kShades; ++s) {
      double f = 0.62 + 0.46 * s / (kShades - 1);
      p[base + s] = {std::min(255, int(c.r * f)), std::min(255, int(c.g * f)),
                     std::min(255, int(c.b * f))};
    }
  };
  family(kOpenBase, {232, 236, 200});
  family(kHighBase, {236, 206, 152});
  family(kWoodsBase, {140, 196, 118});
  for (int s = 0; s < 8; ++s) p[kWaterBase + s] = {150 + 4 * s, 196 + 3 * s, 236};
  p[kTownGround] = {238, 232, 224};
  p[kTownGround + 1] = {230, 224, 216};
  p[kTownGround + 2] = {214, 226, 196};
  p[kTownGround + 3] = {222, 222, 222};
  p[kTownBuilding] = {150, 72, 64};
  p[kTownBuilding + 1] = {128, 84, 78};
  p[kTownBuilding + 2] = {166, 96, 80};
  p[kTownBuilding + 3] = {110, 60, 56};
  return p;
}

std::string Picture(const Map& m) {
  const std::uint32_t stride = (kWidth + 3) & ~3u;
  const std::uint32_t pixelsAt = 14 + 40 + 256 * 4;
  std::string out;
  out += "BM";
  Put32(out, pixelsAt + stride * kHeight);
  Put32(out, 0);
  Put32(out, pixelsAt);
  Put32(out, 40);  // info header
  Put32(out, kWidth);
  Put32(out, kHeight);  // positive: bottom row first
  Put16(out, 1);
  Put16(out, 8);
  Put32(out, 0);  // no compression
  Put32(out, stride * kHeight);
  Put32(out, 3937);  // 100 dots per inch
  Put32(out, 3937);
  Put32(out, 256);
  Put32(out, 0);
  for (const Rgb& c : Palette()) {
    out.push_back(char(c.b));
    out.push_back(char(c.g));
    out.push_back(char(c.r));
    out.push_back('\0');
  }
  for (int y = kHeight - 1; y >= 0; --y) {
    out.append(reinterpret_cast<const char*>(&m.index[m.At(0, y)]), kWidth);
    out.append(stride - kWidth, '\0');
  }
  return out;
}

// The six-digit grid reference of a map point: kilometres and hundreds of metres east and north
// of the inner map's bottom-left corner, which lies 10 map units inside the picture.
std::string GridReference(Pt p) {
  int east = int((p.x - 10) * kMetersPerUnit);
  int north = int((kHeight - 10 - 1 - p.y) * kMetersPerUnit);
  east = std::max(0, east);
  north = std::max(0, north);
  char text[16];
  std::snprintf(text, sizeof text, "%02d%d%02d%d", (kUtmEasting + east / 1000) % 100,
                (east % 1000) / 100, (kUtmNorthing + north / 1000) % 100, (north % 1000) / 100);
  return text;
}

std::string PlaceNames(const Map& m) {
  std::string out = ";Place names of the sample map: grid reference, tab, name\r\n";
  auto add = [&](Pt p, const std::string& name) { out += GridReference(p) + "\t" + name + "\r\n"; };
  for (const Town& t : m.towns) add({t.centre.x - 30, t.centre.y - t.radius * 0.6}, t.name);
  // The highest point of each quarter of the map names a hill.
  for (int q = 0; q < 4; ++q) {
    int x0 = (q % 2) * kWidth / 2, y0 = (q / 2) * kHeight / 2;
    Pt top{0, 0};
    double best = -1;
    for (int y = y0 + 60; y < y0 + kHeight / 2 - 60; y += 5)
      for (int x = x0 + 60; x < x0 + kWidth / 2 - 60; x += 5)
        if (m.height[m.At(x, y)] > best) best = m.height[m.At(x, y)], top = {double(x), double(y)};
    if (best >= kHighGroundMeters) add(top, "Hill " + std::to_string(int(best)));
  }
  add({m.riverX[kHeight / 6] + 22, kHeight / 6.0}, "Tarne River");
  return out;
}

std::string Legend(int mapNumber, int version) {
  const char* lines[] = {
      "SAMPLE TERRAIN MAP",
      "",
      "Scale: one map unit is 10 metres; the map is 20 km by 15 km.",
      "Grid cells of 100 metres carry the terrain the game plays.",
      "",
      "Pale green-yellow: open ground (clear).",
      "Tan: high ground. Relief is shaded with light from the north-west.",
      "Brown lines: contours every 10 metres, heavier every 50 metres.",
      "Green with darker crowns: woods (rough ground).",
      "Blue: the river; only boats and amphibians cross off the bridges.",
      "Red lines edged in dark brown: roads.",
      "Dark red blocks between light streets: towns (rough ground).",
      "Black edges across the river: bridges.",
  };
  std::string out;
  for (const char* line : lines) out += std::string(line) + "\r\n";
  out += "Map " + std::to_string(mapNumber) + ", version " + std::to_string(version) + ".\r\n";
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: mapgen OUT_FOLDER SEED MAP_NUMBER [VERSION]\n");
    return 2;
  }
  std::string folder = argv[1];
  Map m;
  m.seed = std::uint32_t(std::strtoul(argv[2], nullptr, 10));
  int mapNumber = std::atoi(argv[3]);
  int version = argc > 4 ? std::atoi(argv[4]) : 100;
  if (mapNumber < 100 || mapNumber > 999 || version < 100 || version > 999) {
    std::fprintf(stderr, "mapgen: map number and version must be 100..999\n");
    return 2;
  }
  Rng rng{m.seed * 2654435761u + 1};
  MakeRiver(m, rng);
  MakeHeight(m);
  PlaceTowns(m, rng);
  MakeGround(m);
  LayRoads(m);
  BuildCrossings(m);
  DrawPicture(m);
  DeriveCells(m);

  char stem[16];
  std::snprintf(stem, sizeof stem, "Map%03dc", mapNumber);
  std::string base = folder + "/" + stem;
  bool ok = WriteFile(base + ".dat", GridFile(m, mapNumber, version, "Tarne Valley")) &&
            WriteFile(base + ".bmp", Picture(m)) && WriteFile(base + ".names", PlaceNames(m)) &&
            WriteFile(base + ".txt", Legend(mapNumber, version));
  if (!ok) {
    std::fprintf(stderr, "mapgen: cannot write %s.*\n", base.c_str());
    return 1;
  }
  return 0;
}
