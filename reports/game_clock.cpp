/*
 * Appends the clock globals to a caller's text, each taken modulo 100 to keep it to two digits.
 */
#include "reports/game_clock.h"

#include <cstdio>
#include <cstring>

#include "gamedata/situation_header.h"

void FormatGameClock(char* text, int colons, int seconds) {
  char clock[16];
  const char* sep = colons ? ":" : "";
  if (seconds) {
    std::snprintf(clock, sizeof clock, "%02d%s%02d%s%02d", g_clockHour % 100, sep,
                  g_clockMinute % 100, sep, g_clockSecond % 100);
  } else {
    std::snprintf(clock, sizeof clock, "%02d%s%02d", g_clockHour % 100, sep, g_clockMinute % 100);
  }
  std::size_t used = std::strlen(text);
  if (used >= 255) return;
  // strncat writes its terminator after the 255th character, so the buffer needs 256 bytes.
  std::strncat(text, clock, 255 - used);
}
