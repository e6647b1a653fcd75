#include "shell/los_tool.h"

#include <algorithm>

#include "combat/line_of_sight.h"
#include "gamedata/situation_header.h"
#include "gamedata/terrain_grid.h"
#include "gamedata/units.h"
#include "network/net_state.h"
#include "network/transport.h"
#include "orders/ordering_force.h"
#include "orders/orders_time_limit.h"
#include "platform/ui/clock.h"
#include "platform/ui/draw.h"
#include "platform/ui/input.h"
#include "platform/ui/message.h"
#include "platform/ui/window.h"
#include "shell/alerts.h"
#include "shell/cursors.h"
#include "gamedata/game_globals.h"
#include "shell/main_window.h"
#include "shell/map_interaction.h"
#include "shell/map_readouts.h"
#include "gamedata/map_scale.h"
#include "shell/map_scrolling.h"
#include "shell/menu_dispatch.h"
#include "shell/menu_states.h"
#include "shell/message_lines.h"
#include "shell/unit_selection.h"
#include "toolbox/ui/events.h"
#include "toolbox/ui/port_drawing.h"
#include "toolbox/ui/ports.h"
#include "toolbox/texts.h"

namespace {

bool Network() {
  return (g_gameMode & MODE_NETWORK) != 0;
}

int CellSize() {
  return g_cellSize > 0 ? g_cellSize : 10;
}

bool CellOnGrid(PackedPoint p, int* column, int* row) {
  if (p.h < 0 || p.v < 0 || g_terrainGrid == nullptr) return false;
  *column = p.h / CellSize();
  *row = p.v / CellSize();
  return *column < g_mapColumns && *row < g_mapRows;
}

int HighGround(PackedPoint p) {
  int column = 0, row = 0;
  if (!CellOnGrid(p, &column, &row)) return 0;
  return MapCellBits(column, row, MAP_CELL_HIGH_GROUND) != 0 ? 1 : 0;
}

// The rubber line: drawn inverting, so a second drawing erases it.
struct RubberLine {
  bool shown = false;
  PackedPoint from;
  PackedPoint to;

  void Toggle() { InvertLineDC(g_mainWindowDC, from, to); }
  void Erase() {
    if (shown) Toggle();
    shown = false;
  }
  void Draw(PackedPoint a, PackedPoint b) {
    Erase();
    from = a;
    to = b;
    Toggle();
    shown = true;
  }
};

// What one tool run reads: the start, its sight, the range cap and an aircraft viewer.
struct Sight {
  PackedPoint start;
  int elevation = 0;
  int thermal = 0;
  const UnitRecord* aircraft = nullptr;
  std::int32_t rangeCap = 0;
};

// The unit's sight for the tool. The line ends on the ground, so a thermal sight that works only
// against aircraft looks as a plain one, to the plain sight's cap.
Sight SightOfUnit(const UnitRecord* unit) {
  Sight sight;
  sight.start = unit->position;
  sight.elevation = unit->sightElevation;
  sight.thermal = ThermalAgainstGround(unit);
  sight.rangeCap = GroundSightCap(unit);
  if ((unit->classFlags & CLASS_AIRCRAFT) != 0) sight.aircraft = unit;
  return sight;
}

// How often the map scrolls while the mouse stays in the edge zone, moving or still.
constexpr std::uint32_t kEdgeScrollRepeatMs = 100;

bool Reached(std::uint32_t time) {
  return std::int32_t(pf::Milliseconds() - time) >= 0;
}

// Edge scrolling paced by the clock: a step as the mouse comes into the edge zone, then one every
// kEdgeScrollRepeatMs while it stays there, whether it moves or not.
struct EdgeScroll {
  bool stepping = false;  // a step was made and the mouse has stayed in the zone since
  std::uint32_t next = 0;

  // The step the mouse asks for now; false outside the zone or before the next step is due.
  bool Due(PackedPoint mouse, int* dh, int* dv) {
    EdgeScrollStep(mouse, dh, dv);
    if (*dh == 0 && *dv == 0) {
      stepping = false;
      return false;
    }
    return !stepping || Reached(next);
  }
  void Leave() { stepping = false; }
  void Stepped() {
    stepping = true;
    next = pf::Milliseconds() + kEdgeScrollRepeatMs;
  }
  // The time of the next step while the mouse stays in the zone, else null.
  const std::uint32_t* Wake() const { return stepping ? &next : nullptr; }
};

// Follows the mouse to a new end point: the edge scroll step (dh, dv; 0 for none), the line, the
// cursor and the read-out. A scroll moves *mouse with the view, so that it stays the map point
// under the cursor. False when the end point left the grid (the tool ends).
bool FollowMouse(const Sight& sight, RubberLine* line, PackedPoint* mouse, int* cursor,
                 EdgeScroll* edge, int dh, int dv) {
  line->Erase();
  if (dh != 0 || dv != 0) {
    const ShortRect before = g_viewRect;
    ScrollMapView(1, dh, dv);
    if (g_mainWindow != nullptr) pf::UpdateWindow(g_mainWindow->window);
    mouse->h = std::int16_t(mouse->h + g_viewRect.left - before.left);
    mouse->v = std::int16_t(mouse->v + g_viewRect.top - before.top);
    edge->Stepped();
  }
  line->Draw(sight.start, *mouse);
  char text[256] = {};
  const int next = ReadLineOfSight(sight.start, sight.elevation, sight.thermal, sight.aircraft,
                                   sight.rangeCap, *mouse, text);
  if (next == 0) return false;
  if (next != *cursor) {
    SetCursorShape(next);
    *cursor = next;
  }
  SetMessageLines(1, 0, 0, 0, 0, text, "");
  return true;
}

PackedPoint MouseMapPoint() {
  PackedPoint p;
  PortRecord* saved = SetCurrentPort(g_mainWindow);
  GetMouse(&p);
  SetCurrentPort(saved);
  return p;
}

void EndTool(RubberLine* line, PortRecord* saved) {
  line->Erase();
  ClearMessageLines();
  SetCursorShape(CURSOR_ARROW);
  SetCurrentPort(saved);
}

bool Moved(PackedPoint a, PackedPoint b) {
  return a.h != b.h || a.v != b.v;
}

}  // namespace

void EdgeScrollStep(PackedPoint m, int* dh, int* dv) {
  *dh = 0;
  *dv = 0;
  if (m.h < g_viewRect.left + EDGE_SCROLL_ZONE && g_viewRect.left > g_mapRect.left) {
    *dh = -EDGE_SCROLL_STEP;
  } else if (m.h > g_viewRect.right - EDGE_SCROLL_ZONE && g_viewRect.right < g_mapRect.right) {
    *dh = EDGE_SCROLL_STEP;
  } else if (m.v < g_viewRect.top + EDGE_SCROLL_ZONE && g_viewRect.top > g_mapRect.top) {
    *dv = -EDGE_SCROLL_STEP;
  } else if (m.v > g_viewRect.bottom - EDGE_SCROLL_ZONE && g_viewRect.bottom < g_mapRect.bottom) {
    *dv = EDGE_SCROLL_STEP;
  }
}

int ReadLineOfSight(PackedPoint start, int elevation, int thermal, const UnitRecord* aircraft,
                    std::int32_t rangeCap, PackedPoint end, char* text) {
  int column = 0, row = 0;
  if (!CellOnGrid(end, &column, &row)) return 0;
  const double dh = double(end.h) - double(start.h);
  const double dv = double(end.v) - double(start.v);
  const auto squared = std::int64_t(dh * dh + dv * dv);
  int seen = 0;
  if (aircraft == nullptr) {
    seen = PointLineOfSight(elevation, thermal, start, end);
  } else {
    UnitRecord target{};
    target.position = end;
    target.state = UNIT_ON_MAP;
    target.sightElevation = std::int16_t(HighGround(end));
    seen = UnitLineOfSight(aircraft, &target);
  }
  const int cursor = seen == 0                          ? CURSOR_LOS_BLOCKED
                     : squared > std::int64_t(rangeCap) ? CURSOR_LOS_BEYOND
                                                        : CURSOR_LOS_CLEAR;
  text[0] = '\0';
  AppendNumber(text, DistanceMeters(start, end));
  AppendTextById(text, 6072, 0);
  AppendText(text, " E");
  AppendNumber(text, HighGround(end));
  DescribeCellTerrain(end, column, row, text, nullptr);
  AppendTextById(text, 6099, 0);
  char utm[16] = {};
  FormatUtmText(utm, end.h, end.v);
  AppendText(text, utm);
  return cursor;
}

int ReadUnitLineOfSight(const UnitRecord* unit, PackedPoint end, char* text) {
  const Sight sight = SightOfUnit(unit);
  return ReadLineOfSight(sight.start, sight.elevation, sight.thermal, sight.aircraft,
                         sight.rangeCap, end, text);
}

void LosToolFromUnit(UnitRecord* unit) {
  if (unit == nullptr || g_mainWindow == nullptr) return;
  ClickWaitHold hold;
  const Sight sight = SightOfUnit(unit);
  PortRecord* saved = SetCurrentPort(g_mainWindow);
  int cursor = CURSOR_LOS_CLEAR;
  SetCursorShape(cursor);
  RubberLine line;
  EdgeScroll edge;
  PackedPoint drawn = {-32768, -32768};  // the end of the line drawn
  PackedPoint seen = {-32768, -32768};   // the mouse's point looked at last, on the map or not
  for (;;) {
    if (g_ordersPhaseRunning) UpdateOrdersTimeLimitBox(0);
    PackedPoint mouse = MouseMapPoint();
    seen = mouse;
    if (PointInRect(mouse, g_mapRect)) {
      int dh = 0, dv = 0;
      const bool scroll = edge.Due(mouse, &dh, &dv);
      if (scroll || Moved(mouse, drawn)) {
        if (!FollowMouse(sight, &line, &mouse, &cursor, &edge, scroll ? dh : 0, scroll ? dv : 0))
          break;
        drawn = seen = mouse;
      }
    } else {
      edge.Leave();
    }
    const int what = GetNextEvent(-1, &g_event, 0, nullptr);
    if (what == EVENT_MOUSE_DOWN) break;
    if (what == EVENT_KEY_DOWN) {
      line.Erase();
      if (HandlePlainKey(int(g_event.message)) == 0) break;
      drawn = {-32768, -32768};
      SetCursorShape(cursor);
      continue;
    }
    if (what == EVENT_UPDATE) DispatchUpdate();
    if (Network()) {
      NetIdle();
      if (g_pendingMessageType != 0) break;
    }
    // Nothing new to draw: rest until input or the next edge scroll step.
    if (what == EVENT_NONE && !Moved(MouseMapPoint(), seen)) {
      if (const std::uint32_t* step = edge.Wake()) pf::WakeAt(*step);
      IdleUntilInput(0);
    }
  }
  EndTool(&line, saved);
}

void LosToolFromPoint(int thermal) {
  if (g_mainWindow == nullptr) return;
  ClickWaitHold hold;
  if (AnyUnitSelected() && g_orderingForce >= 1 && g_orderingForce < FORCE_SLOTS) {
    UnitRecord* first = nullptr;
    for (UnitRecord* u = g_forces[g_orderingForce].units; u && !first; u = u->next) {
      if ((u->flags1 & FLAGS1_SELECTED) != 0 && u->state != UNIT_OFF_MAP) first = u;
    }
    DeselectAllUnits();
    RedrawMapWindow();
    if (first != nullptr) LosToolFromUnit(first);
    return;
  }
  PortRecord* saved = SetCurrentPort(g_mainWindow);
  Sight sight;
  sight.thermal = thermal != 0 ? 1 : 0;
  sight.rangeCap = sight.thermal != 0 ? g_maxThermalRange : g_maxVisualRange;
  SetMessageLines(1, 10004, 0, 0, 0, nullptr, nullptr);
  RubberLine line;
  if (PickMapPoint(&sight.start, CURSOR_LOS_CLEAR) == 0) {
    EndTool(&line, saved);
    return;
  }
  SetCurrentPort(g_mainWindow);
  sight.elevation = HighGround(sight.start);
  int cursor = CURSOR_LOS_CLEAR;
  SetCursorShape(cursor);
  PackedPoint last = sight.start;
  EdgeScroll edge;
  // The line follows the mouse while the button that picked the start is held; a pick whose
  // button is up already draws none. A still mouse in the edge zone goes on scrolling.
  for (bool held = pf::LeftButtonIsDown(); held;) {
    PackedPoint mouse;
    const DragStep step = NextDragStep(&mouse, edge.Wake());
    if (step == DRAG_NETWORK_MESSAGE && AnyUnitSelected()) DeselectAllUnits();
    if (step != DRAG_MOVED && step != DRAG_TIME) break;
    if (!PointInRect(mouse, g_mapRect)) {
      edge.Leave();
      continue;
    }
    int dh = 0, dv = 0;
    const bool scroll = edge.Due(mouse, &dh, &dv);
    if (!scroll && !Moved(mouse, last)) continue;
    if (!FollowMouse(sight, &line, &mouse, &cursor, &edge, scroll ? dh : 0, scroll ? dv : 0))
      break;
    last = mouse;
  }
  EndTool(&line, saved);
}
