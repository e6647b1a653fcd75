/*
 * Ties the Network menu, the Communications window and three subsystem calls to the functions that
 * serve them.
 */
#include "network/ui/network_registration.h"

#include "network/net_state.h"
#include "network/ui/begin_combat_dialog.h"
#include "network/ui/comms_window.h"
#include "network/ui/comms_window_actions.h"
#include "network/ui/network_dialogs.h"
#include "shell/window_table.h"
#include "toolbox/ui/menus.h"

void RegisterNetworkWindows() {
  RegisterMenu(MENU_NETWORK, NetworkMenuCommand);

  WindowHandlers comms;
  // A function and not a stored pointer, so that each call sees the current value of
  // g_commsWindow.
  comms.port = [] { return g_commsWindow; };
  comms.press = CommsWindowEvent;
  comms.close = CloseCommsWindow;
  comms.redraw = RedrawCommsWindow;
  RegisterWindow(WindowId::kComms, comms);

  SubsystemCalls& calls = Subsystems();
  calls.beginCombatOptionsDialog = BeginCombatOptionsDialog;
  calls.forgetCommsList = [] { g_commsListItem = nullptr; };
  calls.sendChatFromWindow = SendChatFromWindow;
}
