// Drawing through the current port: pens, colours, fonts, text, shapes and bitmaps.
#pragma once
#include <cstdint>

#include "platform/ui/draw.h"
#include "platform/pe_module.h"
#include "toolbox/ui/ports.h"

// A brush for the brush calls; freed with DeleteGdiObject when the program made it.
using BrushHandle = pf::Brush*;

struct PenState {
  std::int16_t v = 0;
  std::int16_t h = 0;
  std::int16_t width = 0;
  pf::ColorRef color = 0;
};

struct FontInfo {
  std::int16_t ascent = 0;
  std::int16_t descent = 0;
  std::int16_t width = 0;    // average character width
  std::int16_t leading = 0;  // external leading
};

// Pens and colours (on g_currentPort).
void PenNormal();
void PenSize(int width, int ignored);
void ForeColor(pf::ColorRef color);
void SetTextForeColor(pf::ColorRef color);
void SetBackColor(pf::ColorRef color);
void SetTextBackColor(pf::ColorRef color);
void SetForeColorFrom(const pf::ColorRef* color);
void SetBackColorFrom(const pf::ColorRef* color);
void GetForeColor(pf::ColorRef* out);
void GetBackColor(pf::ColorRef* out);
void GetPenState(PenState* out);
void SetPenState(const PenState& state);

// Fonts. Without a face name the id chooses it: 0 Times New Roman Bold, 3 Arial, 4 Courier
// New, any other Times New Roman Bold. Size 0 is 12; style bits 1 bold, 2 italic, 4 underline.
// Null when no font can be made.
FontHandle MakeFont(const char* face, int fontId, int size, int style);
// The font every new context starts with (bold sans serif, 16 pixels); never deleted. Null
// when no font can be found.
const pf::Font* StockFont();
// Puts the font in the context and returns the one it held.
const pf::Font* SelectFont(DeviceContext dc, const pf::Font* font);
void GetFontInfo(FontInfo* out);
void DeleteGdiObject(pf::Font* font);
void DeleteGdiObject(BitmapHandle bitmap);
void DeleteGdiObject(BrushHandle brush);
void DeleteGdiObject(Region* region);

// Text at the pen position (its y is the baseline); the pen does not move.
int StringWidth(const char* text);
int StringWidthDC(DeviceContext dc, const char* text);
void DrawChar(char c);
void DrawCString(const char* text);
// Justification 1 centred, -1 right-aligned, else left-aligned.
void DrawTextBox(const char* text, const ShortRect& r, int justification);

// Shapes.
void MovePenTo(int x, int y);
void DrawLineTo(int x, int y);
void FrameRectangle(const ShortRect& r);
void FrameRectBrush(DeviceContext dc, const ShortRect& r, const pf::Brush* brush);
void FillRectBrush(DeviceContext dc, const ShortRect& r, const pf::Brush* brush);
void FillRectColor(const ShortRect& r, pf::ColorRef color);
void EraseRect(const ShortRect& r);
void InvertRectangle(const ShortRect& r);
// A one-pixel line drawn inverting on the context, so that drawing it again erases it; the
// context's pen and mix are left as they were.
void InvertLineDC(DeviceContext dc, PackedPoint from, PackedPoint to);
void FrameOval(const ShortRect& r);
void FrameRoundRectDC(DeviceContext dc, const ShortRect& r, int cornerWidth, int cornerHeight);

// Bitmap resources (null when missing or unreadable), and unscaled copies clipped to the
// rectangle's size.
BitmapHandle LoadProgramBitmap(int id);
BitmapHandle LoadModuleBitmap(const pf::PeModule* module, int id);
void DrawBitmapInRect(DeviceContext dc, BitmapHandle bitmap, const ShortRect& r);
void DrawBitmapInWinRect(DeviceContext dc, BitmapHandle bitmap, const pf::Rect& r);
