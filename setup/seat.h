// This seat's role in the game, set by the start screen.
#pragma once
#include <cstdint>

// Non-zero when this seat acts as the umpire.
extern std::int16_t g_umpireSeat;

// A force's colour name ("Blue", ...); the umpire's force has a name only at the umpire's seat.
void ForceColourName(char* out, int force);
void AppendForceColourName(char* text, int force);
