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
  g_reportWindowHeight = 0;
}

void KeepFloatingWindowPos(PackedPoint topLeft) {
  g_prefs.floatingWindowPos = topLeft;
}

PackedPoint FloatingWindowPos() {
  return g_prefs.floatingWindowPos;
}
