/*
 * Moves the game's settings, clocks and force data between global variables, a SituationHeader
 * struct and a fixed 2824-byte image. On the way out, FillSituationHeader gathers the globals and
 * EncodeSituationHeader lays them out as bytes. On the way in, DecodeSituationHeader rebuilds the
 * struct, SituationHeaderRangeProblem can judge its values, and ApplySituationHeader writes them
 * back to the globals. One template lists the field offsets for both directions, so reader and
 * writer stay in step. ApplySituationHeader reads the live game mode, pin and own force without
 * setting them, so these must be right before it runs.
 */
#include "gamedata/situation_header.h"

#include <cmath>
#include <cstring>
#include <string>

#include "gamedata/le_bytes.h"
#include "gamedata/terrain_map.h"
#include "gamedata/game_globals.h"

int16_t g_ownForce = 0;
int16_t g_pbmGameId = 0;
int16_t g_startHour = 0;
int16_t g_turn = 0;
uint16_t g_fogChosenForces = 0;
int16_t g_opponentState = 0;
int16_t g_objectivePolygonCount = 0;
int16_t g_sharedRoutePlan = 0;
int16_t g_elapsedMinutes = 0;
int16_t g_clockHour = 0;
int16_t g_clockMinute = 0;
int16_t g_clockSecond = 0;
int16_t g_timeLimit = 0;
int16_t g_gameOver = 0;
int16_t g_scenarioArtCount = 0;
int32_t g_pendingRandomSeed = 0;
int16_t g_solitaireAllowed = 1;
uint16_t g_scenarioFlags = 0;
int32_t g_maxVisualRange = 0;
int32_t g_maxThermalRange = 0;
int16_t g_symbolSizeMode = 0;
int16_t g_symbolInfoMode = 0;
int16_t g_friendlyFog = 0;
int16_t g_minutesPerPhase = 1;
uint8_t g_netTimeout = 15;
int16_t g_isHost = 0;

namespace {

// The nine force records fill the image from here up to the byte at 2816: 2664 bytes, or 296 for
// each record.
constexpr size_t kForcesAt = 152;

// C is LeWriter or LeReader, so one list of offsets serves both directions. Moving an offset
// changes reading and writing together and makes images already written unreadable.
template <class C>
void CodePrefs(C& c, PerGamePrefs& p) {
  c.I16(56, p.artySmokeDefeatsThermal);
  c.I16(58, p.vehicleSmokeDefeatsThermal);
  c.I16(60, p.opforTankThermal);
  c.I16(62, p.opforAtgmThermal);
  c.I16(64, p.improvedOpforWarheads);
  c.I16(66, p.firingUnitsAlwaysSpotted);
  c.I16(68, p.maxNormalVisibility);
  c.I16(70, p.maxThermalVisibility);
  // Item 9 is stored after items 10 and 11, so the offsets do not follow the item numbers.
  c.I16(72, p.noEnemyOobReports);
}

// Every field but the force records, in both directions.
template <class C>
void CodeHeaderFields(C& c, SituationHeader& h) {
  // The offsets leave gaps at bytes 1 to 7, 44 to 49, 76 to 79, 82 to 83, 150 to 151 and from 2817
  // on. EncodeSituationHeader's memset makes them zero, and decoding ignores them.
  c.U8(0, h.tag);
  c.I16(8, h.programVersion);
  c.I16(10, h.mapFormat);
  c.I16(12, h.ownForce);
  c.I16(14, h.gameMode);
  c.I16(16, h.pbmGameId);
  c.I16(18, h.startHour);
  c.I16(20, h.mapNumber);
  c.I16(22, h.turn);
  c.U16(24, h.fogForces);
  c.U16(26, h.fogChosenForces);
  c.I16(28, h.opponentState);
  c.I16(30, h.objectivePolygonCount);
  c.I16(32, h.sharedRoutePlan);
  c.I16(34, h.elapsedMinutes);
  c.I16(36, h.clockHour);
  c.I16(38, h.clockMinute);
  c.I16(40, h.clockSecond);
  c.I16(42, h.gameClock);
  c.I16(50, h.timeLimit);
  c.I16(52, h.gameOver);
  c.I16(54, h.scenarioArtCount);
  CodePrefs(c, h.prefs);
  c.I16(74, h.randomSeed);
  c.I16(80, h.solitaireAllowed);
  c.U16(84, h.sectionFlags);
  c.U16(86, h.scenarioFlags);
  c.I32(88, h.maxVisualRange);
  c.I32(92, h.maxThermalRange);
  // With nine slots this takes bytes 96 to 104, right up to the next field at 105. A larger
  // FORCE_SLOTS would run over it.
  c.Bytes(96, h.groupsPresent, FORCE_SLOTS);
  c.U8(105, h.missilesPresent);
  c.U8(106, h.smokePresent);
  c.U8(107, h.talliesPresent);
  c.U8(108, h.entrenchmentsPresent);
  c.U8(109, h.optionalGroupsPresent);
  c.U8(110, h.restrictedAreasPresent);
  c.U8(111, h.alwaysOne);
  c.U8(112, h.ownPin);
  c.U8(113, h.symbolSizeMode);
  c.Bytes(114, h.unitsPresent, FORCE_SLOTS);
  c.Bytes(123, h.airSortiesPresent, FORCE_SLOTS);
  c.Bytes(132, h.artilleryPresent, FORCE_SLOTS);
  c.U8(141, h.symbolInfoMode);
  c.U8(142, h.trpsPresent);
  c.U8(143, h.minefieldsPresent);
  c.U8(144, h.wrecksPresent);
  c.U8(145, h.friendlyFog);
  c.U8(146, h.bridgesPresent);
  c.U8(147, h.obstaclesPresent);
  c.U8(148, h.landingZonesPresent);
  c.U8(149, h.minutesPerPhase);
  c.U8(2816, h.netTimeout);
}

// The void pointer accepts the head of any record list. The result says only that the list has at
// least one record, not how many.
uint8_t Present(const void* head) {
  return head != nullptr ? 1 : 0;
}

// An own force outside the table gives 0, which keeps the index in bounds and makes the mask in
// ApplySituationHeader remove no force.
uint16_t OwnForceBit() {
  return g_ownForce >= 0 && g_ownForce < FORCE_SLOTS ? g_forceBits[g_ownForce] : 0;
}

// A password or name copied as a C string: never more than the field holds.
void CopyField(char (&to)[16], const char (&from)[16]) {
  // The limit of 15 leaves room for at least one zero byte. A field of 16 non-zero characters
  // keeps its first 15 and is still terminated.
  size_t n = strnlen(from, sizeof from - 1);
  std::memcpy(to, from, n);
  std::memset(to + n, 0, sizeof to - n);
}

// Copies field by field because the live record also holds the heads of the force's unit,
// artillery and sortie lists. Assigning the whole record would overwrite them with the header's
// and lose the lists.
void ApplyForce(int mode, ForceRecord& to, const ForceRecord& from) {
  to.supplyLevel = from.supplyLevel;
  to.enemyLossValue = from.enemyLossValue;
  to.lossValue = from.lossValue;
  to.randomSortieChanceB = from.randomSortieChanceB;
  to.exitedValue = from.exitedValue;
  to.forceValue = from.forceValue;
  to.setupRect = from.setupRect;
  to.missionType = from.missionType;
  to.exitSide = from.exitSide;
  to.exitPercent = from.exitPercent;
  to.exitSideRule = from.exitSideRule;
  to.objectiveMinutesNeeded = from.objectiveMinutesNeeded;
  to.objectiveMinutes = from.objectiveMinutes;
  to.randomSortieChanceA = from.randomSortieChanceA;
  to.resupplyChance = from.resupplyChance;
  to.reserved288 = from.reserved288;
  // A network update ends here, so the counters, password, mission goals, default mask and name of
  // the running game stay as they are.
  if (mode != APPLY_FULL_LOAD) return;
  to.unitCounter = from.unitCounter;
  to.artilleryCounter = from.artilleryCounter;
  CopyField(to.password, from.password);
  std::memcpy(to.missionGoals, from.missionGoals, sizeof to.missionGoals);
  to.defaultRoeMask = from.defaultRoeMask;
  std::memset(to.name, 0, sizeof to.name);  // the strings block supplies it
}

template <class R>
bool AnyWithPin(const R* head, uint8_t pin) {
  // Stops at the first match; an empty list gives false.
  for (; head != nullptr; head = head->next) {
    if (head->pin == pin) return true;
  }
  return false;
}

}  // namespace

// The buffer is cleared first so that bytes no field covers have a fixed value. The const_cast is
// there because the shared template takes a non-const reference, which the reader needs to store
// its values.
void EncodeSituationHeader(const SituationHeader& header, uint8_t out[SITUATION_HEADER_SIZE]) {
  std::memset(out, 0, SITUATION_HEADER_SIZE);
  LeWriter w{out};
  CodeHeaderFields(w, const_cast<SituationHeader&>(header));
  for (int f = 0; f < FORCE_SLOTS; ++f) {
    EncodeForceRecord(header.forces[f], out + kForcesAt + FORCE_RECORD_SIZE * f);
  }
}

// Input longer than the header is accepted and the rest ignored, so a caller can pass a whole
// file. The fields go into a local copy first, and on a false return *header is untouched.
bool DecodeSituationHeader(const uint8_t* data, size_t size, SituationHeader* header) {
  if (data == nullptr || header == nullptr || size < SITUATION_HEADER_SIZE) return false;
  SituationHeader h{};
  LeReader r{data};
  CodeHeaderFields(r, h);
  for (int f = 0; f < FORCE_SLOTS; ++f) {
    DecodeForceRecord(data + kForcesAt + FORCE_RECORD_SIZE * f, FORCE_RECORD_SIZE, &h.forces[f]);
  }
  *header = h;
  return true;
}

// Keeps only the bits 0x00F0, which belong to no section: 0x01F3 becomes 0x00F0.
void ClearSectionFlags(uint16_t* flags) {
  *flags &= static_cast<uint16_t>(~SECTION_BITS);
}

// Rebuilds the section bits from the live lists and leaves the other bits alone. A host reports
// whatever exists, while another player reports only records that carry the player's own pin.
void ComputeSectionFlags(uint16_t* flags) {
  ClearSectionFlags(flags);
  // The old bits are already cleared at this point, so an observer announces no sections.
  if (g_ownPin == OBSERVER_PIN) return;
  uint16_t set = 0;
  if (g_isHost) {
    // Slot 0 is passed over; the forces in play are 1 to 8.
    for (int f = 1; f < FORCE_SLOTS; ++f) {
      if (g_forces[f].units != nullptr) set |= SECTION_UNITS;
      if (g_forces[f].artillery != nullptr) set |= SECTION_ARTILLERY;
      if (g_forces[f].airSorties != nullptr) set |= SECTION_AIR;
    }
    if (g_trps != nullptr) set |= SECTION_TRPS;
    if (g_missilesInFlight != nullptr) set |= SECTION_MISSILES;
    if (g_minefields != nullptr) set |= SECTION_MINEFIELDS;
    if (g_entrenchments != nullptr) set |= SECTION_ENTRENCHMENTS;
    if (g_bridges != nullptr) set |= SECTION_BRIDGES;
    if (g_obstacles != nullptr) set |= SECTION_OBSTACLES;
    if (g_landingZones != nullptr) set |= SECTION_LANDING_ZONES;
    if (g_smokeClouds != nullptr) set |= SECTION_SMOKE;
    if (g_wrecks != nullptr) set |= SECTION_WRECKS;
  } else {
    // Guards the index into g_forces. The TRP and missile lists below belong to no single force
    // record, so they are searched even when the own force is out of range.
    if (g_ownForce >= 0 && g_ownForce < FORCE_SLOTS) {
      const ForceRecord& own = g_forces[g_ownForce];
      if (AnyWithPin(own.units, g_ownPin)) set |= SECTION_UNITS;
      if (AnyWithPin(own.artillery, g_ownPin)) set |= SECTION_ARTILLERY;
      if (AnyWithPin(own.airSorties, g_ownPin)) set |= SECTION_AIR;
    }
    if (AnyWithPin(g_trps, g_ownPin)) set |= SECTION_TRPS;
    if (AnyWithPin(g_missilesInFlight, g_ownPin)) set |= SECTION_MISSILES;
  }
  *flags |= set;
}

void FillSituationHeader(SituationHeader* header) {
  // Must be read before the struct is reset below, which would wipe it. The caller therefore has
  // to set sectionFlags before the call, even if only to 0.
  const uint16_t otherFlags = header->sectionFlags;
  SituationHeader& h = *header;
  h = SituationHeader{};
  h.tag = SITUATION_HEADER_TAG;
  h.programVersion = g_programVersion;
  h.mapFormat = static_cast<int16_t>(g_mapFormat);
  h.ownForce = g_ownForce;
  h.gameMode = g_gameMode;
  h.pbmGameId = g_pbmGameId;
  h.startHour = g_startHour;
  h.mapNumber = static_cast<int16_t>(g_mapNumber);
  h.turn = g_turn;
  h.fogForces = g_fogForces;
  h.fogChosenForces = g_fogChosenForces;
  h.opponentState = g_opponentState;
  h.objectivePolygonCount = g_objectivePolygonCount;
  h.sharedRoutePlan = g_sharedRoutePlan;
  h.elapsedMinutes = g_elapsedMinutes;
  h.clockHour = g_clockHour;
  h.clockMinute = g_clockMinute;
  h.clockSecond = g_clockSecond;
  h.gameClock = g_gameClock;
  h.timeLimit = g_timeLimit;
  h.gameOver = g_gameOver;
  h.scenarioArtCount = g_scenarioArtCount;
  h.prefs = g_perGamePrefs;
  // Only the low 16 bits travel: a pending seed of 70000 is stored as 4464.
  h.randomSeed = static_cast<int16_t>(g_pendingRandomSeed);
  h.solitaireAllowed = g_solitaireAllowed;
  h.sectionFlags = otherFlags;
  // The section bits leave here as zero; a caller that wants them set runs ComputeSectionFlags on
  // the field afterwards.
  ClearSectionFlags(&h.sectionFlags);
  h.scenarioFlags = g_scenarioFlags;
  h.maxVisualRange = g_maxVisualRange;
  h.maxThermalRange = g_maxThermalRange;
  for (int f = 0; f < FORCE_SLOTS; ++f) {
    const ForceRecord& force = g_forces[f];
    h.groupsPresent[f] = Present(force.groups);
    h.unitsPresent[f] = Present(force.units);
    h.airSortiesPresent[f] = Present(force.airSorties);
    h.artilleryPresent[f] = Present(force.artillery);
    h.forces[f] = force;
  }
  h.missilesPresent = Present(g_missilesInFlight);
  h.smokePresent = Present(g_smokeClouds);
  h.talliesPresent = Present(g_unitTallies);
  h.entrenchmentsPresent = Present(g_entrenchments);
  h.optionalGroupsPresent = Present(g_optionalGroupsUsed);
  h.restrictedAreasPresent = Present(g_restrictedAreas);
  h.alwaysOne = 1;
  h.ownPin = g_ownPin;
  h.symbolSizeMode = static_cast<uint8_t>(g_symbolSizeMode);
  h.symbolInfoMode = static_cast<uint8_t>(g_symbolInfoMode);
  h.trpsPresent = Present(g_trps);
  h.minefieldsPresent = Present(g_minefields);
  h.wrecksPresent = Present(g_wrecks);
  // Reduced to 0 or 1, the only values the range check accepts for this byte.
  h.friendlyFog = g_friendlyFog != 0 ? 1 : 0;
  h.bridgesPresent = Present(g_bridges);
  h.obstaclesPresent = Present(g_obstacles);
  h.landingZonesPresent = Present(g_landingZones);
  h.minutesPerPhase = static_cast<uint8_t>(g_minutesPerPhase);
  // Only a host sends its time-out. ApplySituationHeader does not take the value over, so a
  // receiver has to read it from the struct.
  h.netTimeout = g_isHost ? g_netTimeout : 0;
}

// Copies the shared state first and then treats fog, preferences and phase length according to the
// mode. The header's own force, game mode, pin, symbol modes and time-out are not applied, so a
// caller that wants them must take them from the struct.
void ApplySituationHeader(int mode, const SituationHeader& h) {
  g_mapFormat = h.mapFormat;
  g_pbmGameId = h.pbmGameId;
  g_startHour = h.startHour;
  g_mapNumber = h.mapNumber;
  g_turn = h.turn;
  g_fogChosenForces = h.fogChosenForces;
  g_opponentState = h.opponentState;
  g_sharedRoutePlan = h.sharedRoutePlan;
  g_elapsedMinutes = h.elapsedMinutes;
  g_clockHour = h.clockHour;
  g_clockMinute = h.clockMinute;
  g_clockSecond = h.clockSecond;
  g_gameClock = h.gameClock;
  g_solitaireAllowed = h.solitaireAllowed;
  g_timeLimit = h.timeLimit;
  g_scenarioArtCount = h.scenarioArtCount;
  // A stored pattern of 0x9C40, from a seed of 40000, comes back as -25536.
  g_pendingRandomSeed = h.randomSeed;  // sign-extended
  g_scenarioFlags = h.scenarioFlags;
  g_maxVisualRange = h.maxVisualRange;
  g_maxThermalRange = h.maxThermalRange;
  g_friendlyFog = h.friendlyFog;
  // A game that is over stays over: a header can set the mark but not clear or replace it. Before
  // another game is loaded, the mark must be zeroed or the old value survives.
  if (g_gameOver == 0) g_gameOver = h.gameOver;

  // A full load restores the fog mask as saved. An update works it out afresh, since the sender's
  // mask was made for the sender's own force.
  if (mode == APPLY_FULL_LOAD) {
    g_fogForces = h.fogForces;
  } else if (g_ownPin == OBSERVER_PIN &&
             (g_gameMode & (MODE_NETWORK | MODE_TWO_PLAYER_NETWORK | MODE_TEAMS_NETWORK)) != 0) {
    // An observer in a network game sees every force without fog.
    g_fogForces = 0;
  } else {
    // Relies on g_fogChosenForces having been set above. With 0x0006 chosen and an own bit of
    // 0x0002 the result is 0x0004, so a player's own force is not fogged.
    g_fogForces = g_fogChosenForces & static_cast<uint16_t>(~OwnForceBit());
  }

  // The objective count and preferences are fixed for a running game and change only with a full
  // load.
  if (mode == APPLY_FULL_LOAD) {
    g_objectivePolygonCount = h.objectivePolygonCount;
    g_perGamePrefs = h.prefs;
  } else if ((g_gameMode & MODE_TEAMS_NETWORK) != 0) {
    // The phase length is taken only from an update in a team network game; a full load leaves the
    // current value in place.
    g_minutesPerPhase = h.minutesPerPhase;
  }

  for (int f = 0; f < FORCE_SLOTS; ++f) ApplyForce(mode, g_forces[f], h.forces[f]);
}

namespace {

// Notes the first value outside its range.
struct RangeCheck {
  // Empty also means that no problem has been found yet, which is how later checks know whether to
  // stay silent.
  std::string problem;
  // Both limits are inclusive. A clock hour of 24 gives "the clock hour is 24 where 0 to 23 is
  // allowed". The long long parameters hold the 16-bit and 32-bit fields without wrapping.
  void Check(const std::string& what, long long value, long long low, long long high) {
    if (!problem.empty() || (value >= low && value <= high)) return;
    problem = what + " is " + std::to_string(value) + " where " + std::to_string(low) + " to " +
              std::to_string(high) + " is allowed";
  }
  void Flag(const std::string& what, long long value) { Check(what, value, 0, 1); }
};

// As the upper limit of a 16-bit field this refuses only negative values; kLongMax does the same
// for 32-bit fields.
constexpr long long kShortMax = 32767;
constexpr long long kLongMax = 2147483647;
// The modes a game can be in: solitaire, hot seat, play by mail and the network bits.
constexpr int kModeBits = MODE_SOLITAIRE | MODE_HOT_SEAT | MODE_PBM | MODE_NETWORK |
                          MODE_TWO_PLAYER_NETWORK | MODE_TEAMS_NETWORK;
constexpr int kForceBits = 0x00FF;  // forces 1 to 8
// The highest code allowed, not a count: 0 to 11 are accepted.
constexpr int kMissionGoalTypes = 11;

void CheckPerGame(RangeCheck& c, const PerGamePrefs& p) {
  c.Flag("preference item 3", p.artySmokeDefeatsThermal);
  c.Flag("preference item 4", p.vehicleSmokeDefeatsThermal);
  c.Flag("preference item 5", p.opforTankThermal);
  c.Flag("preference item 6", p.opforAtgmThermal);
  c.Flag("preference item 7", p.improvedOpforWarheads);
  c.Flag("preference item 8", p.firingUnitsAlwaysSpotted);
  c.Flag("preference item 9", p.noEnemyOobReports);
  // A scenario may set the visibility limits beyond what the dialog offers; they are metres.
  c.Check("the maximum normal visibility", p.maxNormalVisibility, 0, kShortMax);
  c.Check("the maximum thermal visibility", p.maxThermalVisibility, 0, kShortMax);
}

void CheckForce(RangeCheck& c, int index, const ForceRecord& f) {
  const std::string force = "force " + std::to_string(index) + "'s ";
  c.Check(force + "mission type", f.missionType, 0, kMissionGoalTypes);
  // The lower limit is -32768, so negative values pass and only sides above 8 are refused.
  c.Check(force + "exit side", f.exitSide, -kShortMax - 1, 8);
  c.Check(force + "exit percentage", f.exitPercent, 0, 100);
  c.Check(force + "exited value", f.exitedValue, 0, kLongMax);
  c.Check(force + "strength value", f.forceValue, 0, kLongMax);
  c.Check(force + "loss value", f.lossValue, 0, kLongMax);
  c.Check(force + "enemy loss value", f.enemyLossValue, 0, kLongMax);
  c.Check(force + "objective minutes", f.objectiveMinutes, 0, kShortMax);
  c.Check(force + "objective minutes needed", f.objectiveMinutesNeeded, 0, kShortMax);
  c.Check(force + "chance of new ammunition", f.resupplyChance, 0, 100);
  c.Check(force + "first chance of unplanned air support", f.randomSortieChanceA, 0, 100);
  c.Check(force + "second chance of unplanned air support", f.randomSortieChanceB, 0, 100);
  c.Check(force + "deployment area count", f.deploymentAreaCount, 0, 10);
  for (int g = 0; g < 5; ++g) {
    // The message counts goals from 1 while the array counts from 0.
    c.Check(force + "mission goal " + std::to_string(g + 1), f.missionGoals[g].code, 0,
            kMissionGoalTypes);
  }
  // Tested by hand because Check takes whole numbers. The isfinite test is needed since a NaN
  // compares false with everything and would pass a plain test for less than zero. Testing for an
  // empty problem keeps the first message found.
  if (c.problem.empty() && (!std::isfinite(f.supplyLevel) || f.supplyLevel < 0)) {
    c.problem = force + "supply level is not a number of zero or more";
  }
}

}  // namespace

std::string PerGamePrefsRangeProblem(const PerGamePrefs& prefs) {
  RangeCheck c;
  CheckPerGame(c, prefs);
  return c.problem;
}

// Runs through the checks in a fixed order and returns the message of the first that fails. Some
// fields, such as programVersion, mapFormat, gameClock and randomSeed, are not tested, so an empty
// result says nothing about them.
std::string SituationHeaderRangeProblem(const SituationHeader& h) {
  RangeCheck c;
  // Equal limits make this an exact match.
  c.Check("the header's mark", h.tag, SITUATION_HEADER_TAG, SITUATION_HEADER_TAG);
  c.Check("the own force", h.ownForce, 0, FORCE_SLOTS - 1);
  // Any mix of the known mode bits passes, and so does zero; one unknown bit is enough to refuse
  // the value.
  if (c.problem.empty() && (h.gameMode & ~kModeBits) != 0) {
    c.problem = "the game mode " + std::to_string(h.gameMode) + " names no game mode";
  }
  c.Check("the play-by-mail game identifier", h.pbmGameId, 0, 4999);
  c.Check("the start hour", h.startHour, 0, 23);
  c.Check("the map number", h.mapNumber, 0, 999);
  c.Check("the turn", h.turn, 0, kShortMax);
  c.Check("the forces under fog of war", h.fogForces, 0, kForceBits);
  c.Check("the forces chosen for fog of war", h.fogChosenForces, 0, kForceBits);
  c.Check("the number of objective areas", h.objectivePolygonCount, 0, kShortMax);
  c.Check("the minutes elapsed", h.elapsedMinutes, 0, kShortMax);
  c.Check("the clock hour", h.clockHour, 0, 23);
  c.Check("the clock minute", h.clockMinute, 0, 59);
  c.Check("the clock second", h.clockSecond, 0, 59);
  c.Check("the time limit", h.timeLimit, 0, kShortMax);
  c.Check("the game-over mark", h.gameOver, 0, kShortMax);
  c.Check("the number of scenario art pieces", h.scenarioArtCount, 0, kShortMax);
  CheckPerGame(c, h.prefs);
  c.Flag("the solitaire permission", h.solitaireAllowed);
  c.Check("the maximum visual range", h.maxVisualRange, 0, kLongMax);
  c.Check("the maximum thermal range", h.maxThermalRange, 0, kLongMax);
  for (int f = 0; f < FORCE_SLOTS; ++f) {
    const std::string force = " of force " + std::to_string(f);
    c.Flag("the task-group mark" + force, h.groupsPresent[f]);
    c.Flag("the unit mark" + force, h.unitsPresent[f]);
    c.Flag("the air-sortie mark" + force, h.airSortiesPresent[f]);
    c.Flag("the artillery mark" + force, h.artilleryPresent[f]);
  }
  // A new presence byte needs a row here as well as an offset in CodeHeaderFields, or values above
  // 1 go unnoticed.
  const struct {
    const char* what;
    uint8_t value;
  } marks[] = {{"the missile mark", h.missilesPresent},
               {"the smoke mark", h.smokePresent},
               {"the unit-tally mark", h.talliesPresent},
               {"the entrenchment mark", h.entrenchmentsPresent},
               {"the optional-group mark", h.optionalGroupsPresent},
               {"the restricted-area mark", h.restrictedAreasPresent},
               {"the TRP mark", h.trpsPresent},
               {"the minefield mark", h.minefieldsPresent},
               {"the wreck mark", h.wrecksPresent},
               {"the friendly-fog mark", h.friendlyFog},
               {"the bridge mark", h.bridgesPresent},
               {"the obstacle mark", h.obstaclesPresent},
               {"the landing-zone mark", h.landingZonesPresent}};
  for (const auto& m : marks) c.Flag(m.what, m.value);
  c.Check("the symbol size", h.symbolSizeMode, 0, 4);
  c.Check("the symbol information mode", h.symbolInfoMode, 0, 3);
  c.Check("the combat minutes per phase", h.minutesPerPhase, 0, 5);
  for (int f = 0; f < FORCE_SLOTS; ++f) CheckForce(c, f, h.forces[f]);
  return c.problem;
}
