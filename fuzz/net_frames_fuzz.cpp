// The frame reassembly of a connection: a byte stream from the peer, arriving in pieces of any
// size (from one byte up), is handed on as exactly the messages a reading of the whole stream
// finds, in order, up to the first frame that breaks the protocol, after which the connection
// takes nothing more. The first two bytes pick the piece sizes. The connection library is held
// in memory (memory_net.cpp): each piece is there for the transport's next idle pass to read,
// with no socket and no wait between.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz/memory_net.h"
#include "network/net_players.h"
#include "network/transport.h"

namespace {

std::vector<std::vector<std::uint8_t>> g_delivered;

void Record(const std::uint8_t* payload, std::uint32_t length) {
  g_delivered.emplace_back(payload, payload + length);
}

void Lost() {}

std::uint32_t BigEndian(const std::uint8_t* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
         p[3];
}

// The messages of the whole stream, read at once; *whole tells whether it ends with a complete
// frame that breaks no rule.
std::vector<std::vector<std::uint8_t>> Expected(const std::uint8_t* data, std::size_t size,
                                                bool* whole) {
  std::vector<std::vector<std::uint8_t>> messages;
  std::size_t at = 0;
  *whole = false;
  while (size - at >= 5) {
    const std::uint8_t tag = data[at];
    const std::uint32_t value = BigEndian(data + at + 1);
    if (tag == FRAME_CREDIT && value > std::uint32_t(NET_BUFFER_SIZE)) return messages;
    if (tag == FRAME_DATA) {
      if (value == 0 || value > NET_MAX_MESSAGE) return messages;
      if (size - at - 5 < value) return messages;
      messages.emplace_back(data + at + 5, data + at + 5 + value);
      at += 5 + value;
    } else {
      at += 5;
    }
  }
  *whole = at == size;
  return messages;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // One connection serves input after input while each leaves it between two frames; one left
  // inside a frame or closed for a broken rule is replaced by a new one.
  static bool open = false;
  // The last input's closed connection is held by nothing now: the target's loop lets it go.
  ReleaseClosedEndpoints();
  if (!open && !(open = OpenNetworkEndpoint(false, PackIPv4(127, 0, 0, 1), NET_DEFAULT_PORT,
                                            Record, Lost)))
    return 0;
  // The connection still open at the end of the run is closed before the transport's own
  // records go (they are made by the first opening, so this runs first).
  static const bool closesAtExit = std::atexit([] {
    CloseAllConnections();
    open = false;
  }) == 0;
  (void)closesAtExit;
  g_delivered.clear();
  const std::uint8_t* stream = data + 2;
  const std::size_t length = size - 2;
  constexpr std::size_t kLargest[8] = {1, 2, 3, 5, 8, 64, 4096, 1 << 20};
  const std::size_t largest = kLargest[data[0] & 7];
  std::uint32_t state = 0x9E3779B9u ^ (std::uint32_t(data[0]) << 8 | data[1]);
  std::size_t at = 0;
  while (at < length) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    const std::size_t piece = std::min(length - at, 1 + std::size_t(state % largest));
    memory_net::Arrive(stream + at, piece);
    at += piece;
    TransportIdle();
  }
  bool whole = false;
  const std::vector<std::vector<std::uint8_t>> expected = Expected(stream, length, &whole);
  // What the ring had no room for yet is taken in further passes.
  for (int pass = 0; pass < 200 && g_delivered.size() < expected.size(); ++pass) TransportIdle();
  if (g_delivered != expected) __builtin_trap();
  if (!whole || g_netPlayers == nullptr || !EndpointOpen(g_netPlayers->endpoint)) {
    CloseAllConnections();
    open = false;
  }
  return 0;
}
