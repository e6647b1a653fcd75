/*
 * Moves linked lists of fixed-size records between memory and a game file, one record at a time or
 * packed into a single zlib stream. The public functions pick a list, by code through WithList or
 * by force index, and hand its head to shared templates, for which RecordTraits supplies each
 * type's size, Encode and Decode. Prepare overloads act on a record just before it is encoded,
 * AfterRead overloads just after it is decoded. g_compressSaves picks the form where both exist; a
 * section carries no mark of that choice, so the flag must be the same for reading as it was for
 * writing.
 */
#include "gamedata/compressed_sections.h"

#include <zlib.h>

#include <memory>
#include <new>

#include "gamedata/combat_presenter.h"
#include "gamedata/le_bytes.h"
#include "gamedata/list_appenders.h"
#include "gamedata/record_lists.h"
#include "gamedata/reference_fixups.h"
#include "gamedata/rule_hooks.h"
#include "gamedata/situation_header.h"

int16_t g_compressSaves = 1;
// The readers here only raise this to 1. Reading units without a type 1 among them leaves the old
// value standing.
int g_entrenchmentMarkersExist = 0;

namespace {

constexpr int16_t AIRCRAFT_TYPE_REPLACED = 693;
// No list of a game comes near this; a larger raw size is damage, not a list.
constexpr int32_t kMaxRawSectionSize = 64 * 1024 * 1024;

using Bytes = std::unique_ptr<uint8_t[]>;

// A request for 0 bytes still allocates one, so a null result means only that memory ran out,
// never that the list was empty.
Bytes ZeroedBytes(size_t n) {
  return Bytes(new (std::nothrow) uint8_t[n == 0 ? 1 : n]());
}

// What a list code names: its head and how a compressed run of it is appended.
template <class F>
int WithList(int listCode, F&& f) {
  // Each case instantiates f for another record type, so f must be generic and return int. A code
  // without a case, such as 63, yields 1 and f is not called.
  switch (listCode) {
    case LIST_TRPS:
      return f(g_trps, AppendTrpRecords);
    case LIST_UNIT_TALLIES:
      return f(g_unitTallies, AppendUnitTallies);
    case LIST_MINEFIELDS:
      return f(g_minefields, AppendMinefields);
    case LIST_ENTRENCHMENTS:
      return f(g_entrenchments, AppendEntrenchments);
    case LIST_SMOKE_CLOUDS:
      return f(g_smokeClouds, AppendSmokeClouds);
    case LIST_MISSILES:
      return f(g_missilesInFlight, AppendMissilesInFlight);
    case LIST_WRECKS:
      return f(g_wrecks, AppendWrecks);
    case LIST_BRIDGES:
      return f(g_bridges, AppendBridges);
    case LIST_OBSTACLES:
      return f(g_obstacles, AppendObstacles);
    case LIST_LANDING_ZONES:
      return f(g_landingZones, AppendLandingZones);
    default:
      return 1;
  }
}

// Fallback for record types that need no change before encoding; for a UnitRecord, overload
// resolution prefers the non-template version below.
template <class R>
void Prepare(R*, bool) {}
// Units awaiting set-up are placed by the writing itself (kept: the network situation and the
// orders by mail rely on it), unless the writer keeps a set-up that is still to come.
void Prepare(UnitRecord* unit, bool keepAwaitingSetUp) {
  // This changes the live unit, not just its image, and the change stays even if a later compress
  // or file write fails.
  if (unit->state == UNIT_AWAITING_SETUP && !keepAwaitingSetUp) unit->state = UNIT_ON_MAP;
}

// Encodes the whole list into one buffer, compresses it, then writes the compressed size, the raw
// size and the stream. An empty list gives a raw size of 0, which InflateSection refuses, so a
// caller must skip empty lists or not read them back.
template <class R>
int WriteCompressed(R* head, FileHandle file, bool keepAwaitingSetUp = false) {
  using T = RecordTraits<R>;
  const size_t count = CountRecords(head);
  const size_t raw = count * T::size;
  // The reader applies the same limit, so a list too large to be read back is refused before any
  // unit is changed or any byte written. It also keeps both sizes within the int32_t fields.
  if (raw > static_cast<size_t>(kMaxRawSectionSize)) return 1;
  // Raw size plus 0.1 percent plus 12 bytes: 10000 raw bytes give 10022.
  uLongf bound = static_cast<uLongf>(raw + raw * 0.001 + 12);
  // zlib's own bound is taken when it is larger: records that do not compress must still fit.
  if (bound < compressBound(raw)) bound = compressBound(raw);
  Bytes rawBytes = ZeroedBytes(raw);
  Bytes out = ZeroedBytes(bound + 16);
  if (!rawBytes || !out) {
    g_combatPresenter->MemoryErrorAlert();
    return 1;
  }
  uint8_t* at = rawBytes.get();
  for (R* r = head; r != nullptr; r = r->next, at += T::size) {
    Prepare(r, keepAwaitingSetUp);
    T::Encode(*r, at);
  }
  // On entry bound is the room in out; on success compress replaces it with the actual stream
  // length, which is what gets written below.
  int z = compress(out.get(), &bound, rawBytes.get(), raw);
  // Nothing has reached the file yet at this point, whereas a failure in the writes below can
  // leave part of a section behind.
  if (z != Z_OK) return z;
  int16_t result = WriteLong(file, static_cast<int32_t>(bound));
  if (result == IO_OK) result = WriteLong(file, static_cast<int32_t>(raw));
  if (result == IO_OK)
    result = RecordIO(RECORD_WRITE, KIND_BLOCK, file, out.get(), static_cast<int32_t>(bound));
  return result;
}

// Reads a section's sizes and stream and inflates it; every size is checked against the file
// and the record size before anything is allocated.
int InflateSection(FileHandle file, size_t recordSize, bool alertOnMemory, Bytes* raw,
                   size_t* rawSize) {
  int32_t packed = 0;
  int32_t size = 0;
  int16_t result = ReadLong(file, &packed);
  if (result == IO_OK) result = ReadLong(file, &size);
  if (result != IO_OK) return result;
  // Taken after both size fields have been read, so it counts only the bytes that can belong to
  // the stream or to what follows it. The ratio test below is done in 64 bits because packed *
  // 1040 can overflow an int32_t; a stream of 100 bytes may claim at most 104000 raw bytes. The
  // remainder test ensures that callers can divide by the record size without losing a partial
  // record.
  const int64_t left = pf::FileSize(file) - pf::FilePosition(file);
  // Deflate never expands more than about 1032 to 1: a larger raw size cannot be true.
  if (packed <= 0 || packed > left || size <= 0 || size > kMaxRawSectionSize ||
      static_cast<int64_t>(size) > static_cast<int64_t>(packed) * 1040 ||
      size % static_cast<int32_t>(recordSize) != 0) {
    return 1;
  }
  Bytes stream = ZeroedBytes(static_cast<size_t>(packed));
  Bytes out = ZeroedBytes(static_cast<size_t>(size));
  if (!stream || !out) {
    if (alertOnMemory) g_combatPresenter->MemoryErrorAlert();
    return 1;
  }
  result = RecordIO(RECORD_READ, KIND_BLOCK, file, stream.get(), packed);
  if (result != IO_OK) return result;
  // uncompress takes the buffer size here and returns the length produced. A stream that ends
  // short of the stated size is refused too, and raw and rawSize are set only once everything has
  // matched.
  uLongf inflated = static_cast<uLongf>(size);
  if (uncompress(out.get(), &inflated, stream.get(), static_cast<uLong>(packed)) != Z_OK ||
      inflated != static_cast<uLongf>(size)) {
    return 1;
  }
  *raw = std::move(out);
  *rawSize = static_cast<size_t>(size);
  return 0;
}

// Fallback for records that need nothing after decoding. The overloads below run before the node
// is linked into its list, while the keys decoded from the file are still at hand; those keys are
// gone once the reader moves to the next record.
template <class R>
void AfterRead(R*, const typename RecordTraits<R>::KeyType&) {}
void AfterRead(UnitRecord* unit, const UnitLinkKeys& keys) {
  EndUnitItemName(unit);
  NoteUnitLinkKeys(unit, keys);
  if (unit->typeId == 1) g_entrenchmentMarkersExist = 1;
}
void AfterRead(ArtilleryRecord* record, const LinkKeys& keys) {
  NoteArtilleryOwner(record, keys.a);
}
void AfterRead(AirSortieRecord* record, const LinkKeys&) {
  // Types 32, 33 and 34 all become 693 as they are read; 31 and 35 stay as they are.
  if (record->aircraftType >= 32 && record->aircraftType <= 34) {
    record->aircraftType = AIRCRAFT_TYPE_REPLACED;
  }
}
void AfterRead(MissileInFlight* missile, const LinkKeys& keys) {
  NoteMissileKeys(missile, keys.a, keys.b);
}

// Links decoded records after the last node of the list; returns 1 when memory runs out.
template <class R>
int LinkImages(R*& head, const uint8_t* images, size_t count) {
  using T = RecordTraits<R>;
  // tail holds the address of the link to fill, so an empty list and a filled one are handled
  // alike. Nodes linked before a failure remain in the list, which is properly ended after each
  // step because next is cleared before linking.
  R** tail = ListTail(&head);
  for (size_t i = 0; i < count; ++i) {
    R* node = new (std::nothrow) R{};
    if (node == nullptr) {
      g_combatPresenter->MemoryErrorAlert();
      return 1;
    }
    typename T::KeyType keys{};
    T::Decode(images + i * T::size, node, &keys);
    node->next = nullptr;
    AfterRead(node, keys);
    *tail = node;
    tail = &node->next;
  }
  return 0;
}

template <class R>
int ReadCompressedForceList(R*& head, FileHandle file) {
  Bytes raw;
  size_t size = 0;
  int result = InflateSection(file, RecordTraits<R>::size, true, &raw, &size);
  if (result != 0) return result;
  return LinkImages(head, raw.get(), size / RecordTraits<R>::size);
}

// Writes no count and no end mark, so an empty list leaves no bytes in the file. Units are
// prepared one by one, so after a failed write the units already passed keep their new state.
template <class R>
int WritePlain(R* head, FileHandle file, bool keepAwaitingSetUp = false) {
  using T = RecordTraits<R>;
  uint8_t image[T::size];
  for (R* r = head; r != nullptr; r = r->next) {
    Prepare(r, keepAwaitingSetUp);
    T::Encode(*r, image);
    int16_t result = RecordIO(RECORD_WRITE, T::kind, file, image);
    if (result != IO_OK) return result;
  }
  return 0;
}

// Reads records until one whose stored link word is 0.
template <class R>
int ReadPlain(R*& head, FileHandle file) {
  using T = RecordTraits<R>;
  // One image buffer serves all records, since Decode has filled the node before the next read
  // overwrites it.
  uint8_t image[T::size];
  R** tail = ListTail(&head);
  for (;;) {
    // The first record is read unconditionally, so this may be called only where at least one was
    // stored. A file that ends before a record with link word 0 returns the RecordIO result, with
    // the earlier nodes still linked.
    int16_t result = RecordIO(RECORD_READ, T::kind, file, image);
    if (result != IO_OK) return result;
    R* node = new (std::nothrow) R{};
    if (node == nullptr) {
      g_combatPresenter->MemoryErrorAlert();
      return 1;
    }
    typename T::KeyType keys{};
    T::Decode(image, node, &keys);
    node->next = nullptr;
    AfterRead(node, keys);
    *tail = node;
    tail = &node->next;
    if (keys.next == 0) return 0;
  }
}

// Numbers the whole list from 1, not just the records added last: with 3 nodes present and 2 more
// read, the five are numbered 1 to 5.
template <class R>
void RenumberFrom(R* head, int16_t R::*field) {
  int16_t n = 0;
  for (R* r = head; r != nullptr; r = r->next) r->*field = ++n;
}

// Guards the index into g_forces; the force functions test it before they touch the list or the
// file.
bool ValidForce(int force) {
  return force >= 0 && force < FORCE_SLOTS;
}

}  // namespace

int WriteCompressedList(int listCode, FileHandle file) {
  return WithList(listCode, [&](auto*& head, auto) { return WriteCompressed(head, file); });
}

int ReadCompressedList(int listCode, FileHandle file) {
  // Unlike the force lists, this path does not go through LinkImages, so no AfterRead overload
  // runs and any work after decoding is left to the append function. Memory failure while
  // inflating raises no alert here, because false is passed.
  return WithList(listCode, [&](auto*& head, auto append) {
    using R = std::remove_reference_t<decltype(*head)>;
    Bytes raw;
    size_t size = 0;
    int result = InflateSection(file, RecordTraits<R>::size, false, &raw, &size);
    if (result != 0) return result;
    const int count = static_cast<int>(size / RecordTraits<R>::size);
    // Anything short of the full count is reported as 1.
    return append(count, raw.get()) == count ? 0 : 1;
  });
}

int WritePlainList(int listCode, FileHandle file) {
  return WithList(listCode, [&](auto*& head, auto) { return WritePlain(head, file); });
}

int ReadPlainList(int listCode, FileHandle file) {
  return WithList(listCode, [&](auto*& head, auto) { return ReadPlain(head, file); });
}

int WriteListSection(int listCode, FileHandle file) {
  return g_compressSaves == 1 ? WriteCompressedList(listCode, file)
                              : WritePlainList(listCode, file);
}

// Sections follow one another without list codes, so the table order must match the writer's and
// each flag must tell whether that section was written. With only wrecks and bridges flagged, the
// wrecks are read first, then the bridges.
int ReadBattlefieldListSections(const SituationHeader& h, FileHandle file) {
  int result = 0;
  const struct {
    int code;
    uint8_t present;
  } lists[] = {
      {LIST_SMOKE_CLOUDS, h.smokePresent},          {LIST_WRECKS, h.wrecksPresent},
      {LIST_UNIT_TALLIES, h.talliesPresent},        {LIST_MINEFIELDS, h.minefieldsPresent},
      {LIST_ENTRENCHMENTS, h.entrenchmentsPresent}, {LIST_BRIDGES, h.bridgesPresent},
      {LIST_OBSTACLES, h.obstaclesPresent},         {LIST_LANDING_ZONES, h.landingZonesPresent}};
  for (const auto& list : lists) {
    // After the first failure the file position can no longer be relied on, so the remaining
    // sections are skipped and that result is returned.
    if (result != 0 || !list.present) continue;
    result = ReadListSection(list.code, file);
    if (result == 0 && list.code == LIST_MINEFIELDS) g_ruleHooks.rebuildKnownMinefields();
  }
  return result;
}

// The heads in this table serve only as a test for emptiness; WriteListSection finds the list
// again by its code. An empty list writes nothing, so its flag in the header must be clear when
// the file is read.
int WriteBattlefieldListSections(FileHandle file) {
  const struct {
    int code;
    const void* head;
  } lists[] = {{LIST_SMOKE_CLOUDS, g_smokeClouds},    {LIST_WRECKS, g_wrecks},
               {LIST_UNIT_TALLIES, g_unitTallies},    {LIST_MINEFIELDS, g_minefields},
               {LIST_ENTRENCHMENTS, g_entrenchments}, {LIST_BRIDGES, g_bridges},
               {LIST_OBSTACLES, g_obstacles},         {LIST_LANDING_ZONES, g_landingZones}};
  int result = 0;
  for (const auto& list : lists) {
    if (result == 0 && list.head != nullptr) result = WriteListSection(list.code, file);
  }
  return result;
}

int ReadListSection(int listCode, FileHandle file) {
  return g_compressSaves == 1 ? ReadCompressedList(listCode, file) : ReadPlainList(listCode, file);
}

void FreeGlobalList(int listCode) {
  // WithList needs an int from the lambda, hence the 0. An unknown code frees nothing and goes
  // unreported.
  WithList(listCode, [](auto*& head, auto) {
    FreeRecordList(head);
    return 0;
  });
}

// Writes the plain form whatever g_compressSaves says; WriteUnitSection is the one that follows
// the flag.
int WriteUnitRecords(int force, FileHandle file, bool keepAwaitingSetUp) {
  return ValidForce(force) ? WritePlain(g_forces[force].units, file, keepAwaitingSetUp) : 1;
}

int ReadUnitRecords(int force, FileHandle file) {
  return ValidForce(force) ? ReadPlain(g_forces[force].units, file) : 1;
}

int WriteUnitSection(int force, FileHandle file, bool keepAwaitingSetUp) {
  if (!ValidForce(force)) return 1;
  return g_compressSaves == 1 ? WriteCompressed(g_forces[force].units, file, keepAwaitingSetUp)
                              : WriteUnitRecords(force, file, keepAwaitingSetUp);
}

int ReadUnitSection(int force, FileHandle file) {
  if (!ValidForce(force)) return 1;
  return g_compressSaves == 1 ? ReadCompressedForceList(g_forces[force].units, file)
                              : ReadUnitRecords(force, file);
}

int WriteArtilleryRecords(int force, FileHandle file) {
  return ValidForce(force) ? WritePlain(g_forces[force].artillery, file) : 1;
}

int ReadArtilleryRecords(int force, FileHandle file) {
  if (!ValidForce(force)) return 1;
  int result = ReadPlain(g_forces[force].artillery, file);
  // Renumbering waits for a complete read; after a failure, the records already linked keep the
  // numbers they had.
  if (result == 0) RenumberFrom(g_forces[force].artillery, &ArtilleryRecord::number);
  return result;
}

int WriteArtillerySection(int force, FileHandle file) {
  if (!ValidForce(force)) return 1;
  return g_compressSaves == 1 ? WriteCompressed(g_forces[force].artillery, file)
                              : WriteArtilleryRecords(force, file);
}

int ReadArtillerySection(int force, FileHandle file) {
  if (!ValidForce(force)) return 1;
  // The plain reader renumbers by itself, so only the compressed path has to do it below.
  if (g_compressSaves != 1) return ReadArtilleryRecords(force, file);
  int result = ReadCompressedForceList(g_forces[force].artillery, file);
  if (result == 0) RenumberFrom(g_forces[force].artillery, &ArtilleryRecord::number);
  return result;
}

int WriteAirSortieList(int force, FileHandle file) {
  return ValidForce(force) ? WritePlain(g_forces[force].airSorties, file) : 1;
}

int ReadAirSortieList(int force, FileHandle file) {
  if (!ValidForce(force)) return 1;
  int result = ReadPlain(g_forces[force].airSorties, file);
  if (result == 0) RenumberFrom(g_forces[force].airSorties, &AirSortieRecord::number);
  return result;
}

// These four ignore g_compressSaves. An empty list writes no bytes while the reader expects at
// least one record, so the caller has to know from elsewhere whether the list was stored.
int WriteRestrictedAreas(FileHandle file) {
  return WritePlain(g_restrictedAreas, file);
}
int ReadRestrictedAreas(FileHandle file) {
  return ReadPlain(g_restrictedAreas, file);
}
int WriteOptionalGroupUses(FileHandle file) {
  return WritePlain(g_optionalGroupsUsed, file);
}
int ReadOptionalGroupUses(FileHandle file) {
  return ReadPlain(g_optionalGroupsUsed, file);
}
