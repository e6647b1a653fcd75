#include "combat/smoke_clouds.h"

// Not yet built
void AddSmokeCloud(const SalvoDescription&, int, UnitRecord*) {}

// Not yet built
void HideUnitsInSmoke(const ShortRect&) {}
