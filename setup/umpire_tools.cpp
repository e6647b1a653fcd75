#include "setup/umpire_tools.h"

// Not yet built: the umpire tools.
int SetUmpireTools(int) {
  return 0;
}
