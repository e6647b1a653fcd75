// The event record every loop of the program fetches (toolbox/ui/events.h), with its codes: the
// rules read events the host hands them through this record.
#pragma once
#include <cstdint>

#include "platform/message_record.h"
#include "toolbox/geometry.h"

// Event codes (EventRecord::what).
constexpr std::int16_t EVENT_NONE = 0;
constexpr std::int16_t EVENT_MOUSE_DOWN = 1;
constexpr std::int16_t EVENT_MOUSE_UP = 2;
constexpr std::int16_t EVENT_KEY_DOWN = 3;
constexpr std::int16_t EVENT_AUTO_KEY = 5;  // never produced here; dialogs treat it as a key
constexpr std::int16_t EVENT_UPDATE = 6;
constexpr std::int16_t EVENT_MOUSE_LEFT_REGION = 15;
constexpr std::int16_t EVENT_WHEEL_UP = -914;
constexpr std::int16_t EVENT_WHEEL_DOWN = -915;

// Modifier bits (EventRecord::modifiers).
constexpr std::int16_t MODIFIER_SHIFT = 0x200;
constexpr std::int16_t MODIFIER_OPTION = 0x800;
constexpr std::int16_t MODIFIER_CONTROL = 0x1000;

// Event mask bits (first argument of GetNextEvent); -1 takes everything.
constexpr int EVENT_MASK_MOUSE_DOWN = 2;
constexpr int EVENT_MASK_MOUSE_UP = 4;
constexpr int EVENT_MASK_KEY_DOWN = 8;

// Key codes of the special keys in EventRecord::message.
constexpr int KEY_LEFT_ARROW = 28;
constexpr int KEY_RIGHT_ARROW = 29;
constexpr int KEY_UP_ARROW = 30;
constexpr int KEY_DOWN_ARROW = 31;
// F1 .. F12; the message is the code shifted left by 8 (F1 is 0x7A00).
inline constexpr std::uint8_t FUNCTION_KEY_CODES[12] = {0x7A, 0x78, 0x63, 0x76, 0x60, 0x61,
                                                        0x62, 0x64, 0x65, 0x6D, 0x67, 0x6F};
// message of a mouse move that left the caller's region.
constexpr int MESSAGE_LEFT_REGION = 250;

struct EventRecord {
  std::int16_t what = EVENT_NONE;
  // The character or key code, a PortRecord pointer (update and wheel events), 250 for a region
  // exit, 0 otherwise. Pointer-sized so that a PortRecord survives the trip.
  std::intptr_t message = 0;
  std::uint32_t when = 0;  // milliseconds when the message was taken
  PackedPoint where;       // screen position
  std::int16_t modifiers = 0;
  // The window message as taken from the queue; the menu and window code read it directly.
  pf::Message windowMessage;
};
