// A window message as data: what an event record carries of the message it was made from. The
// window system (platform/ui/message.h) makes and dispatches them.
#pragma once
#include <cstdint>

#include "platform/geometry.h"

namespace pf {

struct WindowHandle_;
using Window = WindowHandle_*;  // null is no window
using WParam = std::uintptr_t;
using LParam = std::intptr_t;

struct Message {
  Window window = nullptr;
  unsigned kind = 0;  // kMsgNull
  WParam wParam = 0;
  LParam lParam = 0;
  std::uint32_t time = 0;  // milliseconds
  Point point;             // cursor position in screen coordinates
};

}  // namespace pf
