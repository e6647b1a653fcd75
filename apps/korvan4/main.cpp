// The game program: starts the platform (a real window, or headless with KORVAN_HEADLESS=1),
// reads the program's resource module beside the executable and runs the game.
#include <cstdio>
#include <string>

#include "platform/ui/msgbox.h"
#include "platform/ui/sdl2/sdl2_platform.h"
#include "shell/startup.h"
#include "toolbox/resources.h"

int main() {
  std::string error;
  pf::PlatformOptions options;
  options.title = "korvan4";
  if (!pf::StartPlatform(options, &error)) {
    std::fprintf(stderr, "korvan4: %s\n", error.c_str());
    return 1;
  }
  if (!OpenProgramModule(&error)) {
    pf::ShowFatalMessage("korvan4", std::string("cannot read the resource module ") +
                                        kProgramModuleName + ": " + error);
    pf::StopPlatform();
    return 1;
  }
  const int result = WinMain(nullptr, nullptr, "", 0);
  CloseProgramModule();
  pf::StopPlatform();
  return result;
}
