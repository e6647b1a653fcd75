#include "combat/sop_reactions.h"

// Not yet built
void RunSopReactions() {}
