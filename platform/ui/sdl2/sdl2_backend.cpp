#include "platform/ui/sdl2/sdl2_backend.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/cp1252.h"
#include "platform/ui/sdl2/sdl2_keys.h"
#include "platform/ui/sound.h"
#include "platform/wait_sources.h"

// Last: the window system's own headers define short names as macros.
#include <SDL_syswm.h>
#undef CursorShape

namespace pf {

namespace {

// The longest a wait goes without looking at the window system's events while it waits on
// watched sockets, where the window system's connection is not known.
constexpr int kWatchSliceMs = 5;

int FloorDiv(int a, int b) {
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Text on the system clipboard uses bare line feeds; the program's texts use CR LF.
std::string ToSystemLines(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i];
  }
  return out;
}

std::string ToProgramLines(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

bool SameBitmap(const CursorShape& a, const CursorShape& b) {
  return a.kind == b.kind && a.hotSpot == b.hotSpot && a.image.width == b.image.width &&
         a.image.height == b.image.height && a.image.pixels == b.image.pixels &&
         a.mask.pixels == b.mask.pixels;
}

// A colour cursor from the picture and its mask, each pixel made scale x scale screen pixels.
SDL_Cursor* MakeSdlCursor(const CursorShape& shape, int scale) {
  const Surface& image = shape.image;
  if (image.width <= 0 || image.height <= 0) return nullptr;
  bool hasMask = shape.mask.width == image.width && shape.mask.height == image.height;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, image.width * scale, image.height * scale, 32,
                                                  SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  for (int y = 0; y < s->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      int ix = x / scale, iy = y / scale;
      bool transparent = hasMask && shape.mask.At(ix, iy) != 0;
      row[x] = transparent ? 0 : (0xFF000000u | (image.At(ix, iy) & 0xFFFFFFu));
    }
  }
  int hx = std::clamp(shape.hotSpot.x, 0, image.width - 1) * scale;
  int hy = std::clamp(shape.hotSpot.y, 0, image.height - 1) * scale;
  SDL_Cursor* cursor = SDL_CreateColorCursor(s, hx, hy);
  SDL_FreeSurface(s);
  return cursor;
}

// Settings of the environment made for the library's start alone and taken back afterwards, so
// that the programs this one starts see the environment as it was. Only names the user left
// unset are set.
class StartEnvironment {
 public:
  StartEnvironment() {
    // The library opens a connection to the session message bus as it starts. With no bus
    // named and none at the user's runtime folder, the bus library would launch one of its own
    // through dbus-launch: a fork of the program and a daemon that nothing here needs (the
    // program asks the bus for no screen saver pause and takes no text from an input method).
    // The address names the runtime folder's usual socket, so the missing bus is found missing
    // at once.
    if (!std::getenv("DBUS_SESSION_BUS_ADDRESS")) {
      const char* runtime = std::getenv("XDG_RUNTIME_DIR");
      const std::string socket =
          (runtime && *runtime ? std::string(runtime) : "/run/user/" + std::to_string(::getuid())) +
          "/bus";
      // A bus there is found by the bus library itself; an address is only written plain.
      if (::access(socket.c_str(), F_OK) != 0 &&
          socket.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
                                   "/._-") == std::string::npos) {
        Set("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + socket);
      }
    }
    // Keys reach the program as keys and its characters come from its own translation of them,
    // never from the input method (text input is stopped once the window is open). The input
    // method's table of compose sequences, several thousand lines read at each start, has
    // nothing to give: the start reads an empty one, and the input method then holds back no
    // key press as the start of a sequence.
    Set("XCOMPOSEFILE", "/dev/null");
  }
  ~StartEnvironment() {
    for (const std::string& name : set_) ::unsetenv(name.c_str());
  }
  StartEnvironment(const StartEnvironment&) = delete;
  StartEnvironment& operator=(const StartEnvironment&) = delete;

 private:
  void Set(const char* name, const std::string& value) {
    if (!std::getenv(name) && ::setenv(name, value.c_str(), 0) == 0) set_.emplace_back(name);
  }

  std::vector<std::string> set_;
};

// The descriptor of the window's connection to the X server, or -1 on other window systems.
int WindowSystemConnection(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11 &&
      info.info.x11.display) {
    return ConnectionNumber(info.info.x11.display);
  }
#endif
  (void)window;
  return -1;
}

}  // namespace

Sdl2Backend::Sdl2Backend(const Sdl2WindowOptions& options) : scale_(std::max(1, options.scale)) {
  // Signals keep their ordinary meaning (Ctrl+C ends the program); the click that brings the
  // window to the front also reaches the program, as on a desktop system; the window is an
  // ordinary desktop window, so the desktop's compositor is not switched off for it.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // The frames are drawn in software: the window's own surface takes them as they are, with no
  // graphics library context to set up first (in software on a virtual display that alone takes
  // most of a second).
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  int started = 0;
  {
    StartEnvironment environment;
    started = SDL_InitSubSystem(SDL_INIT_VIDEO);
  }
  if (started != 0) {
    throw std::runtime_error(std::string("Cannot open the display: ") + SDL_GetError());
  }
  // When no window system answers, the library falls back to drivers that draw nowhere; the
  // program would then run with no window anyone can see or close.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error(
        "Cannot open the display: no window system answered (is DISPLAY set?)");
  }
  int w = std::max(1, options.width) * scale_;
  int h = std::max(1, options.height) * scale_;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
    // Leave room for the window manager's frame.
    w = std::min(w, std::max(320, usable.w - 16));
    h = std::min(h, std::max(240, usable.h - 48));
  }
  // Making a renderer can replace the window by another one of a different kind. The window is
  // therefore made hidden and untitled, and shown with its title only once it is final: the
  // screen never flashes a window that goes away, and nothing that looks for the program's
  // window by its title can catch the one that goes away.
  window_ = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  // The software renderer scales the finished frame into the window's surface; nothing here
  // needs a graphics card.
  if (window_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    std::string reason = SDL_GetError();
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error("Cannot open a window: " + reason);
  }
  SDL_SetWindowTitle(window_, options.title.c_str());
  SDL_ShowWindow(window_);
  SDL_SetWindowMinimumSize(window_, 320 * scale_, 240 * scale_);
  // Characters come from the window system's own key translation, never from the input method.
  SDL_StopTextInput();
  SDL_GetWindowSize(window_, &w, &h);
  desktop_ = {std::max(1, w / scale_), std::max(1, h / scale_)};
  textureSize_ = desktop_;
  UpdatePlacement();
  connection_ = WindowSystemConnection(window_);
  startTicks_ = SDL_GetTicks64();
}

Sdl2Backend::~Sdl2Backend() {
  if (bitmapCursor_) SDL_FreeCursor(bitmapCursor_);
  for (SDL_Cursor* c : systemCursors_) {
    if (c) SDL_FreeCursor(c);
  }
  if (texture_) SDL_DestroyTexture(texture_);
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::uint32_t Sdl2Backend::Milliseconds() {
  return static_cast<std::uint32_t>(SDL_GetTicks64() - startTicks_);
}

void Sdl2Backend::Sleep(int ms) {
  SDL_Delay(Uint32(std::max(0, ms)));
}

bool Sdl2Backend::PumpInput(int waitMs) {
  bool injected = false;
  SDL_Event event;
  while (SDL_PollEvent(&event)) injected |= Handle(event);
  if (injected || waitMs == 0) return injected;
  std::uint64_t deadline = SDL_GetTicks64() + Uint64(std::max(0, waitMs));
  while (!injected) {
    int timeout = -1;
    if (waitMs > 0) {
      std::uint64_t now = SDL_GetTicks64();
      if (now >= deadline) break;
      timeout = int(deadline - now);
    }
    ++waits_;
    const bool watching = !WatchedDescriptors().empty();
    if (watching && connection_ >= 0) {
      // One wait on the window system's connection and the sockets together. The library's
      // events were all taken above (a poll that finds none has read everything the
      // connection held), so whatever comes next makes the connection readable.
      const WaitEnd end = WaitOnWatchedAnd(connection_, timeout);
      if (end == WaitEnd::kWatched) break;
      if (!SDL_PollEvent(&event)) continue;
    } else if (watching) {
      // A window system whose connection is not known: the wait goes in short slices, each
      // ended early by socket data, so that the caller polls its connections as soon as
      // something arrives.
      const int slice = timeout < 0 ? kWatchSliceMs : std::min(timeout, kWatchSliceMs);
      if (WatchedDescriptorReady(slice)) break;
      if (!SDL_PollEvent(&event)) continue;
    } else if (!SDL_WaitEventTimeout(&event, timeout)) {
      if (waitMs > 0) continue;  // the deadline check above ends the wait
      break;                     // an error: do not spin
    }
    injected |= Handle(event);
    while (SDL_PollEvent(&event)) injected |= Handle(event);
  }
  return injected;
}

bool Sdl2Backend::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_WINDOWEVENT:
      return HandleWindowEvent(event.window);
    case SDL_MOUSEMOTION: {
      Point p = ToDesktop(event.motion.x, event.motion.y);
      if (p == lastMouse_) return false;
      lastMouse_ = p;
      InjectMouseMove(p);
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.button != SDL_BUTTON_LEFT && event.button.button != SDL_BUTTON_RIGHT) {
        return false;
      }
      Point p = ToDesktop(event.button.x, event.button.y);
      if (p != lastMouse_) {
        lastMouse_ = p;
        InjectMouseMove(p);
      }
      InjectMouseButton(
          event.button.button == SDL_BUTTON_LEFT ? MouseButton::kLeft : MouseButton::kRight,
          event.type == SDL_MOUSEBUTTONDOWN);
      return true;
    }
    case SDL_MOUSEWHEEL: {
      int notches = event.wheel.y;
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      if (notches == 0) return false;
      InjectWheel(notches * 120);
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      int vk = sdl2::VirtualKeyOf(event.key.keysym);
      if (vk == 0) return false;
      bool down = event.type == SDL_KEYDOWN;
      if (down) {
        heldKeys_.insert(vk);
      } else {
        heldKeys_.erase(vk);
      }
      InjectKey(vk, down, down && event.key.repeat != 0);
      return true;
    }
    default:
      return false;
  }
}

bool Sdl2Backend::HandleWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
      UpdatePlacement();
      Redraw();
      int w = 0, h = 0;
      SDL_GetWindowSize(window_, &w, &h);
      Point size{std::max(1, w / scale_), std::max(1, h / scale_)};
      if (size == desktop_) return false;
      desktop_ = size;
      InjectDesktopResize(size.x, size.y);
      return true;
    }
    case SDL_WINDOWEVENT_EXPOSED:
      Redraw();
      return false;
    case SDL_WINDOWEVENT_CLOSE:
      InjectCloseRequest();
      return true;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      InjectAppActivate(true);
      return true;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      ReleaseHeldKeys();
      InjectAppActivate(false);
      return true;
    default:
      return false;
  }
}

// Keys held while another program takes the focus never send their key-up here: let them go,
// so that Shift or Alt is not stuck down when the user comes back.
void Sdl2Backend::ReleaseHeldKeys() {
  for (int vk : heldKeys_) InjectKey(vk, false);
  heldKeys_.clear();
}

// The desktop keeps its proportions and is centred in the window's output; normally it fills
// it exactly at the integer scale, and only differs for a moment while the window is resized.
void Sdl2Backend::UpdatePlacement() {
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  int tw = std::max(1, textureSize_.x), th = std::max(1, textureSize_.y);
  int w = ow, h = oh;
  if (std::int64_t(ow) * th > std::int64_t(oh) * tw) {
    w = int(std::int64_t(oh) * tw / th);
  } else {
    h = int(std::int64_t(ow) * th / tw);
  }
  placement_ = {(ow - w) / 2, (oh - h) / 2, std::max(1, w), std::max(1, h)};
}

Point Sdl2Backend::ToDesktop(int x, int y) const {
  // Window coordinates to output pixels (they differ on high-density displays).
  int ww = 1, wh = 1, ow = 1, oh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  if (ww > 0 && ow != ww) x = int(std::int64_t(x) * ow / ww);
  if (wh > 0 && oh != wh) y = int(std::int64_t(y) * oh / wh);
  int dx = FloorDiv(int(std::int64_t(x - placement_.x) * textureSize_.x), placement_.w);
  int dy = FloorDiv(int(std::int64_t(y - placement_.y) * textureSize_.y), placement_.h);
  return {dx, dy};
}

void Sdl2Backend::Redraw() {
  // Before the first frame there is nothing to show: a black frame sent now would only hold up
  // the first real one.
  if (!texture_) return;
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (texture_) SDL_RenderCopy(renderer_, texture_, nullptr, &placement_);
  SDL_RenderPresent(renderer_);
}

void Sdl2Backend::Present(const Surface& desktop, const Rect& dirty) {
  if (desktop.width <= 0 || desktop.height <= 0) return;
  Rect area = Intersect(dirty, desktop.Bounds());
  if (!texture_ || textureSize_ != Point{desktop.width, desktop.height}) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                 desktop.width, desktop.height);
    if (!texture_) return;
    textureSize_ = {desktop.width, desktop.height};
    UpdatePlacement();
    area = desktop.Bounds();
  }
  if (!area.Empty()) {
    SDL_Rect r{area.left, area.top, area.Width(), area.Height()};
    const Pixel* first = desktop.pixels.data() + std::size_t(area.top) * desktop.width + area.left;
    SDL_UpdateTexture(texture_, &r, first, desktop.width * int(sizeof(Pixel)));
  }
  Redraw();
}

void Sdl2Backend::SetCursor(const CursorShape& cursor) {
  SDL_Cursor* use = nullptr;
  if (cursor.kind == CursorKind::kBitmap) {
    if (!bitmapCursor_ || !SameBitmap(cursor, lastBitmap_)) {
      SDL_Cursor* made = MakeSdlCursor(cursor, scale_);
      if (!made) return;
      SDL_SetCursor(made);
      if (bitmapCursor_) SDL_FreeCursor(bitmapCursor_);
      bitmapCursor_ = made;
      lastBitmap_ = cursor;
    }
    use = bitmapCursor_;
  } else {
    static constexpr SDL_SystemCursor kSystem[] = {
        SDL_SYSTEM_CURSOR_ARROW, SDL_SYSTEM_CURSOR_SIZENS, SDL_SYSTEM_CURSOR_WAIT};
    int i = cursor.kind == CursorKind::kSizeNorthSouth ? 1
            : cursor.kind == CursorKind::kWait         ? 2
                                                       : 0;
    if (!systemCursors_[i]) systemCursors_[i] = SDL_CreateSystemCursor(kSystem[i]);
    use = systemCursors_[i];
  }
  if (use && SDL_GetCursor() != use) SDL_SetCursor(use);
}

void Sdl2Backend::ShowCursor(bool visible) {
  SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

std::string Sdl2Backend::ClipboardText() {
  char* utf8 = SDL_GetClipboardText();
  if (!utf8) return {};
  std::string text = ToProgramLines(Utf8ToCp1252(utf8));
  SDL_free(utf8);
  return text;
}

void Sdl2Backend::SetClipboardText(std::string_view text) {
  SDL_SetClipboardText(Cp1252ToUtf8(ToSystemLines(text)).c_str());
}

void Sdl2Backend::Beep() {
  CurrentAudioDevice().Beep();
}

// The library's own box needs no fonts or pictures of the program. The program's window, still
// empty, goes first: the box alone says what happened.
void Sdl2Backend::ShowFatalMessage(std::string_view title, std::string_view text) {
  SDL_HideWindow(window_);
  const std::string caption(title), body(text);
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), body.c_str(), nullptr) !=
      0) {
    std::fprintf(stderr, "%s: the message cannot be shown in a window: %s\n", caption.c_str(),
                 SDL_GetError());
  }
}

}  // namespace pf
