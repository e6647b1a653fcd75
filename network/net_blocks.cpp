/*
 * Packs the game's record lists into zlib-compressed blocks for another computer, and checks and
 * unpacks the blocks a pull brings in. Senders go through BuildBlockRecords and BuildBlockMessage
 * to SendBlockAndWait, which lets the next block go only once the last is acknowledged.
 * ReceiveDataBlock makes its checks before it appends anything, so a refused block changes no
 * list. Received units, artillery and air sorties wait in lists apart from those in play, and
 * NoteIncomingCounts with DropIncomingAfter takes back what a failed pull added. The head layout,
 * the section order and the record sizes must agree between the building and the reading half.
 */
#include "network/net_blocks.h"

#include <zlib.h>

#include <cstring>
#include <new>

#include "gamedata/combat_presenter.h"
#include "gamedata/game_globals.h"
#include "gamedata/le_bytes.h"
#include "gamedata/list_appenders.h"
#include "gamedata/pbm_orders.h"
#include "gamedata/record_lists.h"
#include "gamedata/reference_fixups.h"
#include "gamedata/situation_header.h"
#include "network/net_exchange.h"
#include "network/net_messages.h"
#include "network/net_players.h"
#include "network/net_state.h"
#include "network/net_waits.h"
#include "network/transport.h"
#include "toolbox/random.h"

// The connection the running pull takes blocks from; while it is null, every well-formed block is
// dropped.
NetEndpoint* g_blockSource = nullptr;
// The player whose force and PIN the host demands on pulled records; while it is null, the host
// refuses them.
const NetPlayer* g_blockSourcePlayer = nullptr;

namespace {

// No list of a game comes near this many bytes; the saved-game reader refuses larger sections.
constexpr std::uint32_t kMaxBlockRaw = 16u << 20;

enum class Selection { kAll, kOwnPin, kNone };

// A client sends only what bears its own PIN, the host sends everything. A computer that is
// neither selects nothing, which makes empty blocks, not an error.
Selection Selecting() {
  if (g_isClient != 0) return Selection::kOwnPin;
  if (g_isHost != 0) return Selection::kAll;
  return Selection::kNone;
}

template <class R>
bool Selected(const R& r, Selection s) {
  // A record type without a pin field cannot be tied to a player, so it goes only when everything
  // is selected.
  if constexpr (requires { r.pin; }) {
    return s == Selection::kAll || (s == Selection::kOwnPin && r.pin == g_ownPin);
  } else {
    return s == Selection::kAll;
  }
}

// Counts first and encodes second, so that the buffer grows once. Both passes must use the same
// filter, or the encoding would run past the space reserved. False means that memory ran out; an
// empty selection succeeds and adds nothing.
template <class R>
bool AppendImages(const R* head, Selection s, std::vector<std::uint8_t>* raw) {
  using T = RecordTraits<R>;
  std::size_t count = 0;
  for (const R* r = head; r != nullptr; r = r->next)
    if (Selected(*r, s)) ++count;
  const std::size_t at = raw->size();
  try {
    raw->resize(at + count * T::size);
  } catch (const std::bad_alloc&) {
    return false;
  }
  // Taken after the resize, which may have moved the buffer.
  std::uint8_t* out = raw->data() + at;
  for (const R* r = head; r != nullptr; r = r->next) {
    if (!Selected(*r, s)) continue;
    T::Encode(*r, out);
    out += T::size;
  }
  return true;
}

// One counted section of the map-objects block.
template <class R>
bool AppendCounted(const R* head, std::vector<std::uint8_t>* raw) {
  // Three records of size n add 4 + 3n bytes: the count, then the images. The count covers the
  // whole list, so the images must be taken with kAll too.
  const std::size_t at = raw->size();
  try {
    raw->resize(at + 4);
  } catch (const std::bad_alloc&) {
    return false;
  }
  PutU32(raw->data() + at, std::uint32_t(CountRecords(head)));
  return AppendImages(head, Selection::kAll, raw);
}

// Zero stands for a kind without a single record size: ReceiveDataBlock handles the map objects
// separately and refuses any other kind that gives 0.
std::size_t RecordSize(int kind) {
  switch (kind) {
    case NET_BLOCK_UNITS: return UNIT_RECORD_SIZE;
    case NET_BLOCK_AIR: return AIR_SORTIE_RECORD_SIZE;
    case NET_BLOCK_ARTILLERY: return ARTILLERY_RECORD_SIZE;
    case NET_BLOCK_TRPS: return TRP_RECORD_SIZE;
    case NET_BLOCK_MISSILES: return MISSILE_IN_FLIGHT_SIZE;
    default: return 0;
  }
}

// The map-objects block's eight sections, in order: record size.
constexpr std::size_t kMapObjectSizes[8] = {UNIT_TALLY_SIZE,      MINEFIELD_RECORD_SIZE,
                                            ENTRENCHMENT_RECORD_SIZE, BRIDGE_RECORD_SIZE,
                                            OBSTACLE_RECORD_SIZE, LANDING_ZONE_RECORD_SIZE,
                                            SMOKE_CLOUD_SIZE,     WRECK_MARKER_SIZE};

// True when the eight counts fill the bytes exactly.
bool MapObjectsFit(const std::uint8_t* data, std::size_t size) {
  if (size < MAP_OBJECTS_FIXED_SIZE) return false;
  // The sections start behind the 300 bytes kept for the random table.
  std::size_t at = 300;
  for (std::size_t recordSize : kMapObjectSizes) {
    if (size - at < 4) return false;
    // Multiplied in 64 bits, because a count near 2^32 times the record size would wrap in 32 and
    // seem to fit. The product is compared with what is left before the position moves, so the
    // position never passes the end.
    const std::uint64_t bytes = std::uint64_t(GetU32(data + at)) * recordSize;
    at += 4;
    if (bytes > size - at) return false;
    at += std::size_t(bytes);
  }
  // Bytes left over after the eighth section refuse the block as well.
  return at == size;
}

int SendBlockAndWait(NetEndpoint* endpoint, const std::vector<std::uint8_t>& message) {
  // Nothing more of a run goes for a request its puller may have given up.
  if (ServeGivenUp(endpoint)) return NET_RESULT_GIVEN_UP;
  int result = SendMessageWithRetry(endpoint, message.data(), std::uint32_t(message.size()));
  if (result != 0) return result;
  return WaitForReply(NetReply::kAck, g_netTimeout, endpoint);
}

// The message is complete before anything is sent, so a failure to build puts nothing on the
// connection.
int BuildAndSend(int kind, int force, int last, NetEndpoint* endpoint) {
  if (endpoint == nullptr) return NET_ERR_NO_ENDPOINT;
  std::vector<std::uint8_t> raw;
  std::vector<std::uint8_t> message;
  if (!BuildBlockRecords(kind, force, &raw)) {
    g_combatPresenter->MemoryErrorAlert();
    return 1;
  }
  if (!BuildBlockMessage(kind, force, last, raw, &message)) return 1;
  return SendBlockAndWait(endpoint, message);
}

// The run of one kind's per-force blocks.
int SendForceRun(int kind, NetEndpoint* endpoint) {
  if (endpoint == nullptr) return NET_ERR_NO_ENDPOINT;
  const bool links = kind != NET_BLOCK_AIR;
  // A pointer means nothing on another computer, so unit links are turned into identifiers before
  // encoding. The air blocks go without this step.
  if (links && g_refState == REFS_POINTERS) UnitRefsToIds();
  int result = 0;
  if (g_isClient != 0) {
    // A client's run is a single block: its own force is also the last force, so the block carries
    // the end mark.
    result = SendForceBlock(g_ownForce, kind, g_ownForce, endpoint);
  } else {
    // Starting at 1 makes a run without any records still send one empty block, which tells the
    // receiver that the run is over. With units in forces 1 and 3, blocks 1, 2 and 3 go out, the
    // second empty and the third marked last.
    int lastForce = 1;
    for (int f = 1; f < FORCE_SLOTS; ++f) {
      const ForceRecord& force = g_forces[f];
      const bool any = kind == NET_BLOCK_UNITS       ? force.units != nullptr
                       : kind == NET_BLOCK_ARTILLERY ? force.artillery != nullptr
                                                     : force.airSorties != nullptr;
      if (any) lastForce = f;
    }
    for (int f = 1; f <= lastForce && result == 0 && g_netCancel == 0; ++f) {
      result = NetPollStep();
      if (result == 0) result = SendForceBlock(f, kind, lastForce, endpoint);
    }
  }
  // Reached after a failure or a cancel too, so the game does not go on with identifiers in place
  // of pointers.
  if (links && g_refState == REFS_IDENTIFIERS) UnitIdsToRefs();
  return result;
}

// Walks to the link behind the records to keep and frees the rest: of five records with keep 2,
// the last three go. A list no longer than keep stays whole.
template <class R>
void DropAfter(R*& head, std::size_t keep) {
  R** at = &head;
  for (std::size_t i = 0; i < keep && *at != nullptr; ++i) at = &(*at)->next;
  FreeRecordList(*at);
}

// Decodes each record into a temporary one and stops at the first that fails or names another PIN
// or force. A count of zero passes, so a player with nothing to send is not refused.
template <class R>
bool AllOfPin(const std::uint8_t* raw, std::size_t count, std::uint8_t pin, int force) {
  using T = RecordTraits<R>;
  for (std::size_t i = 0; i < count; ++i) {
    R r{};
    typename T::KeyType keys{};
    if (!T::Decode(raw + i * T::size, &r, &keys)) return false;
    if (r.pin != pin || r.force != force) return false;
  }
  return true;
}

// What the host takes from the player it pulls from: that player's own force, its own PIN, on
// every record of every kind (a TRP or a missile naming another force is not the player's).
bool FromPulledPlayer(int kind, int force, const std::uint8_t* raw, std::size_t count) {
  const NetPlayer* p = g_blockSourcePlayer;
  if (p == nullptr) return false;
  switch (kind) {
    case NET_BLOCK_UNITS:
      // The force in the block's head is checked as well as the one in each record, since the head
      // decides which list the records join.
      return force == p->force && AllOfPin<UnitRecord>(raw, count, p->pin, force);
    case NET_BLOCK_AIR:
      return force == p->force && AllOfPin<AirSortieRecord>(raw, count, p->pin, force);
    case NET_BLOCK_ARTILLERY:
      return force == p->force && AllOfPin<ArtilleryRecord>(raw, count, p->pin, force);
    // The head of this kind carries force 0, so the records are held to the player's own force
    // instead.
    case NET_BLOCK_TRPS: return AllOfPin<TrpRecord>(raw, count, p->pin, p->force);
    case NET_BLOCK_MISSILES: return AllOfPin<MissileInFlight>(raw, count, p->pin, p->force);
    default: return false;  // the map objects are never asked of a player
  }
}

// Every unit, battery and air sortie of a block passes the checks the orders reader holds
// another computer's records to (a unit that left play this phase is still sent: it passes).
template <class R, class Sound>
bool AllSound(const std::uint8_t* raw, std::size_t count, Sound sound) {
  using T = RecordTraits<R>;
  for (std::size_t i = 0; i < count; ++i) {
    R r{};
    typename T::KeyType keys{};
    if (!T::Decode(raw + i * T::size, &r, &keys) || !sound(r)) return false;
  }
  return true;
}

bool RecordsSound(int kind, int force, const std::uint8_t* raw, std::size_t count) {
  switch (kind) {
    case NET_BLOCK_UNITS:
      return AllSound<UnitRecord>(
          raw, count, [force](const UnitRecord& u) { return UnitLooksSound(u, force, true); });
    case NET_BLOCK_ARTILLERY:
      return AllSound<ArtilleryRecord>(raw, count, [force](const ArtilleryRecord& a) {
        return BatteryProblem(a, force).empty();
      });
    case NET_BLOCK_AIR:
      return AllSound<AirSortieRecord>(raw, count, [force](const AirSortieRecord& a) {
        return AirSortieProblem(a, force).empty();
      });
    // TRPs and missiles have no further check at this point.
    default:
      return true;
  }
}

}  // namespace

// Fills raw with the uncompressed images of one kind, replacing what it held. A force out of range
// gives an empty result and true; false means that memory ran out or the kind is unknown.
bool BuildBlockRecords(int kind, int force, std::vector<std::uint8_t>* raw) {
  raw->clear();
  const Selection s = Selecting();
  const bool forceKind =
      kind == NET_BLOCK_UNITS || kind == NET_BLOCK_AIR || kind == NET_BLOCK_ARTILLERY;
  if (forceKind && (force < 1 || force >= FORCE_SLOTS)) return true;
  switch (kind) {
    case NET_BLOCK_UNITS: return AppendImages(g_forces[force].units, s, raw);
    case NET_BLOCK_AIR: return AppendImages(g_forces[force].airSorties, s, raw);
    case NET_BLOCK_ARTILLERY: return AppendImages(g_forces[force].artillery, s, raw);
    case NET_BLOCK_TRPS: return AppendImages(g_trps, s, raw);
    case NET_BLOCK_MISSILES: return AppendImages(g_missilesInFlight, s, raw);
    case NET_BLOCK_MAP_OBJECTS: {
      try {
        // The new bytes are zero, so whatever the table does not fill is sent as zeros.
        raw->resize(300);
      } catch (const std::bad_alloc&) {
        return false;
      }
      for (int i = 0; i < kGameRandomTableSize; ++i)
        PutI16(raw->data() + 2 * i, g_gameRandomTable[i]);
      // This order is the format: kMapObjectSizes and the appenders in ReadMapObjectsBlock follow
      // it, and a change to one needs the same change in the others. The map objects go whole,
      // whichever selection applies.
      return AppendCounted(g_unitTallies, raw) && AppendCounted(g_minefields, raw) &&
             AppendCounted(g_entrenchments, raw) && AppendCounted(g_bridges, raw) &&
             AppendCounted(g_obstacles, raw) && AppendCounted(g_landingZones, raw) &&
             AppendCounted(g_smokeClouds, raw) && AppendCounted(g_wrecks, raw);
    }
    default: return false;
  }
}

bool BuildBlockMessage(int kind, int force, int last, const std::vector<std::uint8_t>& raw,
                       std::vector<std::uint8_t>* message) {
  // zlib's own bound: records that do not compress must still fit.
  uLongf packed = compressBound(uLong(raw.size()));
  try {
    // Zeroed as a whole, so the head bytes not set below go out as 0.
    message->assign(NET_BLOCK_HEAD_SIZE + packed, 0);
  } catch (const std::bad_alloc&) {
    g_combatPresenter->MemoryErrorAlert();
    return false;
  }
  // An empty vector may have a null data pointer, so compress is given a real address with length
  // 0.
  static const std::uint8_t kNothing = 0;
  // packed goes in as the room available and comes back as the size used. For 1000 raw bytes
  // packed into 400, the message is cut to the head plus 400, with 400 stored at byte 8 and 1000
  // at byte 12.
  if (compress(message->data() + NET_BLOCK_HEAD_SIZE, &packed,
               raw.empty() ? &kNothing : raw.data(), uLong(raw.size())) != Z_OK)
    return false;
  message->resize(NET_BLOCK_HEAD_SIZE + packed);
  std::uint8_t* head = message->data();
  head[0] = std::uint8_t(kind);
  const bool forceKind =
      kind == NET_BLOCK_UNITS || kind == NET_BLOCK_AIR || kind == NET_BLOCK_ARTILLERY;
  // Kinds without a force carry force 0 and the end mark 1; ReceiveDataBlock refuses any other
  // values for them.
  head[2] = forceKind ? std::uint8_t(force) : 0;
  head[3] = forceKind ? std::uint8_t(last != 0 ? 1 : 0) : 1;
  PutU32(head + 8, std::uint32_t(packed));
  PutU32(head + 12, std::uint32_t(raw.size()));
  return true;
}

int SendForceBlock(int force, int kind, int lastForce, NetEndpoint* endpoint) {
  return BuildAndSend(kind, force, force == lastForce ? 1 : 0, endpoint);
}

int SendUnitBlocks(NetEndpoint* endpoint) {
  return SendForceRun(NET_BLOCK_UNITS, endpoint);
}

int SendArtilleryBlocks(NetEndpoint* endpoint) {
  return SendForceRun(NET_BLOCK_ARTILLERY, endpoint);
}

int SendAirBlocks(NetEndpoint* endpoint) {
  return SendForceRun(NET_BLOCK_AIR, endpoint);
}

int SendCompressedLists(NetEndpoint* endpoint, char listCode) {
  // Taken through unsigned char, so that a code above 127 does not turn negative where char is
  // signed.
  const int kind = static_cast<unsigned char>(listCode);
  if (kind != NET_BLOCK_TRPS && kind != NET_BLOCK_MISSILES && kind != NET_BLOCK_MAP_OBJECTS)
    return 1;
  // These kinds belong to no single force, so each goes as one block that ends its own run.
  return BuildAndSend(kind, 0, 1, endpoint);
}

bool PullTakesDataFrom(const NetEndpoint* endpoint) {
  // Without the null test, a null endpoint would match the empty source while no pull runs.
  return g_blockSource != nullptr && endpoint == g_blockSource;
}

// Reads the bytes at 0 and 3, so the payload must hold at least four bytes.
bool BlockEndsRun(const std::uint8_t* payload) {
  const int kind = payload[0];
  return kind == NET_BLOCK_TRPS || kind == NET_BLOCK_MISSILES || kind == NET_BLOCK_MAP_OBJECTS ||
         payload[3] == 1;
}

// Tests the head first, then the source, then the inflated records. kRefused means a block that is
// wrong or could not be handled, kDropped a well-formed one that no running pull takes, kTaken one
// handed to the lists.
BlockReceipt ReceiveDataBlock(const std::uint8_t* payload, std::uint32_t length) {
  if (payload == nullptr || length < NET_BLOCK_HEAD_SIZE) return BlockReceipt::kRefused;
  const int kind = payload[0];
  const int force = payload[2];
  const int last = payload[3];
  const std::uint32_t packed = GetU32(payload + 8);
  const std::uint32_t rawSize = GetU32(payload + 12);
  const bool forceKind =
      kind == NET_BLOCK_UNITS || kind == NET_BLOCK_AIR || kind == NET_BLOCK_ARTILLERY;
  if (forceKind ? (force < 1 || force > 8) : force != 0) return BlockReceipt::kRefused;
  if (last > 1 || (!forceKind && last != 1)) return BlockReceipt::kRefused;
  // The stated packed size must be exactly what follows the head. The raw size is limited to 16
  // MiB (16,777,216 bytes) before memory is reserved for it, so the head alone cannot demand more.
  if (packed != length - NET_BLOCK_HEAD_SIZE || rawSize > kMaxBlockRaw)
    return BlockReceipt::kRefused;
  const std::size_t recordSize = RecordSize(kind);
  // The raw size must be a whole number of records, or at least the fixed part for the map
  // objects.
  if (kind == NET_BLOCK_MAP_OBJECTS ? rawSize < MAP_OBJECTS_FIXED_SIZE
                                    : (recordSize == 0 || rawSize % recordSize != 0))
    return BlockReceipt::kRefused;
  // Only the pull under way takes blocks, and only from the connection it pulls from. A block
  // that was on its way when its pull ended (a time-out or a cancel) is left unread.
  if (!PullTakesDataFrom(g_currentEndpoint)) return BlockReceipt::kDropped;
  std::vector<std::uint8_t> raw;
  try {
    // At least one byte, so that an empty block still gives uncompress a real buffer.
    raw.assign(rawSize == 0 ? 1 : rawSize, 0);
  } catch (const std::bad_alloc&) {
    g_combatPresenter->MemoryErrorAlert();
    return BlockReceipt::kRefused;
  }
  // The stated size is the room uncompress may fill: data that inflates to more returns an error,
  // and data that inflates to less fails the comparison of sizes.
  uLongf inflated = rawSize;
  const int z = uncompress(raw.data(), &inflated, payload + NET_BLOCK_HEAD_SIZE, packed);
  if (z != Z_OK || inflated != rawSize) return BlockReceipt::kRefused;
  // Map objects have record size 0 and are counted section by section, so the division is skipped
  // for them.
  const std::size_t count = recordSize == 0 ? 0 : rawSize / recordSize;
  if (kind == NET_BLOCK_MAP_OBJECTS) {
    // Map objects travel only from host to client.
    if (g_isClient == 0 || !MapObjectsFit(raw.data(), rawSize)) return BlockReceipt::kRefused;
    ReadMapObjectsBlock(raw.data(), rawSize);
    return BlockReceipt::kTaken;
  }
  // Only the host ties records to the player it pulls from; a client gets the records of other
  // forces and players as well.
  if (g_isClient == 0 && !FromPulledPlayer(kind, force, raw.data(), count))
    return BlockReceipt::kRefused;
  if (!RecordsSound(kind, force, raw.data(), count)) return BlockReceipt::kRefused;
  switch (kind) {
    case NET_BLOCK_UNITS: AppendUnitRecords(force, int(count), raw.data()); break;
    case NET_BLOCK_AIR: AppendAirSorties(force, int(count), raw.data()); break;
    case NET_BLOCK_ARTILLERY: AppendArtilleryRecords(force, int(count), raw.data()); break;
    case NET_BLOCK_TRPS: AppendTrpRecords(int(count), raw.data()); break;
    // Only missiles get here, as the unknown kinds were refused for their record size of 0.
    default: AppendMissilesInFlightTo(&g_incomingMissiles, int(count), raw.data()); break;
  }
  return BlockReceipt::kTaken;
}

int AppendUnitRecords(int force, int count, const std::uint8_t* records) {
  if (force < 1 || force >= FORCE_SLOTS || count <= 0 || records == nullptr) return 0;
  // Records join at the tail, in the order they were sent. DropAfter relies on this: what was
  // there before the pull stays in front.
  UnitRecord** tail = ListTail(&g_forces[force].receivedUnits);
  // The host of a team game and an observer see every unit, and anyone sees the units of a force
  // that is not in the fog.
  const bool seesAll = (g_isHost != 0 && (g_gameMode & MODE_TEAMS_NETWORK) != 0) ||
                       g_ownPin == NET_PIN_OBSERVER || (g_fogForces & g_forceBits[force]) == 0;
  const std::uint16_t ownBit =
      g_ownForce >= 0 && g_ownForce < FORCE_SLOTS ? g_forceBits[g_ownForce] : 0;
  for (int i = 0; i < count; ++i) {
    auto* unit = new (std::nothrow) UnitRecord{};
    if (unit == nullptr) {
      g_combatPresenter->MemoryErrorAlert();
      // The units linked so far stay in the list, and the return value tells how many they are.
      return i;
    }
    UnitLinkKeys keys{};
    DecodeUnitRecord(records + std::size_t(i) * UNIT_RECORD_SIZE, UNIT_RECORD_SIZE, unit, &keys);
    unit->next = nullptr;
    EndUnitItemName(unit);
    NoteUnitLinkKeys(unit, keys);
    // Visibility is decided anew for this computer, whatever flag the sender had. With own bit
    // 0x0002, a spotted mask of 0x0006 shows the unit and 0x0004 hides it. An own force outside
    // the table has bit 0 and spots nothing.
    if (seesAll || (unit->spottedByMask & ownBit) != 0)
      unit->flags2 |= FLAGS2_VISIBLE;
    else
      unit->flags2 &= std::uint16_t(~FLAGS2_VISIBLE);
    *tail = unit;
    tail = &unit->next;
  }
  return count;
}

namespace {
// The common loop for artillery and air sorties, with the same tail order and the same partial
// count when memory runs out. Only artillery has an owner key to note.
template <class R>
int AppendForceRecords(R*& head, int count, const std::uint8_t* records) {
  using T = RecordTraits<R>;
  if (count <= 0 || records == nullptr) return 0;
  R** tail = ListTail(&head);
  for (int i = 0; i < count; ++i) {
    R* node = new (std::nothrow) R{};
    if (node == nullptr) {
      g_combatPresenter->MemoryErrorAlert();
      return i;
    }
    typename T::KeyType keys{};
    T::Decode(records + std::size_t(i) * T::size, node, &keys);
    node->next = nullptr;
    if constexpr (std::is_same_v<R, ArtilleryRecord>) NoteArtilleryOwner(node, keys.a);
    *tail = node;
    tail = &node->next;
  }
  return count;
}
}  // namespace

int AppendArtilleryRecords(int force, int count, const std::uint8_t* records) {
  // Checked before the force is used as an index into g_forces.
  if (force < 1 || force >= FORCE_SLOTS) return 0;
  return AppendForceRecords(g_forces[force].receivedArtillery, count, records);
}

int AppendAirSorties(int force, int count, const std::uint8_t* records) {
  if (force < 1 || force >= FORCE_SLOTS) return 0;
  return AppendForceRecords(g_forces[force].receivedAirSorties, count, records);
}

void ReadMapObjectsBlock(const std::uint8_t* data, std::size_t size) {
  // Checked again here, because the loop below trusts the counts it reads.
  if (data == nullptr || !MapObjectsFit(data, size)) return;
  for (int i = 0; i < kGameRandomTableSize; ++i) g_gameRandomTable[i] = GetI16(data + 2 * i);
  using Appender = int (*)(int, const std::uint8_t*);
  // Entry s reads the section whose record size is kMapObjectSizes[s].
  static constexpr Appender kAppenders[8] = {AppendUnitTallies,   AppendMinefields,
                                             AppendEntrenchments, AppendBridges,
                                             AppendObstacles,     AppendLandingZones,
                                             AppendSmokeClouds,   AppendWrecks};
  std::size_t at = 300;
  for (int s = 0; s < 8; ++s) {
    const std::uint32_t count = GetU32(data + at);
    at += 4;
    kAppenders[s](int(count), data + at);
    // Steps over the images by the count just read, which brings the position to the next
    // section's count.
    at += std::size_t(count) * kMapObjectSizes[s];
  }
}

// The records one pull appended to the incoming lists, so that a failed pull gives them back.
void NoteIncomingCounts(IncomingCounts* counts) {
  // A count is enough to mark the place, because new records go behind the old ones. With 12 units
  // noted and 15 after a failed pull, DropIncomingAfter keeps 12 and frees 3.
  for (int f = 1; f < FORCE_SLOTS; ++f) {
    counts->units[f] = CountRecords(g_forces[f].receivedUnits);
    counts->artillery[f] = CountRecords(g_forces[f].receivedArtillery);
    counts->air[f] = CountRecords(g_forces[f].receivedAirSorties);
  }
  counts->trps = CountRecords(g_incomingTrps);
  counts->missiles = CountRecords(g_incomingMissiles);
}

// The counts must come from NoteIncomingCounts before the pull, with no record removed since, or
// the wrong ones would be kept.
void DropIncomingAfter(const IncomingCounts& counts) {
  for (int f = 1; f < FORCE_SLOTS; ++f) {
    DropAfter(g_forces[f].receivedUnits, counts.units[f]);
    DropAfter(g_forces[f].receivedArtillery, counts.artillery[f]);
    DropAfter(g_forces[f].receivedAirSorties, counts.air[f]);
  }
  DropAfter(g_incomingTrps, counts.trps);
  DropAfter(g_incomingMissiles, counts.missiles);
}

// RunOrdersExchange calls this before it pulls, so that records left from an earlier exchange are
// not merged with the new ones.
void FreeIncomingLists() {
  for (int f = 1; f < FORCE_SLOTS; ++f) {
    FreeRecordList(g_forces[f].receivedUnits);
    FreeRecordList(g_forces[f].receivedArtillery);
    FreeRecordList(g_forces[f].receivedAirSorties);
  }
  FreeRecordList(g_incomingTrps);
  FreeRecordList(g_incomingMissiles);
}
