/*
 * Builds type tables, list rows and record edits for off-map artillery and flights. A type picked
 * from a loaded table supplies the defaults of a new record, which goes to the tail of its force's
 * list in g_forces; rows, edits and deletions then work on the records of that list. Positions
 * count from 1 and shift after a deletion, so stored numbers hold only until the list changes and
 * must then be refreshed by the renumbering methods.
 */
#include "setup/support_admin.h"

#include <algorithm>
#include <new>

#include "combat/air_strikes.h"
#include "combat/artillery_missions.h"
#include "gamedata/combat_presenter.h"
#include "gamedata/game_globals.h"
#include "gamedata/scenario_module.h"
#include "gamedata/support_records.h"
#include "gamedata/unit_life.h"
#include "gamedata/units.h"
#include "orders/air_sortie_rows.h"
#include "toolbox/sound_ids.h"
#include "toolbox/texts.h"

const int16_t kUmpireArtilleryKeys[ARTILLERY_TYPE_COUNT] = {
    1005, 1004, 1007, 1002, 1008, 1013, 1020, 1012, 1010, 1015,
    1006, 1017, 1016, 1014, 1011, 1018, 1019, 1022, 1023, 1024};

// Fields 320..327: first impact, adjustment interval, salvo interval, shift to a TRP, each
// minimum then maximum.
const int kArtilleryTimingWords[8] = {20, 21, 24, 25, 26, 27, 22, 23};

namespace {

bool ValidForce(int force) {
  return force >= 1 && force < FORCE_SLOTS;
}

// Walks to the tail, so records already listed keep their positions. The new record's next must
// already be null, as it is not set here.
template <class R>
void Append(R*& head, R* record) {
  R** link = &head;
  while (*link != nullptr) link = &(*link)->next;
  *link = record;
}

std::string TwoDigits(int k) {
  return (k < 10 ? "0" : "") + std::to_string(k);
}

int16_t Word(int32_t value) {
  // Typed numbers beyond a 16-bit word would turn negative; the word keeps its largest value.
  return int16_t(std::clamp<int32_t>(value, -32768, 32767));
}

// The aircraft types the umpire can add: type 693 contemporary, 799 World War II.
constexpr AircraftTypeEntry kAircraftTypes[2] = {{{1, 0, 693, 1, 1, 4, 4, 7}},
                                                 {{1, 0, 799, 1, 1, 5, 5, 7}}};
// Runs parallel to kAircraftTypes: AircraftTypeName finds a type's index there and takes the name
// here.
constexpr const char* kAircraftNames[2] = {"Aircraft", "Aircraft WW2"};

}  // namespace

// Loads each key's data through a scratch record that is thrown away; only the summary is kept.
// Slots 20 to 22 stay zero. The first parameter is not used.
ArtilleryTypeSummary* LoadArtilleryTypeList(int, int* lastIndex) {
  ArtilleryTypeSummary* table = new (std::nothrow) ArtilleryTypeSummary[ARTILLERY_TYPE_SLOTS]{};
  if (table == nullptr) return nullptr;
  for (int i = 0; i < ARTILLERY_TYPE_COUNT; ++i) {
    ArtilleryRecord scratch{};
    scratch.weaponKey = kUmpireArtilleryKeys[i];
    LoadArtilleryWeaponData(&scratch, &table[i]);
    // The key and the last index, 19, are written after the load, so they stand whatever the load
    // stored in those words.
    table[i].words[ATS_KEY] = kUmpireArtilleryKeys[i];
    table[i].words[0] = ARTILLERY_TYPE_COUNT - 1;
  }
  if (lastIndex != nullptr) *lastIndex = ARTILLERY_TYPE_COUNT - 1;
  return table;
}

int FindArtilleryType(const ArtilleryTypeSummary* table, int lastIndex, int key) {
  if (table == nullptr) return -1;
  for (int i = 0; i <= lastIndex; ++i) {
    if (table[i].words[ATS_KEY] == key) return i;
  }
  return -1;
}

std::string ArtilleryTypeName(const ArtilleryTypeSummary& type) {
  return LoadTextString(4000 + type.words[ATS_NAME]);
}

std::string FormatArtilleryTypeRow(int number, const ArtilleryTypeSummary& type) {
  std::string row = TwoDigits(number) + ".  ";
  const int cls = type.words[ATS_CLASS];
  // Any class other than Western and World War II gets the OPFOR prefix; World War II types get
  // none.
  if (cls == ARTILLERY_CLASS_WESTERN) {
    row += "US ";
  } else if (cls != ARTILLERY_CLASS_WW2) {
    row += "OPFOR ";
  }
  return row + ArtilleryTypeName(type);
}

std::string FormatOffMapArtilleryRow(int k, const ArtilleryRecord& r) {
  std::string row = TwoDigits(k) + ". " + LoadTextString(4000 + r.batteryNameIndex) + ", " +
                    (r.active != 0 ? "Busy" : "Idle") + ". " + "Ammo" + ": ";
  const struct {
    const char* name;
    int count;
  } kinds[3] = {{"ICM", r.icmRounds}, {"HE", r.heRounds}, {"Smoke", r.smokeRounds}};
  for (int i = 0; i < 3; ++i) {
    if (kinds[i].count == 0) continue;
    row += std::string(kinds[i].name) + " x " + std::to_string(kinds[i].count);
    if (i < 2) row += ", ";
  }
  return row;
}

ArtilleryRecord* NthOffMapArtillery(int force, int n) {
  if (!ValidForce(force)) return nullptr;
  for (ArtilleryRecord* r = g_forces[force].artillery; r != nullptr; r = r->next) {
    // Records owned by a unit do not use up n: with an owned battery first and two off-map ones
    // after it, n = 2 gives the third record. A zero or negative n finds nothing.
    if (r->unit == nullptr && --n == 0) return r;
  }
  return nullptr;
}

ArtilleryRecord* AddOffMapBattery(int force, const ArtilleryTypeSummary& type) {
  if (!ValidForce(force)) return nullptr;
  ArtilleryRecord* r = new (std::nothrow) ArtilleryRecord{};
  if (r == nullptr) return nullptr;
  r->weaponKey = type.words[ATS_KEY];
  r->icmRounds = type.words[ATS_ICM];
  r->heRounds = type.words[ATS_HE];
  r->smokeRounds = type.words[ATS_SMOKE];
  r->salvosLeft = ARTY_CONTINUOUS_SALVOS;
  r->planSlot = -1;
  r->force = uint8_t(force);
  r->pin = uint8_t((g_gameMode & MODE_TWO_PLAYER_NETWORK) != 0 ? force : 0);
  ForceRecord& f = g_forces[force];
  f.artilleryCounter = uint16_t(f.artilleryCounter + 1);
  // The counter fills the low 16 bits and this seat's PIN the bits above: counter 5 at PIN 2 gives
  // 131077, so seats with different PINs do not make the same id from the same counter.
  r->id = int32_t(f.artilleryCounter | (uint32_t(g_ownPin) << 16));
  LoadArtilleryWeaponData(r, nullptr);
  Append(f.artillery, r);
  return r;
}

void DeleteOffMapArtillery(int force, int n) {
  ArtilleryRecord* r = NthOffMapArtillery(force, n);
  if (r == nullptr) return;
  FreeForceArtilleryRecord(force, r);
  g_combatPresenter->PlaySound(kSoundAlert);
}

ArtilleryDetails GetArtilleryDetails(const ArtilleryRecord& r) {
  ArtilleryDetails d;
  d.icm = r.icmRounds;
  d.he = r.heRounds;
  d.smoke = r.smokeRounds;
  // weaponData starts at word 3, so word 20 is element 17. The words do not run in field order:
  // timing 6 takes word 22, element 19.
  for (int i = 0; i < 8; ++i) d.timing[i] = r.weaponData[kArtilleryTimingWords[i] - 3];
  return d;
}

void StoreArtilleryDetails(const ArtilleryDetails& d, ArtilleryRecord* r) {
  r->icmRounds = Word(d.icm);
  r->heRounds = Word(d.he);
  r->smokeRounds = Word(d.smoke);
  for (int i = 0; i < 8; ++i) r->weaponData[kArtilleryTimingWords[i] - 3] = Word(d.timing[i]);
}

void RenumberForceArtillery(int force) {
  if (!ValidForce(force)) return;
  int16_t n = 0;
  // Batteries owned by units are counted too, so a number can differ from the n of
  // NthOffMapArtillery: behind one owned battery, the first off-map one gets number 2 but is n =
  // 1.
  for (ArtilleryRecord* r = g_forces[force].artillery; r != nullptr; r = r->next) r->number = ++n;
}

int ClampSupportChance(int value) {
  return std::clamp(value, 0, SUPPORT_CHANCE_MAX);
}

AircraftTypeEntry* LoadAircraftTypeList(int, int* lastIndex) {
  AircraftTypeEntry* table = new (std::nothrow) AircraftTypeEntry[AIRCRAFT_TYPE_SLOTS]{};
  if (table == nullptr) return nullptr;
  table[0] = kAircraftTypes[0];
  table[1] = kAircraftTypes[1];
  if (lastIndex != nullptr) *lastIndex = 1;
  return table;
}

std::string AircraftTypeName(const AircraftTypeEntry& type) {
  for (int i = 0; i < 2; ++i) {
    if (type.words[2] == kAircraftTypes[i].words[2]) return kAircraftNames[i];
  }
  return LoadTextString(1000 + type.words[2]);
}

AirSortieRecord* AddAdminAirSortie(int force, const AircraftTypeEntry& type, int alertState,
                                   int plannedAlertState, int farMinutes, int nearMinutes) {
  if (!ValidForce(force)) return nullptr;
  AirSortieRecord* s = new (std::nothrow) AirSortieRecord;
  if (s == nullptr) return nullptr;
  ClearAirSortie(s);
  // Zero means the type's default, not a zero time: for type 799, 12 far minutes and 0 near ones
  // are stored as 12 and 5.
  const auto orDefault = [](int value, int fallback) { return int16_t(value != 0 ? value : fallback); };
  s->aircraftType = type.words[2];
  s->alertState = orDefault(alertState, type.words[3]);
  s->initialAlertState = orDefault(plannedAlertState, type.words[4]);
  s->groundAlertMinutes = orDefault(farMinutes, type.words[5]);
  s->airAlertMinutes = orDefault(nearMinutes, type.words[6]);
  s->restrictedAreaCode = type.words[7];
  s->force = uint8_t(force);
  s->pin = uint8_t((g_gameMode & MODE_TWO_PLAYER_NETWORK) != 0 ? force : 0);
  Append(g_forces[force].airSorties, s);
  return s;
}

// An active flight gets the status row whatever its alert state; a null flight gives an empty row.
std::string FormatAdminSortieRow(int k, const AirSortieRecord* sortie) {
  if (sortie == nullptr) return std::string();
  const bool knownState = sortie->alertState >= AIR_ON_AIR_ALERT &&
                          sortie->alertState <= AIR_ALERT_DELAYED;
  if (sortie->active == 0 && !knownState) {
    // A flight in no alert state the list knows shows its number and name only.
    return TwoDigits(k) + ". " + LoadTextString(1000 + sortie->aircraftType);
  }
  return FormatSortieStatus(k, sortie, 0);
}

int ClampResponseMinutes(int value) {
  return std::clamp(value, 0, 120);
}

// The response times are stored even when alertState is 0, so a caller changing only the state
// must pass the present times. Zero is kept as 0 here, unlike in AddAdminAirSortie.
void ChangeAirSortie(AirSortieRecord* s, int alertState, int farMinutes, int nearMinutes) {
  if (s == nullptr) return;
  // A flight on its way loses that mission and waits on its new alert state.
  if (s->active != 0) EndAirMission(s);
  if (alertState != 0) {
    s->alertState = int16_t(alertState);
    s->initialAlertState = int16_t(alertState);
  }
  s->groundAlertMinutes = int16_t(ClampResponseMinutes(farMinutes));
  s->airAlertMinutes = int16_t(ClampResponseMinutes(nearMinutes));
}

void DeleteAirSortieFromList(int force, int n) {
  // Fresh numbers come first, so that n means the flight's present position even after earlier
  // deletions.
  RenumberForceSorties(force);
  AirSortieRecord* s = FindAirSortie(force, n);
  if (s == nullptr) return;
  DeleteAirSortie(s);
  g_combatPresenter->PlaySound(kSoundAlert);
}

void RenumberForceSorties(int force) {
  if (!ValidForce(force)) return;
  int16_t n = 0;
  for (AirSortieRecord* s = g_forces[force].airSorties; s != nullptr; s = s->next) s->number = ++n;
}
