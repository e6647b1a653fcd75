// Rules of engagement between forces: for every ordered pair of forces, whether the first may
// fire freely at the second (the second's bit in the first's mask) or only in self defence.
#pragma once
#include <cstdint>

constexpr int ROE_FREE_FIRE = 1;
constexpr int ROE_SELF_DEFENSE = 2;

// The box id of the pair: 200 + 10 x (force - 1) + the other force's place among the seven.
int RoeBoxId(int force, int other);
// The value a box starts with: Free Fire when the force's mask has the other force's bit.
int RoeBoxValue(int force, int other);
// Stores the 56 boxes (values[force][other], 1 Free Fire): the force masks are rebuilt from
// nothing, then copied into every unit's own mask. The host bumps the settings serial.
void StoreRoeMatrix(const int values[9][9]);
