// The game random table: 150 numbers made from a seed, drawn in a fixed order so that every
// computer of a game and every replay makes the same decisions.
#pragma once
#include <cstdint>

inline constexpr int kGameRandomTableSize = 150;

extern std::int16_t g_gameRandomTable[kGameRandomTableSize];  // each 0 .. 31999
extern std::int16_t g_gameRandomIndex;                        // the entry used last
extern std::int32_t g_gameRandomSeed;

// When set, told of every entry drawn (test harnesses trace the draws with it).
extern void (*g_randomDrawObserver)(int index, int value);

void SeedGameRandom(std::int32_t seed);
// An entry modulo n (n = 0 taken as 1); the index advances before the read.
int Random(int n);
// ± (an entry modulo n); a second draw gives the sign.
int RandomSigned(int n);
