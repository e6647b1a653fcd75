// The replay window of the orders phase.
#pragma once

#include <cstdint>

struct PortRecord;

// The replay window's port (window kind 402), or null.
extern PortRecord* g_replayWindow;

// A replay step asked for in the replay window (202 back, 204 forward), 0 when none.
extern int16_t g_replayStep;
