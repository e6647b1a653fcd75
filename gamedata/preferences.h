// The player's preferences: the record kept between runs and the settings taken from it.
#pragma once
#include <cstdint>

struct PrefsRecord {
  // When 0 the bugle call is replaced by the plain alert.
  std::int16_t bugleAlert = 1;
};

extern PrefsRecord g_prefs;
// 1 English, 2 French.
extern std::int16_t g_language;
