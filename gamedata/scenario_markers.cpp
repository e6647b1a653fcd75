/*
 * Gives the shared marker-conversion flag its single definition, starting at zero, nothing
 * pending.
 */
#include "gamedata/scenario_markers.h"

int g_markersToConvert = 0;
