#include "combat/bridges.h"

// Not yet built
void DestroyBridge(BridgeRecord*) {}
