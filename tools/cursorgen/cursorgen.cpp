// Build-time generator of the program's cursors and icons.
//
// A cursor is a 24-bit bitmap resource of 32 x 64 pixels: the 32 x 32 picture on top and its
// mask below (white where the screen shows through, black where the picture shows). The icons
// are icon files of one 32-bit image each (32 x 32, and 16 x 16 for the small icon).
//
// Usage: korvan_cursorgen <output folder>   (writes cursor_<id>.bmp, program*.ico, cursors.rc)
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "../le_out.h"

namespace {

struct Rgb {
  uint8_t r, g, b;
};

constexpr Rgb kBlack = {0, 0, 0};
constexpr Rgb kWhite = {255, 255, 255};
constexpr Rgb kGreen = {0, 200, 0};
constexpr Rgb kRed = {230, 0, 0};
constexpr Rgb kYellow = {255, 220, 0};
constexpr Rgb kSkin = {240, 210, 170};
constexpr Rgb kOlive = {89, 122, 25};
constexpr Rgb kTan = {204, 154, 102};

// A square picture with a coverage mask (true: the picture shows).
struct Picture {
  int size;
  std::vector<Rgb> pixels;
  std::vector<bool> shown;
  explicit Picture(int n) : size(n), pixels(size_t(n * n), kWhite), shown(size_t(n * n), false) {}
  void Put(int x, int y, Rgb c) {
    if (x < 0 || y < 0 || x >= size || y >= size) return;
    pixels[size_t(y * size + x)] = c;
    shown[size_t(y * size + x)] = true;
  }
  void Fill(int left, int top, int right, int bottom, Rgb c) {
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) Put(x, y, c);
  }
  // A ring of the radius and width around (cx, cy).
  void Ring(double cx, double cy, double radius, double width, Rgb c) {
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        double d = std::hypot(x - cx, y - cy);
        if (std::fabs(d - radius) <= width / 2) Put(x, y, c);
      }
    }
  }
  void Disc(double cx, double cy, double radius, Rgb c) {
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        if (std::hypot(x - cx, y - cy) <= radius) Put(x, y, c);
  }
};

// A white-outlined black cross hair through the hot spot (15, 15).
void CrossHair(Picture& p) {
  p.Fill(14, 2, 17, 12, kWhite);
  p.Fill(14, 19, 17, 29, kWhite);
  p.Fill(2, 14, 12, 17, kWhite);
  p.Fill(19, 14, 29, 17, kWhite);
  p.Fill(15, 3, 16, 11, kBlack);
  p.Fill(15, 20, 16, 28, kBlack);
  p.Fill(3, 15, 11, 16, kBlack);
  p.Fill(20, 15, 28, 16, kBlack);
}

Picture Target() {
  Picture p(32);
  p.Ring(15.5, 15.5, 9, 3, kWhite);
  p.Ring(15.5, 15.5, 9, 1.2, kBlack);
  CrossHair(p);
  return p;
}

// The line-of-sight cursors: the cross hair with a coloured marker at its centre.
Picture Sight(Rgb colour, bool blocked) {
  Picture p(32);
  CrossHair(p);
  p.Disc(15.5, 15.5, 4, kBlack);
  p.Disc(15.5, 15.5, 3, colour);
  if (blocked) {
    for (int i = -6; i <= 6; ++i) {
      p.Put(15 + i, 15 + i, kBlack);
      p.Put(15 + i, 15 - i, kBlack);
    }
  }
  return p;
}

Picture Place() {
  Picture p(32);
  // An arrow pointing down at the hot spot, over a small square.
  for (int y = 2; y < 12; ++y) p.Fill(13, y, 19, y + 1, kBlack);
  for (int i = 0; i < 6; ++i) p.Fill(10 + i, 11 + i, 22 - i, 12 + i, kBlack);
  p.Fill(14, 3, 18, 12, kWhite);
  p.Fill(8, 20, 24, 22, kBlack);
  p.Fill(8, 20, 10, 28, kBlack);
  p.Fill(22, 20, 24, 28, kBlack);
  p.Fill(8, 26, 24, 28, kBlack);
  return p;
}

Picture Hand() {
  Picture p(32);
  // An open hand: four fingers and a thumb over a palm.
  for (int f = 0; f < 4; ++f) {
    p.Fill(9 + 4 * f, 4 + (f == 0 || f == 3 ? 3 : 0), 12 + 4 * f, 18, kBlack);
    p.Fill(10 + 4 * f, 5 + (f == 0 || f == 3 ? 3 : 0), 11 + 4 * f, 18, kSkin);
  }
  p.Fill(5, 14, 9, 17, kBlack);
  p.Fill(6, 15, 9, 16, kSkin);
  p.Fill(8, 16, 25, 27, kBlack);
  p.Fill(9, 17, 24, 26, kSkin);
  return p;
}

Picture WaitForUser() {
  Picture p(32);
  // A mouse with its left button lit: the game waits for a click.
  p.Fill(8, 4, 24, 28, kBlack);
  p.Fill(9, 5, 23, 27, kWhite);
  p.Fill(9, 5, 16, 13, kGreen);
  p.Fill(16, 5, 17, 13, kBlack);
  p.Fill(9, 13, 23, 14, kBlack);
  return p;
}

Picture ProgramIcon(int n) {
  Picture p(n);
  const double s = n / 32.0;
  p.Fill(0, 0, n, n, kOlive);
  // A tank seen from the side: tracks, hull, turret and gun.
  p.Fill(int(4 * s), int(20 * s), int(28 * s), int(26 * s), kBlack);
  p.Fill(int(6 * s), int(15 * s), int(26 * s), int(20 * s), kTan);
  p.Fill(int(10 * s), int(10 * s), int(20 * s), int(15 * s), kTan);
  p.Fill(int(20 * s), int(11 * s), int(30 * s), int(13 * s), kBlack);
  for (int x = 0; x < n; ++x) {
    p.Put(x, 0, kBlack);
    p.Put(x, n - 1, kBlack);
    p.Put(0, x, kBlack);
    p.Put(n - 1, x, kBlack);
  }
  return p;
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

// 24-bit bottom-up bitmap: the picture above its mask.
std::vector<uint8_t> CursorBitmap(const Picture& p) {
  const int width = p.size, height = 2 * p.size;
  const int stride = (width * 3 + 3) & ~3;
  std::vector<uint8_t> o;
  o.push_back('B');
  o.push_back('M');
  Put32(o, uint32_t(54 + stride * height));
  Put32(o, 0);
  Put32(o, 54);
  Put32(o, 40);
  Put32(o, uint32_t(width));
  Put32(o, uint32_t(height));
  Put16(o, 1);
  Put16(o, 24);
  Put32(o, 0);
  Put32(o, uint32_t(stride * height));
  Put32(o, 2835);
  Put32(o, 2835);
  Put32(o, 0);
  Put32(o, 0);
  for (int row = height - 1; row >= 0; --row) {
    int written = 0;
    for (int x = 0; x < width; ++x) {
      Rgb c;
      if (row < p.size) {
        c = p.pixels[size_t(row * p.size + x)];
      } else {
        c = p.shown[size_t((row - p.size) * p.size + x)] ? kBlack : kWhite;
      }
      o.push_back(c.b);
      o.push_back(c.g);
      o.push_back(c.r);
      written += 3;
    }
    for (; written < stride; ++written) o.push_back(0);
  }
  return o;
}

// An icon file of one 32-bit image with its AND mask.
std::vector<uint8_t> IconFile(const Picture& p) {
  const int n = p.size;
  const int maskStride = ((n + 31) / 32) * 4;
  const uint32_t imageSize = uint32_t(40 + n * n * 4 + maskStride * n);
  std::vector<uint8_t> o;
  Put16(o, 0);
  Put16(o, 1);
  Put16(o, 1);
  o.push_back(uint8_t(n));
  o.push_back(uint8_t(n));
  o.push_back(0);
  o.push_back(0);
  Put16(o, 1);
  Put16(o, 32);
  Put32(o, imageSize);
  Put32(o, 6 + 16);
  Put32(o, 40);
  Put32(o, uint32_t(n));
  Put32(o, uint32_t(2 * n));
  Put16(o, 1);
  Put16(o, 32);
  Put32(o, 0);
  Put32(o, uint32_t(n * n * 4 + maskStride * n));
  Put32(o, 0);
  Put32(o, 0);
  Put32(o, 0);
  Put32(o, 0);
  for (int row = n - 1; row >= 0; --row) {
    for (int x = 0; x < n; ++x) {
      const Rgb c = p.pixels[size_t(row * n + x)];
      o.push_back(c.b);
      o.push_back(c.g);
      o.push_back(c.r);
      o.push_back(255);
    }
  }
  for (int row = 0; row < n; ++row) {
    for (int i = 0; i < maskStride; ++i) o.push_back(0);  // every pixel opaque
  }
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: korvan_cursorgen <output folder>\n");
    return 2;
  }
  const std::string dir = argv[1];
  struct Cursor {
    int id;
    std::function<Picture()> draw;
  } cursors[] = {
      {11775, Hand},
      {11776, [] { return Sight(kGreen, false); }},
      {11777, [] { return Sight(kRed, true); }},
      {11778, [] { return Sight(kYellow, false); }},
      {11779, Place},
      {11780, Target},
      {16403, WaitForUser},
  };
  std::string rc =
      "// Generated by the cursor generator. Do not edit.\n"
      "128 ICON \"program.ico\"\n1 ICON \"program_small.ico\"\n";
  for (const Cursor& c : cursors) {
    const std::string name = "cursor_" + std::to_string(c.id) + ".bmp";
    if (!WriteFile(dir + "/" + name, CursorBitmap(c.draw()))) {
      std::fprintf(stderr, "cursorgen: cannot write %s\n", name.c_str());
      return 1;
    }
    rc += std::to_string(c.id) + " BITMAP \"" + name + "\"\n";
  }
  if (!WriteFile(dir + "/program.ico", IconFile(ProgramIcon(32))) ||
      !WriteFile(dir + "/program_small.ico", IconFile(ProgramIcon(16))) ||
      !WriteFile(dir + "/cursors.rc", std::vector<uint8_t>(rc.begin(), rc.end()))) {
    std::fprintf(stderr, "cursorgen: cannot write the icons or the script\n");
    return 1;
  }
  return 0;
}
