#include "combat/sop_reactions.h"

// Not yet built
void PopSmoke(UnitRecord*) {}

// Not yet built
void RunSopReactions() {}
