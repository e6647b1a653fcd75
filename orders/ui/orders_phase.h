// The orders phase and the replay phase as the main loop runs them: their event loops, and the
// Orders menu and the replay window they serve.
#pragma once

// One orders phase: runs its event loop until Begin Combat, a new game or a quit ends it.
void RunOrdersPhase();
// Replaces the orders phase while a replay runs.
void RunReplayPhase();
// The orders and replay loops' handling of one event: fetched and handed to the dispatch (with
// supportMarkers an Alt-click opens the support marker under it); the wheel scrolls the map.
// The event's code.
int ServeOrdersLoopEvent(int supportMarkers);
// A pending request of the Orders menu opens the Artillery or Air Support window (again while
// it asks to be reopened); the request is then cleared.
void ServeSupportWindowRequest();
// The cursor read-out (F9) of the map point under the mouse when it moved.
void ShowOrdersLoopReadout();
// The Orders menu (item 1-based).
void HandleOrdersMenu(int item);
