// The situation header: the 2824-byte record that opens every saved game, play-by-mail orders
// file and network situation file. It carries the game's clocks and settings, the per-game
// preference items, the nine force records whole and the presence bytes of the sections that
// follow it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "gamedata/units.h"

constexpr size_t SITUATION_HEADER_SIZE = 2824;
constexpr uint8_t SITUATION_HEADER_TAG = 51;
constexpr int16_t PROGRAM_VERSION = 406;
constexpr int APPLY_FULL_LOAD = 1;
constexpr uint8_t OBSERVER_PIN = 201;

// Section flags (header word at offset 84).
constexpr uint16_t SECTION_UNITS = 0x0100;
constexpr uint16_t SECTION_ARTILLERY = 0x0200;
constexpr uint16_t SECTION_AIR = 0x0400;
constexpr uint16_t SECTION_TRPS = 0x0800;
constexpr uint16_t SECTION_MISSILES = 0x1000;
constexpr uint16_t SECTION_MINEFIELDS = 0x2000;
constexpr uint16_t SECTION_ENTRENCHMENTS = 0x4000;
constexpr uint16_t SECTION_BRIDGES = 0x8000;
constexpr uint16_t SECTION_OBSTACLES = 0x0001;
constexpr uint16_t SECTION_LANDING_ZONES = 0x0002;
constexpr uint16_t SECTION_SMOKE = 0x0004;
constexpr uint16_t SECTION_WRECKS = 0x0008;
constexpr uint16_t SECTION_BITS = 0xFF0F;

// The per-game preference items the header carries (the preference record's words 4 .. 24).
struct PerGamePrefs {
  int16_t artySmokeDefeatsThermal;     // item 3
  int16_t vehicleSmokeDefeatsThermal;  // item 4
  int16_t opforTankThermal;            // item 5
  int16_t opforAtgmThermal;            // item 6
  int16_t improvedOpforWarheads;       // item 7
  int16_t firingUnitsAlwaysSpotted;    // item 8
  int16_t maxNormalVisibility;         // item 10, metres
  int16_t maxThermalVisibility;        // item 11, metres
  int16_t noEnemyOobReports;           // item 9
};

struct SituationHeader {
  uint8_t tag;
  int16_t programVersion;
  int16_t mapFormat;
  int16_t ownForce;
  int16_t gameMode;
  int16_t pbmGameId;
  int16_t startHour;
  int16_t mapNumber;
  int16_t turn;
  uint16_t fogForces;
  uint16_t fogChosenForces;
  int16_t opponentState;
  int16_t objectivePolygonCount;
  int16_t sharedRoutePlan;
  int16_t elapsedMinutes;
  int16_t clockHour;
  int16_t clockMinute;
  int16_t clockSecond;
  int16_t gameClock;
  int16_t timeLimit;
  int16_t gameOver;
  int16_t scenarioArtCount;
  PerGamePrefs prefs;
  int16_t randomSeed;  // low 16 bits of the pending seed
  int16_t solitaireAllowed;
  uint16_t sectionFlags;
  uint16_t scenarioFlags;
  int32_t maxVisualRange;
  int32_t maxThermalRange;
  uint8_t groupsPresent[FORCE_SLOTS];
  uint8_t missilesPresent;
  uint8_t smokePresent;
  uint8_t talliesPresent;
  uint8_t entrenchmentsPresent;
  uint8_t optionalGroupsPresent;
  uint8_t restrictedAreasPresent;
  uint8_t alwaysOne;
  uint8_t ownPin;
  uint8_t symbolSizeMode;
  uint8_t unitsPresent[FORCE_SLOTS];
  uint8_t airSortiesPresent[FORCE_SLOTS];
  uint8_t artilleryPresent[FORCE_SLOTS];
  uint8_t symbolInfoMode;
  uint8_t trpsPresent;
  uint8_t minefieldsPresent;
  uint8_t wrecksPresent;
  uint8_t friendlyFog;
  uint8_t bridgesPresent;
  uint8_t obstaclesPresent;
  uint8_t landingZonesPresent;
  uint8_t minutesPerPhase;
  ForceRecord forces[FORCE_SLOTS];  // list heads null
  uint8_t netTimeout;
};

// The game state the header carries (owned here until their subsystems hold them).
extern int16_t g_programVersion;
extern int16_t g_ownForce;
extern int16_t g_pbmGameId;
extern int16_t g_startHour;
extern int16_t g_turn;
extern uint16_t g_fogChosenForces;
extern int16_t g_opponentState;
extern int16_t g_objectivePolygonCount;
extern int16_t g_sharedRoutePlan;
extern int16_t g_elapsedMinutes;
extern int16_t g_clockHour;
extern int16_t g_clockMinute;
extern int16_t g_clockSecond;
extern int16_t g_timeLimit;
extern int16_t g_gameOver;
extern int16_t g_scenarioArtCount;
extern int32_t g_pendingRandomSeed;
extern int16_t g_solitaireAllowed;
extern uint16_t g_scenarioFlags;
extern int32_t g_maxVisualRange;
extern int32_t g_maxThermalRange;
extern int16_t g_symbolSizeMode;
extern int16_t g_symbolInfoMode;
extern int16_t g_friendlyFog;
extern int16_t g_minutesPerPhase;
extern uint8_t g_netTimeout;
extern int16_t g_isHost;
extern PerGamePrefs g_perGamePrefs;

// Fills every field from the game state; the section bits of `sectionFlags` are cleared, its
// other bits kept as the caller left them.
void FillSituationHeader(SituationHeader* header);
// Mode APPLY_FULL_LOAD takes a saved game's header; any other mode a network update.
void ApplySituationHeader(int mode, const SituationHeader& header);
void ClearSectionFlags(uint16_t* flags);
void ComputeSectionFlags(uint16_t* flags);

// The header's byte image; decoding fails only on short input.
void EncodeSituationHeader(const SituationHeader& header, uint8_t out[SITUATION_HEADER_SIZE]);
bool DecodeSituationHeader(const uint8_t* data, size_t size, SituationHeader* header);

// Why a header read from a file cannot be a real game's (a value outside what the game ever
// writes there), as a phrase for a message; empty when every value is in its range.
std::string SituationHeaderRangeProblem(const SituationHeader& header);
// The same for the per-game preference items alone.
std::string PerGamePrefsRangeProblem(const PerGamePrefs& prefs);
