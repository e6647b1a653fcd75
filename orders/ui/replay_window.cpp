#include "orders/ui/replay_window.h"

PortRecord* g_replayWindow = nullptr;  // Not yet built: the window comes with the orders phase.

// Not yet built
void HandleReplayWindowClick() {}

// Not yet built
void RedrawReplayWindow() {}

// Not yet built
void CloseReplayWindow() {}

// Not yet built
void StartGameReplay() {}
