#include "combat/obstacles.h"

// Not yet built
void DeployBridge(UnitRecord*, PackedPoint) {}

// Not yet built
void RecoverBridge(UnitRecord*, PackedPoint) {}

// Not yet built
void StartBreaching(UnitRecord*, PackedPoint) {}
