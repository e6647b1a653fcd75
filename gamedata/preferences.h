// The player's preferences: the record kept between runs and the settings taken from it.
#pragma once
#include <cstdint>

#include "toolbox/geometry.h"

struct PrefsRecord {
  // When 0 the bugle call is replaced by the plain alert.
  std::int16_t bugleAlert = 1;
  // Unit symbols: style 0..1 and size mode; the colour variant 0..2 of force f at index f.
  std::int16_t symbolStyle = 1;
  std::int16_t symbolSizeMode = 2;
  std::uint8_t colourVariant[9] = {};
  // The Situation Map window's top-left while it is closed.
  PackedPoint situationMapPos = {50, 25};
};

extern PrefsRecord g_prefs;
// 1 English, 2 French.
extern std::int16_t g_language;
