/*
 * Turns window messages into event records and keeps time for the loops that consume them. A fetch
 * clears the record, takes one message and passes it to EventOfMessage, which either fills in an
 * event or lets the window handle the message and returns EVENT_NONE. Loops that follow a held
 * button use a separate path: idle work first, then input, then a rest until something wakes them.
 * Ticks, waits and deadlines are all derived from the platform's millisecond count.
 */
#include "toolbox/ui/events.h"

#include "platform/ui/clock.h"
#include "platform/ui/input.h"
#include "platform/ui/keys.h"
#include "platform/ui/window.h"
#include "toolbox/ui/main_window_state.h"
#include "toolbox/ui/port_geometry.h"
#include "toolbox/ui/ports.h"
#include "toolbox/key_codes.h"

EventRecord g_event;
volatile std::int32_t g_delayAbort = 0;

namespace {

// The vertical coordinate goes first, and both are narrowed to 16 bits.
PackedPoint ToPacked(pf::Point p) {
  return {std::int16_t(p.y), std::int16_t(p.x)};
}

std::int16_t HeldModifiers() {
  std::int16_t mods = 0;
  if (pf::ControlIsDown()) mods |= MODIFIER_CONTROL;
  if (pf::ShiftIsDown()) mods |= MODIFIER_SHIFT;
  if (pf::AltIsDown()) mods |= MODIFIER_OPTION;
  return mods;
}

// A button message's client point in screen coordinates of its window.
PackedPoint ButtonWhere(const pf::Message& m) {
  return ToPacked(pf::ClientToScreen(m.window, pf::PointOf(m.lParam)));
}

// Leaves where and when alone, so EventOfMessage must have set them before this runs.
int Report(EventRecord* event, std::int16_t what, std::intptr_t message, std::int16_t mods) {
  event->what = what;
  event->message = message;
  event->modifiers = mods;
  return what;
}

int Dispatched(const pf::Message& m) {
  pf::DispatchMessage(m);
  return EVENT_NONE;
}

// The key-down rules; they apply whatever the mask, except for the last one.
int TranslateKeyDown(int mask, EventRecord* event, const pf::Message& m) {
  int vk = int(m.wParam);
  bool ctrl = pf::ControlIsDown();
  if (ctrl) {
    // Top-row and keypad digits give the same event: Ctrl with keypad 3 makes digit 3 and reports
    // '3'. Zero means no match, so Ctrl+0 and Ctrl+9 go on to the rules below.
    int digit = 0;
    if (vk >= '1' && vk <= '8') digit = vk - '0';
    if (vk >= pf::kVkNumpad0 + 1 && vk <= pf::kVkNumpad0 + 8) digit = vk - pf::kVkNumpad0;
    if (digit) return Report(event, EVENT_KEY_DOWN, '0' + digit, MODIFIER_CONTROL);
    if (vk == pf::kVkAdd || vk == pf::kVkOemPlus) {
      return Report(event, EVENT_KEY_DOWN, '+', MODIFIER_CONTROL);
    }
  }
  switch (vk) {
    case pf::kVkLeft:
      return Report(event, EVENT_KEY_DOWN, KEY_LEFT_ARROW, 0);
    case pf::kVkRight:
      return Report(event, EVENT_KEY_DOWN, KEY_RIGHT_ARROW, 0);
    case pf::kVkUp:
      return Report(event, EVENT_KEY_DOWN, KEY_UP_ARROW, 0);
    case pf::kVkDown:
      return Report(event, EVENT_KEY_DOWN, KEY_DOWN_ARROW, 0);
    default:
      break;
  }
  if (vk >= pf::kVkF1 && vk <= pf::kVkF12) {
    return Report(event, EVENT_KEY_DOWN, std::intptr_t(FUNCTION_KEY_CODES[vk - pf::kVkF1]) << 8, 0);
  }
  // Any other key: the character comes with a later call. A key that gives no character is
  // reported by its virtual-key code, above the character byte (KeyWithoutCharacter).
  bool shift = pf::ShiftIsDown();
  bool gives = pf::CharacterOfKey(vk, shift, ctrl, pf::AltIsDown()) >= 0;
  // Control and Shift are passed on too, or merely holding one would count as a key press. With
  // key-downs masked out, the character that follows is dropped in the kMsgChar case.
  if (gives || !(mask & EVENT_MASK_KEY_DOWN) || vk == pf::kVkControl || vk == pf::kVkShift) {
    pf::TranslateMessage(m);
    return Dispatched(m);
  }
  std::int16_t mods = std::int16_t((ctrl ? MODIFIER_CONTROL : 0) | (shift ? MODIFIER_SHIFT : 0));
  return Report(event, EVENT_KEY_DOWN, KeyWithoutCharacter(vk), mods);
}

bool IsMapScrollBar(pf::Window w) {
  return w && (w == g_horizontalScrollBar || w == g_verticalScrollBar) && pf::IsWindow(w);
}

}  // namespace

namespace {

// The event a message taken out of the queue makes (GetNextEvent).
int EventOfMessage(int mask, EventRecord* event, const pf::Message& m, const Region* region) {
  // Filled in before any case is chosen, so a call that returns EVENT_NONE for a dispatched or
  // dropped message still leaves its copy, point and time in the record.
  event->windowMessage = m;
  event->where = ToPacked(m.point);
  event->when = pf::Milliseconds();
  if (IsMapScrollBar(m.window)) return Dispatched(m);

  switch (m.kind) {
    case pf::kMsgPaint:
      return Report(event, EVENT_UPDATE, pf::GetWindowWord(m.window), 0);
    case pf::kMsgQuit:
      return EVENT_NONE;
    case pf::kMsgCommand:
      // Only a zero high word becomes an event. It is reported as a mouse press with message 0, so
      // the command itself has to be read from windowMessage.
      if (pf::HighWord(m.wParam) != 0) return Dispatched(m);
      return Report(event, EVENT_MOUSE_DOWN, 0, pf::AltIsDown() ? MODIFIER_OPTION : 0);
    case pf::kMsgLButtonDown:
      // A masked-out press is lost: it has already left the queue and is not dispatched either.
      if (!(mask & EVENT_MASK_MOUSE_DOWN)) return EVENT_NONE;
      event->where = ButtonWhere(m);
      return Report(event, EVENT_MOUSE_DOWN, 0, HeldModifiers());
    case pf::kMsgRButtonDown:
      if (!(mask & EVENT_MASK_MOUSE_DOWN)) return EVENT_NONE;
      event->where = ButtonWhere(m);
      // A right press counts as a Control-click, whatever modifiers are held.
      return Report(event, EVENT_MOUSE_DOWN, 0, MODIFIER_CONTROL);
    case pf::kMsgLButtonUp:
    case pf::kMsgRButtonUp:
      if (!(mask & EVENT_MASK_MOUSE_UP)) return EVENT_NONE;
      event->where = ButtonWhere(m);
      return Report(event, EVENT_MOUSE_UP, 0, HeldModifiers());
    case pf::kMsgMouseMove: {
      // Tests the cursor's present position rather than the message's point, which may be older.
      pf::Point cursor = pf::GetCursorPos();
      if (region && !region->Contains(cursor)) {
        event->where = ToPacked(cursor);
        return Report(event, EVENT_MOUSE_LEFT_REGION, MESSAGE_LEFT_REGION, 0);
      }
      return Dispatched(m);
    }
    case pf::kMsgMouseWheel:
      return Report(event, pf::SignedHigh(m.wParam) > 0 ? EVENT_WHEEL_UP : EVENT_WHEEL_DOWN,
                    pf::GetWindowWord(m.window), 0);
    case pf::kMsgKeyDown:
      return TranslateKeyDown(mask, event, m);
    case pf::kMsgChar: {
      if (!(mask & EVENT_MASK_KEY_DOWN)) return EVENT_NONE;
      std::intptr_t c = std::intptr_t(m.wParam & 0xFF);
      // Control turns letters into codes 1 to 26, and adding 96 restores the lower-case letter:
      // Ctrl+C arrives as 3 and is reported as 99, 'c'.
      if (pf::ControlIsDown()) return Report(event, EVENT_KEY_DOWN, c + 96, MODIFIER_CONTROL);
      return Report(event, EVENT_KEY_DOWN, c, 0);
    }
    case pf::kMsgSysKeyDown:
      // F10 would start the keyboard menu mode.
      if (m.wParam == pf::kVkF10) return EVENT_NONE;
      return Dispatched(m);
    case pf::kMsgSysKeyUp:
      // Alt+L reaches the shortcuts this way.
      if (m.wParam == 'L')
        return Report(event, EVENT_KEY_DOWN, 'L', MODIFIER_CONTROL | MODIFIER_OPTION);
      return Dispatched(m);
    default:
      return Dispatched(m);
  }
}

// windowMessage is not reset, so after a fetch from an empty queue it still holds the earlier
// message.
void ClearEvent(EventRecord* event) {
  event->what = EVENT_NONE;
  event->message = 0;
  event->when = 0;
  event->where = {};
  event->modifiers = 0;
}

}  // namespace

int GetNextEvent(int mask, EventRecord* event, int, const Region* region) {
  ClearEvent(event);
  pf::Message m;
  if (!pf::PeekMessage(&m, true)) return EVENT_NONE;
  return EventOfMessage(mask, event, m, region);
}

// Paints, commands and wheel turns ignore the mask and are still reported, so the caller must
// check the returned code. Button releases are taken and dropped.
int GetNextMouseDownEvent(EventRecord* event) {
  ClearEvent(event);
  pf::Message m;
  if (!pf::TakeMessageLeavingKeys(&m)) return EVENT_NONE;
  return EventOfMessage(EVENT_MASK_MOUSE_DOWN, event, m, nullptr);
}

int EventAvailable(int, EventRecord* event) {
  pf::Message m;
  if (!pf::PeekMessage(&m, false)) return 0;
  if (event) event->windowMessage = m;
  return 1;
}

std::intptr_t EventMessage(const EventRecord* event) {
  return event->message;
}

// When idle work interrupts, the input is not touched, so a waiting release is still there for the
// next loop.
int HeldButtonStep() {
  if (pf::LoopIdle()) return HELD_INTERRUPTED;
  return pf::TakeInputWhileHeld() ? HELD_DOWN : HELD_RELEASED;
}

int LeftButtonDown() {
  return HeldButtonStep() == HELD_DOWN ? 1 : 0;
}

// Tick 61 gives 3050 / 3 = 1016, plus 1 is 1017 ms, which TickCount turns into 61; 1016 ms would
// still be tick 60. The product is formed in 64 bits because tick * 50 can exceed 32.
void RestWhileHeldUntilTick(std::uint32_t tick) {
  // The first millisecond whose tick count is `tick` (one later, lest the product's rounding
  // leave it a tick short).
  pf::WakeAt(std::uint32_t(std::uint64_t(tick) * 50 / 3 + 1));
  pf::WaitForInput();
}

int NextHeldMouse(pf::Point* screen, const std::uint32_t* until) {
  for (;;) {
    if (pf::LoopIdle()) return HELD_MOUSE_INTERRUPTED;
    pf::Message m;
    while (pf::TakeInputMessage(&m)) {
      if (m.kind == pf::kMsgMouseMove || m.kind == pf::kMsgNcMouseMove) {
        *screen = m.point;
        return HELD_MOUSE_MOVED;
      }
      if (m.kind == pf::kMsgLButtonUp || m.kind == pf::kMsgNcLButtonUp) {
        *screen = m.point;
        return HELD_MOUSE_RELEASED;
      }
    }
    // Checked only once the queued input is used up, so a release message, with its exact point,
    // takes precedence over the cursor's position.
    if (!pf::LeftButtonIsDown()) {
      *screen = pf::GetCursorPos();
      return HELD_MOUSE_RELEASED;
    }
    if (until != nullptr) {
      // The signed difference survives a wrap of the millisecond count: with until at 16 and the
      // clock 16 ms short of wrapping, it is -32, so the wait goes on.
      if (std::int32_t(pf::Milliseconds() - *until) >= 0) {
        *screen = pf::GetCursorPos();
        return HELD_MOUSE_TIME;
      }
      // Must be set before the rest, or a still mouse could hold the loop past the deadline.
      pf::WakeAt(*until);
    }
    pf::WaitForInput();
  }
}

void GetMouse(PackedPoint* out) {
  pf::Point p = pf::GetCursorPos();
  *out = ToPacked(p);
  GlobalToLocal(out);
}

std::uint32_t TickCount() {
  // Truncation of the product, as the waits of the program were timed with it.
  return std::uint32_t(std::uint64_t(double(pf::Milliseconds()) * 0.06));
}

std::uint32_t Delay(int ticks, std::uint32_t* end) {
  // What was drawn before the wait is on the screen during it, even while a paint is pending
  // (which would keep the window system from showing a frame).
  pf::PresentFrameIfDue();
  // At 17 ms a tick the wait runs slightly longer than TickCount's ticks: 60 ticks take 1020 ms.
  std::uint32_t until = pf::Milliseconds() + std::uint32_t(ticks) * 17u;
  // Cleared on entry, so only an abort raised during this wait ends it.
  g_delayAbort = 0;
  for (;;) {
    std::uint32_t now = pf::Milliseconds();
    if (now >= until || g_delayAbort) break;
    // Short naps keep an abort prompt; the headless clock advances by them.
    std::uint32_t left = until - now;
    pf::SleepMilliseconds(int(left < 5 ? left : 5));
  }
  std::uint32_t now = pf::Milliseconds();
  if (end) *end = now;
  return now;
}

void DelaySeconds(int seconds) {
  Delay(seconds * 60, nullptr);
}

// The fields are filled by position, so their order here must match DateTimeRecord. The weekday is
// passed through unconverted.
DateTimeRecord* GetLocalDateTime(DateTimeRecord* out) {
  pf::LocalDateTime t = pf::GetLocalDateTime();
  *out = {t.year, t.month, t.day, t.hour, t.minute, t.second, t.weekday};
  return out;
}
