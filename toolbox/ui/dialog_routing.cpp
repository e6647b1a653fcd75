#include "toolbox/ui/dialog_routing.h"

#include "platform/ui/message.h"
#include "toolbox/ui/dialog_event_step.h"

namespace {
DialogRouting g_noRouting;

// A loop that a dialog's input started (a held button, a list's thumb, a drag, a menu) is that
// dialog's: a message the dialog lets wait ends none of them, and a blocked order window's end.
bool RoutedLoopIdle() {
  if (g_dialogRouting->DialogStepIdle() != 0 && !SteppingDialogLetsMessageWait()) return true;
  return SteppingOrderWindowBlocked();
}
}  // namespace

DialogRouting* g_dialogRouting = &g_noRouting;

void InstallDialogRouting(DialogRouting* routing) {
  g_dialogRouting = routing ? routing : &g_noRouting;
  pf::SetLoopIdleHook(&RoutedLoopIdle);
}
