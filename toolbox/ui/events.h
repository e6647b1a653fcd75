// Events and timing: the event record every loop of the program fetches, the 60 Hz tick clock,
// the busy-wait delay and the local date and time.
#pragma once
#include <cstdint>

#include "platform/ui/message.h"
#include "toolbox/event_record.h"
#include "platform/region.h"
#include "toolbox/geometry.h"

// The one current event; every caller passes it.
extern EventRecord g_event;

// Set by the network receive handler; ends a running Delay early.
extern volatile std::int32_t g_delayAbort;

// Removes one window message, translates it into the record and returns its code; messages
// the program does not handle as events are dispatched to their windows (EVENT_NONE). sleep is
// ignored; region (screen coordinates, may be null) makes a mouse move outside it an event.
int GetNextEvent(int mask, EventRecord* event, int sleep, const Region* region);
// GetNextEvent asked for mouse-down events only, by a loop that takes no keys: they stay queued,
// in order, for the loop after it (rest with pf::WaitLeavingKeys, which they do not end).
int GetNextMouseDownEvent(EventRecord* event);
// 1 when a window message is waiting (it stays in the queue; only the record's message copy
// is filled), else 0.
int EventAvailable(int ignored, EventRecord* event);
std::intptr_t EventMessage(const EventRecord* event);
// The loops that follow the mouse while the left button is held. Every round gives the program
// its idle work first (pf::LoopIdle: the network kept moving through the hook the program
// installs), which may end the loop (a network message waits that the program's own loop must
// serve); then the input that came meanwhile is taken in, the release seen behind any other
// message, and every message that is not input stays queued for after the loop. Between rounds
// the loop rests (pf::WaitForInput, with pf::WakeAt for a time of its own): a pending paint, which
// its window gets after the loop, does not end the rest.
enum HeldButtonState { HELD_RELEASED = 0, HELD_DOWN = 1, HELD_INTERRUPTED = 2 };
// One round of a loop that reads the button and the cursor (pf::TakeInputWhileHeld: the release
// itself stays queued for the loop after it).
int HeldButtonStep();
// 1 while the left mouse button is held (HeldButtonStep gives HELD_DOWN), else 0: a loop the
// program's idle work ends, ends as at the release.
int LeftButtonDown();
// The rest of a held-button loop until the tick count reaches `tick` (or input or data on a
// connection comes first): the next repeat of a held arrow keeps to the clock, whatever else
// wakes the loop.
void RestWhileHeldUntilTick(std::uint32_t tick);
// A held arrow: `step` runs at once, then, while the left button stays held, again once the tick
// count is firstTicks past the first step's start, and then repeatTicks past each step's start.
template <typename Step>
void RepeatWhileHeld(int firstTicks, int repeatTicks, Step&& step);
// What a loop that follows the mouse by its messages meets next (NextHeldMouse).
enum HeldMouseStep {
  HELD_MOUSE_RELEASED = 0,
  HELD_MOUSE_MOVED = 1,
  HELD_MOUSE_INTERRUPTED = 2,
  HELD_MOUSE_TIME = 3
};
// Waits, resting, for the next mouse move (its screen point in *screen) or the left button's
// release (taken; the point where it went up) of a loop that follows every move of a drag. Other
// input that comes meanwhile is dropped, as a drag drops it; without a release message and with
// the button up (the program lost the focus), the release at the cursor. With `until` (a time of
// pf::Milliseconds), the wait also ends when that time has come with the button still held:
// HELD_MOUSE_TIME, the cursor in *screen.
int NextHeldMouse(pf::Point* screen, const std::uint32_t* until = nullptr);
// The cursor in the current port's local coordinates.
void GetMouse(PackedPoint* out);

// Ticks of 1/60 second from the platform's millisecond count.
std::uint32_t TickCount();

template <typename Step>
void RepeatWhileHeld(int firstTicks, int repeatTicks, Step&& step) {
  std::uint32_t next = TickCount() + std::uint32_t(firstTicks);
  step();
  while (LeftButtonDown()) {
    if (std::int32_t(TickCount() - next) < 0) {
      RestWhileHeldUntilTick(next);
      continue;
    }
    next = TickCount() + std::uint32_t(repeatTicks);
    step();
  }
}
// Shows what was drawn when a frame is due, then waits ticks x 17 ms without processing
// messages; returns (and stores) the millisecond count at the end. Ended early when
// g_delayAbort becomes non-zero.
std::uint32_t Delay(int ticks, std::uint32_t* end);
void DelaySeconds(int seconds);

struct DateTimeRecord {
  std::int32_t year = 0;
  std::int32_t month = 0;  // 1..12
  std::int32_t day = 0;
  std::int32_t hour = 0;
  std::int32_t minute = 0;
  std::int32_t second = 0;
  std::int32_t weekday = 0;  // 1 = Sunday .. 7 = Saturday
};
DateTimeRecord* GetLocalDateTime(DateTimeRecord* out);
