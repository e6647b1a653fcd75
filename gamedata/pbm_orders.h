// Play-by-mail orders files: each turn Blue and Red send each other their whole force (units,
// air sorties, batteries, force totals, the works they removed) with the values the receiver
// checks to be sure both play the same game. Blue's file also carries the random table of the
// coming combat.
//
// The layout is fixed because both players' programs must agree on it, oddities included: the
// force block's overlapping fields, placeholder fields, the presence bytes taken from the header
// and no end marker.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "gamedata/preferences.h"
#include "gamedata/situation_header.h"
#include "toolbox/files.h"
#include "toolbox/random.h"

struct RemovalRecord;
struct UnitRecord;
struct ArtilleryRecord;
struct AirSortieRecord;

constexpr int16_t PBM_ORDERS_MAGIC = 5012;
// The word after the header: 1 in files without a check sum (every older writer); 2 when a
// CRC-32 of every byte before it ends the file. Readers that know only 1 read the word without
// using it and stop before the check sum, so both kinds stay readable everywhere.
constexpr int16_t PBM_FORMAT_PLAIN = 1;
constexpr int16_t PBM_FORMAT_CHECKED = 2;

// The checks a record from another computer passes before the game takes it (the orders reader
// and the network hold each peer's records to them): a unit image (its list purged of the units
// that left play unless leftPlayAllowed), a battery and an air sortie of the force. The two
// return why the record is refused, or an empty text.
bool UnitLooksSound(const UnitRecord& u, int force, bool leftPlayAllowed = false);
std::string BatteryProblem(const ArtilleryRecord& a, int force);
std::string AirSortieProblem(const AirSortieRecord& s, int force);

// Two program versions play together when their hundreds and tens agree.
bool VersionsCompatible(int a, int b);
// The force block of the force: direction RECORD_READ or RECORD_WRITE.
int PbmForceBlockIO(int direction, ForceRecord* force, FileHandle file);

// Writes rows 1 to 22 of the own force and the check sum of all of them; references must be
// identifiers, and the file must be open for reading too (the sum is taken of what was written).
int WritePbmOrdersRows(FileHandle file);

// What a receive took from the file, held apart from the game until every check passed.
struct PbmReceipt {
  SituationHeader header{};
  int16_t side = 0;
  int16_t programVersion = 0;
  char scenarioName[256] = {};
  int16_t scenarioNumber = 0;
  int16_t mapNumber = 0;
  int16_t mapVersion = 0;
  int16_t gameId = 0;
  int16_t turn = 0;
  int16_t timeLimit = 0;
  PrefsRecord prefs{};
  PerGamePrefs perGame{};
  int16_t randomTable[kGameRandomTableSize] = {};
  ForceRecord force{};
  UnitRecord* units = nullptr;
  ArtilleryRecord* artillery = nullptr;
  AirSortieRecord* airSorties = nullptr;
  RemovalRecord* removals = nullptr;
  bool entrenchmentMarkers = false;  // the units hold entrenchment markers
  // Why a file was refused: the message text and, for a version conflict, 1.
  std::string refusal;
  // A file found damaged (cut short, a section that does not unpack, a wrong check sum, a value
  // outside its range): damaged is set and damage says why, or is empty for a file that could
  // not be read to its end.
  bool damaged = false;
  std::string damage;
  int versionConflict = 0;
  int systemBox = 0;
};

// The player's answer to a question the checks ask (text; true for Yes).
using PbmQuestion = std::function<bool(const std::string&)>;

// Reads and checks a whole orders file from the opponent `opponent`; the game is not touched.
// 0 when it may be taken (the receipt holds it), 1 refused (receipt.refusal or receipt.damage
// says why), else the failing record result (receipt.damaged is then set).
int ReadPbmOrders(FileHandle file, int opponent, const PbmQuestion& ask, PbmReceipt* receipt);
// Frees what a receipt holds.
void DiscardPbmReceipt(PbmReceipt* receipt);
// Puts a checked receipt into the game in place of the opponent's force; 1 when the
// preferences differed (their alert is the caller's).
int TakePbmReceipt(int opponent, PbmReceipt* receipt, std::string* prefsMessage,
                   bool* timeLimitReset);
