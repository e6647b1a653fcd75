/*
 * Saves the current situation to disk and appends it back to the global lists. Writing puts the
 * magic word, the header, the sections and an end word into a temporary file, which takes the real
 * name only on success. Reading checks the magic word, then lets the header's presence flags lead
 * it through the same order of sections. The rows carry unit references as identifiers, which
 * become pointers again once the rows are done; a failed read instead cuts each list back to its
 * former end.
 */
#include "gamedata/net_situation_file.h"

#include <string>

#include "gamedata/combat_presenter.h"
#include "gamedata/compressed_sections.h"
#include "gamedata/list_appenders.h"
#include "gamedata/record_lists.h"
#include "gamedata/reference_fixups.h"
#include "gamedata/saved_games.h"
#include "gamedata/situation_header.h"
#include "toolbox/texts.h"

int16_t g_situationBackupValid = 0;

namespace {

constexpr int16_t kAlertSound = 13071;

std::string Text(int id, const char* fallback) {
  // The buffer starts zeroed, and a text that comes back empty selects the fallback.
  char buffer[256] = {};
  LoadText(buffer, id, 0);
  return buffer[0] != '\0' ? buffer : fallback;
}

std::string FilePath() {
  char folder[kFileSpecFieldSize] = {};
  GetProgramFolder(nullptr, folder, sizeof folder);
  return std::string(folder) + NetSituationFileName();
}

// The first non-zero result stops all later sections and is returned. The section order here must
// stay the same as in ReadRows, since the file is read straight through.
int WriteRows(FileHandle file) {
  int result = WriteShort(file, NET_SITUATION_MAGIC);
  SituationHeader header{};
  FillSituationHeader(&header);
  uint8_t image[SITUATION_HEADER_SIZE];
  EncodeSituationHeader(header, image);
  if (result == 0) result = RecordIO(RECORD_WRITE, KIND_SITUATION_HEADER, file, image);
  for (int f = 0; f < FORCE_SLOTS && result == 0; ++f) {
    // Presence is judged here by the list itself but in ReadRows by the header flag, so the two
    // must agree or the reader loses its place.
    if (g_forces[f].units != nullptr) result = WriteUnitSection(f, file);
  }
  if (result == 0 && g_trps != nullptr) result = WriteListSection(LIST_TRPS, file);
  if (result == 0 && g_missilesInFlight != nullptr) result = WriteListSection(LIST_MISSILES, file);
  for (int f = 0; f < FORCE_SLOTS && result == 0; ++f) {
    if (g_forces[f].airSorties != nullptr) result = WriteAirSortieList(f, file);
  }
  for (int f = 0; f < FORCE_SLOTS && result == 0; ++f) {
    if (g_forces[f].artillery != nullptr) result = WriteArtillerySection(f, file);
  }
  if (result == 0) result = WriteBattlefieldListSections(file);
  if (result == 0) result = WriteShort(file, SECTION_END);
  return result;
}

// The last node of every list the reader fills, so that a failed read can cut off exactly what
// it appended.
template <class R>
struct Mark {
  // The address of the head pointer is kept, not its value, so that a list that was empty at
  // marking time can be cut back to empty.
  R** head;
  R* last;
  explicit Mark(R*& h) : head(&h), last(nullptr) {
    for (R* r = h; r != nullptr; r = r->next) last = r;
  }
  void CutBack() const {
    // With two nodes before the read and five after it, this refers to the link in the second
    // node, so the three new ones are freed. With none before, it refers to the head and the whole
    // list goes.
    R*& from = last != nullptr ? last->next : *head;
    FreeRecordList(from);
  }
};

struct ReadMarks {
  // Mark has no default constructor, so slots 0 to 8 are spelled out; a larger FORCE_SLOTS does
  // not compile until its marks are added here and in the two arrays below.
  Mark<UnitRecord> units[FORCE_SLOTS] = {
      Mark(g_forces[0].units), Mark(g_forces[1].units), Mark(g_forces[2].units),
      Mark(g_forces[3].units), Mark(g_forces[4].units), Mark(g_forces[5].units),
      Mark(g_forces[6].units), Mark(g_forces[7].units), Mark(g_forces[8].units)};
  Mark<ArtilleryRecord> artillery[FORCE_SLOTS] = {
      Mark(g_forces[0].artillery), Mark(g_forces[1].artillery), Mark(g_forces[2].artillery),
      Mark(g_forces[3].artillery), Mark(g_forces[4].artillery), Mark(g_forces[5].artillery),
      Mark(g_forces[6].artillery), Mark(g_forces[7].artillery), Mark(g_forces[8].artillery)};
  Mark<AirSortieRecord> sorties[FORCE_SLOTS] = {
      Mark(g_forces[0].airSorties), Mark(g_forces[1].airSorties), Mark(g_forces[2].airSorties),
      Mark(g_forces[3].airSorties), Mark(g_forces[4].airSorties), Mark(g_forces[5].airSorties),
      Mark(g_forces[6].airSorties), Mark(g_forces[7].airSorties), Mark(g_forces[8].airSorties)};
  Mark<TrpRecord> trps{g_trps};
  Mark<MissileInFlight> missiles{g_missilesInFlight};
  Mark<SmokeCloud> smoke{g_smokeClouds};
  Mark<WreckMarker> wrecks{g_wrecks};
  Mark<UnitTally> tallies{g_unitTallies};
  Mark<MinefieldRecord> minefields{g_minefields};
  Mark<EntrenchmentRecord> entrenchments{g_entrenchments};
  Mark<BridgeRecord> bridges{g_bridges};
  Mark<ObstacleRecord> obstacles{g_obstacles};
  Mark<LandingZoneRecord> landingZones{g_landingZones};

  void CutBack() const {
    for (int f = 0; f < FORCE_SLOTS; ++f) {
      units[f].CutBack();
      artillery[f].CutBack();
      sorties[f].CutBack();
    }
    trps.CutBack();
    missiles.CutBack();
    smoke.CutBack();
    wrecks.CutBack();
    tallies.CutBack();
    minefields.CutBack();
    entrenchments.CutBack();
    bridges.CutBack();
    obstacles.CutBack();
    landingZones.CutBack();
    // Whatever still sits in the two staging lists goes too. ReadRows nulls them after linking, so
    // no node is freed twice.
    FreeRecordList(g_incomingTrps);
    FreeRecordList(g_incomingMissiles);
  }
};

int ReadRows(FileHandle file) {
  uint8_t image[SITUATION_HEADER_SIZE];
  SituationHeader h{};
  // The caller has already consumed the magic word, so the file stands at the header.
  int result = RecordIO(RECORD_READ, KIND_SITUATION_HEADER, file, image);
  if (result != 0) return result;
  DecodeSituationHeader(image, sizeof image, &h);
  for (int f = 0; f < FORCE_SLOTS && result == 0; ++f) {
    if (h.unitsPresent[f]) result = ReadUnitSection(f, file);
  }
  if (result == 0 && h.trpsPresent) {
    // The new nodes are linked behind g_trps even when the section failed partway, which puts them
    // within reach of ReadMarks::CutBack.
    result = ReadListSection(LIST_TRPS, file);
    *ListTail(&g_trps) = g_incomingTrps;
    // From here g_trps alone owns the nodes; a pointer left in the staging list would have them
    // freed a second time by a cut back.
    g_incomingTrps = nullptr;
  }
  if (result == 0 && h.missilesPresent) {
    result = ReadListSection(LIST_MISSILES, file);
    *ListTail(&g_missilesInFlight) = g_incomingMissiles;
    g_incomingMissiles = nullptr;
  }
  for (int f = 0; f < FORCE_SLOTS && result == 0; ++f) {
    if (h.airSortiesPresent[f]) result = ReadAirSortieList(f, file);
  }
  for (int f = 0; f < FORCE_SLOTS && result == 0; ++f) {
    if (h.artilleryPresent[f]) result = ReadArtillerySection(f, file);
  }
  // The header goes along because the battlefield lists are read by it as well.
  if (result == 0) result = ReadBattlefieldListSections(h, file);
  int16_t endMarker = 0;
  if (result == 0) result = ReadShort(file, &endMarker);  // present, not compared
  return result;
}

}  // namespace

const char* NetSituationFileName() {
  return "z_tempsituation.net";
}

int WriteNetSituationFile() {
  // Cleared before anything can fail, so the flag is 1 only after the rename has succeeded.
  g_situationBackupValid = 0;
  g_combatPresenter->SetMessageLines(0, 0, 0, 0, 0, nullptr,
                                     Text(5511, "...backing up current situation...").c_str());
  // The rows are written with identifiers in place of pointers. The conversion back below runs on
  // the failure paths too, as the game goes on with these same records.
  if (g_refState == REFS_POINTERS) UnitRefsToIds();
  const std::string path = FilePath();
  const std::string temporary = path + ".tmp";
  int result = 0;
  FileHandle file = pf::OpenGameFile(temporary, pf::kFileWrite, pf::FileCreation::kCreate);
  if (file == nullptr) {
    g_combatPresenter->ErrorNumberMessage(
        93, Text(5512, "Error while writing the network temp save file.").c_str(),
        Text(15052, "File IO error.").c_str());
    result = 1;
  } else {
    result = WriteRows(file);
    // A failed close counts as a failed write, but it does not overwrite an earlier error code.
    if (!pf::CloseGameFile(file) && result == 0) result = IO_END_OF_FILE;
    // The previous backup stays in place until this rename, which comes after the close.
    if (result == 0 && !pf::RenameGameFile(temporary, path)) result = IO_END_OF_FILE;
    if (result != 0) pf::DeleteGameFile(temporary);
    if (result == 0) g_situationBackupValid = 1;
  }
  if (g_refState == REFS_IDENTIFIERS) UnitIdsToRefs();
  g_combatPresenter->SetMessageLines(0, 0, 0, 0, 0, nullptr, "");
  return result;
}

int ReadNetSituationFile() {
  const std::string path = FilePath();
  FileHandle file = pf::OpenGameFile(path, pf::kFileRead, pf::FileCreation::kExisting);
  if (file == nullptr) {
    std::string text = std::string(NetSituationFileName()) + ". " +
                       Text(5509,
                            "Could not find or open the temp situation file.  The file may be "
                            "missing or damaged.");
    g_combatPresenter->ShowAlert(0, 1, 0, 0, kAlertSound, 0, 0, text.c_str());
    return 0;
  }
  int16_t magic = 0;
  if (ReadShort(file, &magic) != IO_OK || magic != NET_SITUATION_MAGIC) {
    g_combatPresenter->ShowAlert(
        0, 1, 0, 0, kAlertSound, 0, 0,
        Text(7587, "Could not read the temp situation file. The file may be damaged.").c_str());
    pf::CloseGameFile(file);
    return 0;
  }
  // The state and the marks must be taken before ReadRows appends anything; marks taken later
  // would count the new nodes as old ones.
  const int previousState = g_refState;
  ReadMarks marks;
  g_refState = REFS_IDENTIFIERS;
  int result = ReadRows(file);
  // A failed close is only reported to the hook; the rows already read still count.
  if (!pf::CloseGameFile(file)) FileCloseErrorHook(0);
  if (result != 0) {
    // The appended records go first, then the link keys, and last the reference state returns to
    // what the older records use.
    marks.CutBack();
    ForgetLinkKeys();
    g_refState = previousState;
    return 0;
  }
  // Runs after all sections are in, so a reference can be matched to a unit that was read later
  // than the record holding it.
  UnitIdsToRefs();
  return 1;
}
