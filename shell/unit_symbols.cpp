#include "shell/unit_symbols.h"

#include <algorithm>

#include "gamedata/situation_header.h"
#include "gamedata/unit_types.h"
#include "gamedata/units.h"
#include "orders/ordering_force.h"
#include "platform/ui/blit.h"
#include "setup/seat.h"
#include "shell/main_window.h"
#include "shell/map_object_sprites.h"
#include "gamedata/game_globals.h"
#include "shell/map_scrolling.h"
#include "toolbox/ui/port_font.h"
#include "toolbox/ui/sprite_sheet.h"
#include "shell/unit_symbol_sets.h"
#include "toolbox/colors.h"
#include "toolbox/ui/events.h"
#include "toolbox/ui/port_drawing.h"

namespace {

constexpr pf::Pixel kWhitePixel = 0xFFFFFF;

bool IsMarker(const UnitRecord* u) {
  return u->typeId >= 0 && u->typeId <= LAST_MARKER_KIND;
}

int SizeModeForGeometry() {
  // A size mode outside 1..3 is drawn as size 2, as the sheet loader plays it.
  return g_symbolSizeMode >= 1 && g_symbolSizeMode <= 3 ? g_symbolSizeMode : 2;
}

ShortRect Cell(int column, int row) {
  int top = row * g_symbolRowPitch;
  int left = column * g_symbolColumnPitch;
  return {std::int16_t(top), std::int16_t(left), std::int16_t(top + g_symbolHeight),
          std::int16_t(left + g_symbolWidth)};
}

int PostureRow(int posture) {
  switch (posture) {
    case POSTURE_HALTED:
      return 1;
    case POSTURE_DUG_IN:
      return 2;
    default:
      return 0;  // moving, and any other posture
  }
}

const UnitTypeRecord* SymbolType(const UnitRecord* u, bool* attachment) {
  *attachment = u->attachmentTypeId != 0;
  int index = *attachment ? u->attachmentTypeId - 1000 : u->typeIndex;
  if (!g_unitTypes || index < 1 || index > g_unitTypeCount) return nullptr;
  return &g_unitTypes[index];
}

int SizeMarkCode(const UnitRecord* u) {
  int elements = u->elements;
  int code;
  if (elements < 4) {
    code = elements - 1;
  } else {
    code = 2;
    int threshold = (u->classFlags & CLASS_INDIRECT_FIRE) ? 5 : 7;
    if (((u->flags2 & FLAGS2_SIZE_CLASS) >> 5) == 3 && elements >= threshold) code = 3;
  }
  return std::clamp(code, 0, 3);
}

// Copies the area of a context into a fresh surface of the rectangle's size; pixels the source
// does not have stay white (so a cell named beyond its sheet draws nothing).
pf::Surface Grab(const pf::DrawContext& src, const ShortRect& from, int w, int h) {
  pf::Surface out(w, h, kWhitePixel);
  pf::DrawContext dc(&out);
  pf::Blit(dc, {0, 0, w, h}, src, {from.left, from.top}, pf::RasterOp::kCopy);
  return out;
}

}  // namespace

void ComputeUnitSymbolRect(UnitRecord* unit, PackedPoint point) {
  if (!unit) return;
  if (IsMarker(unit)) {
    MarkerSymbolRect(unit->typeId, point, &unit->symbolRect);
    unit->frameRect = unit->symbolRect;
  } else {
    unit->symbolRect = {
        std::int16_t(point.v - g_symbolHalfUp), std::int16_t(point.h - g_symbolHalfLeft),
        std::int16_t(point.v + g_symbolHalfDown), std::int16_t(point.h + g_symbolHalfRight)};
    unit->frameRect = unit->symbolRect;
    GrowRect(&unit->frameRect, 2, 2);
  }
  UpdateOverlayRect(unit);
}

void ChooseUnitSymbolImage(UnitRecord* unit) {
  if (!unit) return;
  if (IsMarker(unit)) {
    MarkerSpriteRect(unit->typeId, &unit->symbolSourceCell);
    unit->sizeMarkCode = 0;
    unit->sizeMarkCell = {};
    UpdateOverlayRect(unit);
    return;
  }
  int code = 0;
  const ForceRecord* force = unit->force < FORCE_SLOTS ? &g_forces[unit->force] : &g_forces[0];
  if (g_symbolSizeMode == SYMBOL_SIZE_SMALL) {
    unit->symbolSourceCell = force->symbolColourCell;
  } else if (g_symbolInfoMode == SYMBOL_INFO_POSTURE) {
    unit->symbolSourceCell = Cell(unit->facing & 7, PostureRow(unit->posture));
  } else if (g_symbolInfoMode == SYMBOL_INFO_STATUS) {
    int column = 8;
    if (unit->force == g_orderingForce || g_umpireSeat) {
      bool checked = (unit->flags1 & FLAGS1_CHECKED) != 0;
      bool orders = unit->orderCount != 0;
      if (checked && !orders) column = 9;
      if (!checked && orders) column = 10;
      if (checked && orders) column = 11;
    }
    unit->symbolSourceCell = Cell(column, 0);
  } else {
    bool attachment = false;
    const UnitTypeRecord* type = SymbolType(unit, &attachment);
    int symbol = type ? type->symbolCodes[g_symbolStyle == 1 ? 0 : 1] : 0;
    int column = symbol / 1000;
    int row = symbol % 1000;
    if (g_symbolStyle == 1) {
      if (attachment) row += 1;
      int facing = unit->facing & 7;
      if (facing >= 1 && facing <= 3) column += 1;
      if (facing == 0 || facing == 4) column += unit->symbolFacingVariant;
    }
    unit->symbolSourceCell = Cell(column, row);
    code = SizeMarkCode(unit);
  }
  // Only the type symbols of sizes 2 and 3 carry the size-class mark.
  bool typeMode = g_symbolSizeMode != SYMBOL_SIZE_SMALL &&
                  g_symbolInfoMode != SYMBOL_INFO_POSTURE && g_symbolInfoMode != SYMBOL_INFO_STATUS;
  unit->sizeMarkCode = std::uint8_t(typeMode ? code : 0);
  if (!typeMode) unit->sizeMarkCell = {};
  UpdateOverlayRect(unit);
}

void UpdateOverlayRect(UnitRecord* unit) {
  if (!unit) return;
  if (IsMarker(unit)) {
    unit->sizeMarkRect = {};
    unit->sizeMarkCode = 0;
    return;
  }
  int code = unit->sizeMarkCode;
  if (code < 1 || code > 3 || SizeModeForGeometry() == SYMBOL_SIZE_SMALL) {
    unit->sizeMarkCell = {};
    unit->sizeMarkRect = {};
    return;
  }
  // Left, right, top, bottom offsets from the symbol's top-left, by code, for sizes 2 and 3.
  struct Offsets {
    int l, r, t, b;
  };
  static constexpr Offsets kMarks[2][3] = {
      {{6, 9, 2, 3}, {5, 10, 2, 3}, {7, 8, 2, 4}},
      {{7, 13, 2, 4}, {5, 15, 2, 4}, {9, 11, 2, 6}},
  };
  const Offsets& o = kMarks[SizeModeForGeometry() - 2][code - 1];
  int left = unit->symbolRect.left;
  int top = unit->symbolRect.top;
  unit->sizeMarkCell = g_sizeMarkCells[code - 1];
  unit->sizeMarkRect = {std::int16_t(top + o.t), std::int16_t(left + o.l), std::int16_t(top + o.b),
                        std::int16_t(left + o.r)};
}

void DrawUnitSymbol(DeviceContext dc, const UnitRecord* unit, const ShortRect& source,
                    const ShortRect& dest) {
  if (!dc || !unit) return;
  const int w = dest.right - dest.left;
  const int h = dest.bottom - dest.top;
  if (w <= 0 || h <= 0) return;
  if (IsMarker(unit)) {
    if (!LoadSpriteSheet()) return;
    pf::Blit(*dc, ToPfRect(dest), *g_spriteSheetDC, {source.left, source.top}, pf::RasterOp::kCopy);
    return;
  }
  if (!g_symbolSheetDC || !g_symbolMaskDC) return;
  const ForceRecord& force = g_forces[unit->force < FORCE_SLOTS ? unit->force : 0];
  pf::Surface back(w, h);
  {
    pf::DrawContext backDC(&back);
    pf::Blit(backDC, {0, 0, w, h}, *dc, {dest.left, dest.top}, pf::RasterOp::kCopy);
  }
  pf::Surface colour = Grab(*g_symbolSheetDC, force.symbolColourCell, w, h);
  pf::Surface mask = Grab(*g_symbolMaskDC, force.symbolMaskCell, w, h);
  pf::Surface mark;
  const bool marked = unit->sizeMarkCode != 0 && LoadSpriteSheet();
  if (marked) {
    mark = pf::Surface(w, h, kWhitePixel);
    pf::DrawContext markDC(&mark);
    ShortRect at = unit->sizeMarkRect;
    MoveRect(&at, -unit->symbolRect.left, -unit->symbolRect.top);
    pf::Blit(markDC, ToPfRect(at), *g_spriteSheetDC,
             {unit->sizeMarkCell.left, unit->sizeMarkCell.top}, pf::RasterOp::kCopy);
  }
  pf::Surface symbol = Grab(*g_symbolSheetDC, source, w, h);
  for (std::size_t i = 0; i < back.pixels.size(); ++i) {
    // Background XOR colour, AND mask, XOR colour: the colour where the mask is black.
    pf::Pixel p = ((back.pixels[i] ^ colour.pixels[i]) & mask.pixels[i]) ^ colour.pixels[i];
    if (marked) p &= mark.pixels[i];
    if ((symbol.pixels[i] & kWhitePixel) != kWhitePixel) p = symbol.pixels[i];
    back.pixels[i] = p & kWhitePixel;
  }
  pf::Blit(*dc, ToPfRect(dest), back, {0, 0}, pf::RasterOp::kCopy);
}

void DrawUnitOnMap(UnitRecord* unit) {
  if (!unit || !g_mainWindow || !g_mainWindowDC) return;
  if ((unit->flags2 & FLAGS2_VISIBLE) == 0) return;
  if (!PointInRect(unit->position, g_mainWindow->portRect)) return;
  DrawUnitSymbol(g_mainWindowDC, unit, unit->symbolSourceCell, unit->symbolRect);
}

void UpdateForceSymbols(int force) {
  if (force < 0 || force >= FORCE_SLOTS) return;
  for (UnitRecord* u = g_forces[force].units; u; u = u->next) {
    ComputeUnitSymbolRect(u, u->position);
    ChooseUnitSymbolImage(u);
  }
}

void SetSymbolInfoMode(int mode) {
  g_symbolInfoMode = std::int16_t(mode);
  for (int f = 1; f < FORCE_SLOTS; ++f) {
    for (UnitRecord* u = g_forces[f].units; u; u = u->next) ChooseUnitSymbolImage(u);
  }
}

void FlashUnitLetter(char letter, UnitRecord* unit, int ticks) {
  if (!unit) return;
  if (g_autoScroll) ScrollMapToPoint(unit->position);
  if (g_mainWindow) {
    PortRecord* saved = g_currentPort;
    SetCurrentPort(g_mainWindow);
    int font, size, style;
    GetPortFont(&font, &size, &style);
    SetPortFont(0, 12, 1);
    PackedPoint p = unit->position;
    ShortRect box = {std::int16_t(p.v - 7), std::int16_t(p.h - 7), std::int16_t(p.v + 8),
                     std::int16_t(p.h + 8)};
    EraseRect(box);
    MovePenTo(p.h - 4, p.v + 5);
    DrawChar(letter);
    FrameRectangle(box);
    SetPortFont(font, size, style);
    SetCurrentPort(saved);
  }
  Delay(std::max(ticks, 15), nullptr);
  DrawUnitOnMap(unit);
  ValidateMapRect(&unit->frameRect);
}

void InvalidateMapRect(const ShortRect* rect) {
  if (!g_mainWindow) return;
  InvalidatePortRect(g_mainWindow, rect);
}

void ValidateMapRect(const ShortRect* rect) {
  if (!g_mainWindow || !g_mainWindow->window) return;
  PortRecord* saved = g_currentPort;
  SetCurrentPort(g_mainWindow);
  ValidRect(rect);
  SetCurrentPort(saved);
}
