// What the dialogs ask of the Communications window: redraw, close, send its line, add a line.
#pragma once

struct DialogItem;

// The window's list item; cleared when the window is closed from its close box (the close sound
// has then been played already).
extern DialogItem* g_commsListItem;
// Redraws the Communications window when it is open.
void RedrawCommsWindow();
// Closes the Communications window.
void CloseCommsWindow();
// Sends the message line to the chosen players and empties it.
void SendChatFromWindow();
// Appends a row to the open window's list, scrolling it once the rows no longer fit, and draws
// the list.
void AppendCommsRow(const char* text);
// A received chat line meant for this seat: appended, the chat sound, the window to the front.
void ShowChatLine(const char* text);
