// Time: the millisecond count and the local date and time.
#pragma once
#include <cstdint>

namespace pf {

// Milliseconds since the program started, from the backend (virtual and script-driven in
// headless runs). Wraps as an unsigned 32-bit count.
std::uint32_t Milliseconds();

// Lets ms milliseconds pass without taking input (real backends sleep, headless advances its
// clock). For waits that spin on Milliseconds.
void SleepMilliseconds(int ms);

struct LocalDateTime {
  int year = 0;
  int month = 0;  // 1..12
  int day = 0;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int weekday = 0;  // 1 = Sunday .. 7 = Saturday
};

// The local date and time now.
LocalDateTime GetLocalDateTime();

}  // namespace pf
