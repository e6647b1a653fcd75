// The desktop: the one screen surface every window is composed into, its work area, the
// system colours of frames and captions, and the screen-wide context for XOR outlines.
#pragma once
#include "platform/color.h"
#include "platform/ui/draw.h"
#include "platform/geometry.h"
#include "platform/ui/surface.h"

namespace pf {

// Colours of the window system's own drawing. The frame and caption colours are the ones a
// program may change while it runs (every frame is drawn with the current values).
enum SystemColor {
  kColorActiveBorder,
  kColorInactiveBorder,
  kColorActiveCaption,
  kColorInactiveCaption,
  kColorCaptionText,
  kColorInactiveCaptionText,
  kColorDesktop,
  kColorMenu,
  kColorMenuText,
  kColorHighlight,
  kColorHighlightText,
  kColorGrayText,
  kColorButtonFace,
  kColorButtonShadow,
  kColorButtonHighlight,
  kColorWindowFrame,
  kSystemColorCount
};

ColorRef GetSystemColor(SystemColor which);
// Sets one colour; the frames show it with the next composition.
void SetSystemColor(SystemColor which, ColorRef color);

// The whole desktop and the part windows may use (the same here: there is no task bar).
Rect GetDesktopRect();
Rect GetWorkArea();

// Puts the desktop together now (desktop colour, then every visible window back to front with
// its frame, caption, menu bar, scroll bars, client area and children, then the screen-wide
// XOR outlines) and returns it.
const Surface& ComposeDesktop();
// Composes and hands the desktop to the backend at once.
void PresentDesktop();

// The screen-wide surface for outlines drawn over all windows (window drags). Only inverting
// drawing makes sense on it: it is black (no change) where nothing was drawn, and every pixel
// drawn on it is XORed over the composed desktop, so drawing an outline twice removes it.
Surface* GetScreenSurface();
// A context on it with the inverting mix mode set.
DrawContext GetScreenContext();
void ClearScreenSurface();

}  // namespace pf
