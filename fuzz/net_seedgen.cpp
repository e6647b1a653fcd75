// Writes seeds of the network targets, made by the engine from two small forces, each seed in
// the target's input form (a first byte of choices, then the frames):
// - the pull target's: the messages a peer answers a pull with (its situation header and the
//   compressed blocks of its lists). The forces hold units only, so the headers name the units'
//   lists alone and the blocks follow suit.
// - the message target's (with a second folder): one message of every type the game sends, in
//   its own shape and from the side that sends it, so that every receiver is reached at once.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_forces.h"
#include "gamedata/game_globals.h"
#include "gamedata/preferences.h"
#include "gamedata/reference_fixups.h"
#include "gamedata/situation_header.h"
#include "gamedata/unit_life.h"
#include "gamedata/unit_types.h"
#include "gamedata/units.h"
#include "network/net_blocks.h"
#include "network/net_messages.h"
#include "network/transport.h"
#include "toolbox/resources.h"

namespace {


using fuzz_forces::MakeForces;

void AddFrame(std::vector<std::uint8_t>* out, const std::vector<std::uint8_t>& payload) {
  const std::uint32_t n = std::uint32_t(payload.size());
  out->insert(out->end(), {FRAME_DATA, std::uint8_t(n >> 24), std::uint8_t(n >> 16),
                           std::uint8_t(n >> 8), std::uint8_t(n)});
  out->insert(out->end(), payload.begin(), payload.end());
}

void AddHeader(std::vector<std::uint8_t>* out) {
  SituationHeader h{};
  FillSituationHeader(&h);
  ComputeSectionFlags(&h.sectionFlags);
  std::vector<std::uint8_t> bytes(NET_HEADER_SIZE);
  EncodeSituationHeader(h, bytes.data());
  bytes[0] = NET_MSG_HEADER;
  AddFrame(out, bytes);
}

bool AddBlock(std::vector<std::uint8_t>* out, int kind, int force, int last) {
  std::vector<std::uint8_t> raw, message;
  if (!BuildBlockRecords(kind, force, &raw) || !BuildBlockMessage(kind, force, last, raw, &message))
    return false;
  AddFrame(out, message);
  return true;
}

bool Write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

void Put32(std::uint8_t* at, std::uint32_t v) {
  at[0] = std::uint8_t(v);
  at[1] = std::uint8_t(v >> 8);
  at[2] = std::uint8_t(v >> 16);
  at[3] = std::uint8_t(v >> 24);
}

// The message target's first byte: which connection the frames come on (its admission is the
// byte modulo 5), whether this computer joined (0x80) and whether the game is of two players
// (0x40). A host hears a joined player (or a connection asked who it is); a joined computer
// hears its host.
constexpr std::uint8_t kHostHearsPlayer = 0x03;             // teams, admitted player
constexpr std::uint8_t kHostHearsTwoPlayerPeer = 0x44;      // two players, admitted player
constexpr std::uint8_t kHostHearsJoiner = 0x01;             // teams, asked to identify itself
constexpr std::uint8_t kHostHearsTwoPlayerJoiner = 0x42;    // two players, asked to identify
constexpr std::uint8_t kPlayerHearsHost = 0x81;             // teams, its link to the host
constexpr std::uint8_t kTwoPlayerPeerHearsHost = 0xC2;      // two players, link to the host

// Every message type of the protocol.
constexpr int kMessageTypes[] = {
    NET_MSG_COMBAT_DONE, NET_MSG_ALL_COMBAT_DONE, NET_MSG_FETCH_ORDERS, NET_MSG_ORDERS_PULL_DONE,
    NET_MSG_ORDERS_DONE, NET_MSG_ALL_ORDERS_DONE, NET_MSG_END_ORDERS_PHASE, NET_MSG_FETCH_SITUATION,
    NET_MSG_SITUATION_PULL_DONE, NET_MSG_SITUATION_UPDATE_COMING, NET_MSG_ORDERS_EXCHANGE_COMING,
    NET_MSG_COLLECT_MY_ORDERS, NET_MSG_SITUATION_UPDATE_CANCELLED,
    NET_MSG_ORDERS_EXCHANGE_CANCELLED, NET_MSG_PLAY_SOUND, NET_MSG_ROLE_ASSIGNMENT, NET_MSG_CANCEL,
    NET_MSG_SITUATION_UPDATE_DONE, NET_MSG_ORDERS_EXCHANGE_DONE, NET_MSG_SEND_ORDERS_COMING,
    NET_MSG_REQUEST_PREFS, NET_MSG_REQUEST_HEADER, NET_MSG_REQUEST_UNITS, NET_MSG_REQUEST_ARTILLERY,
    NET_MSG_REQUEST_AIR, NET_MSG_REQUEST_TRPS, NET_MSG_REQUEST_MISSILES, NET_MSG_IDENTIFY,
    NET_MSG_UNIT_OPERATION, NET_MSG_REQUEST_MAP_OBJECTS, NET_MSG_PREFS, NET_MSG_HEADER,
    NET_MSG_UNITS_BLOCK, NET_MSG_AIR_BLOCK, NET_MSG_ARTILLERY_BLOCK, NET_MSG_TRPS_BLOCK,
    NET_MSG_MISSILES_BLOCK, NET_MSG_PAUSE, NET_MSG_RESUME, NET_MSG_REPOSITION_OFF,
    NET_MSG_REPOSITION_ON, NET_MSG_CHAT, NET_MSG_JOIN_RECORD, NET_MSG_PREFS_CHANGED, NET_MSG_ACK,
    NET_MSG_MANUAL_ORDERS, NET_MSG_UNIT_OPERATION_FAILED, NET_MSG_UNIT_OPERATION_DONE,
    NET_MSG_STOP_SOUND, NET_MSG_PING, NET_MSG_PONG, NET_MSG_MAP_OBJECTS_BLOCK,
};

// One message of the type in the shape its sender gives it; empty for a type nobody sends.
std::vector<std::uint8_t> MessageOfType(int type) {
  std::vector<std::uint8_t> m;
  switch (type) {
    case NET_MSG_COMBAT_DONE:
    case NET_MSG_MANUAL_ORDERS:
    case NET_MSG_STOP_SOUND:
      m.assign(NET_VALUE_SIZE, 0);
      Put32(m.data() + 8, 1);
      break;
    case NET_MSG_PLAY_SOUND:
    case NET_MSG_CHAT: {
      m.assign(NET_TEXT_SIZE, 0);
      const std::string text = type == NET_MSG_CHAT ? "Blue 6: moving to phase line" : "Incoming";
      std::copy(text.begin(), text.end(), m.begin() + 8);
      if (type == NET_MSG_CHAT) m[7] = 0x02;  // the recipients (bytes 6-7): every computer
      break;
    }
    case NET_MSG_JOIN_RECORD:
    case NET_MSG_ROLE_ASSIGNMENT: {
      JoinRecord record;
      FillJoinRecord(&record, std::uint8_t(type));
      m.assign(NET_JOIN_SIZE, 0);
      EncodeJoinRecord(record, m.data());
      return m;
    }
    case NET_MSG_PREFS:
    case NET_MSG_PREFS_CHANGED:
      m.assign(NET_PREFS_SIZE, 0);
      EncodePrefsRecord(g_prefs, g_perGamePrefs, m.data() + 2);
      break;
    case NET_MSG_HEADER: {
      SituationHeader h{};
      FillSituationHeader(&h);
      ComputeSectionFlags(&h.sectionFlags);
      m.assign(NET_HEADER_SIZE, 0);
      EncodeSituationHeader(h, m.data());
      break;
    }
    case NET_MSG_UNIT_OPERATION:
      // Operation 1 by PIN 1 on the first unit, with the fifth as the other unit.
      m.assign(NET_UNIT_OP_SIZE, 0);
      m[1] = 1;
      m[2] = 1;
      Put32(m.data() + 8, 1);
      Put32(m.data() + 12, 5);
      break;
    case NET_MSG_UNITS_BLOCK:
    case NET_MSG_AIR_BLOCK:
    case NET_MSG_ARTILLERY_BLOCK:
    case NET_MSG_TRPS_BLOCK:
    case NET_MSG_MISSILES_BLOCK:
    case NET_MSG_MAP_OBJECTS_BLOCK: {
      std::vector<std::uint8_t> raw;
      const int force = type == NET_MSG_MAP_OBJECTS_BLOCK ? 0 : FORCE_BLUE;
      if (!BuildBlockRecords(type, force, &raw) || !BuildBlockMessage(type, force, 1, raw, &m))
        m.clear();
      return m;
    }
    default:
      m.assign(NET_SHORT_SIZE, 0);
      break;
  }
  m[0] = std::uint8_t(type);
  return m;
}

// Every type the game sends, as the host hears it from a player and as a player hears it from
// its host, in a game of teams and of two players.
bool WriteMessageSeeds(const std::string& folder) {
  // Blue's player (PIN 1), and the host, which names that PIN in its role assignment.
  g_ownPin = 1;
  g_ownForce = FORCE_BLUE;
  g_prefs.pinPreference = 1;
  g_prefs.forcePreference = FORCE_BLUE;
  struct Side {
    const char* name;
    std::uint8_t choice;
    bool hearsHost;  // the receiver joined; else it is the host
    int gameMode;
  };
  const Side sides[] = {
      {"host", kHostHearsPlayer, false, MODE_NETWORK | MODE_TEAMS_NETWORK},
      {"host2", kHostHearsTwoPlayerPeer, false, MODE_NETWORK | MODE_TWO_PLAYER_NETWORK},
      {"player", kPlayerHearsHost, true, MODE_NETWORK | MODE_TEAMS_NETWORK},
      {"peer2", kTwoPlayerPeerHearsHost, true, MODE_NETWORK | MODE_TWO_PLAYER_NETWORK},
  };
  bool ok = true;
  for (const Side& side : sides) {
    // The message is made on the computer that sends it.
    g_isHost = side.hearsHost ? 1 : 0;
    g_isClient = side.hearsHost ? 0 : 1;
    g_gameMode = side.gameMode;
    for (const int type : kMessageTypes) {
      const std::vector<std::uint8_t> message = MessageOfType(type);
      if (message.empty()) continue;
      std::uint8_t choice = side.choice;
      if (type == NET_MSG_JOIN_RECORD && !side.hearsHost)
        choice = side.choice == kHostHearsPlayer ? kHostHearsJoiner : kHostHearsTwoPlayerJoiner;
      std::vector<std::uint8_t> seed = {choice};
      AddFrame(&seed, message);
      ok = ok && Write(folder + "/" + side.name + "_" + std::to_string(type), seed);
    }
  }
  g_isClient = 0;
  g_isHost = 0;
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: %s PULL_SEEDS_FOLDER [MESSAGE_SEEDS_FOLDER]\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  std::string error;
  if (!OpenProgramModule(&error, KORVAN_PROGRAM_MODULE)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  LoadUnitTypes();
  LoadWeaponTables();
  ResetForces();
  MakeForces();
  g_gameMode = MODE_NETWORK | MODE_TWO_PLAYER_NETWORK;
  UnitRefsToIds();
  bool ok = true;

  // The host pulls Blue's orders: Blue's player answers with its own lists.
  g_isClient = 1;
  g_ownForce = FORCE_BLUE;
  g_ownPin = 1;
  std::vector<std::uint8_t> orders = {0x41};
  AddHeader(&orders);
  ok = ok && AddBlock(&orders, NET_BLOCK_UNITS, FORCE_BLUE, 1);
  ok = ok && Write(folder + "/host_pulls_blue_orders", orders);
  orders[0] = 0x61;  // the same, for Blue alone
  ok = ok && Write(folder + "/host_pulls_one_player", orders);

  // A player pulls the situation from its host: every force's lists and the map objects.
  g_isClient = 0;
  g_isHost = 1;
  g_ownForce = 0;
  g_ownPin = 0;
  auto situationSeed = [&ok](std::vector<std::uint8_t>* seed) {
    AddHeader(seed);
    for (int force = FORCE_BLUE; force <= FORCE_RED; ++force)
      ok = ok && AddBlock(seed, NET_BLOCK_UNITS, force, force == FORCE_RED ? 1 : 0);
    ok = ok && AddBlock(seed, NET_BLOCK_MAP_OBJECTS, 0, 1);
  };
  std::vector<std::uint8_t> situation = {0xC0};
  situationSeed(&situation);
  ok = ok && Write(folder + "/player_pulls_situation", situation);
  situation[0] = 0x81;  // the orders instead, in a game of teams
  ok = ok && Write(folder + "/player_pulls_orders", situation);
  if (argc == 3) ok = ok && WriteMessageSeeds(argv[2]);

  // The situation again, a Blue unit's item name filling its field without an end.
  UnitRecord* named = g_forces[FORCE_BLUE].units;
  std::memset(named->itemName, 'I', sizeof named->itemName);
  g_isClient = 0;
  g_isHost = 1;
  std::vector<std::uint8_t> nameSeed = {0xC0};
  situationSeed(&nameSeed);
  ok = ok && Write(folder + "/player_pulls_item_name_without_end", nameSeed);
  return ok ? 0 : 1;
}
