#include "orders/ui/support_windows.h"

#include "orders/ui/orders_windows.h"

int g_supportWindowRequest = 0;

// Not yet built
int RunArtillerySupportWindow(int) {
  return 0;
}

// Not yet built
int RunAirSupportWindow(int) {
  return 0;
}

// Not yet built
int OpenSupportWindowAtCursor() {
  return 0;
}
