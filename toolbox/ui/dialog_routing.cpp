#include "toolbox/ui/dialog_routing.h"

namespace {
DialogRouting g_noRouting;
}  // namespace

DialogRouting* g_dialogRouting = &g_noRouting;

void InstallDialogRouting(DialogRouting* routing) {
  g_dialogRouting = routing ? routing : &g_noRouting;
}
