// The program's fire drawing on the main window over the map.
#include "combat/ui/fire_display.h"

#include "combat/fire_presenter.h"
#include "combat/fire_sprite_cells.h"
#include "combat/ui/program_presenter.h"
#include "combat/ui/sound_waits.h"
#include "combat/ui/wreck_markers.h"
#include "gamedata/game_globals.h"
#include "gamedata/support_records.h"
#include "gamedata/units.h"
#include "platform/region.h"
#include "platform/ui/blit.h"
#include "platform/ui/draw.h"
#include "shell/main_window.h"
#include "shell/map_object_sprites.h"
#include "shell/map_overlays.h"
#include "shell/map_scrolling.h"
#include "shell/map_window.h"
#include "shell/message_lines.h"
#include "shell/situation_map.h"
#include "shell/stack_expansion.h"
#include "shell/unit_symbol_sets.h"
#include "shell/unit_symbols.h"
#include "toolbox/ui/events.h"
#include "toolbox/ui/port_drawing.h"
#include "toolbox/ui/sounds.h"
#include "toolbox/ui/sprite_sheet.h"

namespace {

constexpr int kHitMarkerKind = 6;

// Copies a cell of the sprite sheet to the main window; without a window context or a loaded sheet
// nothing is drawn.
void SheetToWindow(int cellLeft, int cellTop, int left, int top, int width, int height,
                   pf::RasterOp op) {
  if (g_mainWindowDC == nullptr || !LoadSpriteSheet()) return;
  pf::Blit(*g_mainWindowDC, pf::Rect{left, top, left + width, top + height}, *g_spriteSheetDC,
           pf::Point{cellLeft, cellTop}, op);
}

// The cell drawn half a unit symbol of the present size from the point, in the direction the
// tables give for the sector: the flash and the rocket sit at the edge of the firer's symbol,
// whatever size the player chose.
void SheetCellOffSymbol(int sector, PackedPoint p, const int (&dh)[8], const int (&dv)[8],
                        int maskLeft, int left, int rowStep, int size) {
  // Half the symbol leads to its edge and half the cell's size centres the cell there: with a
  // 32-unit symbol, a 16-unit cell and a step of 1, the cell starts 8 to the right of the point.
  const int h = p.h + dh[sector & 7] * (g_symbolWidth / 2) - size / 2;
  const int v = p.v + dv[sector & 7] * (g_symbolHeight / 2) - size / 2;
  const int top = rowStep * (sector & 7);
  // The mask has to go first: AND cuts the shape out of the map and OR fills it. In the other
  // order the mask would be applied to the picture as well.
  SheetToWindow(maskLeft, top, h, v, size, size, pf::RasterOp::kAnd);
  SheetToWindow(left, top, h, v, size, size, pf::RasterOp::kOr);
}

}  // namespace

void DrawMuzzleFlash(int sector, PackedPoint p) {
  // The flash stands on the side of the firer toward the target.
  static constexpr int kDh[8] = {0, -1, -1, -1, 0, 1, 1, 1};
  static constexpr int kDv[8] = {1, 1, 0, -1, -1, -1, 0, 1};
  SheetCellOffSymbol(sector, p, kDh, kDv, kMuzzleFlashMaskLeft, kMuzzleFlashLeft,
                     kMuzzleFlashRowStep, kMuzzleFlashSize);
}

void DrawLineChargeRocket(int sector, PackedPoint p) {
  // These steps are the negatives of the flash's: sector 2 puts the rocket to the right of the
  // point and the flash to the left.
  static constexpr int kDh[8] = {0, 1, 1, 1, 0, -1, -1, -1};
  static constexpr int kDv[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
  SheetCellOffSymbol(sector, p, kDh, kDv, kLineChargeRocketMaskLeft, kLineChargeRocketLeft,
                     kLineChargeRocketRowStep, kLineChargeRocketSize);
}

void DrawBurstFrame(int large, int frame, PackedPoint p, int dh, int dv) {
  const int w = large ? kLargeBurstWidth : kSmallBurstSize;
  const int h = large ? kLargeBurstHeight : kSmallBurstSize;
  // Frames lie side by side with a gap of one pixel, so frame 2 starts 2 * (w + 1) to the right of
  // frame 0.
  const int left = (large ? kLargeBurstLeft : kSmallBurstLeft) + frame * (w + 1);
  const int top = large ? kLargeBurstTop : kSmallBurstTop;
  // OR without a mask: black parts of the cell leave the map as it is.
  SheetToWindow(left, top, p.h + dh - w / 2, p.v + dv - h / 2, w, h, pf::RasterOp::kOr);
}

void DrawSalvoBurstFrame(int smoke, int frame, PackedPoint p) {
  const int left = kSalvoBurstLeft + frame * (kSalvoBurstWidth + 1);
  // Smoke changes only the row of the sheet; both kinds share the frame size and the fixed offset
  // from the point.
  SheetToWindow(left, smoke ? kSalvoSmokeTop : kSalvoBurstTop, p.h - 7, p.v - 6, kSalvoBurstWidth,
                kSalvoBurstHeight, pf::RasterOp::kOr);
}

void DrawFireLine(PackedPoint a, PackedPoint b) { InvertLineDC(g_mainWindowDC, a, b); }

// The hit marker (map marker kind 6) over the unit, in the window only.
void DrawHitMarker(const UnitRecord* u) {
  ShortRect cell;
  MarkerSpriteRect(kHitMarkerKind, &cell);
  BlitSpriteAt(cell, u->position, SPRITE_TO_WINDOW, pf::RasterOp::kOr, nullptr, 0, 0);
}

void DrawSmokeCloudPicture(const SmokeCloud& cloud) {
  ShortRect cell;
  BlastSpriteRect(0, &cell, cloud.rect);
  // Goes to the map surface as well, unlike the hit marker and the blast picture, which are drawn
  // in the window alone.
  BlitSpriteAt(cell, cloud.point, SPRITE_TO_WINDOW | SPRITE_TO_MAP_SURFACE, pf::RasterOp::kOr,
               nullptr, 15, 15);
}

// Paints the blast picture once and blinks it by inverting the rounded rectangle. The call waits 2
// * flashes * ticks in all, so 3 flashes of 4 ticks take 24 ticks; with no flashes the picture is
// just painted.
void DrawBlastFlash(PackedPoint centre, int diameter, const ShortRect& rect, int corner,
                    int flashes, int ticks) {
  if (g_mainWindowDC == nullptr) return;
  pf::DrawContext& dc = *g_mainWindowDC;
  const pf::Rect bounds{rect.left, rect.top, rect.right, rect.bottom};
  // Built from the plain bounds for InvertRegion; the clip below takes the same bounds converted
  // to device coordinates.
  const pf::Region round = pf::Region::FromRoundRect(bounds, corner, corner);
  // The picture is clipped to the rounded blast rectangle, within any clip already set.
  const pf::ClipKind clipKind = dc.clipKind;
  const pf::Rect clipRect = dc.clipRect;
  const pf::Region clipRegion = dc.clipRegion;
  pf::Region clip = pf::Region::FromRoundRect(pf::ToDevice(dc, bounds), corner, corner);
  if (clipKind == pf::ClipKind::kRect) clip = pf::Intersect(clip, pf::Region::FromRect(clipRect));
  if (clipKind == pf::ClipKind::kRegion) clip = pf::Intersect(clip, clipRegion);
  pf::SetClipRegion(dc, clip);
  ShortRect cell;
  BlastSpriteRect(0, &cell, ShortRect{0, 0, int16_t(diameter), int16_t(diameter)});
  BlitSpriteAt(cell, centre, SPRITE_TO_WINDOW, pf::RasterOp::kOr, nullptr, 0, 0);
  for (int i = 0; i < flashes; ++i) {
    // Inverting the same region twice brings the pixels back, so each flash ends with the picture
    // as it was.
    pf::InvertRegion(dc, round);
    Delay(ticks, nullptr);
    pf::InvertRegion(dc, round);
    Delay(ticks, nullptr);
  }
  // The three fields go back together, since the kind tells which of the rectangle and the region
  // applies.
  dc.clipKind = clipKind;
  dc.clipRect = clipRect;
  dc.clipRegion = clipRegion;
}
