#include "toolbox/random.h"

std::int16_t g_gameRandomTable[kGameRandomTableSize];
std::int16_t g_gameRandomIndex = 0;
std::int32_t g_gameRandomSeed = 0;
void (*g_randomDrawObserver)(int index, int value) = nullptr;

void SeedGameRandom(std::int32_t seed) {
  g_gameRandomSeed = seed;
  // The classic 32-bit linear congruential generator; saved games and network peers carry the
  // table it makes, so its constants must never change.
  std::uint32_t state = std::uint32_t(seed);
  for (std::int16_t& entry : g_gameRandomTable) {
    state = state * 214013u + 2531011u;
    entry = std::int16_t(((state >> 16) & 0x7FFF) % 32000);
  }
  g_gameRandomIndex = 0;
}

namespace {
int NextEntry() {
  // An index brought in from outside may be anything; keep reads inside the table.
  int index = g_gameRandomIndex + 1;
  if (index >= kGameRandomTableSize || index < 0) index = 0;
  g_gameRandomIndex = std::int16_t(index);
  if (g_randomDrawObserver != nullptr) g_randomDrawObserver(index, g_gameRandomTable[index]);
  return g_gameRandomTable[index];
}
}  // namespace

int Random(int n) {
  if (n == 0) n = 1;
  return NextEntry() % n;
}

int RandomSigned(int n) {
  if (n == 0) n = 1;
  int value = NextEntry() % n;
  return NextEntry() % 100 > 49 ? -value : value;
}
