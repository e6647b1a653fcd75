#include "toolbox/ui/window_drags.h"

#include <algorithm>

#include "gamedata/window_positions.h"
#include "platform/ui/cursor.h"
#include "platform/ui/desktop.h"
#include "platform/ui/message.h"
#include "platform/ui/window.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialog_items.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/dialog_routing.h"
#include "toolbox/ui/events.h"
#include "toolbox/ui/main_window_state.h"
#include "toolbox/ui/screen_rect.h"

namespace {

// Runs the drag loop: every mouse move goes to onMove with its screen point; returns on the
// left button's release, or as at the release when the program's own loop must serve something
// (a network message). Other input is dropped while the drag lasts; other messages stay queued
// for after it, and so does a paint (its window paints once the drag ends: until then the
// outline is shown and the loop rests).
template <typename OnMove>
void TrackDrag(OnMove onMove) {
  pf::Point p;
  while (NextHeldMouse(&p) == HELD_MOUSE_MOVED) onMove(p);
}

void EndDrag() {
  pf::ReleaseCapture();
  ClearMainWindowTopmost();
}

}  // namespace

void DragMoveWindow(PortRecord* port, PackedPoint start, int) {
  if (!port || !port->window) return;
  pf::Window w = port->window;
  pf::DrawContext screen = pf::GetScreenContext();
  pf::Rect startFrame = pf::GetWindowRect(w);
  pf::Rect outline = startFrame;
  pf::Point last{start.h, start.v};
  pf::SetCapture(w);
  XorFrameRect(&screen, outline);
  TrackDrag([&](pf::Point p) {
    if (p == last) return;
    XorFrameRect(&screen, outline);
    outline = outline.Offset(p.x - last.x, p.y - last.y);
    XorFrameRect(&screen, outline);
    last = p;
  });
  XorFrameRect(&screen, outline);
  pf::MoveWindow(
      w, pf::GetWindowFrame(w).Offset(outline.left - startFrame.left, outline.top - startFrame.top),
      true);
  EndDrag();

  if (PortRecord* floating = g_dialogRouting->FloatingWindowOfKind(port->windowKind)) {
    PackedPoint topLeft;
    GetWindowTopLeft(floating, &topLeft);
    KeepFloatingWindowPos(topLeft);
  }
}

bool ServeDialogTitleDrag(PortRecord* dialog, int hit) {
  if (hit != HIT_TITLE_DRAG || dialog == nullptr) return false;
  DragMoveWindow(dialog, g_event.where, 0);
  DrawMockDialog(dialog, 0);
  return true;
}

std::int32_t DragResizeWindow(PortRecord* port, PackedPoint start, const ShortRect& limits) {
  if (!port || !port->window) return 0;
  pf::Window w = port->window;
  pf::SetCursor(pf::SizeNorthSouthCursor());
  pf::DrawContext screen = pf::GetScreenContext();
  pf::Rect startFrame = pf::GetWindowRect(w);
  pf::Rect outline = startFrame;
  int last = start.v;
  pf::SetCapture(w);
  XorFrameRect(&screen, outline);
  // Only the bottom edge follows the mouse.
  TrackDrag([&](pf::Point p) {
    if (p.y == last) return;
    XorFrameRect(&screen, outline);
    outline.bottom += p.y - last;
    XorFrameRect(&screen, outline);
    last = p.y;
  });
  XorFrameRect(&screen, outline);
  EndDrag();
  InitCursor();
  int height = std::clamp<int>(outline.Height(), limits.top, std::max(limits.top, limits.bottom));
  int width = std::clamp<int>(outline.Width(), limits.left, std::max(limits.left, limits.right));
  if (height == startFrame.Height() && width == startFrame.Width()) return 0;
  return std::int32_t((std::uint32_t(height) << 16) + std::uint32_t(width));
}

void DragWindowHeight(PortRecord* port, int minHeight, int* newHeight) {
  *newHeight = 0;
  if (port == nullptr || port->window == nullptr) return;
  // The outline is the window's frame; the height given back is its content's, as callers
  // make the window again with it (else it would grow by the frame at every reopening).
  const pf::Rect frame = pf::GetWindowRect(port->window);
  const int extraV = frame.Height() - pf::GetClientRect(port->window).Height();
  const int width = frame.Width();
  const int screenHeight = g_screenRect.bottom - g_screenRect.top;
  ShortRect limits;
  limits.top = std::int16_t(minHeight + extraV);
  limits.left = std::int16_t(width);
  limits.bottom = std::int16_t(std::max(minHeight, screenHeight) + extraV);
  limits.right = std::int16_t(width);
  const std::int32_t size = DragResizeWindow(port, g_event.where, limits);
  if (size != 0) *newHeight = int(size >> 16) - extraV;
}

DialogItem* AddGrowBox(PortRecord* port, const ShortRect& box, int id) {
  static constexpr ShortRect kGripCell = {182, 75, 197, 90};
  ShortRect rects[2] = {box, kGripCell};
  DialogItem* item = AddDialogItem(port, 2, rects, "", 0, 0, 1, 0, ITEM_PICTURE, id, 0, 10);
  if (item != nullptr) {
    item->enabled = 1;
    item->tracksPress = 0;
  }
  return item;
}
