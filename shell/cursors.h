// The mouse cursor the game sets: the program's own cursors and the system's.
#pragma once

// System cursors.
constexpr int CURSOR_ARROW = 32512;
constexpr int CURSOR_WAIT = 32514;
// The program's own cursors.
constexpr int CURSOR_HAND = 11775;  // hand scrolling: the map follows the hand
constexpr int CURSOR_LOS_CLEAR = 11776;
constexpr int CURSOR_LOS_BLOCKED = 11777;
constexpr int CURSOR_LOS_BEYOND = 11778;
constexpr int CURSOR_PLACE = 11779;
// The picking cross: where works are placed and targets set on the map.
constexpr int CURSOR_PICK = 11780;
constexpr int CURSOR_WAIT_FOR_USER = 16403;

// 1 for the ids of the program's own cursors.
int IsProgramCursor(int id);
// Sets the cursor: the program's own ids from its resources (a picture over its mask), any
// other id a system cursor (32514 the wait cursor, anything else the arrow). The cursor is kept
// in g_customCursor so that windows show it again on mouse moves.
void SetCursorShape(int id);
