#include "network/ui/unit_pin_dialog.h"

// Not yet built
void UnitPinDialog(UnitRecord*) {}
