#include "shell/map_interaction.h"

// Not yet built
void MapContentClick() {}

// Not yet built
int HandlePlainKey(int) {
  return 0;
}
