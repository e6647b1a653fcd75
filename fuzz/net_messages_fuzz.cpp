// Network frames as a peer may send them: the first byte picks which connection they come on (a
// connection in its handshake, a joined player, the host) and whether this computer joined; the
// rest is cut into frames whose messages go to the receiver. Whatever arrives is checked before
// use: a message is taken, dropped or refused, never read beyond its end.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "gamedata/game_globals.h"
#include "network/net_messages.h"
#include "network/net_players.h"
#include "network/transport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  NetEndpoint endpoint;
  const NetAdmission kinds[] = {NetAdmission::kPending, NetAdmission::kIdentifying,
                                NetAdmission::kJoining, NetAdmission::kPlayer,
                                NetAdmission::kAnyone};
  endpoint.admission = kinds[data[0] % 5];
  g_isClient = (data[0] & 0x80) ? 1 : 0;
  g_gameMode = (data[0] & 0x40) ? MODE_NETWORK | MODE_TWO_PLAYER_NETWORK
                                : MODE_NETWORK | MODE_TEAMS_NETWORK;
  std::size_t at = 1;
  while (size - at >= 5) {
    const std::uint8_t tag = data[at];
    const std::uint32_t length = (std::uint32_t(data[at + 1]) << 24) |
                                 (std::uint32_t(data[at + 2]) << 16) |
                                 (std::uint32_t(data[at + 3]) << 8) | data[at + 4];
    at += 5;
    if (tag != FRAME_DATA) continue;
    if (length == 0 || length > size - at) break;
    // The payload in a buffer of its own size, so that a read past its end is seen.
    std::vector<std::uint8_t> payload(data + at, data + at + length);
    at += length;
    g_currentEndpoint = &endpoint;
    NetReceiveMessage(payload.data(), length);
    if (endpoint.violated) break;
    g_pendingMessageType = 0;
  }
  g_currentEndpoint = nullptr;
  g_pendingMessageType = 0;
  g_isClient = 0;
  return 0;
}
