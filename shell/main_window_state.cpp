// The frame sizes LayoutMainWindow measures.
#include "shell/main_window.h"

int g_windowTopBorder = 0;
int g_windowSideBorder = 0;
int g_windowBottomBorder = 0;
