// Build-time generator of the title content: the title picture (bitmap 25911, 172 x 104), the
// intro picture (bitmap 132, 800 x 600), the copy sound (WAVE 22057), the intro and About tunes
// and the two short user guides. Everything is drawn, composed and written here.
//
// Usage: korvan_titlegen <output folder>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Rgb {
  double r, g, b;
};

class Picture {
 public:
  Picture(int w, int h) : w_(w), h_(h), px_(std::size_t(w) * h, Rgb{0, 0, 0}) {}
  int w() const { return w_; }
  int h() const { return h_; }
  void Put(int x, int y, Rgb c) {
    if (x >= 0 && y >= 0 && x < w_ && y < h_) px_[std::size_t(y) * w_ + x] = c;
  }
  Rgb At(int x, int y) const { return px_[std::size_t(y) * w_ + x]; }
  void Fill(int x0, int y0, int x1, int y1, Rgb c) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) Put(x, y, c);
  }
  bool WriteBmp(const std::string& path) const {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const int row = (w_ * 3 + 3) & ~3;
    const std::uint32_t size = 54 + std::uint32_t(row) * h_;
    auto u32 = [&](std::uint32_t v) {
      const std::uint8_t b[4] = {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16),
                                 std::uint8_t(v >> 24)};
      std::fwrite(b, 1, 4, f);
    };
    auto u16 = [&](std::uint16_t v) {
      const std::uint8_t b[2] = {std::uint8_t(v), std::uint8_t(v >> 8)};
      std::fwrite(b, 1, 2, f);
    };
    std::fwrite("BM", 1, 2, f);
    u32(size);
    u32(0);
    u32(54);
    u32(40);
    u32(std::uint32_t(w_));
    u32(std::uint32_t(h_));
    u16(1);
    u16(24);
    u32(0);
    u32(std::uint32_t(row) * h_);
    u32(2835);
    u32(2835);
    u32(0);
    u32(0);
    std::vector<std::uint8_t> line(std::size_t(row), 0);
    for (int y = h_ - 1; y >= 0; --y) {
      for (int x = 0; x < w_; ++x) {
        const Rgb c = At(x, y);
        line[std::size_t(x) * 3 + 0] = Byte(c.b);
        line[std::size_t(x) * 3 + 1] = Byte(c.g);
        line[std::size_t(x) * 3 + 2] = Byte(c.r);
      }
      std::fwrite(line.data(), 1, line.size(), f);
    }
    return std::fclose(f) == 0;
  }

 private:
  static std::uint8_t Byte(double v) { return std::uint8_t(std::clamp(std::lround(v), 0L, 255L)); }
  int w_, h_;
  std::vector<Rgb> px_;
};

Rgb Mix(Rgb a, Rgb b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// A small deterministic noise for texture.
double Noise(int x, int y) {
  std::uint32_t n = std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u;
  n = (n ^ (n >> 13)) * 1274126177u;
  return double((n ^ (n >> 16)) & 0xFFFF) / 65535.0;
}

// A dusk landscape: sky, two ranges of hills and a plain, in the scale of the picture.
void DrawLandscape(Picture& p) {
  const Rgb skyTop{28, 36, 64}, skyLow{214, 150, 84};
  const Rgb farHill{74, 78, 92}, nearHill{52, 62, 44}, plain{88, 96, 52};
  const int w = p.w(), h = p.h();
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const double fx = double(x) / w, fy = double(y) / h;
      const double far = 0.52 + 0.05 * std::sin(fx * 7.0) + 0.03 * std::sin(fx * 17.0 + 1.0);
      const double nearLine = 0.64 + 0.06 * std::sin(fx * 4.0 + 2.0) + 0.02 * std::sin(fx * 23.0);
      Rgb c;
      if (fy < far) {
        c = Mix(skyTop, skyLow, std::pow(fy / far, 1.6));
      } else if (fy < nearLine) {
        c = Mix(farHill, nearHill, (fy - far) / (nearLine - far + 1e-9));
      } else {
        c = Mix(nearHill, plain, std::min(1.0, (fy - nearLine) * 3.0));
        c = Mix(c, Rgb{40, 46, 26}, 0.25 * Noise(x, y));
      }
      p.Put(x, y, c);
    }
  }
}

// A tank seen from the side, its hull's bottom at (x, y), `s` pixels a unit, in silhouette.
void DrawTank(Picture& p, double x, double y, double s, Rgb c) {
  auto box = [&](double x0, double y0, double x1, double y1) {
    p.Fill(int(x + x0 * s), int(y - y1 * s), int(x + x1 * s), int(y - y0 * s), c);
  };
  box(0.0, 0.0, 10.0, 1.6);   // tracks
  box(0.5, 1.6, 9.5, 3.0);    // hull
  box(3.0, 3.0, 7.0, 4.6);    // turret
  box(7.0, 3.6, 13.0, 4.0);   // gun
  for (int k = 0; k < 5; ++k) {  // road wheels, a little lighter
    const double cx = x + (1.2 + 1.9 * k) * s, cy = y - 0.8 * s, r = 0.7 * s;
    for (int dy = -int(r); dy <= int(r); ++dy)
      for (int dx = -int(r); dx <= int(r); ++dx)
        if (dx * dx + dy * dy <= r * r) p.Put(int(cx) + dx, int(cy) + dy, Mix(c, Rgb{90, 90, 90}, 0.4));
  }
}

// Block letters of 5 x 7 cells for the few words the pictures carry.
void DrawText(Picture& p, int x, int y, int cell, const std::string& text, Rgb c) {
  static const struct {
    char ch;
    const char* rows[7];
  } kFont[] = {
      {'K', {"10001", "10010", "10100", "11000", "10100", "10010", "10001"}},
      {'O', {"01110", "10001", "10001", "10001", "10001", "10001", "01110"}},
      {'R', {"11110", "10001", "10001", "11110", "10100", "10010", "10001"}},
      {'V', {"10001", "10001", "10001", "10001", "01010", "01010", "00100"}},
      {'A', {"01110", "10001", "10001", "11111", "10001", "10001", "10001"}},
      {'N', {"10001", "11001", "10101", "10011", "10001", "10001", "10001"}},
      {' ', {"00000", "00000", "00000", "00000", "00000", "00000", "00000"}},
  };
  for (char ch : text) {
    for (const auto& g : kFont) {
      if (g.ch != ch) continue;
      for (int r = 0; r < 7; ++r)
        for (int k = 0; k < 5; ++k)
          if (g.rows[r][k] == '1') p.Fill(x + k * cell, y + r * cell, x + (k + 1) * cell - 1, y + (r + 1) * cell - 1, c);
    }
    x += 6 * cell;
  }
}

void Title(const std::string& dir) {
  Picture p(172, 104);
  DrawLandscape(p);
  DrawTank(p, 18, 92, 4.0, Rgb{22, 24, 18});
  DrawTank(p, 112, 80, 2.2, Rgb{30, 32, 26});
  DrawText(p, 14, 10, 4, "KORVAN", Rgb{246, 232, 170});
  p.WriteBmp(dir + "/title.bmp");
}

void Intro(const std::string& dir) {
  Picture p(800, 600);
  DrawLandscape(p);
  DrawTank(p, 90, 540, 22.0, Rgb{20, 22, 16});
  DrawTank(p, 470, 470, 11.0, Rgb{28, 30, 22});
  DrawTank(p, 650, 430, 6.0, Rgb{36, 38, 30});
  DrawText(p, 220, 60, 10, "KORVAN", Rgb{246, 232, 170});
  p.WriteBmp(dir + "/intro.bmp");
}

constexpr int kRate = 22050;
using Samples = std::vector<double>;

bool WriteWave(const std::string& path, const Samples& s) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  auto u32 = [&](std::uint32_t v) {
    const std::uint8_t b[4] = {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16),
                               std::uint8_t(v >> 24)};
    std::fwrite(b, 1, 4, f);
  };
  auto u16 = [&](std::uint16_t v) {
    const std::uint8_t b[2] = {std::uint8_t(v), std::uint8_t(v >> 8)};
    std::fwrite(b, 1, 2, f);
  };
  const std::uint32_t bytes = std::uint32_t(s.size() * 2);
  std::fwrite("RIFF", 1, 4, f);
  u32(36 + bytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  u32(16);
  u16(1);
  u16(1);
  u32(kRate);
  u32(kRate * 2);
  u16(2);
  u16(16);
  std::fwrite("data", 1, 4, f);
  u32(bytes);
  for (double v : s) u16(std::uint16_t(std::int16_t(std::lround(std::clamp(v, -1.0, 1.0) * 30000))));
  return std::fclose(f) == 0;
}

// A brass-like note: a few harmonics under a soft attack and a decay.
void Note(Samples& s, double start, double length, double freq, double volume) {
  const std::size_t first = std::size_t(start * kRate), n = std::size_t(length * kRate);
  if (s.size() < first + n) s.resize(first + n, 0.0);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = double(i) / kRate;
    const double env = std::min(1.0, t / 0.03) * std::min(1.0, (length - t) / 0.05);
    double v = 0;
    for (int h = 1; h <= 4; ++h) v += std::sin(2 * M_PI * freq * h * t) / (h * h);
    s[first + i] += v * env * volume;
  }
}

double Pitch(int semitonesFromA4) {
  return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

// A tune of our own: (semitones from A4, beats) pairs, a drum on each beat.
Samples Tune(const std::vector<std::pair<int, double>>& melody, double beat) {
  Samples s;
  double t = 0;
  for (auto [note, beats] : melody) {
    if (note > -100) Note(s, t, beats * beat * 0.95, Pitch(note), 0.35);
    t += beats * beat;
  }
  for (double b = 0; b < t; b += beat) Note(s, b, 0.06, 70.0, 0.5);
  return s;
}

void Sounds(const std::string& dir) {
  Samples chime;
  Note(chime, 0.0, 0.12, Pitch(7), 0.4);
  Note(chime, 0.08, 0.18, Pitch(12), 0.4);
  WriteWave(dir + "/22057.wav", chime);
  const std::vector<std::pair<int, double>> march = {
      {-5, 1}, {0, 1}, {0, 0.5}, {2, 0.5}, {4, 1}, {0, 1}, {4, 1}, {7, 2}, {5, 1}, {4, 1},
      {2, 1},  {4, 1}, {0, 2},   {-5, 1},  {0, 1}, {2, 1}, {4, 1}, {5, 2}, {4, 1}, {2, 1}, {0, 3}};
  WriteWave(dir + "/zSounds/Band - Foreign Legion March.wav", Tune(march, 0.42));
  const std::vector<std::pair<int, double>> deck = {
      {0, 0.5}, {4, 0.5}, {7, 1}, {7, 0.5}, {9, 0.5}, {7, 1}, {4, 1}, {5, 0.5}, {7, 0.5},
      {9, 1},   {7, 1},   {4, 1}, {2, 1},   {0, 2}};
  WriteWave(dir + "/zSounds/Band - On The Quarter Deck.wav", Tune(deck, 0.36));
}

// A one-page PDF of plain text lines in a standard font.
bool WritePdf(const std::string& path, const std::string& title,
              const std::vector<std::string>& lines) {
  std::string content = "BT /F1 18 Tf 60 780 Td (" + title + ") Tj ET\n";
  int y = 744;
  for (const std::string& line : lines) {
    content += "BT /F1 11 Tf 60 " + std::to_string(y) + " Td (" + line + ") Tj ET\n";
    y -= 16;
  }
  std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 842] /Contents 4 0 R "
      "/Resources << /Font << /F1 5 0 R >> >> >>",
      "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"};
  std::string pdf = "%PDF-1.4\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const std::size_t xref = pdf.size();
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (std::size_t o : offsets) {
    char entry[24];
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", o);
    pdf += entry;
  }
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
         " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  std::fwrite(pdf.data(), 1, pdf.size(), f);
  return std::fclose(f) == 0;
}

void Guides(const std::string& dir) {
  WritePdf(dir + "/Guide - User.pdf", "Korvan - User Guide",
           {"Starting a game",
            "  Choose the kind of game on the start screen, then OK, and pick a scenario.",
            "  Solitaire: you command Blue; the computer commands Red.",
            "Setting up",
            "  Click units in the Setup On-Map Units window (or drag a band round them),",
            "  then click inside your force's rectangle on the map to place them.",
            "  Close the window once every unit stands on the map.",
            "  Follow-on forces: click where they enter along their edge of the map.",
            "Giving orders",
            "  Click a unit to open its orders; Combat > Begin Combat Phase runs a minute.",
            "Help",
            "  F1 opens this guide; Help > About shows the program's version."});
  WritePdf(dir + "/Guide - Scenarios.pdf", "Korvan - Scenario Guide",
           {"A scenario is a resource module: settings, deployment areas, orders of battle,",
            "off-map support, route plans, target lists and mission notes.",
            "Deployment areas: up to ten rectangles a force; units wait for set-up until",
            "the player places them inside one.",
            "Follow-on groups name a map edge (1 north, 3 east, 5 south, 7 west) and enter",
            "at their units' entry times.",
            "Optional groups ('OPTB', 'OPTR') may be added during play; the computer's",
            "variants ('OPDB', 'OPDR') replace them for the force it plays.",
            "Mission notes ('MSNT' 1000 English, 2000 French) are shown by Review Scenarios",
            "and File > About the Scenario."});
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: korvan_titlegen <output folder>\n");
    return 2;
  }
  const std::string dir = argv[1];
  Title(dir);
  Intro(dir);
  Sounds(dir);
  Guides(dir);
  std::FILE* rc = std::fopen((dir + "/title.rc").c_str(), "w");
  if (!rc) return 1;
  std::fprintf(rc,
               "// Generated by the title generator. Do not edit.\n"
               "25911 BITMAP \"%s/title.bmp\"\n"
               "132 BITMAP \"%s/intro.bmp\"\n"
               "22057 WAVE \"%s/22057.wav\"\n",
               dir.c_str(), dir.c_str(), dir.c_str());
  return std::fclose(rc) == 0 ? 0 : 1;
}
