#include "network/net_exchange.h"

#include "network/net_waits.h"

// Not yet built
int PullSession(NetPlayer*, int) {
  return NET_RESULT_CONNECTION_LOST;
}

// Not yet built
int ReceivePlayerOrders(NetPlayer*) {
  return 0;
}

// Not yet built
int SendOrdersToUmpire() {
  return 0;
}

// Not yet built
int SendSituationHeader(NetEndpoint*) {
  return NET_RESULT_CONNECTION_LOST;
}

// Not yet built
void CancelOrdersExchange() {}

// Not yet built
void CancelSituationUpdate() {}

// Not yet built
void ShowExchangeFailed(int, int) {}

// Not yet built
void ResetExchangeState() {}

// Not yet built
int RequestAndWait(NetEndpoint*, int, std::int32_t*) {
  return NET_RESULT_CONNECTION_LOST;
}

// Not yet built
int SendUnitBlocks(NetEndpoint*) {
  return NET_RESULT_CONNECTION_LOST;
}

// Not yet built
int SendArtilleryBlocks(NetEndpoint*) {
  return NET_RESULT_CONNECTION_LOST;
}

// Not yet built
int SendAirBlocks(NetEndpoint*) {
  return NET_RESULT_CONNECTION_LOST;
}

// Not yet built
int SendCompressedLists(NetEndpoint*, char) {
  return NET_RESULT_CONNECTION_LOST;
}

// Not yet built
int AppendUnitRecords(int, int, const std::uint8_t*) {
  return 0;
}

// Not yet built
int AppendArtilleryRecords(int, int, const std::uint8_t*) {
  return 0;
}

// Not yet built
int AppendAirSorties(int, int, const std::uint8_t*) {
  return 0;
}

// Not yet built
void ReadMapObjectsBlock(const std::uint8_t*, std::size_t) {}

// Not yet built
void ApplyLoadOperation() {}

// Not yet built
void ApplyTowOperation() {}

// Not yet built
void ForwardChat() {}

// Not yet built
int SendChatRecord(NetEndpoint*) {
  return 0;
}

// Not yet built
void ShowReceivedChat() {}

// Not yet built
void PlayNetworkSound(const char*) {}
