/*
 * Connects the set-up code to the shell: two menus get their handlers, and three function pointers
 * in the shared table let the shell call set-up code.
 */
#include "setup/ui/setup_registration.h"

#include "setup/ui/deployment_areas.h"
#include "setup/ui/on_map_setup.h"
#include "setup/ui/options_menu.h"
#include "shell/window_table.h"
#include "toolbox/ui/menus.h"

void RegisterSetupWindows() {
  RegisterMenu(MENU_OPTIONS, HandleOptionsMenu);
  RegisterMenu(MENU_HELP, OpenHelpItem);

  SubsystemCalls& calls = Subsystems();
  calls.showAboutScenario = ShowAboutScenarioWindow;
  calls.frameDeploymentAreas = FrameDeploymentAreas;
  calls.deploymentWindowUnitAtCursor = DeploymentWindowUnitAtCursor;
}
