/*
 * Drawing calls for the map editor that work on whichever port g_currentPort names, changing its
 * device context's pen, font and colours, so the caller must make the right port current first.
 * The sprite sheet is decoded once into an offscreen port, and its cells are then copied from
 * there to a destination context. Cursors take a separate path: their resource bytes are unpacked
 * into a colour image and a mask, which become the current custom cursor.
 */
#include "mapeditor/map_tool_drawing.h"

#include "mapeditor/map_tool_shell.h"
#include "mapeditor/map_view.h"
#include "platform/ui/blit.h"
#include "platform/ui/bmp.h"
#include "platform/ui/cursor.h"
#include "platform/ui/text.h"
#include "platform/ui/window.h"
#include "toolbox/resources.h"
#include "toolbox/ui/main_window_state.h"
#include "toolbox/ui/port_drawing.h"
#include "toolbox/ui/sounds.h"

namespace maptool {

// Null until a load has fully succeeded and again after MapToolFreeSpriteSheet, which releases the
// port.
PortRecord* g_mapToolSprites = nullptr;

namespace {

pf::DrawContext* Dc() {
  return g_currentPort ? g_currentPort->dc : nullptr;
}

// Puts a new solid pen in the port, as the editor's pens carry no remembered width.
void SelectSolidPen(int width) {
  pf::DrawContext* dc = Dc();
  if (!dc) return;
  // The colour is read from the port at this moment, and MapToolForeColor goes back to width 1, so
  // a wider pen needs its MapToolPenSize call after the colour is set.
  dc->pen = pf::Pen{pf::PenStyle::kSolid, g_currentPort->foreColor, width < 1 ? 1 : width};
}

}  // namespace

void MapToolSetPortFont(int fontId, int size, int style) {
  PortRecord* port = g_currentPort;
  if (!port || !port->dc) return;
  // Back to the port's own font first; a font made here before is freed.
  const pf::Font* old = SelectFont(port->dc, port->initialFont);
  // The old font is freed only once it is no longer selected, and the port's initial font is never
  // freed here.
  if (old != port->initialFont) DeleteGdiObject(const_cast<pf::Font*>(old));
  // Size 10 is made as 11, while the port still records 10. If no font can be made, the initial
  // font stays selected.
  FontHandle font = MakeFont(nullptr, fontId, size == 10 ? 11 : size, style);
  if (!font) return;
  SelectFont(port->dc, font);
  port->fontId = fontId;
  port->fontSize = std::int16_t(size);
  port->fontStyle = style;
}

void MapToolPenSize(int width, int) {
  SelectSolidPen(width);
}

void MapToolForeColor(pf::ColorRef color) {
  if (!g_currentPort) return;
  g_currentPort->foreColor = color;
  SelectSolidPen(1);
}

void MapToolDrawLineTo(int x, int y) {
  pf::DrawContext* dc = Dc();
  if (!dc) return;
  pf::LineTo(*dc, x, y);
  // This short diagonal starts on the end point, to cover that pixel should the first line stop
  // short of it. The position then returns to (x, y), so a following call continues from there: a
  // line to (5, 0) adds one towards (6, 1) and ends at (5, 0).
  pf::LineTo(*dc, x + 1, y + 1);
  pf::MoveTo(*dc, x, y);
}

void MapToolGetPenState(PenState*) {}

void MapToolSetPenState(const PenState&) {}

void MapToolClipRect(const ShortRect&) {}

void MapToolDrawTextBox(const char* text, int, const ShortRect& r, int justification) {
  pf::DrawContext* dc = Dc();
  if (!dc) return;
  pf::ColorRef back = dc->backColor;
  // The port's background colour is lent to the context for this text only and put back below.
  dc->backColor = g_currentPort->backColor;
  pf::Justify justify = justification == 1    ? pf::Justify::kCenter
                        : justification == -1 ? pf::Justify::kRight
                                              : pf::Justify::kLeft;
  pf::DrawWrappedText(*dc, text ? text : "", ToPfRect(r), justify, 4);
  dc->backColor = back;
}

void MapToolClickSound() {
  PlayResourceSound(MAP_SOUND_CLICK);
}

// Returns 0 on success and 1 on failure. A failure leaves the global null, so a later call tries
// again; once loaded, a call only invalidates the map.
int MapToolLoadSpriteSheet() {
  if (!g_mapToolSprites) {
    ResourceData data = LoadProgramResource(pf::kResourceBitmap, MAP_TOOL_SPRITE_SHEET);
    if (!data) return 1;
    pf::BmpImage image;
    std::string error;
    if (!pf::DecodeBmpResource({data.data, data.size}, &image, &error)) return 1;
    ShortRect bounds;
    MakeRect(&bounds, 0, 0, image.surface.width, image.surface.height);
    PortRecord* port = nullptr;
    if (NewOffscreen(&port, 32, bounds) != 0) return 1;
    *port->offscreenBitmap = std::move(image.surface);
    // The context must draw from the bitmap that now holds the decoded pixels.
    port->dc->surface = port->offscreenBitmap;
    g_mapToolSprites = port;
  }
  MapToolInvalidateMap();
  return 0;
}

void MapToolFreeSpriteSheet() {
  DisposeOffscreen(g_mapToolSprites);
  g_mapToolSprites = nullptr;
}

namespace {

constexpr int kResourceCursor = 1;
constexpr int kResourceGroupCursor = 12;

// Builds the value byte by byte, lowest first, so the data needs no alignment.
std::uint32_t U32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}
std::uint16_t U16(const std::uint8_t* p) {
  return std::uint16_t(p[0] | p[1] << 8);
}

}  // namespace

// Writes the shape only on success, after every size has been checked against the data. Only the
// first entry of the group is used.
bool DecodeCursorResource(const pf::PeModule* module, int id, pf::CursorShape* out) {
  if (!module) return false;
  // The group: a 6-byte head with the count, then 14-byte entries ending with the picture's id.
  const pf::ResourceData group = module->Find(kResourceGroupCursor, id);
  if (!group || group.size < 6 + 14 || U16(group.data + 4) < 1) return false;
  const pf::ResourceData cursor = module->Find(kResourceCursor, U16(group.data + 6 + 12));
  // The picture: the hot spot, a 40-byte bitmap header, the colours bottom-up, then the mask.
  if (!cursor || cursor.size < 4 + 40) return false;
  const std::uint8_t* d = cursor.data;
  const int hotX = U16(d), hotY = U16(d + 2);
  const std::uint8_t* header = d + 4;
  const int width = int(U32(header + 4));
  // The stored height counts the colour rows and the mask rows together, so 64 means a cursor 32
  // high. A negative height is refused below.
  const int height = int(std::int32_t(U32(header + 8))) / 2;
  const int bits = U16(header + 14);
  if (U32(header) != 40 || bits != 32 || width <= 0 || height <= 0 || width > 256 || height > 256)
    return false;
  const std::size_t colours = std::size_t(width) * std::size_t(height) * 4;
  // Mask rows are one bit a pixel, padded to 4 bytes: width 32 takes 4 bytes, width 33 takes 8.
  const std::size_t maskStride = ((std::size_t(width) + 31) / 32) * 4;
  if (cursor.size < 4 + 40 + colours + maskStride * std::size_t(height)) return false;
  pf::Surface image(width, height), mask(width, height);
  const std::uint8_t* pixels = header + 40;
  const std::uint8_t* maskBits = pixels + colours;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Row 0 of the image is the last one stored. Each pixel is blue, green, red and a fourth
      // byte that is dropped.
      const std::uint8_t* p = pixels + (std::size_t(height - 1 - y) * width + x) * 4;
      image.At(x, y) = pf::Pixel(p[2]) << 16 | pf::Pixel(p[1]) << 8 | p[0];
      // The leftmost pixel is the highest bit: x = 10 tests 0x20 in the row's second byte.
      const bool clear =
          maskBits[std::size_t(height - 1 - y) * maskStride + x / 8] & (0x80 >> (x % 8));
      mask.At(x, y) = clear ? 0xFFFFFF : 0;
    }
  if (hotX >= width || hotY >= height) return false;
  *out = pf::MakeBitmapCursor(image, mask, {hotX, hotY});
  return true;
}

// Falls back to the arrow and returns 1 when the resource can't be decoded, so g_customCursor
// always gets a usable shape.
int MapToolSetCursorShape(int id) {
  pf::CursorShape shape;
  const bool found = DecodeCursorResource(g_programModule, id, &shape);
  g_customCursor = found ? shape : pf::ArrowCursor();
  pf::SetCursor(g_customCursor);
  return found ? 0 : 1;
}

void CopySurfaceRect(DeviceContext source, DeviceContext destination, PackedPoint sourcePoint,
                     const ShortRect& destRect, int, int) {
  if (!source || !destination) return;
  pf::Blit(*destination, ToPfRect(destRect), *source, {sourcePoint.h, sourcePoint.v},
           pf::RasterOp::kCopy);
}

// Only the cell's top left corner is used; the size copied comes from dest. Does nothing while the
// sheet isn't loaded.
void MapToolBlitSheetCell(DeviceContext destination, const ShortRect& cell, const ShortRect& dest) {
  if (!g_mapToolSprites || !destination) return;
  CopySurfaceRect(g_mapToolSprites->dc, destination, {cell.top, cell.left}, dest, 0, 0);
}

}  // namespace maptool
