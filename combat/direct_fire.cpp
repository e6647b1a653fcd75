#include "combat/direct_fire.h"

// Not yet built
void RunFireSegment() {}
