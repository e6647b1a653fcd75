#include "bench/display_watch.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace bench {

namespace {

// Whether the window shows anything but black on one of its rows 32 pixels apart (its frame,
// its menu bar, a status line or a picture): one row at a time keeps each look small.
bool ShowsPicture(Display* display, ::Window window) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes) ||
      attributes.map_state != IsViewable) {
    return false;
  }
  for (int y = 0; y < attributes.height; y += 32) {
    XImage* image =
        XGetImage(display, window, 0, y, unsigned(attributes.width), 1, AllPlanes, ZPixmap);
    if (!image) return false;
    bool painted = false;
    for (int x = 0; x < attributes.width && !painted; ++x) {
      painted = (XGetPixel(image, x, 0) & 0xFFFFFFu) != 0;
    }
    XDestroyImage(image);
    if (painted) return true;
  }
  return false;
}

// A window may go away between its map and a look at it: that is no reason to stop watching.
int IgnoreError(Display*, XErrorEvent*) {
  return 0;
}

}  // namespace

// Polled every millisecond, so the time seen is within about one of the paint.
pid_t StartWatcher(const std::string& displayName, int* readEnd) {
  int fds[2];
  if (::pipe(fds) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid != 0) {
    ::close(fds[1]);
    *readEnd = fds[0];
    if (pid < 0) ::close(fds[0]);
    return pid;
  }
  ::close(fds[0]);
  XSetErrorHandler(IgnoreError);
  Display* display = XOpenDisplay(displayName.c_str());
  if (!display) ::_exit(1);
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);
  if (::write(fds[1], "r", 1) != 1) ::_exit(1);
  std::vector<::Window> mapped;
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(60);
  while (Clock::now() < deadline) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify) mapped.push_back(event.xmap.window);
    }
    for (::Window w : mapped) {
      if (ShowsPicture(display, w)) {
        const bool told = ::write(fds[1], "p", 1) == 1;
        ::_exit(told ? 0 : 1);
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ::_exit(1);
}

}  // namespace bench
