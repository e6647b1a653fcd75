// The build tools of the Engineering window: their dialogs and the placing loop they share.
#include "setup/ui/engineering_tools.h"

#include <cstdio>

#include "combat/combat_phase.h"
#include "combat/minefields.h"
#include "combat/ui/minefield_windows.h"
#include "gamedata/preferences.h"
#include "gamedata/support_records.h"
#include "setup/bridges_setup.h"
#include "setup/field_works.h"
#include "setup/ui/known_to_boxes.h"
#include "setup/ui/tool_dialog_parts.h"
#include "shell/cursors.h"
#include "shell/map_interaction.h"
#include "shell/map_object_sprites.h"
#include "shell/map_window.h"
#include "shell/menu_states.h"
#include "shell/message_lines.h"
#include "shell/unit_symbols.h"
#include "toolbox/colors.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/sounds.h"

using namespace tooldlg;

namespace {

constexpr const char* kCancelPrompt = "Touch a key or right click to cancel.";

// Each click on the map view makes one work; a key, a right click or a network message to be
// served ends the loop. `make` returns false when placing must stop.
template <class Make>
void PlaceWorks(const char* prompt, int cursor, Make make) {
  SetMessageLines(1, 0, 0, 0, 0, prompt, kCancelPrompt);
  PackedPoint point;
  while (PickMapPoint(&point, cursor) != 0) {
    // A refusal leaves before the redraw and the click sound, so a `make` that plays its own
    // refusal sound is not followed by the click of success.
    if (!make(point)) break;
    RedrawMapWindow();
    PlaySoundWithPrefs(kSoundClick);
  }
  ClearMessageLines();
}

// The end of one step of a build dialog: 1 accepted, 0 cancelled, -1 go on.
int BuildDialogStep(PortRecord* d, int index, std::int32_t id) {
  // The item index is tested before the id, so OK, Cancel, Escape and a network message end the
  // dialog whatever id came with them; the two ending in 0 and the message look the same to the
  // caller.
  if (index == 1) return 1;
  if (index == 2 || index == HIT_ESCAPE || index == HIT_NETWORK_MESSAGE) return 0;
  if (index == HIT_TITLE_DRAG) {
    DragToolWindow(d, nullptr);
  } else if (id >= KNOWN_TO_FIRST_BOX && id < KNOWN_TO_FIRST_BOX + 8) {
    // The eight known-to boxes have consecutive ids from KNOWN_TO_FIRST_BOX; a toggle changes only
    // the dialog, and the caller reads the boxes once at the end.
    ToggleKnownToBox(d, id);
  }
  return -1;
}

}  // namespace

// The mask is written only on OK, so a cancelled dialog leaves the caller's value as it was. A
// dialog that cannot be made counts as cancelled, and the tools then place nothing.
int KnownToDialog(const char* title, int force, std::uint16_t* mask) {
  PortRecord* saved = g_currentPort;
  const PackedPoint at = g_prefs.adminWindowPos;
  PortRecord* d = NewMockDialog(DIALOG_OK_CANCEL, 280, 130, title, &at);
  if (d == nullptr) return 1;
  SetCurrentPort(d);
  AddKnownToBoxes(d, force, 30);
  // This object lives until the function returns, so the menus are held through the whole event
  // loop and the closing of the window.
  MenusHeldGreyed holdMenus;
  ShowToolWindow(d);
  int step = -1;
  while (step < 0) {
    int index = 0;
    std::int32_t id = 0;
    DialogEventStep(1, d, &index, &id, nullptr, 0);
    step = BuildDialogStep(d, index, id);
  }
  // The boxes are dialog items, so they must be read before the window is closed.
  if (step == 1) *mask = KnownMaskFromBoxes(d);
  CloseToolWindow(d, saved);
  return step == 1 ? 0 : 1;
}

int BuildBridgeDialog(int force, int* loadClass, std::uint16_t* mask) {
  PortRecord* saved = g_currentPort;
  const PackedPoint at = g_prefs.adminWindowPos;
  PortRecord* d = NewMockDialog(DIALOG_OK_CANCEL, 280, 200, "Build Bridge", &at);
  if (d == nullptr) return 1;
  SetCurrentPort(d);
  const ShortRect label = R(10, 25, 270, 45);
  AddDialogItem(d, 1, &label, "Select Military Load Classification:", 0, 0, 1, g_lightYellow,
                ITEM_STATIC_TEXT, 0, 1, 12);
  for (int i = 0; i < 10; ++i) {
    char text[8];
    // The labels run 10, 20 and so on to 90, and the last (i = 9) is "100+", which with its
    // terminator fits the eight bytes.
    std::snprintf(text, sizeof text, i == 9 ? "%d+" : "%d", (i + 1) * 10);
    // Two rows of five, 43 pixels apart: i = 7 stands at left 10 + 43 * 2 = 96 in the lower row,
    // with id 208.
    PictureToggle(d, 201 + i, 10 + 43 * (i % 5), i < 5 ? 50 : 74, text, i == 9, true);
  }
  AddKnownToBoxes(d, force, 98);
  MenusHeldGreyed holdMenus;
  ShowToolWindow(d);
  int step = -1;
  while (step < 0) {
    int index = 0;
    std::int32_t id = 0;
    DialogEventStep(1, d, &index, &id, nullptr, 0);
    // The load buttons exclude one another, so a click on one goes to ChooseOne over the whole
    // range 201 to 210 and skips BuildDialogStep; step stays -1 and the dialog goes on.
    if (id >= 201 && id <= 210 && index > 3) {
      ChooseOne(d, 201, 210, id);
      continue;
    }
    step = BuildDialogStep(d, index, id);
  }
  if (step == 1) {
    // The search starts from the "100+" button, so that class is taken when no button has a value;
    // were several on, the highest id would win.
    int chosen = 210;
    for (int id = 201; id <= 210; ++id) {
      if (GetItemValue(d, id, 0) != 0) chosen = id;
    }
    *loadClass = BridgeLoadClassOfButton(chosen);
    *mask = KnownMaskFromBoxes(d);
  }
  CloseToolWindow(d, saved);
  return step == 1 ? 0 : 1;
}

void MinefieldTool(int force, int button) {
  if (button != ENGINEERING_BUILD_MINEFIELD) {
    DeleteMinefieldTool();
    return;
  }
  // The definition is asked for once and serves each click of the placing loop; the lambda may
  // hold it by reference because PlaceWorks returns before it goes out of scope.
  MinefieldRecord definition{};
  if (MinefieldDefinitionDialog(force, &definition) != 0) return;
  PlaceWorks("Click on map where minefield is to be placed.", CURSOR_PICK,
             [&definition](PackedPoint point) {
               // A null result ends the tool with the refusal sound, unlike the other build tools
               // here, which ignore what their New call returns and go on placing.
               MinefieldRecord* m = NewMinefieldFromDefinition(definition, 1, point);
               if (m == nullptr) {
                 PlaySoundWithPrefs(kSoundRefusal);
                 return false;
               }
               // The next combat minute rebuilds the known-minefield regions.
               g_minefieldsChanged = 1;
               // The sprite is drawn only for a minefield marked as drawn, but its marker
               // rectangle is invalidated either way.
               if (m->drawn != 0) DrawMapObjectSprite(m->kind, m->location);
               InvalidateMapRect(&m->markerRect);
               return true;
             });
}

void EntrenchmentTool(int force, int button) {
  if (button != ENGINEERING_BUILD_ENTRENCHMENT) {
    DeleteEntrenchmentTool();
    return;
  }
  // One answer covers the whole run: force and mask are copied into the lambda, so the
  // entrenchments placed until the loop ends share the same known-to mask.
  std::uint16_t mask = 0;
  if (KnownToDialog("Build An Entrenchment", force, &mask) != 0) return;
  PlaceWorks("Click on map where entrenchment is to be placed.", CURSOR_PICK,
             [force, mask](PackedPoint point) {
               // A work that cannot be allocated is skipped; placing goes on.
               NewEntrenchment(force, point, mask);
               return true;
             });
}

void BridgeTool(int force, int button) {
  if (button != ENGINEERING_BUILD_BRIDGE) {
    DeleteBridgeTool();
    return;
  }
  int loadClass = 0;
  std::uint16_t mask = 0;
  // Cancelling returns before the loop, so neither the prompt nor the placing cursor appears, and
  // InitCursor below is needed only after placing.
  if (BuildBridgeDialog(force, &loadClass, &mask) != 0) return;
  PlaceWorks("Click on map where bridge is to be placed.", CURSOR_PLACE,
             [force, loadClass, mask](PackedPoint point) {
               NewBridge(0, force, point, loadClass, mask, 1);
               return true;
             });
  InitCursor();
}

void LandingZoneTool(int force, int button) {
  if (button != ENGINEERING_BUILD_LZ) {
    DeleteLandingZoneTool();
    return;
  }
  std::uint16_t mask = 0;
  if (KnownToDialog("Build A Landing Zone", force, &mask) != 0) return;
  PlaceWorks("Click on map where LZ is to be placed.", CURSOR_PLACE,
             [force, mask](PackedPoint point) {
               NewLandingZone(force, point, mask);
               return true;
             });
}

// Only the build dialog can give -999, which is passed straight on to the caller. Cancelling,
// removing and a finished placing loop all return 0, also when a network message ended that loop.
int ObstacleTool(int force, int button) {
  if (button != ENGINEERING_BUILD_OBSTACLE) {
    DeleteObstacleTool();
    return 0;
  }
  ObstacleRecord filled{};
  const int result = BuildObstacleDialog(force, &filled);
  if (result == -999) return -999;
  if (result != 0) return 0;
  PlaceWorks("Click on map where obstacle is to be placed.", CURSOR_PICK,
             [&filled](PackedPoint point) {
               // The filled record is a template: each click overwrites its location and leaves
               // the other fields as the dialog set them, hence the capture by reference.
               filled.location = point;
               NewObstacle(filled);
               return true;
             });
  return 0;
}
