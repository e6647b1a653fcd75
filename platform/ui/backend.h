// The display backend: what only the outside world can give the window system (time, input,
// a screen to show the desktop on, cursors, the clipboard, the beep). Everything else (windows,
// messages, menus, drawing) is done in software by the platform layer and is the same for every
// backend. The headless backend (platform/headless.h) is the default; the SDL2 backend shows the
// desktop in a real window.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/geometry.h"
#include "platform/ui/surface.h"

namespace pf {

// Cursor shapes the program uses. kBitmap is a cursor made from a picture with a hot spot.
enum class CursorKind { kArrow, kSizeNorthSouth, kWait, kBitmap };

// A cursor as the backend shows it. For kBitmap, image holds the colours and mask says which
// pixels are transparent: a mask pixel that is white (non-zero) lets the screen show through, a
// black (zero) one shows the image pixel. Both have the same size; hotSpot is inside the image.
// For the other kinds image and mask are empty and the backend uses its own shape.
struct CursorShape {
  CursorKind kind = CursorKind::kArrow;
  Surface image;
  Surface mask;
  Point hotSpot;
};

enum class MouseButton { kLeft, kRight };

class Backend {
 public:
  virtual ~Backend() = default;

  // Milliseconds since the program started (the headless clock is virtual and starts at 0).
  // Wraps like any unsigned 32-bit count.
  virtual std::uint32_t Milliseconds() = 0;

  // Lets time pass without taking input: real backends sleep, headless advances its clock.
  // Busy waits call it so that they neither burn the processor nor hang a headless test.
  virtual void Sleep(int ms) = 0;

  // Called by the window system when it needs input: moves pending outside input into the
  // window system through the Inject* functions below. waitMs 0 only polls; a positive value
  // waits up to that long for some input; a negative value waits until input comes. Returns true
  // when anything was injected. Headless: a wait (waitMs != 0) with the script exhausted fails
  // the test (throws std::runtime_error) instead of hanging.
  virtual bool PumpInput(int waitMs) = 0;
  // Called when a loop of the program has nothing to do (waitMs as for PumpInput, never 0):
  // a real backend waits for input; one with a virtual clock and scripted input only polls.
  virtual bool IdleWait(int waitMs) { return PumpInput(waitMs); }

  // The size the desktop starts with (x = width, y = height). Later changes come through
  // InjectDesktopResize.
  virtual Point DesktopSize() = 0;

  // Shows the desktop (a 32-bit surface owned by the window system); only pixels inside dirty
  // changed since the last call. The surface stays valid until the next call. The window
  // system presents at most about every 15 ms while the program polls, and always before it
  // waits for input.
  virtual void Present(const Surface& desktop, const Rect& dirty) = 0;
  // False for a backend that shows nothing (headless): the desktop is then composed only when
  // asked for (screenshots), not for every frame.
  virtual bool WantsFrames() { return true; }

  // Cursor shape and visibility.
  virtual void SetCursor(const CursorShape& cursor) = 0;
  virtual void ShowCursor(bool visible) = 0;

  // Clipboard text as Windows-1252 bytes (a backend talking to a UTF-8 system converts at its
  // edge). An empty clipboard reads as an empty string.
  virtual std::string ClipboardText() = 0;
  virtual void SetClipboardText(std::string_view text) = 0;

  // The system beep (headless counts them).
  virtual void Beep() = 0;

  // Shows why the program cannot go on in a box the window system draws by itself, with
  // nothing from the program's resources, and returns once it is answered. A backend that
  // shows nothing shows nothing and returns at once.
  virtual void ShowFatalMessage(std::string_view /*title*/, std::string_view /*text*/) {}
};

// Installs the backend the window system uses from now on (not owned; it must outlive its use).
// Null puts the default headless backend back.
void SetBackend(Backend* backend);
Backend& CurrentBackend();

// Input injection: a backend calls these from PumpInput. Events are queued in order as raw input
// and turned into window messages one at a time when the program asks for messages, so the live
// key and button state a message handler reads is the state at that event.
//
// Mouse position in desktop pixels; buttons and the wheel act at the last position moved to.
void InjectMouseMove(Point desktop);
void InjectMouseButton(MouseButton button, bool down);
// Signed wheel distance, 120 per notch; positive is away from the user.
void InjectWheel(int distance);
// A key by its Windows virtual-key code (letters 'A'..'Z', digits '0'..'9', keypad 96..111,
// F1 112 .. F12 123, arrows 37..40, Shift 16, Ctrl 17, Alt 18, OEM keys 186..192, 219..222).
// repeat is true for auto-repeated key-downs. Characters are made from keys by the window
// system's translation; text is never injected separately.
void InjectKey(int virtualKey, bool down, bool repeat = false);
// The desktop (the real window's client area) changed size.
void InjectDesktopResize(int width, int height);
// The user asked to close the OS window: the program's main window gets a close message.
void InjectCloseRequest();
// The OS window gained or lost the input focus.
void InjectAppActivate(bool active);

}  // namespace pf
