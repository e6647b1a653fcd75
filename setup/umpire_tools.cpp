#include "setup/umpire_tools.h"

std::int16_t g_umpireToolsOn = 0;

// Not yet built: the umpire tools.
int SetUmpireTools(int) {
  return 0;
}
