// Writes seeds of the pull target: the messages a peer answers a pull with (its situation
// header and the compressed blocks of its lists), made by the engine from two small forces,
// each seed in the target's input form (a first byte of choices, then the frames). The forces
// hold units only, so the headers name the units' lists alone and the blocks follow suit.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/fuzz_forces.h"
#include "gamedata/game_globals.h"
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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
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
  std::vector<std::uint8_t> situation = {0xC0};
  AddHeader(&situation);
  for (int force = FORCE_BLUE; force <= FORCE_RED; ++force)
    ok = ok && AddBlock(&situation, NET_BLOCK_UNITS, force, force == FORCE_RED ? 1 : 0);
  ok = ok && AddBlock(&situation, NET_BLOCK_MAP_OBJECTS, 0, 1);
  ok = ok && Write(folder + "/player_pulls_situation", situation);
  situation[0] = 0x81;  // the orders instead, in a game of teams
  ok = ok && Write(folder + "/player_pulls_orders", situation);
  return ok ? 0 : 1;
}
