#include "gamedata/preferences.h"

// Not yet built: the full preferences record, its files and dialogs come with the preferences.
PrefsRecord g_prefs;
std::int16_t g_language = 1;
