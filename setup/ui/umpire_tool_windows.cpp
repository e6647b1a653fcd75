/*
 * Runs the ordering force's window of ten build and remove buttons, handing each press to the
 * matching map tool. The window is hidden while a tool runs and shown again afterwards, then the
 * loop waits for the next hit. The ordering force is read once at the start, so it stays the same
 * for the window's whole life.
 */
#include "setup/ui/umpire_tool_windows.h"

#include <string>

#include "gamedata/preferences.h"
#include "gamedata/units.h"
#include "orders/ordering_force.h"
#include "setup/seat.h"
#include "setup/ui/engineering_tools.h"
#include "setup/ui/smoke_tools.h"
#include "setup/ui/tool_dialog_parts.h"
#include "shell/map_window.h"
#include "shell/menu_states.h"
#include "toolbox/texts.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/ports.h"

using namespace tooldlg;

namespace {

// The order must follow the button ids, since entry i gets id ENGINEERING_BUILD_MINEFIELD + i.
// Each kind of work takes two neighbours, build before remove.
constexpr const char* kEngineeringButtons[10] = {
    "Build Minefield", "Remove Minefield", "Build Entrenchment", "Remove Entrenchment",
    "Build Obstacle",  "Remove Obstacle",  "Build Bridge",       "Remove Bridge",
    "Build LZ",        "Remove LZ"};

// Runs the tool of the button; -999 when the window must close for a network message.
int RunEngineeringTool(int force, int button) {
  // Halving the offset joins each pair: offsets 4 and 5 both give 2, the obstacle tool, which
  // tells build from remove by the button passed on.
  switch ((button - ENGINEERING_BUILD_MINEFIELD) / 2) {
    case 0:
      MinefieldTool(force, button);
      return 0;
    case 1:
      EntrenchmentTool(force, button);
      return 0;
    case 2:
      return ObstacleTool(force, button);
    case 3:
      BridgeTool(force, button);
      return 0;
    default:
      LandingZoneTool(force, button);
      return 0;
  }
}

}  // namespace

void EngineeringWindow() {
  const int force = g_orderingForce;
  if (force <= 0 || force >= FORCE_SLOTS) return;
  char colour[64] = {};
  ForceColourName(colour, force);
  const std::string title = std::string("Engineering") + " - " + colour;
  PortRecord* saved = g_currentPort;
  const PackedPoint at = g_prefs.adminWindowPos;
  PortRecord* d = NewTitledWindow(294, 160, title.c_str(), &at);
  if (d == nullptr) return;
  SetCurrentPort(d);
  for (int i = 0; i < 10; ++i) {
    const int left = i % 2 == 0 ? 10 : 150;
    // Even entries go left and odd ones right, with rows 25 apart: entry 5 lands at left 150, top
    // 75.
    const int top = 25 + 25 * (i / 2);
    PushButton(d, ENGINEERING_BUILD_MINEFIELD + i, kEngineeringButtons[i],
               R(left, top, left + 130, top + 21));
  }
  MenusHeldGreyed holdMenus;
  ShowToolWindow(d);
  for (;;) {
    int index = 0;
    std::int32_t id = 0;
    DialogEventStep(1, d, &index, &id, nullptr, 0);
    // Indexes 1 to 3 are the close boxes and title band, which NewTitledWindow adds first; only
    // items after them are known by their id.
    const int hit = index > 3 && id != 0 ? id : index;
    if (ClosesWindow(index) || index == HIT_NETWORK_MESSAGE) break;
    if (index == HIT_TITLE_DRAG) {
      DragToolWindow(d, &g_prefs.adminWindowPos);
      continue;
    }
    if (hit < ENGINEERING_BUILD_MINEFIELD || hit > ENGINEERING_REMOVE_LZ) continue;
    // The window keeps out of the way of the map clicks while its tool runs.
    ShowHideWindow(d, 0);
    RedrawMapWindow();
    const int result = RunEngineeringTool(force, hit);
    ReshowToolWindow(d);
    // The window has been shown again by now, so this exit shares the ordinary closing steps
    // below.
    if (result == -999) break;
  }
  CloseToolWindow(d, saved);
  UpdateMenusForState();
}
