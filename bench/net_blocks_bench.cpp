// Network data blocks of 400 units (200 per force): bytes raw and compressed per list, the time
// to build a force's block and to check, inflate and append it on the pulling side, and the
// largest force whose unit block still fits one message.
#include <benchmark/benchmark.h>

#include <vector>

#include "gamedata/game_globals.h"
#include "gamedata/record_lists.h"
#include "gamedata/reference_fixups.h"
#include "gamedata/situation_header.h"
#include "gamedata/units.h"
#include "network/net_blocks.h"
#include "network/net_state.h"
#include "network/transport.h"

namespace {

std::uint32_t g_seed = 12345;
int Next(int n) {
  g_seed = g_seed * 1103515245u + 12345u;
  return int((g_seed >> 16) % std::uint32_t(n));
}

// Units of varied type, place, facing, weapons and orders, as a game's are.
void FillForce(int force, int count) {
  FreeRecordList(g_forces[force].units);
  UnitRecord** tail = &g_forces[force].units;
  for (int i = 0; i < count; ++i) {
    auto* u = new UnitRecord{};
    u->force = std::uint8_t(force);
    u->unitId = std::uint32_t(force * 10000 + i + 1);
    u->typeId = std::int16_t(1001 + Next(120));
    u->state = UNIT_ON_MAP;
    u->pin = u->originPin = std::uint8_t(10 + Next(4));
    u->position = PackedPoint{std::int16_t(Next(3000)), std::int16_t(Next(4000))};
    u->facing = std::uint8_t(Next(8));
    u->elements = std::uint8_t(1 + Next(4));
    for (int w = 0; w < WEAPON_SLOTS; ++w) {
      u->weaponSlots[w] = std::int16_t(Next(300));
      u->ammunition[w] = Next(60);
    }
    u->orderCount = std::uint8_t(Next(6));
    for (int o = 1; o <= u->orderCount; ++o)
      u->orders[o] = OrderEntry{std::int16_t(Next(3000)), std::int16_t(Next(4000)), 0,
                                std::uint8_t(1 + Next(5)), std::uint8_t(Next(3))};
    *tail = u;
    tail = &u->next;
  }
}

struct Setup {
  Setup() {
    g_isHost = 1;
    g_isClient = 0;
    g_gameMode = MODE_NETWORK | MODE_TEAMS_NETWORK;
    FillForce(1, 200);
    FillForce(2, 200);
  }
};

void BM_BuildUnitBlock(benchmark::State& state) {
  static Setup setup;
  std::vector<std::uint8_t> raw, message;
  for (auto _ : state) {
    BuildBlockRecords(NET_BLOCK_UNITS, 1, &raw);
    BuildBlockMessage(NET_BLOCK_UNITS, 1, 1, raw, &message);
    benchmark::DoNotOptimize(message.data());
  }
  state.counters["raw_bytes"] = double(raw.size());
  state.counters["compressed_bytes"] = double(message.size());
}
BENCHMARK(BM_BuildUnitBlock)->Unit(benchmark::kMicrosecond);

void BM_ReceiveUnitBlock(benchmark::State& state) {
  static Setup setup;
  std::vector<std::uint8_t> raw, message;
  g_isHost = 1;
  g_isClient = 0;
  BuildBlockRecords(NET_BLOCK_UNITS, 1, &raw);
  BuildBlockMessage(NET_BLOCK_UNITS, 1, 1, raw, &message);
  NetEndpoint host;
  g_isHost = 0;
  g_isClient = 1;
  g_blockSource = &host;
  g_currentEndpoint = &host;
  for (auto _ : state) {
    ReceiveDataBlock(message.data(), std::uint32_t(message.size()));
    state.PauseTiming();
    FreeRecordList(g_forces[1].receivedUnits);
    ForgetLinkKeys();
    state.ResumeTiming();
  }
  g_blockSource = nullptr;
  g_currentEndpoint = nullptr;
  g_isClient = 0;
  g_isHost = 1;
}
BENCHMARK(BM_ReceiveUnitBlock)->Unit(benchmark::kMicrosecond);

// The raw and compressed sizes of every list of the 400-unit game and the largest force that
// fits one message.
void BM_BlockSizes(benchmark::State& state) {
  static Setup setup;
  std::vector<std::uint8_t> raw, message;
  int largest = 0;
  for (auto _ : state) {
    for (int n = 200; n <= 8000; n += 100) {
      FillForce(3, n);
      BuildBlockRecords(NET_BLOCK_UNITS, 3, &raw);
      BuildBlockMessage(NET_BLOCK_UNITS, 3, 1, raw, &message);
      if (message.size() > NET_MAX_MESSAGE) break;
      largest = n;
    }
    FreeRecordList(g_forces[3].units);
  }
  state.counters["largest_force_units"] = largest;
  BuildBlockRecords(NET_BLOCK_MAP_OBJECTS, 0, &raw);
  BuildBlockMessage(NET_BLOCK_MAP_OBJECTS, 0, 1, raw, &message);
  state.counters["map_objects_raw"] = double(raw.size());
  state.counters["map_objects_compressed"] = double(message.size());
}
BENCHMARK(BM_BlockSizes)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
