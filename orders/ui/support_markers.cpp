/*
 * Draws the ordering force's target reference points, artillery missions and air strikes, and
 * settles which support marker a click means. Drawing, hit testing and spreading share the
 * rectangle kept in each support record, so it has to be recomputed after markers are moved. A
 * click on overlapping markers enters a loop that spreads them and waits for another click. The
 * chosen record ends up as a list index and a window request in globals, which the support windows
 * pick up.
 */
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
#include "gamedata/game_globals.h"
#include "network/net_state.h"
#include "network/transport.h"
#include "orders/support_marker_hits.h"
#include "orders/support_rules.h"
#include "orders/target_plotting.h"
#include "orders/ui/orders_window_commands.h"
#include "orders/ui/orders_windows.h"
#include "orders/ui/support_windows.h"
#include "orders/ui/unit_action_menu.h"
#include "platform/ui/message.h"
#include "shell/alerts.h"
#include "shell/map_interaction.h"
#include "shell/menu_dispatch.h"
#include "shell/menu_states.h"
#include "toolbox/optional_out.h"
#include "toolbox/ui/events.h"
#include "toolbox/ui/ports.h"

ArtilleryRecord* g_selectedArtillery = nullptr;
AirSortieRecord* g_selectedSortie = nullptr;
int g_selectedSupportIndex = 0;
std::int16_t g_markersSpread = 0;

namespace {

constexpr int kIconWord = 11;  // the marker icon code among the artillery weapon data words

// Guards the use of g_orderingForce as an index into g_forces; 0 counts as no force.
bool NoOrderingForce() {
  return g_orderingForce < 1 || g_orderingForce >= FORCE_SLOTS;
}

ShortRect Cell(int left, int top, int right, int bottom) {
  return {std::int16_t(top), std::int16_t(left), std::int16_t(bottom), std::int16_t(right)};
}

// Picks the sheet cell for an icon code. Cells are 30 by 28 but step by 27, so neighbours share a
// line: 28204 gives k = 3 and a top of 108 + 81 = 189. From k = 10 on they continue in a second
// column at 204. Other codes fall back to one common cell.
ShortRect ArtilleryCell(int icon) {
  if (icon == 10689) return Cell(175, 0, 205, 28);
  if (icon == 10690) return Cell(175, 27, 205, 55);
  int k = icon - 28201;
  if (k >= 0 && k <= 9) return Cell(175, 108 + 27 * k, 205, 136 + 27 * k);
  if (k >= 10 && k <= 15) return Cell(204, 162 + 27 * (k - 10), 234, 190 + 27 * (k - 10));
  return Cell(175, 81, 205, 109);
}

bool MeetsView(const ShortRect& r) {
  // The intersection needs somewhere to go, although just its yes or no is used.
  ShortRect common;
  return RectIntersection(&common, r, g_viewRect) != 0;
}

void DigitAt(int h, int v, int value) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%d", value);
  MovePenTo(h, v);
  // One character is drawn, so the value should lie in 0 to 9: 12 would show as 1.
  DrawChar(digits[0]);
}

void FrameSelected(const ShortRect& r, const pf::Brush& red) {
  if (MeetsView(r)) FrameRectBrush(g_currentPort->dc, r, &red);
}

}  // namespace

// The text calls take no port, so the given port must already be the current one, as
// DrawSupportTargetMarkers arranges.
void DrawArtilleryMarker(PortRecord* port, ArtilleryRecord* a, int validate) {
  const ShortRect& r = a->markerRect;
  if (!MeetsView(r)) return;
  // The index read is 11 - 3 = 8.
  BlitSheetCell(port, ArtilleryCell(a->weaponData[kIconWord - 3]), r);
  int code = a->missionCode;
  // Codes 11 to 13 carry the same letter as 1 to 3 plus an A: 12 draws both S and A.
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

void DrawTrpMarkers(PortRecord* port, int validate) {
  if (!g_plotTrps || NoOrderingForce() || !port || !port->dc) return;
  PortRecord* saved = g_currentPort;
  SetCurrentPort(port);
  for (TrpRecord* t = g_trps; t; t = t->next) {
    if (t->force != g_orderingForce) continue;
    PackedPoint p = t->point;
    // A box of 15 by 15 with the point in its middle.
    ShortRect box = {std::int16_t(p.v - 7), std::int16_t(p.h - 7), std::int16_t(p.v + 8),
                     std::int16_t(p.h + 8)};
    BlitSheetCell(port, t->offMap == 1 ? Cell(23, 282, 38, 297) : Cell(38, 282, 53, 297), box);
    pf::BackgroundMode mode = port->dc->backgroundMode;
    // The digit needs an opaque background to stay readable on the map; the mode is put back
    // before the next symbol.
    port->dc->backgroundMode = pf::BackgroundMode::kOpaque;
    DigitAt(p.h + 8, p.v + 5, t->accuracy);
    port->dc->backgroundMode = mode;
    if (validate && port == g_mainWindow) {
      ShortRect area = box;
      // Widened from h + 8 to h + 15 to take in the digit, which is drawn outside the box.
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
  // The selected records are left out of both loops and drawn afterwards, so their marker and red
  // frame lie on top of the others.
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

void InvalidateTrpMarker(const TrpRecord* trp) {
  if (trp == nullptr) return;
  const ShortRect area = TrpMarkerArea(*trp);
  InvalidateMapRect(&area);
}

void InvalidateTrpMarkers() {
  for (TrpRecord* t = g_trps; t != nullptr; t = t->next) InvalidateTrpMarker(t);
}

namespace {

// Waits for a click on the map; 99 when a network message must be served first. Keys typed
// meanwhile stay queued for the orders loop, and do not end the rest.
int WaitForMarkerClick() {
  for (;;) {
    // Network traffic is served between events, and waiting starts once the queue has nothing
    // left.
    const int what = GetNextMouseDownEvent(&g_event);
    if (what == EVENT_MOUSE_DOWN) return 0;
    if (what == EVENT_UPDATE) DispatchUpdate();
    if ((g_gameMode & MODE_NETWORK) != 0) {
      NetIdle();
      if (g_pendingMessageType != 0) return 99;
    }
    if (what == EVENT_NONE) {
      WakeForClocksOnShow();
      pf::WaitLeavingKeys();
    }
  }
}

}  // namespace

int PickSupportMarker(PackedPoint point, int* kindOut, ArtilleryRecord** artilleryOut,
                      AirSortieRecord** sortieOut) {
  OptionalOut<int> kind(kindOut);
  OptionalOut<ArtilleryRecord*> artillery(artilleryOut);
  OptionalOut<AirSortieRecord*> sortie(sortieOut);
  PortRecord* saved = SetCurrentPort(g_mainWindow);
  // With no marker or one marker under the point the answer is ready at once; the loop is for two
  // or more.
  int count = 0;
  CountMarkersAtPoint(point, &count, kind.get(), artillery.get(), sortie.get());
  int result = count == 1 ? 1 : 0;
  if (count >= 2) {
    const ClickWaitHold hold;
    g_markersSpread = 1;
    for (;;) {
      // Starts each round from the true positions, so that successive spreads do not add up.
      UpdateSupportMarkerRects(0);
      const std::int32_t plot = g_plotFireSupport;
      // Off for the redraw alone, so the map comes up without support markers. It must be back on
      // before DrawSupportTargetMarkers, which does nothing while it is 0.
      g_plotFireSupport = 0;
      RedrawMapWindow();
      g_plotFireSupport = plot;
      SpreadMarkersAtPoint(point);
      DrawSupportTargetMarkers(g_mainWindow, 1);
      if (WaitForMarkerClick() == 99) {
        result = 99;
        *kind = MARKER_NONE;
        *artillery = nullptr;
        *sortie = nullptr;
        break;
      }
      // The new click becomes the centre of the next round if it still meets two or more markers.
      point = EventMapPoint();
      count = 0;
      CountMarkersAtPoint(point, &count, kind.get(), artillery.get(), sortie.get());
      if (count < 2) {
        result = count;
        break;
      }
    }
  }
  if (g_markersSpread != 0) {
    // Every marker goes back onto its target, whatever ended the pick.
    UpdateSupportMarkerRects(1);
    g_markersSpread = 0;
    RedrawMapWindow();
  }
  SetCurrentPort(saved);
  return result;
}

int OpenSupportWindowAtCursor() {
  PortRecord* saved = SetCurrentPort(g_mainWindow);
  // The main window is made current first so that the click is read in its coordinates.
  const PackedPoint point = EventMapPoint();
  SetCurrentPort(saved);
  int kind = MARKER_NONE;
  ArtilleryRecord* artillery = nullptr;
  AirSortieRecord* sortie = nullptr;
  const int result = PickSupportMarker(point, &kind, &artillery, &sortie);
  if (result != 1) return result;
  // The list indices the window will open with, as it numbers them.
  NumberArtilleryRecords(g_orderingForce);
  // Both lists are renumbered before the number is taken, since the window finds its row by that
  // number.
  NumberAirSorties(g_orderingForce);
  if (kind == MARKER_ARTILLERY && artillery != nullptr) {
    // A marker the seat may not command leaves no request and reports 0, like a miss.
    if (!SeatCommandsPin(artillery->pin)) return 0;
    if (artillery->unit != nullptr && artillery->unit->state != UNIT_OFF_MAP)
      g_pendingOrdersUnit = artillery->unit;
    g_selectedSupportIndex = artillery->number;
    g_supportWindowRequest = SUPPORT_WINDOW_ARTILLERY;
    return MARKER_ARTILLERY;
  }
  if (kind == MARKER_AIR && sortie != nullptr) {
    if (!SeatCommandsPin(sortie->pin)) return 0;
    g_selectedSupportIndex = sortie->number;
    g_supportWindowRequest = SUPPORT_WINDOW_AIR;
    return MARKER_AIR;
  }
  return 0;
}
