// The unit under the mouse, and the picker that spreads a stack of overlapping symbols out in a
// box so that the player can click the one meant.
#include <cmath>

#include "gamedata/units.h"
#include "network/net_state.h"
#include "network/transport.h"
#include "platform/ui/blit.h"
#include "platform/ui/draw.h"
#include "shell/alerts.h"
#include "gamedata/game_globals.h"
#include "shell/main_window.h"
#include "shell/map_interaction.h"
#include "shell/menu_dispatch.h"
#include "shell/menu_states.h"
#include "shell/stack_expansion.h"
#include "shell/unit_symbol_sets.h"
#include "shell/unit_symbols.h"
#include "toolbox/optional_out.h"
#include "toolbox/ui/events.h"
#include "toolbox/ui/port_geometry.h"
#include "toolbox/ui/ports.h"

namespace {

constexpr pf::ColorRef kOlive = pf::MakeColorRef(89, 122, 25);
constexpr pf::ColorRef kLightEdge = pf::MakeColorRef(187, 187, 187);
constexpr pf::ColorRef kDarkEdge = pf::MakeColorRef(51, 51, 51);
constexpr pf::ColorRef kSelectedFrame = pf::MakeColorRef(0, 255, 0);

bool Placed(const UnitRecord* u) {
  return u->state == UNIT_ON_MAP || u->state == UNIT_FIXED_POSITION;
}

// A unit that is not visible can neither be picked nor turn a single symbol into a stack.
bool UnderPoint(const UnitRecord* u, PackedPoint p) {
  return Placed(u) && (u->flags2 & FLAGS2_VISIBLE) != 0 && PointInRect(p, u->symbolRect);
}

// Visits the forces from slot 1 up and each force's list from its head. The picker relies on this
// order being the same on each walk: it decides the slots in the box and which unit wins a tie.
template <class F>
void ForEachUnit(F f) {
  for (int force = 1; force < FORCE_SLOTS; ++force) {
    for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) f(u);
  }
}

void FrameLine(pf::DrawContext& dc, pf::Rect r, pf::ColorRef c) {
  pf::FillRect(dc, r, c);
}

// Composes the box off screen with its own top-left as origin, then copies it to the window in one
// blit. The marked units must already have gone through PlaceInStackExpansion, since their
// rectangles are used here as box coordinates.
void DrawStackExpansion(const ShortRect& box) {
  const int w = box.right - box.left;
  const int h = box.bottom - box.top;
  PortRecord* off = nullptr;
  ShortRect bounds;
  MakeRect(&bounds, 0, 0, w, h);
  // Without an offscreen port no box appears, but PickFromStack still waits for the click and
  // tidies up.
  if (NewOffscreen(&off, 32, bounds) != 0 || off == nullptr) return;
  pf::DrawContext& dc = *off->dc;
  pf::FillRect(dc, {0, 0, w, h}, kOlive);
  FrameLine(dc, {0, 0, w, 2}, kLightEdge);
  FrameLine(dc, {0, 0, 2, h}, kLightEdge);
  FrameLine(dc, {0, h - 2, w, h}, kDarkEdge);
  FrameLine(dc, {w - 2, 0, w, h}, kDarkEdge);
  ForEachUnit([&](UnitRecord* u) {
    if (u->mark1 == 0) return;
    DrawUnitSymbol(off->dc, u, u->symbolSourceCell, u->symbolRect);
    if ((u->flags1 & FLAGS1_SELECTED) != 0) {
      const ShortRect& f = u->frameRect;
      pf::Rect outer{f.left, f.top, f.right, f.bottom};
      pf::FrameRect(dc, outer, kSelectedFrame);
      pf::FrameRect(dc, {outer.left + 1, outer.top + 1, outer.right - 1, outer.bottom - 1},
                    kSelectedFrame);
    }
  });
  if (g_mainWindowDC != nullptr) {
    pf::Blit(*g_mainWindowDC, {box.left, box.top, box.right, box.bottom}, dc, {0, 0},
             pf::RasterOp::kCopy);
  }
  DisposeOffscreen(off);
}

// Waits for the click that picks; false for a key or a network message.
bool WaitForPick() {
  for (;;) {
    const int what = GetNextEvent(-1, &g_event, 0, nullptr);
    if (what == EVENT_MOUSE_DOWN) return true;
    if (what == EVENT_KEY_DOWN) return false;
    // In a network game the connection is served on each round, and a pending message ends the
    // wait so that the caller gets control back.
    if ((g_gameMode & MODE_NETWORK) != 0) {
      NetIdle();
      if (g_pendingMessageType != 0) return false;
    }
    if (what == EVENT_NONE) IdleUntilInput(0);
    // The map under the box is painted when the pick ends: until then the box stays on show.
    if (what == EVENT_UPDATE) IdleWithPaintPending();
  }
}

}  // namespace

// GlobalToLocal works on the current port, so the main window is made current for the conversion
// and the caller's port is put back.
PackedPoint EventMapPoint() {
  PackedPoint p = g_event.where;
  PortRecord* saved = SetCurrentPort(g_mainWindow);
  GlobalToLocal(&p);
  SetCurrentPort(saved);
  return p;
}

void LayoutStackExpansion(int count, int top, int left, ShortRect* box, int* columns) {
  if (count < 1) count = 1;
  // Columns are the square root rounded up, rows what the count then needs: 5 symbols give 2,
  // raised to 3 columns, and (5 + 2) / 3 = 2 rows.
  int c = int(std::sqrt(double(count)));
  if (c * c != count) ++c;
  const int rows = (count + c - 1) / c;
  // The 14 and the unused gap of 6 after the last column make 20, a margin of 10 on both sides.
  // Three columns of 32-pixel symbols need 38 * 3 + 14 = 128.
  const int width = (g_symbolWidth + STACK_GAP) * c + 14;
  const int height = rows * (g_symbolHeight + STACK_GAP) + 14;
  int l = left;
  int t = top;
  // Back inside the visible map; the right and bottom shifts come last and so win.
  if (l < g_viewRect.left) l = g_viewRect.left;
  if (t < g_viewRect.top) t = g_viewRect.top;
  if (l + width > g_viewRect.right) l = g_viewRect.right - width;
  if (t + height > g_viewRect.bottom) t = g_viewRect.bottom - height;
  MakeRect(box, l, t, l + width, t + height);
  *columns = c;
}

void PlaceInStackExpansion(UnitRecord* unit, int slot, int columns) {
  // Keeps the division below from dividing by zero. With 3 columns, slot 4 lands in column 1 of
  // row 1.
  if (columns < 1) columns = 1;
  const int column = slot % columns;
  const int row = slot / columns;
  PackedPoint p;
  MakePoint(&p, g_symbolWidth / 2 + STACK_BOX_MARGIN + column * (g_symbolWidth + STACK_GAP),
            g_symbolHeight / 2 + STACK_BOX_MARGIN + row * (g_symbolHeight + STACK_GAP));
  ComputeUnitSymbolRect(unit, p);
}

// One symbol under the mouse is returned at once; two or more start the picker, whose answer may
// be null.
UnitRecord* UnitUnderCursor(int* stacked) {
  OptionalOut<int> spread(stacked);
  if (g_mainWindow == nullptr) return nullptr;
  const PackedPoint p = EventMapPoint();
  UnitRecord* first = nullptr;
  int count = 0;
  ForEachUnit([&](UnitRecord* u) {
    if (!UnderPoint(u, p)) return;
    if (first == nullptr) first = u;
    ++count;
  });
  if (count < 2) return first;
  *spread = 1;
  return PickFromStack();
}

UnitRecord* PickFromStack() {
  if (g_mainWindow == nullptr) return nullptr;
  ClickWaitHold hold;
  const PackedPoint p = EventMapPoint();
  // Must be set before the symbols move, because CollapseStackExpansion returns at once while it
  // is 0.
  g_stackExpanded = 1;
  int count = 0;
  int top = 20000;
  int left = 20000;
  // Writes the mark of each unit, set or cleared, so a stale mark cannot bring a unit into the
  // box.
  ForEachUnit([&](UnitRecord* u) {
    u->mark1 = UnderPoint(u, p) ? 1 : 0;
    if (u->mark1 == 0) return;
    ++count;
    if (u->symbolRect.top < top) top = u->symbolRect.top;
    if (u->symbolRect.left < left) left = u->symbolRect.left;
  });
  ShortRect box;
  int columns = 1;
  LayoutStackExpansion(count, top, left, &box, &columns);
  int slot = 0;
  ForEachUnit([&](UnitRecord* u) {
    if (u->mark1 != 0) PlaceInStackExpansion(u, slot++, columns);
  });
  DrawStackExpansion(box);

  UnitRecord* picked = nullptr;
  if (WaitForPick()) {
    // g_event now holds the second click. The marked symbols are still in box coordinates, so the
    // box's corner is taken off: with the box at 200, a click at 245 tests as 45. A click beside
    // the symbols picks nothing.
    PackedPoint q = EventMapPoint();
    q.h = std::int16_t(q.h - box.left);
    q.v = std::int16_t(q.v - box.top);
    ForEachUnit([&](UnitRecord* u) {
      if (picked == nullptr && u->mark1 != 0 && PointInRect(q, u->symbolRect)) picked = u;
    });
  }
  ForEachUnit([](UnitRecord* u) { u->mark1 = 0; });
  // Comes after the hit test, which needs the spread-out rectangles. The redraw is left out here
  // and done once below, when the box's own area has been invalidated too.
  CollapseStackExpansion(0);
  InvalidateMapRect(&box);
  RedrawMapWindow();
  return picked;
}
