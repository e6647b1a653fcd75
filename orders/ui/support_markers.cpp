#include "orders/ui/support_markers.h"

#include <cstdio>

#include "gamedata/saved_games.h"
#include "gamedata/support_records.h"
#include "gamedata/units.h"
#include "orders/ordering_force.h"
#include "shell/main_window.h"
#include "shell/map_window.h"
#include "toolbox/ui/sprite_sheet.h"
#include "shell/unit_symbols.h"
#include "toolbox/ui/port_drawing.h"

ArtilleryRecord* g_selectedArtillery = nullptr;
AirSortieRecord* g_selectedSortie = nullptr;

namespace {

constexpr int kIconWord = 11;  // the marker icon code among the artillery weapon data words

bool NoOrderingForce() {
  return g_orderingForce < 1 || g_orderingForce >= FORCE_SLOTS;
}

ShortRect Cell(int left, int top, int right, int bottom) {
  return {std::int16_t(top), std::int16_t(left), std::int16_t(bottom), std::int16_t(right)};
}

ShortRect ArtilleryCell(int icon) {
  if (icon == 10689) return Cell(175, 0, 205, 28);
  if (icon == 10690) return Cell(175, 27, 205, 55);
  int k = icon - 28201;
  if (k >= 0 && k <= 9) return Cell(175, 108 + 27 * k, 205, 136 + 27 * k);
  if (k >= 10 && k <= 15) return Cell(204, 162 + 27 * (k - 10), 234, 190 + 27 * (k - 10));
  return Cell(175, 81, 205, 109);
}

bool MeetsView(const ShortRect& r) {
  ShortRect common;
  return RectIntersection(&common, r, g_viewRect) != 0;
}

void DigitAt(int h, int v, int value) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%d", value);
  MovePenTo(h, v);
  DrawChar(digits[0]);
}

void DrawArtilleryMarker(PortRecord* port, ArtilleryRecord* a, int validate) {
  const ShortRect& r = a->markerRect;
  if (!MeetsView(r)) return;
  BlitSheetCell(port, ArtilleryCell(a->weaponData[kIconWord - 3]), r);
  int code = a->missionCode;
  if (code == 1 || code == 11) {
    MovePenTo(r.right - 10, r.top + 10);
    DrawChar('H');
  } else if (code == 2 || code == 12) {
    MovePenTo(r.right - 10, r.top + 10);
    DrawChar('S');
  } else if (code == 3 || code == 13) {
    MovePenTo(r.right - 8, r.top + 10);
    DrawChar('I');
  }
  if (code > 10) {
    MovePenTo(r.left + 12, r.top + 17);
    DrawChar('A');
  }
  DigitAt(r.right - 10, r.bottom - 3, a->adjustLevel);
  if (validate && port == g_mainWindow) ValidateMapRect(&r);
}

void DrawAirMarker(PortRecord* port, AirSortieRecord* s, int validate) {
  const ShortRect& r = s->markerRect;
  if (!MeetsView(r)) return;
  BlitSheetCell(port, Cell(175, 54, 205, 82), r);
  if (validate && port == g_mainWindow) ValidateMapRect(&r);
}

void FrameSelected(const ShortRect& r, const pf::Brush& red) {
  if (MeetsView(r)) FrameRectBrush(g_currentPort->dc, r, &red);
}

}  // namespace

void DrawTrpMarkers(PortRecord* port, int validate) {
  if (!g_plotTrps || NoOrderingForce() || !port || !port->dc) return;
  PortRecord* saved = g_currentPort;
  SetCurrentPort(port);
  for (TrpRecord* t = g_trps; t; t = t->next) {
    if (t->force != g_orderingForce) continue;
    PackedPoint p = t->point;
    ShortRect box = {std::int16_t(p.v - 7), std::int16_t(p.h - 7), std::int16_t(p.v + 8),
                     std::int16_t(p.h + 8)};
    BlitSheetCell(port, t->offMap == 1 ? Cell(23, 282, 38, 297) : Cell(38, 282, 53, 297), box);
    pf::BackgroundMode mode = port->dc->backgroundMode;
    port->dc->backgroundMode = pf::BackgroundMode::kOpaque;
    DigitAt(p.h + 8, p.v + 5, t->accuracy);
    port->dc->backgroundMode = mode;
    if (validate && port == g_mainWindow) {
      ShortRect area = box;
      area.right = std::int16_t(p.h + 15);
      ValidateMapRect(&area);
    }
  }
  SetCurrentPort(saved);
}

void DrawSupportTargetMarkers(PortRecord* port, int validate) {
  if (!g_plotFireSupport || NoOrderingForce() || !port || !port->dc) return;
  PortRecord* saved = g_currentPort;
  SetCurrentPort(port);
  pf::Brush red;
  red.color = pf::MakeColorRef(255, 0, 0);
  ForceRecord& force = g_forces[g_orderingForce];
  for (ArtilleryRecord* a = force.artillery; a; a = a->next) {
    if (a->active && a != g_selectedArtillery) DrawArtilleryMarker(port, a, validate);
  }
  for (AirSortieRecord* s = force.airSorties; s; s = s->next) {
    if (s->active && s != g_selectedSortie) DrawAirMarker(port, s, validate);
  }
  if (g_selectedArtillery && g_selectedArtillery->active) {
    DrawArtilleryMarker(port, g_selectedArtillery, 1);
    FrameSelected(g_selectedArtillery->markerRect, red);
  }
  if (g_selectedSortie && g_selectedSortie->active) {
    DrawAirMarker(port, g_selectedSortie, 1);
    FrameSelected(g_selectedSortie->markerRect, red);
  }
  SetCurrentPort(saved);
}
