#include "network/ui/network_errors_window.h"

// Not yet built
void NetworkErrorsWindow(int, int) {}
