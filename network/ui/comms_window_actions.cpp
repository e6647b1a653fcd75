#include "network/ui/comms_window_actions.h"

DialogItem* g_commsListItem = nullptr;

// Not yet built: the Communications window.
void RedrawCommsWindow() {}

// Not yet built: the Communications window.
void CloseCommsWindow() {}

// Not yet built: chat.
void SendChatFromWindow() {}
