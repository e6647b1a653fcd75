#include "toolbox/ui/dialog_routing.h"

#include "platform/ui/message.h"

namespace {
DialogRouting g_noRouting;

bool RoutedLoopIdle() {
  return g_dialogRouting->DialogStepIdle() != 0;
}
}  // namespace

DialogRouting* g_dialogRouting = &g_noRouting;

void InstallDialogRouting(DialogRouting* routing) {
  g_dialogRouting = routing ? routing : &g_noRouting;
  pf::SetLoopIdleHook(&RoutedLoopIdle);
}
