#include "network/transport.h"

std::uint8_t g_pendingMessageType = 0;

// Not yet built: the transport.
void TransportIdle() {}

// Not yet built: serving messages; the deferred message is dropped.
int HandlePendingMessage() {
  g_pendingMessageType = 0;
  return 0;
}
