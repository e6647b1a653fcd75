/*
 * Offers the umpire's smoke tools in a small window and runs the one chosen. The window only picks
 * a tool: it is closed first, and the tool then prompts in the message lines and takes its points
 * from clicks on the map. A line needs two points, while deleting goes on from click to click and
 * purges the marked clouds at the end.
 */
#include "setup/ui/smoke_tools.h"

#include "setup/smoke_line.h"
#include "setup/ui/tool_dialog_parts.h"
#include "setup/ui/umpire_tool_windows.h"
#include "shell/cursors.h"
#include "shell/map_interaction.h"
#include "shell/map_overlays.h"
#include "shell/map_window.h"
#include "shell/menu_states.h"
#include "shell/message_lines.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/ports.h"
#include "toolbox/ui/sounds.h"

using namespace tooldlg;

namespace {

constexpr int kLaySmokeLine = 201;
constexpr int kDeleteSmoke = 202;
constexpr const char* kCancelPrompt = "Touch a key or right click to cancel.";
// The smoke picture button of the sprite sheet, and its pressed form.
constexpr ShortRect kSmokeButtonCell = {225, 381, 242, 398};
constexpr ShortRect kSmokeButtonPressedCell = {241, 381, 258, 398};

void SmokeButton(PortRecord* d, int id, int top, const char* label, int labelTop) {
  // The first rectangle is the place in the dialog, the other two are cells of the sprite sheet;
  // all are 17 by 17, so the picture fits its place.
  const ShortRect rects[3] = {R(10, top, 27, top + 17), kSmokeButtonCell,
                              kSmokeButtonPressedCell};
  AddDialogItem(d, 3, rects, "", 0, 0, 1, 0, ITEM_PICTURE_BUTTON, id, 0, 10);
  Label(d, 32, labelTop - 11, 175, label);
}

// The order matters: the map is rendered offscreen, the overlays are drawn, and only then is the
// window refreshed.
void ShowSmokeChanged() {
  RenderMapOffscreen();
  DrawMapOverlays();
  RedrawMapWindow();
}

}  // namespace

void SmokeToolsWindow() {
  PortRecord* saved = g_currentPort;
  PortRecord* d = NewMockDialog(DIALOG_BORDERED, 180, 120, "", nullptr);
  if (d == nullptr) return;
  SetCurrentPort(d);
  d->defaultItem = PushButton(d, 2, "Cancel", R(110, 90, 170, 110));
  Label(d, 10, 14, 170, "Select A Tool...");
  SmokeButton(d, kLaySmokeLine, 35, "Lay A Line Of Smoke", 46);
  SmokeButton(d, kDeleteSmoke, 57, "Delete Smoke", 68);
  MenusHeldGreyed holdMenus;
  ShowToolWindow(d);
  int chosen = 0;
  while (chosen == 0) {
    int index = 0;
    std::int32_t id = 0;
    DialogEventStep(1, d, &index, &id, nullptr, 0);
    if (id == 2 || index == HIT_NETWORK_MESSAGE || index == HIT_ESCAPE ||
        index == HIT_UNHANDLED_KEY) {
      break;
    }
    if (id == kLaySmokeLine || id == kDeleteSmoke) chosen = id;
  }
  CloseToolWindow(d, saved);
  // Run only after the window is closed, so that it does not cover the map the tool needs clicks
  // on.
  if (chosen == kLaySmokeLine) LaySmokeLineTool();
  if (chosen == kDeleteSmoke) DeleteSmokeTool();
  UpdateMenusForState();
}

void LaySmokeLineTool() {
  SetMessageLines(1, 0, 0, 0, 0, "Click on map at start point.", kCancelPrompt);
  PackedPoint start;
  if (PickMapPoint(&start, CURSOR_LOS_CLEAR) == 0) {
    ClearMessageLines();
    return;
  }
  ClearMessageLines();
  PlaySoundWithPrefs(kSoundClick);
  SetMessageLines(1, 0, 0, 0, 0, "Click on map at end point.", kCancelPrompt);
  PackedPoint end;
  const int picked = PickMapPoint(&end, CURSOR_LOS_CLEAR);
  // Cleared before the result is tested, so that a cancelled pick leaves no prompt behind.
  ClearMessageLines();
  if (picked != 0) LaySmokeLine(start, end);
}

void DeleteSmokeTool() {
  SetMessageLines(1, 0, 0, 0, 0, "Click on smoke to delete.",
                  "Touch a key or click on empty map to cancel.");
  PackedPoint point;
  int marked = 0;
  // Ends at a cancelled pick or at a click that marks no cloud. Each marked cloud is shown as
  // changed at once, before the next click.
  while (PickMapPoint(&point, CURSOR_LOS_CLEAR) != 0 && MarkSmokeCloudAt(point) != 0) {
    marked = 1;
    PlaySoundWithPrefs(kSoundClick);
    ShowSmokeChanged();
  }
  // Marked clouds are removed together after the last click, and the map is drawn again only if
  // the purge reports a change.
  if (marked != 0 && PurgeMarkedSmokeClouds() != 0) ShowSmokeChanged();
  ClearMessageLines();
}
