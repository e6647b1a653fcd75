/*
 * Writes the own force's turn to a play-by-mail file, and reads, checks and takes in the
 * opponent's. WritePbmOrdersRows and ReadPbmOrders walk the same fields in the same order, so a
 * change to one needs its match in the other. The reader collects everything in a PbmReceipt,
 * borrowing the opponent's list heads in g_forces only while the lists are read. After a result of
 * 0, TakePbmReceipt moves the receipt into the game; otherwise DiscardPbmReceipt frees it. Taking
 * leaves the receipt's list heads null, so the records then belong to the game alone.
 */
#include "gamedata/pbm_orders.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "gamedata/combat_presenter.h"
#include "gamedata/compressed_sections.h"
#include "gamedata/game_globals.h"
#include "gamedata/map_scale.h"
#include "gamedata/opfor_prefs.h"
#include "gamedata/passwords.h"
#include "gamedata/record_io.h"
#include "gamedata/record_lists.h"
#include "gamedata/reference_fixups.h"
#include "gamedata/removal_lists.h"
#include "gamedata/saved_games.h"
#include "gamedata/support_records.h"
#include "gamedata/terrain_grid.h"
#include "gamedata/terrain_map.h"
#include "gamedata/unit_life.h"
#include "gamedata/unit_types.h"
#include "gamedata/units.h"
#include "platform/files.h"
#include "toolbox/texts.h"

namespace {

// The preference words both players must agree on, with the item each stands for, in the order
// the message names them.
struct PrefsItem {
  // Byte offset of the word's low byte in the encoded preferences image, not in the PrefsRecord
  // structure.
  int offset;
  const char* mark;
};
// The order is that of the message, not of the offsets: 24 comes before 20 and 22.
constexpr PrefsItem kPrefsItems[] = {{4, " [3]"},  {6, " [4]"},   {8, " [5]"},
                                     {10, " [6]"}, {12, " [7]"},  {14, " [8]"},
                                     {24, " [9]"}, {20, " [10]"}, {22, " [11]"}};

// The low byte comes first: bytes 0x34, 0x12 give 0x1234, and 0xFF, 0xFF give -1. The caller keeps
// offset + 1 inside the image.
int16_t WordAt(const uint8_t* image, int offset) {
  return static_cast<int16_t>(image[offset] | (image[offset + 1] << 8));
}

bool SameNameNoCase(const char* a, const char* b) {
  return EqualText(a, b, 0) != 0;
}

// The header passes through a byte image, so its layout in memory never reaches the file. A
// direction other than RECORD_READ writes.
int16_t HeaderIO(int direction, FileHandle file, SituationHeader* header) {
  uint8_t image[SITUATION_HEADER_SIZE];
  if (direction != RECORD_READ) {
    EncodeSituationHeader(*header, image);
    return RecordIO(RECORD_WRITE, KIND_SITUATION_HEADER, file, image);
  }
  int16_t result = RecordIO(RECORD_READ, KIND_SITUATION_HEADER, file, image);
  // An image that was read but does not decode counts as a failed read, so callers have one result
  // to test.
  if (result == IO_OK && !DecodeSituationHeader(image, sizeof image, header)) result = IO_ERROR;
  return result;
}

// Chains of reads and writes stop at the first non-zero result.
struct Rows {
  FileHandle file;
  int result = 0;
  // After a failure `value` keeps what it held, so callers test `result` before they use anything
  // read.
  void Short(int direction, int16_t* value) {
    if (result == 0) {
      result = direction == RECORD_READ ? ReadShort(file, value) : WriteShort(file, *value);
    }
  }
  // Takes a copy, so that constants and sums such as g_turn + 1 can be written through Short,
  // which needs an address.
  void Put(int16_t value) { Short(RECORD_WRITE, &value); }
  void Long(int direction, int32_t* value) {
    if (result == 0) {
      result = direction == RECORD_READ ? ReadLong(file, value) : WriteLong(file, *value);
    }
  }
  // `length` is passed here only for KIND_STRING, as the size of the text's buffer.
  void Record(int direction, int kind, void* buffer, int32_t length = 0) {
    if (result == 0) result = RecordIO(direction, kind, file, buffer, length);
  }
};

// The own force's password fields go out hashed even when an old file brought them in clear.
void HashClearPasswords(SituationHeader* header) {
  for (ForceRecord& force : header->forces) {
    // A field already hashed is skipped: hashing it again would make a field that the player's
    // password no longer matches.
    if (!PasswordIsSet(force.password) || PasswordIsHashed(force.password)) continue;
    // One byte longer than the field and zeroed, so that even a field filled to its 16th byte
    // gives a terminated text.
    char clear[PASSWORD_FIELD_SIZE + 1] = {};
    std::memcpy(clear, force.password, PASSWORD_FIELD_SIZE);
    // When no hash can be made the field is emptied: the file then carries no password for that
    // force rather than a readable one.
    if (!SetForcePassword(force.password, clear))
      std::memset(force.password, 0, PASSWORD_FIELD_SIZE);
  }
}

// Slot 0 is refused although g_forces has it; a force that passes can be used as an index.
bool ValidForce(int force) {
  return force > 0 && force < FORCE_SLOTS;
}

// ---- Check sum and ranges ---------------------------------------------------------------------

constexpr int kGameIds = 5000;          // the identifier is drawn as Random (5000)
constexpr int kRandomTableEntries = 32000;  // entries of the game random table are 0 .. 31999
constexpr int kMaxSymbolSize = 4;

// CRC-32 of the file's first `length` bytes, read in blocks; false when they cannot be read.
bool FileCheckSum(FileHandle file, int64_t length, uint32_t* sum) {
  // Summing starts at the first byte and so moves the file position; both callers seek back
  // afterwards.
  if (length < 0 || !pf::SeekFile(file, 0)) return false;
  std::vector<uint8_t> block(64 * 1024);
  uLong crc = crc32(0L, Z_NULL, 0);
  while (length > 0) {
    // A length of 100,000 is read as 65,536 and then 34,464 bytes.
    const size_t n = static_cast<size_t>(std::min<int64_t>(length, int64_t(block.size())));
    // A short read is a failure, so a sum never stands for fewer bytes than were asked for.
    if (pf::ReadFile(file, block.data(), n) != static_cast<long>(n)) return false;
    crc = crc32(crc, block.data(), static_cast<uInt>(n));
    length -= static_cast<int64_t>(n);
  }
  *sum = static_cast<uint32_t>(crc);
  return true;
}

// Appends the check sum of everything written so far.
int WriteCheckSum(FileHandle file) {
  // The sum covers the bytes up to the current position, and the seek back to `end` puts it
  // directly behind them.
  const int64_t end = pf::FilePosition(file);
  uint32_t sum = 0;
  if (end < 0 || !FileCheckSum(file, end, &sum) || !pf::SeekFile(file, end)) return IO_ERROR;
  // The 32 bits are stored as a signed value: a sum of 0xFFFFFFFF goes out as -1, and the reader
  // casts it back before comparing.
  return WriteLong(file, static_cast<int32_t>(sum));
}

// Compares the check sum that ends the file with the bytes before it; the file is left where
// it was. Empty when they agree, else why not.
std::string CheckSumProblem(FileHandle file) {
  const int64_t at = pf::FilePosition(file);
  const int64_t size = pf::FileSize(file);
  // At least the four bytes of the sum must follow the position: at 300, a file of 303 bytes is
  // cut short. This also keeps size - 4 from going negative below.
  if (at < 0 || size < at + 4) return "it is cut short before its check sum";
  uint32_t sum = 0;
  int32_t stored = 0;
  // The order matters: FileCheckSum stops at size - 4, exactly where ReadLong then finds the
  // stored sum.
  if (!FileCheckSum(file, size - 4, &sum) || ReadLong(file, &stored) != IO_OK ||
      !pf::SeekFile(file, at)) {
    return "it cannot be read to its end";
  }
  if (static_cast<uint32_t>(stored) != sum) {
    return "its content does not match the check sum written with it";
  }
  return "";
}

// Both bounds are allowed values. An exit percentage of 120 gives "the exit percentage is 120
// where 0 to 100 is allowed"; an empty text means the value fits, which lets callers chain checks.
std::string OutOfRange(const std::string& what, long long value, long long low, long long high) {
  if (value >= low && value <= high) return "";
  return what + " is " + std::to_string(value) + " where " + std::to_string(low) + " to " +
         std::to_string(high) + " is allowed";
}

}  // namespace

// A unit image from another computer: of that force, of a known type, of a sound strength and
// state, and on the map when it stands there. A unit that left play since its list was last
// purged (off the map, no elements left, at the removed position) passes when it may.
bool UnitLooksSound(const UnitRecord& u, int force, bool leftPlayAllowed) {
  if (u.force != force || !IsValidUnitTypeId(u.typeId)) return false;
  // All the marks must hold together; a unit with no elements that is still on the map, or off it
  // at another position, is refused below.
  const bool leftPlay = leftPlayAllowed && u.state == UNIT_OFF_MAP && u.elements == 0 &&
                        u.position.h == -999 && u.position.v == -999;
  if ((u.elements < 1 && !leftPlay) || u.elements > MAX_ELEMENTS) return false;
  if (u.state < UNIT_OFF_MAP || u.state > UNIT_AWAITING_SETUP) return false;
  if (u.orderCount > MAX_ORDERS || u.facing > 7) return false;
  // Only units in these two states need a place on the map. g_mapRect is the right measure for an
  // orders file because ReadPbmOrders compares the map numbers before it reads any unit.
  if ((u.state == UNIT_ON_MAP || u.state == UNIT_FIXED_POSITION) &&
      !PointInRect(u.position, g_mapRect)) {
    return false;
  }
  return true;
}

std::string BatteryProblem(const ArtilleryRecord& a, int force) {
  if (a.force != force) return "a battery in it belongs to another force";
  if (a.active != 0 && a.active != 1) return "a battery in it has no sound mission mark";
  return "";
}

std::string AirSortieProblem(const AirSortieRecord& s, int force) {
  if (s.force != force) return "an air sortie in it belongs to another force";
  if (s.active != 0 && s.active != 1) return "an air sortie in it has no sound mission mark";
  return OutOfRange("an air sortie's alert state", s.alertState, 0, AIR_ALERT_DELAYED);
}

namespace {

// The force block's totals as the sender's game can hold them.
std::string ForceBlockProblem(const ForceRecord& f) {
  // Each later check runs only while `p` is empty, so the first problem is the one reported. With
  // INT32_MAX as the upper bound, the 32-bit totals fail only when negative.
  std::string p = OutOfRange("the exit percentage", f.exitPercent, 0, 100);
  if (p.empty()) p = OutOfRange("the exited value", f.exitedValue, 0, INT32_MAX);
  if (p.empty()) p = OutOfRange("the strength value", f.forceValue, 0, INT32_MAX);
  if (p.empty()) p = OutOfRange("the enemy loss value", f.enemyLossValue, 0, INT32_MAX);
  if (p.empty()) p = OutOfRange("the loss value", f.lossValue, 0, INT32_MAX);
  return p;
}

// Reads the opponent's lists into the (emptied) heads of its force record and hands them over.
int ReadForceLists(FileHandle file, int opponent, const SituationHeader& h, PbmReceipt* r) {
  // The section readers are given a force number and put their records into g_forces, so the lists
  // in play are set aside here and put back at the end, on failure too.
  ForceRecord& slot = g_forces[opponent];
  UnitRecord* units = slot.units;
  ArtilleryRecord* artillery = slot.artillery;
  AirSortieRecord* sorties = slot.airSorties;
  slot.units = nullptr;
  slot.artillery = nullptr;
  slot.airSorties = nullptr;
  const int16_t savedCompress = g_compressSaves;
  const int savedMarkers = g_entrenchmentMarkersExist;
  // The writer packs these sections with the setting at 1 whatever the player chose for saved
  // games, so they must be read the same way.
  g_compressSaves = 1;
  // Cleared first, so that a non-zero value afterwards can only come from this file's units.
  g_entrenchmentMarkersExist = 0;
  int result = 0;
  // The header's presence marks alone say which lists follow. The order is units, air sorties,
  // batteries, as written.
  if (h.unitsPresent[opponent]) result = ReadUnitSection(opponent, file);
  if (result == 0 && h.airSortiesPresent[opponent]) result = ReadAirSortieList(opponent, file);
  if (result == 0 && h.artilleryPresent[opponent]) result = ReadArtillerySection(opponent, file);
  g_compressSaves = savedCompress;
  // The reader notes entrenchment markers among the units; the game learns of them only when
  // the file is taken.
  r->entrenchmentMarkers = g_entrenchmentMarkersExist != 0;
  g_entrenchmentMarkersExist = savedMarkers;
  // Lists read only in part are handed over as well, so that DiscardPbmReceipt can free them.
  r->units = slot.units;
  r->artillery = slot.artillery;
  r->airSorties = slot.airSorties;
  slot.units = units;
  slot.artillery = artillery;
  slot.airSorties = sorties;
  return result;
}

// Why the opponent's records cannot be of this game; empty when they look sound.
std::string ListsProblem(const PbmReceipt& r, int opponent) {
  for (const UnitRecord* u = r.units; u != nullptr; u = u->next) {
    // Without leftPlayAllowed, a unit that has left play is refused: the sender's list must have
    // been purged of them.
    if (!UnitLooksSound(*u, opponent)) {
      return "a unit in it (type " + std::to_string(u->typeId) +
             ") is not one this game can hold";
    }
  }
  for (const ArtilleryRecord* a = r.artillery; a != nullptr; a = a->next) {
    if (std::string p = BatteryProblem(*a, opponent); !p.empty()) return p;
  }
  for (const AirSortieRecord* s = r.airSorties; s != nullptr; s = s->next) {
    if (std::string p = AirSortieProblem(*s, opponent); !p.empty()) return p;
  }
  for (const RemovalRecord* m = r.removals; m != nullptr; m = m->next) {
    if (m->kind != REMOVAL_MINEFIELD && m->kind != REMOVAL_ENTRENCHMENT) {
      return "a removed work in it is of kind " + std::to_string(m->kind) +
             ", neither a minefield nor an entrenchment";
    }
    // Owner 0 is accepted here, unlike in ValidForce.
    std::string p = OutOfRange("a removed work's owner", m->word18, 0, FORCE_SLOTS - 1);
    if (!p.empty()) return p;
  }
  return "";
}

// The text may be empty, as when the player answered No to a question; `damaged` stays false,
// which tells a refusal from a broken file.
int Refuse(PbmReceipt* r, const std::string& text) {
  r->refusal = text;
  return 1;
}

// A file taken for damaged: why (empty when it could not be read to its end) and the result.
int Damaged(PbmReceipt* r, const std::string& why, int result = 1) {
  r->damaged = true;
  r->damage = why;
  return result;
}

}  // namespace

// The last digit is ignored: 312 and 318 play together, but 312 and 322 do not, nor do 312 and
// 412.
bool VersionsCompatible(int a, int b) {
  return a / 100 == b / 100 && (a / 10) % 10 == (b / 10) % 10;
}

// One sequence serves both directions, which keeps writer and reader in step. A failed read can
// leave `force` partly filled, so the orders reader passes the receipt's copy and not the game's
// record.
int PbmForceBlockIO(int direction, ForceRecord* force, FileHandle file) {
  Rows rows{file};
  char placeholder[256] = {};
  rows.Record(direction, KIND_STRING, placeholder, sizeof placeholder);
  rows.Record(direction, KIND_BYTE, &force->reserved288);
  rows.Short(direction, &force->exitPercent);
  rows.Long(direction, &force->exitedValue);
  // Fields 5 and 6 overlap by two bytes (the battery counter); read in this order they restore
  // the six bytes from the unit counter to the low half of the force value as they were written.
  int32_t counters =
      static_cast<int32_t>(force->unitCounter | (uint32_t(force->artilleryCounter) << 16));
  // A unit counter of 5 and a battery counter of 2 travel as 0x00020005.
  rows.Long(direction, &counters);
  if (direction == RECORD_READ && rows.result == 0) {
    force->unitCounter = static_cast<uint16_t>(counters & 0xFFFF);
    force->artilleryCounter = static_cast<uint16_t>(uint32_t(counters) >> 16);
  }
  int32_t overlap =
      static_cast<int32_t>(force->artilleryCounter | (uint32_t(force->forceValue) & 0xFFFF) << 16);
  // With a battery counter of 2 and a force value of 0x00012345 this is 0x23450002.
  rows.Long(direction, &overlap);
  if (direction == RECORD_READ && rows.result == 0) {
    force->artilleryCounter = static_cast<uint16_t>(overlap & 0xFFFF);
    // The file carries only the low half of the force value; the high half stays as `force` held
    // it before the read. A record holding 0x00010000 that receives 0x2345 ends with 0x00012345.
    force->forceValue = static_cast<int32_t>((uint32_t(force->forceValue) & 0xFFFF0000u) |
                                             (uint32_t(overlap) >> 16));
  }
  rows.Long(direction, &force->enemyLossValue);
  rows.Long(direction, &force->lossValue);
  // Written as 0 and ignored when read, but it must still be read to reach the lists behind it.
  int16_t meaningless = 0;
  rows.Short(direction, &meaningless);
  return rows.result;
}

int WritePbmOrdersRows(FileHandle file) {
  const int own = g_ownForce;
  // Tested before the first write, so an invalid own force leaves the file untouched.
  if (!ValidForce(own)) return 1;
  Rows rows{file};
  rows.Put(PBM_ORDERS_MAGIC);
  SituationHeader header{};
  FillSituationHeader(&header);
  // Works on the local header, before it is encoded: the game's own password fields stay as they
  // are.
  HashClearPasswords(&header);
  if (rows.result == 0) rows.result = HeaderIO(RECORD_WRITE, file, &header);
  rows.Put(PBM_FORMAT_CHECKED);
  rows.Put(g_ownForce);
  rows.Put(g_programVersion);
  // Ends the name within its array before it is written as text.
  g_scenarioName[sizeof g_scenarioName - 1] = '\0';
  rows.Record(RECORD_WRITE, KIND_STRING, g_scenarioName, sizeof g_scenarioName);
  rows.Put(g_scenarioNumber);
  rows.Put(static_cast<int16_t>(g_mapNumber));
  rows.Put(static_cast<int16_t>(g_mapVersion));
  // The reader takes any other value here for damage.
  rows.Put(0);
  rows.Put(g_pbmGameId);
  // In turn 4 the file is marked 5, and a receiver also in turn 4 expects g_turn + 1, the same 5.
  rows.Put(static_cast<int16_t>(g_turn + 1));
  rows.Put(g_symbolSizeMode);
  rows.Put(g_timeLimit);
  uint8_t prefs[PREFS_RECORD_SIZE];
  EncodePrefsRecord(g_prefs, g_perGamePrefs, prefs);
  rows.Record(RECORD_WRITE, KIND_PREFS, prefs);
  for (int16_t& entry : g_gameRandomTable) rows.Put(entry);
  // PbmForceBlockIO keeps its own chain of results, so the one here is tested before the call and
  // takes over its outcome.
  if (rows.result == 0) rows.result = PbmForceBlockIO(RECORD_WRITE, &g_forces[own], file);
  const int16_t savedCompress = g_compressSaves;
  g_compressSaves = 1;
  // Goes by the marks in the header just written, the same ones the reader consults; testing the
  // live lists instead could put the two out of step.
  if (rows.result == 0 && header.unitsPresent[own]) rows.result = WriteUnitSection(own, file);
  if (rows.result == 0 && header.airSortiesPresent[own])
    rows.result = WriteAirSortieList(own, file);
  if (rows.result == 0 && header.artilleryPresent[own]) {
    rows.result = WriteArtillerySection(own, file);
  }
  // No return lies between the change and this line, so the player's setting comes back after a
  // failed write too.
  g_compressSaves = savedCompress;
  // This tells only whether a first removal follows, not how many do.
  int32_t removals = g_forces[own].removals != nullptr ? 1 : 0;
  rows.Long(RECORD_WRITE, &removals);
  for (RemovalRecord* r = g_forces[own].removals; r != nullptr && rows.result == 0; r = r->next) {
    uint8_t image[REMOVAL_RECORD_SIZE];
    EncodeRemovalRecord(*r, image);
    rows.Record(RECORD_WRITE, KIND_REMOVAL, image);
  }
  // Must stay the last write: the sum covers every byte before it, and the reader expects the file
  // to end right behind it.
  if (rows.result == 0) rows.result = WriteCheckSum(file);
  return rows.result;
}

// The checks go from what shows a wrong file to what shows a wrong game, and the lists are read
// only once those have passed. After any result but 0 the receipt may hold records, which
// DiscardPbmReceipt frees.
int ReadPbmOrders(FileHandle file, int opponent, const PbmQuestion& ask, PbmReceipt* r) {
  if (!ValidForce(opponent)) return 1;
  const int own = opponent == FORCE_BLUE ? FORCE_RED : FORCE_BLUE;
  Rows rows{file};
  // A read that fails leaves the file for cut short or damaged, with the read's result.
  auto broken = [&] { return Damaged(r, "", rows.result); };
  auto range = [&](const std::string& problem) { return Damaged(r, problem); };
  int16_t magic = 0;
  rows.Short(RECORD_READ, &magic);
  // A file too short for this word is refused as not being an orders file, not reported as
  // damaged.
  if (rows.result != 0 || magic != PBM_ORDERS_MAGIC) return Refuse(r, LoadTextString(6095));
  if ((rows.result = HeaderIO(RECORD_READ, file, &r->header)) != 0) return broken();
  int16_t format = 0;
  rows.Short(RECORD_READ, &format);
  if (rows.result != 0) return broken();
  if (format != PBM_FORMAT_PLAIN && format != PBM_FORMAT_CHECKED) {
    return range("its format mark is " + std::to_string(format) + " where " +
                 std::to_string(PBM_FORMAT_PLAIN) + " or " + std::to_string(PBM_FORMAT_CHECKED) +
                 " is allowed");
  }
  // Damage anywhere is found before any value of the file is used or any question asked.
  if (format == PBM_FORMAT_CHECKED) {
    // CheckSumProblem leaves the position where it was, so reading goes on with the side.
    const std::string problem = CheckSumProblem(file);
    if (!problem.empty()) return range(problem);
  }
  // For a plain file, which has no sum, the range checks are what finds a damaged value.
  if (std::string p = SituationHeaderRangeProblem(r->header); !p.empty()) return range(p);
  rows.Short(RECORD_READ, &r->side);
  if (rows.result != 0) return broken();
  // The player has picked the file of the own side.
  if (r->side == own) {
    r->systemBox = 1;
    return Refuse(r, LoadTextString(6096));
  }
  if (r->side != opponent) return Refuse(r, LoadTextString(6095));
  rows.Short(RECORD_READ, &r->programVersion);
  rows.Record(RECORD_READ, KIND_STRING, r->scenarioName, sizeof r->scenarioName);
  if (rows.result != 0) return broken();
  if (!SameNameNoCase(r->scenarioName, g_scenarioName)) {
    return Refuse(r, LoadTextString(6092) + r->scenarioName + LoadTextString(6093) + g_scenarioName + LoadTextString(6094));
  }
  rows.Short(RECORD_READ, &r->scenarioNumber);
  rows.Short(RECORD_READ, &r->mapNumber);
  if (rows.result != 0) return broken();
  if (r->mapNumber != g_mapNumber) {
    return Refuse(
        r, LoadTextString(6097) + std::to_string(r->mapNumber) + LoadTextString(6098) + std::to_string(g_mapNumber));
  }
  int16_t unused = 0;
  rows.Short(RECORD_READ, &r->mapVersion);
  rows.Short(RECORD_READ, &unused);
  if (rows.result != 0) return broken();
  if (std::string p = OutOfRange("the word after the map version", unused, 0, 0); !p.empty()) {
    return range(p);
  }
  if (!VersionsCompatible(r->programVersion, g_programVersion) ||
      r->scenarioNumber != g_scenarioNumber || r->mapVersion != g_mapVersion) {
    r->versionConflict = 1;
    return Refuse(r, LoadTextString(19106));
  }
  rows.Short(RECORD_READ, &r->gameId);
  if (rows.result != 0) return broken();
  if (std::string p = OutOfRange("the game identifier", r->gameId, 0, kGameIds - 1); !p.empty()) {
    return range(p);
  }
  // In turns 0 and 1 the identifiers may differ, since Red takes over Blue's in TakePbmReceipt.
  // Later the question is asked only when they do.
  if (g_turn >= 2 && r->gameId != g_pbmGameId && !ask(LoadTextString(6516) + LoadTextString(6517))) {
    return Refuse(r, "");
  }
  rows.Short(RECORD_READ, &r->turn);
  if (rows.result != 0) return broken();
  // The orders are for the turn after the sender's, so never for turn 0.
  if (std::string p = OutOfRange("the turn", r->turn, 1, INT16_MAX); !p.empty()) return range(p);
  // In turn 4 a file marked 5 passes without a question; one marked 4 or 6 needs the player's Yes.
  if (r->turn != g_turn + 1 && !ask(LoadTextString(6513) + std::to_string(g_turn + 1) + LoadTextString(6514) +
                                    std::to_string(r->turn) + LoadTextString(6515))) {
    return Refuse(r, "");
  }
  int16_t symbolSize = 0;
  // Only checked against its range below; the receipt does not keep it.
  rows.Short(RECORD_READ, &symbolSize);
  rows.Short(RECORD_READ, &r->timeLimit);
  uint8_t prefs[PREFS_RECORD_SIZE] = {};
  rows.Record(RECORD_READ, KIND_PREFS, prefs);
  if (rows.result != 0) return broken();
  DecodePrefsRecord(prefs, &r->prefs, &r->perGame);
  if (std::string p = OutOfRange("the symbol size", symbolSize, 0, kMaxSymbolSize); !p.empty()) {
    return range(p);
  }
  if (std::string p = OutOfRange("the time limit", r->timeLimit, 0, INT16_MAX); !p.empty()) {
    return range(p);
  }
  if (std::string p = PerGamePrefsRangeProblem(r->perGame); !p.empty()) return range(p);
  for (int16_t& entry : r->randomTable) rows.Short(RECORD_READ, &entry);
  if (rows.result != 0) return broken();
  for (const int16_t entry : r->randomTable) {
    std::string p = OutOfRange("an entry of the random table", entry, 0, kRandomTableEntries - 1);
    if (!p.empty()) return range(p);
  }
  // Starts from the game's record because the block lacks the high half of the force value. The
  // copy's list heads still point at the game's lists, so nothing may be freed through them; the
  // lists read go into the receipt's own heads.
  r->force = g_forces[opponent];
  if ((rows.result = PbmForceBlockIO(RECORD_READ, &r->force, file)) != 0) return broken();
  if (std::string p = ForceBlockProblem(r->force); !p.empty()) return range(p);
  if ((rows.result = ReadForceLists(file, opponent, r->header, r)) != 0) return broken();
  int32_t removals = 0;
  rows.Long(RECORD_READ, &removals);
  // Points at the link to fill next, so removals keep their order in the file and the first needs
  // no special case.
  RemovalRecord** tail = &r->removals;
  for (bool more = removals != 0; more && rows.result == 0;) {
    uint8_t image[REMOVAL_RECORD_SIZE];
    rows.Record(RECORD_READ, KIND_REMOVAL, image);
    if (rows.result != 0) break;
    RemovalRecord* node = new (std::nothrow) RemovalRecord{};
    // The removals linked so far stay in the receipt, to be freed with it.
    if (node == nullptr) {
      g_combatPresenter->MemoryErrorAlert();
      return 1;
    }
    LinkKeys keys{};
    DecodeRemovalRecord(image, sizeof image, node, &keys);
    node->next = nullptr;
    *tail = node;
    tail = &node->next;
    // The link stored in the image serves only as a sign that another record follows; 0 ends the
    // list.
    more = keys.next != 0;
  }
  if (rows.result != 0) return broken();
  if (std::string p = ListsProblem(*r, opponent); !p.empty()) return range(p);
  // Only the check sum may follow the content.
  if (format == PBM_FORMAT_CHECKED && pf::FilePosition(file) + 4 != pf::FileSize(file)) {
    return range("its content does not end where its check sum begins");
  }
  return 0;
}

void DiscardPbmReceipt(PbmReceipt* r) {
  for (UnitRecord* u = r->units; u != nullptr;) {
    // Fetched before the delete, after which the record can no longer be read.
    UnitRecord* next = u->next;
    delete u;
    u = next;
  }
  r->units = nullptr;
  FreeRecordList(r->artillery);
  FreeRecordList(r->airSorties);
  FreeRecordList(r->removals);
  // The identifiers the readers noted belong to the records just freed.
  ForgetLinkKeys();
}

// Expects a receipt for which ReadPbmOrders gave 0, and takes over its lists. Red adopts Blue's
// shared values (identifier, per-game preferences, random table, time limit), while Blue keeps its
// own, so both end up with Blue's.
int TakePbmReceipt(int opponent, PbmReceipt* r, std::string* prefsMessage, bool* timeLimitReset) {
  const bool red = g_ownForce == FORCE_RED;
  ForceRecord& slot = g_forces[opponent];
  std::memcpy(slot.password, r->header.forces[opponent].password, sizeof slot.password);
  if (g_turn <= 1 && red) g_pbmGameId = r->gameId;

  // The preference words both must share.
  uint8_t mine[PREFS_RECORD_SIZE];
  uint8_t theirs[PREFS_RECORD_SIZE];
  EncodePrefsRecord(g_prefs, g_perGamePrefs, mine);
  EncodePrefsRecord(r->prefs, r->perGame, theirs);
  std::string marks;
  for (const PrefsItem& item : kPrefsItems) {
    // Both sides are encoded first, so the same offsets apply to each. If only the words at 6 and
    // 20 differ, the marks read " [4] [10]".
    if (WordAt(mine, item.offset) != WordAt(theirs, item.offset)) marks += item.mark;
  }
  const bool prefsDiffer = !marks.empty();
  if (prefsDiffer) {
    // Blue gets the message too but changes nothing.
    if (red) {
      g_perGamePrefs = r->perGame;
      SetVisibilityCaps();
    }
    *prefsMessage = LoadTextString(8003) + marks + LoadTextString(8005) + LoadTextString(8004);
  }
  if (red) std::memcpy(g_gameRandomTable, r->randomTable, sizeof g_gameRandomTable);

  // The force block: the fields of the opponent's record it carries.
  slot.reserved288 = r->force.reserved288;
  // Copied field by field: r->force was made from the old record, so copying it whole would bring
  // back the old password over the one set above.
  slot.exitPercent = r->force.exitPercent;
  slot.exitedValue = r->force.exitedValue;
  slot.unitCounter = r->force.unitCounter;
  slot.artilleryCounter = r->force.artilleryCounter;
  slot.forceValue = r->force.forceValue;
  slot.enemyLossValue = r->force.enemyLossValue;
  slot.lossValue = r->force.lossValue;
  if (g_umpireTools == 0 && g_turn != 0) {
    for (int item : {11, 18, 14, 20}) g_combatPresenter->DisableOptionsMenuItem(item);
  }

  // The opponent's lists are replaced: every link of the game goes through the identifiers so
  // that own units aiming at the old records find the new ones.
  if (g_refState == REFS_POINTERS) UnitRefsToIds();
  // The old lists are kept until the links have been resolved, and only then freed.
  UnitRecord* oldUnits = slot.units;
  ArtilleryRecord* oldArtillery = slot.artillery;
  AirSortieRecord* oldSorties = slot.airSorties;
  if (r->entrenchmentMarkers) g_entrenchmentMarkersExist = 1;
  slot.units = r->units;
  slot.artillery = r->artillery;
  slot.airSorties = r->airSorties;
  r->units = nullptr;
  r->artillery = nullptr;
  r->airSorties = nullptr;
  // Needs the new lists in place, since identifiers are turned back into pointers to the records
  // now in the game.
  UnitIdsToRefs();
  FreeRecordList(oldUnits);
  FreeRecordList(oldArtillery);
  FreeRecordList(oldSorties);

  *timeLimitReset = false;
  if (red && r->timeLimit != g_timeLimit) {
    g_timeLimit = r->timeLimit;
    *timeLimitReset = true;
  }
  // The old removals go first, while the slot still points at them.
  FreeRemovalList(opponent);
  slot.removals = r->removals;
  r->removals = nullptr;

  const bool fogged = (g_fogForces & g_forceBits[opponent]) != 0;
  for (UnitRecord* u = slot.units; u != nullptr; u = u->next) {
    // A unit is hidden only when its force is fogged and nobody has spotted it. Every other unit
    // is marked visible, whatever the flag said in the sender's file.
    if (fogged && u->spottedByMask == 0) {
      u->flags2 = static_cast<uint16_t>(u->flags2 & ~FLAGS2_VISIBLE);
    } else {
      u->flags2 |= FLAGS2_VISIBLE;
    }
  }
  g_combatPresenter->UpdateForceSymbols(opponent);
  // Comes after the new units are linked in, so that they too get values that follow the
  // preferences now in force.
  if (prefsDiffer) {
    RefreshAllVisibilityRanges();
    ApplyOpforTankThermal();
    ApplyOpforAtgmThermal();
    ApplyOpforWarheadUpgrade();
  }
  // With 0, `prefsMessage` has been left as the caller passed it.
  return prefsDiffer ? 1 : 0;
}
