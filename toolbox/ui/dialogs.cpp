#include "toolbox/ui/dialogs.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/ui/cursor.h"
#include "platform/ui/draw.h"
#include "platform/ui/text.h"
#include "platform/ui/window.h"
#include "toolbox/colors.h"
#include "toolbox/ui/main_window_state.h"
#include "toolbox/ui/port_drawing.h"
#include "toolbox/ui/port_font.h"
#include "toolbox/ui/screen_rect.h"
#include "toolbox/ui/scrolling_list.h"
#include "toolbox/ui/sprite_sheet.h"
#include "toolbox/ui/standard_dialogs.h"

namespace {

pf::DrawContext& Dc() {
  return *g_currentPort->dc;
}

// One-pixel lines as rectangles, so that the end pixels are exact.
void HLine(int x0, int x1, int y, pf::ColorRef c) {
  pf::FillRect(Dc(), {x0, y, x1, y + 1}, c);
}
void VLine(int x, int y0, int y1, pf::ColorRef c) {
  pf::FillRect(Dc(), {x, y0, x + 1, y1}, c);
}
void Pixel(int x, int y, pf::ColorRef c) {
  pf::FillRect(Dc(), {x, y, x + 1, y + 1}, c);
}
void Frame(const ShortRect& r, pf::ColorRef c) {
  pf::FrameRect(Dc(), ToPfRect(r), c);
}
void Fill(const ShortRect& r, pf::ColorRef c) {
  pf::FillRect(Dc(), ToPfRect(r), c);
}
// Light top-left and dark bottom-right edges of a rectangle (inclusive corners).
void Edges(const ShortRect& r, pf::ColorRef light, pf::ColorRef dark) {
  HLine(r.left, r.right, r.top, light);
  VLine(r.left, r.top, r.bottom, light);
  HLine(r.left, r.right, r.bottom - 1, dark);
  VLine(r.right - 1, r.top, r.bottom, dark);
}

// Text on a transparent ground at a baseline point.
void TextAt(const char* text, int h, int v, pf::ColorRef color) {
  pf::DrawContext& dc = Dc();
  pf::BackgroundMode mode = dc.backgroundMode;
  pf::ColorRef saved = dc.textColor;
  dc.backgroundMode = pf::BackgroundMode::kTransparent;
  dc.textColor = color;
  pf::DrawString(dc, h, v, text);
  dc.textColor = saved;
  dc.backgroundMode = mode;
}

// What an item shows of its text: bullets for a masked item.
std::string ShownText(const DialogItem* item) {
  if (!item->masked) return item->text;
  return std::string(std::strlen(item->text), '\x95');
}

void DrawPicture(PortRecord* dialog, const DialogItem* item, int slot, const ShortRect& dest) {
  if (!IsZeroRect(item->slots[slot])) BlitSheetCell(dialog, item->slots[slot], dest);
}

int ValueSlot(const DialogItem* item) {
  return item->value ? 1 : 0;
}

void DrawFrameBevel(const ShortRect& c, pf::ColorRef innerDark) {
  int l = c.left, t = c.top, r = c.right, b = c.bottom;
  HLine(l, r, t, g_grayBB);
  VLine(l, t, b, g_grayBB);
  HLine(l + 1, r - 1, t + 1, g_gray77);
  VLine(l + 1, t + 1, b - 1, g_gray77);
  HLine(l, r, b - 1, innerDark);
  VLine(r - 1, t, b, innerDark);
  HLine(l + 1, r - 1, b - 2, g_gray77);
  VLine(r - 2, t + 1, b - 1, g_gray77);
}

void DrawDialogFrame(PortRecord* dialog) {
  ShortRect c;
  GetPortClientRect(dialog, &c);
  int kind = dialog->dialogKind;
  if (kind == DIALOG_BORDERED) {
    Fill(c, g_dialogGreen);
    DrawFrameBevel(c, g_gray11);
    ShortRect inner = c;
    GrowRect(&inner, -3, -3);
    Edges(inner, g_gray11, g_grayBB);
    return;
  }
  Fill(c, g_dialogGreen);
  if (kind == DIALOG_PANELLED) {
    // The panel's dark line runs down the left, across the bottom and up the right; the
    // title band's separation below closes it at the top.
    VLine(c.left + 2, c.top + 18, c.bottom - 3, g_gray55);
    HLine(c.left + 2, c.right - 2, c.bottom - 3, g_gray55);
    VLine(c.right - 3, c.top + 18, c.bottom - 2, g_gray55);
    Fill({std::int16_t(c.top + 19), std::int16_t(c.left + 4), std::int16_t(c.bottom - 4),
          std::int16_t(c.right - 4)},
         g_lightYellow);
  }
  DrawFrameBevel(c, g_gray33);
  // The title band and the sunken area below it.
  ShortRect inner = {std::int16_t(c.top + kDialogTitleBand), std::int16_t(c.left + 3),
                     std::int16_t(c.bottom - 3), std::int16_t(c.right - 3)};
  Edges(inner, g_gray33, g_grayAA);
  char title[256];
  GetPortTitle(dialog, title);
  if (title[0]) {
    SetPortFont(3, 10, 1);
    int width = StringWidth(title);
    TextAt(title, c.left + (c.right - c.left - width) / 2, c.top + 13, kItemTextColor);
  }
}

void DrawCloseBox(const ShortRect& r) {
  ShortRect box = {r.top, r.left, std::int16_t(r.top + 10), std::int16_t(r.left + 10)};
  Frame(box, g_grayAA);
  HLine(box.left + 1, box.right - 1, box.top + 1, g_gray11);
  VLine(box.left + 1, box.top + 1, box.bottom - 1, g_gray11);
}

void DrawTitleBarItem(PortRecord*, const DialogItem* item) {
  const ShortRect& r = item->rect;
  SetPortFont(3, 10, 1);
  int width = StringWidth(item->text);
  int titleLeft = r.left + (r.right - r.left - width) / 2;
  int titleRight = titleLeft + width;
  if (item->enabled) {
    for (int dy : {6, 9, 12}) {
      int y = r.top + dy;
      if (item->text[0]) {
        if (titleLeft - 8 > r.left + 21) HLine(r.left + 21, titleLeft - 8, y, g_grayAA);
        if (titleRight + 8 < r.right - 22) HLine(titleRight + 8, r.right - 22, y, g_grayAA);
      } else {
        HLine(r.left + 21, r.right - 22, y, g_grayAA);
      }
    }
  }
  TextAt(item->text, titleLeft, r.top + 13, kItemTextColor);
}

// A white field (the file dialogs' name field) is drawn as desktop programs draw theirs: text
// from the left in its colour; when focused, the whole text shown selected until the first key
// replaces it (edit position 0), else a caret after the text.
void DrawDesktopEditInside(PortRecord* dialog, const DialogItem* item, const ShortRect& inside,
                           bool focused) {
  Fill(inside, g_white);
  const std::string text = ShownText(item);
  const int width = StringWidth(text.c_str());
  const int left = inside.left + 3;
  const int baseline = inside.bottom - 4;
  const bool selected = focused && dialog->editPosition == 0 && !text.empty();
  if (selected) {
    ShortRect band = inside;
    band.left = std::int16_t(left - 1);
    band.right = std::int16_t(std::min<int>(inside.right, left + width + 1));
    GrowRect(&band, 0, -1);
    Fill(band, g_blue);
  }
  TextAt(text.c_str(), left, baseline, selected ? g_white : item->textColor);
  if (focused && !selected) {
    const int x = std::min<int>(inside.right - 2, left + width + 1);
    VLine(x, inside.top + 2, inside.bottom - 2, g_black);
  }
}

void DrawEditItem(PortRecord* dialog, const DialogItem* item) {
  const ShortRect& r = item->rect;
  bool focused = dialog->focusedEditItem == item;
  Frame(r, g_gray11);
  HLine(r.left + 1, r.right - 1, r.bottom - 2, g_grayBB);
  VLine(r.right - 2, r.top + 1, r.bottom - 1, g_grayBB);
  ShortRect inside = r;
  GrowRect(&inside, -1, -1);
  inside.right -= 1;
  inside.bottom -= 1;
  SetPortFont(3, item->fontSize ? item->fontSize : 10, item->fontStyle);
  if ((item->backColor & 0xFFFFFF) == (g_white & 0xFFFFFF)) {
    DrawDesktopEditInside(dialog, item, inside, focused);
    return;
  }
  Fill(inside, focused ? g_red : g_tan);
  DrawCenteredLine(ShownText(item).c_str(), inside, focused ? g_white : item->textColor);
}

pf::ColorRef SwatchFill(pf::ColorRef back) {
  pf::ColorRef rgb = back & 0xFFFFFF;
  if (rgb == (g_paleGreen & 0xFFFFFF)) return g_paleGreen;
  if (rgb == (g_dialogGreen & 0xFFFFFF)) return g_grayC0;
  return g_black;
}

void DrawSwatch(const DialogItem* item) {
  const ShortRect& r = item->rect;
  Fill(r, SwatchFill(item->backColor));
  Frame(r, g_grayBB);
  pf::ColorRef stripe = (item->textColor & 0xFFFFFF) == 0 ? g_black : g_mediumGreen;
  for (int i = 0; i < 5; ++i) VLine(r.left + 2 + i, r.top + 4 + i, r.bottom - 5 - i + 1, stripe);
  SetPortFont(3, 10, 0);
  // In the item's own text colour, as every item's text: the default light yellow reads on the
  // black swatches, the black text of the pale green ones on theirs.
  TextAt(item->text, r.left + 10, r.bottom - 5, item->textColor);
}

// The raised three-dimensional edges of push and flat buttons.
void ButtonEdges(const ShortRect& r) {
  Frame(r, g_gray11);
  HLine(r.left + 1, r.right - 2, r.top + 1, g_grayEE);
  HLine(r.left + 1, r.right - 3, r.top + 2, g_grayEE);
  VLine(r.left + 1, r.top + 1, r.bottom - 2, g_grayEE);
  VLine(r.left + 2, r.top + 1, r.bottom - 3, g_grayEE);
  HLine(r.left + 2, r.right - 1, r.bottom - 2, g_gray55);
  HLine(r.left + 3, r.right - 1, r.bottom - 3, g_gray55);
  VLine(r.right - 2, r.top + 2, r.bottom - 1, g_gray55);
  VLine(r.right - 3, r.top + 3, r.bottom - 1, g_gray55);
  Pixel(r.left, r.top, g_gray99);
  Pixel(r.right - 1, r.top, g_gray99);
  Pixel(r.left, r.bottom - 1, g_gray99);
  Pixel(r.right - 1, r.bottom - 1, g_gray99);
}

void DrawPushButton(const DialogItem* item) {
  const ShortRect& r = item->rect;
  Fill(r, g_grayC0);
  ButtonEdges(r);
  SetPortFont(3, item->fontSize ? item->fontSize : 10, item->fontStyle);
  DrawCenteredLine(item->text,
                   {std::int16_t(r.top + 3), std::int16_t(r.left + 3), std::int16_t(r.bottom - 4),
                    std::int16_t(r.right - 3)},
                   g_black);
}

void DrawFlatButton(const DialogItem* item) {
  const ShortRect& r = item->rect;
  ButtonEdges(r);
  SetPortFont(3, item->fontSize ? item->fontSize : 10, item->fontStyle);
  DrawCenteredLine(item->text,
                   {std::int16_t(r.top + 2), std::int16_t(r.left + 2), std::int16_t(r.bottom - 2),
                    std::int16_t(r.right - 2)},
                   g_black);
}

void DrawSunkenField(const DialogItem* item) {
  const ShortRect& r = item->rect;
  HLine(r.left, r.right, r.top, g_gray22);
  VLine(r.left, r.top, r.bottom, g_gray22);
  HLine(r.left, r.right, r.bottom - 1, g_grayDD);
  VLine(r.right - 1, r.top, r.bottom, g_grayDD);
  Pixel(r.left, r.bottom - 1, g_grayAA);
  Pixel(r.right - 1, r.top, g_grayAA);
  ShortRect inside = {std::int16_t(r.top + 1), std::int16_t(r.left + 2), std::int16_t(r.bottom - 1),
                      std::int16_t(r.right - 1)};
  Fill(inside, g_lightYellow);
  SetPortFont(3, 10, 0);
  FontInfo fi;
  GetFontInfo(&fi);
  int base = inside.top + (inside.bottom - inside.top + fi.ascent - fi.descent) / 2;
  TextAt(ShownText(item).c_str(), inside.left + 2, base, item->textColor);
}

// The sunken double frame of frames and lists.
void SunkenDoubleFrame(const ShortRect& r) {
  Edges(r, g_gray11, g_grayBB);
  ShortRect inner = r;
  GrowRect(&inner, -1, -1);
  Edges(inner, g_grayBB, g_gray11);
}

void DrawStaticText(const DialogItem* item) {
  Fill(item->rect, item->backColor);
  SetPortFont(3, item->fontSize ? item->fontSize : 10, item->fontStyle);
  pf::DrawContext& dc = Dc();
  pf::ColorRef saved = dc.textColor;
  pf::BackgroundMode mode = dc.backgroundMode;
  dc.textColor = item->textColor;
  dc.backgroundMode = pf::BackgroundMode::kTransparent;
  pf::DrawWrappedText(dc, item->text, ToPfRect(item->rect), pf::Justify::kLeft, 1);
  dc.backgroundMode = mode;
  dc.textColor = saved;
}

void DrawTextAtPosition(const DialogItem* item) {
  SetPortFont(3, item->fontSize ? item->fontSize : 10, item->fontStyle);
  TextAt(item->text, item->textPos.h, item->textPos.v, item->textColor);
}

}  // namespace

void DrawCenteredLine(const char* text, const ShortRect& r, pf::ColorRef color) {
  FontInfo fi;
  GetFontInfo(&fi);
  int width = StringWidth(text);
  int h = r.left + (r.right - r.left - width) / 2;
  int v = r.top + (r.bottom - r.top + fi.ascent - fi.descent) / 2;
  pf::DrawContext& dc = Dc();
  pf::Rect clip = pf::ClipBounds(dc);
  pf::ClipKind kind = dc.clipKind;
  pf::Rect saved = dc.clipRect;
  pf::Rect box = pf::ToDevice(dc, ToPfRect(r));
  pf::SetClipRect(dc, kind == pf::ClipKind::kNone ? box : pf::Intersect(box, clip));
  TextAt(text, h, v, color);
  if (kind == pf::ClipKind::kNone) {
    pf::SetClipNone(dc);
  } else {
    pf::SetClipRect(dc, saved);
  }
}

void RegisterMockDialogClass() {
  pf::WindowClass cls;
  cls.name = kMockDialogClass;
  cls.procedure = &MockDialogWndProc;
  cls.style = pf::kClassOwnContext;
  cls.background = pf::WindowClass::kNoBackground;
  pf::RegisterWindowClass(cls);
}

PortRecord* NewMockDialog(int kind, int width, int height, const char* title,
                          const PackedPoint* topLeft) {
  RegisterMockDialogClass();
  PackedPoint at;
  if (topLeft) {
    at = *topLeft;
  } else {
    CenterDialogOrigin(&at, width, height);
  }
  ShortRect client = {std::int16_t(at.v + 1), std::int16_t(at.h + 1),
                      std::int16_t(at.v + 1 + height), std::int16_t(at.h + 1 + width)};
  // Owned by the main window, a dialog stays in front of it when a press brings the map forward.
  pf::Window owner = g_mainWindow != nullptr ? g_mainWindow->window : nullptr;
  if (owner != nullptr && !pf::IsWindow(owner)) owner = nullptr;
  PortRecord* dialog = NewProgramWindow(kMockDialogClass, nullptr, client, "", 0, 0,
                                        pf::kInsertNotTopmost, owner);
  if (!dialog) return nullptr;
  KeepWindowOnScreen(dialog->window);
  PortRecord* saved = g_currentPort;
  SetCurrentPort(dialog);
  PenNormal();
  SetPortFont(0, 12, 1);
  dialog->dc->textAlign = pf::TextAlign::kLeftBaseline;
  ForeColor(g_black);
  SetTextForeColor(g_black);
  SetBackColor(g_dialogGreen);
  pf::Rect frame = pf::GetWindowRect(dialog->window);
  dialog->portRect = {0, 0, std::int16_t(frame.Height()), std::int16_t(frame.Width())};
  dialog->windowKind = 0;
  dialog->dialogKind = std::uint8_t(kind);
  dialog->editPosition = 0;
  dialog->itemCount = 0;
  dialog->focusedEditItem = nullptr;
  dialog->defaultItem = nullptr;
  dialog->firstItem = nullptr;
  if (title && title[0]) SetPortTitle(dialog, title);
  ClipRect(dialog->portRect);
  if (kind == DIALOG_CLOSABLE) {
    dialog->defaultItem =
        AddDialogItem(dialog, 0, nullptr, "", 0, 0, 1, 0, ITEM_CLOSE_BOX, 0, 0, 0);
    AddDialogItem(dialog, 0, nullptr, "", 0, 0, 1, 0, ITEM_CLOSE_BOX_RIGHT, 0, 0, 0);
  } else if (kind == DIALOG_OK_CANCEL) {
    dialog->defaultItem = AddOkButton(dialog, width - 60, height - 30, width - 10, height - 10);
    AddCancelButton(dialog, width - 120, height - 30, width - 70, height - 10);
  }
  if (kind == DIALOG_TITLE_ITEM || kind == DIALOG_CLOSABLE || kind == DIALOG_OK_CANCEL) {
    AddDialogItem(dialog, 0, nullptr, title ? title : "", 0, 0, 1, 0, ITEM_TITLE_BAR, 0, 0, 0);
    SetPortTitle(dialog, "");
  }
  SetCurrentPort(saved);
  return dialog;
}

bool DialogFrameShowsTitle(PortRecord* dialog) {
  if (dialog == nullptr || dialog->window == nullptr || dialog->dialogKind == DIALOG_BORDERED ||
      pf::GetWindowClassName(dialog->window) != kMockDialogClass) {
    return false;
  }
  char title[256];
  GetPortTitle(dialog, title);
  return title[0] != '\0';
}

void AddCloseBoxesAndTitle(PortRecord* dialog, int width, const char* title) {
  const ShortRect left = {1, 1, 16, 16};
  dialog->defaultItem = AddDialogItem(dialog, 1, &left, "", 0, 0, 1, 0, ITEM_CLOSE_BOX, 0, 0, 10);
  const ShortRect right = {1, std::int16_t(width - 16), 16, std::int16_t(width - 1)};
  AddDialogItem(dialog, 1, &right, "", 0, 0, 1, 0, ITEM_CLOSE_BOX_RIGHT, 0, 0, 10);
  const ShortRect band = {0, 0, kDialogTitleBand, std::int16_t(width)};
  AddDialogItem(dialog, 1, &band, title, 0, 0, 1, 0, ITEM_TITLE_BAR, 0, 0, 10);
}

ScrollingList* NewItemList(DialogItem* item, PortRecord* dialog) {
  ShortRect r = item->rect;
  GrowRect(&r, -3, -3);
  r.right = std::int16_t(r.right - kListScrollBarWidth);
  int width = r.right - r.left;
  return NewScrollingList(r, nullptr, (width << 16) | 14, 0, dialog, 0, 0, 0, 1);
}

void DrawDialogItem(PortRecord* dialog, DialogItem* item) {
  if (!item->visible) return;
  switch (item->kind) {
    case ITEM_PICTURE_BUTTON:
    case ITEM_PICTURE:
      DrawPicture(dialog, item, ValueSlot(item), item->rect);
      break;
    case ITEM_PICTURE_TEXT_BUTTON:
      DrawPicture(dialog, item, ValueSlot(item), item->rect);
      DrawTextAtPosition(item);
      break;
    case ITEM_STATIC_TEXT:
      DrawStaticText(item);
      break;
    case ITEM_CLOSE_BOX:
    case ITEM_CLOSE_BOX_ALT:
    case ITEM_CLOSE_BOX_RIGHT:
    case ITEM_CLOSE_BOX_RIGHT_ALT:
      DrawCloseBox(item->rect);
      break;
    case ITEM_TITLE_BAR:
    case ITEM_TITLE_BAR_ALT:
      DrawTitleBarItem(dialog, item);
      break;
    case ITEM_EDIT_TEXT:
      DrawEditItem(dialog, item);
      break;
    case ITEM_LABEL:
      DrawTextAtPosition(item);
      break;
    case ITEM_FRAME:
      SunkenDoubleFrame(item->rect);
      break;
    case ITEM_BITMAP_RESOURCE:
      if (BitmapHandle bitmap = LoadProgramBitmap(item->bitmapResourceId)) {
        DrawBitmapInRect(dialog->dc, bitmap, item->rect);
        DeleteGdiObject(bitmap);
      }
      break;
    case ITEM_SEPARATOR:
      HLine(item->rect.left, item->rect.right, item->rect.top, g_grayBB);
      HLine(item->rect.left, item->rect.right, item->rect.bottom - 1, g_gray11);
      break;
    case ITEM_BITMAP:
      DrawBitmapInRect(dialog->dc, item->bitmap, item->rect);
      break;
    case ITEM_LIST:
      SunkenDoubleFrame(item->rect);
      if (item->list) {
        DrawScrollingList(0, item->list);
        SetCurrentPort(dialog);
        ValidRect(&item->rect);
      }
      break;
    case ITEM_SWATCH:
      DrawSwatch(item);
      break;
    case ITEM_PUSH_BUTTON:
      DrawPushButton(item);
      break;
    case ITEM_SUNKEN_FIELD:
      DrawSunkenField(item);
      break;
    case ITEM_PICTURE_FIXED:
      DrawPicture(dialog, item, 0, item->secondRect);
      DrawTextAtPosition(item);
      break;
    case ITEM_FLAT_BUTTON:
      DrawFlatButton(item);
      break;
    case ITEM_CHECK_BOX:
      DrawPicture(dialog, item, ValueSlot(item), item->rect);
      DrawTextAtPosition(item);
      break;
    default:
      break;  // plain and hot areas, check cells: nothing
  }
}

void RedrawDialogItem(PortRecord* dialog, DialogItem* item) {
  if (!dialog || !dialog->dc || !item) return;
  PortRecord* saved = g_currentPort;
  SetCurrentPort(dialog);
  const int fontId = dialog->fontId, fontSize = dialog->fontSize, fontStyle = dialog->fontStyle;
  const pf::ColorRef fore = dialog->foreColor, text = dialog->dc->textColor;
  const pf::ColorRef back = dialog->backColor;
  DrawDialogItem(dialog, item);
  SetPortFont(fontId, fontSize, fontStyle);
  dialog->foreColor = fore;
  dialog->dc->textColor = text;
  SetBackColor(back);
  SetCurrentPort(saved);
}

void DrawMockDialog(PortRecord* dialog, int inPaint) {
  if (!dialog || !dialog->dc) return;
  PortRecord* saved = g_currentPort;
  SetCurrentPort(dialog);
  if (inPaint) BeginUpdate(dialog);
  PenState pen;
  GetPenState(&pen);
  pf::ColorRef fore = dialog->foreColor;
  pf::ColorRef textColor = dialog->dc->textColor;
  pf::ColorRef back = dialog->backColor;
  int fontId = dialog->fontId, fontSize = dialog->fontSize, fontStyle = dialog->fontStyle;
  SetBackColor(g_dialogGreen);

  DrawDialogFrame(dialog);
  for (DialogItem* item = dialog->firstItem; item; item = item->next) {
    DrawDialogItem(dialog, item);
  }
  DialogItem* def = dialog->defaultItem;
  if (def && def->visible && !IsCloseItemKind(def->kind)) {
    ShortRect r = def->rect;
    GrowRect(&r, 2, 2);
    Frame(r, g_red);
    GrowRect(&r, -1, -1);
    Frame(r, g_red);
  }

  SetPortFont(fontId, fontSize, fontStyle);
  SetPenState(pen);
  dialog->foreColor = fore;
  dialog->dc->textColor = textColor;
  SetBackColor(back);
  if (inPaint) EndUpdate(dialog);
  SetCurrentPort(saved);
}

pf::LResult MockDialogWndProc(pf::Window window, unsigned kind, pf::WParam wParam,
                              pf::LParam lParam) {
  auto* port = reinterpret_cast<PortRecord*>(pf::GetWindowWord(window));
  switch (kind) {
    case pf::kMsgPaint:
      if (port) {
        DrawMockDialog(port, 1);
      } else {
        pf::PaintInfo info;
        pf::BeginPaint(window, &info);
        pf::EndPaint(window, info);
      }
      return 0;
    case pf::kMsgEraseBackground:
      return 1;
    case pf::kMsgSysCommand:
      if ((wParam & 0xFFF0) == pf::kSysCommandClose) return 0;
      break;
    case pf::kMsgMouseMove:
      pf::SetCursor(g_customCursor);
      break;
    default:
      break;
  }
  return pf::DefWindowProc(window, kind, wParam, lParam);
}

void DialogShowHook(int) {}

void SystemClickHook(void*, PortRecord*) {}
