/*
 * Creates and disposes of the port records that tie a window or an offscreen bitmap to one drawing
 * context, and runs window calls through them. A window and its port point at each other, through
 * the window word and the window field, and disposal relies on that link. Each port remembers the
 * pen and font its context started with, so a font selected later can be told apart and freed.
 * Many calls take a port and ignore null; others act on g_currentPort, which is cleared when that
 * port is disposed of. Main window rectangles are logical, so InvalRect and ValidRect convert
 * them.
 */
#include "toolbox/ui/ports.h"

#include <strings.h>

#include <cstring>
#include <new>

#include "platform/ui/cursor.h"
#include "toolbox/ui/dialog_items.h"
#include "toolbox/ui/main_window_state.h"
#include "toolbox/ui/port_drawing.h"

PortRecord* g_currentPort = nullptr;
PortRecord* g_steppingDialog = nullptr;
pf::CursorShape g_customCursor;
bool g_customCursorOwned = false;
pf::PaintInfo g_paintRecord;

namespace {

// Largest offscreen bitmap side: what the drawing layer accepts as a picture.
constexpr int kMaxOffscreenSide = 16384;

// The default gives unlisted ids a scrolling overlapped window; NewProgramWindow replaces the
// style given here for STYLE_ID_MAIN_CHILD.
unsigned StyleOfId(int styleId) {
  switch (styleId) {
    case 0:
    case 2:
    case STYLE_ID_MAIN_CHILD:
      return pf::kStyleBorderedPopup;
    case STYLE_ID_OVERLAPPED:
      return pf::kStyleOverlapped;
    case STYLE_ID_HOLDER_CHILD1:
    case STYLE_ID_HOLDER_CHILD2:
      return pf::kStyleChild | pf::kStyleVisible | pf::kStyleBorder | pf::kStyleClipSiblings |
             pf::kStyleVScroll;
    default:
      return pf::kStyleOverlapped | pf::kStyleVScroll | pf::kStyleHScroll | pf::kStyleClipChildren;
  }
}

bool IsMainClass(const std::string& name) {
  return strcasecmp(name.c_str(), kMainWindowClass) == 0;
}

// Whether the window's frame holds a menu bar: top-level windows of the class with the menu.
bool HasMenuBar(pf::Window w) {
  // A child window has no menu bar, whatever its class, so the child style rules it out first.
  return !(pf::GetWindowStyle(w) & pf::kStyleChild) && IsMainClass(pf::GetWindowClassName(w));
}

bool IsMainPort(const PortRecord* port) {
  // Also requires g_mainWindowDC, because PortToDevice dereferences it on a true answer.
  return port && port == g_mainWindow && g_mainWindowDC;
}

// A rectangle of the port in device coordinates: the main window's are logical.
pf::Rect PortToDevice(const PortRecord* port, const ShortRect& r) {
  pf::Rect rect = ToPfRect(r);
  return IsMainPort(port) ? pf::ToDevice(*g_mainWindowDC, rect) : rect;
}

// Frees what a port's context holds that the program selected into it.
void ReleaseContext(PortRecord* port) {
  if (!port->dc) return;
  // The initial font goes back in before the other is deleted, so the context never points at a
  // freed font. The initial font itself stays, since it can be the shared StockFont.
  const pf::Font* made = SelectFont(port->dc, port->initialFont);
  if (made != port->initialFont) DeleteGdiObject(const_cast<pf::Font*>(made));
  port->dc->pen = port->initialPen;
  delete port->dc;
  port->dc = nullptr;
}

void ForgetPort(PortRecord* port) {
  if (g_currentPort == port) g_currentPort = nullptr;
  if (g_steppingDialog == port) g_steppingDialog = nullptr;
}

}  // namespace

pf::Rect ToPfRect(const ShortRect& r) {
  return {r.left, r.top, r.right, r.bottom};
}

ShortRect ToShortRect(const pf::Rect& r) {
  // ShortRect holds top before left, the reverse of pf::Rect, and its sides are 16 bits wide, so
  // values must lie within -32768 to 32767.
  return {std::int16_t(r.top), std::int16_t(r.left), std::int16_t(r.bottom), std::int16_t(r.right)};
}

// Works out the style and parent, sizes the frame around the wanted client area, then attaches a
// new port with its own context. The new port does not become g_currentPort.
PortRecord* NewProgramWindow(const char* className, PortRecord* parentHolder,
                             const ShortRect& client, const char* title, int show, int styleId,
                             pf::Window insertAfter, pf::Window owner) {
  pf::WindowSpec spec;
  spec.className = className ? className : "";
  spec.text = title ? title : "";
  spec.style = StyleOfId(styleId);
  if (styleId == STYLE_ID_MAIN_CHILD) {
    spec.style = pf::kStyleChild | pf::kStyleVisible | pf::kStyleBorder;
    spec.parent = g_mainWindow ? g_mainWindow->window : nullptr;
    spec.id = STYLE_ID_MAIN_CHILD;
  } else if (styleId == STYLE_ID_HOLDER_CHILD1 || styleId == STYLE_ID_HOLDER_CHILD2) {
    spec.parent = parentHolder ? parentHolder->window : nullptr;
    spec.id = styleId;
  }
  // Only a top-level window gets the owner; a child has its parent instead.
  if (!(spec.style & pf::kStyleChild)) spec.owner = owner;
  spec.hasMenu = !(spec.style & pf::kStyleChild) && IsMainClass(spec.className);
  // The frame depends on borders and menu bar, so style and hasMenu must be final by now.
  spec.frame = pf::FrameFromClient(ToPfRect(client), spec.style, spec.hasMenu);
  pf::Window w = pf::CreateWindow(spec);
  if (!w) return nullptr;

  auto* port = new PortRecord;
  // DisposeProgramWindow compares this word with the port to learn whether the window still holds
  // it.
  pf::SetWindowWord(w, std::intptr_t(port));
  port->window = w;
  port->dc = new pf::DrawContext(pf::GetWindowContext(w));
  port->foreColor = pf::kBlack;
  port->backColor = pf::kWhite;
  port->dc->textColor = port->foreColor;
  port->dc->backColor = port->backColor;
  port->dc->textAlign = pf::TextAlign::kLeftBaseline;
  port->initialPen = port->dc->pen;
  if (!port->dc->font) port->dc->font = StockFont();
  // Taken before the program's own font goes in below, so that ReleaseContext can tell the made
  // font from the initial one.
  port->initialFont = port->dc->font;
  port->fontId = 3;
  port->fontSize = 10;
  port->fontStyle = 0;
  if (FontHandle font = MakeFont(nullptr, 3, 10, 0)) SelectFont(port->dc, font);
  port->penWidth = 1;
  port->portRect = ToShortRect(pf::GetClientRect(w));
  port->bounds = port->portRect;

  // The game passes -1 for the non-topmost band.
  if (insertAfter == pf::kInsertNotTopmost || insertAfter == pf::kInsertTopmost) {
    pf::SetWindowPos(w, pf::kInsertNotTopmost, 0, 0, 0, 0,
                     pf::kPosNoMove | pf::kPosNoSize | pf::kPosNoActivate);
  } else if (insertAfter) {
    pf::SetWindowPos(w, insertAfter, 0, 0, 0, 0,
                     pf::kPosNoMove | pf::kPosNoSize | pf::kPosNoActivate);
  }
  if (show) pf::ShowWindow(w, pf::kShowNormal);
  return port;
}

void DisposeProgramWindow(PortRecord* port) {
  if (!port) return;
  pf::Window w = port->window;
  ForgetPort(port);
  // A window that is gone, or whose word names something else, no longer holds this port, so the
  // record is not freed then.
  if (w && pf::IsWindow(w) && pf::GetWindowWord(w) == std::intptr_t(port)) {
    // Items, context and record go in that order, because the first two are reached through the
    // record.
    DisposeDialogItems(port);
    ReleaseContext(port);
    // Cleared so that anything reading the word during DestroyWindow does not find the deleted
    // record.
    pf::SetWindowWord(w, 0);
    delete port;
  }
  if (w) pf::DestroyWindow(w);
}

// Each failing return frees what was made so far and leaves *out null.
int NewOffscreen(PortRecord** out, int, const ShortRect& bounds) {
  *out = nullptr;
  auto* port = new (std::nothrow) PortRecord;
  if (!port) return 1;
  port->dc = new (std::nothrow) pf::DrawContext;
  if (!port->dc) {
    delete port;
    return 1;
  }
  int width = bounds.right - bounds.left;
  int height = bounds.bottom - bounds.top;
  // Bounds with left 10 and right 10 give width 0 and return 101; a side of 16384 still passes,
  // 16385 does not.
  if (width <= 0 || height <= 0 || width > kMaxOffscreenSide || height > kMaxOffscreenSide) {
    delete port->dc;
    delete port;
    return 101;
  }
  try {
    port->offscreenBitmap = new pf::Surface(width, height);
  } catch (const std::bad_alloc&) {
    delete port->dc;
    delete port;
    return 101;
  }
  // Only the numbers of the font are inherited, not the font: the context starts on its initial
  // one until SetPortFont makes another.
  if (g_currentPort) {
    port->foreColor = g_currentPort->foreColor;
    port->backColor = g_currentPort->backColor;
    port->fontId = g_currentPort->fontId;
    port->fontSize = g_currentPort->fontSize;
    port->fontStyle = g_currentPort->fontStyle;
  }
  port->bounds = bounds;
  port->portRect = bounds;
  port->dc->textAlign = pf::TextAlign::kLeftBaseline;
  port->penWidth = 1;
  port->initialPen = port->dc->pen;
  if (!port->dc->font) port->dc->font = StockFont();
  port->initialFont = port->dc->font;
  port->dc->surface = port->offscreenBitmap;
  *out = port;
  return 0;
}

void DisposeOffscreen(PortRecord* port) {
  if (!port) return;
  ForgetPort(port);
  // The context draws into the bitmap, so it goes first.
  ReleaseContext(port);
  delete port->offscreenBitmap;
  delete port;
}

void GetCurrentPort(PortRecord** out) {
  *out = g_currentPort;
}

PortRecord* SetCurrentPort(PortRecord* port) {
  g_currentPort = port;
  return port;
}

void SetDrawPort(PortRecord* port, int) {
  // Null keeps the current port, whereas SetCurrentPort would clear it.
  if (port) g_currentPort = port;
}

void GetDrawPort(PortRecord** out, int* device) {
  *out = g_currentPort;
  if (device) *device = 0;
}

DeviceContext GetPortDC(const PortRecord* port) {
  return port ? port->dc : nullptr;
}

std::int32_t GetWindowKind(const PortRecord* port) {
  return port ? port->windowKind : 0;
}

void SetWindowKind(PortRecord* port, std::int32_t kind) {
  if (port) port->windowKind = kind;
}

void ShowHideWindow(PortRecord* port, int show) {
  if (!port || !port->window) return;
  pf::ShowWindow(port->window, show ? pf::kShowNormal : pf::kShowHide);
}

void ShowPortWindow(PortRecord* port, int show) {
  if (port) ShowHideWindow(port, show);
}

void ShowWindowNoActivate(PortRecord* port) {
  if (port && port->window) pf::ShowWindow(port->window, pf::kShowNoActivate);
}

void BringPortToFront(PortRecord* port) {
  if (port && port->window) pf::BringWindowToTop(port->window);
}

void SetPortTitle(PortRecord* port, const char* text) {
  if (port && port->window) pf::SetWindowText(port->window, text ? text : "");
}

void GetPortTitle(PortRecord* port, char* out) {
  std::string text = port && port->window ? pf::GetWindowText(port->window) : std::string();
  // A title of 300 characters is cut to 254, so out needs room for 255 bytes.
  std::size_t n = text.size() < 254 ? text.size() : 254;
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
}

// h and v are the screen position wanted for the client area's top-left corner, not for the frame.
void MoveWindowTo(PortRecord* port, int h, int v, int toFront) {
  if (!port || !port->window) return;
  pf::Window w = port->window;
  pf::Rect client = pf::GetClientRect(w);
  pf::Point at{h, v};
  // A child is placed relative to its parent, so the screen point is converted first.
  if (pf::GetWindowStyle(w) & pf::kStyleChild) at = pf::ScreenToClient(pf::GetParent(w), at);
  pf::Rect frame =
      pf::FrameFromClient(client.Offset(at.x, at.y), pf::GetWindowStyle(w), HasMenuBar(w));
  pf::MoveWindow(w, frame, true);
  if (toFront) pf::BringWindowToTop(w);
}

int SizeWindow(PortRecord* port, int width, int height, int redraw) {
  if (width == 0 && height == 0) return 0;
  if (!port || !port->window) return 0;
  pf::Window w = port->window;
  pf::Rect frame = pf::FrameFromClient({0, 0, width, height}, pf::GetWindowStyle(w), HasMenuBar(w));
  unsigned flags = pf::kPosNoMove | pf::kPosNoZOrder | pf::kPosNoActivate;
  if (!redraw) flags |= pf::kPosNoRedraw;
  bool ok = pf::SetWindowPos(w, nullptr, 0, 0, frame.Width(), frame.Height(), flags);
  // Read back rather than taken from the arguments, since the system may give another size than
  // asked for.
  pf::Rect client = pf::GetClientRect(w);
  if (port->dc) client = pf::ToLogical(*port->dc, client);
  port->portRect = ToShortRect(client);
  port->bounds = port->portRect;
  return ok ? 1 : 0;
}

// Shifts the origin so that the top-left corner of the current port's client area has the logical
// coordinates x, y. Without a window and context there, the foreground window's origin is shifted
// instead.
void SetPortOrigin(int x, int y) {
  PortRecord* port = g_currentPort;
  if (port && port->window && port->dc) {
    pf::Rect logical = pf::ToLogical(*port->dc, pf::GetClientRect(port->window));
    // With the left edge at logical 30 and x = 50, dx is 20 and an origin of 30 becomes 50.
    int dx = x - logical.left;
    int dy = y - logical.top;
    if (dx || dy) {
      pf::Point origin{port->dc->origin.x + dx, port->dc->origin.y + dy};
      // Window and kept context each hold an origin, and both must change together.
      pf::SetWindowOrigin(port->window, origin);
      port->dc->origin = origin;
    }
    port->portRect = ToShortRect(pf::ToLogical(*port->dc, pf::GetClientRect(port->window)));
    port->bounds = port->portRect;
    return;
  }
  pf::Window fg = pf::GetForegroundWindow();
  if (!fg) return;
  pf::Rect client = pf::GetClientRect(fg);
  if (port && port->dc) client = pf::ToLogical(*port->dc, client);
  int dx = x - client.left;
  int dy = y - client.top;
  if (dx || dy) {
    pf::Point origin = pf::GetWindowOrigin(fg);
    pf::SetWindowOrigin(fg, {origin.x + dx, origin.y + dy});
  }
}

void GetPortClientRect(const PortRecord* port, ShortRect* out) {
  GetClientRectOf(port ? port->window : nullptr, out);
}

void GetClientRectOf(pf::Window window, ShortRect* out) {
  *out = ToShortRect(pf::GetClientRect(window));
}

void GetPortWindowRect(const PortRecord* port, ShortRect* out) {
  GetWindowRectOf(port ? port->window : nullptr, out);
}

void GetWindowRectOf(pf::Window window, ShortRect* out) {
  *out = ToShortRect(pf::GetWindowRect(window));
}

void GetWindowRectRaw(const PortRecord* port, pf::Rect* out) {
  *out = pf::GetWindowRect(port ? port->window : nullptr);
}

void GetWindowTopLeft(const PortRecord* port, PackedPoint* out) {
  pf::Rect r = pf::GetWindowRect(port ? port->window : nullptr);
  *out = {std::int16_t(r.top), std::int16_t(r.left)};
}

bool PostPortMessage(const PortRecord* port, unsigned message, pf::WParam wParam,
                     pf::LParam lParam) {
  return port && pf::PostMessage(port->window, message, wParam, lParam);
}

pf::Menu GetPortMenu(const PortRecord* port) {
  return port && port->window ? pf::GetMenu(port->window) : nullptr;
}

void InitCursor() {
  pf::CursorShape arrow = pf::ArrowCursor();
  pf::ShowCursor(false);
  pf::SetCursor(arrow);
  pf::ShowCursor(true);
  // A cursor the program made is a value here; dropping it frees it.
  g_customCursor = arrow;
  g_customCursorOwned = false;
}

// The record filled here is the one EndUpdate hands back, so both calls must name the same port.
void BeginUpdate(PortRecord* port) {
  if (port && port->window) pf::BeginPaint(port->window, &g_paintRecord);
}

void EndUpdate(PortRecord* port) {
  if (port && port->window) pf::EndPaint(port->window, g_paintRecord);
}

void InvalRect(const ShortRect* r) {
  InvalidatePortRect(g_currentPort, r);
}

void ValidRect(const ShortRect* r) {
  PortRecord* port = g_currentPort;
  if (!port || !port->window) return;
  if (!r) {
    pf::ValidateRect(port->window, nullptr);
    return;
  }
  pf::Rect device = PortToDevice(port, *r);
  pf::ValidateRect(port->window, &device);
}

int InvalidatePortRect(PortRecord* port, const ShortRect* r) {
  if (!port || !port->window) return 0;
  if (!r) {
    pf::InvalidateRect(port->window, nullptr, false);
    return 1;
  }
  pf::Rect device = PortToDevice(port, *r);
  pf::InvalidateRect(port->window, &device, false);
  return 1;
}

void InvalidatePortRectErase(PortRecord* port, const ShortRect* r, int erase) {
  if (!port || !port->window) return;
  if (!r) {
    pf::InvalidateRect(port->window, nullptr, erase != 0);
    return;
  }
  pf::Rect rect = ToPfRect(*r);
  pf::InvalidateRect(port->window, &rect, erase != 0);
}

void InvalidateWindowRect(PortRecord* port, const pf::Rect* r, int erase) {
  if (port && port->window) pf::InvalidateRect(port->window, r, erase != 0);
}

void ValidatePortRect(PortRecord* port, const pf::Rect* r) {
  if (port && port->window) pf::ValidateRect(port->window, r);
}

void ClipRect(const ShortRect& r) {
  if (!g_currentPort || !g_currentPort->dc) return;
  // The clip is set in device coordinates, so the rectangle goes through the port's own context,
  // for any port and not just the main window.
  pf::SetClipRect(*g_currentPort->dc, pf::ToDevice(*g_currentPort->dc, ToPfRect(r)));
}
