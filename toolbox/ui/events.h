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
// 1 when a window message is waiting (it stays in the queue; only the record's message copy
// is filled), else 0.
int EventAvailable(int ignored, EventRecord* event);
std::intptr_t EventMessage(const EventRecord* event);
// 1 while the left mouse button is held, else 0. For loops that track the mouse while it is
// held: input that comes meanwhile is taken in (only the release stays queued).
int LeftButtonDown();
// The cursor in the current port's local coordinates.
void GetMouse(PackedPoint* out);

// Ticks of 1/60 second from the platform's millisecond count.
std::uint32_t TickCount();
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
