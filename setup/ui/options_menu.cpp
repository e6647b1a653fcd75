#include "setup/ui/options_menu.h"

// Not yet built
void HandleOptionsMenu(int) {}

// Not yet built
void OpenHelpItem(int) {}

// Not yet built
void ShowAboutScenarioWindow() {}
