/*
 * Sets the global clock fields and lets FormatGameClock append the time to text already in a
 * buffer, checking the separators, the seconds and the cut at the length limit.
 */
#include "reports/game_clock.h"

#include <gtest/gtest.h>

#include <string>

#include "gamedata/situation_header.h"

namespace {

TEST(GameClock, FormatsByFlagsAndAppends) {
  g_clockHour = 7;
  g_clockMinute = 5;
  g_clockSecond = 30;
  struct Case {
    int colons, seconds;
    const char* text;
  } cases[] = {
      {0, 0, "Blue 0705"}, {1, 0, "Blue 07:05"}, {1, 1, "Blue 07:05:30"}, {0, 1, "Blue 070530"}};
  for (const Case& c : cases) {
    char text[256] = "Blue ";
    FormatGameClock(text, c.colons, c.seconds);
    EXPECT_STREQ(text, c.text) << c.colons << c.seconds;
  }
}

TEST(GameClock, NeverWritesPastTheTextLimit) {
  g_clockHour = 23;
  g_clockMinute = 59;
  g_clockSecond = 45;
  char text[256];
  // 252 characters leave room for three more and the terminator in 256 bytes, so 23:59:45 is cut
  // after "23:".
  std::string full(252, 'x');
  std::snprintf(text, sizeof text, "%s", full.c_str());
  FormatGameClock(text, 1, 1);
  EXPECT_EQ(std::string(text), full + "23:");
}

}  // namespace
