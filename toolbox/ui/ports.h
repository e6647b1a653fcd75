// Ports: the record behind every program window, dialog and offscreen drawing surface, the
// current port, window creation and disposal, window placement, update and invalidation,
// clipping and the cursor.
#pragma once
#include <cstdint>
#include <string>

#include "platform/ui/backend.h"
#include "platform/ui/draw.h"
#include "platform/ui/font.h"
#include "platform/ui/menu.h"
#include "platform/ui/surface.h"
#include "platform/ui/window.h"
#include "toolbox/geometry.h"

// A device context: the drawing state of one window or offscreen surface. A window's context is
// taken once and kept for the window's life; an offscreen port's context draws into its bitmap.
using DeviceContext = pf::DrawContext*;
// A bitmap: a pixel surface made by the program (offscreen bitmaps, loaded bitmap resources).
using BitmapHandle = pf::Surface*;
// A font made by MakeFont; freed with DeleteGdiObject.
using FontHandle = pf::Font*;

struct DialogItem;

// Window kinds set by the owners of windows.
constexpr std::int32_t WINDOW_KIND_OOB = 300;  // + force 1..8
constexpr std::int32_t WINDOW_KIND_COMMS = 400;
constexpr std::int32_t WINDOW_KIND_SITUATION_MAP = 401;
constexpr std::int32_t WINDOW_KIND_REPLAY = 402;

struct PortRecord {
  pf::Window window = nullptr;  // none for an offscreen port
  DeviceContext dc = nullptr;
  pf::Pen initialPen;                      // restored at disposal
  const pf::Font* initialFont = nullptr;   // the context's font when the port was made
  BitmapHandle offscreenBitmap = nullptr;  // offscreen ports: the bitmap drawn into
  BitmapHandle previousBitmap = nullptr;   // offscreen ports: what the context held before
  pf::ColorRef foreColor = 0;
  pf::ColorRef backColor = 0;
  ShortRect bounds;  // copy of the port rectangle when made or resized
  std::int32_t fontId = 0;
  std::int32_t fontStyle = 0;
  std::int16_t fontSize = 0;
  std::int16_t penWidth = 0;
  std::int32_t windowKind = 0;
  ShortRect portRect;  // the client area in the port's own (logical) coordinates
  // Program-drawn dialogs.
  std::uint8_t dialogKind = 0;
  std::uint8_t editPosition = 0;
  std::int16_t itemCount = 0;
  DialogItem* focusedEditItem = nullptr;
  DialogItem* defaultItem = nullptr;
  // The button Escape presses in a dialog without a close box: the one that changes nothing.
  DialogItem* cancelItem = nullptr;
  DialogItem* firstItem = nullptr;
  // The dialog never gives way to a message for the program's loop (the dialog step's idle
  // code, RestWhileMessageWaits): it rests while the message waits and takes its input.
  std::uint8_t restsWhileMessageWaits = 0;
  // The step has told the dialog of that message and no step since found it gone.
  std::uint8_t idleCodeTold = 0;
  // The dialog gives orders (MarkOrderWindow): while the program blocks the player's access it
  // takes no input and is told to end.
  std::uint8_t givesOrders = 0;
};

// The program-drawn dialog whose event step ran last; null once it is disposed of.
extern PortRecord* g_steppingDialog;

// The port all drawing goes to.
extern PortRecord* g_currentPort;

// Window styles by style id, and the ids with a parent.
constexpr int STYLE_ID_MAIN_CHILD = 997;     // a bordered child of the main window
constexpr int STYLE_ID_HOLDER_CHILD1 = 998;  // children of the parent holder's window
constexpr int STYLE_ID_HOLDER_CHILD2 = 999;
constexpr int STYLE_ID_OVERLAPPED = 99;

// The window class whose windows carry the menu bar.
inline constexpr const char* kMainWindowClass = "KorvanWClass";

// Makes a program window and its port. client: the client area in screen coordinates;
// parentHolder: the port whose window is the parent of style ids 998 and 999; insertAfter:
// kInsertNotTopmost (-1 in the game's terms) for the non-topmost band, a window to go behind
// it, or null to leave the order; owner: the window a top-level window stays in front of (null
// for none). Null when the window cannot be made.
PortRecord* NewProgramWindow(const char* className, PortRecord* parentHolder,
                             const ShortRect& client, const char* title, int show, int styleId,
                             pf::Window insertAfter, pf::Window owner = nullptr);
// Frees the port (when the window still holds it) and destroys the window. Clears
// g_currentPort when it was this port.
void DisposeProgramWindow(PortRecord* port);

// 0 ok; 1 when the record or context cannot be made; 101 when the bitmap cannot be made.
int NewOffscreen(PortRecord** out, int depth, const ShortRect& bounds);
void DisposeOffscreen(PortRecord* port);

void GetCurrentPort(PortRecord** out);
PortRecord* SetCurrentPort(PortRecord* port);
void SetDrawPort(PortRecord* port, int device);
void GetDrawPort(PortRecord** out, int* device);
DeviceContext GetPortDC(const PortRecord* port);

std::int32_t GetWindowKind(const PortRecord* port);
void SetWindowKind(PortRecord* port, std::int32_t kind);

void ShowHideWindow(PortRecord* port, int show);
void ShowPortWindow(PortRecord* port, int show);
void ShowWindowNoActivate(PortRecord* port);
// Puts the port's window in front of the other windows without activating it.
void BringPortToFront(PortRecord* port);

void SetPortTitle(PortRecord* port, const char* text);
// At most 254 characters and the terminator.
void GetPortTitle(PortRecord* port, char* out);

void MoveWindowTo(PortRecord* port, int h, int v, int toFront);
int SizeWindow(PortRecord* port, int width, int height, int redraw);
void SetPortOrigin(int x, int y);

void GetPortClientRect(const PortRecord* port, ShortRect* out);
void GetClientRectOf(pf::Window window, ShortRect* out);
void GetPortWindowRect(const PortRecord* port, ShortRect* out);
void GetWindowRectOf(pf::Window window, ShortRect* out);
void GetWindowRectRaw(const PortRecord* port, pf::Rect* out);
void GetWindowTopLeft(const PortRecord* port, PackedPoint* out);

bool PostPortMessage(const PortRecord* port, unsigned message, pf::WParam wParam,
                     pf::LParam lParam);
// The port's window menu, or null.
pf::Menu GetPortMenu(const PortRecord* port);

// The cursor the program set last, and whether the program made it (and must free it).
extern pf::CursorShape g_customCursor;
extern bool g_customCursorOwned;
void InitCursor();

// The one paint record of BeginUpdate and EndUpdate.
extern pf::PaintInfo g_paintRecord;
// Update brackets; they cannot nest.
void BeginUpdate(PortRecord* port);
void EndUpdate(PortRecord* port);

// Invalidation in the current port's window (null: the whole client area); the main window's
// rectangles are logical and converted to device coordinates.
void InvalRect(const ShortRect* r);
void ValidRect(const ShortRect* r);
int InvalidatePortRect(PortRecord* port, const ShortRect* r);
// The same without conversion.
void InvalidatePortRectErase(PortRecord* port, const ShortRect* r, int erase);
void InvalidateWindowRect(PortRecord* port, const pf::Rect* r, int erase);
void ValidatePortRect(PortRecord* port, const pf::Rect* r);

// The clip of the current port becomes the (logical) rectangle.
void ClipRect(const ShortRect& r);

// Conversions between ShortRect and the platform's rectangles.
pf::Rect ToPfRect(const ShortRect& r);
ShortRect ToShortRect(const pf::Rect& r);
