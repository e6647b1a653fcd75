// The network's deferred messages served as the game serves them outside a wait: chat, a sound
// to play, a unit loaded, unloaded, towed or released, changed preferences. The first byte picks
// whether this computer hosts or joined, the force of the peer, the game kind and whether the
// chat window is open; the rest is cut into frames as in the message target, each message taken
// (or refused) and then served. Two small forces of carriers, squads, trucks and guns stand
// ready, their ids 1 .. 8, so that the unit operations find units to move.
#include <sys/stat.h>

#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_files.h"
#include "fuzz/fuzz_forces.h"
#include "gamedata/combat_presenter.h"
#include "gamedata/game_globals.h"
#include "gamedata/preferences.h"
#include "gamedata/saved_games.h"
#include "gamedata/situation_header.h"
#include "gamedata/unit_life.h"
#include "gamedata/unit_types.h"
#include "gamedata/units.h"
#include "network/deferred_messages.h"
#include "network/net_messages.h"
#include "network/net_players.h"
#include "network/transport.h"
#include "platform/files.h"
#include "toolbox/resources.h"

namespace {

// A display that has the chat window open or not, and whose sounds end at once.
class FuzzPresenter : public CombatPresenter {
 public:
  bool CommsWindowOpen() override { return commsOpen; }
  bool StartSoundFile(const char*) override { return true; }
  bool commsOpen = false;
};


using fuzz_forces::MakeForces;

// The units go with their artillery records (the guns have one each), so that an input leaves
// nothing behind it.
void FreeForces() {
  for (int f = 0; f < FORCE_SLOTS; ++f) FreeForceLists(f);
}

bool Served(std::uint8_t type) {
  return type == NET_MSG_CHAT || type == NET_MSG_PLAY_SOUND || type == NET_MSG_UNIT_OPERATION ||
         type == NET_MSG_PREFS_CHANGED || type == NET_MSG_PREFS;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static FuzzPresenter presenter;
  static const bool ready = [] {
    std::string error;
    if (!OpenProgramModule(&error, KORVAN_PROGRAM_MODULE)) __builtin_trap();
    LoadUnitTypes();
    LoadWeaponTables();
    ResetForces();
    // A sound the peer may name, in the sounds folder beside the program.
    FuzzFolder& folder = TheFuzzFolder();
    pf::SetProgramPath(pf::GamePath(folder.Path() + "/korvan4"));
    const std::string sounds = folder.Path() + "/zSounds";
    ::mkdir(sounds.c_str(), 0700);
    if (std::FILE* f = std::fopen((sounds + "/Drum Roll.wav").c_str(), "wb")) std::fclose(f);
    g_combatPresenter = &presenter;
    return true;
  }();
  (void)ready;
  if (size < 1) return 0;

  const bool client = (data[0] & 0x80) != 0;
  const std::uint8_t peerForce = (data[0] & 0x10) ? FORCE_RED : FORCE_BLUE;
  presenter.commsOpen = (data[0] & 0x20) != 0;
  g_isClient = client ? 1 : 0;
  g_gameMode = (data[0] & 0x40) ? MODE_NETWORK | MODE_TWO_PLAYER_NETWORK
                                : MODE_NETWORK | MODE_TEAMS_NETWORK;
  g_netState = NET_STATE_CONNECTED;
  const PerGamePrefs savedGamePrefs = g_perGamePrefs;
  const PrefsRecord savedPrefs = g_prefs;
  MakeForces();

  // This computer's record first, then the peer: the host when this computer joined, a player
  // of the force picked when it hosts.
  NetEndpoint endpoint;
  endpoint.admission = client ? NetAdmission::kAnyone : NetAdmission::kPlayer;
  NetPlayer own;
  NetPlayer peer;
  own.pin = client ? std::uint8_t(peerForce == FORCE_BLUE ? 2 : 1) : 0;
  own.force = client ? std::uint8_t(FORCE_BLUE + FORCE_RED - peerForce) : 0;
  own.endpoint = client ? &endpoint : nullptr;
  peer.endpoint = &endpoint;
  peer.pin = peerForce;
  peer.force = peerForce;
  if (!client) {
    own.next = &peer;
    peer.prev = &own;
  }
  g_netPlayers = &own;

  std::size_t at = 1;
  while (size - at >= 5) {
    const std::uint8_t tag = data[at];
    const std::uint32_t length = (std::uint32_t(data[at + 1]) << 24) |
                                 (std::uint32_t(data[at + 2]) << 16) |
                                 (std::uint32_t(data[at + 3]) << 8) | data[at + 4];
    at += 5;
    if (tag != FRAME_DATA) continue;
    if (length == 0 || length > size - at) break;
    std::vector<std::uint8_t> payload(data + at, data + at + length);
    at += length;
    g_currentEndpoint = &endpoint;
    NetReceiveMessage(payload.data(), length);
    if (endpoint.violated) break;
    if (Served(g_pendingMessageType)) {
      g_deferredEndpoint = &endpoint;
      HandlePendingMessage();
    }
    g_pendingMessageType = 0;
    g_deferredEndpoint = nullptr;
  }
  g_currentEndpoint = nullptr;
  g_deferredEndpoint = nullptr;
  g_pendingMessageType = 0;
  g_netPlayers = nullptr;
  g_isClient = 0;
  g_netState = NET_STATE_IDLE;
  FreeForces();
  g_perGamePrefs = savedGamePrefs;
  g_prefs = savedPrefs;
  return 0;
}
