#include "mapeditor/map_tool_drawing.h"

#include "mapeditor/map_tool_shell.h"
#include "platform/blit.h"
#include "platform/bmp.h"
#include "platform/text.h"
#include "platform/window.h"
#include "shell/main_window.h"
#include "toolbox/port_drawing.h"
#include "toolbox/resources.h"
#include "toolbox/sounds.h"

namespace maptool {

PortRecord* g_mapToolSprites = nullptr;

namespace {

pf::DrawContext* Dc() {
  return g_currentPort ? g_currentPort->dc : nullptr;
}

// Puts a new solid pen in the port, as the editor's pens carry no remembered width.
void SelectSolidPen(int width) {
  pf::DrawContext* dc = Dc();
  if (!dc) return;
  dc->pen = pf::Pen{pf::PenStyle::kSolid, g_currentPort->foreColor, width < 1 ? 1 : width};
}

}  // namespace

void MapToolSetPortFont(int fontId, int size, int style) {
  PortRecord* port = g_currentPort;
  if (!port || !port->dc) return;
  // Back to the port's own font first; a font made here before is freed.
  const pf::Font* old = SelectFont(port->dc, port->initialFont);
  if (old != port->initialFont) DeleteGdiObject(const_cast<pf::Font*>(old));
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
    port->dc->surface = port->offscreenBitmap;
    g_mapToolSprites = port;
  }
  if (g_mainWindow && g_mainWindow->window)
    pf::InvalidateRect(g_mainWindow->window, nullptr, false);
  return 0;
}

void MapToolFreeSpriteSheet() {
  DisposeOffscreen(g_mapToolSprites);
  g_mapToolSprites = nullptr;
}

void CopySurfaceRect(DeviceContext source, DeviceContext destination, PackedPoint sourcePoint,
                     const ShortRect& destRect, int, int) {
  if (!source || !destination) return;
  pf::Blit(*destination, ToPfRect(destRect), *source, {sourcePoint.h, sourcePoint.v},
           pf::RasterOp::kCopy);
}

void MapToolBlitSheetCell(DeviceContext destination, const ShortRect& cell, const ShortRect& dest) {
  if (!g_mapToolSprites || !destination) return;
  CopySurfaceRect(g_mapToolSprites->dc, destination, {cell.top, cell.left}, dest, 0, 0);
}

}  // namespace maptool
