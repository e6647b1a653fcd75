// The SDL2 display backend: one resizable OS window whose client area shows the desktop, with
// real mouse, keyboard, wheel, cursors and the system clipboard. Installed by StartPlatform
// (platform/sdl2/sdl2_platform.h) with pf::SetBackend.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "platform/ui/backend.h"

namespace pf {

struct Sdl2WindowOptions {
  std::string title = "korvan4";
  // The desktop size wanted at start; the window is made smaller when the display is.
  int width = 1024;
  int height = 768;
  // Screen pixels per desktop pixel (2 or 3 on high-density displays).
  int scale = 1;
};

class Sdl2Backend : public Backend {
 public:
  // Opens the window. Throws std::runtime_error with SDL's reason when there is no display.
  explicit Sdl2Backend(const Sdl2WindowOptions& options);
  ~Sdl2Backend() override;
  Sdl2Backend(const Sdl2Backend&) = delete;
  Sdl2Backend& operator=(const Sdl2Backend&) = delete;

  std::uint32_t Milliseconds() override;
  void Sleep(int ms) override;
  bool PumpInput(int waitMs) override;
  Point DesktopSize() override { return desktop_; }
  void Present(const Surface& desktop, const Rect& dirty) override;
  void SetCursor(const CursorShape& cursor) override;
  void ShowCursor(bool visible) override;
  std::string ClipboardText() override;
  void SetClipboardText(std::string_view text) override;
  void Beep() override;
  void ShowFatalMessage(std::string_view title, std::string_view text) override;

  // How many times a wait of PumpInput has waited: once for each wake-up before its end.
  int Waits() const { return waits_; }

 private:
  bool Handle(const SDL_Event& event);
  bool HandleWindowEvent(const SDL_WindowEvent& event);
  Point ToDesktop(int x, int y) const;
  void UpdatePlacement();
  void Redraw();
  void ReleaseHeldKeys();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int scale_ = 1;
  Point desktop_;         // the desktop size the window system was last told
  Point textureSize_;     // the size of the surface last presented
  SDL_Rect placement_{};  // where the desktop is drawn in the window's output
  std::uint64_t startTicks_ = 0;
  int connection_ = -1;  // the window system's connection, waited on with the watched sockets
  int waits_ = 0;
  std::set<int> heldKeys_;   // virtual keys down, released when the window loses the focus
  Point lastMouse_{-1, -1};  // the desktop point the window system was last told

  // Cursors: the system shapes are made once; the bitmap cursor is remade when it changes.
  SDL_Cursor* systemCursors_[3] = {};
  SDL_Cursor* bitmapCursor_ = nullptr;
  CursorShape lastBitmap_;
};

}  // namespace pf
