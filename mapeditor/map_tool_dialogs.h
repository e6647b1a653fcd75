// The map editor's program-drawn dialogs: making them and their items, the event step, drawing,
// alerts, the Yes/No box, the two-button alert, the status-strip message, the click wait and
// the outline drags.
#pragma once

#include <cstdint>

#include "platform/ui/message.h"
#include "toolbox/ui/dialog_items.h"
#include "toolbox/geometry.h"
#include "toolbox/ui/ports.h"

namespace maptool {

// The most characters an edit item takes from the keyboard.
constexpr int EDIT_TEXT_LIMIT = 63;

PortRecord* MapToolNewDialog(int kind, int width, int height, const char* title,
                             const PackedPoint* topLeft);
DialogItem* MapToolAddDialogItem(PortRecord* dialog, int count, const ShortRect* rects,
                                 const char* text, int textH, int textV, int visible,
                                 std::uint32_t colorOrValue, int kind, std::int32_t id,
                                 int fontStyle, int fontSize);
DialogItem* MapToolAddOkButton(PortRecord* dialog, int left, int top, int right, int bottom);
DialogItem* MapToolAddCancelButton(PortRecord* dialog, int left, int top, int right, int bottom);
// Shows the new dialog without activating it and draws it.
void MapToolShowDialog(PortRecord* dialog, int inUpdate);
void MapToolDialogEventStep(PortRecord* dialog, int* index, std::int32_t* id, const Region* region);
void MapToolEditFieldKey(PortRecord* dialog, int character, int* index, std::int32_t* id);
void MapToolDrawDialog(PortRecord* dialog, int inUpdate);
void MapToolShowItemPressed(DialogItem* item);
int MapToolTrackItemPress(DialogItem* item);
void MapToolDisposeDialogItems(PortRecord* dialog);
// Frees the dialog's items and record and destroys its window.
void MapToolDisposeDialog(PortRecord* dialog);
// The window part of the event in g_event (PART_*) and its window's record.
int MapToolFindWindowPart(PortRecord** out);

void MapToolAlert(int width, int height, int soundId, int textBase, int textOffset,
                  const char* text);
int MapToolAskYesNo(int width, int height, int textBase, int textOffset, const char* text);
int MapToolTwoButtonAlert(const char* text, const char* button1, const char* button2);

void SetMapStatusMessage(int drawNow, int textBase, int textOffset, const char* text);
void InvalidateMapStatusStrip();
// Empties the status message and invalidates the strip.
void MapToolClearStatusMessage();
// Waits for a click in the map (1, its point) or a key (0). The menu titles are greyed
// meanwhile, so that no menu item chosen is taken for the click, and a close request of the main
// window made meanwhile is kept (MapToolKeepCloseRequest) and made again once the wait is over.
int WaitForMapClick(PackedPoint* out);
// The main window's close request while Quit is greyed: kept for after the wait for a map click
// (true) while one runs, else refused (false).
bool MapToolKeepCloseRequest();
void OutlineMoveMainWindow();
void TrackMoveOutline(PortRecord* window, PackedPoint start, const ShortRect& limits);
pf::LResult MapToolDialogWndProc(pf::Window window, unsigned kind, pf::WParam wParam,
                                 pf::LParam lParam);

}  // namespace maptool
