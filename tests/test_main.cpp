// The test programs' main: the program's display is installed as WinMain installs it, so that
// the rules draw, sound and ask through the program's presenter and host as they do in the game.
#include <gtest/gtest.h>

#include "shell/display_install.h"

int main(int argc, char** argv) {
  InstallProgramDisplay();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
