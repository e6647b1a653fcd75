// The Communications window of network play.
#pragma once

struct PortRecord;

// The Communications window's port (window kind 400), or null.
extern PortRecord* g_commsWindow;

// Opens the window with the received text as its first row (null: none), or brings it to the
// front when it is open (the text is then not added).
void ShowCommsWindow(const char* received);
// One mouse-down in the Communications window (the one in g_event).
void CommsWindowEvent();
// The recipient mask the ticked boxes give (0 when none is ticked).
unsigned CommsRecipientMask();
