/*
 * Puts the window positions held in g_prefs back to the values a fresh PrefsRecord carries, either
 * all together or one by one where a stored corner lies off the usable screen. The floating
 * window's position is also kept and read here, while the window heights live in plain globals
 * outside the preferences.
 */
#include "gamedata/window_positions.h"

#include "gamedata/preferences.h"

int16_t g_reportWindowHeight = 0;
int16_t g_statusWindowHeight = 0;
int16_t g_artilleryWindowHeight = 0;
int16_t g_airWindowHeight = 0;

void ResetWindowPositions() {
  const PrefsRecord defaults;
  PrefsRecord& p = g_prefs;
  p.infoWindowPos = defaults.infoWindowPos;
  p.supportWindowPos = defaults.supportWindowPos;
  p.deploymentWindowPos = defaults.deploymentWindowPos;
  p.dialogWindowPos = defaults.dialogWindowPos;
  p.adminWindowPos = defaults.adminWindowPos;
  p.situationMapPos = defaults.situationMapPos;
  p.dataBaseWindowPos = defaults.dataBaseWindowPos;
  p.spareWindowPos = defaults.spareWindowPos;
  p.floatingWindowPos = defaults.floatingWindowPos;
  for (int f = 1; f < PREFS_FORCE_SLOTS; ++f) p.oobWindowPos[f] = defaults.oobWindowPos[f];
  // The heights of the status, artillery and air windows keep their values.
  g_reportWindowHeight = 0;
}

void KeepWindowPositionsOnScreen(const ShortRect& screen) {
  // Enough of a window's title bar to take hold of it.
  constexpr int kGrabWidth = 60;
  constexpr int kGrabHeight = 20;
  const PrefsRecord defaults;
  PrefsRecord& p = g_prefs;
  const auto keep = [&](PackedPoint& at, const PackedPoint& fallback) {
    // On a screen with left 0 and right 800, h may run from 0 to 740; 741 fails.
    const bool seen = at.h >= screen.left && at.h <= screen.right - kGrabWidth &&
                      at.v >= screen.top && at.v <= screen.bottom - kGrabHeight;
    // Both coordinates are replaced together, even when just one is out of range.
    if (!seen) at = fallback;
  };
  keep(p.infoWindowPos, defaults.infoWindowPos);
  keep(p.supportWindowPos, defaults.supportWindowPos);
  keep(p.deploymentWindowPos, defaults.deploymentWindowPos);
  keep(p.dialogWindowPos, defaults.dialogWindowPos);
  keep(p.adminWindowPos, defaults.adminWindowPos);
  keep(p.situationMapPos, defaults.situationMapPos);
  keep(p.dataBaseWindowPos, defaults.dataBaseWindowPos);
  keep(p.spareWindowPos, defaults.spareWindowPos);
  keep(p.floatingWindowPos, defaults.floatingWindowPos);
  // Index 0 belongs to no window.
  for (int f = 1; f < PREFS_FORCE_SLOTS; ++f) keep(p.oobWindowPos[f], defaults.oobWindowPos[f]);
}

void KeepFloatingWindowPos(PackedPoint topLeft) {
  g_prefs.floatingWindowPos = topLeft;
}

PackedPoint FloatingWindowPos() {
  return g_prefs.floatingWindowPos;
}
