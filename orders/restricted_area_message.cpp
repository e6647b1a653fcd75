#include "orders/restricted_area_message.h"

// Not yet built
void ShowRestrictedAreaMessage(const RestrictedArea*) {}
