#include "network/net_players.h"

NetPlayer* g_netPlayers = nullptr;
NetPlayer* g_pendingPlayers = nullptr;
NetPlayer* g_playerNodePool = nullptr;
uint16_t g_settingsSerial = 0;

void AdvanceSettingsSerial() {
  ++g_settingsSerial;
  if (g_settingsSerial == 0) g_settingsSerial = 1;
}
