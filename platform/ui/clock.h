// Time: the millisecond count the backend keeps (the local date and time are in platform/clock.h).
#pragma once
#include <cstdint>

#include "platform/clock.h"

namespace pf {

// Milliseconds since the program started, from the backend (virtual and script-driven in
// headless runs). Wraps as an unsigned 32-bit count.
std::uint32_t Milliseconds();

// Lets ms milliseconds pass without taking input (real backends sleep, headless advances its
// clock). For waits that spin on Milliseconds.
void SleepMilliseconds(int ms);

}  // namespace pf
