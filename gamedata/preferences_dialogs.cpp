#include "gamedata/preferences_dialogs.h"

// Not yet built
int PreferencesDialog() {
  return 0;
}
