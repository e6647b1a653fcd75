/*
 * Writes a force's units to a tab-separated text file and reads such a file back as new units. The
 * export writes a magic line, a colour line, headings, the unit lines and "end". For the import,
 * ReadOobMagic takes the first line and ImportOobFile must follow on the same file, starting at
 * the colour line. It turns every line into a checked row before it makes a unit, so a bad line
 * leaves the force untouched. Cells that begin with a semicolon are comments, which the readers
 * drop.
 */
#include "setup/oob_exchange.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "combat/unit_tallies.h"
#include "combat/unit_transport.h"
#include "gamedata/combat_presenter.h"
#include "gamedata/game_globals.h"
#include "gamedata/record_io.h"
#include "gamedata/saved_games.h"
#include "gamedata/situation_header.h"
#include "gamedata/terrain_grid.h"
#include "gamedata/unit_life.h"
#include "gamedata/unit_types.h"
#include "gamedata/units.h"
#include "orders/ordering_force.h"
#include "orders/towing.h"
#include "setup/seat.h"
#include "toolbox/texts.h"

namespace {

constexpr char kTab = 9;
constexpr char kCr = 13;
constexpr char kLf = 10;
constexpr int kMaxStrength = 15;
constexpr int kNameLength = 15;

constexpr int TEXT_CANNOT_READ = 5535;
constexpr int TEXT_NO_MEMORY = 5536;

std::string ColourName(int force) {
  char name[256] = {};
  ForceColourName(name, force);
  return name;
}

const char* const kFacings[8] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};

// Ends the last cell with a CR and the others with a tab. It stops at the first cell that fails,
// which can leave part of a line in the file.
int WriteLine(FileHandle file, std::initializer_list<std::string> cells) {
  std::size_t i = 0;
  for (const std::string& cell : cells) {
    ++i;
    int result = WriteCell(file, cell.c_str(), i == cells.size() ? kCr : kTab);
    if (result != 0) return result;
  }
  return 0;
}

// ---- Reading cells --------------------------------------------------------------------------

int ReadByte(FileHandle file, char* c) {
  return RecordIO(RECORD_READ, KIND_BYTE, file, c);
}

// Appends c unless the text is full (the rest of an over-long cell is dropped).
void Put(char* text, std::size_t* n, char c) {
  // Byte 255 is kept for the terminator, so a buffer passed in must hold 256 bytes.
  if (*n < 255) text[(*n)++] = c;
  text[*n] = '\0';
}

// Skips the rest of a comment cell; the terminator read is handed back.
int SkipCell(FileHandle file, char* terminator) {
  for (;;) {
    int result = ReadByte(file, terminator);
    if (result != IO_OK) return result;
    if (*terminator == kTab || *terminator == kCr) return IO_OK;
  }
}

// Takes the leading digits and ignores the rest: "12x" gives 12 and "x" gives 0. ReadRows
// therefore checks the text again with ParseNumber.
std::int32_t DecimalValue(const char* text) {
  return static_cast<std::int32_t>(std::strtol(text, nullptr, 10));
}

// A whole decimal number, spaces allowed around it.
bool ParseNumber(const char* text, std::int32_t* value) {
  while (*text == ' ') ++text;
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(text, &end, 10);
  // Refuses text without digits, an overflow, or a value beyond 100000 either way. The test for
  // leftover text below refuses "12x" and "7.5".
  if (end == text || errno != 0 || v < -100000 || v > 100000) return false;
  while (*end == ' ') ++end;
  if (*end != '\0') return false;
  *value = static_cast<std::int32_t>(v);
  return true;
}

// ---- Import rows ----------------------------------------------------------------------------

enum LoadKind { LOAD_NONE, LOAD_TRANSPORT, LOAD_CARGO, LOAD_TOWED };

struct OobRow {
  int typeId = 0;
  int strength = 1;
  int h = 0;
  int v = 0;
  int facing = 0;
  // A load names no transport. It joins the last transport row before it, even with lone units in
  // between, so the rows must stay in file order.
  LoadKind load = LOAD_NONE;
  bool offMap = false;  // a unit that stood off the map (one waiting to enter) waits off it again
  int pin = 0;
  char name[kNameLength + 1] = {};
};

// The first letter settles every colour but those in G: Green and Gray are told apart by the third
// letter, and Gold falls through to its second. 0 means that no colour was recognised, and the
// import fails.
int ForceFromName(const char* name) {
  const char first = name[0];
  const char second = first ? name[1] : '\0';
  const char third = second ? name[2] : '\0';
  switch (first) {
    case 'B':
    case 'b':
      return FORCE_BLUE;
    case 'R':
    case 'r':
      return FORCE_RED;
    case 'I':
    case 'i':
      return 5;
    case 'O':
    case 'o':
      return 6;
    case 'Y':
    case 'y':
      return 8;
    case 'G':
    case 'g':
      // "Grey" is read as Green: the third letter decides before the second.
      if (third == 'e' || third == 'E') return 3;
      if (third == 'a' || third == 'A') return 4;
      if (second == 'o' || second == 'O') return 7;
      return 0;
    default:
      return 0;
  }
}

// Gives an index into kFacings, so "sw" is 5. Unknown text, including the "0" that a blank cell
// reads as, means north.
int FacingFromText(const char* text) {
  const char a = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  const char b = a ? static_cast<char>(std::toupper(static_cast<unsigned char>(text[1]))) : '\0';
  if (a == 'N') return b == 'E' ? 1 : b == 'W' ? 7 : 0;
  if (a == 'S') return b == 'E' ? 3 : b == 'W' ? 5 : 4;
  if (a == 'E') return 2;
  if (a == 'W') return 6;
  return 0;
}

LoadKind LoadFromText(const char* text) {
  // Upper-case letters only, as the export writes them.
  if (text[0] == 'T' && text[1] == 'R') return LOAD_TRANSPORT;
  if (text[0] == 'C') return LOAD_CARGO;
  if (text[0] == 'T' && text[1] == 'O') return LOAD_TOWED;
  return LOAD_NONE;
}

bool EqualNoCase(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    if (std::tolower(static_cast<unsigned char>(*a)) !=
        std::tolower(static_cast<unsigned char>(*b))) {
      return false;
    }
  }
  return *a == *b;
}

// Reads the unit lines up to "end" or the end of the file. False at the first bad line.
bool ReadRows(FileHandle file, int toDeploymentWindow, int recoverPins, std::vector<OobRow>* rows) {
  char text[256];
  std::int32_t value = 0;
  bool transportSeen = false;
  for (;;) {
    int result = ReadTextCell(file, text, &value);
    // A file may stop without an "end" line. Both tests come before the result check because a
    // final "end" with no tab after it arrives together with the end-of-file result.
    if (result == IO_END_OF_FILE && text[0] == '\0') return true;
    if (EqualNoCase(text, "end")) return true;
    if (result != IO_OK) return false;
    OobRow row;
    // Scenario markers (0..26) and the loaded unit types only.
    if (!ParseNumber(text, &value) || !IsValidUnitTypeId(value)) return false;
    row.typeId = value;
    // A blank strength cell reads as 0 and is refused, whereas blank positions and PINs pass as 0.
    // A strength of 20 is cut to 15, and a type without several elements gets 1.
    if (ReadNumberCell(file, text, &value) != IO_OK || !ParseNumber(text, &value) || value < 1) {
      return false;
    }
    row.strength = value > kMaxStrength ? kMaxStrength : value;
    if (!TypeHasSeveralElements(row.typeId)) row.strength = 1;
    std::int32_t h = 0;
    std::int32_t v = 0;
    if (ReadNumberCell(file, text, &h) != IO_OK || !ParseNumber(text, &h)) return false;
    if (ReadNumberCell(file, text, &v) != IO_OK || !ParseNumber(text, &v)) return false;
    // Facing and load status are words. ReadNumberCell still serves, since it hands back the text
    // as well; the number it makes of them is ignored.
    if (ReadNumberCell(file, text, &value) != IO_OK) return false;
    row.facing = FacingFromText(text);
    if (ReadNumberCell(file, text, &value) != IO_OK) return false;
    row.load = LoadFromText(text);
    if (row.load == LOAD_TRANSPORT) transportSeen = true;
    // A load needs a transport line before it to join.
    if ((row.load == LOAD_CARGO || row.load == LOAD_TOWED) && !transportSeen) return false;
    if (ReadNumberCell(file, text, &value) != IO_OK || !ParseNumber(text, &value) || value < 0 ||
        value > 255) {
      return false;
    }
    row.pin = recoverPins ? value : 0;
    result = ReadLineRestCell(file, text, &value);
    if (result != IO_OK && result != IO_END_OF_FILE) return false;
    // "0" stands for no name; longer names are cut to the record's 15 characters.
    if (std::strcmp(text, "0") != 0) std::strncpy(row.name, text, kNameLength);
    // Loads are not tested against the map, as the export writes 0, 0 for them. For the rest the
    // 16-bit range is tested first: 70000 would wrap to 4464 in the cast and could pass as a point
    // on the map.
    const bool placed = row.load == LOAD_TRANSPORT || row.load == LOAD_NONE;
    if (toDeploymentWindow) {
      h = 0;
      v = 0;
    } else if (placed && (h < INT16_MIN || h > INT16_MAX || v < INT16_MIN || v > INT16_MAX ||
                          !PointInRect(PackedPoint{static_cast<int16_t>(v), static_cast<int16_t>(h)},
                                       g_mapRect))) {
      // The export writes the units waiting off the map (a reserve not yet entered) at their
      // parking place beside it: such a unit is made off the map and parked there again.
      row.offMap = true;
    }
    row.h = h;
    row.v = v;
    rows->push_back(row);
    if (result == IO_END_OF_FILE) return true;
  }
}

// Frees every unit of the force's list after `keep` (null: the whole list).
void DropUnitsAfter(int force, UnitRecord* keep) {
  // Fetches the unit after keep afresh on each pass, so FreeUnit has to unlink what it frees or
  // the loop would not end.
  for (;;) {
    UnitRecord* u = keep ? keep->next : g_forces[force].units;
    if (u == nullptr) return;
    if (u->artilleryRecord != nullptr) FreeArtilleryRecord(u->artilleryRecord);
    FreeUnit(u);
  }
}

// Makes the units of the rows; on a failure every unit made is freed again.
bool MakeUnits(int force, int toDeploymentWindow, const std::vector<OobRow>& rows,
               std::string* error) {
  // The tail before the import marks where the new units begin, null for an empty force.
  // DropUnitsAfter frees what follows it on a failure, which relies on CreateUnit appending to the
  // list.
  UnitRecord* last = g_forces[force].units;
  while (last != nullptr && last->next != nullptr) last = last->next;
  UnitRecord* transport = nullptr;
  std::vector<UnitRecord*> made;
  for (const OobRow& row : rows) {
    UnitPlacement p{};
    p.force = force;
    p.typeId = row.typeId;
    p.posture = POSTURE_MOVING;
    p.taskCode = 1;
    p.h = row.offMap ? 0 : row.h;
    p.v = row.offMap ? 0 : row.v;
    p.elements = row.strength;
    p.facing = row.facing;
    p.pin = static_cast<uint8_t>(row.pin);
    p.originPin = static_cast<uint8_t>(row.pin);
    switch (row.load) {
      case LOAD_CARGO:
        p.carryState = CARRY_CARRIED;
        p.setupState = UNIT_OFF_MAP;
        break;
      case LOAD_TOWED:
        p.carryState = CARRY_TOWED;
        p.setupState = UNIT_OFF_MAP;
        break;
      default:
        p.setupState = toDeploymentWindow ? UNIT_AWAITING_SETUP
                       : row.offMap       ? UNIT_OFF_MAP
                                          : UNIT_ON_MAP;
        break;
    }
    UnitRecord* unit = CreateUnit(p);
    if (unit == nullptr) {
      g_combatPresenter->MemoryErrorAlert();
      DropUnitsAfter(force, last);
      *error = LoadTextString(TEXT_NO_MEMORY);
      return false;
    }
    // Written again after CreateUnit, so that a row with PIN 0 ends with 0 whatever CreateUnit
    // gave the unit.
    if (row.pin == 0) {
      unit->pin = 0;
      unit->originPin = 0;
    }
    unit->flags2 |= FLAGS2_VISIBLE;
    std::snprintf(unit->itemName, sizeof unit->itemName, "%s", row.name);
    if (row.load == LOAD_TRANSPORT) {
      transport = unit;
    } else if (row.load == LOAD_CARGO) {
      if (LoadUnitIntoTransport(transport, unit, 1, 0) != 0) {
        // A load that does not fit (a transport whose riders had lost men took on more, and the
        // riders come back at full strength) waits off the map. The refusal leaves the carried
        // mark the unit was made with, with no carrier: clear it, or the unit is taken for a
        // rider and never put off the map.
        unit->carryState = static_cast<uint16_t>(unit->carryState & ~CARRY_CARRIED);
      }
    } else if (row.load == LOAD_TOWED) {
      AttachTowedUnit(transport, unit);
    }
    // Reached by reserves, by loads their transport has just refused, and by towed units whose
    // state is still off the map after AttachTowedUnit.
    if (unit->state == UNIT_OFF_MAP && (unit->carryState & CARRY_CARRIED) == 0) {
      TakeUnitOffMap(unit, 1, 0);
    }
    made.push_back(unit);
  }
  // Counting waits until every unit exists, so an import that fails part-way has counted none.
  for (UnitRecord* unit : made) CountUnitJoiningForce(unit);
  return true;
}

}  // namespace

// ---- Writing --------------------------------------------------------------------------------

int WriteCell(FileHandle file, const char* text, char terminator) {
  // Text longer than OOB_CELL_LIMIT is cut without an error. The extra byte is for the tab or CR;
  // no zero byte goes into the file.
  char block[OOB_CELL_LIMIT + 1];
  std::size_t n = strnlen(text, OOB_CELL_LIMIT);
  std::memcpy(block, text, n);
  block[n] = terminator;
  return RecordIO(RECORD_WRITE, KIND_BLOCK, file, block, static_cast<int32_t>(n + 1));
}

int WriteOobUnitLine(UnitRecord* unit, FileHandle file) {
  const bool load = (unit->carryState & (CARRY_CARRIED | CARRY_TOWED)) != 0;
  const char* status = "";
  std::string statusText;
  // These texts must begin with TR, C and TO in capitals, since LoadFromText goes by those
  // letters. A unit with none of the marks gets an empty cell, which reads back as no load.
  if ((unit->carryState & (CARRY_CARRYING | CARRY_TOWING)) != 0) {
    statusText = LoadTextString(5517);
  } else if ((unit->carryState & CARRY_CARRIED) != 0) {
    statusText = LoadTextString(5518);
  } else if ((unit->carryState & CARRY_TOWED) != 0) {
    statusText = LoadTextString(5728);
  }
  status = statusText.c_str();
  char name[17] = {};
  std::memcpy(name, unit->itemName, sizeof unit->itemName);
  char typeName[256] = {};
  LoadText(typeName, 1000 + unit->nameIndex, 0);
  return WriteLine(file, {std::to_string(unit->typeId), std::to_string(unit->elements),
                          std::to_string(load ? 0 : unit->position.h),
                          std::to_string(load ? 0 : unit->position.v),
                          unit->facing < 8 ? kFacings[unit->facing] : "N", status,
                          std::to_string(unit->pin), name, std::string(";") + typeName});
}

// Marks units as they are written so that none goes out twice. Each transport is followed at once
// by its direct loads, because the import joins a load to the last transport it has read. Returns
// the first write error, or 1 for a force out of range.
int WriteForceOob(int force, FileHandle file) {
  if (force < 1 || force >= FORCE_SLOTS) return 1;
  ClearForceUnitMarks(force);
  int result = 0;
  for (UnitRecord* u = g_forces[force].units; u != nullptr && result == 0; u = u->next) {
    if ((u->carryState & (CARRY_CARRIED | CARRY_TOWED)) != 0 || u->mark1 != 0) continue;
    result = WriteOobUnitLine(u, file);
    u->mark1 = 1;
    if ((u->carryState & (CARRY_CARRYING | CARRY_TOWING)) == 0) continue;
    // The lists of all forces from 1 up are searched, so a load owned by another force still
    // follows its transport.
    for (int f = 1; f < FORCE_SLOTS && result == 0; ++f) {
      for (UnitRecord* l = g_forces[f].units; l != nullptr && result == 0; l = l->next) {
        if (l->mark1 == 0 && (l->carrier == u || l->tower == u)) {
          result = WriteOobUnitLine(l, file);
          l->mark1 = 1;
        }
      }
    }
  }
  // Writes what the first pass left over, such as the cargo of a unit that is itself cargo.
  for (UnitRecord* u = g_forces[force].units; u != nullptr && result == 0; u = u->next) {
    if (u->mark1 == 0) {
      result = WriteOobUnitLine(u, file);
      u->mark1 = 1;
    }
  }
  ClearForceUnitMarks(force);
  return result;
}

int WriteOobFile(int force, FileHandle file) {
  int result = WriteLine(file, {std::to_string(OOB_FILE_MAGIC), ";first cell must be 5021"});
  if (result == 0) {
    result = WriteLine(file, {ColourName(force),
                              ";second cell must be Blue, Red, Green, Gray, Ivory, Orange, Gold, "
                              "or Yellow"});
  }
  if (result == 0) {
    result =
        WriteLine(file, {";Code", ";Strength", ";Center_H", ";Center_V", ";Facing", ";Load_Status",
                         ";PIN", ";Optional_Name", ";Comment_1", ";Comment_2"});
  }
  if (result == 0) result = WriteForceOob(force, file);
  if (result == 0) result = WriteLine(file, {"end", ";last cell must be the word 'end'"});
  return result;
}

// ---- Reading --------------------------------------------------------------------------------

int ReadNumberCell(FileHandle file, char* text, std::int32_t* value) {
  std::size_t n = 0;
  text[0] = '\0';
  char c = 0;
  int result = ReadByte(file, &c);
  while (result == IO_OK && c == kLf) result = ReadByte(file, &c);
  if (result != IO_OK) {
    *value = 0;
    return result;
  }
  if (c == ';') {
    result = SkipCell(file, &c);
    std::strcpy(text, "0");
    *value = 0;
    return result;
  }
  while (result == IO_OK && c != kTab && c != kCr) {
    if (c != kLf) Put(text, &n, c);
    result = ReadByte(file, &c);
  }
  if (n == 0) std::strcpy(text, "0");
  *value = DecimalValue(text);
  return result;
}

int ReadTextCell(FileHandle file, char* text, std::int32_t* value) {
  std::size_t n = 0;
  text[0] = '\0';
  char c = 0;
  int result = ReadByte(file, &c);
  bool first = true;
  // Only a tab ends this cell. CR and LF are dropped, so the LF left from the line before and
  // blank lines ahead of a row do no harm.
  while (result == IO_OK && c != kTab) {
    if (first && c == ';') {
      result = SkipCell(file, &c);
      text[0] = '\0';
      *value = 0;
      return result;
    }
    if (c != '"' && c != kLf && c != kCr) {
      Put(text, &n, c);
      first = false;
    }
    result = ReadByte(file, &c);
  }
  *value = DecimalValue(text);
  return result;
}

int ReadLineRestCell(FileHandle file, char* text, std::int32_t* value) {
  std::size_t n = 0;
  text[0] = '\0';
  char c = 0;
  // A semicolon opens a comment only at the start of a cell, and the next tab closes it. Tabs are
  // not stored, so the remaining cells run together: "A", ";x" and "B" give "AB".
  bool cellStart = true;
  bool inComment = false;
  int result = ReadByte(file, &c);
  while (result == IO_OK && c != kCr) {
    if (c == kTab) {
      cellStart = true;
      inComment = false;
    } else if (cellStart && c == ';') {
      inComment = true;
      cellStart = false;
    } else if (c != kLf && c != '"') {
      cellStart = false;
      if (!inComment) Put(text, &n, c);
    }
    result = ReadByte(file, &c);
  }
  *value = DecimalValue(text);
  return result;
}

int ForceHasUnitsAwaitingSetup(int force) {
  if (force < 0 || force >= FORCE_SLOTS) return 0;
  for (const UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
    if (u->state == UNIT_AWAITING_SETUP) return 1;
  }
  return 0;
}

// Takes the whole first line and leaves the file at the colour line. The number after
// OOB_FILE_MAGIC is accepted too.
int ReadOobMagic(FileHandle file) {
  char text[256];
  std::int32_t value = 0;
  std::int32_t magic = 0;
  const int result = ReadLineRestCell(file, text, &value);
  return result == IO_OK && ParseNumber(text, &magic) &&
         (magic == OOB_FILE_MAGIC || magic == OOB_FILE_MAGIC + 1);
}

// The error holds the cannot-read text from the start, so each early return already has its
// message; MakeUnits replaces it when memory runs out. The force is set on success only.
int ImportOobFile(FileHandle file, int toDeploymentWindow, int recoverPins, int* force,
                  std::string* error) {
  char text[256];
  std::int32_t value = 0;
  *error = LoadTextString(TEXT_CANNOT_READ);
  if (ReadLineRestCell(file, text, &value) != IO_OK) return 1;
  const int chosen = ForceFromName(text);
  if (chosen == 0) return 1;
  // Passes over the headings without looking at them, so a file that lacks this line would lose
  // its first unit.
  if (ReadLineRestCell(file, text, &value) != IO_OK) return 1;
  std::vector<OobRow> rows;
  if (!ReadRows(file, toDeploymentWindow, recoverPins, &rows)) return 1;
  if (!MakeUnits(chosen, toDeploymentWindow, rows, error)) return 1;
  error->clear();
  *force = chosen;
  return 0;
}
