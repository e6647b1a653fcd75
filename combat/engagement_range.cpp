#include "combat/engagement_range.h"

// Not yet built
void SetEngagementRange(UnitRecord*, double, int) {}
