#include "gamedata/window_positions.h"

namespace {
PackedPoint s_floatingWindowPos{50, 25};
}  // namespace

// Not yet built: kept here until the preferences record holds the field.
void KeepFloatingWindowPos(PackedPoint topLeft) {
  s_floatingWindowPos = topLeft;
}

PackedPoint FloatingWindowPos() {
  return s_floatingWindowPos;
}
