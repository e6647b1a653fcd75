#include "orders/ui/orders_menu_commands.h"

// Not yet built
void DuplicateUnits() {}

// Not yet built
void CopyCommand(int, int) {}

// Not yet built
void PasteCommand(int, int) {}

// Not yet built
void SetEngagementRangeCommand(int) {}
