#include "setup/ui/options_menu.h"

// Not yet built
void HandleOptionsMenu(int) {}
