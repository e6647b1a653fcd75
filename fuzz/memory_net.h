// The connection library held in memory, for a target that feeds a peer's byte stream to the
// transport with no socket and no wait: one connection at a time, whose incoming bytes are what
// the target gives it and whose outgoing bytes are dropped. Linked in place of the platform's
// library (it defines every function of platform/net_socket.h), so the transport above it runs
// unchanged: its ring, its frame reassembly, its delivery and its closing of a connection that
// breaks the protocol.
#pragma once
#include <cstddef>
#include <cstdint>

namespace memory_net {

// Bytes the peer sends: the connection's next reads take them, in order.
void Arrive(const std::uint8_t* data, std::size_t size);
// The bytes that arrived and no read has taken yet.
std::size_t Unread();

}  // namespace memory_net
