/*
 * Keeps the player's settings in g_prefs and g_listFilterPrefs and moves them to and from two
 * fixed-size files. The Code templates name each stored field with its byte offset once and run
 * with either a reader or a writer, so loading and saving share one layout. ReadPreferences
 * fetches both images before it decodes either, and falls back to defaults for everything when one
 * fails. WritePreferences builds its images from the globals, but with default per-game items and
 * blank passwords.
 */
#include "gamedata/preferences.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "gamedata/combat_presenter.h"
#include "gamedata/le_bytes.h"
#include "gamedata/record_codec.h"
#include "gamedata/record_io.h"
#include "toolbox/files.h"

PrefsRecord g_prefs;
ListFilterPrefs g_listFilterPrefs;
// An alias into g_listFilterPrefs, not a second table: resetting or decoding that record changes
// what is seen here too.
char (&g_enteredPasswords)[PREFS_FORCE_SLOTS][16] = g_listFilterPrefs.enteredPasswords;
int16_t g_language = 1;

namespace {

// These offsets fill the gaps that CodePermanent leaves (4 to 15 and 20 to 25). Both templates
// work on the same image, so a new field must avoid the offsets of both.
template <class C>
void CodePerGame(C& c, PerGamePrefs& p) {
  c.I16(4, p.artySmokeDefeatsThermal);
  c.I16(6, p.vehicleSmokeDefeatsThermal);
  c.I16(8, p.opforTankThermal);
  c.I16(10, p.opforAtgmThermal);
  c.I16(12, p.improvedOpforWarheads);
  c.I16(14, p.firingUnitsAlwaysSpotted);
  c.I16(20, p.maxNormalVisibility);
  c.I16(22, p.maxThermalVisibility);
  c.I16(24, p.noEnemyOobReports);
}

template <class C>
void CodePermanent(C& c, PrefsRecord& p) {
  c.I16(0, p.startupScreens);
  c.I16(2, p.bugleAlert);
  c.I16(16, p.gridOption);
  c.I16(18, p.clickSoundOnly);
  c.I16(26, p.language);
  c.I16(28, p.showScrollBars);
  c.I16(30, p.symbolStyle);
  c.I16(32, p.symbolSizeMode);
  c.I16(34, p.reserved34);
  PackedPoint* slots[] = {&p.infoWindowPos,     &p.supportWindowPos, &p.deploymentWindowPos,
                          &p.dialogWindowPos,   &p.adminWindowPos,   &p.situationMapPos,
                          &p.dataBaseWindowPos, &p.spareWindowPos,   &p.floatingWindowPos};
  // The order of slots is the order in the file. Nine points of 4 bytes take 36 to 71, so the
  // force positions start at 72 and end at 107, just before netAddress at 108.
  for (size_t i = 0; i < sizeof slots / sizeof slots[0]; ++i) CodePoint(c, 36 + 4 * i, *slots[i]);
  for (size_t f = 0; f < PREFS_FORCE_SLOTS; ++f) CodePoint(c, 72 + 4 * f, p.oobWindowPos[f]);
  c.Bytes(108, p.netAddress, 4);
  c.U8(112, p.pinPreference);
  c.U8(113, p.forcePreference);
  c.Bytes(116, p.colourVariant, PREFS_FORCE_SLOTS);
  c.Bytes(132, p.reservedText1, 16);
  c.Bytes(148, p.reservedText2, 16);
  c.Bytes(164, p.callSign, 16);
}

template <class C>
void CodeFilters(C& c, ListFilterPrefs& f) {
  c.U16(0, f.nationFilter);
  // The sizes add up without gaps: nine words take 2 to 19, seven longs 20 to 47, and nine 16-byte
  // passwords 48 to 191, which fills the 192 bytes.
  for (size_t i = 0; i < 9; ++i) c.I16(2 + 2 * i, f.reservedWords[i]);
  for (size_t i = 0; i < 7; ++i) c.I32(20 + 4 * i, f.reservedLongs[i]);
  for (size_t i = 0; i < PREFS_FORCE_SLOTS; ++i) c.Bytes(48 + 16 * i, f.enteredPasswords[i], 16);
}

// The folder text and the name are joined as they are, so the folder must already end in a
// separator.
std::string PrefsPath(int kind) {
  char folder[kFileSpecFieldSize] = {};
  GetProgramFolder(nullptr, folder, sizeof folder);
  char name[64] = {};
  PrefsFileName(kind, name, sizeof name);
  return std::string(folder) + name;
}

// Reads one record of the kind from the named file; false when it is missing, cannot be
// opened or ends before the record does.
bool ReadPrefsFile(int kind, int recordKind, uint8_t* image) {
  FileSpec spec;
  GetProgramFolder(nullptr, spec.folder, sizeof spec.folder);
  PrefsFileName(kind, spec.name, sizeof spec.name);
  FileHandle file = nullptr;
  if (OpenFileSpec(spec, 1, &file) != 0) return false;
  const bool ok = RecordIO(RECORD_READ, recordKind, file, image) == IO_OK;
  CloseFile(file);
  return ok;
}

// Written beside the old file and renamed over it, so a failed write keeps the last good one.
void WritePrefsFile(int kind, int recordKind, uint8_t* image) {
  const std::string path = PrefsPath(kind);
  const std::string temporary = path + ".tmp";
  FileHandle file = pf::OpenGameFile(temporary, pf::kFileWrite, pf::FileCreation::kCreate);
  if (file == nullptr) return;
  bool ok = RecordIO(RECORD_WRITE, recordKind, file, image) == IO_OK;
  // The close stands first in the expression so that it runs even after a failed write; a failing
  // close also counts as a failed save.
  ok = pf::CloseGameFile(file) && ok;
  // The rename is tried only after a good write and close. If either stage fails, the temporary
  // file is removed and the file at path is not replaced.
  if (!ok || !pf::RenameGameFile(temporary, path)) pf::DeleteGameFile(temporary);
}

bool OutOfRange(int value, int low, int high) {
  return value < low || value > high;
}

// Fields whose readers index tables or pick texts with them fall back to their defaults.
void CorrectReadPrefs(PrefsRecord* p) {
  const PrefsRecord defaults;
  if (OutOfRange(p->symbolStyle, 0, 1)) p->symbolStyle = 1;
  if (OutOfRange(p->symbolSizeMode, 1, 4)) p->symbolSizeMode = 2;
  if (OutOfRange(p->language, 1, 2)) p->language = defaults.language;
  if (OutOfRange(p->gridOption, 0, 2)) p->gridOption = defaults.gridOption;
  if (OutOfRange(p->forcePreference, 0, 8)) p->forcePreference = defaults.forcePreference;
  for (uint8_t& variant : p->colourVariant) {
    // The value is unsigned, so only the upper bound needs a test: 3 becomes 0, while 2 stays.
    if (variant > 2) variant = 0;
  }
  // Without a terminator in its 16 bytes, the name would be read past the end of the field as
  // text, so the whole field is replaced.
  if (std::memchr(p->callSign, '\0', sizeof p->callSign) == nullptr) {
    std::memcpy(p->callSign, defaults.callSign, sizeof p->callSign);
  }
}

// The click sound setting and g_language are held outside the record as well, so they are reset
// along with it. g_combatPresenter must be set before this runs.
void ResetBothRecords() {
  SetDefaultPreferences(&g_prefs, 1);
  g_combatPresenter->SetClickSoundOnly(0);
  g_language = 1;
  g_listFilterPrefs = ListFilterPrefs{};
}

}  // namespace

void PrefsFileName(int kind, char* out, size_t size) {
  std::snprintf(out, size, "zKorvan Prefs%s %dQX.kprf", kind == 2 ? "B" : "", g_programVersion);
}

PerGamePrefs DefaultPerGamePrefs() {
  PerGamePrefs p{};
  p.artySmokeDefeatsThermal = 0;
  p.vehicleSmokeDefeatsThermal = 0;
  p.opforTankThermal = 1;
  p.opforAtgmThermal = 1;
  p.improvedOpforWarheads = 1;
  p.firingUnitsAlwaysSpotted = 1;
  p.maxNormalVisibility = 4000;
  p.maxThermalVisibility = 4000;
  p.noEnemyOobReports = 0;
  return p;
}

void SetDefaultPreferences(PrefsRecord* prefs, int full) {
  g_perGamePrefs = DefaultPerGamePrefs();
  // A null record is allowed and means that only the per-game items are reset.
  if (!full || prefs == nullptr) return;
  // Index 0 of the Order of Battle positions belongs to no force and is never reset.
  const PackedPoint keep = prefs->oobWindowPos[0];
  *prefs = PrefsRecord{};
  prefs->oobWindowPos[0] = keep;
}

// The casts are needed because one template serves both directions and so takes its record by
// non-const reference. Clearing the image first gives bytes that no field covers, such as 114, 115
// and 125 to 131, a fixed value of 0.
void EncodePrefsRecord(const PrefsRecord& prefs, const PerGamePrefs& perGame,
                       uint8_t out[PREFS_RECORD_SIZE]) {
  std::memset(out, 0, PREFS_RECORD_SIZE);
  LeWriter w{out};
  CodePermanent(w, const_cast<PrefsRecord&>(prefs));
  CodePerGame(w, const_cast<PerGamePrefs&>(perGame));
}

// Either target may be null, and its part of the image is then passed over.
void DecodePrefsRecord(const uint8_t in[PREFS_RECORD_SIZE], PrefsRecord* prefs,
                       PerGamePrefs* perGame) {
  LeReader r{in};
  if (prefs != nullptr) CodePermanent(r, *prefs);
  if (perGame != nullptr) CodePerGame(r, *perGame);
}

void EncodeListFilterPrefs(const ListFilterPrefs& filters, uint8_t out[LIST_FILTER_PREFS_SIZE]) {
  std::memset(out, 0, LIST_FILTER_PREFS_SIZE);
  LeWriter w{out};
  CodeFilters(w, const_cast<ListFilterPrefs&>(filters));
}

void DecodeListFilterPrefs(const uint8_t in[LIST_FILTER_PREFS_SIZE], ListFilterPrefs* filters) {
  LeReader r{in};
  CodeFilters(r, *filters);
}

void ReadPreferences() {
  uint8_t prefsImage[PREFS_RECORD_SIZE] = {};
  uint8_t filterImage[LIST_FILTER_PREFS_SIZE] = {};
  const bool first = ReadPrefsFile(1, KIND_PREFS, prefsImage);
  const bool second = first && ReadPrefsFile(2, KIND_LIST_FILTER_PREFS, filterImage);
  // Nothing has been decoded at this point, so a half-read image never reaches the globals. One
  // bad file resets both: a good first file is also rewritten with defaults when the second fails.
  if (!first || !second) {
    ResetBothRecords();
    WritePreferences();
    return;
  }
  DecodePrefsRecord(prefsImage, &g_prefs, &g_perGamePrefs);
  // Must follow the decoding, which stores the file's values unchecked.
  CorrectReadPrefs(&g_prefs);
  DecodeListFilterPrefs(filterImage, &g_listFilterPrefs);
  std::memset(g_listFilterPrefs.enteredPasswords, 0, sizeof g_listFilterPrefs.enteredPasswords);
}

void WritePreferences() {
  uint8_t prefsImage[PREFS_RECORD_SIZE];
  // The defaults are written in place of g_perGamePrefs, so the settings of the current game do
  // not carry over into the next run.
  EncodePrefsRecord(g_prefs, DefaultPerGamePrefs(), prefsImage);
  WritePrefsFile(1, KIND_PREFS, prefsImage);

  // The passwords are blanked in a copy, because the ones in g_listFilterPrefs are still in use
  // during this run.
  ListFilterPrefs filters = g_listFilterPrefs;
  std::memset(filters.enteredPasswords, 0, sizeof filters.enteredPasswords);
  uint8_t filterImage[LIST_FILTER_PREFS_SIZE];
  EncodeListFilterPrefs(filters, filterImage);
  WritePrefsFile(2, KIND_LIST_FILTER_PREFS, filterImage);
}
