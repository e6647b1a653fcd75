// The player's preferences: the record kept between runs, the list filters of the data base
// windows, their two files and the settings taken from them.
#pragma once
#include <cstddef>
#include <cstdint>

#include "gamedata/situation_header.h"
#include "toolbox/geometry.h"

constexpr size_t PREFS_RECORD_SIZE = 180;
constexpr size_t LIST_FILTER_PREFS_SIZE = 192;
constexpr int PREFS_FORCE_SLOTS = 9;
constexpr uint8_t PIN_OBSERVER = 201;

// The permanent part of the preference record. The nine items that belong to the current game
// live in g_perGamePrefs; the 180-byte image is made of both.
struct PrefsRecord {
  int16_t startupScreens = 1;
  // When 0 the bugle call is replaced by the plain alert.
  int16_t bugleAlert = 1;
  int16_t gridOption = 0;  // 0 none, 1 lines, 2 lines with coordinates
  int16_t clickSoundOnly = 0;
  int16_t language = 1;  // 1 English, 2 French
  int16_t showScrollBars = 1;
  int16_t symbolStyle = 1;     // 0..1
  int16_t symbolSizeMode = 2;  // 1..4
  int16_t reserved34 = 0;
  PackedPoint infoWindowPos{50, 25};
  PackedPoint supportWindowPos{50, 25};
  PackedPoint deploymentWindowPos{50, 25};
  PackedPoint dialogWindowPos{50, 25};
  PackedPoint adminWindowPos{50, 25};
  PackedPoint situationMapPos{50, 25};
  PackedPoint dataBaseWindowPos{50, 25};
  PackedPoint spareWindowPos{50, 25};
  PackedPoint floatingWindowPos{50, 25};
  // Index f is the Order of Battle window of force f (1..8); index 0 belongs to no force.
  PackedPoint oobWindowPos[PREFS_FORCE_SLOTS] = {{0, 0},     {50, 25},   {75, 50},
                                                 {100, 75},  {125, 100}, {150, 125},
                                                 {175, 150}, {200, 175}, {225, 200}};
  uint8_t netAddress[4] = {};
  uint8_t pinPreference = 0;                      // PIN_OBSERVER = observer, 0 when hosting
  uint8_t forcePreference = 0;                    // 0 none or observer, 1..8
  uint8_t colourVariant[PREFS_FORCE_SLOTS] = {};  // 0..2 per force
  char reservedText1[16] = {};
  char reservedText2[16] = {};
  char callSign[16] = "PlayerX";
};

// The list filters of the unit and weapon data base windows, and the force passwords entered
// during this run (never kept from one run to the next).
struct ListFilterPrefs {
  uint16_t nationFilter = 0xdfff;
  int16_t reservedWords[9] = {};
  int32_t reservedLongs[7] = {};
  char enteredPasswords[PREFS_FORCE_SLOTS][16] = {};
};

extern PrefsRecord g_prefs;
extern ListFilterPrefs g_listFilterPrefs;
// Per force 0..8, the password last accepted for that force on this computer during the run.
extern char (&g_enteredPasswords)[PREFS_FORCE_SLOTS][16];
// 1 English, 2 French.
extern int16_t g_language;

// "zKorvan Prefs" (kind 2: "zKorvan PrefsB"), " ", the program version, "QX.kprf".
void PrefsFileName(int kind, char* out, size_t size);
// Fills both records from their files in the program's folder; when either cannot be read
// whole, both go back to their defaults and both files are written anew.
void ReadPreferences();
// Writes both files, the per-game items at their defaults and the passwords empty. A file that
// cannot be written is skipped silently; the old one stays as it was.
void WritePreferences();
// Always resets the per-game items (g_perGamePrefs); with `full` every other field as well.
void SetDefaultPreferences(PrefsRecord* prefs, int full);
PerGamePrefs DefaultPerGamePrefs();

// The 180-byte image of the permanent part and the per-game items, and back.
void EncodePrefsRecord(const PrefsRecord& prefs, const PerGamePrefs& perGame,
                       uint8_t out[PREFS_RECORD_SIZE]);
void DecodePrefsRecord(const uint8_t in[PREFS_RECORD_SIZE], PrefsRecord* prefs,
                       PerGamePrefs* perGame);
void EncodeListFilterPrefs(const ListFilterPrefs& filters, uint8_t out[LIST_FILTER_PREFS_SIZE]);
void DecodeListFilterPrefs(const uint8_t in[LIST_FILTER_PREFS_SIZE], ListFilterPrefs* filters);

// The squared visibility caps in map units.
struct VisibilityCaps {
  int32_t visual = 0;
  int32_t thermal = 0;
};
// Each per-game limit in metres over the scale, truncated, squared. A scale that is not above 0
// (none is read yet) counts as 1 metre per map unit.
VisibilityCaps VisibilityCapsAt(const PerGamePrefs& perGame, int32_t metersPerUnit);
// g_maxVisualRange and g_maxThermalRange from g_perGamePrefs at g_metersPerUnit.
void SetVisibilityCaps();
