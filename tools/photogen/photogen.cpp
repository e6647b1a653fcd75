// Build-time generator of the reference photos.
//
// Reads the unit-type and weapon tables of resources/data/ and draws one picture of our own for
// every unit type (its photo number: the type id unless the row names another) and every weapon
// (3000 + its index unless the row names another): running gear, hull, turret and gun,
// launchers, rotors, wings, superstructure or figures by class, proportions from the length and
// width, colours by nation group, on a plain background. Pictures are 8-bit bitmaps with RLE8
// compression, "zPhotos/<number>.bmp", captioned in "zPhotos/000 Photo List.txt" (nation and
// name). The output depends on the tables alone.
//
// Usage: korvan_photogen <data folder> <output folder>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

// The canvas is 320 by 200 pixels with y growing downwards. Things that stand on the ground end at
// y = 165, so "higher" in the drawing code means a smaller y, and 35 rows stay free below for
// shadows and water.
constexpr int kWidth = 320;
constexpr int kHeight = 200;
constexpr int kGround = 165;

// Ends the program with status 1. As it never returns, callers such as ReadRows and Canvas::Colour
// need no error path of their own.
[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "photogen: %s\n", what.c_str());
  std::exit(1);
}

// ---- The tables: `id NATION "name" key=value ...`; an indented line continues the row --------

struct Row {
  // Stays 0 when the row's text does not begin with a number; ReadRows drops such rows.
  int id = 0;
  std::string nation, name;
  std::map<std::string, std::string> keys;
  // The fallback applies only when the key is absent. A key that is present but not numeric gives
  // 0, as atoi does.
  int Int(const std::string& key, int fallback = 0) const {
    auto it = keys.find(key);
    return it == keys.end() ? fallback : std::atoi(it->second.c_str());
  }
  // Compares whole items of a comma-separated value, so asking for "ad" does not match a class
  // list that holds only "adsystem". Without a second argument it looks in the row's "class" key.
  bool Has(const std::string& token, const std::string& key = "class") const {
    auto it = keys.find(key);
    if (it == keys.end()) return false;
    std::stringstream ss(it->second);
    std::string t;
    while (std::getline(ss, t, ',')) {
      if (t == token) return true;
    }
    return false;
  }
};

std::vector<Row> ReadRows(const std::string& path) {
  std::ifstream in(path);
  if (!in) Fail(path + " cannot be read");
  std::vector<std::string> joined;
  std::string line;
  while (std::getline(in, line)) {
    // The cut is made before quotes are looked at, so a '#' inside a quoted name starts a comment
    // as well.
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    // Blank and comment-only lines go here, which also guarantees that line[0] exists below. They
    // do not end a row: an indented line after them still continues it.
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    // With no row to continue, an indented first line starts a row itself.
    if ((line[0] == ' ' || line[0] == '\t') && !joined.empty()) {
      joined.back() += " " + line;
    } else {
      joined.push_back(line);
    }
  }
  std::vector<Row> rows;
  for (const std::string& text : joined) {
    Row r;
    // Without any quote, q1 + 1 wraps round to 0 and the second search fails too, so the test on
    // the next line catches both cases.
    const size_t q1 = text.find('"'), q2 = text.find('"', q1 + 1);
    if (q1 == std::string::npos || q2 == std::string::npos) continue;
    std::istringstream head(text.substr(0, q1));
    // If the number cannot be read, the id is 0 and the row is dropped at the end of the loop.
    head >> r.id >> r.nation;
    r.name = text.substr(q1 + 1, q2 - q1 - 1);
    // A second quoted name (artillery weapons) is skipped with the rest.
    std::istringstream tail(text.substr(q2 + 1));
    std::string word;
    // Words are split at white space, so a value cannot contain blanks. Words without '=' are
    // ignored, a repeated key keeps its last value, and only the first '=' divides key from value.
    while (tail >> word) {
      const size_t eq = word.find('=');
      if (eq != std::string::npos) r.keys[word.substr(0, eq)] = word.substr(eq + 1);
    }
    if (r.id != 0) rows.push_back(r);
  }
  return rows;
}

// ---- The canvas: palette indices, a palette of at most 256 colours --------------------------

struct Rgb {
  int r, g, b;
  // An ordering is needed because Canvas uses Rgb as a map key; it has no visual meaning.
  bool operator<(const Rgb& o) const { return std::tie(r, g, b) < std::tie(o.r, o.g, o.b); }
};

// Scales the three channels alike; f below 1 darkens, above 1 lightens, and the clamp keeps
// results within a byte. {96, 102, 62} at 0.7 becomes {67, 71, 43}.
Rgb Shade(Rgb c, double f) {
  auto s = [f](int v) { return std::clamp(int(std::lround(v * f)), 0, 255); };
  return {s(c.r), s(c.g), s(c.b)};
}

// Holds one picture. Later shapes overwrite earlier ones without blending, so the order of the
// draw calls decides what lies in front.
struct Canvas {
  // Pixels are palette indices and start at 0, so the first colour registered becomes the
  // background. main must therefore call Colour with the background before anything is drawn.
  std::vector<uint8_t> pixels = std::vector<uint8_t>(kWidth * kHeight, 0);
  std::vector<Rgb> palette;
  // The reverse of palette: for each entry i, index[palette[i]] == i. Colour is the place that
  // extends both, and they must grow together.
  std::map<Rgb, uint8_t> index;

  // Returns the palette index of a colour and adds the colour on first use. Indices run from 0 to
  // 255, so the 257th distinct colour ends the program rather than wrapping round in the byte.
  uint8_t Colour(Rgb c) {
    if (auto it = index.find(c); it != index.end()) return it->second;
    if (palette.size() >= 256) Fail("more than 256 colours in one picture");
    palette.push_back(c);
    return index[c] = uint8_t(palette.size() - 1);
  }
  void Set(int x, int y, uint8_t c) {
    // Clips to the canvas, so shapes may run over the edge. The mortar beside a nine-man team, for
    // example, reaches x = 326.
    if (x >= 0 && x < kWidth && y >= 0 && y < kHeight) pixels[y * kWidth + x] = c;
  }
  // Edges are rounded and the right and bottom ones are exclusive: x from 60 to 260 fills columns
  // 60 to 259. Rectangles sharing an edge neither overlap nor leave a gap, and reversed edges draw
  // nothing.
  void Rect(double x0, double y0, double x1, double y1, Rgb rgb) {
    const uint8_t c = Colour(rgb);
    for (int y = int(std::lround(y0)); y < int(std::lround(y1)); ++y)
      for (int x = int(std::lround(x0)); x < int(std::lround(x1)); ++x) Set(x, y, c);
  }
  void Ellipse(double cx, double cy, double rx, double ry, Rgb rgb) {
    const uint8_t c = Colour(rgb);
    // Avoids dividing by a zero radius below. The colour has already been registered by then, so
    // even an empty ellipse can take a palette entry.
    if (rx <= 0 || ry <= 0) return;
    for (int y = int(cy - ry); y <= int(cy + ry) + 1; ++y)
      for (int x = int(cx - rx); x <= int(cx + rx) + 1; ++x) {
        // A pixel is filled when its centre, not its corner, lies inside, hence the 0.5. The loop
        // bounds are one pixel generous and this test does the exact cut.
        const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
        if (dx * dx + dy * dy <= 1.0) Set(x, y, c);
      }
  }
  // A filled polygon (even-odd rule, pixel centres).
  void Polygon(const std::vector<std::pair<double, double>>& p, Rgb rgb) {
    const uint8_t c = Colour(rgb);
    // For each pixel row, the crossings of the outline with the row's centre line are collected,
    // sorted and filled in pairs.
    for (int y = 0; y < kHeight; ++y) {
      const double sy = y + 0.5;
      std::vector<double> xs;
      for (size_t i = 0; i < p.size(); ++i) {
        auto [x0, y0] = p[i];
        // The modulo joins the last point back to the first, so callers do not repeat the starting
        // point.
        auto [x1, y1] = p[(i + 1) % p.size()];
        // One end of the edge is inclusive and the other exclusive. A corner lying exactly on the
        // scan line is then counted once where the outline passes through, which keeps the
        // crossings paired. Horizontal edges never qualify, so y1 - y0 cannot be zero in the
        // division.
        if ((y0 <= sy && y1 > sy) || (y1 <= sy && y0 > sy))
          xs.push_back(x0 + (sy - y0) * (x1 - x0) / (y1 - y0));
      }
      std::sort(xs.begin(), xs.end());
      // Each pair bounds an inside span. Crossings at 10.2 and 14.7 fill pixels 10 to 14, whose
      // centres 10.5 to 14.5 lie between them.
      for (size_t i = 0; i + 1 < xs.size(); i += 2)
        for (int x = int(std::ceil(xs[i] - 0.5)); x <= int(std::floor(xs[i + 1] - 0.5)); ++x)
          Set(x, y, c);
    }
  }
  // A bar of the thickness from one point to another.
  void Bar(double x0, double y0, double x1, double y1, double thick, Rgb rgb) {
    // The length divides the normal below, so a bar without length is left out.
    const double len = std::hypot(x1 - x0, y1 - y0);
    if (len <= 0) return;
    // Half the thickness along the bar's normal. From (0, 0) to (10, 0) with thickness 4 this is
    // (0, 2), giving corners 2 above and 2 below the line.
    const double nx = -(y1 - y0) / len * thick / 2, ny = (x1 - x0) / len * thick / 2;
    Polygon({{x0 + nx, y0 + ny}, {x1 + nx, y1 + ny}, {x1 - nx, y1 - ny}, {x0 - nx, y0 - ny}}, rgb);
  }
};

// ---- Colours by nation group ------------------------------------------------------------------

const Rgb kBackground{196, 208, 214};
const Rgb kShadow{150, 160, 160};
const Rgb kBlack{30, 30, 28};
const Rgb kRubber{44, 44, 40};
const Rgb kWater{70, 110, 150};
const Rgb kSkin{196, 160, 128};
const Rgb kGlass{120, 160, 180};

// Nations missing from the table get a neutral grey instead of an error, so a new code in the data
// still draws.
Rgb NationColour(const std::string& nation) {
  static const std::map<std::string, Rgb> kColours = {
      {"US", {96, 102, 62}},  {"UK", {82, 98, 64}},   {"CA", {78, 96, 66}},
      {"AU", {104, 100, 66}}, {"NZ", {104, 100, 66}}, {"GM", {88, 98, 84}},
      {"NL", {72, 88, 64}},   {"FR", {112, 112, 82}}, {"IT", {138, 124, 84}},
      {"JP", {92, 104, 74}},  {"RU", {74, 92, 58}},   {"OP", {124, 112, 74}},
      {"IS", {178, 160, 112}}, {"XX", {112, 112, 108}}, {"ZZ", {188, 186, 176}}};
  auto it = kColours.find(nation);
  return it == kColours.end() ? Rgb{110, 110, 110} : it->second;
}

// Codes without a special case are used as their own caption, including ones unknown to
// NationColour.
std::string NationCaption(const std::string& nation) {
  if (nation == "XX") return "Generic";
  if (nation == "ZZ") return "Civil";
  if (nation == "OP") return "OPFOR";
  if (nation == "AU" || nation == "NZ") return "AU/NZ";
  return nation;
}

// ---- Unit pictures ------------------------------------------------------------------------------

struct Body {
  double x0, x1;  // hull ends, facing right
  // Both in pixels, already scaled and clamped by MakeBody; len equals x1 - x0.
  double len, hullH;
  Rgb c, light, dark;
};

// Turns table sizes into a centred side view; a larger scale gives a smaller picture. A missing
// size, or 9999, counts as 600 long or 250 wide. With scale 4 that gives a length of 150, ends at
// 85 and 235, and a hull height of 250 / 11, about 22.7. The width sets the height, since a side
// view cannot show width itself.
Body MakeBody(const Row& r, double minLen, double maxLen, double scale) {
  const int len = r.Int("len", 9999), wid = r.Int("wid", 9999);
  const double l = std::clamp((len == 9999 ? 600 : len) / scale, minLen, maxLen);
  const double h = std::clamp((wid == 9999 ? 250 : wid) / 11.0, 16.0, 46.0);
  const Rgb c = NationColour(r.nation);
  return {kWidth / 2.0 - l / 2, kWidth / 2.0 + l / 2, l, h, c, Shade(c, 1.25), Shade(c, 0.7)};
}

// Must be drawn before the running gear, or it would cover the lower edge of the tracks and
// wheels.
void Shadow(Canvas& k, const Body& b) {
  k.Ellipse((b.x0 + b.x1) / 2, kGround + 2, b.len / 2 + 12, 6, kShadow);
}

void Tracks(Canvas& k, const Body& b, int id) {
  // The band is 24 pixels high while DrawVehicle puts a tracked hull's bottom 20 above the ground,
  // so the hull overlaps the track by 4 and no gap shows.
  const double top = kGround - 24;
  k.Polygon({{b.x0 + 4, top}, {b.x1 - 4, top}, {b.x1 + 4, top + 10}, {b.x1 - 6, kGround},
             {b.x0 + 8, kGround}, {b.x0 - 4, top + 10}},
            kRubber);
  // A length of 150 gives 5 wheels, and an odd id adds one. The lower limit of 4 keeps the divisor
  // wheels - 1 below from reaching zero.
  const int wheels = std::clamp(int(b.len / 30), 4, 7) + id % 2;
  for (int i = 0; i < wheels; ++i) {
    const double x = b.x0 + 14 + (b.len - 28) * i / (wheels - 1);
    k.Ellipse(x, kGround - 10, 8, 8, b.dark);
    k.Ellipse(x, kGround - 10, 3, 3, kBlack);
  }
  k.Ellipse(b.x1 - 2, top + 8, 6, 6, b.dark);
}

void Wheels(Canvas& k, const Body& b, int axles, double radius) {
  for (int i = 0; i < axles; ++i) {
    // A single axle is centred, which also avoids dividing by axles - 1 = 0. Otherwise the outer
    // wheels sit 8 pixels in from the hull ends and the rest are spread evenly.
    const double x = axles == 1 ? (b.x0 + b.x1) / 2
                                : b.x0 + radius + 8 + (b.len - 2 * radius - 16) * i / (axles - 1);
    k.Ellipse(x, kGround - radius, radius, radius, kRubber);
    k.Ellipse(x, kGround - radius, radius * 0.45, radius * 0.45, b.dark);
  }
}

// bottom is the y of the lower edge and height is measured upwards from it. The front is the right
// end.
void Hull(Canvas& k, const Body& b, double bottom, double height, bool slopedFront) {
  const double top = bottom - height;
  if (slopedFront) {
    k.Polygon({{b.x0, top + 4}, {b.x1 - height * 0.9, top}, {b.x1 + 4, bottom - height * 0.35},
               {b.x1, bottom}, {b.x0, bottom}},
              b.c);
  } else {
    k.Rect(b.x0, top, b.x1, bottom, b.c);
  }
  // With a sloped front the highlight stops where the slope begins; at full length it would hang
  // in the air over the nose.
  k.Rect(b.x0, top, b.x1 - (slopedFront ? height * 0.9 : 0), top + 3, b.light);
  k.Rect(b.x0, bottom - 3, b.x1, bottom, b.dark);
}

// base is the y on which the turret rests, and elevation is in radians. The turret centre lies at
// 45 % of the hull length from the rear, and the gun starts at the turret's front face.
void Turret(Canvas& k, const Body& b, double base, double width, double height, double gunLen,
            double gunThick, double elevation) {
  const double cx = b.x0 + b.len * 0.45;
  const double top = base - height;
  k.Polygon({{cx - width / 2, base}, {cx - width / 2 + 6, top}, {cx + width / 2 - 4, top},
             {cx + width / 2 + 4, base}},
            b.c);
  k.Rect(cx - width / 2 + 6, top, cx + width / 2 - 4, top + 3, b.light);
  const double gx = cx + width / 2, gy = top + height * 0.45;
  // The sine is subtracted because y grows downwards. A gun of 100 pixels at 0.45 ends about 90 to
  // the right and 43 up.
  k.Bar(gx, gy, gx + gunLen * std::cos(elevation), gy - gunLen * std::sin(elevation), gunThick,
        b.dark);
}

// Everything is a fraction of the height h, measured up from groundY. Kneeling lowers the hip and
// bends the legs, but the top of the head stays at h.
void Figure(Canvas& k, double x, double groundY, double h, Rgb uniform, bool kneel, bool weapon) {
  // This is the head's radius, so the body starts two of them below the top: 15.4 pixels down for
  // h = 70.
  const double head = h * 0.11;
  const double bodyTop = groundY - h + 2 * head;
  const double hip = groundY - h * (kneel ? 0.25 : 0.45);
  k.Ellipse(x, groundY - h + head, head, head, kSkin);
  k.Rect(x - head * 0.9, bodyTop, x + head * 0.9, hip, uniform);
  if (kneel) {
    k.Bar(x, hip, x + h * 0.18, groundY - 2, head * 0.8, Shade(uniform, 0.8));
    k.Bar(x, hip, x - h * 0.12, groundY, head * 0.8, Shade(uniform, 0.8));
  } else {
    k.Bar(x - head * 0.4, hip, x - head * 0.9, groundY, head * 0.8, Shade(uniform, 0.8));
    k.Bar(x + head * 0.4, hip, x + head * 0.9, groundY, head * 0.8, Shade(uniform, 0.8));
  }
  // Drawn after the head so that it covers the upper part and leaves the face visible.
  k.Ellipse(x, groundY - h + head * 0.8, head * 1.15, head * 0.7, Shade(uniform, 0.75));  // helmet
  if (weapon) k.Bar(x - head, bodyTop + h * 0.15, x + h * 0.35, bodyTop + h * 0.05, 2.5, kBlack);
}

void DrawInfantry(Canvas& k, const Row& r) {
  const Rgb uniform = NationColour(r.nation);
  // A row without a crew gets four figures, and the clamp keeps people at 1 or more for the
  // division below.
  const int people = std::clamp(r.Int("crew", 4), 1, 9);
  const bool civil = r.Has("nothostile");
  // Up to seven people stand 34 pixels apart. Eight or nine share 260 pixels and move closer
  // together, to about 29 for nine.
  const double span = std::min(260.0, 34.0 * people);
  for (int i = 0; i < people; ++i) {
    // Places each figure in the middle of its share of the span. Four people have a span of 136
    // and stand at x = 109, 143, 177 and 211.
    const double x = kWidth / 2.0 - span / 2 + span * (i + 0.5) / people;
    const double ground = kGround - (i % 2) * 6;
    k.Ellipse(x, ground + 2, 12, 3, kShadow);
    // Heights cycle through 70, 66 and 62, and adding the id shifts which of every four figures
    // kneels. Rows with "nothostile" carry no weapon and vary in shade (0.6, 0.75, 0.9) instead.
    Figure(k, x, ground, 70 - (i % 3) * 4, civil ? Shade(uniform, 0.6 + 0.15 * (i % 3)) : uniform,
           (i + r.id) % 4 == 0, !civil);
  }
  // A row with both "indirect" and a missile class shows only the mortar, as the first match wins.
  if (r.Has("indirect")) {  // the mortar or gun of a crew-served team
    const double x = kWidth / 2.0 + span / 2 + 10;
    k.Bar(x, kGround - 4, x + 26, kGround - 48, 6, kBlack);
    k.Bar(x - 6, kGround, x + 8, kGround - 20, 3, kBlack);
  } else if (r.Has("atgm") || r.Has("adsystem")) {
    const double x = kWidth / 2.0 + span / 2 + 6;
    k.Bar(x, kGround - 30, x + 40, kGround - 38, 7, Shade(uniform, 0.65));
    k.Bar(x + 12, kGround - 30, x + 10, kGround, 2, kBlack);
  }
}

void DrawHelicopter(Canvas& k, const Row& r) {
  Body b = MakeBody(r, 150, 280, 7.0);
  // The middle of the fuselage; cabin, boom, rotor and skid struts are placed relative to it, so
  // the machine moves up or down as one except for the skids, which are tied to the ground.
  const double cy = kGround - 50;
  k.Ellipse(b.x1 - b.len * 0.3, cy, b.len * 0.3, 24, b.c);          // cabin
  k.Bar(b.x0 + 8, cy - 8, b.x1 - b.len * 0.45, cy - 2, 10, b.c);     // tail boom
  k.Polygon({{b.x0, cy - 30}, {b.x0 + 16, cy - 30}, {b.x0 + 22, cy - 4}, {b.x0 + 6, cy - 4}}, b.dark);
  k.Ellipse(b.x0 + 6, cy - 20, 3, 14, kBlack);                        // tail rotor
  k.Ellipse(b.x1 - b.len * 0.16, cy - 6, b.len * 0.12, 12, kGlass);  // canopy
  k.Rect(b.x1 - b.len * 0.34, cy - 34, b.x1 - b.len * 0.28, cy - 22, b.dark);  // mast
  k.Rect(b.x0 - 10, cy - 38, b.x1 + 10, cy - 34, kBlack);            // rotor blades
  k.Rect(b.x1 - b.len * 0.5, kGround - 6, b.x1 - b.len * 0.08, kGround - 3, kBlack);  // skids
  k.Bar(b.x1 - b.len * 0.42, cy + 20, b.x1 - b.len * 0.44, kGround - 5, 2, kBlack);
  k.Bar(b.x1 - b.len * 0.16, cy + 20, b.x1 - b.len * 0.14, kGround - 5, 2, kBlack);
  // Rows that are armed but also marked as transports get no stub wing or pods.
  if (r.Has("fires") && !r.Has("transport")) {
    k.Rect(b.x1 - b.len * 0.5, cy + 8, b.x1 - b.len * 0.2, cy + 14, b.dark);  // stub wing
    k.Rect(b.x1 - b.len * 0.48, cy + 14, b.x1 - b.len * 0.3, cy + 20, kBlack);  // pods
  }
}

void DrawAircraft(Canvas& k, const Row& r, bool uav) {
  // Unmanned types use a smaller divisor and minimum: the default length of 600 gives 120 pixels
  // here, while a manned aircraft would be raised to its minimum of 170.
  Body b = MakeBody(r, uav ? 110 : 170, 290, uav ? 5.0 : 7.0);
  // The aircraft hangs 60 pixels above the ground line, and no shadow is drawn.
  const double cy = kGround - 60;
  k.Polygon({{b.x0, cy - 4}, {b.x1 - 24, cy - 8}, {b.x1, cy}, {b.x1 - 24, cy + 8}, {b.x0, cy + 6}},
            b.c);
  k.Polygon({{b.x0, cy - 4}, {b.x0 + 26, cy - 4}, {b.x0 + 8, cy - 40}, {b.x0 - 4, cy - 40}}, b.dark);
  if (uav) {
    k.Rect(b.x0 + b.len * 0.3, cy - 2, b.x0 + b.len * 0.6, cy + 2, b.dark);
    k.Ellipse(b.x0 - 3, cy, 2, 12, kBlack);  // pusher propeller
    k.Ellipse(b.x1 - 20, cy + 5, 10, 5, kGlass);  // sensor
  } else {
    k.Polygon({{b.x0 + b.len * 0.35, cy + 2}, {b.x0 + b.len * 0.6, cy + 2},
               {b.x0 + b.len * 0.5, cy + 14}, {b.x0 + b.len * 0.25, cy + 14}},
              b.dark);
    k.Ellipse(b.x1 - b.len * 0.22, cy - 8, b.len * 0.1, 6, kGlass);
    k.Rect(b.x0 + b.len * 0.38, cy + 10, b.x0 + b.len * 0.5, cy + 16, kBlack);  // stores
  }
}

void DrawBoat(Canvas& k, const Row& r) {
  Body b = MakeBody(r, 150, 290, 12.0);
  // The water goes first so that the hull, which reaches 10 pixels below its surface, is painted
  // over it.
  k.Rect(0, kGround - 14, kWidth, kHeight, kWater);
  // The deck height follows the clamped hull height, and the superstructure, mast and gun are all
  // placed from this line.
  const double deck = kGround - 14 - b.hullH * 0.6;
  k.Polygon({{b.x0, deck}, {b.x1 + 16, deck - 6}, {b.x1 - 10, kGround - 4}, {b.x0 + 6, kGround - 4}},
            b.c);
  k.Rect(b.x0, deck, b.x1 + 10, deck + 3, b.light);
  k.Rect(b.x0 + b.len * 0.3, deck - b.hullH * 0.7, b.x0 + b.len * 0.65, deck, b.light);
  k.Rect(b.x0 + b.len * 0.36, deck - b.hullH * 0.7 - 10, b.x0 + b.len * 0.55, deck - b.hullH * 0.7,
         b.c);
  k.Bar(b.x0 + b.len * 0.46, deck - b.hullH * 0.7 - 10, b.x0 + b.len * 0.46, deck - b.hullH - 30, 2,
        kBlack);
  // Three windows at 34-38 %, 44-48 % and 54-58 % of the length, which keeps them inside the
  // superstructure at 30-65 %.
  for (int i = 0; i < 3; ++i)
    k.Rect(b.x0 + b.len * (0.34 + 0.1 * i), deck - b.hullH * 0.5, b.x0 + b.len * (0.38 + 0.1 * i),
           deck - b.hullH * 0.35, kGlass);
  if (r.Has("fires")) k.Bar(b.x1 - 20, deck - 4, b.x1 + 12, deck - 10, 4, kBlack);
}

// Draws objects that are not vehicles, at fixed sizes: the row's length and width are ignored, and
// only its id and nation matter. DrawUnit decides which rows come here, and ids without a case of
// their own fall to the crates.
void DrawPseudo(Canvas& k, const Row& r) {
  const Rgb c = NationColour(r.nation), d = Shade(c, 0.7);
  const double x = kWidth / 2.0;
  k.Ellipse(x, kGround + 2, 90, 6, kShadow);
  switch (r.id) {
    case 1256:  // blade
      k.Polygon({{x - 20, kGround - 70}, {x + 10, kGround - 80}, {x + 26, kGround - 40},
                 {x + 12, kGround}, {x - 24, kGround}},
                c);
      k.Bar(x - 80, kGround - 30, x - 10, kGround - 40, 8, d);
      break;
    case 1257:  // plow
      k.Rect(x - 90, kGround - 50, x + 40, kGround - 40, c);
      for (int i = 0; i < 6; ++i) k.Bar(x - 80 + 22 * i, kGround - 42, x - 70 + 22 * i, kGround, 5, d);
      break;
    case 1258:  // roller
      k.Rect(x - 90, kGround - 56, x + 60, kGround - 48, d);
      for (int i = 0; i < 5; ++i) k.Ellipse(x - 60 + 30 * i, kGround - 22, 20, 22, c);
      break;
    case 1455:  // bombs
    // Both ids share one shape; the conditionals pick the smaller measures for 1455 and the larger
    // for 1456.
    case 1456:
      k.Ellipse(x, kGround - 26, r.id == 1455 ? 50 : 80, r.id == 1455 ? 16 : 24, d);
      k.Ellipse(x - 10, kGround - 32, r.id == 1455 ? 30 : 50, 6, c);
      k.Polygon({{x - (r.id == 1455 ? 46 : 76), kGround - 26}, {x - (r.id == 1455 ? 76 : 116), kGround - 48},
                 {x - (r.id == 1455 ? 84 : 124), kGround - 48}, {x - (r.id == 1455 ? 84 : 124), kGround - 4},
                 {x - (r.id == 1455 ? 76 : 116), kGround - 4}},
                kBlack);
      break;
    case 1548:  // a demolition charge: a block with its fuse
      k.Rect(x - 50, kGround - 36, x + 50, kGround, c);
      k.Rect(x - 50, kGround - 36, x + 50, kGround - 32, Shade(c, 1.2));
      for (int i = 0; i < 3; ++i) k.Rect(x - 40 + 35 * i, kGround - 36, x - 34 + 35 * i, kGround, d);
      k.Bar(x + 50, kGround - 20, x + 100, kGround - 50, 2, kBlack);
      break;
    default:  // a package of crates on a pallet
      k.Rect(x - 70, kGround - 8, x + 70, kGround, d);
      for (int i = 0; i < 3; ++i) k.Rect(x - 66 + 45 * i, kGround - 48, x - 26 + 45 * i, kGround - 8, c);
      k.Rect(x - 44, kGround - 86, x + 20, kGround - 48, Shade(c, 1.15));
      break;
  }
}

// Paints from the ground up: shadow, running gear, hull, then one kind of armament on the deck
// line. Tracks take precedence if a row is marked both tracked and wheeled.
void DrawVehicle(Canvas& k, const Row& r) {
  const bool tracked = r.Has("tracked"), wheeled = r.Has("wheeled");
  Body b = MakeBody(r, 110, 260, 4.0);
  Shadow(k, b);
  if (r.Has("needstower") || (!tracked && !wheeled)) {  // a towed piece or a fixed installation
    if (r.Has("indirect") || r.Has("needstower")) {
      k.Bar(b.x0, kGround - 4, b.x0 + b.len * 0.55, kGround - 28, 6, b.dark);  // trail
      k.Ellipse(b.x0 + b.len * 0.55, kGround - 16, 16, 16, kRubber);
      k.Rect(b.x0 + b.len * 0.45, kGround - 46, b.x0 + b.len * 0.7, kGround - 26, b.c);
      k.Bar(b.x0 + b.len * 0.5, kGround - 38, b.x1 + 10, kGround - 80, 6, b.dark);
    } else {
      k.Rect(b.x0, kGround - b.hullH * 1.4, b.x1, kGround, b.c);
      k.Rect(b.x0, kGround - b.hullH * 1.4, b.x1, kGround - b.hullH * 1.4 + 3, b.light);
    }
    // Towed and fixed pieces are finished here, so the hull, turret and blade code below does not
    // apply to them.
    return;
  }
  // The hull bottom depends on the running gear: 20 above the ground over tracks, 14 over wheels,
  // so that the hull overlaps either one.
  const double bottom = tracked ? kGround - 20 : kGround - 14;
  double height = b.hullH;
  // Carriers, support and "nothostile" vehicles get a taller body: a hull height of 22.7 becomes
  // about 30.6. The wheel radius below still uses the unscaled value.
  if (r.Has("carrier") || r.Has("support") || r.Has("nothostile")) height *= 1.35;
  if (tracked) {
    Tracks(k, b, r.id);
  } else {
    // One axle per 55 pixels of length, within 2 to 4: a length of 150 gives 2, the maximum of 260
    // gives 4.
    Wheels(k, b, std::clamp(int(b.len / 55), 2, 4), std::clamp(b.hullH * 0.45, 9.0, 15.0));
  }
  const bool truck = wheeled && r.Has("support") && !r.Has("carrier");
  if (truck) {  // a cab in front of a cargo bed
    k.Rect(b.x0, bottom - height, b.x1 - b.len * 0.28, bottom, b.c);
    k.Rect(b.x0, bottom - height, b.x1 - b.len * 0.28, bottom - height + 4, b.light);
    k.Polygon({{b.x1 - b.len * 0.25, bottom}, {b.x1 - b.len * 0.25, bottom - height * 1.1},
               {b.x1 - b.len * 0.08, bottom - height * 1.1}, {b.x1, bottom - height * 0.5},
               {b.x1, bottom}},
              b.c);
    k.Rect(b.x1 - b.len * 0.2, bottom - height, b.x1 - b.len * 0.09, bottom - height * 0.6, kGlass);
  } else {
    Hull(k, b, bottom, height, true);
  }
  // The upper edge of the hull or cargo bed. The armament below rests on this line, so a change of
  // height moves it along.
  const double deck = bottom - height;
  // The tables' classes are not consulted here: launchers are told from guns by words in the name,
  // matched with case. The result counts only together with "indirect".
  const bool rockets = r.name.find("MLRS") != std::string::npos ||
                       r.name.find("MRL") != std::string::npos ||
                       r.name.find("Rocket") != std::string::npos ||
                       r.name.find("Launcher") != std::string::npos;
  // The first match wins, so the order matters. A tank that also has "atgm" keeps its gun turret,
  // and a rocket launcher must be tested before the general "indirect" case or it would get a
  // howitzer turret.
  if (r.Has("indirect") && rockets) {  // a launcher box of rocket tubes, raised
    const double bx = b.x0 + b.len * 0.1, by = deck - 6;
    k.Polygon({{bx, by}, {bx + b.len * 0.6, by - b.len * 0.22}, {bx + b.len * 0.62, by - b.len * 0.1},
               {bx + 4, by + 8}},
              b.light);
    for (int i = 0; i < 3; ++i)
      k.Ellipse(bx + b.len * 0.6 + 2, by - b.len * 0.2 + 8 * i, 3, 3, kBlack);
  } else if (r.Has("tank")) {
    // Nearly level gun at 0.02 radians; the "indirect" turret below raises its thicker barrel to
    // 0.45, about 26 degrees.
    Turret(k, b, deck, b.len * 0.42, height * 0.75, b.len * 0.6, 4, 0.02);
  } else if (r.Has("indirect")) {
    Turret(k, b, deck, b.len * 0.36, height * 0.7, b.len * 0.55, 6, 0.45);
  } else if (r.Has("adsystem") || r.Has("ad")) {
    k.Rect(b.x0 + b.len * 0.3, deck - 10, b.x0 + b.len * 0.55, deck, b.dark);
    k.Bar(b.x0 + b.len * 0.35, deck - 12, b.x0 + b.len * 0.75, deck - 40, 10, b.light);
    k.Bar(b.x0 + b.len * 0.28, deck - 10, b.x0 + b.len * 0.24, deck - 34, 2, kBlack);
    k.Ellipse(b.x0 + b.len * 0.24, deck - 38, 10, 5, b.dark);  // radar
  } else if (r.Has("atgm")) {
    k.Rect(b.x0 + b.len * 0.4, deck - 8, b.x0 + b.len * 0.5, deck, b.dark);
    k.Rect(b.x0 + b.len * 0.3, deck - 20, b.x0 + b.len * 0.7, deck - 8, b.light);
  } else if (r.Has("fires") && !truck) {
    Turret(k, b, deck, b.len * 0.25, height * 0.5, b.len * 0.3, 3, 0.05);
  }
  // Independent of the armament chain above, so an armed vehicle can have a blade too.
  if (r.Int("blade") != 0)  // a dozer blade in front
    k.Polygon({{b.x1 + 2, bottom - height * 0.9}, {b.x1 + 12, bottom - height}, {b.x1 + 14, kGround},
               {b.x1 + 4, kGround}},
              b.dark);
}

void DrawUnit(Canvas& k, const Row& r) {
  // Special objects are picked out before the class tests, by id, by a length of exactly 50, or by
  // name together with "nothostile". Otherwise such a row would be drawn according to its classes.
  // Cases of DrawPseudo whose ids are not listed here, such as 1548, depend on the length or name
  // test.
  if (r.id == 1256 || r.id == 1257 || r.id == 1258 || r.id == 1491 || r.Int("len") == 50 ||
      ((r.name.find("Bomb") != std::string::npos || r.name.find("Charge") != std::string::npos) &&
       r.Has("nothostile"))) {
    DrawPseudo(k, r);
  } else if (r.Has("heli")) {
    // From here the first matching class decides. "uav" is tested before "air", so a row with both
    // is drawn as a drone, and whatever matches nothing becomes a vehicle.
    DrawHelicopter(k, r);
  } else if (r.Has("uav")) {
    DrawAircraft(k, r, true);
  } else if (r.Has("air")) {
    DrawAircraft(k, r, false);
  } else if (r.Has("water")) {
    DrawBoat(k, r);
  } else if (r.Has("infantry") || r.Has("team")) {
    DrawInfantry(k, r);
  } else {
    DrawVehicle(k, r);
  }
}

// ---- Weapon pictures ------------------------------------------------------------------------------

void DrawWeapon(Canvas& k, const Row& r) {
  const Rgb c = NationColour(r.nation), d = Shade(c, 0.6), l = Shade(c, 1.2);
  // The first word of the name chooses the picture. A name without a blank is used whole, because
  // substr accepts npos as a length.
  const std::string first = r.name.substr(0, r.name.find(' '));
  const double cy = kHeight / 2.0 + 10;
  // Matches the first word exactly and with case, so "MG" does not cover "HMG" and each word has
  // to be listed.
  auto is = [&first](std::initializer_list<const char*> words) {
    for (const char* w : words) {
      if (first == w) return true;
    }
    return false;
  };
  if (is({"ATGM", "SAM", "LAAW", "Rocket", "Bazooka", "RCL", "AIM-92", "Thermobaric", "UAS"})) {
    // A launch tube on a tripod with its round beside it.
    k.Rect(60, cy - 18, 260, cy + 2, c);
    k.Rect(60, cy - 18, 260, cy - 14, l);
    k.Rect(250, cy - 22, 266, cy + 6, d);
    k.Rect(130, cy + 2, 150, cy + 14, d);
    k.Bar(140, cy + 14, 110, kGround, 3, kBlack);
    k.Bar(140, cy + 14, 170, kGround, 3, kBlack);
    k.Polygon({{80, cy + 40}, {210, cy + 40}, {228, cy + 46}, {210, cy + 52}, {80, cy + 52}}, d);
    k.Polygon({{80, cy + 40}, {70, cy + 34}, {70, cy + 58}, {80, cy + 52}}, kBlack);
  } else if (is({"Rifle", "MG", "HMG", "SMG", "Sniper", "Pistol", "Carbine", "Shotgun", "GL"})) {
    // Scales lengths around the centre of the canvas: at 1.0 the weapon spans x = 30 to 290, at
    // 0.5 (pistols) 95 to 225. Most vertical measures are not scaled.
    const double scale = is({"Pistol"}) ? 0.5 : is({"SMG", "Carbine", "GL"}) ? 0.75 : 1.0;
    const double x0 = kWidth / 2.0 - 130 * scale, y = cy;
    k.Polygon({{x0, y}, {x0 + 70 * scale, y - 8}, {x0 + 70 * scale, y + 10}, {x0 + 8, y + 26}, {x0, y + 26}},
              is({"Pistol"}) ? kBlack : Shade(c, 0.9));  // stock
    k.Rect(x0 + 70 * scale, y - 12, x0 + 160 * scale, y + 8, kBlack);  // receiver
    k.Rect(x0 + 160 * scale, y - 6, x0 + 260 * scale, y - 1, kBlack);  // barrel
    k.Bar(x0 + 110 * scale, y + 8, x0 + 118 * scale, y + 36 * scale, 8, d);  // magazine
    // Needs no scale factor, since "Sniper" always has scale 1.0.
    if (is({"Sniper"})) k.Rect(x0 + 90, y - 24, x0 + 150, y - 14, d);  // scope
    if (is({"MG", "HMG"})) {
      k.Bar(x0 + 200 * scale, y, x0 + 180 * scale, y + 40, 2, kBlack);
      k.Bar(x0 + 200 * scale, y, x0 + 220 * scale, y + 40, 2, kBlack);
    }
  } else if (is({"Mine"})) {
    k.Ellipse(kWidth / 2.0, cy + 10, 70, 22, c);
    k.Ellipse(kWidth / 2.0, cy + 2, 70, 18, l);
    k.Ellipse(kWidth / 2.0, cy - 4, 18, 8, d);
  } else if (is({"MRL", "Aircraft", "Helicopter", "Line", "Flamethrower"})) {
    // A pod of tubes, or the weapon's canisters.
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 4; ++j) k.Ellipse(110 + 30 * j, cy - 30 + 28 * i, 12, 12, j % 2 ? d : c);
    k.Rect(90, cy + 46, 230, cy + 54, kBlack);
  } else {
    // A gun: breech, recoil cylinders, a barrel by calibre, a mount.
    const double bore = std::clamp(double(r.Int("max", 2000)) / 800.0, 3.0, 9.0);
    k.Rect(70, cy - 22, 140, cy + 14, c);
    k.Rect(70, cy - 22, 140, cy - 18, l);
    k.Rect(140, cy - 14, 190, cy + 2, d);
    k.Rect(140, cy - 4 - bore / 2, 300, cy - 4 + bore / 2, kBlack);
    k.Rect(292, cy - 4 - bore, 304, cy - 4 + bore, kBlack);  // muzzle brake
    k.Polygon({{90, cy + 14}, {130, cy + 14}, {150, kGround}, {70, kGround}}, d);
  }
  k.Rect(0, kGround, kWidth, kGround + 2, kShadow);
}

// ---- The bitmap file: 8 bits per pixel, RLE8, bottom row first ----------------------------------

void Put16(std::string& s, int v) {
  s += char(v & 0xff);
  s += char((v >> 8) & 0xff);
}
void Put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s += char((v >> (8 * i)) & 0xff);
}

// The pixel data is encoded before the headers because they state its size.
std::string EncodeBmp(const Canvas& k) {
  std::string data;
  // Starts with the last canvas row: a positive height in the header means that rows are stored
  // bottom up.
  for (int y = kHeight - 1; y >= 0; --y) {
    const uint8_t* row = &k.pixels[size_t(y) * kWidth];
    for (int x = 0; x < kWidth;) {
      // Each run is a count and a palette index. The count stays within 1 to 255, as a count of 0
      // introduces an escape code in RLE8. A plain row of 320 pixels becomes runs of 255 and 65.
      int run = 1;
      while (x + run < kWidth && run < 255 && row[x + run] == row[x]) ++run;
      data += char(run);
      data += char(row[x]);
      x += run;
    }
    data += '\0';
    data += char(y == 0 ? 1 : 0);  // end of line, or end of bitmap after the top row
  }
  const uint32_t colours = uint32_t(k.palette.size());
  // File header, info header and four bytes per palette entry come before the pixels: 10 colours
  // put them at byte 94.
  const uint32_t offset = 14 + 40 + 4 * colours;
  std::string out = "BM";
  Put32(out, offset + uint32_t(data.size()));
  Put32(out, 0);
  Put32(out, offset);
  Put32(out, 40);
  Put32(out, kWidth);
  Put32(out, kHeight);
  // One plane, then 8 bits per pixel, the depth that RLE8 requires.
  Put16(out, 1);
  Put16(out, 8);
  Put32(out, 1);  // RLE8
  Put32(out, uint32_t(data.size()));
  // Horizontal and vertical resolution in pixels per metre.
  Put32(out, 2835);
  Put32(out, 2835);
  // Colours used, then important colours. The first must match the number of entries written
  // below, since the palette is shorter than 256 when fewer colours are used.
  Put32(out, colours);
  Put32(out, colours);
  // Entries are stored as blue, green, red and a zero byte, in the order of Canvas::palette,
  // because the pixel bytes index into it.
  for (const Rgb& c : k.palette) {
    out += char(c.b);
    out += char(c.g);
    out += char(c.r);
    out += '\0';
  }
  return out + data;
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  // Binary mode keeps the bytes as they are; text mode on Windows would expand each 0x0A byte and
  // corrupt the bitmap.
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  // Also catches a file that could not be opened, since the stream is then already in a failed
  // state.
  if (!out) Fail(path.string() + " cannot be written");
}

}  // namespace

// Returns 2 for a wrong call, while Fail ends with 1 on a data or file error.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: korvan_photogen <data folder> <output folder>\n");
    return 2;
  }
  const std::string data = argv[1];
  const std::filesystem::path folder = std::filesystem::path(argv[2]) / "zPhotos";
  std::filesystem::create_directories(folder);

  struct Picture {
    // Points into the units or weapons vector below, so neither may be changed while pictures is
    // in use.
    const Row* row;
    bool weapon;
  };
  // Being ordered by number, the map also fixes the order of the photo list, whatever the order of
  // the rows.
  std::map<int, Picture> pictures;  // by photo number; the first row to name a number draws it
  const std::vector<Row> units = ReadRows(data + "/unit_types.txt");
  const std::vector<Row> weapons = ReadRows(data + "/weapons.txt");
  // emplace leaves an existing entry alone. Units are entered before weapons, so a unit keeps its
  // picture if a weapon row names the same number.
  for (const Row& r : units) pictures.emplace(r.Int("photo", r.id), Picture{&r, false});
  // Weapon ids count from 1000, so id 1005 has index 5 and photo number 3005 by default.
  for (const Row& r : weapons) pictures.emplace(r.Int("photo", 3000 + (r.id - 1000)), Picture{&r, true});

  // The list begins with the number of pictures, followed by two lines for each: its number and
  // its caption.
  std::string list = std::to_string(pictures.size()) + "\r\n";
  for (const auto& [number, p] : pictures) {
    // A new canvas for each picture, so the limit of 256 colours applies to each one separately.
    Canvas k;
    k.Colour(kBackground);  // index 0: the plain background
    if (p.weapon) {
      DrawWeapon(k, *p.row);
    } else {
      DrawUnit(k, *p.row);
    }
    WriteFile(folder / (std::to_string(number) + ".bmp"), EncodeBmp(k));
    std::string caption = NationCaption(p.row->nation) + " " + p.row->name;
    // The limit counts bytes and includes the nation prefix.
    if (caption.size() > 63) caption.resize(63);
    list += std::to_string(number) + "\r\n" + caption + "\r\n";
  }
  WriteFile(folder / "000 Photo List.txt", list);
  return 0;
}
