// Network data blocks: runs of the game's fixed-size records, compressed, one message each, sent
// by the computer that serves a pull and checked, decoded and appended by the one that pulls.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct NetEndpoint;
struct NetPlayer;

constexpr int NET_BLOCK_UNITS = 53;
constexpr int NET_BLOCK_AIR = 54;
constexpr int NET_BLOCK_ARTILLERY = 55;
constexpr int NET_BLOCK_TRPS = 56;
constexpr int NET_BLOCK_MISSILES = 61;
constexpr int NET_BLOCK_MAP_OBJECTS = 85;
// The random table and the eight counts of a map-objects block.
constexpr std::uint32_t MAP_OBJECTS_FIXED_SIZE = 332;

// The pull under way on this computer: the connection its blocks may come on (null: no block is
// taken) and, on the host, the player it pulls from (whose force and PIN the blocks must hold).
extern NetEndpoint* g_blockSource;
extern const NetPlayer* g_blockSourcePlayer;
// Whether the pull under way takes its data (a header, a block) from the connection.
bool PullTakesDataFrom(const NetEndpoint* endpoint);

// Builds, sends and awaits the acknowledgement of one force's block (kind 53, 54 or 55): 0; 1
// when a buffer cannot be had or compression fails; else the send or wait error.
int SendForceBlock(int force, int kind, int lastForce, NetEndpoint* endpoint);

// The raw bytes a block of the kind carries from this computer (the selection by role); kind 85
// is the map-objects layout. False when memory runs out.
bool BuildBlockRecords(int kind, int force, std::vector<std::uint8_t>* raw);
// The whole message: the 16-byte head and the compressed stream. False when compression fails.
bool BuildBlockMessage(int kind, int force, int last, const std::vector<std::uint8_t>& raw,
                       std::vector<std::uint8_t>* message);

// What became of a received block.
enum class BlockReceipt {
  kTaken,    // its records were appended
  kDropped,  // well formed, but no pull takes it from this connection (its pull ended): unread
  kRefused,  // it breaks a rule: nothing appended, and the caller closes the connection
};
// The receiver's side of a block message (called by the message handler): checks the block
// against the message and the pull under way, inflates it and appends its records.
BlockReceipt ReceiveDataBlock(const std::uint8_t* payload, std::uint32_t length);
// How many records each incoming list held before a pull, so that a failed pull gives back
// what it appended.
struct IncomingCounts {
  std::size_t units[9] = {};
  std::size_t artillery[9] = {};
  std::size_t air[9] = {};
  std::size_t trps = 0;
  std::size_t missiles = 0;
};
void NoteIncomingCounts(IncomingCounts* counts);
void DropIncomingAfter(const IncomingCounts& counts);
// Empties every incoming list.
void FreeIncomingLists();

// Whether this block ends the run a pull's request awaits (the last of a run, or a single block).
bool BlockEndsRun(const std::uint8_t* payload);
