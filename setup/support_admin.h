// The rules behind the umpire's off-map artillery and air support windows: the tables of the
// types that can be added, the rows the windows list, adding, changing and deleting batteries
// and flights, and the force's chances of support.
#pragma once

#include <cstdint>
#include <string>

#include "gamedata/artillery_weapon_data.h"

struct ArtilleryRecord;
struct AirSortieRecord;

// ---- Off-map artillery ----------------------------------------------------------------------

// Entries of the artillery type table (room for 23, 20 filled).
constexpr int ARTILLERY_TYPE_SLOTS = 23;
constexpr int ARTILLERY_TYPE_COUNT = 20;
// Side and era classes of a type (summary word 8).
constexpr int ARTILLERY_CLASS_WESTERN = 2119;
constexpr int ARTILLERY_CLASS_OPFOR = 1516;
constexpr int ARTILLERY_CLASS_WW2 = 2424;
// The summary words of a type: its key, name index, default rounds and class.
constexpr int ATS_KEY = 1, ATS_NAME = 2, ATS_ICM = 4, ATS_HE = 5, ATS_SMOKE = 6, ATS_CLASS = 8;

// The 'AWPN' ids the umpire can add, in the table's order.
extern const int16_t kUmpireArtilleryKeys[ARTILLERY_TYPE_COUNT];
// The chance fields of a force hold 0..25 per cent.
constexpr int SUPPORT_CHANCE_MAX = 25;

// The type table (freed with delete[]); *lastIndex 19. Null without memory.
ArtilleryTypeSummary* LoadArtilleryTypeList(int ignored, int* lastIndex);
// The table index of the key, or -1.
int FindArtilleryType(const ArtilleryTypeSummary* table, int lastIndex, int key);
// The type's name (text 4000 + its name index).
std::string ArtilleryTypeName(const ArtilleryTypeSummary& type);
// The add dialog's row of the type (number from 1): "07.  US Howitzer 155mm".
std::string FormatArtilleryTypeRow(int number, const ArtilleryTypeSummary& type);
// The window's row of battery k: "01. Mortar 120mm, Idle. Ammo: HE x 10, Smoke x 3".
std::string FormatOffMapArtilleryRow(int k, const ArtilleryRecord& record);
// The force's n-th battery without an owning unit (1-based), or null.
ArtilleryRecord* NthOffMapArtillery(int force, int n);
// A new off-map battery of the type with its default rounds, appended to the force's list;
// null without memory.
ArtilleryRecord* AddOffMapBattery(int force, const ArtilleryTypeSummary& type);
// Ends the n-th off-map battery's mission when active, unlinks and frees it (sound 13616).
void DeleteOffMapArtillery(int force, int n);

// The battery's values the window edits: ICM, HE and smoke rounds, then the eight timings of
// fields 320..327.
struct ArtilleryDetails {
  int32_t icm = 0, he = 0, smoke = 0;
  int32_t timing[8] = {};
};
// The weapon word (20..27) behind timing field 320 + i.
extern const int kArtilleryTimingWords[8];
ArtilleryDetails GetArtilleryDetails(const ArtilleryRecord& record);
// Stores the values as typed; a number beyond a 16-bit word is kept at 32767.
void StoreArtilleryDetails(const ArtilleryDetails& details, ArtilleryRecord* record);
// Every record of the force's artillery list gets its position (1, 2, ...) as its number.
void RenumberForceArtillery(int force);

// A chance typed into a window, clamped into 0..25.
int ClampSupportChance(int value);

// ---- Air support ----------------------------------------------------------------------------

// One aircraft type: word 0 the last index, 1 reserved, 2 the aircraft type, 3 the alert state,
// 4 the planned alert state, 5 the far and 6 the near response time, 7 the mission code.
struct AircraftTypeEntry {
  int16_t words[8];
};
constexpr int AIRCRAFT_TYPE_SLOTS = 5;
// The table of the two aircraft types (freed with delete[]); *lastIndex 1. Null without memory.
AircraftTypeEntry* LoadAircraftTypeList(int ignored, int* lastIndex);
// The type's name (text 1000 + the aircraft type).
std::string AircraftTypeName(const AircraftTypeEntry& type);
// A new flight of the type appended to the force's list; a zero alert state, planned state or
// time takes the type's default. Null without memory.
AirSortieRecord* AddAdminAirSortie(int force, const AircraftTypeEntry& type, int alertState,
                                   int plannedAlertState, int farMinutes, int nearMinutes);
// The flight's row in the window: the flights' status row without its "+" mark and PIN.
std::string FormatAdminSortieRow(int k, const AirSortieRecord* sortie);
// The window's change of a flight's response times (each clamped into 0..120) or alert state
// (1, 3 or 2; 0 keeps it); a running mission is ended first.
void ChangeAirSortie(AirSortieRecord* sortie, int alertState, int farMinutes, int nearMinutes);
// The n-th flight of the force leaves its list and is freed (sound 13616); its mission is not
// ended first, as nothing holds a flight between phases.
void DeleteAirSortieFromList(int force, int n);
// Every flight of the force gets its position (1, 2, ...) as its number.
void RenumberForceSorties(int force);
// A response time typed into the window, clamped into 0..120 minutes.
int ClampResponseMinutes(int value);
