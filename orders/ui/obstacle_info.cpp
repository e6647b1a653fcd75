/*
 * Finds the obstacle or minefield under the current event's point and shows its details in a
 * closable window. The lookups walk the global lists, and the two window functions turn a record
 * into a title, rows and a map rectangle for one shared event loop. That loop marks the rectangle
 * on the map while it runs. Both kinds of window share the position kept in g_prefs, so the next
 * one opens where the last was dragged to.
 */
#include "orders/ui/obstacle_info.h"

#include <string>
#include <vector>

#include "gamedata/preferences.h"
#include "gamedata/support_records.h"
#include "orders/obstacle_info_text.h"
#include "orders/ui/highlight_rect.h"
#include "shell/map_interaction.h"
#include "shell/map_window.h"
#include "shell/menu_dispatch.h"
#include "shell/menu_states.h"
#include "shell/unit_symbols.h"
#include "toolbox/colors.h"
#include "toolbox/texts.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialog_items.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/main_window_state.h"
#include "toolbox/ui/ports.h"

namespace {

constexpr pf::ColorRef kLabelGreen = pf::MakeColorRef(153, 255, 51);
constexpr pf::ColorRef kRowYellow = pf::MakeColorRef(255, 255, 204);
// Row 0 has its baseline at 40 and each row number adds 20, so row 3 stands at 100.
constexpr int kFirstRowBaseline = 40;
constexpr int kRowPitch = 20;

// Widens the rectangle by 4 on each side, which keeps the frame clear of the drawn work.
ShortRect Grown(const ShortRect& r) {
  return ShortRect{std::int16_t(r.top - 4), std::int16_t(r.left - 4), std::int16_t(r.bottom + 4),
                   std::int16_t(r.right + 4)};
}

// The window's rows, then its loop until a close box or a network message; a drag of the title
// moves it, and the information windows' place is kept.
void RunInfoWindow(int width, int height, const std::string& title,
                   const std::vector<InfoRow>& rows, bool greenLabels, const ShortRect& work) {
  PortRecord* saved = g_currentPort;
  PackedPoint at = g_prefs.infoWindowPos;
  PortRecord* d = NewMockDialog(DIALOG_CLOSABLE, width, height, title.c_str(), &at);
  if (d == nullptr) return;
  // The menus stay greyed until the window is gone, an alert or a window inside it included.
  MenusHeldGreyed holdMenus;
  for (const InfoRow& row : rows) {
    // The labels are placed by their horizontal position and baseline, so the rectangle passed
    // with them stays empty.
    ShortRect none{};
    const pf::ColorRef colour = greenLabels && row.label ? kLabelGreen : kRowYellow;
    AddDialogItem(d, 1, &none, row.text.c_str(), row.h, kFirstRowBaseline + kRowPitch * row.row,
                  1, colour, ITEM_LABEL, row.id, 0, 10);
  }
  const ShortRect frame = Grown(work);
  SetCurrentPort(d);
  DialogShowHook(0);
  ShowWindowNoActivate(d);
  DialogShowHook(-1);
  DrawMockDialog(d, 0);
  // The work's green frame on the map, for as long as the window is open.
  MapMarkHold mark([frame](PortRecord* map) { FrameHighlightRect(map, 3, frame); });
  for (;;) {
    int index = 0;
    std::int32_t id = 0;
    DialogEventStep(1, d, &index, &id, nullptr, 0);
    if (index == 1 || index == 2 || index == HIT_NETWORK_MESSAGE || index == HIT_ESCAPE) break;
    if (index == HIT_TITLE_DRAG) {
      HandleWindowDrag(d);
      DrawMockDialog(d, 0);
      RedrawMapWindow();
      // Saved after each drag and not on closing, so the position is kept however the loop ends.
      GetWindowTopLeft(d, &g_prefs.infoWindowPos);
    }
  }
  // The mark has to end before the area is invalidated, or the repaint could draw the frame again.
  mark.End();
  InvalidateMapRect(&frame);
  SetCurrentPort(saved == d ? nullptr : saved);
  DisposeProgramWindow(d);
  RedrawMapWindow();
  UpdateMenusForState();
}

}  // namespace

ObstacleRecord* ObstacleAtCursor() {
  if (g_obstacles == nullptr) return nullptr;
  const PackedPoint p = EventMapPoint();
  for (ObstacleRecord* o = g_obstacles; o != nullptr; o = o->next) {
    // Records not drawn are passed over even when the point lies in their rectangle. Where drawn
    // ones overlap, the first in the list wins.
    if (o->drawn != 0 && PointInRect(p, o->rect)) return o;
  }
  return nullptr;
}

MinefieldRecord* MinefieldAtCursor() {
  if (g_minefields == nullptr) return nullptr;
  const PackedPoint p = EventMapPoint();
  for (MinefieldRecord* f = g_minefields; f != nullptr; f = f->next) {
    // The test uses the marker's rectangle, the same one that the information window frames.
    if (f->drawn != 0 && PointInRect(p, f->markerRect)) return f;
  }
  return nullptr;
}

void ObstacleInfoWindow(ObstacleRecord* obstacle) {
  if (obstacle == nullptr) return;
  // A breached obstacle gets a window of 220 by 100, any other one of 350 by 240.
  const bool breached = ObstacleBreached(*obstacle);
  RunInfoWindow(breached ? 220 : 350, breached ? 100 : 240, ObstacleTitle(*obstacle),
                ObstacleInfoRows(*obstacle), true, obstacle->rect);
}

void MinefieldInfoWindow(MinefieldRecord* minefield) {
  if (minefield == nullptr) return;
  // With greenLabels false, label rows are drawn in the same yellow as the others.
  RunInfoWindow(360, 150, LoadTextString(5676), MinefieldInfoRows(*minefield), false,
                minefield->markerRect);
}
