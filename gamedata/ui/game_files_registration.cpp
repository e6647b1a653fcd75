/*
 * Connects the shell to the File menu's game-file commands by storing each command's address in
 * the call table the shell keeps.
 */
#include "gamedata/ui/game_files_registration.h"

#include "gamedata/ui/oob_exchange_commands.h"
#include "gamedata/ui/pbm_orders_commands.h"
#include "gamedata/ui/preferences_dialogs.h"
#include "gamedata/ui/save_prompts.h"
#include "gamedata/ui/scenario_loading.h"
#include "shell/window_table.h"

void RegisterGameFileWindows() {
  // Bound by reference, so the assignments reach the shell's own table instead of a local copy.
  SubsystemCalls& calls = Subsystems();
  calls.confirmQuitOrNewGame = ConfirmQuitOrNewGame;
  calls.askSaveBeforeQuit = AskSaveBeforeQuit;
  calls.preferencesDialog = PreferencesDialog;
  calls.sendPbmOrders = SendPbmOrders;
  calls.receivePbmOrders = ReceivePbmOrders;
  calls.importOrderOfBattle = ImportOrderOfBattle;
  calls.exportOrderOfBattle = ExportOrderOfBattle;
  calls.loadScenario = LoadScenario;
}
