// The pull of a situation or of orders over a connection, with the fuzz input as the peer's
// answers: this computer asks as the pull does, and at each step of its waits the peer sends the
// next message of the input (frames as in the message target); when the input runs out the wait
// is cancelled. The connection library is held in memory (memory_net.cpp): what the peer sends
// is there for the transport's next read, with no socket and no wait between. The first byte picks whether this computer joined (the situation or the orders
// pulled from its host) or hosts (one player's orders or everyone's collected and merged into
// the game), the game kind and the peer's force. Two small forces stand on a small map, their
// units' ids 1 .. 8. Whatever arrives, the game's lists end as pointers again and hold nothing
// read past a block, and every unit's item name ends within its field.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_files.h"
#include "fuzz/fuzz_forces.h"
#include "fuzz/memory_net.h"
#include "gamedata/combat_presenter.h"
#include "gamedata/game_globals.h"
#include "gamedata/record_lists.h"
#include "gamedata/reference_fixups.h"
#include "gamedata/saved_games.h"
#include "gamedata/situation_header.h"
#include "gamedata/terrain_grid.h"
#include "gamedata/unit_life.h"
#include "gamedata/unit_types.h"
#include "gamedata/units.h"
#include "network/deferred_messages.h"
#include "network/net_blocks.h"
#include "network/net_exchange.h"
#include "network/net_messages.h"
#include "network/net_players.h"
#include "network/net_state.h"
#include "network/situation_lists.h"
#include "network/transport.h"
#include "platform/files.h"
#include "toolbox/resources.h"

namespace {

// The peer: at each step of a wait it sends the next message of the input, as a data frame in
// one piece; past the last one the wait is cancelled.
class Feeder : public NullCombatHost {
 public:
  bool ServeNetworkWaitEvent() override {
    if (next < messages.size()) {
      const std::vector<std::uint8_t>& m = messages[next++];
      const std::uint32_t length = std::uint32_t(m.size());
      const std::uint8_t head[5] = {FRAME_DATA, std::uint8_t(length >> 24),
                                    std::uint8_t(length >> 16), std::uint8_t(length >> 8),
                                    std::uint8_t(length)};
      memory_net::Arrive(head, sizeof head);
      memory_net::Arrive(m.data(), length);
    } else {
      g_netCancel = 1;
    }
    return true;
  }
  std::vector<std::vector<std::uint8_t>> messages;
  std::size_t next = 0;
};

constexpr int kColumns = 40, kRows = 30, kCellSize = 50;

using fuzz_forces::MakeForces;

void FreeGame() {
  ClearSituationLists(0);
  FreeIncomingLists();
  for (int f = 0; f < FORCE_SLOTS; ++f) FreeForceLists(f);
  FreeRecordList(g_missilesInFlight);
  FreeRecordList(g_trps);
  ForgetLinkKeys();
  g_refState = REFS_POINTERS;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Feeder feeder;
  static std::vector<TerrainCell> grid(std::size_t(kColumns + 1) * (kRows + 1));
  static const bool ready = [] {
    std::string error;
    if (!OpenProgramModule(&error, KORVAN_PROGRAM_MODULE)) __builtin_trap();
    LoadUnitTypes();
    LoadWeaponTables();
    ResetForces();
    // The host keeps its situation file beside the program: the run's folder stands in.
    pf::SetProgramPath(pf::GamePath(TheFuzzFolder().Path() + "/korvan4"));
    g_combatHost = &feeder;
    return true;
  }();
  (void)ready;
  if (size < 1) return 0;

  feeder.messages.clear();
  feeder.next = 0;
  for (std::size_t at = 1; size - at >= 5;) {
    const std::uint8_t tag = data[at];
    const std::uint32_t length = (std::uint32_t(data[at + 1]) << 24) |
                                 (std::uint32_t(data[at + 2]) << 16) |
                                 (std::uint32_t(data[at + 3]) << 8) | data[at + 4];
    at += 5;
    if (tag != FRAME_DATA) continue;
    if (length == 0 || length > size - at) break;
    feeder.messages.emplace_back(data + at, data + at + length);
    at += length;
  }

  const bool client = (data[0] & 0x80) != 0;
  const int kind = (data[0] & 0x01) ? 2 : 1;
  const bool onlyOne = (data[0] & 0x20) != 0;
  const std::uint8_t peerForce = (data[0] & 0x10) ? FORCE_RED : FORCE_BLUE;
  g_gameMode = (data[0] & 0x40) ? MODE_NETWORK | MODE_TWO_PLAYER_NETWORK
                                : MODE_NETWORK | MODE_TEAMS_NETWORK;
  g_terrainGrid = grid.data();
  g_mapColumns = kColumns;
  g_mapRows = kRows;
  g_cellSize = kCellSize;
  g_mapInnerRect = ShortRect{10, 10, kRows * kCellSize - 10, kColumns * kCellSize - 10};
  g_refState = REFS_POINTERS;
  MakeForces();

  // The last input's closed connection is held by nothing now: the target's loop lets it go.
  ReleaseClosedEndpoints();
  if (OpenNetworkEndpoint(false, PackIPv4(127, 0, 0, 1), NET_DEFAULT_PORT, NetReceiveMessage,
                          NetConnectionLost)) {
    NetEndpoint* endpoint = g_netPlayers->endpoint;
    g_netCancel = 0;
    if (client) {
      g_isClient = 1;
      g_isHost = 0;
      g_ownForce = FORCE_BLUE + FORCE_RED - peerForce;
      g_ownPin = std::uint8_t(g_ownForce);
      endpoint->admission = NetAdmission::kAnyone;
      (void)PullSession(g_netPlayers, kind);
    } else {
      // The player holds the link; the host's own record keeps it too, standing in for the
      // listening endpoint that keeps a host's transport running.
      g_isClient = 0;
      g_isHost = 1;
      g_ownForce = 0;
      g_ownPin = 0;
      endpoint->admission = NetAdmission::kPlayer;
      auto* peer = new NetPlayer{};
      peer->endpoint = endpoint;
      peer->pin = peerForce;
      peer->force = peerForce;
      g_netPlayers->next = peer;
      peer->prev = g_netPlayers;
      (void)ReceivePlayerOrders(onlyOne ? peer : nullptr);
    }
    if (g_refState != REFS_POINTERS) __builtin_trap();
    // The item windows take a unit's name up to its end, which must lie in its field.
    for (const ForceRecord& force : g_forces) {
      for (const UnitRecord* list : {force.units, force.receivedUnits}) {
        for (const UnitRecord* u = list; u != nullptr; u = u->next)
          if (strnlen(u->itemName, sizeof u->itemName) == sizeof u->itemName) __builtin_trap();
      }
    }
    g_netCancel = 0;
    CloseAllConnections();
  }
  FreeGame();
  g_terrainGrid = nullptr;
  g_isClient = 0;
  g_isHost = 0;
  g_ownForce = 0;
  g_ownPin = 0;
  g_pendingMessageType = 0;
  TheFuzzFolder().Empty();
  return 0;
}
