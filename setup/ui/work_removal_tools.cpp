// The remove tools of the Engineering window: one work, or one scenario marker unit standing for
// a work, per click.
#include "combat/known_minefields.h"
#include "gamedata/game_globals.h"
#include "gamedata/removal_lists.h"
#include "gamedata/units.h"
#include "network/net_state.h"
#include "network/transport.h"
#include "orders/ordering_force.h"
#include "orders/ui/deployment_window.h"
#include "platform/ui/window.h"
#include "setup/ui/delete_unit.h"
#include "setup/ui/engineering_tools.h"
#include "setup/ui/on_map_setup.h"
#include "setup/work_removal.h"
#include "shell/alerts.h"
#include "shell/cursors.h"
#include "toolbox/ui/main_window_state.h"
#include "shell/map_interaction.h"
#include "shell/map_overlays.h"
#include "shell/map_window.h"
#include "shell/menu_dispatch.h"
#include "shell/menu_states.h"
#include "shell/message_lines.h"
#include "toolbox/optional_out.h"
#include "toolbox/ui/events.h"
#include "toolbox/ui/port_geometry.h"
#include "toolbox/ui/ports.h"
#include "toolbox/ui/sounds.h"

namespace {

// The kind decides both which works a click can remove and which marker units count as standing
// for them; the two lines are the prompt shown while the tool runs.
struct RemoveTool {
  WorkKind kind;
  const char* line1;
  const char* line2;
};

constexpr RemoveTool kMinefields = {
    WORK_MINEFIELD, " Click on minefield to delete. Touch a key or click on empty map to quit", ""};
constexpr RemoveTool kEntrenchments = {
    WORK_ENTRENCHMENT,
    " Click on entrenchment to delete. Touch a key or click on empty map to quit", ""};
constexpr RemoveTool kObstacles = {WORK_OBSTACLE, " Click on obstacle to delete.",
                                   "Touch a key or click on empty map to cancel."};
constexpr RemoveTool kBridges = {WORK_BRIDGE, " Click on bridge to delete.",
                                 "Touch a key or click on empty map to cancel."};
constexpr RemoveTool kLandingZones = {WORK_LANDING_ZONE, " Click on LZ to delete.",
                                      "Touch a key or click on empty map to cancel."};

bool InNetworkGame() {
  return (g_gameMode & MODE_NETWORK) != 0;
}

// The offscreen map is made again before the overlays are drawn, and the window is invalidated
// before the redraw, so that the redraw covers the whole of it.
void ShowWorksChanged() {
  RenderMapOffscreen();
  DrawMapOverlays();
  InvalidateWindowRect(g_mainWindow, nullptr, 0);
  RedrawMapWindow();
}

// The tool's loop; 1 when anything (a work or a marker unit) was deleted.
int RunRemoveTool(const RemoveTool& tool) {
  MenusHeldGreyed holdMenus;
  SetMessageLines(1, 0, 0, 0, 0, tool.line1, tool.line2);
  int deleted = 0;
  PackedPoint point;
  PortRecord* window = nullptr;
  while (PickToolPoint(&point, &window) != 0) {
    // A work is tried first, and only in the main window, because the point is local to the
    // clicked window and means a map place only there. When no work is removed, the click falls
    // through to the unit under the cursor.
    if (window == g_mainWindow && RemoveWorkAt(tool.kind, point) != 0) {
      deleted = 1;
      PlaySoundWithPrefs(kSoundClick);
      // The known regions follow the minefields before the map picture is made again.
      if (tool.kind == WORK_MINEFIELD) RebuildKnownMinefieldRegions();
      // Redrawn after each removal, so the next click is made on a map that no longer shows the
      // work.
      ShowWorksChanged();
      continue;
    }
    int stacked = 0;
    UnitRecord* unit =
        window == g_mainWindow ? UnitUnderCursor(&stacked) : DeploymentWindowUnitAtCursor();
    // A click on neither a work nor a unit ends the tool. A unit that is no marker of this kind,
    // or whose force this seat may not delete, is passed over and the tool goes on.
    if (unit == nullptr) break;
    if (IsToolMarkerType(tool.kind, unit->typeId) == 0 || SeatMayDeleteForce(unit->force) == 0) {
      continue;
    }
    PlaySoundWithPrefs(kSoundClick);
    DeleteUnit(unit, window);
    NoteWorksChangedForNetwork();
    // Marker units count like works, so the callers' follow-up also runs when only a marker was
    // deleted.
    deleted = 1;
  }
  InitCursor();
  ClearMessageLines();
  return deleted;
}

// The tools that work on minefields, entrenchments and obstacles need a force giving orders.
bool HasOrderingForce() {
  return g_orderingForce != NO_FORCE;
}

}  // namespace

// Waits for one click in the main or deployment window and returns 1 with the point in that
// window's local coordinates. It returns 0 for a Control click, a click elsewhere, a key that
// HandlePlainKey does not take, or a waiting network message. Update events are still served, so
// the windows keep being drawn during the wait.
int PickToolPoint(PackedPoint* point, PortRecord** window) {
  const ClickWaitHold hold;
  OptionalOut<PackedPoint> clicked(point);
  OptionalOut<PortRecord*> clickedIn(window);
  PortRecord* saved = g_currentPort;
  SetCursorShape(CURSOR_LOS_CLEAR);
  int result = 0;
  for (;;) {
    const int what = GetNextEvent(-1, &g_event, 0, nullptr);
    if (what == EVENT_MOUSE_DOWN) {
      if ((g_event.modifiers & MODIFIER_CONTROL) != 0) break;
      // The event's point is in screen coordinates here, so the window is found from it before any
      // conversion.
      const pf::Window under = pf::WindowFromPoint({g_event.where.h, g_event.where.v});
      if (g_deploymentWindow != nullptr && under == g_deploymentWindow->window) {
        *clickedIn = g_deploymentWindow;
      } else if (g_mainWindow != nullptr && under == g_mainWindow->window) {
        *clickedIn = g_mainWindow;
      }
      if (*clickedIn == nullptr) break;
      // GlobalToLocal converts for the current port, so the clicked window is made current just
      // for the call and the saved port then put back.
      SetCurrentPort(*clickedIn);
      *clicked = g_event.where;
      GlobalToLocal(clicked.get());
      SetCurrentPort(saved);
      result = 1;
      break;
    }
    if (what == EVENT_KEY_DOWN) {
      if (HandlePlainKey(int(g_event.message)) == 0) break;
      // A key that was handled leaves the wait running; the tool's cursor is set again in case
      // handling the key changed it.
      SetCursorShape(CURSOR_LOS_CLEAR);
    } else if (what == EVENT_UPDATE) {
      DispatchUpdate();
    }
    if (InNetworkGame()) {
      NetIdle();
      // Leaving with 0 ends the remove tool as well, so the pending message is not held up by a
      // tool waiting for clicks.
      if (g_pendingMessageType != 0) break;
    }
    // Idling only when no event came lets queued events be taken one after another without a
    // pause.
    if (what == EVENT_NONE) IdleUntilInput(0);
  }
  return result;
}

void DeleteMinefieldTool() {
  if (HasOrderingForce()) RunRemoveTool(kMinefields);
}

void DeleteEntrenchmentTool() {
  if (!HasOrderingForce()) return;
  // Units are reverted only when something was deleted, and only once the loop has ended, so
  // several removals need a single pass.
  if (RunRemoveTool(kEntrenchments) != 0) RevertUnentrenchedUnits();
}

void DeleteObstacleTool() {
  if (!HasOrderingForce()) return;
  // Removing obstacles is followed by the same reverting of units as removing entrenchments.
  if (RunRemoveTool(kObstacles) != 0) RevertUnentrenchedUnits();
}

// Bridges and landing zones can be removed without an ordering force, and nothing further depends
// on whether any were, so the result is dropped.
void DeleteBridgeTool() {
  RunRemoveTool(kBridges);
}

void DeleteLandingZoneTool() {
  RunRemoveTool(kLandingZones);
}
