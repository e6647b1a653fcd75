#include "platform/ui/desktop.h"

#include <algorithm>

#include "platform/ui/backend.h"
#include "platform/ui/clock.h"
#include "platform/ui/compositor.h"
#include "platform/ui/window_internal.h"

namespace pf {

namespace {

constexpr ColorRef kDefaultColors[kSystemColorCount] = {
    MakeColorRef(212, 208, 200),  // active border
    MakeColorRef(212, 208, 200),  // inactive border
    MakeColorRef(36, 72, 140),    // active caption
    MakeColorRef(128, 128, 128),  // inactive caption
    MakeColorRef(255, 255, 255),  // caption text
    MakeColorRef(212, 208, 200),  // inactive caption text
    MakeColorRef(58, 110, 140),   // desktop
    MakeColorRef(212, 208, 200),  // menu
    MakeColorRef(0, 0, 0),        // menu text
    MakeColorRef(36, 72, 140),    // highlight
    MakeColorRef(255, 255, 255),  // highlight text
    MakeColorRef(128, 128, 128),  // grey text
    MakeColorRef(212, 208, 200),  // button face
    MakeColorRef(128, 128, 128),  // button shadow
    MakeColorRef(255, 255, 255),  // button highlight
    MakeColorRef(64, 64, 64),     // window frame
};

void EnsureColors() {
  WindowSystem& ws = Ws();
  if (ws.sysColorsSet) return;
  for (int i = 0; i < kSystemColorCount; ++i) ws.sysColors[i] = kDefaultColors[i];
  ws.sysColorsSet = true;
}

bool PaintsItself(const WindowData& d) {
  return d.cls->builtIn || d.cls->cls.name[0] == '#';
}

Window PaintableIn(Window w) {
  WindowData* d = Find(w);
  if (!d || !d->visible) return nullptr;
  if (!d->update.Empty() && !PaintsItself(*d)) return w;
  for (Window c : d->children) {
    if (Window p = PaintableIn(c)) return p;
  }
  return nullptr;
}

void DrawWindowTree(DrawContext& dc, const WindowData& d, const Rect& clip) {
  const Rect frame = Intersect(ScreenFrame(d), clip);
  if (frame.Empty()) return;
  SetClipRect(dc, frame);
  DrawNonClient(dc, d);
  const Rect client = ScreenClient(d);
  const Rect visible = Intersect(client, frame);
  for (int y = visible.top; y < visible.bottom; ++y) {
    const Pixel* src =
        &d.surface
             .pixels[std::size_t(y - client.top) * d.surface.width + (visible.left - client.left)];
    std::copy_n(src, visible.Width(), &dc.surface->At(visible.left, y));
  }
  for (auto it = d.children.rbegin(); it != d.children.rend(); ++it) {
    const WindowData* c = Find(*it);
    if (c && c->visible) DrawWindowTree(dc, *c, visible);
  }
}

}  // namespace

void EnsureDesktop() {
  WindowSystem& ws = Ws();
  EnsureColors();
  if (ws.desktopReady) return;
  Point size = CurrentBackend().DesktopSize();
  if (size.x <= 0 || size.y <= 0) size = {1024, 768};
  ws.desktop = Surface(size.x, size.y);
  // The screen overlay is made when something first draws on it: most sessions start, and
  // many run, with nothing there, and a frame then needs no pass over it.
  ws.desktopReady = true;
}

void OnBackendChanged() {
  WindowSystem& ws = Ws();
  ws.presentedOnce = false;
  if (!ws.desktopReady) return;
  const Point size = CurrentBackend().DesktopSize();
  if (size.x > 0 && size.y > 0) ResizeDesktop(size.x, size.y);
}

// Programs keep drawing contexts on window surfaces and draw at any time, so a frame is
// composed whenever enough time has passed, and always before the program waits. A frame like
// the one last sent is not sent again: a program that waits with nothing changing then costs
// one composition a wait, not the backend's whole pass to the screen.
void PresentIfDue(bool force) {
  WindowSystem& ws = Ws();
  if (!CurrentBackend().WantsFrames()) return;
  const std::uint32_t now = Milliseconds();
  if (!force && ws.presentedOnce && now - ws.lastPresent < 15) return;
  const Surface& s = ComposeDesktop();
  if (ws.presentedOnce && s.width == ws.shown.width && s.height == ws.shown.height &&
      s.pixels == ws.shown.pixels) {
    ws.lastPresent = now;
    return;
  }
  CurrentBackend().Present(s, s.Bounds());
  ws.shown = s;
  ws.presentedOnce = true;
  ws.lastPresent = Milliseconds();
}

Window FindWindowToPaint() {
  for (Window w : Ws().topLevel) {
    if (Window p = PaintableIn(w)) return p;
  }
  return nullptr;
}

ColorRef GetSystemColor(SystemColor which) {
  EnsureColors();
  if (which < 0 || which >= kSystemColorCount) return 0;
  return Ws().sysColors[which];
}

void SetSystemColor(SystemColor which, ColorRef color) {
  EnsureColors();
  if (which < 0 || which >= kSystemColorCount) return;
  Ws().sysColors[which] = color;
}

Rect GetDesktopRect() {
  EnsureDesktop();
  return Ws().desktop.Bounds();
}

Rect GetWorkArea() {
  return GetDesktopRect();
}

const Surface& ComposeDesktop() {
  WindowSystem& ws = Ws();
  EnsureDesktop();
  DrawContext dc(&ws.desktop);
  ws.desktop.Fill(ToPixel(SysColor(kColorDesktop)));
  const Rect all = ws.desktop.Bounds();
  for (auto it = ws.topLevel.rbegin(); it != ws.topLevel.rend(); ++it) {
    const WindowData* d = Find(*it);
    if (d && d->visible) DrawWindowTree(dc, *d, all);
  }
  if (ws.overlay.pixels.size() == ws.desktop.pixels.size()) {
    for (std::size_t i = 0; i < ws.desktop.pixels.size(); ++i)
      ws.desktop.pixels[i] ^= ws.overlay.pixels[i];
  }
  return ws.desktop;
}

void PresentDesktop() {
  WindowSystem& ws = Ws();
  const Surface& s = ComposeDesktop();
  CurrentBackend().Present(s, s.Bounds());
  ws.shown = s;
  ws.presentedOnce = true;
  ws.lastPresent = Milliseconds();
}

Surface* GetScreenSurface() {
  WindowSystem& ws = Ws();
  EnsureDesktop();
  if (ws.overlay.width != ws.desktop.width || ws.overlay.height != ws.desktop.height) {
    ws.overlay = Surface(ws.desktop.width, ws.desktop.height);
  }
  return &ws.overlay;
}

DrawContext GetScreenContext() {
  DrawContext dc(GetScreenSurface());
  dc.mix = MixMode::kInvert;
  return dc;
}

void ClearScreenSurface() {
  EnsureDesktop();
  Ws().overlay.Fill(0);
}

}  // namespace pf
