#include "gamedata/removal_lists.h"

#include "gamedata/record_lists.h"
#include "gamedata/units.h"

// Not yet built
void ApplyRemovalList(int) {}

void FreeRemovalList(int force) {
  if (force < 0 || force >= FORCE_SLOTS) return;
  FreeRecordList(g_forces[force].removals);
}
