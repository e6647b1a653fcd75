#include "gamedata/scenario_module.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "gamedata/artillery_weapon_data.h"
#include "gamedata/combat_presenter.h"
#include "gamedata/compressed_sections.h"
#include "gamedata/game_globals.h"
#include "gamedata/le_bytes.h"
#include "gamedata/map_file.h"
#include "gamedata/map_scale.h"
#include "gamedata/optional_group_records.h"
#include "gamedata/order_queue.h"
#include "gamedata/preferences.h"
#include "gamedata/rule_hooks.h"
#include "gamedata/saved_games.h"
#include "gamedata/situation_header.h"
#include "gamedata/support_records.h"
#include "gamedata/terrain_grid.h"
#include "gamedata/terrain_map.h"
#include "gamedata/unit_life.h"
#include "gamedata/unit_types.h"
#include "platform/files.h"
#include "toolbox/files.h"
#include "toolbox/random.h"
#include "toolbox/resources.h"

const pf::PeModule* g_scenarioModule = nullptr;

namespace {

constexpr int kNotCompatibleSound = 13071;
constexpr int kSolitaireSound = 3016;
constexpr int kMaxMapNumber = 999;
constexpr int kNoGoalsTimeLimit = 10080;

// The module of the loaded scenario; g_scenarioModule points at it.
std::unique_ptr<pf::PeModule> s_scenarioModule;

// A bounded reader of a resource's 16-bit words: every read checks the size first, and a
// failed read leaves the reader failed.
class WordReader {
 public:
  WordReader(ResourceData res, const char* what) : data_(res.data), size_(res.size), what_(what) {}

  bool Word(int16_t* out) {
    if (!Have(2)) return false;
    *out = GetI16(data_ + at_);
    at_ += 2;
    return true;
  }
  bool Words(int16_t* out, int n) {
    if (!Have(2 * static_cast<size_t>(n))) return false;
    for (int i = 0; i < n; ++i) Word(&out[i]);
    return true;
  }
  bool Skip(size_t words) {
    if (!Have(2 * words)) return false;
    at_ += 2 * words;
    return true;
  }
  // A length-prefixed name padded to an even number of bytes.
  bool Name(std::string* out) {
    if (!Have(1)) return false;
    const size_t n = data_[at_];
    const size_t padded = (1 + n + 1) & ~static_cast<size_t>(1);
    if (!Have(padded)) return false;
    out->assign(reinterpret_cast<const char*>(data_ + at_ + 1), n);
    at_ += padded;
    return true;
  }
  // A count of records of `words` words each, checked against what remains.
  bool Count(int* out, size_t words, const char* of) {
    int16_t n = 0;
    if (!Word(&n)) return false;
    if (n < 0) return Fail(std::string("a negative count of ") + of);
    if (static_cast<size_t>(n) * words * 2 > size_ - at_) {
      return Fail(std::string("more ") + of + " than the resource holds");
    }
    *out = n;
    return true;
  }
  bool Fail(const std::string& why) {
    if (error_.empty()) error_ = std::string(what_) + ": " + why;
    return false;
  }
  const std::string& Error() {
    if (error_.empty()) error_ = std::string(what_) + ": the resource is too short";
    return error_;
  }

 private:
  bool Have(size_t bytes) const { return data_ != nullptr && bytes <= size_ - at_; }

  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
  const char* what_;
  std::string error_;
};

bool ReadSideAreas(WordReader* r, ScenarioSideSettings* side, std::vector<std::string>* notes,
                   const char* sideName) {
  if (!r->Word(&side->statedAreaCount)) return false;
  const int n = side->statedAreaCount;
  if (n < 0) return r->Fail(std::string("a negative deployment area count for ") + sideName);
  for (int a = 0; a < n; ++a) {
    int16_t w[4] = {};
    if (!r->Words(w, 4)) return false;
    if (a >= MAX_DEPLOYMENT_AREAS) continue;  // stepped over: the words after still count
    DeploymentArea area;
    area.topLeft = PackedPoint{w[1], w[0]};
    area.bottomRight = PackedPoint{w[3], w[2]};
    side->areas.push_back(area);
  }
  if (n > MAX_DEPLOYMENT_AREAS) {
    notes->push_back(std::string(sideName) + " has " + std::to_string(n) +
                     " deployment areas; the first " + std::to_string(MAX_DEPLOYMENT_AREAS) +
                     " are kept");
  }
  return true;
}

// The values a scenario word gives the game must be ones the game's own saves and orders files
// may carry: their readers refuse any other, and a game that wrote one could never be loaded
// again. Such a scenario is refused at its load, naming the word and its value.
class WordRange {
 public:
  WordRange(const char* resource, std::string* error) : resource_(resource), error_(error) {}
  bool Check(size_t word, const char* what, long long value, long long low, long long high) {
    if (!ok_ || (value >= low && value <= high)) return ok_;
    *error_ = std::string(resource_) + ": word " + std::to_string(word) + " (" + what + ") is " +
              std::to_string(value) + " where " + std::to_string(low) + " to " +
              std::to_string(high) + " is allowed";
    ok_ = false;
    return false;
  }
  bool Ok() const { return ok_; }

 private:
  const char* resource_;
  std::string* error_;
  bool ok_ = true;
};

constexpr long long kWordMax = 32767;
constexpr long long kPercentMax = 100;
constexpr long long kLastHour = 23;
constexpr long long kLastMissionCode = 11;
// The exit side is stored plus one; the game keeps it minus one, at most 8.
constexpr long long kExitSideWordLow = -32767;
constexpr long long kExitSideWordHigh = 9;

// `tail` is the word number of the first word after the deployment areas.
bool SettingsInRange(const ScenarioSettings& s, const int16_t* w, const int16_t* t, size_t tail,
                     std::string* error) {
  WordRange r("'SCN1' 1000", error);
  // Without mission types the game takes its own time limit and no supply level.
  const bool noGoals = s.side[0].missionType == 0 && s.side[1].missionType == 0;
  if (!noGoals) r.Check(1, "the time limit", w[1], 0, kWordMax);
  r.Check(2, "Blue's objective minutes needed", w[2], 0, kWordMax);
  // Map 0 has the player choose the map; the map file's name holds three digits.
  r.Check(19, "the map number", w[19], 0, kMaxMapNumber);
  r.Check(20, "Blue's mission type", w[20], 0, kLastMissionCode);
  r.Check(21, "Red's mission type", w[21], 0, kLastMissionCode);
  r.Check(24, "Blue's chance of unplanned air support", w[24], 0, kPercentMax);
  r.Check(25, "Blue's chance of new ammunition", w[25], 0, kPercentMax);
  r.Check(26, "Red's chance of unplanned air support", w[26], 0, kPercentMax);
  r.Check(27, "Red's chance of new ammunition", w[27], 0, kPercentMax);
  r.Check(28, "Blue's exit percentage", w[28], 0, kPercentMax);
  r.Check(29, "Red's exit percentage", w[29], 0, kPercentMax);
  r.Check(30, "the start hour", w[30], 0, kLastHour);
  r.Check(tail + 1, "Red's objective minutes needed", t[1], 0, kWordMax);
  r.Check(tail + 2, "Blue's exit side", t[2], kExitSideWordLow, kExitSideWordHigh);
  r.Check(tail + 3, "Red's exit side", t[3], kExitSideWordLow, kExitSideWordHigh);
  if (!noGoals) {
    r.Check(tail + 4, "Blue's supply level", t[4], 0, kWordMax);
    r.Check(tail + 5, "Red's supply level", t[5], 0, kWordMax);
  }
  for (int side = 0; side < 2; ++side) {
    for (int g = 0; g < MISSION_GOALS; ++g) {
      const size_t at = 10 + 2 * static_cast<size_t>(side * MISSION_GOALS + g);
      const std::string what = std::string(side == 0 ? "Blue's" : "Red's") + " mission goal " +
                               std::to_string(g + 1) + " code";
      // The goal keeps the word's low byte.
      if ((t[at] & 0xFF) > kLastMissionCode)
        r.Check(tail + at, what.c_str(), t[at], 0, kLastMissionCode);
    }
  }
  return r.Ok();
}

bool ReadSettings(ResourceData res, ScenarioSettings* s, std::vector<std::string>* notes,
                  std::string* error, bool* notCompatible) {
  WordReader r(res, "'SCN1' 1000");
  int16_t w[31] = {};
  if (!r.Words(w, 31)) {
    *error = r.Error();
    return false;
  }
  s->formatWord = w[4];
  if (w[4] != SCENARIO_FORMAT) {
    *notCompatible = true;
    *error =
        "'SCN1' 1000: format " + std::to_string(w[4]) + ", not " + std::to_string(SCENARIO_FORMAT);
    return false;
  }
  s->randomSeed = w[0];
  s->timeLimit = w[1];
  s->side[0].objectiveMinutesNeeded = w[2];
  for (int i = 0; i < 4; ++i) s->flagWords[i] = w[14 + i];
  s->solitaire = w[18];
  s->mapNumber = w[19];
  for (int side = 0; side < 2; ++side) {
    ScenarioSideSettings& d = s->side[side];
    d.missionType = w[20 + side];
    d.exitSideRule = w[22 + side];
    d.randomSortieChanceA = w[24 + 2 * side];
    d.resupplyChance = w[25 + 2 * side];
    d.exitPercent = w[28 + side];
  }
  s->startHour = w[30];
  if (!ReadSideAreas(&r, &s->side[0], notes, "Blue")) {
    *error = r.Error();
    return false;
  }
  if (!ReadSideAreas(&r, &s->side[1], notes, "Red")) {
    *error = r.Error();
    return false;
  }
  // The words after the areas: flag bit 10, Red's minutes, exit sides, supply levels, four
  // words not read, then five goals a side.
  int16_t t[10 + 4 * MISSION_GOALS];
  if (!r.Words(t, 10 + 4 * MISSION_GOALS)) {
    *error = r.Error();
    return false;
  }
  s->flag10Word = t[0];
  s->side[1].objectiveMinutesNeeded = t[1];
  s->side[0].exitSide = t[2];
  s->side[1].exitSide = t[3];
  s->side[0].supplyLevel = t[4];
  s->side[1].supplyLevel = t[5];
  for (int side = 0; side < 2; ++side) {
    for (int g = 0; g < MISSION_GOALS; ++g) {
      const int16_t* goal = &t[10 + 2 * (side * MISSION_GOALS + g)];
      MissionGoal& m = s->side[side].goals[g];
      m.code = static_cast<uint8_t>(goal[0] & 0xFF);
      m.polygonId = goal[1];
      m.achieved = 0;
    }
  }
  // Counts, then the areas of 4 words each, of both sides before the tail.
  const size_t tail = 31 + 1 + 4 * static_cast<size_t>(s->side[0].statedAreaCount) + 1 +
                      4 * static_cast<size_t>(s->side[1].statedAreaCount);
  return SettingsInRange(*s, w, t, tail, error);
}

// 'SCN2': the visibility limits are metres the saves keep as they are; items 3 to 9 are yes or
// no, and any word but 0 reads as yes.
bool ReadOptions(ResourceData res, ScenarioOptions* o, std::string* error) {
  WordReader r(res, "'SCN2' 1000");
  if (!r.Words(o->words, 10)) {
    *error = r.Error();
    return false;
  }
  WordRange range("'SCN2' 1000", error);
  range.Check(1, "the maximum normal visibility", o->words[1], 0, kWordMax);
  range.Check(2, "the maximum thermal visibility", o->words[2], 0, kWordMax);
  for (int item = 3; item <= 9; ++item) o->words[item] = o->words[item] != 0 ? 1 : 0;
  return range.Ok();
}

// Why the records of an order of battle would give the game a value its saves and orders files
// cannot carry; empty when they are sound.
std::string OrderOfBattleProblem(const ScenarioOrderOfBattle& oob) {
  // A group's route code other than the random choices is a route plan's number; 999 can be
  // none, as it ends a group's route plans in a saved game. Only the first record of a key
  // makes a group (keys 0 and 99 make none).
  std::vector<int16_t> keys;
  for (size_t g = 0; g < oob.groups.size(); ++g) {
    const ScenarioGroupRecord& group = oob.groups[g];
    const int16_t key = group.words[0];
    if (key == 0 || key == 99 || std::find(keys.begin(), keys.end(), key) != keys.end()) continue;
    keys.push_back(key);
    if (group.words[1] == SECTION_END) {
      return "group " + std::to_string(g + 1) + " (" + group.name +
             ") has the route code 999; no route plan may be numbered 999";
    }
  }
  for (size_t u = 0; u < oob.units.size(); ++u) {
    const int16_t* w = oob.units[u].words;
    const bool marker = w[0] >= 0 && w[0] <= LAST_MARKER_KIND;
    struct Range {
      int word;
      const char* name;
      int low, high;
      bool markers;  // a map marker holds no elements
    };
    static constexpr Range kRanges[] = {
        {1, "set-up state", UNIT_OFF_MAP, UNIT_AWAITING_SETUP, true},
        {4, "facing", 0, 7, true},
        {9, "element count", 1, MAX_ELEMENTS, false},
    };
    for (const Range& range : kRanges) {
      const int value = w[range.word];
      if ((marker && !range.markers) || (value >= range.low && value <= range.high)) continue;
      return "unit " + std::to_string(u + 1) + "'s " + range.name + " is " +
             std::to_string(value) + " where " + std::to_string(range.low) + " to " +
             std::to_string(range.high) + " is allowed";
    }
  }
  return "";
}

bool ReadOrderOfBattle(ResourceData res, const char* what, ScenarioOrderOfBattle* oob,
                       std::string* error) {
  oob->resource = what;
  WordReader r(res, what);
  int groups = 0;
  int units = 0;
  bool ok = r.Name(&oob->name) && r.Skip(10) && r.Count(&groups, 1 + OOB_GROUP_WORDS, "groups");
  for (int g = 0; ok && g < groups; ++g) {
    ScenarioGroupRecord group;
    ok = r.Name(&group.name) && r.Words(group.words, OOB_GROUP_WORDS);
    if (ok) oob->groups.push_back(std::move(group));
  }
  ok = ok && r.Count(&units, OOB_UNIT_WORDS, "units");
  for (int u = 0; ok && u < units; ++u) {
    ScenarioUnitRecord unit;
    ok = r.Words(unit.words, OOB_UNIT_WORDS);
    if (ok) oob->units.push_back(unit);
  }
  if (ok) {
    const std::string why = OrderOfBattleProblem(*oob);
    if (!why.empty()) ok = r.Fail(why);
  }
  if (!ok) *error = r.Error();
  return ok;
}

// The optional groups of Blue's and Red's lists, and the computer's variants of them, hold the
// records of an order of battle and make a group and units from them the same way, during the
// game. No command offers another force's list or a group that cannot be read: only the groups
// read are kept and checked.
bool ReadOptionalGroups(const pf::PeModule& module, std::vector<ScenarioOptionalGroup>* out,
                        std::string* error) {
  for (const int force : {FORCE_BLUE, FORCE_RED}) {
    for (const bool variants : {false, true}) {
      const std::string type = OptionalListType(force, variants);
      const ResourceType resourceType(type);
      const int count = CountResources(&module, resourceType);
      for (int i = 1; i <= count; ++i) {
        int id = 0;
        ResourceData res = GetIndResource(&module, resourceType, i, &id);
        OptionalGroup read;
        if (!res || !ParseOptionalGroup(res.data, res.size, &read, nullptr)) continue;
        ScenarioOptionalGroup group;
        group.force = force;
        group.records.resource = "'" + type + "' " + std::to_string(id);
        group.records.name = read.displayName;
        group.records.groups.push_back(read.group);
        group.records.units = std::move(read.units);
        const std::string why = OrderOfBattleProblem(group.records);
        if (!why.empty()) {
          *error = group.records.resource + ": " + why;
          return false;
        }
        out->push_back(std::move(group));
      }
    }
  }
  return true;
}

bool ReadSupport(ResourceData res, const char* what, ScenarioSupport* support, std::string* error) {
  if (!res) return true;  // optional
  WordReader r(res, what);
  int batteries = 0;
  int sorties = 0;
  bool ok = r.Count(&batteries, BATTERY_WORDS, "batteries");
  for (int b = 0; ok && b < batteries; ++b) {
    ScenarioBattery battery;
    ok = r.Words(battery.words, BATTERY_WORDS);
    if (ok) support->batteries.push_back(battery);
  }
  ok = ok && r.Count(&sorties, SORTIE_WORDS, "air sorties");
  for (int s = 0; ok && s < sorties; ++s) {
    ScenarioSortie sortie;
    ok = r.Words(sortie.words, SORTIE_WORDS);
    if (ok) support->sorties.push_back(sortie);
  }
  if (!ok) {
    *error = r.Error();
    return false;
  }
  // The alert state is one the orders files may carry: on air alert, on ground alert, delayed
  // after an early end, or none.
  WordRange range(what, error);
  for (int s = 0; s < sorties; ++s) {
    const size_t word = 1 + BATTERY_WORDS * static_cast<size_t>(batteries) + 1 +
                        SORTIE_WORDS * static_cast<size_t>(s) + 1;
    const std::string state = "air sortie " + std::to_string(s + 1) + "'s alert state";
    range.Check(word, state.c_str(), support->sorties[s].words[1], 0, AIR_ALERT_DELAYED);
  }
  return range.Ok();
}

// Route plans are numbered by their resource ids, and every store of a plan's number (a unit's
// plan, a group's routes in a saved game, the halves of the route orders) holds 16 bits, the
// saved games ending a group's routes with 999. A plan numbered 999, or a route branch to plan
// 999, would make saves the game cannot read back; one above 32767 would come back as another.
bool CheckRoutePlans(const pf::PeModule& module, std::string* error) {
  const int count = CountResources(&module, "RTPT");
  for (int i = 1; i <= count; ++i) {
    int id = 0;
    ResourceData plan = GetIndResource(&module, "RTPT", i, &id);
    const std::string what = "'RTPT' " + std::to_string(id);
    if (id == SECTION_END || id > kWordMax) {
      *error = what + ": route plans may be numbered up to 32767, but not 999";
      return false;
    }
    if (plan.size < 4) continue;  // the opponent finds no plan in it
    const int stated = GetI16(plan.data + 2);
    const size_t held = (plan.size - 4) / 4;
    const size_t n = stated <= 0 ? 0 : std::min(static_cast<size_t>(stated), held);
    // The entries as a unit is given them: a low half of 0 ends the plan; a negative one is a
    // special order, minus its kind, whose point is the next entry.
    for (size_t k = 0; k < n; ++k) {
      const int32_t entry = GetI32(plan.data + 4 + 4 * k);
      const int16_t low = static_cast<int16_t>(entry & 0xFFFF);
      if (low == 0) break;
      if (low > 0) continue;
      if (k + 1 >= n) break;
      const int32_t point = GetI32(plan.data + 4 + 4 * ++k);
      if (static_cast<uint8_t>(-static_cast<int64_t>(entry)) != ORDER_ROUTE_BRANCH) continue;
      const int16_t first = static_cast<int16_t>(point >> 16);
      const int16_t second = static_cast<int16_t>(point & 0xFFFF);
      if (first == SECTION_END || second == SECTION_END) {
        *error = what + ": the route branch at entry " + std::to_string(k) +
                 " names route plan 999; no route plan may be numbered 999";
        return false;
      }
    }
  }
  return true;
}

bool ReadRestrictedAreas(ResourceData res, std::vector<ScenarioRestrictedArea>* areas,
                         std::string* error) {
  if (!res) return true;  // optional
  WordReader r(res, "'NOFA' 1000");
  int n = 0;
  bool ok = r.Count(&n, RESTRICTED_AREA_WORDS, "restricted areas");
  for (int a = 0; ok && a < n; ++a) {
    ScenarioRestrictedArea area;
    ok = r.Words(area.words, RESTRICTED_AREA_WORDS);
    if (ok) areas->push_back(area);
  }
  if (!ok) *error = r.Error();
  return ok;
}

bool ComputerPlays(int force) {
  return g_computerOpponent != 0 && g_computerForce == force;
}

int CountObjectivePolygons(const pf::PeModule& module) {
  int n = 0;
  const int count = CountResources(&module, "POLY");
  for (int i = 1; i <= count; ++i) {
    int id = 0;
    ResourceData poly = GetIndResource(&module, "POLY", i, &id);
    if (poly.size >= 2 && (GetI16(poly.data) == 1 || GetI16(poly.data) == 3)) ++n;
  }
  return n;
}

// The game keeps the counts of objective areas and art pieces in 16 bits.
bool CountInRange(int count, const char* what, int16_t* out, std::string* error) {
  if (count > kWordMax) {
    *error = "the scenario has " + std::to_string(count) + " " + what + " where 0 to 32767 " +
             "are allowed";
    return false;
  }
  *out = static_cast<int16_t>(count);
  return true;
}

// ---- Applying a checked scenario -----------------------------------------------------------

void ApplyFog() {
  for (int f = 1; f < FORCE_SLOTS; ++f) {
    g_fogForces |= g_forceBits[f];
    g_fogChosenForces |= g_forceBits[f];
  }
  const bool ownIsForce = g_ownForce == FORCE_BLUE || g_ownForce == FORCE_RED;
  if ((g_gameMode & MODE_SOLITAIRE) != 0) {
    g_fogForces &= static_cast<uint16_t>(~g_forceBits[FORCE_BLUE]);
  } else if ((g_gameMode & MODE_TEAMS_NETWORK) != 0 && (g_ownForce < 1 || g_ownForce > 8)) {
    g_fogForces = 0;  // the umpire's seat sees everything
  } else if (ownIsForce) {
    g_fogForces &= static_cast<uint16_t>(~g_forceBits[g_ownForce]);
  }
}

void ApplySettings(const ScenarioSettings& s) {
  int32_t seed = s.randomSeed;
  if (seed == 0) seed = static_cast<int32_t>(g_combatHost->Milliseconds() & 0x7FFFFFFF);
  g_pendingRandomSeed = seed;
  SeedGameRandom(seed);
  g_timeLimit = s.timeLimit;
  g_forces[FORCE_BLUE].objectiveMinutesNeeded = s.side[0].objectiveMinutesNeeded;
  const uint16_t bits[4] = {1u << 12, 1u << 11, 1u << 8, 1u << 9};
  for (int i = 0; i < 4; ++i) {
    if (s.flagWords[i] != 0) {
      g_scenarioFlags |= bits[i];
    } else {
      g_scenarioFlags &= static_cast<uint16_t>(~bits[i]);
    }
  }
  g_solitaireAllowed = s.solitaire == 1 ? 1 : 0;
}

// True when the scenario may not be played by the computer and a solitaire game is starting.
bool SolitaireRefused(const ScenarioSettings& s) {
  return s.solitaire != 1 && (g_gameMode & MODE_SOLITAIRE) != 0 && g_replayState == 0;
}

// When the scenario may not be played by the computer and a solitaire game is starting, the
// game becomes a two-player hot-seat game.
void ApplySolitaireLimit(const ScenarioSettings& s) {
  if (!SolitaireRefused(s)) return;
  g_combatPresenter->SetArrowCursor();
  g_combatPresenter->ShowAlert(
      0, 0, 0, 0, kSolitaireSound, 0, 0,
      s.solitaire == 99 ? "This scenario is under development and can not currently be played "
                          "in the automated solitaire mode."
                        : "This scenario can not be played in the automated solitaire mode.");
  g_gameMode = MODE_HOT_SEAT;
  g_computerOpponent = 0;
}

void ApplySides(const ScenarioSettings& s) {
  const bool noGoals = s.side[0].missionType == 0 && s.side[1].missionType == 0;
  const bool bothGoals = s.side[0].missionType != 0 && s.side[1].missionType != 0;
  g_mapNumber = noGoals ? 0 : s.mapNumber;
  if (noGoals) g_timeLimit = kNoGoalsTimeLimit;
  if (s.side[0].missionType == 3 || s.side[1].missionType == 3) g_scenarioDisplayFlags |= 0x80;
  g_clockHour = s.startHour;
  g_startHour = s.startHour;
  g_elapsedMinutes = 0;
  for (int side = 0; side < 2; ++side) {
    const ScenarioSideSettings& d = s.side[side];
    ForceRecord& f = g_forces[side + 1];
    f.missionType = d.missionType;
    f.exitSideRule = d.exitSideRule;
    f.randomSortieChanceA = d.randomSortieChanceA;
    f.resupplyChance = d.resupplyChance;
    f.exitPercent = d.exitPercent;
    f.deploymentAreaCount = static_cast<int16_t>(d.areas.size());
    for (size_t a = 0; a < d.areas.size(); ++a) f.deploymentAreas[a] = d.areas[a];
    if (d.areas.empty() && bothGoals) {
      f.deploymentAreaCount = 1;
      f.deploymentAreas[0] = DeploymentArea{PackedPoint{0, 0}, PackedPoint{1, 1}};
    }
    if (side == 1) f.objectiveMinutesNeeded = d.objectiveMinutesNeeded;
    f.exitSide = static_cast<int16_t>(d.exitSide - 1);
    f.supplyLevel = noGoals ? 0.0 : static_cast<double>(d.supplyLevel);
    for (int g = 0; g < MISSION_GOALS; ++g) f.missionGoals[g] = d.goals[g];
  }
  if (s.flag10Word != 0) {
    g_scenarioFlags |= 1u << 10;
  } else {
    g_scenarioFlags &= static_cast<uint16_t>(~(1u << 10));
  }
}

void ApplyOptions(bool hasOptions, const ScenarioOptions& o) {
  if (hasOptions) {
    const int16_t* w = o.words;
    g_perGamePrefs.maxNormalVisibility = w[1];
    g_perGamePrefs.maxThermalVisibility = w[2];
    g_perGamePrefs.artySmokeDefeatsThermal = w[3];
    g_perGamePrefs.vehicleSmokeDefeatsThermal = w[4];
    g_perGamePrefs.opforTankThermal = w[5];
    g_perGamePrefs.opforAtgmThermal = w[6];
    g_perGamePrefs.improvedOpforWarheads = w[7];
    g_perGamePrefs.firingUnitsAlwaysSpotted = w[8];
    g_perGamePrefs.noEnemyOobReports = w[9];
    // Reserved: nothing reads it, but the preference file carries it from game to game.
    g_prefs.reserved34 = 0;
  } else {
    g_perGamePrefs.maxNormalVisibility = 4000;
    g_perGamePrefs.maxThermalVisibility = 4000;
  }
  SetVisibilityCaps();
}

void ApplyRestrictedAreas(const std::vector<ScenarioRestrictedArea>& areas) {
  RestrictedArea** link = &g_restrictedAreas;
  while (*link != nullptr) link = &(*link)->next;
  for (const ScenarioRestrictedArea& a : areas) {
    RestrictedArea* r = new (std::nothrow) RestrictedArea{};
    if (r == nullptr) {
      g_combatPresenter->MemoryErrorAlert();
      return;
    }
    const int16_t* w = a.words;
    r->owner = static_cast<uint8_t>(w[0] & 0xFF);
    r->centre = PackedPoint{w[2], w[1]};
    r->radius = w[3];
    r->value = w[5];
    for (int i = 0; i < 8; ++i) {
      if (w[6 + i] != 0) r->flags |= static_cast<uint16_t>(0x80 >> i);
    }
    *link = r;
    link = &r->next;
  }
}

// Entry time in seconds from HHMMSS; a negative time is a random entry for the computer's
// force within the first two thirds of the game.
int EntrySeconds(int force, int stored) {
  if (stored < 0 && ComputerPlays(force)) {
    const int length = g_timeLimit * 60;
    const int span = length - length / 3;
    return span > 0 ? Random(span) : 0;
  }
  const int t = stored < 0 ? -stored : stored;
  return (t / 10000) * 3600 + (t / 100 % 100) * 60 + t % 100;
}

void ApplySupport(int force, const ScenarioSupport& support, std::vector<std::string>* notes) {
  ForceRecord& f = g_forces[force];
  const uint8_t pin = (g_gameMode & MODE_TWO_PLAYER_NETWORK) != 0 ? static_cast<uint8_t>(force) : 0;
  ArtilleryRecord** batteryLink = &f.artillery;
  while (*batteryLink != nullptr) batteryLink = &(*batteryLink)->next;
  int number = 0;
  for (const ScenarioBattery& b : support.batteries) {
    ++number;
    ArtilleryRecord* r = new (std::nothrow) ArtilleryRecord{};
    if (r == nullptr) {
      RequestQuit();
      continue;
    }
    ++f.artilleryCounter;
    r->id = static_cast<int32_t>(f.artilleryCounter | (static_cast<uint32_t>(g_ownPin) << 16));
    r->weaponKey = static_cast<int16_t>(ScenarioWeaponKey(b.words[0]));
    r->planSlot = -1;
    r->heRounds = b.words[3];
    r->smokeRounds = b.words[4];
    r->icmRounds = b.words[6];
    r->salvosLeft = 99;
    r->force = static_cast<uint8_t>(force);
    r->pin = pin;
    r->number = static_cast<int16_t>(number);
    *batteryLink = r;
    batteryLink = &r->next;
    ResourceData awpn = LoadProgramResource("AWPN", r->weaponKey);
    if (!CopyArtilleryWeaponData(awpn.data, awpn.size, r, nullptr)) {
      notes->push_back("battery " + std::to_string(number) + " of force " + std::to_string(force) +
                       ": no weapon data for key " + std::to_string(r->weaponKey));
    }
  }
  AirSortieRecord** sortieLink = &f.airSorties;
  while (*sortieLink != nullptr) sortieLink = &(*sortieLink)->next;
  number = 0;
  for (const ScenarioSortie& s : support.sorties) {
    ++number;
    AirSortieRecord* r = new (std::nothrow) AirSortieRecord;
    if (r == nullptr) continue;
    ClearAirSortie(r);
    const int type = s.words[0];
    r->aircraftType = static_cast<int16_t>(type >= 32 && type <= 34 ? 693 : type);
    r->alertState = s.words[1];
    r->initialAlertState = s.words[1];
    r->groundAlertMinutes = s.words[2];
    r->airAlertMinutes = s.words[3];
    r->restrictedAreaCode = s.words[4];
    r->force = static_cast<uint8_t>(force);
    r->number = static_cast<int16_t>(number);
    r->pin = pin;
    *sortieLink = r;
    sortieLink = &r->next;
  }
}

// The candidate drawn among the module's `count` orders of battle, the candidates being those
// from the second on.
int ChooseRedCandidate(int count) {
  // Any order of battle but the first; the draw is bounded so that a table that never gives
  // another index still ends.
  for (int tries = 0; tries < 1000; ++tries) {
    const int index = Random(count) + 1;
    if (index != 1) return index - 2;
  }
  return 0;
}

void ApplyScenario(const ScenarioContents& c, std::vector<std::string>* notes) {
  std::snprintf(g_scenarioName, sizeof g_scenarioName, "%s", c.name.c_str());
  g_scenarioNumber = c.number;
  ApplySettings(c.settings);
  ApplySolitaireLimit(c.settings);
  ApplyFog();
  ApplySides(c.settings);
  ApplyOptions(c.hasOptions, c.options);
  if (c.settings.side[0].missionType == 0 && c.settings.side[1].missionType == 0) {
    for (int f = 1; f < FORCE_SLOTS; ++f) {
      g_forces[f].deploymentAreaCount = 1;
      g_forces[f].deploymentAreas[0] =
          DeploymentArea{PackedPoint{g_mapRect.top, g_mapRect.left},
                         PackedPoint{g_mapRect.bottom, g_mapRect.right}};
    }
  }
  ApplyRestrictedAreas(c.restrictedAreas);
  g_objectivePolygonCount = c.objectivePolygonCount;
  if (g_objectivePolygonCount > 0) g_plotObjectives = 1;
  g_scenarioArtCount = c.artCount;
  ReadTaskGroups(FORCE_BLUE, c.blue.groups);
  ReadOobUnits(FORCE_BLUE, c.blue.units);
  if (!c.redCandidates.empty()) {
    // Drawn only now, after the scenario's limit on solitaire has had its say.
    const bool draw = c.redDrawCount > 1 && g_computerOpponent != 0;
    const ScenarioOrderOfBattle& red =
        c.redCandidates[draw ? ChooseRedCandidate(c.redDrawCount) : 0];
    ReadTaskGroups(FORCE_RED, red.groups);
    ReadOobUnits(FORCE_RED, red.units);
  }
  ApplySupport(FORCE_BLUE, c.support[0], notes);
  ApplySupport(FORCE_RED, c.support[1], notes);
}

}  // namespace

int ScenarioWeaponKey(int key) {
  static const int kKeys[][2] = {{7125, 1002},  {7896, 1003},  {7897, 1004},  {7898, 1005},
                                 {11950, 1006}, {14343, 1007}, {14384, 1009}, {17530, 1010},
                                 {17682, 1011}, {17683, 1012}, {31158, 1014}, {32050, 1015}};
  for (const auto& k : kKeys) {
    if (k[0] == key) return k[1];
  }
  return key;
}

int16_t ScenarioNumberOf(const pf::PeModule& module) {
  std::string number;
  if (!module.LoadString(SCENARIO_NUMBER_STRING, &number)) return 0;
  return static_cast<int16_t>(std::strtol(number.c_str(), nullptr, 10));
}

bool ReadScenarioContents(const pf::PeModule& module, ScenarioContents* c, std::string* error,
                          bool* notCompatible) {
  bool incompatible = false;
  bool ok = true;
  if (!module.LoadString(SCENARIO_NAME_STRING, &c->name)) {
    incompatible = true;
    *error = "the scenario has no name (string 9951)";
    ok = false;
  }
  if (ok) {
    c->number = ScenarioNumberOf(module);
    if (c->name.size() > 255) c->name.resize(255);
    ResourceData scn1 = LoadModuleResource(&module, "SCN1", SCN_SETTINGS_ID);
    if (!scn1) {
      incompatible = true;
      *error = "the scenario has no settings ('SCN1' 1000)";
      ok = false;
    } else {
      ok = ReadSettings(scn1, &c->settings, &c->notes, error, &incompatible);
    }
  }
  if (ok) {
    ResourceData scn2 = LoadModuleResource(&module, "SCN2", SCN_SETTINGS_ID);
    if (scn2) {
      ok = ReadOptions(scn2, &c->options, error);
      c->hasOptions = ok;
    }
  }
  ok = ok &&
       ReadRestrictedAreas(LoadModuleResource(&module, "NOFA", 1000), &c->restrictedAreas, error);
  if (ok) {
    ok = CountInRange(CountObjectivePolygons(module), "objective areas ('POLY' of kind 1 or 3)",
                      &c->objectivePolygonCount, error) &&
         CountInRange(CountResources(&module, "ARTI"), "art pieces ('ARTI')", &c->artCount,
                      error);
  }
  if (ok) {
    ResourceData blue = LoadModuleResource(&module, "OOBB", OOB_RESOURCE_ID);
    if (!blue) {
      *error = "the scenario has no Blue order of battle ('OOBB' 1001)";
      ok = false;
    } else {
      ok = ReadOrderOfBattle(blue, "'OOBB' 1001", &c->blue, error);
    }
  }
  if (ok) {
    const int count = CountResources(&module, "OOBR");
    // Whether the computer will play once the scenario's own limit on solitaire applies.
    const bool computer = g_computerOpponent != 0 && !SolitaireRefused(c->settings);
    if (computer && count > 1) {
      // Every order of battle the computer may be given must be sound; the first it never gets.
      c->redDrawCount = count;
      for (int i = 2; ok && i <= count; ++i) {
        int id = 0;
        ResourceData res = GetIndResource(&module, "OOBR", i, &id);
        ScenarioOrderOfBattle oob;
        const std::string what = "'OOBR' " + std::to_string(id);
        ok = ReadOrderOfBattle(res, what.c_str(), &oob, error);
        c->redCandidates.push_back(std::move(oob));
      }
    } else {
      int id = 0;
      ResourceData res = computer ? GetIndResource(&module, "OOBR", 1, &id)
                                  : LoadModuleResource(&module, "OOBR", OOB_RESOURCE_ID);
      if (!res) {
        *error = "the scenario has no Red order of battle ('OOBR' 1001)";
        ok = false;
      } else {
        ScenarioOrderOfBattle oob;
        const std::string what = "'OOBR' " + std::to_string(computer ? id : OOB_RESOURCE_ID);
        ok = ReadOrderOfBattle(res, what.c_str(), &oob, error);
        c->redCandidates.push_back(std::move(oob));
      }
    }
  }
  ok = ok &&
       ReadSupport(LoadModuleResource(&module, "SCN3", 1000), "'SCN3' 1000", &c->support[0], error);
  ok = ok &&
       ReadSupport(LoadModuleResource(&module, "SCN3", 1001), "'SCN3' 1001", &c->support[1], error);
  ok = ok && ReadOptionalGroups(module, &c->optionalGroups, error);
  ok = ok && CheckRoutePlans(module, error);
  if (notCompatible != nullptr) *notCompatible = incompatible;
  return ok;
}

bool CheckScenarioResourcesInPlay(const pf::PeModule& module, std::string* error) {
  std::vector<ScenarioOptionalGroup> groups;
  return ReadOptionalGroups(module, &groups, error) && CheckRoutePlans(module, error);
}

std::string ScenarioPlacementProblem(const ScenarioContents& c, const ShortRect& mapRect) {
  auto problem = [&](const ScenarioOrderOfBattle& oob, int force) -> std::string {
    // The computer places its units awaiting set-up at once, where the scenario puts them.
    const bool computer = ComputerPlays(force) && !SolitaireRefused(c.settings);
    for (size_t u = 0; u < oob.units.size(); ++u) {
      const int16_t* w = oob.units[u].words;
      const bool placed = w[1] == UNIT_ON_MAP || w[1] == UNIT_FIXED_POSITION ||
                          (computer && w[1] == UNIT_AWAITING_SETUP);
      if (!placed || PointInRect(PackedPoint{w[8], w[7]}, mapRect)) continue;
      return oob.resource + ": unit " + std::to_string(u + 1) + " is placed at h " +
             std::to_string(w[7]) + ", v " + std::to_string(w[8]) +
             ", outside the map, which runs from h " + std::to_string(mapRect.left) + " to " +
             std::to_string(mapRect.right - 1) + " and v " + std::to_string(mapRect.top) +
             " to " + std::to_string(mapRect.bottom - 1);
    }
    return "";
  };
  std::string why = problem(c.blue, FORCE_BLUE);
  for (size_t i = 0; why.empty() && i < c.redCandidates.size(); ++i) {
    why = problem(c.redCandidates[i], FORCE_RED);
  }
  for (size_t i = 0; why.empty() && i < c.optionalGroups.size(); ++i) {
    why = problem(c.optionalGroups[i].records, c.optionalGroups[i].force);
  }
  return why;
}

int LoadScenarioFromModule(std::unique_ptr<pf::PeModule> module,
                           const std::vector<std::string>& mapFolders, const pf::Rect& workArea,
                           std::string* error, std::vector<std::string>* notes, int* mapCode) {
  std::string why;
  if (mapCode != nullptr) *mapCode = 0;
  if (!module) {
    if (error != nullptr) *error = SCENARIO_CANNOT_LOAD_TEXT;
    return 1;
  }
  ScenarioContents contents;
  if (!ReadScenarioContents(*module, &contents, &why)) {
    if (error != nullptr) *error = why;
    return 1;
  }
  const ScenarioSettings& s = contents.settings;
  const bool noGoals = s.side[0].missionType == 0 && s.side[1].missionType == 0;
  // The map before anything of the scenario is taken: a map that fails leaves the game as it
  // was, with its own reason. So does a map the scenario's placed units do not stand on (the
  // game's saves and orders files take no unit on the map outside it).
  std::string placement;
  const int mapResult = LoadTerrainMapFrom(
      noGoals ? 0 : s.mapNumber, MAP_FORMAT_DAT, mapFolders, workArea,
      [&](const MapFileHeader& map) {
        placement = ScenarioPlacementProblem(contents, map.mapRect);
        return placement.empty();
      });
  if (mapResult == MAP_NOT_ACCEPTED) {
    if (error != nullptr) *error = placement;
    return 1;
  }
  if (mapResult != 0) {
    if (mapCode != nullptr) *mapCode = mapResult;
    if (error != nullptr) {
      *error = "Unable to load terrain map." + (g_mapRefusal.empty() ? "" : " " + g_mapRefusal);
    }
    return 1;
  }
  ReleaseScenarioModule();
  s_scenarioModule = std::move(module);
  g_scenarioModule = s_scenarioModule.get();
  ApplyScenario(contents, &contents.notes);
  if (notes != nullptr) *notes = contents.notes;
  if (error != nullptr) error->clear();
  return 0;
}

void ShowMapRefusal(int mapCode, int sound) {
  // A picture missing beside the grid file and a map too large have alerts of their own.
  const bool tooLarge = g_mapRefusal == MAP_TOO_LARGE_TEXT;
  if (mapCode == -43 || tooLarge) {
    // The refusal names the picture the map needs.
    g_combatPresenter->ShowAlert(0, 1, 0, 0, kNotCompatibleSound, 0, 0, g_mapRefusal.c_str());
  }
  std::string text = "Unable to load terrain map.";
  if (mapCode != -43 && !tooLarge && !g_mapRefusal.empty()) text += " " + g_mapRefusal;
  g_combatPresenter->ShowAlert(0, 1, 0, 0, sound, 0, 0, text.c_str());
}

void ReleaseScenarioModule() {
  if (g_scenarioModule == s_scenarioModule.get()) g_scenarioModule = nullptr;
  s_scenarioModule.reset();
}

TaskGroup* NewTaskGroup(int force) {
  if (force < 0 || force >= FORCE_SLOTS) return nullptr;
  TaskGroup* group = new (std::nothrow) TaskGroup{};
  if (group == nullptr) {
    g_combatPresenter->MemoryErrorAlert();
    return nullptr;
  }
  TaskGroup** link = &g_forces[force].groups;
  while (*link != nullptr) link = &(*link)->next;
  *link = group;
  return group;
}

int TaskGroupExists(int force, int key) {
  if (key == 99) return 99;
  if (key == 0) return 1;
  if (force < 0 || force >= FORCE_SLOTS) return 0;
  for (const TaskGroup* g = g_forces[force].groups; g != nullptr; g = g->next) {
    if (g->groupKey == key) return 1;
  }
  return 0;
}

void ReadTaskGroups(int force, const std::vector<ScenarioGroupRecord>& groups) {
  for (const ScenarioGroupRecord& record : groups) {
    const int16_t* w = record.words;
    if (TaskGroupExists(force, w[0]) != 0) continue;
    TaskGroup* g = NewTaskGroup(force);
    if (g == nullptr) return;
    g->groupKey = w[0];
    g->routeCode = w[1];
    if (w[1] != 0) g->flags2 |= GROUP2_HAS_ROUTE_CODE;
    g->groupType = w[2];
    g->taskValue1 = w[3];
    g->taskValue2 = w[4];
    g->taskValue3 = w[5];
    g->taskValue4 = w[6];
    if (w[6] != 0) g->flags |= GROUP_TASK_VALUE4_SET;
    g->objective = PackedPoint{w[9], w[8]};
    std::snprintf(g->name, sizeof g->name, "%s", record.name.c_str());
  }
}

int ReadOobUnits(int force, const std::vector<ScenarioUnitRecord>& units) {
  int created = 0;
  UnitRecord* carrier = nullptr;
  for (const ScenarioUnitRecord& record : units) {
    const int16_t* w = record.words;
    UnitPlacement p{};
    p.force = force;
    p.typeId = w[0];
    p.setupState = w[1];
    if (ComputerPlays(force) &&
        (p.setupState == UNIT_FIXED_POSITION || p.setupState == UNIT_AWAITING_SETUP)) {
      p.setupState = UNIT_ON_MAP;
    }
    p.groupKey = w[2];
    p.facing = w[4];
    p.posture = w[5] == 0 ? POSTURE_MOVING : w[5];
    p.taskCode = w[6];
    p.h = w[7];
    p.v = w[8];
    p.elements = w[9];
    p.entryTime = EntrySeconds(force, w[10]);
    UnitRecord* unit = CreateUnit(p);
    if (unit == nullptr) break;
    ++created;
    if (p.typeId == 1) g_entrenchmentMarkersExist = 1;
    bool carried = false;
    if (w[3] == OOB_CARRIES_OTHERS) {
      carrier = unit;
    } else if (w[3] == OOB_CARRIED && carrier != nullptr) {
      carried = g_ruleHooks.loadUnitIntoTransport(carrier, unit, 1, 0) == 0;
    }
    if (unit->state == UNIT_OFF_MAP && !carried) g_ruleHooks.takeUnitOffMap(unit, 1, 0);
    g_ruleHooks.countUnitJoiningForce(unit);
  }
  return created;
}

void ClearAirSortie(AirSortieRecord* record) {
  if (record != nullptr) *record = AirSortieRecord{};
}
