// The network transport: polling the connection and the messages deferred to the poll loops.
#pragma once
#include <cstdint>

// Type of a received message whose handling waits for a poll loop; 0 when none. 70 is chat.
extern std::uint8_t g_pendingMessageType;
constexpr std::uint8_t MESSAGE_CHAT = 70;

// Gives the transport its time: reads, parses and sends what is pending.
void TransportIdle();
// Serves the deferred message and clears g_pendingMessageType.
int HandlePendingMessage();

// Non-zero on a computer that joined a network game (not the host).
extern std::int16_t g_isClient;
