// Build-time generator of the map editor's own resources and guide:
//   sprites.bmp       bitmap 24965: the no-go digit pictures, the check-box pictures of the tool
//                     windows, the scroll-bar buttons of the dialogs' lists and the black block
//                     of the status strip's corner;
//   icon128.ico, icon1.ico, cursor11776.cur;
//   128.wav, 18999.wav, 22057.wav (the sounds the game's module does not have);
//   the guide PDF, at the path given.
// Usage: korvan_mapeditor_assets <output folder> <guide path>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "../le_out.h"
#include "guide_pdf.h"

namespace {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
};

// Pixels are stored row by row from the top. All drawing goes through Set, and the right and
// bottom bounds of Fill and Frame are exclusive.
struct Picture {
  int width, height;
  std::vector<Rgb> pixels;
  Picture(int w, int h, Rgb fill) : width(w), height(h), pixels(std::size_t(w) * h, fill) {}
  void Set(int x, int y, Rgb c) {
    // Points outside the picture are dropped, so shapes may overlap its edges.
    if (x >= 0 && y >= 0 && x < width && y < height) pixels[std::size_t(y) * width + x] = c;
  }
  void Fill(int l, int t, int r, int b, Rgb c) {
    for (int y = t; y < b; ++y)
      for (int x = l; x < r; ++x) Set(x, y, c);
  }
  // The border is one pixel wide and lies inside the bounds: for 0, 0, 15, 15 it colours rows and
  // columns 0 and 14.
  void Frame(int l, int t, int r, int b, Rgb c) {
    for (int x = l; x < r; ++x) Set(x, t, c), Set(x, b - 1, c);
    for (int y = t; y < b; ++y) Set(l, y, c), Set(r - 1, y, c);
  }
};

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  // A short write and a failed close both count as failure, since buffered bytes may reach the
  // disk only at the close.
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

// A 24-bit bottom-up BMP file.
std::vector<std::uint8_t> Bmp(const Picture& p) {
  // Bitmap rows are padded to a multiple of four bytes: the 683-pixel sheet has 2049 bytes of
  // colour in a row and a stride of 2052.
  const int stride = (p.width * 3 + 3) & ~3;
  std::vector<std::uint8_t> out;
  out.push_back('B');
  out.push_back('M');
  // The pixels start at byte 54, after the 14-byte file header and the 40-byte information header.
  Put32(out, std::uint32_t(54 + stride * p.height));
  Put32(out, 0);
  Put32(out, 54);
  Put32(out, 40);
  Put32(out, std::uint32_t(p.width));
  Put32(out, std::uint32_t(p.height));
  Put16(out, 1);
  Put16(out, 24);
  // Six zero words complete the information header: no compression, then image size, resolution
  // and palette counts, which may be zero in an uncompressed 24-bit bitmap.
  for (int i = 0; i < 6; ++i) Put32(out, 0);
  // A positive height means the bottom row is stored first.
  for (int y = p.height - 1; y >= 0; --y) {
    for (int x = 0; x < p.width; ++x) {
      const Rgb& c = p.pixels[std::size_t(y) * p.width + x];
      out.push_back(c.b);
      out.push_back(c.g);
      out.push_back(c.r);
    }
    for (int pad = p.width * 3; pad < stride; ++pad) out.push_back(0);
  }
  return out;
}

// An icon or cursor file of one 32 x 32 picture; `cursor` writes the hot spot.
std::vector<std::uint8_t> IconFile(const Picture& p, const std::vector<bool>& transparent,
                                   bool cursor, int hotX, int hotY) {
  // The image is built before the directory because the directory entry holds its size. Both the
  // picture and the transparency list must be 32 x 32, as the indexes below assume.
  std::vector<std::uint8_t> image;
  Put32(image, 40);
  Put32(image, 32);
  Put32(image, 64);  // colour and mask
  Put16(image, 1);
  Put16(image, 32);
  for (int i = 0; i < 6; ++i) Put32(image, 0);
  for (int y = 31; y >= 0; --y)
    for (int x = 0; x < 32; ++x) {
      const Rgb& c = p.pixels[std::size_t(y) * 32 + x];
      const bool clear = transparent[std::size_t(y) * 32 + x];
      image.push_back(c.b);
      image.push_back(c.g);
      image.push_back(c.r);
      // Transparency is written twice, as alpha here and as the one-bit mask below; both come from
      // the same list, so they agree.
      image.push_back(clear ? 0 : 255);
    }
  for (int y = 31; y >= 0; --y)
    for (int byte = 0; byte < 4; ++byte) {
      // The leftmost pixel of each eight goes into the highest bit. A row of 32 pixels fills
      // exactly four bytes, so the mask needs no padding.
      std::uint8_t bits = 0;
      for (int bit = 0; bit < 8; ++bit)
        if (transparent[std::size_t(y) * 32 + byte * 8 + bit]) bits |= std::uint8_t(0x80 >> bit);
      image.push_back(bits);
    }
  std::vector<std::uint8_t> out;
  Put16(out, 0);
  Put16(out, cursor ? 2 : 1);
  Put16(out, 1);
  out.push_back(32);
  out.push_back(32);
  out.push_back(0);
  out.push_back(0);
  // These two words mean different things by file type: a cursor has its hot spot here, an icon
  // its planes and bits per pixel. The hot spot arguments are therefore ignored for an icon.
  Put16(out, std::uint16_t(cursor ? hotX : 1));
  Put16(out, std::uint16_t(cursor ? hotY : 32));
  Put32(out, std::uint32_t(image.size()));
  // The image follows the 6-byte header and the single 16-byte directory entry.
  Put32(out, 22);
  out.insert(out.end(), image.begin(), image.end());
  return out;
}

// Digits of 5 x 7 dots, rows top to bottom, bit 4 the left dot.
constexpr std::uint8_t kDigits[3][7] = {{0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},
                                        {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F},
                                        {0x0E, 0x11, 0x01, 0x06, 0x01, 0x11, 0x0E}};

// The digit argument is an index into kDigits, 0 to 2, not the number shown. The dots take columns
// 3 to 7 and rows 1 to 7 of the 10 x 10 black cell.
void DrawDigitCell(Picture& p, int left, int top, int digit) {
  p.Fill(left, top, left + 10, top + 10, {0, 0, 0});
  for (int row = 0; row < 7; ++row)
    for (int col = 0; col < 5; ++col)
      if (kDigits[digit][row] & (0x10 >> col))
        p.Set(left + 3 + col, top + 1 + row, {255, 255, 255});
}

// An 18 x 14 check box: raised or sunken, with or without a red tick.
void DrawCheckBox(Picture& p, int left, int top, bool sunken, bool tick) {
  const Rgb light = {238, 238, 238}, dark = {85, 85, 85}, face = {192, 192, 192};
  p.Fill(left, top, left + 18, top + 14, face);
  // The light falls from the top left, so swapping the two edge colours turns a raised box into a
  // sunken one.
  const Rgb tl = sunken ? dark : light, br = sunken ? light : dark;
  for (int x = left; x < left + 18; ++x) p.Set(x, top, tl), p.Set(x, top + 13, br);
  for (int y = top; y < top + 14; ++y) p.Set(left, y, tl), p.Set(left + 17, y, br);
  // The frame is drawn over the rim of the white square, which leaves 6 x 6 white pixels for the
  // tick.
  p.Fill(left + 5, top + 3, left + 13, top + 11, {255, 255, 255});
  p.Frame(left + 5, top + 3, left + 13, top + 11, {17, 17, 17});
  if (tick)
    for (int i = 0; i < 3; ++i) {
      // The first point runs down the short leg, (6,7) to (8,9) from the box's corner. The other
      // two climb the long leg two rows per column, the third filling the row the second skips:
      // (9,7) with (9,8), then (10,5) with (10,6).
      p.Set(left + 6 + i, top + 7 + i, {255, 0, 0});
      p.Set(left + 8 + i, top + 9 - i * 2, {255, 0, 0});
      p.Set(left + 9 + i, top + 8 - i * 2, {255, 0, 0});
    }
}

// A 15 x 15 scroll-bar button of the dialogs' lists, raised or (held) sunken, in the look of the
// check boxes: an up or down arrowhead of five rows, or (neither) the thumb's two grip lines.
enum class Mark { kUp, kDown, kGrip };
void DrawListButton(Picture& p, int left, int top, bool pressed, Mark mark) {
  const Rgb light = {238, 238, 238}, dark = {85, 85, 85}, face = {192, 192, 192};
  const Rgb ink = {17, 17, 17};
  p.Fill(left, top, left + 15, top + 15, face);
  // The dark outline takes the outermost pixels, so the bevel below runs one pixel further in, at
  // 1 and 13.
  p.Frame(left, top, left + 15, top + 15, ink);
  const Rgb tl = pressed ? dark : light, br = pressed ? light : dark;
  for (int x = left + 1; x < left + 14; ++x) p.Set(x, top + 1, tl), p.Set(x, top + 13, br);
  for (int y = top + 1; y < top + 14; ++y) p.Set(left + 1, y, tl), p.Set(left + 13, y, br);
  const int shift = pressed ? 1 : 0;  // a held button's mark sinks with it
  if (mark == Mark::kGrip) {
    // A dark row over a light one reads as a groove. The grip does not use the shift; the sheet
    // asks for it only in the raised state.
    for (int y : {top + 5, top + 8}) {
      p.Fill(left + 4, y, left + 11, y + 1, dark);
      p.Fill(left + 4, y + 1, left + 11, y + 2, light);
    }
    return;
  }
  for (int row = 0; row < 5; ++row) {
    // The half width grows from 0 to 4 for an up arrow and shrinks from 4 to 0 for a down arrow,
    // giving rows of 1, 3, 5, 7 and 9 pixels, or the reverse, centred on column 7 of the button.
    const int half = mark == Mark::kUp ? row : 4 - row;
    const int y = top + 5 + row + shift;
    p.Fill(left + 7 - half + shift, y, left + 8 + half + shift, y + 1, ink);
  }
}

// Each picture has a fixed place on the sheet, and whatever copies from it must use the same
// coordinates. The digit cells are 10 wide and 11 apart, which leaves a background column between
// them.
Picture SpriteSheet() {
  Picture p(683, 595, {230, 230, 222});
  DrawDigitCell(p, 54, 289, 0);
  DrawDigitCell(p, 65, 289, 1);
  DrawDigitCell(p, 76, 289, 2);
  // The boxes are 14 rows tall but their tops are 13 apart, so each pair shares row 238. The lower
  // box is drawn second and its top edge is what remains there; the order of the calls matters.
  DrawCheckBox(p, 344, 225, false, false);
  DrawCheckBox(p, 344, 238, true, true);
  DrawCheckBox(p, 325, 225, false, true);
  DrawCheckBox(p, 325, 238, true, false);
  // Where the list of a dialog copies its scroll bar from (the open and new map dialogs).
  DrawListButton(p, 74, 199, false, Mark::kUp);
  DrawListButton(p, 74, 215, false, Mark::kGrip);
  DrawListButton(p, 74, 231, false, Mark::kDown);
  DrawListButton(p, 90, 199, true, Mark::kUp);
  DrawListButton(p, 90, 231, true, Mark::kDown);
  p.Fill(642, 558, 660, 594, {0, 0, 0});
  return p;
}

// The program's icon: a map sheet with grid lines and a red marker.
void Icon(Picture* p, std::vector<bool>* clear) {
  *p = Picture(32, 32, {0, 0, 0});
  // Everything starts transparent and only the pixels of the map sheet are made opaque below.
  clear->assign(32 * 32, true);
  for (int y = 3; y < 29; ++y)
    for (int x = 2; x < 30; ++x) {
      (*clear)[std::size_t(y) * 32 + x] = false;
      // The edge is tested before the grid, so the outline wins where they meet. Grid lines fall
      // every seven pixels from the left and top edges: columns 9, 16 and 23, rows 10, 17 and 24.
      const bool edge = x == 2 || x == 29 || y == 3 || y == 28;
      const bool grid = (x - 2) % 7 == 0 || (y - 3) % 7 == 0;
      Rgb ground = y > 18 ? Rgb{102, 204, 102} : Rgb{204, 230, 160};
      p->Set(x, y, edge ? Rgb{17, 17, 17} : grid ? Rgb{85, 85, 85} : ground);
    }
  // The marker is painted last to cover the grid, and lies wholly within the opaque sheet, so the
  // transparency list needs no change.
  p->Fill(18, 9, 24, 15, {255, 0, 0});
}

// Cursor 11776: a cross hair with a white outline, hot spot in the middle.
void CrossCursor(Picture* p, std::vector<bool>* clear) {
  *p = Picture(32, 32, {0, 0, 0});
  clear->assign(32 * 32, true);
  // Each step paints a three-pixel slice across both arms, black in the middle and white on either
  // side. The arms run from 4 to 28, twelve pixels each way from the centre at 16.
  for (int i = 4; i < 29; ++i)
    for (int d = -1; d <= 1; ++d) {
      const Rgb c = d == 0 ? Rgb{0, 0, 0} : Rgb{255, 255, 255};
      p->Set(i, 16 + d, c);
      p->Set(16 + d, i, c);
      (*clear)[std::size_t(16 + d) * 32 + i] = false;
      (*clear)[std::size_t(i) * 32 + 16 + d] = false;
    }
  // Near the centre the white outline of one arm overwrites the black of the other, as at (15,
  // 16), so the black lines are drawn again over the finished outlines.
  for (int i = 4; i < 29; ++i) p->Set(i, 16, {0, 0, 0}), p->Set(16, i, {0, 0, 0});
}

// A 16-bit mono WAVE file of the samples (-1..1) at 22050 Hz.
std::vector<std::uint8_t> Wave(const std::vector<double>& s) {
  std::vector<std::uint8_t> out;
  // A chunk tag is exactly four characters; the string's terminator is left out.
  auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
  tag("RIFF");
  // The size counts what follows this word: 4 bytes for the WAVE tag, 24 for the format chunk, 8
  // for the data chunk's header, then two bytes per sample.
  Put32(out, std::uint32_t(36 + 2 * s.size()));
  tag("WAVE");
  tag("fmt ");
  Put32(out, 16);
  Put16(out, 1);
  Put16(out, 1);
  Put32(out, 22050);
  // Bytes per second: 22050 samples of two bytes each. It must change together with the rate above
  // and the sample width below.
  Put32(out, 44100);
  Put16(out, 2);
  Put16(out, 16);
  tag("data");
  Put32(out, std::uint32_t(2 * s.size()));
  // Samples are clamped before scaling, so none can overflow 16 bits: 0.5 becomes 16000 and
  // anything above 1 becomes 32000. Negative values pass through the signed type to keep their
  // two's complement bits.
  for (double v : s)
    Put16(out, std::uint16_t(std::int16_t(std::lround(std::fmax(-1, std::fmin(1, v)) * 32000))));
  return out;
}

std::vector<double> Tone(double seconds, double freq, double decay, double volume) {
  std::vector<double> s(std::size_t(seconds * 22050));
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = double(i) / 22050;
    s[i] = volume * std::sin(2 * 3.14159265358979 * freq * t) * std::exp(-t * decay);
  }
  return s;
}

std::vector<std::vector<GuideLine>> GuidePages() {
  auto h = [](const char* t) { return GuideLine{t, 14, true}; };
  auto l = [](const char* t) { return GuideLine{t, 11, false}; };
  return {
      {GuideLine{"Korvan Map Tool - User Guide", 20, true},
       l(""),
       l("The map tool makes and edits the terrain maps the game is played on. A map is two files"),
       l("side by side in one folder: the map picture and the grid file with the terrain of each"),
       l("10 x 10 pixel cell. One pixel stands for 10 metres on the ground."),
       l(""),
       h("Naming the files"),
       l("Picture:   'Map' + three digits + 'c.bmp', for example Map101c.bmp"),
       l("Grid file: 'Map' + three digits + 'c.dat', for example Map101c.dat"),
       l("The three digits are the map's ID number, 100 to 999."),
       l(""),
       h("Picture sizes"),
       l("Width 450 to 3100 pixels, height 220 to 3100 pixels. The picture is prepared in any"),
       l("paint program and saved as a Windows bitmap."),
       l(""),
       h("File menu"),
       l("New Map (Ctrl+N): choose a picture; the map gets the ID from its name. Give the map"),
       l("version (100 to 999) and the UTM easting and northing (0 to 99) of its bottom-left"),
       l("corner. All cells start as clear ground."),
       l("Open Map (Ctrl+O): choose a grid file; its picture must lie in the same folder."),
       l("Save Map (Ctrl+S): writes the grid file. The previous file is kept as its backup, the"),
       l("grid file's name with '_old' added (Map101c.dat_old), as long as the ID is unchanged."),
       l("A map saved under a new ID is written as a new file beside the old one."),
       l("Quit (Ctrl+Q): asks to save unsaved work first."),
       l(""),
       h("Edit menu"),
       l("Terrain... (Ctrl+T) and Move Cost... (Ctrl+M): the two editing modes, each with a tool"),
       l("window; click cells in the map to change them."),
       l("Map Version Number, Map UTM Coordinates, Map ID Number: the header values.")},
      {h("View menu"), l("Redraw Map (Ctrl+R): draws the map again."),
       l("Show UTM Grid: grid lines 1 km apart. Show UTM Coordinates: the lines with numbers."),
       l("Terrain Analysis (F8): the map drawn from its terrain cells: grey shades for the "
         "terrain"),
       l("classes, blue water, white roads, green woods, dark red towns, brown outlines on high"),
       l("ground, the digits 1, 2 and 3 for no-go cells."),
       l("Terrain Under Cursor (F9): the status strip shows the grid reference and the terrain"),
       l("of the cell under the mouse."), l(""), h("Keys"),
       l("Arrow keys and the mouse wheel scroll the map; the scroll bars do too."),
       l("Drag the box at the bottom-right corner to resize the window."),
       l("Alt-click the top edge of the map to move the window with an outline."),
       l("In a dialog, Return chooses the red-framed button; type numbers into the red field.")}};
}

}  // namespace

// Writes every output in turn and stops at the first failure, because each later step runs only
// while ok holds; files already written stay. The output folder must exist, as opening a file does
// not create it. The exit code is 2 for wrong arguments and 1 for a failed write.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: korvan_mapeditor_assets <output folder> <guide path>\n");
    return 2;
  }
  const std::string dir = argv[1];
  bool ok = WriteFile(dir + "/sprites.bmp", Bmp(SpriteSheet()));
  // The picture and its transparency list are reused: Icon and CrossCursor each replace both
  // completely.
  Picture picture(32, 32, {});
  std::vector<bool> clear;
  Icon(&picture, &clear);
  ok = ok && WriteFile(dir + "/icon128.ico", IconFile(picture, clear, false, 0, 0));
  // Both icon files hold the same image, as the picture is unchanged between the two calls.
  ok = ok && WriteFile(dir + "/icon1.ico", IconFile(picture, clear, false, 0, 0));
  CrossCursor(&picture, &clear);
  // The hot spot must match the crossing point of the arms drawn by CrossCursor.
  ok = ok && WriteFile(dir + "/cursor11776.cur", IconFile(picture, clear, true, 16, 16));
  ok = ok && WriteFile(dir + "/128.wav", Wave(Tone(0.03, 1800, 120, 0.5)));
  ok = ok && WriteFile(dir + "/18999.wav", Wave(Tone(0.25, 523, 8, 0.4)));
  ok = ok && WriteFile(dir + "/22057.wav", Wave(Tone(0.4, 330, 5, 0.4)));
  // The guide goes to its own path, which need not lie in the output folder.
  ok = ok && WriteGuidePdf(argv[2], GuidePages());
  if (!ok) {
    std::fprintf(stderr, "korvan_mapeditor_assets: cannot write into %s\n", dir.c_str());
    return 1;
  }
  return 0;
}
