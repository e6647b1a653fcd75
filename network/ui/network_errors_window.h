// The list of players dropped during a data flow.
#pragma once

// Shows the Network Errors list with its explanation text; with seconds above 0 it closes by
// itself after that many seconds. Nothing happens when the list is empty.
void NetworkErrorsWindow(int seconds, int textId);
