// A small program for the smoke test of the SDL2 backend: a main window with a button-like area
// and a one-line edit area, drawn through the platform's window system. It writes every input
// message it handles to the log file named on its command line, one line each, so the test can
// check what a real click and real keys became. Ctrl+C copies the edit line and a word with an
// accented letter to the clipboard, Ctrl+V pastes; Escape ends it. With "waits" after the log
// file it first waits with a pipe watched, as a network game waits on its sockets, and logs how
// those waits went.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "platform/ui/clipboard.h"
#include "platform/ui/cursor.h"
#include "platform/ui/draw.h"
#include "platform/ui/font.h"
#include "platform/ui/keys.h"
#include "platform/ui/message.h"
#include "platform/ui/sdl2/sdl2_backend.h"
#include "platform/ui/sdl2/sdl2_platform.h"
#include "platform/ui/text.h"
#include "platform/ui/window.h"
#include "platform/wait_sources.h"

namespace {

using namespace pf;

// Client coordinates of the two areas.
constexpr Rect kButton{20, 20, 160, 56};
constexpr Rect kEdit{20, 80, 380, 106};
constexpr ColorRef kButtonUp = MakeColorRef(192, 192, 192);
constexpr ColorRef kButtonDown = MakeColorRef(0, 160, 0);

std::FILE* g_log = nullptr;
std::unique_ptr<Font> g_font;
bool g_pressed = false;
std::string g_text;
bool g_crossCursor = false;

// A cross with a white outline, hot spot in the middle, shown over the edit line.
CursorShape CrossCursor() {
  Surface image(15, 15, 0), mask(15, 15, 0xFFFFFF);
  for (int i = 0; i < 15; ++i) {
    for (int d = -1; d <= 1; ++d) {
      if (7 + d >= 0 && 7 + d < 15) {
        mask.At(i, 7 + d) = 0;
        mask.At(7 + d, i) = 0;
        image.At(i, 7 + d) = image.At(7 + d, i) = d == 0 ? 0 : 0xFFFFFF;
      }
    }
  }
  for (int i = 0; i < 15; ++i) image.At(i, 7) = image.At(7, i) = 0;
  return MakeBitmapCursor(image, mask, {7, 7});
}

void Log(const char* format, auto... args) {
  std::fprintf(g_log, format, args...);
  std::fputc('\n', g_log);
  std::fflush(g_log);
}

void Paint(Window window) {
  PaintInfo info;
  BeginPaint(window, &info);
  DrawContext dc(GetWindowSurface(window));
  SetClipRegion(dc, info.region);
  dc.font = g_font.get();
  dc.backgroundMode = BackgroundMode::kTransparent;
  FillRect(dc, kButton, g_pressed ? kButtonDown : kButtonUp);
  FrameRect(dc, kButton, kBlack);
  DrawString(dc, kButton.left + 12, kButton.top + 10, g_pressed ? "Pressed" : "Press me");
  FillRect(dc, kEdit, kWhite);
  FrameRect(dc, kEdit, kBlack);
  DrawString(dc, kEdit.left + 4, kEdit.top + 6, g_text);
  EndPaint(window, info);
  Log("paint button=%d edit=%s", g_pressed ? 1 : 0, g_text.c_str());
}

LResult MainProc(Window window, unsigned kind, WParam wParam, LParam lParam) {
  switch (kind) {
    case kMsgPaint:
      Paint(window);
      return 0;
    case kMsgLButtonDown: {
      Point p = PointOf(lParam);
      Log("lbuttondown %d %d", p.x, p.y);
      if (kButton.Contains(p) && !g_pressed) {
        g_pressed = true;
        InvalidateRect(window, &kButton, false);
      }
      return 0;
    }
    case kMsgMouseMove: {
      bool cross = kEdit.Contains(PointOf(lParam));
      if (cross != g_crossCursor) {
        g_crossCursor = cross;
        SetCursor(cross ? CrossCursor() : ArrowCursor());
        Log("cursor %s", cross ? "cross" : "arrow");
      }
      return 0;
    }
    case kMsgRButtonDown: {
      Point p = PointOf(lParam);
      Log("rbuttondown %d %d", p.x, p.y);
      return 0;
    }
    case kMsgMouseWheel:
      Log("wheel %d", SignedHigh(wParam));
      return 0;
    case kMsgLButtonUp:
      Log("lbuttonup");
      return 0;
    case kMsgKeyDown:
      Log("keydown %d", int(wParam));
      return 0;
    case kMsgChar: {
      int c = int(wParam);
      Log("char %d", c);
      if (c == 27) {
        DestroyWindow(window);
      } else if (c == 3) {
        SetClipboardText(g_text + " caf\xE9\r\nend");
      } else if (c == 22) {
        std::string pasted = GetClipboardText();
        std::string bytes;
        for (unsigned char b : pasted) bytes += " " + std::to_string(b);
        Log("paste%s", bytes.c_str());
      } else if (c >= 32) {
        g_text += char(c);
        InvalidateRect(window, &kEdit, false);
      }
      return 0;
    }
    case kMsgClose:
      Log("close");
      break;
    case kMsgDestroy:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProc(window, kind, wParam, lParam);
}

// Waits with a pipe watched: an idle wait (after the window's first events have settled), one
// that data on the pipe ends, and one that only an event of the window system ends.
void CheckWaits() {
  auto* backend = dynamic_cast<Sdl2Backend*>(&CurrentBackend());
  int fds[2];
  if (!backend || ::pipe(fds) != 0) {
    Log("no wait check");
    return;
  }
  WatchDescriptor(fds[0]);
  for (int i = 0; i < 3; ++i) backend->PumpInput(300);
  int before = backend->Waits();
  const bool input = backend->PumpInput(300);
  Log("idle wait %d %d", int(input), backend->Waits() - before);
  if (::write(fds[1], "x", 1) == 1) {
    backend->PumpInput(60000);
    Log("the pipe ended the wait");
    char c;
    if (::read(fds[0], &c, 1) != 1) Log("the pipe lost its byte");
  }
  Log("waiting for an event");
  while (!backend->PumpInput(60000)) {
  }
  Log("an event ended the wait");
  UnwatchDescriptor(fds[0]);
  ::close(fds[0]);
  ::close(fds[1]);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3 || (argc == 3 && std::strcmp(argv[2], "waits") != 0)) {
    std::fprintf(stderr, "usage: %s LOG-FILE [waits]\n", argv[0]);
    return 2;
  }
  g_log = std::fopen(argv[1], "w");
  if (!g_log) {
    std::perror(argv[1]);
    return 2;
  }
  std::string error;
  PlatformOptions options;
  options.title = "korvan smoke";
  options.width = 640;
  options.height = 480;
  if (!StartPlatform(options, &error) || !(g_font = Font::Make({}, &error))) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  WindowClass main{"SmokeMain", &MainProc, kClassRedrawOnSize, MakeColorRef(224, 224, 224)};
  RegisterWindowClass(main);
  WindowSpec spec;
  spec.className = "SmokeMain";
  spec.text = "Smoke test";
  spec.style = kStyleOverlapped | kStyleVisible;
  spec.frame = FrameFromClient({40, 30, 440, 250}, spec.style, false);
  Window window = CreateWindow(spec);
  if (!window) {
    std::fprintf(stderr, "cannot create the main window\n");
    return 1;
  }
  // Where the two areas are on the desktop, for the test's clicks and pixel checks.
  Rect client = GetClientScreenRect(window);
  Log("client %d %d %d %d", client.left, client.top, client.right, client.bottom);
  Log("button %d %d %d %d", client.left + kButton.left, client.top + kButton.top,
      client.left + kButton.right, client.top + kButton.bottom);
  Log("edit %d %d %d %d", client.left + kEdit.left, client.top + kEdit.top,
      client.left + kEdit.right, client.top + kEdit.bottom);
  Log("ready");
  if (argc == 3) CheckWaits();
  Message message;
  while (GetMessage(&message)) {
    TranslateMessage(message);
    DispatchMessage(message);
  }
  Log("quit %d", int(message.wParam));
  g_font.reset();
  StopPlatform();
  std::fclose(g_log);
  return int(message.wParam);
}
