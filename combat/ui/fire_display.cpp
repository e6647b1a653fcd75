// The program's own fire presenter: the shots drawn on the main window over the map, the
// sprite-sheet flashes and bursts, the report line and the sounds.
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
#include "shell/unit_symbols.h"
#include "toolbox/ui/events.h"
#include "toolbox/ui/port_drawing.h"
#include "toolbox/ui/sounds.h"
#include "toolbox/ui/sprite_sheet.h"

namespace {

constexpr int kHitMarkerKind = 6;
// Half a unit symbol: the muzzle flash sits at the edge of the firer's symbol.
constexpr int kHalfSymbolWidth = 8;
constexpr int kHalfSymbolHeight = 6;

void SheetToWindow(int cellLeft, int cellTop, int left, int top, int width, int height,
                   pf::RasterOp op) {
  if (g_mainWindowDC == nullptr || !LoadSpriteSheet()) return;
  pf::Blit(*g_mainWindowDC, pf::Rect{left, top, left + width, top + height}, *g_spriteSheetDC,
           pf::Point{cellLeft, cellTop}, op);
}

class ShellFireDisplay : public FirePresenter {
 public:
  void PlaySound(int id) override { PlaySoundWithPrefs(id); }
  void ShowStatusLine(int textId) override {
    SetMessageLines(1, textId, 0, 0, 0, nullptr, nullptr);
  }
  void RedrawMap() override { RedrawMapWindow(); }
  void ScrollTo(PackedPoint p) override {
    if (g_autoScroll) ScrollMapToPoint(p);
  }
  // The map moves by as much as the box reaches past the visible map.
  void ScrollToRect(const ShortRect& box) override {
    if (g_autoScroll) ScrollMapToShowRect(box);
  }
  void DrawUnit(UnitRecord* u) override { DrawUnitOnMap(u); }
  void FlashUnit(UnitRecord* u, int ticks) override {
    DrawUnitOnMap(u);
    FlashMarkerRect(u->symbolRect, ticks);
  }
  void FlashLetter(char c, UnitRecord* u, int ticks) override { FlashUnitLetter(c, u, ticks); }
  void FireLine(PackedPoint a, PackedPoint b) override { InvertLineDC(g_mainWindowDC, a, b); }
  void MuzzleFlash(int s, PackedPoint p) override {
    static constexpr int kDh[8] = {0, -1, -1, -1, 0, 1, 1, 1};
    static constexpr int kDv[8] = {1, 1, 0, -1, -1, -1, 0, 1};
    const int h = p.h + kDh[s & 7] * kHalfSymbolWidth - kMuzzleFlashSize / 2;
    const int v = p.v + kDv[s & 7] * kHalfSymbolHeight - kMuzzleFlashSize / 2;
    const int top = kMuzzleFlashRowStep * (s & 7);
    SheetToWindow(kMuzzleFlashMaskLeft, top, h, v, kMuzzleFlashSize, kMuzzleFlashSize,
                  pf::RasterOp::kAnd);
    SheetToWindow(kMuzzleFlashLeft, top, h, v, kMuzzleFlashSize, kMuzzleFlashSize,
                  pf::RasterOp::kOr);
  }
  void LineChargeRocket(int s, PackedPoint p) override {
    static constexpr int kDh[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    static constexpr int kDv[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
    const int h = p.h + kDh[s & 7] * kHalfSymbolWidth - kLineChargeRocketSize / 2;
    const int v = p.v + kDv[s & 7] * kHalfSymbolHeight - kLineChargeRocketSize / 2;
    const int top = kLineChargeRocketRowStep * (s & 7);
    SheetToWindow(kLineChargeRocketMaskLeft, top, h, v, kLineChargeRocketSize,
                  kLineChargeRocketSize, pf::RasterOp::kAnd);
    SheetToWindow(kLineChargeRocketLeft, top, h, v, kLineChargeRocketSize, kLineChargeRocketSize,
                  pf::RasterOp::kOr);
  }
  void BurstFrame(int large, int frame, PackedPoint p, int dh, int dv) override {
    const int w = large ? kLargeBurstWidth : kSmallBurstSize;
    const int h = large ? kLargeBurstHeight : kSmallBurstSize;
    const int left = (large ? kLargeBurstLeft : kSmallBurstLeft) + frame * (w + 1);
    const int top = large ? kLargeBurstTop : kSmallBurstTop;
    SheetToWindow(left, top, p.h + dh - w / 2, p.v + dv - h / 2, w, h, pf::RasterOp::kOr);
  }
  void SalvoBurstFrame(int smoke, int frame, PackedPoint p) override {
    const int left = kSalvoBurstLeft + frame * (kSalvoBurstWidth + 1);
    SheetToWindow(left, smoke ? kSalvoSmokeTop : kSalvoBurstTop, p.h - 7, p.v - 6, kSalvoBurstWidth,
                  kSalvoBurstHeight, pf::RasterOp::kOr);
  }
  void CollapseStack() override { CollapseStackExpansion(1); }
  void RedrawAround(PackedPoint p, int half) override {
    const ShortRect r{int16_t(p.v - half), int16_t(p.h - half), int16_t(p.v + half),
                      int16_t(p.h + half)};
    InvalidateMapRect(&r);
    RedrawMapWindow();
  }
  // The hit marker (map marker kind 6) over the unit, in the window only.
  void HitMarker(UnitRecord* u) override {
    ShortRect cell;
    MarkerSpriteRect(kHitMarkerKind, &cell);
    BlitSpriteAt(cell, u->position, SPRITE_TO_WINDOW, pf::RasterOp::kOr, nullptr, 0, 0);
  }
  void InvalidateFrame(UnitRecord* u) override { InvalidateMapRect(&u->frameRect); }
  void DrawWreck(int kind, PackedPoint p) override { DrawWreckMarker(kind, p); }
  void DrawSmokeCloud(const SmokeCloud& cloud) override {
    ShortRect cell;
    BlastSpriteRect(0, &cell, cloud.rect);
    BlitSpriteAt(cell, cloud.point, SPRITE_TO_WINDOW | SPRITE_TO_MAP_SURFACE, pf::RasterOp::kOr,
                 nullptr, 15, 15);
  }
  void BlastFlash(PackedPoint centre, int diameter, const ShortRect& rect, int corner, int flashes,
                  int ticks) override {
    if (g_mainWindowDC == nullptr) return;
    pf::DrawContext& dc = *g_mainWindowDC;
    const pf::Rect bounds{rect.left, rect.top, rect.right, rect.bottom};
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
      pf::InvertRegion(dc, round);
      ::Delay(ticks, nullptr);
      pf::InvertRegion(dc, round);
      ::Delay(ticks, nullptr);
    }
    dc.clipKind = clipKind;
    dc.clipRect = clipRect;
    dc.clipRegion = clipRegion;
  }
  void RebuildMapPicture() override {
    RenderMapOffscreen();
    DrawMapOverlays();
  }
  void DrawSituationMap() override {
    if (g_situationMapWindow != nullptr) ::DrawSituationMap();
  }
  void RefreshUnitSymbol(UnitRecord* u) override { ChooseUnitSymbolImage(u); }
  void ReportLine(const char* line) override { SetMessageLines(1, 0, 0, 0, 0, line, nullptr); }
  void SoundAsync(int id) override {
    if (PlaySoundAsync(id) == 0) g_asyncSoundPlaying = 1;
  }
  void WaitSound() override { WaitForSoundEnd(); }
  void Delay(int ticks) override { ::Delay(ticks, nullptr); }
};

}  // namespace

FirePresenter& ShellFirePresenter() {
  static ShellFireDisplay display;
  return display;
}
