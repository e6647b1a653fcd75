/*
 * Registers the wreck marker drawing routine in the shell's subsystem table.
 */
#include "combat/ui/combat_registration.h"

#include "combat/ui/wreck_markers.h"
#include "shell/window_table.h"

void RegisterCombatWindows() {
  Subsystems().drawWreckMarker = DrawWreckMarker;
}
