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

// A cell of a sheet a symbol is composed from, laid under the destination: the sheet pixel
// under device point (x, y). Points the sheet has no pixel for read white, so a cell named
// beyond its sheet draws nothing; a monochrome sheet reads black or white, as a transfer into a
// colour surface converts it.
class SheetCell {
 public:
  // The cell whose logical point (x, y) of the sheet's context lies under device point `at`.
  SheetCell(const pf::DrawContext* dc, int x, int y, pf::Point at)
      : s_(dc ? dc->surface : nullptr),
        dx_(dc ? x - dc->origin.x - at.x : 0),
        dy_(dc ? y - dc->origin.y - at.y : 0) {}

  pf::Pixel At(int x, int y) const {
    if (!s_ || !s_->InBounds(x + dx_, y + dy_)) return kWhitePixel;
    const pf::Pixel p = s_->At(x + dx_, y + dy_);
    return s_->monochrome ? ((p & kWhitePixel) == 0 ? 0 : kWhitePixel) : p;
  }
  // Whether every point of the device rectangle reads straight from a colour sheet.
  bool Covers(const pf::Rect& r) const {
    return s_ && !s_->monochrome &&
           pf::Intersect(r.Offset(dx_, dy_), s_->Bounds()) == r.Offset(dx_, dy_);
  }
  // The sheet pixels under device row y from column x on (only where Covers holds).
  const pf::Pixel* Row(int x, int y) const {
    return s_->pixels.data() + std::size_t(y + dy_) * s_->width + (x + dx_);
  }

 private:
  const pf::Surface* s_;
  int dx_, dy_;
};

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

namespace {

// The image of the unit as the info mode chooses it.
void ChooseImageForMode(UnitRecord* unit, int infoMode) {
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
  } else if (infoMode == SYMBOL_INFO_POSTURE) {
    unit->symbolSourceCell = Cell(unit->facing & 7, PostureRow(unit->posture));
  } else if (infoMode == SYMBOL_INFO_STATUS) {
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
  bool typeMode = g_symbolSizeMode != SYMBOL_SIZE_SMALL && infoMode != SYMBOL_INFO_POSTURE &&
                  infoMode != SYMBOL_INFO_STATUS;
  unit->sizeMarkCode = std::uint8_t(typeMode ? code : 0);
  if (!typeMode) unit->sizeMarkCell = {};
  UpdateOverlayRect(unit);
}

}  // namespace

void ChooseUnitSymbolImage(UnitRecord* unit) {
  if (unit) ChooseImageForMode(unit, g_symbolInfoMode);
}

void ChooseTypeSymbolImage(UnitRecord* unit) {
  if (unit) ChooseImageForMode(unit, SYMBOL_INFO_NATO);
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
  if (!g_symbolSheetDC || !g_symbolMaskDC || !dc->surface) return;
  const ForceRecord& force = g_forces[unit->force < FORCE_SLOTS ? unit->force : 0];
  const bool marked = unit->sizeMarkCode != 0 && LoadSpriteSheet();
  // The size mark's place within the symbol (the symbol rectangle's, not the destination's).
  ShortRect at = unit->sizeMarkRect;
  MoveRect(&at, -unit->symbolRect.left, -unit->symbolRect.top);
  const pf::Rect markAt = pf::Intersect(ToPfRect(at), pf::Rect{0, 0, w, h});
  // Composed in place where the destination's clip and surface let it be drawn: the background
  // through the force's colour and mask, under the size mark, under the symbol.
  pf::Surface& out = *dc->surface;
  const pf::Rect device = pf::ToDevice(*dc, ToPfRect(dest));
  const pf::Rect area = pf::Intersect(device, pf::ClipBounds(*dc));
  if (area.Empty()) return;
  const pf::Point corner{device.left, device.top};
  const SheetCell colour(g_symbolSheetDC, force.symbolColourCell.left, force.symbolColourCell.top,
                         corner);
  const SheetCell mask(g_symbolMaskDC, force.symbolMaskCell.left, force.symbolMaskCell.top, corner);
  const SheetCell symbol(g_symbolSheetDC, source.left, source.top, corner);
  const SheetCell mark(marked ? g_spriteSheetDC : nullptr, unit->sizeMarkCell.left - at.left,
                       unit->sizeMarkCell.top - at.top, corner);
  const pf::Rect markArea = markAt.Offset(device.left, device.top);
  // Background XOR colour, AND mask, XOR colour: the colour where the mask is black.
  auto patch = [](pf::Pixel back, pf::Pixel c, pf::Pixel m) { return ((back ^ c) & m) ^ c; };
  // The symbol over it wherever the symbol is not white.
  auto over = [](pf::Pixel p, pf::Pixel s) {
    return ((s & kWhitePixel) != kWhitePixel ? s : p) & kWhitePixel;
  };
  if (dc->clipKind != pf::ClipKind::kRegion && !out.monochrome && colour.Covers(area) &&
      mask.Covers(area) && symbol.Covers(area)) {
    // The common case: every pixel read straight from the sheets, row after row.
    for (int y = area.top; y < area.bottom; ++y) {
      const pf::Pixel* c = colour.Row(area.left, y);
      const pf::Pixel* m = mask.Row(area.left, y);
      const pf::Pixel* s = symbol.Row(area.left, y);
      pf::Pixel* d = out.pixels.data() + std::size_t(y) * out.width + area.left;
      const int n = area.Width();
      if (marked && y >= markArea.top && y < markArea.bottom) {
        for (int i = 0, x = area.left; i < n; ++i, ++x) {
          pf::Pixel p = patch(d[i], c[i], m[i]);
          if (markArea.Contains({x, y})) p &= mark.At(x, y);
          d[i] = over(p, s[i]);
        }
      } else {
        for (int i = 0; i < n; ++i) d[i] = over(patch(d[i], c[i], m[i]), s[i]);
      }
    }
    return;
  }
  for (int y = area.top; y < area.bottom; ++y) {
    pf::Pixel* d = out.pixels.data() + std::size_t(y) * out.width;
    pf::ForEachDeviceRun(*dc, y, area.left, area.right, [&](int a, int b) {
      for (int x = a; x < b; ++x) {
        pf::Pixel back = d[x];
        if (out.monochrome) back = (back & kWhitePixel) == 0 ? 0 : kWhitePixel;
        pf::Pixel p = patch(back, colour.At(x, y), mask.At(x, y));
        if (marked && markArea.Contains({x, y})) p &= mark.At(x, y);
        p = over(p, symbol.At(x, y));
        if (out.monochrome) p = p == kWhitePixel ? kWhitePixel : 0;
        d[x] = p;
      }
    });
  }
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
