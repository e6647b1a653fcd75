/*
 * Builds the map tool's dialogs as a port record with a linked list of items, draws them by hand,
 * and turns events into an index and id that tell the caller what was hit. A dialog is created,
 * filled with items, shown, stepped until an answer comes and then disposed of; the alerts and
 * questions wrap that whole sequence. Drawing goes to the shared current port, so code that
 * switches it puts the earlier one back. The latest event stays in g_event, which hit tests and
 * window drags read. The status message, the wait for a map click and outline dragging complete
 * the set.
 */
#include "mapeditor/map_tool_dialogs.h"

#include <cstring>
#include <new>

#include "mapeditor/map_tool_drawing.h"
#include "mapeditor/map_tool_shell.h"
#include "mapeditor/map_tool_window.h"
#include "mapeditor/map_view.h"
#include "platform/ui/message.h"
#include "platform/ui/cursor.h"
#include "platform/ui/desktop.h"
#include "platform/ui/text.h"
#include "platform/ui/window.h"
#include "toolbox/optional_out.h"
#include "toolbox/texts.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/events.h"
#include "toolbox/ui/main_window_state.h"
#include "toolbox/ui/port_drawing.h"
#include "toolbox/ui/port_geometry.h"
#include "toolbox/ui/screen_rect.h"
#include "toolbox/ui/sounds.h"
#include "toolbox/ui/window_drags.h"
#include "toolbox/key_codes.h"

namespace maptool {

namespace {

// Text numbers of the button labels, each written as a base plus an offset. The callers fill their
// buffer with the English word before they load the text.
constexpr int kTextOk = 4000 + 116;
constexpr int kTextCancel = 6000 + 44;
constexpr int kTextYes = 15000 + 68;
constexpr int kTextNo = 15000 + 69;

// The helpers below draw through this, so a port with a context must be current before any of them
// runs.
pf::DrawContext& Dc() {
  return *g_currentPort->dc;
}

// A polyline of one-pixel lines with their end pixels, in the current port.
void Polyline(pf::ColorRef colour, std::initializer_list<pf::Point> points) {
  // The first point is read before the loop tests for the end, so the list must hold at least one
  // point.
  MapToolForeColor(colour);
  const pf::Point* p = points.begin();
  MovePenTo(p->x, p->y);
  for (++p; p != points.end(); ++p) MapToolDrawLineTo(p->x, p->y);
}

void Pixel(int x, int y, pf::ColorRef colour) {
  pf::SetPixelAt(Dc(), x, y, colour);
}

void Frame(int l, int t, int r, int b, pf::ColorRef colour) {
  pf::FrameRect(Dc(), {l, t, r, b}, colour);
}

// Loops leave on the index and callers may read the id. Hits that belong to no item put the same
// HIT_ code in both.
void Report(int* index, std::int32_t* id, int i, std::int32_t d) {
  *index = i;
  *id = d;
}

// Null is accepted, so the first item of an empty dialog can be passed straight in.
bool IsCloseBox(const DialogItem* item) {
  return item && (item->kind == ITEM_CLOSE_BOX || item->kind == ITEM_CLOSE_BOX_RIGHT);
}

// Text in a box with the given colours, font and justification; the port's colours return.
void TextBox(const DialogItem* item, const ShortRect& r, pf::ColorRef text, pf::ColorRef back,
             int fontId, int size, int style, int justification) {
  // Both colours are shared by everything drawn in the port, hence the save and restore. The font
  // chosen here stays set; MapToolDrawDialog puts the earlier one back when it ends.
  PortRecord* port = g_currentPort;
  pf::ColorRef savedBack = port->backColor;
  pf::ColorRef savedText = port->dc->textColor;
  port->backColor = back;
  port->dc->textColor = text;
  MapToolSetPortFont(fontId, size, style);
  MapToolDrawTextBox(item->text, 0, r, justification);
  port->backColor = savedBack;
  port->dc->textColor = savedText;
}

// Shrinks by a separate margin on each side: {left 10, top 10, right 60, bottom 30} with margins
// 3, 4, 3, 2 becomes {13, 14, 57, 28}.
ShortRect Inset(const ShortRect& r, int l, int t, int rr, int b) {
  ShortRect out;
  MakeRect(&out, r.left + l, r.top + t, r.right - rr, r.bottom - b);
  return out;
}

void DrawPushButton(DialogItem* item) {
  // The raised look is two light lines along the top and left and two dark ones along the bottom
  // and right, inside a near-black frame.
  const int l = item->rect.left, t = item->rect.top, r = item->rect.right, b = item->rect.bottom;
  Frame(l, t, r, b, MapToolGrey(17));
  Polyline(MapToolGrey(238), {{r - 3, t + 1}, {l + 1, t + 1}, {l + 1, b - 2}});
  Polyline(MapToolGrey(238), {{r - 4, t + 2}, {l + 2, t + 2}, {l + 2, b - 3}});
  // The mid-grey pixels soften the corners where light meets dark. They come after the light lines
  // because two of them, at the lower left, replace the end pixels of those lines.
  for (pf::Point p : {pf::Point{r - 2, t + 1}, pf::Point{l + 1, b - 2}, pf::Point{r - 3, t + 2},
                      pf::Point{l + 2, b - 3}})
    Pixel(p.x, p.y, MapToolGrey(153));
  Polyline(MapToolGrey(85), {{l + 3, b - 3}, {r - 3, b - 3}, {r - 3, t + 3}});
  Polyline(MapToolGrey(85), {{l + 2, b - 2}, {r - 2, b - 2}, {r - 2, t + 2}});
  if (item->text[0])
    TextBox(item, Inset(item->rect, 3, 3, 3, 3), kMtBlack, MapToolGrey(192), 3, 10, 0, 1);
}

void DrawEditItem(PortRecord* dialog, DialogItem* item) {
  const int l = item->rect.left, t = item->rect.top, r = item->rect.right, b = item->rect.bottom;
  Frame(l, t, r, b, MapToolGrey(17));
  Polyline(MapToolGrey(187), {{l + 1, b - 1}, {r - 1, b - 1}, {r - 1, t + 1}});
  // Focus shows only in the colours: white on red while the field takes the keys, otherwise the
  // item's own text colour on tan.
  const bool focused = dialog->focusedEditItem == item;
  ShortRect inside = Inset(item->rect, 1, 1, 1, 1);
  pf::ColorRef ground = focused ? kMtRed : kMtTan;
  pf::FillRect(Dc(), ToPfRect(inside), ground);
  if (item->text[0])
    TextBox(item, inside, focused ? kMtWhite : item->textColor, ground, 3, item->fontSize,
            item->fontStyle, 1);
}

void DrawTitleBar(PortRecord* dialog, DialogItem* item) {
  ShortRect c;
  GetPortClientRect(dialog, &c);
  const int w = c.right - c.left;
  // The text is centred on the whole width, and its start and width also decide where the stripes
  // break off.
  int x = 0, textWidth = 0;
  if (item->text[0]) {
    MapToolSetPortFont(0, 12, 1);
    textWidth = StringWidth(item->text);
    x = w / 2 - textWidth / 2;
  }
  if (item->enabled) {
    // Three stripes run beside the title, 8 pixels clear of the text and clear of both close box
    // places. With a width of 200 and a text 60 wide, x is 70 and the stripes cover 21 to 62 and
    // 138 to 178. Without text they run through in one piece.
    for (int v : {6, 9, 12}) {
      if (item->text[0]) {
        Polyline(MapToolGrey(170), {{21, v}, {x - 8, v}});
        Polyline(MapToolGrey(170), {{x + textWidth + 8, v}, {w - 22, v}});
      } else {
        Polyline(MapToolGrey(170), {{21, v}, {w - 22, v}});
      }
    }
  }
  if (item->text[0]) {
    pf::DrawContext& dc = Dc();
    pf::BackgroundMode mode = dc.backgroundMode;
    pf::ColorRef saved = dc.textColor;
    // Transparent, so that the letters do not paint a box over the bar.
    dc.backgroundMode = pf::BackgroundMode::kTransparent;
    dc.textColor = kMtLightYellow;
    pf::DrawString(dc, x, 14, item->text);
    dc.textColor = saved;
    dc.backgroundMode = mode;
  }
}

// Draws one item in its resting look; the pressed look is painted by MapToolShowItemPressed. The
// port of the dialog must be current.
void DrawItem(PortRecord* dialog, DialogItem* item) {
  ShortRect c;
  GetPortClientRect(dialog, &c);
  const int w = c.right - c.left;
  switch (item->kind) {
    case ITEM_PICTURE_TEXT_BUTTON: {
      // Slot 0 is the picture for value 0 and slot 1 the one for any other value. An empty
      // rectangle means that there is no picture, and only the label is drawn.
      const ShortRect& picture = item->slots[item->value ? 1 : 0];
      if (!IsZeroRect(picture)) MapToolBlitSheetCell(dialog->dc, picture, item->rect);
      if (item->text[0]) {
        MapToolSetPortFont(3, item->fontSize, item->fontStyle);
        pf::DrawContext& dc = Dc();
        pf::ColorRef saved = dc.textColor;
        dc.textColor = item->textColor;
        pf::DrawString(dc, item->textPos.h, item->textPos.v, item->text);
        dc.textColor = kMtBlack;
        (void)saved;
      }
      break;
    }
    case ITEM_STATIC_TEXT:
      if (item->text[0])
        TextBox(item, item->rect, item->textColor, item->backColor, 3, item->fontSize,
                item->fontStyle, 0);
      break;
    case ITEM_CLOSE_BOX:
      // The coordinates are fixed and match the rectangle that MapToolAddDialogItem gives this
      // kind, so the drawn box and the clickable box must be changed together.
      Polyline(MapToolGrey(170), {{8, 5}, {8, 14}, {17, 14}, {17, 5}, {8, 5}});
      Polyline(MapToolGrey(17), {{7, 13}, {7, 4}, {17, 4}});
      Polyline(MapToolGrey(17), {{10, 13}, {16, 13}, {16, 7}});
      break;
    case ITEM_CLOSE_BOX_RIGHT:
      // The same box mirrored to the right edge, measured from the client width as its item
      // rectangle is.
      Polyline(MapToolGrey(170), {{w - 17, 5}, {w - 17, 14}, {w - 8, 14}, {w - 8, 5}, {w - 17, 5}});
      Polyline(MapToolGrey(17), {{w - 18, 13}, {w - 18, 4}, {w - 8, 4}});
      Polyline(MapToolGrey(17), {{w - 15, 13}, {w - 9, 13}, {w - 9, 7}});
      break;
    case ITEM_TITLE_BAR:
      DrawTitleBar(dialog, item);
      break;
    case ITEM_EDIT_TEXT:
      DrawEditItem(dialog, item);
      break;
    case ITEM_PUSH_BUTTON:
      DrawPushButton(item);
      break;
    default:
      break;
  }
}

void DrawFrame(PortRecord* dialog) {
  ShortRect c;
  GetPortClientRect(dialog, &c);
  const int W = c.right - c.left, H = c.bottom - c.top;
  // The fill covers the whole client area, so the frame has to be drawn before any item.
  pf::FillRect(Dc(), {0, 0, W, H}, kMtOlive);
  Polyline(MapToolGrey(187), {{W, 0}, {0, 0}, {0, H}});
  Polyline(MapToolGrey(119), {{W - 1, 1}, {1, 1}, {1, H - 1}});
  Polyline(MapToolGrey(17), {{1, H - 1}, {W - 1, H - 1}, {W - 1, 1}});
  // A titled dialog gets a line at row 18 that closes off the title bar, the same height as the
  // rectangle of a title bar item. It returns before the plain double border, which would run
  // through the bar.
  if (dialog->dialogKind == DIALOG_TITLED) {
    Polyline(MapToolGrey(51), {{2, H - 2}, {W - 2, H - 2}, {W - 2, 2}});
    Polyline(MapToolGrey(51), {{W - 4, 18}, {3, 18}, {3, H - 4}});
    Polyline(MapToolGrey(170), {{4, H - 4}, {W - 4, H - 4}, {W - 4, 19}});
    char title[256];
    GetPortTitle(dialog, title);
    if (title[0]) {
      MapToolSetPortFont(0, 12, 1);
      pf::DrawContext& dc = Dc();
      pf::ColorRef saved = dc.textColor;
      pf::BackgroundMode mode = dc.backgroundMode;
      dc.textColor = kMtLightYellow;
      dc.backgroundMode = pf::BackgroundMode::kTransparent;
      pf::DrawString(dc, W / 2 - StringWidth(title) / 2, 14, title);
      dc.textColor = saved;
      dc.backgroundMode = mode;
    }
    return;
  }
  Polyline(MapToolGrey(119), {{2, H - 2}, {W - 2, H - 2}, {W - 2, 2}});
  Polyline(MapToolGrey(17), {{W - 4, 3}, {3, 3}, {3, H - 4}});
  Polyline(MapToolGrey(187), {{4, H - 4}, {W - 4, H - 4}, {W - 4, 3}});
}

// The scroll bars are windows of their own but count as part of the main window, so a press on one
// is treated as a press in the map window.
bool IsMainOrBar(pf::Window w) {
  if (!w) return false;
  if (g_mainWindow && w == g_mainWindow->window) return true;
  return w == g_horizontalScrollBar || w == g_verticalScrollBar;
}

// The window word is read as a pointer to the port record, as MapToolNewDialog stores it. Dead
// windows and scroll bars are turned away first, because the word of a scroll bar is not taken for
// such a pointer.
PortRecord* PortOf(pf::Window w) {
  if (!w || !pf::IsWindow(w)) return nullptr;
  std::string cls = pf::GetWindowClassName(w);
  if (cls.empty() || cls == pf::kScrollBarClass) return nullptr;
  return reinterpret_cast<PortRecord*>(pf::GetWindowWord(w));
}

// The first enabled item holding the dialog's local point (right and bottom edges excluded).
DialogItem* ItemAt(PortRecord* dialog, PackedPoint local) {
  // The list order decides between overlapping items. A title bar covers the full width of the top
  // 18 rows, so a close box must be added before it to get its own clicks. Static texts are
  // disabled and let a click through to later items.
  for (DialogItem* item = dialog->firstItem; item; item = item->next)
    if (item->enabled && PointInRect(local, item->rect)) return item;
  return nullptr;
}

void ItemClick(PortRecord* dialog, int* index, std::int32_t* id) {
  // The event position is on the screen; a copy is converted, so that g_event still holds the
  // screen position for a window drag that follows.
  PackedPoint local = g_event.where;
  GlobalToLocal(&local);
  DialogItem* item = ItemAt(dialog, local);
  if (!item) return Report(index, id, HIT_CLICK_OUTSIDE_ITEMS, HIT_CLICK_OUTSIDE_ITEMS);
  switch (item->kind) {
    case ITEM_CLOSE_BOX:
    case ITEM_CLOSE_BOX_RIGHT:
      // A close box reports 1, the same index as a button added first.
      return Report(index, id, 1, 1);
    case ITEM_TITLE_BAR:
      return Report(index, id, HIT_TITLE_DRAG, HIT_TITLE_DRAG);
    case ITEM_EDIT_TEXT:
      // A click that moves the focus reports nothing, so the index stays 0 and the caller's loop
      // goes on.
      FocusEditItemByClick(dialog, item);
      return;
    default:
      break;
  }
  // Tracking items count only when the button is let go inside them; a release elsewhere reports
  // nothing. The others count at once on the press.
  if (item->tracksPress) {
    if (MapToolTrackItemPress(item)) Report(index, id, item->index, item->id);
    return;
  }
  MapToolShowItemPressed(item);
  Report(index, id, item->index, item->id);
}

// The order of the tests is the rule here: closing keys first, then menu keys, then the focused
// field, and only then the default button.
void KeyRules(PortRecord* dialog, int* index, std::int32_t* id) {
  const int c = int(g_event.message & 0xFF);
  const bool control = (g_event.modifiers & MODIFIER_CONTROL) != 0;
  if (c == 27 || (control && c == 'w')) {
    // The close box is looked for in the first item only, so a dialog that has one must add it
    // before anything else.
    if (IsCloseBox(dialog->firstItem)) {
      Report(index, id, 1, 1);
      return;
    }
    // Without a close box, Escape presses the dialog's Cancel or No, whatever its id, so that
    // it never changes anything.
    if (c == 27 && dialog->cancelItem) Report(index, id, dialog->cancelItem->index, dialog->cancelItem->id);
    return;
  }
  // Other control keys are menu shortcuts and never reach an edit field.
  if (control) {
    MapToolMenuCommand(MapToolMenuKey(c));
    return;
  }
  // Tab is swallowed: it neither types into a field nor moves the focus.
  if (c == 9) return;
  // The field also takes Return. The first Return ends the typing and clears the focus; the next
  // one then falls through to the default button below.
  if (dialog->focusedEditItem) return MapToolEditFieldKey(dialog, c, index, id);
  if (c == 13 || c == 3) {
    if (dialog->defaultItem) Report(index, id, dialog->defaultItem->index, dialog->defaultItem->id);
    return;
  }
  Report(index, id, HIT_UNHANDLED_KEY, HIT_UNHANDLED_KEY);
}

// Leaves the one-pixel frame alone, since typing changes only the inside of the field.
void InvalInside(DialogItem* item) {
  ShortRect r = Inset(item->rect, 1, 1, 1, 1);
  InvalidatePortRect(item->owner, &r);
}

// Runs the dialog's step until the index is one of the two answers.
int RunUntil(PortRecord* dialog, int a, int b) {
  // The answers are item indexes, not ids, so they depend on the order in which the items were
  // added. For a dialog with one answer the caller passes the same number twice. Everything else
  // that is reported, such as updates or clicks beside the items, is dropped and the wait goes on.
  for (;;) {
    int index = 0;
    std::int32_t id = 0;
    MapToolDialogEventStep(dialog, &index, &id, nullptr);
    if (index == a || index == b) return index;
  }
}

void LoadOrCopy(char* out, bool fromTable, int base, int offset, const char* text) {
  // Emptied first, so a null text without a table entry gives an empty message rather than
  // whatever the buffer held.
  out[0] = '\0';
  if (fromTable) {
    LoadText(out, base, offset);
  } else if (text) {
    CopyText(text, out);
  }
}

}  // namespace

// Returns a dialog that is set up but not yet shown, or null when the window or its record cannot
// be made. A null topLeft centres it. The caller's port is current again on return.
PortRecord* MapToolNewDialog(int kind, int width, int height, const char* title,
                             const PackedPoint* topLeft) {
  PackedPoint at;
  if (topLeft) {
    at = *topLeft;
  } else {
    CenterDialogOrigin(&at, width, height);
  }
  pf::WindowSpec spec;
  spec.className = kMockDialogClass;
  spec.style = pf::kStyleBorderedPopup | pf::kStyleTopmost;
  spec.owner = g_mainWindow ? g_mainWindow->window : nullptr;
  // Width and height are those of the client area; the frame around it is added here, so item
  // coordinates can use the full size.
  spec.frame = pf::FrameFromClient({at.h, at.v, at.h + width, at.v + height}, spec.style, false);
  pf::Window w = pf::CreateWindow(spec);
  if (!w) return nullptr;
  KeepWindowOnScreen(w);
  auto* dialog = new (std::nothrow) PortRecord;
  if (!dialog) {
    // The window has no record to own it yet, so it has to be destroyed here.
    pf::DestroyWindow(w);
    return nullptr;
  }
  PortRecord* saved = g_currentPort;
  // This link lets the window procedure and PortOf get from a window to its dialog.
  pf::SetWindowWord(w, std::intptr_t(dialog));
  dialog->window = w;
  dialog->dc = new pf::DrawContext(pf::GetWindowContext(w));
  dialog->portRect = ToShortRect(pf::GetClientRect(w));
  dialog->bounds = dialog->portRect;
  dialog->initialPen = dialog->dc->pen;
  if (!dialog->dc->font) dialog->dc->font = StockFont();
  dialog->initialFont = dialog->dc->font;
  dialog->dc->textAlign = pf::TextAlign::kLeftBaseline;
  // MapToolSetPortFont works on the current port, so the new dialog has to be current while its
  // font is set.
  SetCurrentPort(dialog);
  MapToolSetPortFont(0, 12, 1);
  dialog->foreColor = kMtBlack;
  dialog->dc->textColor = kMtBlack;
  dialog->backColor = kMtOlive;
  dialog->dc->backColor = kMtOlive;
  // The window was created topmost; this takes it out of that layer without moving, resizing or
  // activating it.
  pf::SetWindowPos(w, pf::kInsertNotTopmost, 0, 0, 0, 0,
                   pf::kPosNoMove | pf::kPosNoSize | pf::kPosNoActivate);
  if (title && title[0]) SetPortTitle(dialog, title);
  dialog->dialogKind = std::uint8_t(kind);
  SetCurrentPort(saved);
  return dialog;
}

// rects[0] is the item's place, and up to four more are picture sources on the sheet. The return
// is null when memory runs out. With a null dialog the item is made but linked nowhere, so it
// stays with the caller.
DialogItem* MapToolAddDialogItem(PortRecord* dialog, int count, const ShortRect* rects,
                                 const char* text, int textH, int textV, int visible,
                                 std::uint32_t colorOrValue, int kind, std::int32_t id,
                                 int fontStyle, int fontSize) {
  auto* item = new (std::nothrow) DialogItem;
  if (!item) return nullptr;
  // Without rectangles the count is 0, and beyond five the rest are ignored; the reads of rects[]
  // below rely on both limits.
  if (!rects || count < 0) count = 0;
  if (count > 5) count = 5;
  item->owner = dialog;
  item->dc = dialog ? dialog->dc : nullptr;
  item->kind = std::uint8_t(kind);
  item->id = id;
  item->visible = std::uint8_t(visible != 0);
  // A disabled item is passed over by ItemAt, so clicks on a static text count as clicks beside
  // the items.
  item->enabled = kind == ITEM_STATIC_TEXT ? 0 : 1;
  // One argument serves two purposes: a text colour for static and edit texts, a state for the
  // other kinds, whose text is light yellow.
  const bool textColoured = kind == ITEM_STATIC_TEXT || kind == ITEM_EDIT_TEXT;
  item->value = textColoured ? 0 : std::uint8_t(colorOrValue);
  item->textColor = textColoured ? pf::ColorRef(colorOrValue) : kMtLightYellow;
  item->backColor = kMtOlive;
  // The count itself switches tracking on. That is why push buttons pass three rectangles although
  // the last two are empty.
  item->tracksPress = count > 2;
  const bool silent = kind == ITEM_STATIC_TEXT || kind == ITEM_CLOSE_BOX ||
                      kind == ITEM_TITLE_BAR || kind == ITEM_CLOSE_BOX_RIGHT;
  item->clickSound = silent ? 0 : MAP_SOUND_CLICK;
  if (kind == ITEM_PICTURE_TEXT_BUTTON || textColoured) {
    item->fontStyle = std::uint8_t(fontStyle);
    item->fontSize = std::uint8_t(fontSize);
  }
  item->textPos = {std::int16_t(textV), std::int16_t(textH)};
  ShortRect client = {};
  if (dialog && dialog->window) GetPortClientRect(dialog, &client);
  const int w = client.right - client.left;
  // Close boxes and title bars are placed from the client area and ignore any rectangle passed in.
  // The dialog must therefore have its window and final width already.
  switch (kind) {
    case ITEM_CLOSE_BOX:
      MakeRect(&item->rect, 8, 5, 17, 14);
      break;
    case ITEM_CLOSE_BOX_RIGHT:
      MakeRect(&item->rect, w - 17, 5, w - 8, 14);
      break;
    case ITEM_TITLE_BAR:
      item->rect = client;
      item->rect.bottom = std::int16_t(client.top + 18);
      break;
    default:
      if (count > 0) item->rect = rects[0];
      break;
  }
  // A position of 0, 0 asks for the default label place, right of the picture. It needs the
  // rectangle set above: right 40 and bottom 30 put the text at h 44, v 28.
  if (kind == ITEM_PICTURE_TEXT_BUTTON && textH == 0 && textV == 0)
    item->textPos = {std::int16_t(item->rect.bottom - 2), std::int16_t(item->rect.right + 4)};
  // Sources: picture and pressed picture for value 0, then for value 1.
  if (count >= 2) item->slots[0] = rects[1];
  // The third rectangle goes to slot 2 and the fourth to slot 1: DrawItem picks between slots 0
  // and 1, MapToolShowItemPressed between 2 and 3.
  if (count >= 3) item->slots[2] = rects[2];
  if (count >= 4) item->slots[1] = rects[3];
  if (count >= 5) item->slots[3] = rects[4];
  if (text && text[0]) CopyText(text, item->text);
  if (dialog) {
    // Appending keeps the order of the calls, which is at once the drawing order, the order of the
    // hit tests and the source of the index.
    DialogItem** tail = &dialog->firstItem;
    while (*tail) tail = &(*tail)->next;
    *tail = item;
    item->index = ++dialog->itemCount;
  }
  return item;
}

// Makes the button but not the default: the caller has to store the result in defaultItem for
// Return to press it.
DialogItem* MapToolAddOkButton(PortRecord* dialog, int left, int top, int right, int bottom) {
  char text[256] = "OK";
  LoadTextAt(text, kTextOk, 0);
  ShortRect rects[3] = {};
  MakeRect(&rects[0], left, top, right, bottom);
  return MapToolAddDialogItem(dialog, 3, rects, text, 0, 0, 1, 0, ITEM_PUSH_BUTTON, 1, 0, 0);
}

DialogItem* MapToolAddCancelButton(PortRecord* dialog, int left, int top, int right, int bottom) {
  char text[256] = "Cancel";
  LoadTextAt(text, kTextCancel, 0);
  ShortRect rects[3] = {};
  MakeRect(&rects[0], left, top, right, bottom);
  DialogItem* item = MapToolAddDialogItem(dialog, 3, rects, text, 0, 0, 1, 0, ITEM_PUSH_BUTTON, 2, 0, 0);
  // Set here, so that Escape works in a dialog without a close box and the caller need not do
  // anything.
  if (dialog) dialog->cancelItem = item;
  return item;
}

// The dialog is shown without activation and drawn at once, not at the next update event. A
// non-zero inUpdate wraps that drawing in BeginUpdate and EndUpdate.
void MapToolShowDialog(PortRecord* dialog, int inUpdate) {
  DialogShowHook(0);
  ShowWindowNoActivate(dialog);
  DialogShowHook(-1);
  MapToolDrawDialog(dialog, inUpdate);
}

// Classifies the message kept in g_event and gives the port it belongs to, or null. Only presses
// get a part other than PART_NONE, apart from menu commands, which leave the port null.
int MapToolFindWindowPart(PortRecord** out) {
  *out = nullptr;
  const pf::Message& m = g_event.windowMessage;
  if (m.kind == pf::kMsgCommand) return PART_MENU_BAR;
  const bool press = m.kind == pf::kMsgLButtonDown || m.kind == pf::kMsgRButtonDown;
  PortRecord* port = IsMainOrBar(m.window) ? g_mainWindow : PortOf(m.window);
  *out = port;
  if (!press) return PART_NONE;
  // The map window and windows without a port have no items to test, so any press there is
  // content.
  if (!port || port == g_mainWindow) return PART_CONTENT;
  // The message carries x in the low half and y in the high half, both signed, while PackedPoint
  // takes the vertical value first.
  PackedPoint local = {std::int16_t(pf::SignedHigh(m.lParam)),
                       std::int16_t(pf::SignedLow(m.lParam))};
  // As in ItemAt the first match in the list wins, so a close box is found before the title bar it
  // lies on only if it was added earlier.
  for (DialogItem* item = port->firstItem; item; item = item->next) {
    if (!PointInRect(local, item->rect)) continue;
    if (IsCloseBox(item)) return PART_CLOSE_BOX;
    if (item->kind == ITEM_TITLE_BAR) return PART_DRAG;
  }
  return PART_CONTENT;
}

// Handles one event and returns. An index of 0 means that nothing happened that the caller has to
// know; any other value is an item index or a HIT_ code. The dialog's port is current during the
// step only.
void MapToolDialogEventStep(PortRecord* dialog, int* index, std::int32_t* id,
                            const Region* region) {
  *index = 0;
  *id = 0;
  PortRecord* saved = g_currentPort;
  SetCurrentPort(dialog);
  // The dialog its own loop runs is modal: nothing of the program covers it while it waits.
  if (dialog != nullptr) pf::KeepModalInFront(dialog->window);
  pf::Message waiting;
  // Only looks, without taking the message, and must run before MapToolNextEvent takes it.
  // Afterwards EVENT_NONE alone could not tell an empty queue from a message already handed on.
  const bool fetched = pf::PeekMessage(&waiting, false);
  const int what = MapToolNextEvent(-1, &g_event, 0, region);
  PortRecord* port = nullptr;
  switch (what) {
    case EVENT_MOUSE_DOWN:
      switch (MapToolFindWindowPart(&port)) {
        case PART_MENU_BAR:
          // Menu commands arrive as mouse-down events, so the menus that are not greyed work while
          // a dialog is up.
          MapToolMenuCommand(MapToolDecodeMenuCommand());
          break;
        case PART_SYSTEM:
          SystemClickHook(&g_event, port);
          break;
        case PART_CONTENT:
          if (port == g_mainWindow) {
            Report(index, id, HIT_CLICK_MAIN_WINDOW, HIT_CLICK_MAIN_WINDOW);
          } else if (port == dialog) {
            ItemClick(dialog, index, id);
          } else {
            // A press in some other window goes to that window's own procedure and reports nothing
            // here.
            pf::DispatchMessage(g_event.windowMessage);
          }
          break;
        // A title bar or close box answers only the dialog it belongs to: a press on the tool
        // window's close box while a question is up must not answer the question.
        case PART_DRAG:
          if (port == dialog) Report(index, id, HIT_TITLE_DRAG, HIT_TITLE_DRAG);
          break;
        case PART_CLOSE_BOX:
          if (port == dialog) Report(index, id, 1, 1);
          break;
        default:
          break;
      }
      break;
    case EVENT_MOUSE_UP:
      Report(index, id, HIT_MOUSE_UP, HIT_MOUSE_UP);
      break;
    case EVENT_KEY_DOWN:
      KeyRules(dialog, index, id);
      break;
    case EVENT_UPDATE: {
      // For an update event the message field holds the port to be painted.
      auto* updated = reinterpret_cast<PortRecord*>(g_event.message);
      if (updated && updated == g_mainWindow) {
        // The map under the dialog is painted here, whichever loop runs the dialog: left
        // invalid, it would be asked for again at once and the loop would never rest.
        MapToolPaintMap();
        Report(index, id, HIT_UPDATE_MAIN_WINDOW, HIT_UPDATE_MAIN_WINDOW);
      } else if (updated == dialog) {
        // The 1 wraps the drawing in an update, which validates the area; without that the same
        // update would come again.
        MapToolDrawDialog(dialog, 1);
        Report(index, id, HIT_UPDATE_DIALOG, HIT_UPDATE_DIALOG);
      } else {
        pf::DispatchMessage(g_event.windowMessage);
      }
      break;
    }
    case EVENT_MOUSE_LEFT_REGION:
      Report(index, id, HIT_MOUSE_LEFT_REGION, HIT_MOUSE_LEFT_REGION);
      break;
    case EVENT_WHEEL_UP:
      Report(index, id, HIT_WHEEL_UP, HIT_WHEEL_UP);
      break;
    case EVENT_WHEEL_DOWN:
      Report(index, id, HIT_WHEEL_DOWN, HIT_WHEEL_DOWN);
      break;
    case EVENT_NONE:
      // Nothing came: rest until something does instead of spinning through the loop. A message
      // handed to its window (a mouse move) returns at once instead: the caller's loop first
      // catches up with it (the terrain readout under the cursor), and rests at its next step.
      if (!fetched) MapToolRest();
      break;
    default:
      break;
  }
  // The step may have disposed of nothing it was given; the previous port comes back.
  SetCurrentPort(saved);
}

// An editPosition of 0 means that the old text is still to be replaced as a whole. With "12" in
// the field, typing 5 gives "5", typing 7 then gives "57", and a backspace returns to "5". A zero
// position with a backspace clears the field.
void MapToolEditFieldKey(PortRecord* dialog, int character, int* index, std::int32_t* id) {
  DialogItem* item = dialog->focusedEditItem;
  if (!item) return;
  // Reported before the key is judged, so the caller sees the field's index even for a key that
  // changes nothing.
  Report(index, id, item->index, item->id);
  InvalInside(item);
  const int c = character & 0xFF;
  std::size_t length = std::strlen(item->text);
  if (c == 8) {
    if (dialog->editPosition == 0) {
      item->text[0] = '\0';
    } else if (length > 0) {
      --dialog->editPosition;
      item->text[length - 1] = '\0';
    }
    return;
  }
  if (c == 13 || c == 3) {
    // Return ends the typing but keeps the text. With the position back at 0, the next typing
    // starts afresh.
    dialog->editPosition = 0;
    dialog->focusedEditItem = nullptr;
    return;
  }
  // Arrows and function keys reach the field too; they type nothing.
  if (TypedCharacter(c, g_event.modifiers) == 0) return;
  // Digits only: a sign or a decimal point is refused too.
  if (item->numericOnly && (c < '0' || c > '9')) return;
  // The first accepted character wipes the old text. This comes after the filters, so a refused
  // key leaves the old text in place.
  if (dialog->editPosition == 0 && length > 0) {
    item->text[0] = '\0';
    length = 0;
  }
  // At the limit further characters are dropped. Below it, the two writes that follow reach index
  // EDIT_TEXT_LIMIT at most, so the buffer needs one place more than the limit.
  if (length >= std::size_t(EDIT_TEXT_LIMIT)) return;
  item->text[length] = char(c);
  item->text[length + 1] = '\0';
  ++dialog->editPosition;
  // The new text is painted at once, for quick feedback. The field was also invalidated at the
  // top, so the next update draws it again through DrawEditItem.
  PortRecord* saved = g_currentPort;
  SetCurrentPort(dialog);
  ShortRect inside = Inset(item->rect, 1, 1, 1, 1);
  pf::FillRect(Dc(), ToPfRect(inside), kMtTan);
  TextBox(item, inside, item->textColor, kMtTan, 3, item->fontSize, item->fontStyle, 1);
  SetCurrentPort(saved);
}

// Draws frame, items and default ring in that order, each over the last. Does nothing without a
// dialog or context.
void MapToolDrawDialog(PortRecord* dialog, int inUpdate) {
  if (!dialog || !dialog->dc) return;
  PortRecord* saved = g_currentPort;
  SetCurrentPort(dialog);
  // Drawing the items changes colours and font of the port, so all of them are noted here and put
  // back at the end.
  const pf::ColorRef fore = dialog->foreColor, text = dialog->dc->textColor;
  const pf::ColorRef back = dialog->backColor;
  const int fontId = dialog->fontId, fontSize = dialog->fontSize, fontStyle = dialog->fontStyle;
  if (inUpdate) BeginUpdate(dialog);
  dialog->backColor = kMtOlive;
  DrawFrame(dialog);
  for (DialogItem* item = dialog->firstItem; item; item = item->next)
    if (item->visible) DrawItem(dialog, item);
  DialogItem* def = dialog->defaultItem;
  // The default item gets a red ring 2 pixels outside its own rectangle, drawn last so that no
  // item covers it. A close box as default gets none.
  if (def && !IsCloseBox(def)) {
    ShortRect r = def->rect;
    GrowRect(&r, 2, 2);
    Frame(r.left, r.top, r.right, r.bottom, kMtRed);
  }
  if (inUpdate) EndUpdate(dialog);
  dialog->foreColor = fore;
  dialog->dc->textColor = text;
  dialog->backColor = back;
  MapToolSetPortFont(fontId, fontSize, fontStyle);
  SetCurrentPort(saved);
}

// Paints the pressed look directly and then invalidates the item, so the next update brings the
// resting look back without further calls.
void MapToolShowItemPressed(DialogItem* item) {
  PortRecord* saved = g_currentPort;
  SetCurrentPort(item->owner);
  if (item->kind == ITEM_PUSH_BUTTON) {
    const ShortRect& r = item->rect;
    Frame(r.left + 1, r.top + 1, r.right - 1, r.bottom, MapToolGrey(51));
    Frame(r.left + 2, r.top + 2, r.right - 2, r.bottom - 1, MapToolGrey(85));
    // The margins 4 and 2 in place of 3 and 3 move the label one pixel down, as if the button
    // sank.
    if (item->text[0]) TextBox(item, Inset(r, 3, 4, 3, 2), kMtBlack, MapToolGrey(192), 3, 10, 0, 1);
    InvalidatePortRect(item->owner, &item->rect);
  } else {
    // Slot 2 is the pressed picture for value 0, slot 3 for any other value. An item without one
    // keeps its look and only sounds.
    const ShortRect& pressed = item->slots[item->value ? 3 : 2];
    if (!IsZeroRect(pressed)) {
      MapToolBlitSheetCell(item->owner->dc, pressed, item->rect);
      InvalidatePortRect(item->owner, &item->rect);
    }
  }
  SetCurrentPort(saved);
  // Sound 0 is silence, which the texts, title bars and close boxes have.
  if (item->clickSound) PlayResourceSound(item->clickSound);
}

int MapToolTrackItemPress(DialogItem* item) {
  // The pressed look while the button is held; the release decides.
  MapToolShowItemPressed(item);
  PortRecord* dialog = item->owner;
  pf::Point p;
  while (NextHeldMouse(&p) == HELD_MOUSE_MOVED) continue;
  // The mouse position is on the screen, the item's rectangle in the dialog.
  const pf::Point local = pf::ScreenToClient(dialog->window, p);
  InvalidatePortRect(dialog, &item->rect);
  // Redrawn here rather than at the next update, so that the button is up again before the caller
  // acts on the answer.
  MapToolDrawDialog(dialog, 1);
  return PointInRect({std::int16_t(local.y), std::int16_t(local.x)}, item->rect);
}

void MapToolDisposeDialogItems(PortRecord* dialog) {
  DialogItem* item = dialog->firstItem;
  while (item) {
    // Read before the delete, since the item is gone afterwards.
    DialogItem* next = item->next;
    delete item;
    item = next;
  }
}

void MapToolDisposeDialog(PortRecord* dialog) {
  if (!dialog) return;
  MapToolDisposeDialogItems(dialog);
  // The items are deleted by now. Drawing and key handling follow these pointers, so they are
  // cleared before the window is disposed of.
  dialog->firstItem = nullptr;
  dialog->focusedEditItem = nullptr;
  dialog->defaultItem = nullptr;
  DisposeProgramWindow(dialog);
}

// Shows a message with one OK button and returns once it is answered. Return presses the button,
// but Escape does nothing, as there is neither a close box nor a cancel item.
void MapToolAlert(int width, int height, int soundId, int textBase, int textOffset,
                  const char* text) {
  InitCursor();
  MapToolGreyMenuTitles();
  // The standard size is used only when both measures are 0. It puts OK at 180 to 230 across and
  // 108 to 128 down, and the text from 10 to 230 and 10 to 98.
  if (width == 0 && height == 0) {
    width = 240;
    height = 138;
  }
  PortRecord* saved = g_currentPort;
  PortRecord* dialog = MapToolNewDialog(DIALOG_BORDERED, width, height, "", nullptr);
  if (!dialog) return;
  // Added first, so its index is 1, the answer RunUntil waits for below.
  dialog->defaultItem =
      MapToolAddOkButton(dialog, width - 60, height - 30, width - 10, height - 10);
  char message[256];
  // A non-zero offset selects the text table here; with offset 0 the text argument is shown,
  // whatever the base.
  LoadOrCopy(message, textOffset != 0, textBase, textOffset, text);
  ShortRect r;
  MakeRect(&r, 10, 10, width - 10, height - 40);
  MapToolAddDialogItem(dialog, 1, &r, message, 0, 0, 1, kMtLightYellow, ITEM_STATIC_TEXT, 0, 1, 10);
  if (soundId) PlayResourceSound(soundId);
  MapToolShowDialog(dialog, 1);
  RunUntil(dialog, 1, 1);
  // Undoes the greying done at the start.
  MapToolUpdateMenus();
  MapToolDisposeDialog(dialog);
  SetCurrentPort(saved);
  MapToolPaintMap();
}

// Returns 1 for Yes and 0 for No. It also gives 0 when the dialog cannot be made, so a failure
// never counts as consent.
int MapToolAskYesNo(int width, int height, int textBase, int textOffset, const char* text) {
  MapToolGreyAllMenus();
  RedrawMenuBar();
  char message[256];
  // Here the base decides between table and text, where MapToolAlert looks at the offset.
  LoadOrCopy(message, textBase != 0, textBase, textOffset, text);
  if (width == 0 && height == 0) {
    width = 354;
    height = 108;
  }
  PortRecord* saved = g_currentPort;
  PortRecord* dialog = MapToolNewDialog(DIALOG_BORDERED, width, height, "", nullptr);
  if (!dialog) {
    // The menus were greyed before the dialog was tried, so this way out has to set them again
    // too.
    MapToolUpdateMenus();
    return 0;
  }
  char yes[256] = "Yes", no[256] = "No";
  LoadTextAt(yes, kTextYes, 0);
  LoadTextAt(no, kTextNo, 0);
  ShortRect rects[3] = {};
  MakeRect(&rects[0], width - 60, height - 30, width - 10, height - 10);
  // Yes is added first and No second; the indexes 1 and 2 tested below rest on that order.
  dialog->defaultItem =
      MapToolAddDialogItem(dialog, 3, rects, yes, 0, 0, 1, 0, ITEM_PUSH_BUTTON, 1, 0, 0);
  // The array can be used again because each item took a copy of its rectangle.
  MakeRect(&rects[0], width - 120, height - 30, width - 70, height - 10);
  dialog->cancelItem =
      MapToolAddDialogItem(dialog, 3, rects, no, 0, 0, 1, 0, ITEM_PUSH_BUTTON, 2, 0, 0);
  ShortRect r;
  MakeRect(&r, 10, 10, width - 10, height - 40);
  MapToolAddDialogItem(dialog, 1, &r, message, 0, 0, 1, kMtLightYellow, ITEM_STATIC_TEXT, 0, 1, 10);
  MapToolShowDialog(dialog, 0);
  const int answer = RunUntil(dialog, 1, 2);
  MapToolUpdateMenus();
  MapToolDisposeDialog(dialog);
  SetCurrentPort(saved);
  return answer == 1 ? 1 : 0;
}

// Returns 1 or 2 for the button pressed, or 0 when the dialog cannot be made, so callers have
// three results to tell apart.
int MapToolTwoButtonAlert(const char* text, const char* button1, const char* button2) {
  InitCursor();
  PortRecord* saved = g_currentPort;
  PortRecord* dialog = MapToolNewDialog(DIALOG_BORDERED, 271, 79, "", nullptr);
  if (!dialog) return 0;
  // StringWidth measures in the current port, so the dialog must be current before the buttons are
  // sized.
  SetCurrentPort(dialog);
  ShortRect rects[3] = {};
  int w1 = StringWidth(button1) + 10;
  // A label up to 68 wide gets the standard button from 57 to 125. A wider one starts at 10 and
  // grows to the right: a width of 80 makes it 90 wide, from 10 to 100.
  if (w1 - 10 > 68) {
    MakeRect(&rects[0], 10, 49, 10 + w1, 69);
  } else {
    MakeRect(&rects[0], 57, 49, 125, 69);
  }
  dialog->defaultItem =
      MapToolAddDialogItem(dialog, 3, rects, button1, 0, 0, 1, 0, ITEM_PUSH_BUTTON, 1, 0, 0);
  int w2 = StringWidth(button2) + 10;
  // The second button keeps its right edge at 205 and grows to the left: a label 80 wide gives 115
  // to 205.
  if (w2 - 10 > 68) {
    MakeRect(&rects[0], 205 - w2, 49, 205, 69);
  } else {
    MakeRect(&rects[0], 137, 49, 205, 69);
  }
  // The second button is the one that lets things be ("Continue").
  dialog->cancelItem =
      MapToolAddDialogItem(dialog, 3, rects, button2, 0, 0, 1, 0, ITEM_PUSH_BUTTON, 2, 0, 0);
  ShortRect r;
  MakeRect(&r, 6, 6, 265, 47);
  MapToolAddDialogItem(dialog, 1, &r, text, 0, 0, 1, kMtLightYellow, ITEM_STATIC_TEXT, 0, 1, 10);
  MapToolShowDialog(dialog, 1);
  MapToolClickSound();
  MapToolClickSound();
  const int answer = RunUntil(dialog, 1, 2);
  MapToolDisposeDialog(dialog);
  SetCurrentPort(saved);
  return answer;
}

void SetMapStatusMessage(int drawNow, int textBase, int textOffset, const char* text) {
  // A given text wins over the table and is cut at kMaxTextLength. With neither, the old message
  // stays and is only drawn again.
  if (text) {
    g_statusMessage.assign(text, std::min<std::size_t>(std::strlen(text), kMaxTextLength));
  } else if (textBase != 0) {
    char loaded[256];
    LoadText(loaded, textBase, textOffset);
    g_statusMessage = loaded;
  }
  // Drawing at once suits callers that are about to wait; otherwise the strip is left to the next
  // update.
  if (drawNow) {
    DrawMapStatusStrip();
  } else {
    InvalidateMapStatusStrip();
  }
}

void InvalidateMapStatusStrip() {
  // May be called before the main window exists or after it is gone.
  if (!g_mainWindow || !g_mainWindow->window) return;
  pf::Rect client = pf::GetClientRect(g_mainWindow->window);
  pf::Rect strip = {0, client.bottom - MAP_STATUS_STRIP_HEIGHT, client.right, client.bottom};
  // The false leaves the background unerased, as the strip is painted over anyway.
  pf::InvalidateRect(g_mainWindow->window, &strip, false);
}

void MapToolClearStatusMessage() {
  g_statusMessage.clear();
  InvalidateMapStatusStrip();
}

namespace {

// Set while WaitForMapClick waits, and once a close request came meanwhile.
bool s_waitingForMapClick = false;
bool s_closeKept = false;

// The wait's hold of the menu bar: the titles greyed; at its end the menus set for the editor's
// state and a close request kept meanwhile made again (posted, so that the loop the player is in
// then answers it).
class MapClickWaitHold {
 public:
  MapClickWaitHold() {
    MapToolGreyMenuTitles();
    s_waitingForMapClick = true;
  }
  ~MapClickWaitHold() {
    // Cleared before the request is posted: with the flag still set, MapToolKeepCloseRequest would
    // hold it back once more.
    s_waitingForMapClick = false;
    MapToolUpdateMenus();
    if (!s_closeKept) return;
    s_closeKept = false;
    // The window may have gone during the wait, in which case there is nothing left to close.
    if (g_mainWindow && pf::IsWindow(g_mainWindow->window))
      pf::PostMessage(g_mainWindow->window, pf::kMsgClose, 0, 0);
  }
  MapClickWaitHold(const MapClickWaitHold&) = delete;
  MapClickWaitHold& operator=(const MapClickWaitHold&) = delete;
};

}  // namespace

// True means that the request was noted for later and the caller must not close now. Several
// requests during one wait are kept as one.
bool MapToolKeepCloseRequest() {
  if (!s_waitingForMapClick) return false;
  s_closeKept = true;
  return true;
}

// Returns 1 for a click in the map or the status strip and 0 when a key was pressed. The point is
// local to the main window and may be null. A click elsewhere is written to it as well, so it
// counts only with a result of 1.
int WaitForMapClick(PackedPoint* out) {
  // Declared first and so destroyed last: the menus are set and a kept close is posted on either
  // way out, after the cursor and the port are back.
  const MapClickWaitHold hold;
  OptionalOut<PackedPoint> clicked(out);
  ShortRect target = g_mapBounds;
  // The strip below the map belongs to the target.
  target.bottom = std::int16_t(target.bottom + MAP_STATUS_STRIP_HEIGHT);
  PortRecord* saved = g_currentPort;
  // GlobalToLocal converts for the current port, so the main window has to be current for the
  // whole wait.
  SetCurrentPort(g_mainWindow);
  MapToolSetCursorShape(MAP_TOOL_TARGET_CURSOR);
  int result = 0;
  for (;;) {
    const int what = MapToolNextEvent(-1, &g_event, 0, nullptr);
    if (what == EVENT_NONE) {
      MapToolRest();
    } else if (what == EVENT_UPDATE) {
      MapToolUpdateEvent();
    } else if (what == EVENT_MOUSE_DOWN) {
      PackedPoint p = g_event.where;
      GlobalToLocal(&p);
      *clicked = p;
      if (PointInRect(p, target)) {
        result = 1;
        break;
      }
      // A click outside only sounds, and the wait goes on.
      MapToolClickSound();
    } else if (what == EVENT_KEY_DOWN) {
      break;
    }
  }
  InitCursor();
  SetCurrentPort(saved);
  return result;
}

void OutlineMoveMainWindow() {
  SetMapStatusMessage(1, 0, 0,
                      "Click in the map to start moving the window; press a key to cancel.");
  PackedPoint click;
  const int clicked = WaitForMapClick(&click);
  MapToolClearStatusMessage();
  // The main window is tested again, since events were handled during the wait.
  if (!clicked || !g_mainWindow) return;
  pf::Window main = g_mainWindow->window;
  pf::DrawContext screen = pf::GetScreenContext();
  pf::Rect rect = pf::GetWindowRect(main);
  // g_event still holds the click that ended the wait, in screen coordinates. Pressed at x 130 on
  // a window whose left is 100, the grab is 30; with the mouse at 150 the outline's left becomes
  // 120.
  const pf::Point grab = {g_event.where.h - rect.left, g_event.where.v - rect.top};
  pf::SetCapture(main);
  // Drawing by XOR twice at one place restores the screen, so each drawn outline must be erased
  // with exactly the same rectangle.
  XorFrameRect(&screen, rect);
  pf::Point now;
  while (NextHeldMouse(&now) == HELD_MOUSE_MOVED) {
    // The outline keeps the grab offset to the cursor. The pointer cannot be held back at a
    // refused place, so the outline waits there until the cursor brings it back within the
    // screen, and then lands where the grab puts it.
    const pf::Rect moved = rect.Offset(now.x - grab.x - rect.left, now.y - grab.y - rect.top);
    // Redrawn only when the place changes, which avoids flicker. The top left corner must stay on
    // the screen and more than 50 pixels short of its right and bottom edges, so part of the
    // window can still be reached.
    if ((moved.left != rect.left || moved.top != rect.top) && moved.left >= g_screenRect.left &&
        moved.left < g_screenRect.right - 50 && moved.top >= g_screenRect.top &&
        moved.top < g_screenRect.bottom - 50) {
      XorFrameRect(&screen, rect);
      rect = moved;
      XorFrameRect(&screen, rect);
    }
  }
  // The last outline is erased before the window moves; afterwards the pixels under it would
  // differ and traces would stay.
  XorFrameRect(&screen, rect);
  pf::MoveWindow(main, rect, true);
  pf::ReleaseCapture();
}

// Follows the mouse from a press at start, given in screen coordinates, and moves the window on
// release. Unlike OutlineMoveMainWindow it sets no limits to the place, and the rectangle argument
// is not used.
void TrackMoveOutline(PortRecord* window, PackedPoint start, const ShortRect&) {
  if (!window || !window->window) return;
  pf::DrawContext screen = pf::GetScreenContext();
  pf::Rect outline = pf::GetWindowRect(window->window);
  pf::SetCapture(window->window);
  XorFrameRect(&screen, outline);
  pf::Point last = {start.h, start.v};
  pf::Point p;
  while (NextHeldMouse(&p) == HELD_MOUSE_MOVED) {
    if (p.x == last.x && p.y == last.y) continue;
    XorFrameRect(&screen, outline);
    // Moves by the step since the last position, so last must be updated on every pass that
    // redraws.
    outline = outline.Offset(p.x - last.x, p.y - last.y);
    XorFrameRect(&screen, outline);
    last = p;
  }
  XorFrameRect(&screen, outline);
  pf::MoveWindow(window->window, outline, true);
  pf::ReleaseCapture();
  MapToolUpdateMenus();
}

pf::LResult MapToolDialogWndProc(pf::Window window, unsigned kind, pf::WParam wParam,
                                 pf::LParam lParam) {
  // Null for a window that has no dialog record attached, so each use must test it.
  auto* port = reinterpret_cast<PortRecord*>(pf::GetWindowWord(window));
  switch (kind) {
    case pf::kMsgPaint:
      if (port) {
        MapToolDrawDialog(port, 1);
      } else {
        // Begin and end with nothing between still validate the window; without them the paint
        // message would keep coming.
        pf::PaintInfo info;
        pf::BeginPaint(window, &info);
        pf::EndPaint(window, info);
      }
      return 0;
    case pf::kMsgEraseBackground:
      // Claims the background as erased: DrawFrame fills the whole area itself, and erasing first
      // would flicker.
      return 1;
    case pf::kMsgMouseMove:
      pf::SetCursor(g_customCursor);
      return 0;
    case pf::kMsgSysCommand:
      // The low four bits of a system command are used by the system and must be masked off before
      // comparing. Closing is swallowed, so a dialog ends only through its own items and keys.
      if ((wParam & 0xFFF0) == pf::kSysCommandClose) return 0;
      break;
    default:
      break;
  }
  return pf::DefWindowProc(window, kind, wParam, lParam);
}

}  // namespace maptool
