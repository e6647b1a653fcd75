// Bridges lost in play.
#pragma once

struct BridgeRecord;

// Takes the bridge out of the list and frees it; what stood on it over water goes down with it:
// carriers and towers first set their loads down, then every unit left in the water is lost.
void DestroyBridge(BridgeRecord* bridge);
