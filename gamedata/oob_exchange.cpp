#include "gamedata/oob_exchange.h"

// Not yet built
int ExportOrderOfBattle() {
  return 1;
}

// Not yet built
void ImportOrderOfBattle() {}
