// "Demo" of the unit orders window: a copy of the unit follows its queue on the map, four map
// units a tick, showing what each delayed order does. The unit itself is never touched.
#include <cstring>

#include "gamedata/game_globals.h"
#include "gamedata/map_hit_tests.h"
#include "gamedata/order_queue.h"
#include "gamedata/preferences.h"
#include "gamedata/situation_header.h"
#include "gamedata/terrain_grid.h"
#include "gamedata/ui/map_surface.h"
#include "gamedata/units.h"
#include "network/net_state.h"
#include "network/transport.h"
#include "orders/ui/orders_windows.h"
#include "orders/ui/unit_orders_window.h"
#include "platform/ui/blit.h"
#include "platform/ui/message.h"
#include "shell/main_window.h"
#include "shell/map_object_sprites.h"
#include "shell/map_scrolling.h"
#include "shell/map_window.h"
#include "shell/menu_states.h"
#include "shell/unit_symbols.h"
#include "toolbox/ui/events.h"
#include "toolbox/ui/main_window_state.h"
#include "toolbox/ui/ports.h"
#include "toolbox/ui/sounds.h"

namespace {

constexpr double kStepPerTick = 0.25;
constexpr int kLetterTicks = 25;
constexpr int kPostureModeTicks = 15;
constexpr int kSmokeTicks = 60;
constexpr int kEndTicks = 60;
constexpr int kScrollBeyond = 100;
constexpr int kSmokeSound = 19475;
constexpr int kSymbolInfoPosture = 1;

bool French() {
  return g_language == 2;
}

// The copy's first entry goes; the next move turns it as the queue would.
void DropDemoEntry(UnitRecord* demo) {
  const int n = demo->orderCount > MAX_ORDERS ? MAX_ORDERS : demo->orderCount;
  for (int k = 1; k < n; ++k) demo->orders[k] = demo->orders[k + 1];
  demo->orderCount = std::uint8_t(n > 0 ? n - 1 : 0);
  if (demo->orderCount > 0 && IsMoveOrderKind(demo->orders[1].kind)) {
    const OrderEntry& e = demo->orders[1];
    demo->facing = std::uint8_t(DirectionSector(e.kind, demo->position, PackedPoint{e.v, e.h}));
    ChooseUnitSymbolImage(demo);
  }
}

// Polled once per pass of the demo loop. A mouse or key press ends the demo; update events are
// dispatched so that windows still repaint while the loop holds control. In a network game it also
// keeps the connection served.
bool StopEvent() {
  EventRecord event;
  const int what = GetNextEvent(-1, &event, 0, nullptr);
  if (what == EVENT_MOUSE_DOWN || what == EVENT_KEY_DOWN) return true;
  if (what == EVENT_UPDATE) pf::DispatchMessage(event.windowMessage);
  if ((g_gameMode & MODE_NETWORK) != 0) {
    NetIdle();
    // A message that must be served outside the demo ends it.
    if (g_pendingMessageType != 0) return true;
  }
  return false;
}

// Removes the copy's symbol by copying the same area back from the stored map surface. This works
// because DrawDemo paints on the window alone and leaves the surface untouched. Without a surface
// the area is marked for repainting instead.
void RestoreUnder(const ShortRect& r) {
  if (g_mainWindowDC == nullptr) return;
  if (g_mapSurfaceDC != nullptr) {
    pf::Blit(*g_mainWindowDC, ToPfRect(r), *g_mapSurfaceDC, {r.left, r.top}, pf::RasterOp::kCopy);
  } else {
    InvalidateMapRect(&r);
  }
}

void DrawDemo(UnitRecord* demo) {
  if (g_mainWindowDC == nullptr) return;
  DrawUnitSymbol(g_mainWindowDC, demo, demo->symbolSourceCell, demo->symbolRect);
}

// Scrolls the view so that the point and 100 map units beyond it are in view.
void KeepInView(PackedPoint p) {
  if (PointInRect(p, g_viewRect)) return;
  int dh = 0, dv = 0;
  // With the left edge at 200 and the point at 195, dh is 195 - 200 - 100 = -105, which puts the
  // edge at 95, 100 units before the point. The right and bottom edges lie outside the view, hence
  // >= there.
  if (p.h < g_viewRect.left) dh = p.h - g_viewRect.left - kScrollBeyond;
  if (p.h >= g_viewRect.right) dh = p.h - g_viewRect.right + kScrollBeyond;
  if (p.v < g_viewRect.top) dv = p.v - g_viewRect.top - kScrollBeyond;
  if (p.v >= g_viewRect.bottom) dv = p.v - g_viewRect.bottom + kScrollBeyond;
  ScrollMapView(1, dh, dv);
  RedrawMapWindow();
}

// Moves the copy one map unit towards the entry's point, diagonally where the sector says so, and
// drops the entry on arrival. An entry whose point is already reached is dropped without a step.
void StepToward(UnitRecord* demo) {
  const OrderEntry& e = demo->orders[1];
  const PackedPoint target{e.v, e.h};
  if (!PointsEqual(demo->position, target)) {
    // The direction is asked for as a plain move whatever the entry's kind; the kind matters only
    // for the facing set when the entry comes up.
    const int sector = DirectionSector(ORDER_MOVE, demo->position, target);
    // Sector 0 points up the map and the numbers go clockwise, so sector 2 is one unit right and
    // sector 4 one unit down.
    static constexpr int kDh[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    static constexpr int kDv[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
    const PackedPoint next{std::int16_t(demo->position.v + kDv[sector]),
                           std::int16_t(demo->position.h + kDh[sector])};
    KeepInView(next);
    // The symbol is chosen again only when the posture changes, not on each step.
    if (demo->posture != POSTURE_MOVING) {
      demo->posture = POSTURE_MOVING;
      ChooseUnitSymbolImage(demo);
    }
    // The old place must be restored before symbolRect is recalculated, since the rectangle is the
    // only record of where the symbol was drawn.
    RestoreUnder(demo->symbolRect);
    demo->position = next;
    ComputeUnitSymbolRect(demo, next);
    DrawDemo(demo);
  }
  if (PointsEqual(demo->position, target)) DropDemoEntry(demo);
}

// The copy goes to the entry's point for its letter (the letter is drawn at the copy's
// position) and comes back.
void LetterAt(UnitRecord* demo, char letter, const OrderEntry& e) {
  const PackedPoint home = demo->position;
  RestoreUnder(demo->symbolRect);
  demo->position = PackedPoint{e.v, e.h};
  ComputeUnitSymbolRect(demo, demo->position);
  FlashUnitLetter(letter, demo, kLetterTicks);
  RestoreUnder(demo->symbolRect);
  demo->position = home;
  ComputeUnitSymbolRect(demo, home);
}

void PopSmokeShown(UnitRecord* demo) {
  // The cell size is a divisor below, so zero must not get through.
  if (g_cellSize <= 0) return;
  // Integer division rounds down to the cell's corner: with cells of 10, position 37 becomes 30.
  const PackedPoint at{std::int16_t(demo->position.v / g_cellSize * g_cellSize),
                       std::int16_t(demo->position.h / g_cellSize * g_cellSize)};
  ShortRect cell;
  BlastSpriteRect(1, &cell, ShortRect{});
  BlitSpriteAt(cell, at, SPRITE_TO_WINDOW, pf::RasterOp::kOr, nullptr, 0, 0);
  PlayResourceSound(kSmokeSound);
  Delay(kSmokeTicks, nullptr);
}

// Shows a non-move entry; false when the demo ends here.
bool ShowEntry(UnitRecord* demo) {
  const OrderEntry e = demo->orders[1];
  switch (e.kind) {
    case ORDER_TURN_LEFT:
      // Adding 7 turns one sector left without going negative: facing 0 becomes 7.
      demo->facing = std::uint8_t((demo->facing + 7) % 8);
      break;
    case ORDER_TURN_RIGHT:
      demo->facing = std::uint8_t((demo->facing + 1) % 8);
      break;
    case ORDER_UNLOAD:
      FlashUnitLetter(French() ? 'D' : 'U', demo, kLetterTicks);
      break;
    case ORDER_LOAD:
      FlashUnitLetter(French() ? 'E' : 'L', demo, kLetterTicks);
      break;
    case ORDER_POP_SMOKE:
      PopSmokeShown(demo);
      break;
    case ORDER_POSTURE_MOVING:
      demo->posture = POSTURE_MOVING;
      break;
    case ORDER_HALT:
      // Halting on an entrenchment shows the dug-in posture, elsewhere the plain halted one.
      demo->posture = IsPointOnEntrenchment(demo->position) != 0 ? POSTURE_DUG_IN : POSTURE_HALTED;
      break;
    case ORDER_BUILD_MINEFIELD:
      FlashUnitLetter('M', demo, kLetterTicks);
      break;
    case ORDER_DEPLOY_BRIDGE:
      LetterAt(demo, 'B', e);
      break;
    case ORDER_RECOVER_BRIDGE:
      LetterAt(demo, 'R', e);
      break;
    case ORDER_LINE_CHARGE:
    case ORDER_BREACH_OBSTACLE:
      LetterAt(demo, 'X', e);
      break;
    case ORDER_DISARM_BOMB:
      FlashUnitLetter('D', demo, kLetterTicks);
      break;
    // These kinds end the demo. The entry isn't dropped, and the caller leaves its loop on the
    // false result.
    case ORDER_CONTINUE_ROUTE:
    case ORDER_COUNTERATTACK:
    case ORDER_ROUTE_BRANCH:
      return false;
    default:
      break;
  }
  ChooseUnitSymbolImage(demo);
  RestoreUnder(demo->symbolRect);
  DrawDemo(demo);
  // The extra pause is made only in the symbol mode that shows posture, giving time to see a
  // change.
  if (g_symbolInfoMode == kSymbolInfoPosture) Delay(kPostureModeTicks, nullptr);
  DropDemoEntry(demo);
  return true;
}

}  // namespace

UnitRecord* RunRouteDemo(UnitRecord* unit) {
  if (unit == nullptr || unit->orderCount == 0 || g_mainWindow == nullptr) return unit;
  const ClickWaitHold hold;
  PortRecord* saved = SetCurrentPort(g_mainWindow);
  InvalidateUnitInPort(unit, g_mainWindow);
  g_ordersWindowUnit = nullptr;
  RedrawMapWindow();
  UnitRecord demo = *unit;
  // Unlinked, so nothing handed the copy can walk on into the real unit list.
  demo.next = nullptr;
  if (IsMoveOrderKind(demo.orders[1].kind)) {
    const OrderEntry& e = demo.orders[1];
    demo.facing = std::uint8_t(DirectionSector(e.kind, demo.position, PackedPoint{e.v, e.h}));
    ChooseUnitSymbolImage(&demo);
  }
  // The timer advances a quarter tick per step. From 100.25, tick 101 allows the steps at 100.25,
  // 100.5, 100.75 and 101, then the loop waits. Steps delayed by slow drawing are made up, since
  // the timer isn't reset between moves.
  double timer = TickCount();
  while (demo.orderCount > 0) {
    if (StopEvent()) break;
    if (double(TickCount()) < timer) {
      Delay(1, nullptr);
      continue;
    }
    timer += kStepPerTick;
    if (IsMoveOrderKind(demo.orders[1].kind)) {
      StepToward(&demo);
    } else {
      if (!ShowEntry(&demo)) break;
      // Restarting the clock keeps the time spent on letters or smoke from being made up with a
      // burst of moves.
      timer = TickCount();
    }
  }
  // The closing pause also applies when the player stops the demo early.
  Delay(kEndTicks, nullptr);
  RestoreUnder(demo.symbolRect);
  ScrollMapToPoint(unit->position);
  InvalidateMapRect(nullptr);
  SetCurrentPort(saved);
  // Cleared before the demo and set again here, ahead of the redraw, so the map is drawn with the
  // unit selected for orders once more.
  g_ordersWindowUnit = unit;
  RedrawMapWindow();
  return unit;
}
