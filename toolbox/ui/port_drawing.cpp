/*
 * Turns drawing calls that name no target into platform calls on the context of g_currentPort,
 * while the DC variants take their context from the caller. Colours and pen width are kept twice,
 * in the port record and in its context: PenSize and ForeColor rebuild the pen from the port's
 * copy, so a colour change keeps the width and a width change keeps the colour. A port with a
 * context must be current before the calls that go through Dc. Fonts from MakeFont and loaded
 * bitmaps belong to the caller until DeleteGdiObject frees them.
 */
#include "toolbox/ui/port_drawing.h"

#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/blit.h"
#include "platform/ui/bmp.h"
#include "platform/ui/text.h"
#include "toolbox/resources.h"

namespace {

// Callers need a current port that has a context; GetPenState and SetPenState test for both before
// they come here.
pf::DrawContext& Dc() {
  return *g_currentPort->dc;
}

std::string_view View(const char* text) {
  return text ? std::string_view(text) : std::string_view();
}

// Replaces the whole pen, so callers pass both colour and width, even when only one of them
// changes.
void SelectPen(pf::ColorRef color, int width) {
  Dc().pen = pf::Pen{pf::PenStyle::kSolid, color, width};
}

// Text at the pen position on a transparent background.
void DrawAtPen(std::string_view text) {
  // The background mode is borrowed for one string and put back, so later text on this context
  // keeps its own mode.
  pf::DrawContext& dc = Dc();
  pf::BackgroundMode mode = dc.backgroundMode;
  dc.backgroundMode = pf::BackgroundMode::kTransparent;
  pf::DrawString(dc, dc.penPos.x, dc.penPos.y, text);
  dc.backgroundMode = mode;
}

}  // namespace

// Leaves the port's foreColor alone: after ForeColor(red) and PenNormal the pen is black, and
// PenSize(2, 0) makes it red again, 2 wide.
void PenNormal() {
  g_currentPort->penWidth = 1;
  SelectPen(pf::kBlack, 1);
}

void PenSize(int width, int) {
  g_currentPort->penWidth = std::int16_t(width);
  SelectPen(g_currentPort->foreColor, width);
}

void ForeColor(pf::ColorRef color) {
  g_currentPort->foreColor = color;
  SelectPen(color, g_currentPort->penWidth);
}

void SetTextForeColor(pf::ColorRef color) {
  g_currentPort->foreColor = color;
  Dc().textColor = color;
}

void SetBackColor(pf::ColorRef color) {
  g_currentPort->backColor = color;
  Dc().backColor = color;
}

void SetTextBackColor(pf::ColorRef color) {
  SetBackColor(color);
}

// Touches the context only, so the port's foreColor, which PenSize and FrameRectangle use, stays
// as it was.
void SetForeColorFrom(const pf::ColorRef* color) {
  Dc().textColor = *color;
}

void SetBackColorFrom(const pf::ColorRef* color) {
  Dc().backColor = *color;
}

void GetForeColor(pf::ColorRef* out) {
  *out = Dc().textColor;
}

void GetBackColor(pf::ColorRef* out) {
  *out = Dc().backColor;
}

void GetPenState(PenState* out) {
  if (!g_currentPort || !g_currentPort->dc) return;
  out->v = std::int16_t(Dc().penPos.y);
  out->h = std::int16_t(Dc().penPos.x);
  out->width = g_currentPort->penWidth;
  out->color = Dc().pen.color;
}

void SetPenState(const PenState& state) {
  if (!g_currentPort || !g_currentPort->dc) return;
  // PenSize stores the width that ForeColor then reads back, so the final pen has both saved
  // values.
  PenSize(state.width, 0);
  ForeColor(state.color);
  pf::MoveTo(Dc(), state.h, state.v);
}

FontHandle MakeFont(const char* face, int fontId, int size, int style) {
  pf::FontRequest request;
  if (face) {
    request.face = face;
  } else {
    request.face = fontId == 3 ? "Arial" : fontId == 4 ? "Courier New" : "Times New Roman Bold";
  }
  request.height = size == 0 ? 12 : size;
  // Style 3 sets bits 1 and 2: weight 700 and italic, without underline.
  request.weight = (style & 1) ? 700 : 500;
  request.italic = (style & 2) != 0;
  request.underline = (style & 4) != 0;
  return pf::Font::Make(request, nullptr).release();
}

const pf::Font* StockFont() {
  // Made on the first call and kept for the program's run, a null result included.
  static const std::unique_ptr<pf::Font> stock =
      pf::Font::Make(pf::FontRequest{"Arial", 16, 700, false, false}, nullptr);
  return stock.get();
}

// Ownership does not move: the context only points at the font, and the caller decides whether the
// returned one is deleted.
const pf::Font* SelectFont(DeviceContext dc, const pf::Font* font) {
  const pf::Font* old = dc->font;
  dc->font = font;
  return old;
}

void GetFontInfo(FontInfo* out) {
  *out = {};
  const pf::Font* font = Dc().font;
  if (!font) return;
  const pf::FontMetrics& m = font->Metrics();
  *out = {std::int16_t(m.ascent), std::int16_t(m.descent), std::int16_t(m.averageCharWidth),
          std::int16_t(m.externalLeading)};
}

void DeleteGdiObject(pf::Font* font) {
  delete font;
}

void DeleteGdiObject(BitmapHandle bitmap) {
  delete bitmap;
}

void DeleteGdiObject(BrushHandle brush) {
  delete brush;
}

void DeleteGdiObject(Region* region) {
  delete region;
}

int StringWidth(const char* text) {
  return pf::TextWidth(Dc(), View(text));
}

int StringWidthDC(DeviceContext dc, const char* text) {
  return dc ? pf::TextWidth(*dc, View(text)) : 0;
}

void DrawChar(char c) {
  DrawAtPen(std::string_view(&c, 1));
}

void DrawCString(const char* text) {
  DrawAtPen(View(text));
}

void DrawTextBox(const char* text, const ShortRect& r, int justification) {
  pf::DrawContext& dc = Dc();
  pf::ColorRef back = dc.backColor;
  // SetBackColorFrom can leave the context with another background than the port's; the text box
  // uses the port's and then restores the context's.
  dc.backColor = g_currentPort->backColor;
  pf::Justify justify = justification == 1    ? pf::Justify::kCenter
                        : justification == -1 ? pf::Justify::kRight
                                              : pf::Justify::kLeft;
  pf::DrawWrappedText(dc, View(text), ToPfRect(r), justify, 1);
  dc.backColor = back;
}

void MovePenTo(int x, int y) {
  pf::MoveTo(Dc(), x, y);
}

void DrawLineTo(int x, int y) {
  pf::LineTo(Dc(), x, y);
}

void FrameRectangle(const ShortRect& r) {
  pf::FrameRect(Dc(), ToPfRect(r), g_currentPort->foreColor);
}

void FrameRectBrush(DeviceContext dc, const ShortRect& r, const pf::Brush* brush) {
  if (dc && brush) pf::FrameRectBrush(*dc, ToPfRect(r), *brush);
}

void FillRectBrush(DeviceContext dc, const ShortRect& r, const pf::Brush* brush) {
  if (dc && brush) pf::FillRectBrush(*dc, ToPfRect(r), *brush);
}

void FillRectColor(const ShortRect& r, pf::ColorRef color) {
  pf::FillRect(Dc(), ToPfRect(r), color);
}

void EraseRect(const ShortRect& r) {
  pf::FillRect(Dc(), ToPfRect(r), g_currentPort->backColor);
}

void InvertRectangle(const ShortRect& r) {
  pf::InvertRect(Dc(), ToPfRect(r));
}

void InvertLineDC(DeviceContext dc, PackedPoint from, PackedPoint to) {
  if (dc == nullptr) return;
  const pf::MixMode mix = dc->mix;
  const pf::Pen pen = dc->pen;
  dc->mix = pf::MixMode::kInvert;
  dc->pen = pf::Pen{};
  pf::DrawLine(*dc, pf::Point{from.h, from.v}, pf::Point{to.h, to.v});
  dc->mix = mix;
  dc->pen = pen;
}

void FrameOval(const ShortRect& r) {
  pf::FrameEllipse(Dc(), ToPfRect(r));
}

void FrameRoundRectDC(DeviceContext dc, const ShortRect& r, int cornerWidth, int cornerHeight) {
  if (dc) pf::FrameRoundRect(*dc, ToPfRect(r), cornerWidth, cornerHeight);
}

BitmapHandle LoadProgramBitmap(int id) {
  return LoadModuleBitmap(g_programModule, id);
}

BitmapHandle LoadModuleBitmap(const pf::PeModule* module, int id) {
  if (!module) return nullptr;
  pf::ResourceData data = module->Bitmap(id);
  if (!data) return nullptr;
  pf::BmpImage image;
  if (!pf::DecodeBmpResource({data.data, data.size}, &image, nullptr)) return nullptr;
  return new pf::Surface(std::move(image.surface));
}

void DrawBitmapInRect(DeviceContext dc, BitmapHandle bitmap, const ShortRect& r) {
  DrawBitmapInWinRect(dc, bitmap, ToPfRect(r));
}

void DrawBitmapInWinRect(DeviceContext dc, BitmapHandle bitmap, const pf::Rect& r) {
  if (!dc || !bitmap) return;
  // Takes the smaller of rectangle and bitmap on each axis: a 64 by 64 bitmap in a 100 by 40
  // rectangle copies its top-left 64 by 40.
  int width = r.Width() < bitmap->width ? r.Width() : bitmap->width;
  int height = r.Height() < bitmap->height ? r.Height() : bitmap->height;
  if (width <= 0 || height <= 0) return;
  pf::Blit(*dc, {r.left, r.top, r.left + width, r.top + height}, *bitmap, {0, 0},
           pf::RasterOp::kCopy);
}
