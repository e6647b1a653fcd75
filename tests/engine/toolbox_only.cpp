// Linked with the toolbox's display part whole, the engine and the platform, and nothing of the
// game's display: the toolbox must call nothing above it. Draws into an offscreen port on the
// headless backend, and asks the routing nobody installed, to show that it also runs.
#include <cstdio>

#include "toolbox/colors.h"
#include "toolbox/ui/dialog_routing.h"
#include "toolbox/ui/port_drawing.h"
#include "toolbox/ui/ports.h"

int main() {
  PortRecord* port = nullptr;
  if (NewOffscreen(&port, 32, {0, 0, 20, 20}) != 0 || !port) {
    std::printf("no offscreen port\n");
    return 1;
  }
  PortRecord* saved = SetCurrentPort(port);
  FillRectColor({0, 0, 20, 20}, g_black);
  SetCurrentPort(saved);
  DisposeOffscreen(port);
  int code = 1;
  bool routed = g_dialogRouting->DialogStepUpdateWindow(nullptr, &code);
  if (routed || code != 0 || g_dialogRouting->DialogStepIdle() != 0) {
    std::printf("the routing nobody installed routed an event\n");
    return 1;
  }
  std::printf("toolbox ran without the game\n");
  return 0;
}
