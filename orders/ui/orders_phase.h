// The orders phase and the replay phase as the main loop runs them: their event loops, and the
// Orders menu and the replay window they serve.
#pragma once

// One orders phase: runs its event loop until Begin Combat, a new game or a quit ends it.
void RunOrdersPhase();
// Replaces the orders phase while a replay runs.
void RunReplayPhase();
// The Orders menu (item 1-based).
void HandleOrdersMenu(int item);
