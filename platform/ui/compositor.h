// Drawing helpers of the window system's own parts (frames, buttons, arrows, the interface
// font), shared by the compositor, menus, scroll bars and message boxes.
#pragma once
#include <string_view>

#include "platform/ui/desktop.h"
#include "platform/ui/draw.h"
#include "platform/ui/font.h"

namespace pf {

struct WindowData;

ColorRef SysColor(SystemColor which);
// The interface font (Arial, 14-pixel cell), plain or bold; null when no font can be found
// (text is then left out).
const Font* UiFont(bool bold);

// A raised (buttons, frames) or sunken (pressed buttons, fields) two-pixel 3D edge along the
// inside of r.
void DrawRaisedEdge(DrawContext& dc, const Rect& r);
void DrawSunkenEdge(DrawContext& dc, const Rect& r);
// A push button: face, edge, centred text; a default button gets a black outline.
void DrawPushButton(DrawContext& dc, const Rect& r, std::string_view text, bool pressed,
                    bool isDefault);
enum class ArrowDirection { kUp, kDown, kLeft, kRight };
// A small filled triangle centred in r.
void DrawArrow(DrawContext& dc, const Rect& r, ArrowDirection dir, ColorRef color);
// Text at (x, y) top-left in the interface font; greyed text is drawn etched.
void DrawUiText(DrawContext& dc, int x, int y, std::string_view text, ColorRef color,
                bool bold = false);
int UiTextWidth(std::string_view text, bool bold = false);
// Menu text: '&' marks the next character as the mnemonic (underlined); "&&" is a '&'.
void DrawMnemonicText(DrawContext& dc, int x, int y, std::string_view text, ColorRef color);
int MnemonicTextWidth(std::string_view text);

// Draws a window's frame, caption, menu bar and own scroll bars (screen coordinates).
void DrawNonClient(DrawContext& dc, const WindowData& w);

}  // namespace pf
