// korvanmap: the terrain map editor of korvan4.
#include <cstdio>
#include <string>

#include "apps/korvanmap/dialog_routing.h"
#include "mapeditor/map_tool_shell.h"
#include "platform/files.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/sdl2/sdl2_platform.h"
#include "toolbox/resources.h"

int main() {
  InstallMapToolDialogRouting();
  std::string error;
  pf::PlatformOptions options;
  options.title = "korvanmap";
  if (!pf::StartPlatform(options, &error)) {
    std::fprintf(stderr, "korvanmap: %s\n", error.c_str());
    return 1;
  }
  // Everything the editor shows and plays comes from its module; without it nothing can start.
  const std::string module = maptool::MapToolProgramFolder() + maptool::MAP_TOOL_MODULE_NAME;
  if (!OpenProgramModule(&error, pf::HostPath(module))) {
    pf::ShowFatalMessage("korvanmap", "cannot read the resource module " +
                                          pf::HostPath(module) + ": " + error);
    pf::StopPlatform();
    return 1;
  }
  const int result = maptool::MapToolMain();
  CloseProgramModule();
  pf::StopPlatform();
  return result;
}
