#include "network/ui/network_tools.h"

// Not yet built
int UnitAdminWindow(int, int) {
  return 0;
}

// Not yet built
int ArtilleryAdminWindow(int, int) {
  return 0;
}

// Not yet built
int AirAdminWindow(int, int) {
  return 0;
}

// Not yet built
void TransferPlayerDialog(int) {}

// Not yet built
int NetworkStatusWindow() {
  return 0;
}

// Not yet built
void MoreNetworkToolsDialog() {}

// Not yet built
void SendSoundWindow() {}
