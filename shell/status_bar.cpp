#include "shell/status_bar.h"

// Not yet built
void DrawStatusBar() {}
