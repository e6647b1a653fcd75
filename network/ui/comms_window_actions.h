// What the dialogs ask of the Communications window: redraw, close and send its line.
#pragma once

struct DialogItem;

// The window's list item; cleared when the window is closed from its close box.
extern DialogItem* g_commsListItem;
// Redraws the Communications window when it is open.
void RedrawCommsWindow();
// Closes the Communications window.
void CloseCommsWindow();
// Sends the message line to the chosen players and empties it.
void SendChatFromWindow();
