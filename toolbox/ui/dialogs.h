// Program-drawn dialogs: making a dialog window with its items, drawing it and its window
// procedure. The owner runs the dialog with DialogEventStep and disposes of it with
// DisposeProgramWindow.
#pragma once
#include <cstdint>

#include "platform/ui/message.h"
#include "toolbox/ui/dialog_items.h"
#include "toolbox/geometry.h"
#include "toolbox/ui/ports.h"

// Dialog kinds (the first argument of NewMockDialog).
enum : std::uint8_t {
  DIALOG_BORDERED = 0,
  DIALOG_TITLED = 1,
  DIALOG_PANELLED = 3,
  DIALOG_TITLE_ITEM = 6,
  DIALOG_CLOSABLE = 7,
  DIALOG_OK_CANCEL = 8,
  DIALOG_TITLED_ALT = 9,
};

inline constexpr const char* kMockDialogClass = "WMockDialogClass";
// Height of the title band of the titled kinds.
constexpr int kDialogTitleBand = 18;

// Registers the dialog window class (again after the window system was reset); harmless when
// it is registered already.
void RegisterMockDialogClass();
// A dialog of the kind with a client area of width x height at the top-left (null: centred on
// the screen). Not shown. Null when the window cannot be made.
PortRecord* NewMockDialog(int kind, int width, int height, const char* title,
                          const PackedPoint* topLeft);
// Whether the dialog's frame draws its title in the title band (a titled kind whose title is
// kept as the window's title rather than on a title-bar item). A press on that band where no
// item lies drags the window, as a press on a title-bar item does.
bool DialogFrameShowsTitle(PortRecord* dialog);
// The frame items of a titled window `width` wide: a close box at each top corner (the left one
// the default item) and the title bar across the top with the title.
void AddCloseBoxesAndTitle(PortRecord* dialog, int width, const char* title);
// Draws the frame and every visible item; inPaint brackets the drawing as an update.
void DrawMockDialog(PortRecord* dialog, int inPaint);
// Draws one item as it is now (nothing for a hidden item).
void DrawDialogItem(PortRecord* dialog, DialogItem* item);
// The same outside a whole draw of the dialog (an edit line typed into by its own routine): the
// item as the dialog draws it, in its own font and colours, and the current port and the
// dialog's font and colours as they were.
void RedrawDialogItem(PortRecord* dialog, DialogItem* item);
// The list of an ITEM_LIST item: its rectangle inset by 3, less the scroll bar, rows of 14.
ScrollingList* NewItemList(DialogItem* item, PortRecord* dialog);
// Draws text centred in the rectangle on one line (vertically centred too).
void DrawCenteredLine(const char* text, const ShortRect& r, pf::ColorRef color);

pf::LResult MockDialogWndProc(pf::Window window, unsigned kind, pf::WParam wParam,
                              pf::LParam lParam);
// Owners call it with 0 before and -1 after showing their dialog; it does nothing.
void DialogShowHook(int flag);
// Stands for a window part that is never produced; it does nothing.
void SystemClickHook(void* event, PortRecord* port);
