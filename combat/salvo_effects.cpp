#include "combat/salvo_effects.h"

// Not yet built
void ApplySalvoEffects(ArtilleryRecord*, int, int) {}
