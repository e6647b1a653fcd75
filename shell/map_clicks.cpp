// Clicks on the map: selecting units by click, Shift-click and rubber band, placing selected
// units during set-up, asking for an own unit's orders, and the modal pickers of a unit or a
// map point.
#include <algorithm>
#include <cstring>
#include <optional>

#include "combat/combat_phase.h"
#include "gamedata/situation_header.h"
#include "gamedata/terrain_grid.h"
#include "gamedata/units.h"
#include "network/net_state.h"
#include "network/transport.h"
#include "orders/ordering_force.h"
#include "orders/orders_phase.h"
#include "orders/orders_time_limit.h"
#include "platform/ui/input.h"
#include "platform/ui/window.h"
#include "orders/support_rules.h"
#include "setup/unit_placement.h"
#include "shell/alerts.h"
#include "shell/cursors.h"
#include "gamedata/game_globals.h"
#include "shell/main_window.h"
#include "shell/map_interaction.h"
#include "shell/map_readouts.h"
#include "shell/menu_dispatch.h"
#include "shell/menu_states.h"
#include "shell/message_lines.h"
#include "shell/stack_expansion.h"
#include "shell/unit_selection.h"
#include "shell/unit_symbols.h"
#include "shell/window_table.h"
#include "toolbox/ui/events.h"
#include "toolbox/ui/port_geometry.h"
#include "toolbox/ui/ports.h"
#include "toolbox/ui/sounds.h"
#include "toolbox/optional_out.h"
#include "toolbox/texts.h"
#include "toolbox/ui/window_drags.h"

namespace {

constexpr int kNetWaitTicks = 300;

bool Network() {
  return (g_gameMode & MODE_NETWORK) != 0;
}
bool HasOrderingForce() {
  return g_orderingForce >= 1 && g_orderingForce < FORCE_SLOTS;
}
bool IsUnit(const UnitRecord* u) {
  return u->typeId > LAST_MARKER_KIND;
}
// Another player's unit in a network game, seen from a seat that is not the umpire's.
bool OtherPlayers(const UnitRecord* u) {
  return !SeatCommandsPin(u->pin);
}
bool SetupOrUmpire() {
  return g_turn == 0 || g_umpireTools != 0;
}

// A click on the map while units are selected: the stack spread out is put back, then the
// selection is placed at the click during set-up (or with umpire tools), else dropped.
void PlaceOrDeselect() {
  CollapseStackExpansion(1);
  if (SetupOrUmpire()) {
    PlaceSelectedUnitsAt(g_orderingForce, EventMapPoint());
  } else {
    DeselectAllUnits();
  }
}

// The short status line of another unit: with the click sound, or during the combat phase
// with the wait for a click (limited in network games).
void ShowOtherUnit(UnitRecord* u) {
  if (g_combatRunning == 0) {
    ShowUnitStatusLine(0, u, 0);
    PlayClickSound();
    return;
  }
  ShowUnitStatusLine(1, u, 0);
  WaitForUserOrTimeout(Network() ? kNetWaitTicks : 0, 0);
}

void ClickWithoutOrderingForce() {
  int stacked = 0;
  if (UnitRecord* u = UnitUnderCursor(&stacked)) ShowOtherUnit(u);
}

void ClickOnOwnUnit(UnitRecord* u) {
  if (OtherPlayers(u)) {
    // Another player's unit: its full line, without the wait during combat.
    ShowUnitStatusLine(g_combatRunning != 0 ? 1 : 0, u, 1);
    if (g_combatRunning == 0) PlayClickSound();
    return;
  }
  Subsystems().setPendingOrdersUnit(u);
}

void ClickWithDeploymentClosed() {
  if (g_event.modifiers == MODIFIER_SHIFT) {
    ShiftClickOnMap();
    return;
  }
  if (g_selectionCount == 0 && !AnyUnitSelected()) {
    int stacked = 0;
    UnitRecord* u = UnitUnderCursor(&stacked);
    if (u == nullptr) {
      RubberBandSelect();
    } else if (u->force == g_orderingForce && g_ownPin != PIN_OBSERVER_SEAT) {
      ClickOnOwnUnit(u);
    } else {
      ShowOtherUnit(u);
    }
    return;
  }
  PlaceOrDeselect();
}

void ClickWithDeploymentOpen() {
  const bool selection = g_selectionCount != 0 || AnyUnitSelected();
  if (selection && g_event.modifiers != MODIFIER_SHIFT) {
    PlaceSelectedUnitsAt(g_orderingForce, EventMapPoint());
    return;
  }
  int stacked = 0;
  UnitRecord* u = UnitUnderCursor(&stacked);
  if (u == nullptr) {
    RubberBandSelect();
    return;
  }
  if (u->force != g_orderingForce) return;
  if (!selection) {
    if (OtherPlayers(u)) return;
    u->flags1 |= FLAGS1_SELECTED;
    ++g_selectionCount;
    ShowUnitStatusLine(0, u, 1);
    InvalidateUnitInPort(u, g_mainWindow);
    return;
  }
  if (IsUnit(u) && OtherPlayers(u)) return;
  ToggleUnitSelection(u);
}

// Inverted outline of the band on the main window.
void XorBand(const ShortRect& r) {
  if (g_mainWindowDC != nullptr) XorFrameRect(g_mainWindowDC, r);
}

}  // namespace

void MapContentClick() {
  if (g_mainWindow == nullptr) return;
  PortRecord* comms = WindowPort(WindowId::kComms);
  if (comms != nullptr && comms->window != nullptr && pf::GetForegroundWindow() == comms->window) {
    pf::SetWindowPos(comms->window, g_mainWindow->window, 0, 0, 0, 0,
                     pf::kPosNoMove | pf::kPosNoSize | pf::kPosNoActivate);
  }
  if (g_event.modifiers == MODIFIER_CONTROL) {
    Subsystems().unitActionMenu(g_mainWindow);
    return;
  }
  if (!HasOrderingForce()) {
    ClickWithoutOrderingForce();
    return;
  }
  if (WindowPort(WindowId::kDeployment) == nullptr) {
    ClickWithDeploymentClosed();
  } else {
    ClickWithDeploymentOpen();
  }
}

void ShiftClickOnMap() {
  if (g_event.modifiers != MODIFIER_SHIFT) return;
  int stacked = 0;
  UnitRecord* u = UnitUnderCursor(&stacked);
  if (u == nullptr) {
    if (g_selectionCount == 0 && !AnyUnitSelected()) {
      RubberBandSelect();
      return;
    }
    PlaceOrDeselect();
    return;
  }
  if (u->force != g_orderingForce) return;
  if (OtherPlayers(u)) {
    // Another player's units and most of his markers stay his; the kinds of marker that mark
    // shared things (6 and 8 to 26) may be toggled.
    const int kind = u->typeId;
    if (IsUnit(u) || (kind >= 0 && kind <= 5) || kind == 7) return;
  }
  ToggleUnitSelection(u);
}

DragStep NextDragStep(PackedPoint* local, const std::uint32_t* until) {
  pf::Point screen;
  const int step = NextHeldMouse(&screen, until);
  if (step == HELD_MOUSE_INTERRUPTED) return DRAG_NETWORK_MESSAGE;
  if (step == HELD_MOUSE_RELEASED) return DRAG_RELEASED;
  *local = {std::int16_t(screen.y), std::int16_t(screen.x)};
  GlobalToLocal(local);
  return step == HELD_MOUSE_TIME ? DRAG_TIME : DRAG_MOVED;
}

int TrackRubberBand(ShortRect* out, PackedPoint start, PortRecord* port) {
  OptionalOut<ShortRect> drawnBand(out);
  if (port == nullptr || port->window == nullptr) return 0;
  // Held only for a band that is drawn: a press already released makes no band.
  std::optional<ClickWaitHold> hold;
  if (pf::LeftButtonIsDown()) hold.emplace();
  SetMessageLines(1, 10013, 0, 0, 0, nullptr, nullptr);
  PortRecord* saved = SetCurrentPort(port);
  PackedPoint anchor = start;
  GlobalToLocal(&anchor);
  ShortRect band;
  MakeRect(&band, anchor.h, anchor.v, anchor.h, anchor.v);
  bool drawn = false;
  bool interrupted = false;
  PackedPoint last = anchor;
  pf::SetCapture(port->window);
  // The band follows the mouse while the left button is held; a press already released (a key
  // ended the stack picker after it) draws none.
  for (bool held = pf::LeftButtonIsDown(); held;) {
    PackedPoint p;
    const DragStep step = NextDragStep(&p);
    if (step == DRAG_NETWORK_MESSAGE) interrupted = true;
    if (step != DRAG_MOVED) break;
    if (p.h == last.h && p.v == last.v) continue;
    last = p;
    if (drawn) XorBand(band);
    // The smallest rectangle holding both points, right and bottom one past the larger.
    MakeRect(&band, std::min(anchor.h, p.h), std::min(anchor.v, p.v), std::max(anchor.h, p.h) + 1,
             std::max(anchor.v, p.v) + 1);
    XorBand(band);
    drawn = true;
  }
  pf::ReleaseCapture();
  if (drawn) XorBand(band);
  *drawnBand = band;
  SetCurrentPort(saved);
  ClearMessageLines();
  if (interrupted || !drawn) return 0;
  return band.top == band.bottom && band.left == band.right ? 0 : 1;
}

void RubberBandSelect() {
  if (!HasOrderingForce() || g_mainWindow == nullptr) return;
  ShortRect band;
  if (TrackRubberBand(&band, g_event.where, g_mainWindow) == 0) return;
  if (SelectUnitsInRect(g_orderingForce, band) == 0) return;
  InvalidateMapRect(&band);
  for (UnitRecord* u = g_forces[g_orderingForce].units; u != nullptr; u = u->next) {
    if ((u->flags1 & FLAGS1_SELECTED) != 0 &&
        (u->state == UNIT_ON_MAP || u->state == UNIT_FIXED_POSITION)) {
      InvalidateUnitInPort(u, g_mainWindow);
    }
  }
}

void PlaceSelectedUnitsAt(int force, PackedPoint point) {
  if (!SetupOrUmpire() || force < 1 || force >= FORCE_SLOTS) {
    DeselectAllUnits();
    return;
  }
  bool fromDeployment = false;
  for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
    if ((u->flags1 & FLAGS1_SELECTED) == 0) continue;
    if (WindowPort(WindowId::kDeployment) != nullptr) fromDeployment = true;
    DeselectUnit(u);
    InvalidateUnitSymbol(u);
    if (PlaceUnitAtPoint(u, point) != 0) break;  // the rule has said why
  }
  DeselectAllUnits();
  g_currentUnit = nullptr;
  if (fromDeployment) {
    SetMessageLines(1, 10012, 0, 0, 0, nullptr, nullptr);
  } else {
    ClearMessageLines();
  }
}

namespace {

// How a pick treats the message lines while it waits.
enum class PickLines { kPrompt, kCallers, kNone };

// The picking loop PickUnitByClick, PickUnitUnderPrompt and PickUnitOnMainMap share: one event
// per pass until a click (the unit under it, or none) or a key the map does not use (cancelled).
UnitRecord* PickUnitLoop(PortRecord* window, int hide, int* cancelled, int promptOffset,
                         PortRecord** outWindow, bool mainMapOnly, PickLines lines) {
  ClickWaitHold hold;
  OptionalOut<int> cancel(cancelled);
  OptionalOut<PortRecord*> pickedIn(outWindow);
  SetCursorShape(CURSOR_LOS_CLEAR);
  const bool hidden = window != nullptr && hide != 0;
  if (hidden) {
    ShowHideWindow(window, 0);
    RedrawMapWindow();
  }
  if (lines == PickLines::kPrompt) {
    if (promptOffset != 0) {
      SetMessageLines(1, 10000 + promptOffset, 0, 0, 0, nullptr, nullptr);
    } else {
      ClearMessageLines();
    }
  }
  PortRecord* saved = g_currentPort;
  UnitRecord* unit = nullptr;
  for (;;) {
    if (g_ordersPhaseRunning) UpdateOrdersTimeLimitBox(0);
    const int what = GetNextEvent(-1, &g_event, 0, nullptr);
    if (what == EVENT_MOUSE_DOWN) {
      if (HandleGrowBoxClick() != 0) continue;
      const pf::Window under = pf::WindowFromPoint({g_event.where.h, g_event.where.v});
      PortRecord* deployment = WindowPort(WindowId::kDeployment);
      if (!mainMapOnly && deployment != nullptr && under == deployment->window) {
        unit = Subsystems().deploymentWindowUnitAtCursor();
        if (unit != nullptr) *pickedIn = deployment;
      } else if (g_mainWindow != nullptr && (mainMapOnly || under == g_mainWindow->window)) {
        int stacked = 0;
        unit = UnitUnderCursor(&stacked);
        if (unit != nullptr) *pickedIn = g_mainWindow;
      }
      break;
    }
    if (what == EVENT_KEY_DOWN) {
      if (mainMapOnly && (g_event.modifiers & MODIFIER_CONTROL) != 0) continue;
      if (HandlePlainKey(int(g_event.message)) != 0) {
        SetCursorShape(CURSOR_LOS_CLEAR);
        continue;
      }
      *cancel = 1;
      break;
    }
    if (what == EVENT_UPDATE) DispatchUpdate();
    if (Network()) {
      NetIdle();
      if (g_pendingMessageType != 0) break;
    }
    if (what == EVENT_NONE) IdleUntilInput(0);
  }
  if (lines != PickLines::kNone) ClearMessageLines();
  SetCursorShape(CURSOR_ARROW);
  if (hidden) ShowHideWindow(window, 1);
  SetCurrentPort(saved);
  return unit;
}

}  // namespace

UnitRecord* PickUnitByClick(PortRecord* window, int hide, int* cancelled, int promptOffset,
                            PortRecord** outWindow) {
  return PickUnitLoop(window, hide, cancelled, promptOffset, outWindow, false, PickLines::kPrompt);
}

UnitRecord* PickUnitUnderPrompt(int* cancelled, PortRecord** outWindow) {
  return PickUnitLoop(nullptr, 0, cancelled, 0, outWindow, false, PickLines::kCallers);
}

UnitRecord* PickUnitOnMainMap(PortRecord* window, int hide, int* cancelled) {
  PortRecord* saved = SetCurrentPort(g_mainWindow);
  UnitRecord* unit = PickUnitLoop(window, hide, cancelled, 0, nullptr, true, PickLines::kNone);
  SetCurrentPort(saved);
  return unit;
}

namespace {

// The caller's prompt while the cursor read-out takes the first message line: the prompt shows
// on the second, its two lines as one (what to click, and the way out), rather than being lost
// under the map coordinates. The pick puts the prompt back as it ends, unless something else has
// written the lines meanwhile, so that the next pick of a placing loop finds the prompt again and
// not the read-out.
class PromptUnderReadout {
 public:
  PromptUnderReadout() {
    Copy(line1_, g_messageLine1);
    Copy(line2_, g_messageLine2);
    Copy(joined_, line1_);
    if (line2_[0] == '\0') return;
    std::size_t n = std::strlen(joined_);
    while (n > 0 && joined_[n - 1] == ' ') joined_[--n] = '\0';
    if (n > 0) std::strncat(joined_, "  ", sizeof joined_ - 1 - n);
    std::strncat(joined_, line2_, sizeof joined_ - 1 - std::strlen(joined_));
  }
  ~PromptUnderReadout() {
    if (shown_ && std::strcmp(g_messageLine1, readout_) == 0 &&
        std::strcmp(g_messageLine2, joined_) == 0) {
      SetMessageLines(0, 0, 0, 0, 0, line1_, line2_);
    }
  }
  PromptUnderReadout(const PromptUnderReadout&) = delete;
  PromptUnderReadout& operator=(const PromptUnderReadout&) = delete;

  void Show(PackedPoint mouse) {
    ShowPointReadout(mouse, joined_);
    Copy(readout_, g_messageLine1);
    shown_ = true;
  }

 private:
  static void Copy(char (&to)[sizeof g_messageLine1], const char* from) {
    std::strncpy(to, from, sizeof to - 1);
    to[sizeof to - 1] = '\0';
  }
  char line1_[sizeof g_messageLine1] = {};
  char line2_[sizeof g_messageLine1] = {};
  char joined_[sizeof g_messageLine1] = {};
  char readout_[sizeof g_messageLine1] = {};
  bool shown_ = false;
};

}  // namespace

int PickMapPoint(PackedPoint* out, int cursor) {
  OptionalOut<PackedPoint> point(out);
  if (g_mainWindow == nullptr) return 0;
  ClickWaitHold hold;
  PortRecord* saved = SetCurrentPort(g_mainWindow);
  SetCursorShape(cursor);
  int taken = 0;
  PackedPoint lastMouse = {-32768, -32768};
  PromptUnderReadout prompt;
  for (;;) {
    const int what = GetNextEvent(-1, &g_event, 0, nullptr);
    bool done = false;
    if (what == EVENT_MOUSE_DOWN) {
      if ((g_event.modifiers & MODIFIER_CONTROL) != 0) break;
      *point = EventMapPoint();
      if (PointInRect(*point, g_mapInnerRect)) {
        taken = 1;
        done = true;
      } else {
        PlayClickSound();
      }
    } else if (what == EVENT_KEY_DOWN) {
      if ((g_event.modifiers & MODIFIER_CONTROL) == 0 && HandlePlainKey(int(g_event.message))) {
        SetCursorShape(cursor);
      } else {
        break;
      }
    } else if (what == EVENT_UPDATE) {
      DispatchUpdate();
    }
    if (done) break;
    if (Network()) {
      NetIdle();
      // A pause blanks the map: nothing is picked on it.
      if (g_pendingMessageType != 0 || PlayerAccessBlocked()) break;
    }
    // The read-out is taken after the event, so that the loop rests showing where the mouse is.
    if (g_cursorReadout != 0) {
      PackedPoint mouse;
      GetMouse(&mouse);
      if ((mouse.h != lastMouse.h || mouse.v != lastMouse.v) && PointInRect(mouse, g_mapRect)) {
        prompt.Show(mouse);
      }
      lastMouse = mouse;
    }
    if (what == EVENT_NONE) IdleUntilInput(0);
  }
  SetCursorShape(CURSOR_ARROW);
  SetCurrentPort(saved);
  return taken;
}
