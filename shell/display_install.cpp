#include "shell/display_install.h"

#include "combat/ui/program_presenter.h"
#include "shell/dialog_routing.h"

void InstallProgramDisplay() {
  InstallProgramPresenter();
  InstallGameDialogRouting();
}
