#include "shell/display_install.h"

#include "combat/ui/program_presenter.h"

void InstallProgramDisplay() {
  InstallProgramPresenter();
}
