/*
 * Holds one bitmap and a drawing context over it, made on demand and dropped together.
 */
#include "toolbox/ui/sprite_sheet.h"

#include "platform/ui/blit.h"
#include "toolbox/ui/port_drawing.h"

DeviceContext g_spriteSheetDC = nullptr;

namespace {

BitmapHandle g_spriteSheetBitmap = nullptr;

}  // namespace

bool LoadSpriteSheet() {
  if (g_spriteSheetDC) return true;
  g_spriteSheetBitmap = LoadProgramBitmap(kSpriteSheetId);
  // The context stays null, so the next call tries again.
  if (!g_spriteSheetBitmap) return false;
  g_spriteSheetDC = new pf::DrawContext(g_spriteSheetBitmap);
  return true;
}

void FreeSpriteSheet() {
  // The context refers to the bitmap, so it goes first.
  delete g_spriteSheetDC;
  g_spriteSheetDC = nullptr;
  DeleteGdiObject(g_spriteSheetBitmap);
  g_spriteSheetBitmap = nullptr;
}

void BlitSheetCell(PortRecord* port, const ShortRect& cell, const ShortRect& dest) {
  // Without a drawable port the sheet isn't even loaded.
  if (!port || !port->dc || !LoadSpriteSheet()) return;
  pf::Blit(*port->dc, ToPfRect(dest), *g_spriteSheetDC, {cell.left, cell.top}, pf::RasterOp::kCopy);
}
