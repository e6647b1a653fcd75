// Clicks and plain keys on the map window.
#pragma once

// A click in the map window's content.
void MapContentClick();
// A key without Control in the map window; 1 when it was used.
int HandlePlainKey(int character);
