// The program version and the per-game preferences stand apart from the situation header's
// reader and writer: the preference file uses both, and a program that reads its preferences
// (the map editor) then links none of the game's records.
#include "gamedata/situation_header.h"

int16_t g_programVersion = PROGRAM_VERSION;
PerGamePrefs g_perGamePrefs = {};
