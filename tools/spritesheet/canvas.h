// An 8-bit picture over the program palette for the sprite-sheet generator: cells are drawn in
// palette colours (the nearest entry of the table is taken).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using std::size_t;

struct Rgb {
  uint8_t r, g, b;
};

class Canvas {
 public:
  Canvas(int width, int height, std::vector<Rgb> palette)
      : width_(width),
        height_(height),
        palette_(std::move(palette)),
        pixels_(size_t(width) * size_t(height), 0) {}

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<Rgb>& palette() const { return palette_; }
  // Row-major, top row first.
  const std::vector<uint8_t>& pixels() const { return pixels_; }

  // The palette entry nearest to the colour.
  uint8_t Index(Rgb c) const;
  void PutIndex(int x, int y, uint8_t index);
  void Put(int x, int y, Rgb c) { PutIndex(x, y, Index(c)); }
  Rgb At(int x, int y) const;
  // Rectangles exclude their right and bottom edges.
  void Fill(int left, int top, int right, int bottom, Rgb c);
  void Frame(int left, int top, int right, int bottom, Rgb c);
  // Copies the area dy pixels further down with its colours washed out to pale greys (the
  // ground colour stays): the dimmed copy of a dialog picture.
  void CopyDimmed(int left, int top, int right, int bottom, int dy, Rgb ground);

 private:
  int width_;
  int height_;
  std::vector<Rgb> palette_;
  std::vector<uint8_t> pixels_;
};

// Writes the canvas as a bottom-up bitmap file of 8 bits a pixel over its palette, or of 1 bit
// a pixel (index 0 clear, any other set) over the palette's first two colours.
bool WriteBitmap(const std::string& path, const Canvas& canvas, int bits);

// Draws the pictures of dialogs and lists: scroll-bar arrows and thumb, check boxes, round and
// colour buttons with their pressed states and dimmed copies.
void DrawDialogCells(Canvas& canvas);
// Draws the status bar's clock box, its right end and the network status lamps.
void DrawStatusCells(Canvas& canvas);
// Draws the check cells of the Preferences dialog.
void DrawPreferenceCells(Canvas& canvas);
// Draws the Game Replay window's buttons and their pressed states.
void DrawReplayCells(Canvas& canvas);
// Draws the unit orders window's icons, posture pictures, range track and state pictures.
void DrawOrderCells(Canvas& canvas);
void DrawPriorityCells(Canvas& canvas);
