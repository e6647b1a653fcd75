// The display's composition root: the one file of the shell that knows every subsystem's ui/, to
// install each one's part. Everything else of the shell reaches them through the window table.
#include "shell/display_install.h"

#include "combat/ui/combat_registration.h"
#include "combat/ui/program_presenter.h"
#include "gamedata/ui/game_files_registration.h"
#include "network/ui/network_registration.h"
#include "orders/ui/orders_registration.h"
#include "reports/ui/reports_registration.h"
#include "setup/ui/setup_registration.h"
#include "shell/dialog_routing.h"

void InstallProgramDisplay() {
  InstallProgramPresenter();
  InstallGameDialogRouting();
  RegisterGameFileWindows();
  RegisterCombatWindows();
  RegisterOrdersWindows();
  RegisterSetupWindows();
  RegisterReportsWindows();
  RegisterNetworkWindows();
}
