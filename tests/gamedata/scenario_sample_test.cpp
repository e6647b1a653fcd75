// The sample scenario made by the build loads cleanly with the sample map, and its resources
// for the other parts of the game (objectives, route plans, target lists, mission notes) have
// the layouts those parts read.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "combat/fire_helpers.h"
#include "combat/line_of_sight.h"
#include "combat/minefields.h"
#include "combat/victory.h"
#include "combat/visibility.h"
#include "gamedata/artillery_weapon_data.h"
#include "gamedata/game_globals.h"
#include "gamedata/le_bytes.h"
#include "gamedata/map_scale.h"
#include "gamedata/optional_group_records.h"
#include "gamedata/preferences.h"
#include "gamedata/scenario_module.h"
#include "gamedata/support_records.h"
#include "gamedata/terrain_grid.h"
#include "gamedata/unit_life.h"
#include "scenario_fixture.h"
#include "toolbox/resources.h"
#include "toolbox/texts.h"

namespace {

class ScenarioSampleTest : public ScenarioFixture {
 protected:
  static int CountSorties(int force) {
    int n = 0;
    for (AirSortieRecord* s = g_forces[force].airSorties; s != nullptr; s = s->next) ++n;
    return n;
  }
  // Off-map batteries (on-map indirect-fire units have records of their own).
  static int CountBatteries(int force) {
    int n = 0;
    for (ArtilleryRecord* a = g_forces[force].artillery; a != nullptr; a = a->next) {
      if (a->unit != nullptr) continue;
      EXPECT_NE(a->nameIndex, 0) << "no weapon data for " << a->weaponKey;
      ++n;
    }
    return n;
  }
};

TEST_F(ScenarioSampleTest, LoadsWithoutANoteWithTheSampleMap) {
  ASSERT_NO_FATAL_FAILURE(LoadSampleScenario());
  EXPECT_TRUE(notes_.empty()) << notes_.front();
  // The name is the file's own, which is how a saved game finds its scenario again.
  EXPECT_STREQ(g_scenarioName, "Sample");
  EXPECT_EQ(g_scenarioNumber, 9001);
  EXPECT_EQ(g_mapNumber, scntest::kSampleMap);
  EXPECT_EQ(g_solitaireAllowed, 1);
  EXPECT_EQ(g_objectivePolygonCount, 3);  // Hill A, Hill B and the objective, Hill A again
  EXPECT_EQ(g_plotObjectives, 1);
  EXPECT_NE(g_restrictedAreas, nullptr);
  EXPECT_EQ(CountGroups(FORCE_BLUE), 3);
  EXPECT_EQ(CountGroups(FORCE_RED), 7);
  EXPECT_EQ(CountUnits(FORCE_BLUE), 13);
  EXPECT_EQ(CountUnits(FORCE_RED), 22);
  EXPECT_EQ(CountBatteries(FORCE_BLUE), 2);
  EXPECT_EQ(CountBatteries(FORCE_RED), 2);
  EXPECT_EQ(CountSorties(FORCE_BLUE), 1);
  EXPECT_EQ(CountSorties(FORCE_RED), 1);
  for (int f : {FORCE_BLUE, FORCE_RED}) {
    const ForceRecord& force = g_forces[f];
    ASSERT_GE(force.deploymentAreaCount, 1);
    for (int a = 0; a < force.deploymentAreaCount; ++a) {
      const DeploymentArea& area = force.deploymentAreas[a];
      EXPECT_GE(area.topLeft.h, g_mapRect.left);
      EXPECT_LE(area.bottomRight.h, g_mapRect.right);
      EXPECT_LE(area.bottomRight.v, g_mapRect.bottom);
    }
    // Every real unit is of a type of the program's tables and, unless it waits off the map
    // or rides in a carrier, sits on the map.
    for (UnitRecord* u = force.units; u != nullptr; u = u->next) {
      if (u->typeId <= LAST_MARKER_KIND) continue;
      EXPECT_NE(UnitTypeOf(u->typeId), nullptr) << u->typeId;
      if (u->state == UNIT_OFF_MAP) continue;
      EXPECT_GE(u->position.h, 0);
      EXPECT_LT(u->position.h, g_mapRect.right);
      EXPECT_LT(u->position.v, g_mapRect.bottom);
    }
  }
  // The cells and the scenario's terrain changes read as the game start reads them.
  EXPECT_EQ(ReadTerrainCells(), 0) << g_mapRefusal;
}

// An air sortie's aircraft type is its name, text 1000 + type: the plain "Aircraft" (693) and
// "Aircraft WW2" (799) the program adds itself, or the name of an aircraft of the unit data. Every
// scenario the build makes from resources/scenarios names real aircraft.
TEST_F(ScenarioSampleTest, EverySortieOfEveryScenarioNamesAnAircraft) {
  auto aircraftName = [](int type) {
    if (type == 693 || type == 799) return true;
    for (int i = 1; i <= g_unitTypeCount; ++i) {
      const UnitTypeRecord& t = g_unitTypes[i];
      if (t.nameIndex == type && (t.classFlags & CLASS_AIRCRAFT) != 0) return true;
    }
    return false;
  };
  for (int type : {693, 799}) EXPECT_FALSE(LoadTextString(1000 + type).empty()) << type;
  int scenarios = 0, sorties = 0;
  for (const auto& entry : std::filesystem::directory_iterator(scntest::Samples() / "_Battles")) {
    if (entry.path().extension() != ".sce") continue;
    ++scenarios;
    std::string why;
    auto module = pf::PeModule::FromFile(entry.path().string(), &why);
    ASSERT_NE(module, nullptr) << why;
    ASSERT_EQ(LoadScenarioFromModule(std::move(module), scntest::SampleMapFolders(),
                                     {0, 0, 1024, 768}, &error_, &notes_),
              0)
        << entry.path() << ": " << error_;
    for (int f = 1; f < FORCE_SLOTS; ++f) {
      for (AirSortieRecord* s = g_forces[f].airSorties; s != nullptr; s = s->next) {
        ++sorties;
        EXPECT_FALSE(LoadTextString(1000 + s->aircraftType).empty())
            << entry.path().filename() << " force " << f << " sortie " << s->number;
        EXPECT_TRUE(aircraftName(s->aircraftType))
            << entry.path().filename() << " force " << f << " sortie " << s->number << ": text "
            << 1000 + s->aircraftType << " \"" << LoadTextString(1000 + s->aircraftType)
            << "\" is no aircraft's name";
      }
    }
    ReleaseScenarioModule();
    for (int f = 0; f < FORCE_SLOTS; ++f) scntest::FreeList(&g_forces[f].airSorties);
  }
  EXPECT_GE(scenarios, 1);
  EXPECT_GE(sorties, 2);
}

// Every built scenario brings its units on inside the map's frame: each waypoint of each route
// plan (the first is where the computer's units enter), and each unit row that waits off the
// map (its follow-on units and the optional groups' units that come with a place of their own).
TEST_F(ScenarioSampleTest, EveryScenarioBringsItsUnitsOnInsideTheMapFrame) {
  int scenarios = 0, waypoints = 0, rows = 0;
  for (const auto& entry : std::filesystem::directory_iterator(scntest::Samples() / "_Battles")) {
    if (entry.path().extension() != ".sce") continue;
    ++scenarios;
    const std::string file = entry.path().filename().string();
    std::string why;
    auto module = pf::PeModule::FromFile(entry.path().string(), &why);
    ASSERT_NE(module, nullptr) << why;
    ASSERT_EQ(LoadScenarioFromModule(std::move(module), scntest::SampleMapFolders(),
                                     {0, 0, 1024, 768}, &error_, &notes_),
              0)
        << file << ": " << error_;
    const pf::PeModule* loaded = g_scenarioModule;
    ASSERT_NE(loaded, nullptr);
    const int plans = CountResources(loaded, "RTPT");
    for (int i = 1; i <= plans; ++i) {
      int id = 0;
      ResourceData plan = GetIndResource(loaded, "RTPT", i, &id);
      if (plan.size < 4) continue;
      const size_t n =
          std::min<size_t>(size_t(std::max(0, int(GetI16(plan.data + 2)))), (plan.size - 4) / 4);
      for (size_t k = 0; k < n; ++k) {
        const int32_t e = GetI32(plan.data + 4 + 4 * k);
        const PackedPoint p{int16_t(e & 0xFFFF), int16_t(e >> 16)};
        if (p.v == 0) break;
        if (p.v < 0) {
          ++k;  // a special order's point is no waypoint
          continue;
        }
        ++waypoints;
        EXPECT_TRUE(InsideMapFrame(p))
            << file << " 'RTPT' " << id << " entry " << k << " at h " << p.h << ", v " << p.v;
      }
    }
    // Red's orders of battle as either kind of game reads them.
    for (const int computer : {0, 1}) {
      g_computerOpponent = int16_t(computer);
      g_computerForce = FORCE_RED;
      ScenarioContents c;
      ASSERT_TRUE(ReadScenarioContents(*loaded, &c, &why)) << file << ": " << why;
      std::vector<std::pair<const ScenarioOrderOfBattle*, bool>> oobs{{&c.blue, false}};
      for (const ScenarioOrderOfBattle& r : c.redCandidates) oobs.push_back({&r, false});
      for (const ScenarioOptionalGroup& o : c.optionalGroups) oobs.push_back({&o.records, true});
      for (const auto& [oob, optional] : oobs) {
        for (size_t u = 0; u < oob->units.size(); ++u) {
          const int16_t* w = oob->units[u].words;
          if (w[1] != UNIT_OFF_MAP || w[3] == OOB_CARRIED) continue;
          // An optional group's unit without a place of its own joins where its group is.
          if (optional && w[7] == 0 && w[8] == 0) continue;
          ++rows;
          EXPECT_TRUE(InsideMapFrame(PackedPoint{w[8], w[7]}))
              << file << " " << oob->resource << " unit " << u + 1 << " at h " << w[7] << ", v "
              << w[8];
        }
      }
    }
    g_computerOpponent = 0;
    ReleaseScenarioModule();
  }
  EXPECT_GE(scenarios, 1);
  EXPECT_GE(waypoints, 1);
  EXPECT_GE(rows, 1);
}

// The ground a side's mission is judged on: its mission type looks at the objective, 'POLY'
// 4000, for the goals that look at ground (4 to 11); each of its objective entries of goal 4 to
// 10 at the entry's polygon, 0 being 4000 again. Goal 3 looks at set-up areas, 1 and 2 at exits.
struct GroundRead {
  int force;
  int entry;  // 0: the mission type, else the objective entry 1..5
  int goal;
  int polygon;
  std::string What() const {
    return std::string(force == FORCE_BLUE ? "Blue" : "Red") +
           (entry == 0 ? " mission type "
                       : " objective entry " + std::to_string(entry) + ", goal ") +
           std::to_string(goal);
  }
};

std::vector<GroundRead> GroundTheMissionsRead() {
  std::vector<GroundRead> reads;
  for (int force : {FORCE_BLUE, FORCE_RED}) {
    const ForceRecord& f = g_forces[force];
    if (f.missionType >= 4 && f.missionType <= 11) {
      reads.push_back({force, 0, f.missionType, DEFAULT_OBJECTIVE_POLYGON});
    }
    for (int k = 0; k < 5; ++k) {
      const MissionGoal& g = f.missionGoals[k];
      if (g.code >= 4 && g.code <= 10) {
        reads.push_back(
            {force, k + 1, g.code, g.polygonId == 0 ? DEFAULT_OBJECTIVE_POLYGON : g.polygonId});
      }
    }
  }
  return reads;
}

// A 'POLY' resource's ground as the rules make it (the winding rule over its vertices), when its
// vertex count fits the resource.
struct Ground {
  std::vector<PackedPoint> vertices;
  ShortRect box{};
  std::optional<PackedPoint> inside;  // the first point of it, row by row
  bool centred = false;               // it holds the map's centre
};

std::optional<Ground> PolygonGround(int id) {
  const ResourceData poly = GetScenarioResource("POLY", id);
  if (!poly || poly.size < 20) return std::nullopt;
  const int n = GetI16(poly.data + 18);
  if (n < 1 || poly.size < 20u + 4u * size_t(n)) return std::nullopt;
  Ground g;
  for (int k = 0; k < n; ++k) {
    g.vertices.push_back(
        PackedPoint{GetI16(poly.data + 20 + 4 * k), GetI16(poly.data + 22 + 4 * k)});
  }
  Region* region = PolygonRegion(g.vertices.data(), n, 2);
  if (region == nullptr) return std::nullopt;
  RegionBounds(region, &g.box);
  for (int v = g.box.top; v < g.box.bottom && !g.inside; ++v) {
    for (int h = g.box.left; h < g.box.right && !g.inside; ++h) {
      if (PointInRegion(PackedPoint{int16_t(v), int16_t(h)}, region)) {
        g.inside = PackedPoint{int16_t(v), int16_t(h)};
      }
    }
  }
  g.centred = PointInRegion(PackedPoint{int16_t((g_mapRect.top + g_mapRect.bottom) / 2),
                                        int16_t((g_mapRect.left + g_mapRect.right) / 2)},
                            region) != 0;
  DisposeRegion(region);
  return g;
}

// The drawn objective the map labels with the letter: a 'POLY' of kind 1 or 3 whose polygon id
// gives the letter (1 A, 2 B, ...); 0 when there is none.
int LabelledObjective(char letter) {
  const int count = CountResources(g_scenarioModule, "POLY");
  for (int i = 1; i <= count; ++i) {
    int id = 0;
    const ResourceData poly = GetIndResource(g_scenarioModule, "POLY", i, &id);
    if (poly.size < 20) continue;
    const int kind = GetI16(poly.data);
    if ((kind == 1 || kind == 3) && GetI16(poly.data + 4) == letter - 64) return id;
  }
  return 0;
}

// What each scenario the build ships tells its players, in its English mission notes, of the
// ground its missions are judged on: the mission type or objective entry, the words, the
// lettered objective they name and where they put it.
enum class Where { kAnywhere, kMapCentre, kEastOfA };
struct Briefed {
  const char* scenario;
  int force;
  int entry;  // 0: the mission type
  const char* words;
  char letter;
  Where where;
};
const Briefed kBriefings[] = {
    {"Sample.sce", FORCE_BLUE, 0, "Seize Hill A in the centre of the map", 'A', Where::kMapCentre},
    {"Sample.sce", FORCE_BLUE, 1, "Seize Hill A", 'A', Where::kAnywhere},
    {"Sample.sce", FORCE_BLUE, 2, "hold Hill B to the east", 'B', Where::kEastOfA},
    {"Sample.sce", FORCE_RED, 0, "must keep Blue off Hill A", 'A', Where::kAnywhere},
    {"Sample.sce", FORCE_RED, 1, "must keep Blue off Hill A", 'A', Where::kAnywhere},
};

// Every shipped scenario holds the ground each of its missions is judged on, as the rules read
// it: a polygon inside the map on which a unit standing there is on the objective. Without it
// nobody is ever on the objective, and the results are decided before the game starts. And that
// ground is the one its briefing names.
TEST_F(ScenarioSampleTest, EveryScenarioHoldsTheGroundItsMissionsAreJudgedOn) {
  int scenarios = 0, reads = 0;
  for (const std::filesystem::path& file : scntest::ShippedScenarios()) {
    ++scenarios;
    const std::string name = file.filename().string();
    SCOPED_TRACE(name);
    ASSERT_NO_FATAL_FAILURE(LoadShippedScenario(file));
    const ResourceData notes = GetScenarioResource("MSNT", 1000);
    ASSERT_TRUE(notes);
    const std::string text(reinterpret_cast<const char*>(notes.data), notes.size);
    for (const GroundRead& r : GroundTheMissionsRead()) {
      ++reads;
      SCOPED_TRACE(r.What() + " reads 'POLY' " + std::to_string(r.polygon));
      const std::optional<Ground> ground = PolygonGround(r.polygon);
      if (!ground.has_value()) {
        ADD_FAILURE() << "the scenario has no such polygon, or a broken one";
        continue;
      }
      for (const PackedPoint& p : ground->vertices) {
        EXPECT_TRUE(PointInRect(p, g_mapRect)) << "vertex h " << p.h << ", v " << p.v;
      }
      ASSERT_TRUE(ground->inside.has_value()) << "a polygon without ground";
      // A unit of a force that has none, standing on it.
      const int probe = FORCE_SLOTS - 1;
      ASSERT_EQ(g_forces[probe].units, nullptr);
      Place(probe, 1001, 1, ground->inside->h, ground->inside->v);
      EXPECT_EQ(ForceHasUnitInPolygon(probe, r.polygon), 1)
          << "a unit at h " << ground->inside->h << ", v " << ground->inside->v << " is not on it";
      scntest::FreeList(&g_forces[probe].units);

      const Briefed* briefed = nullptr;
      for (const Briefed& b : kBriefings) {
        if (name == b.scenario && b.force == r.force && b.entry == r.entry) briefed = &b;
      }
      ASSERT_NE(briefed, nullptr) << "the table has no briefing for it";
      EXPECT_NE(text.find(briefed->words), std::string::npos)
          << "the notes do not say \"" << briefed->words << "\"";
      const int labelled = LabelledObjective(briefed->letter);
      ASSERT_NE(labelled, 0) << "the map shows no objective " << briefed->letter;
      const std::optional<Ground> named = PolygonGround(labelled);
      ASSERT_TRUE(named.has_value());
      EXPECT_TRUE(std::equal(ground->vertices.begin(), ground->vertices.end(),
                             named->vertices.begin(), named->vertices.end(),
                             [](PackedPoint a, PackedPoint b) { return a.h == b.h && a.v == b.v; }))
          << "it is not objective " << briefed->letter << " ('POLY' " << labelled << ")";
      if (briefed->where == Where::kMapCentre) {
        EXPECT_TRUE(ground->centred) << "it is not in the centre of the map";
      }
      if (briefed->where == Where::kEastOfA) {
        const std::optional<Ground> a = PolygonGround(LabelledObjective('A'));
        ASSERT_TRUE(a.has_value());
        EXPECT_GE(ground->box.left, a->box.right) << "it is not east of objective A";
      }
    }
    ReleaseScenarioModule();
  }
  EXPECT_GE(scenarios, 1);
  EXPECT_GE(reads, 1);
}

// A role a group's name may say, by whole words (or their plural, in any case), and whether a
// type of the catalogue plays it, by what the type can do.
struct GroupRole {
  const char* role;
  std::vector<std::vector<std::string>> words;
  bool (*plays)(const UnitTypeRecord&);
};

bool HasBits(unsigned flags, unsigned bits) {
  return (flags & bits) != 0;
}

bool FiresAMortar(const UnitTypeRecord& t) {
  if (!HasBits(t.classFlags, CLASS_INDIRECT_FIRE) || t.artilleryWeaponKey == 0) return false;
  ArtilleryRecord battery{};
  battery.weaponKey = t.artilleryWeaponKey;
  LoadArtilleryWeaponData(&battery, nullptr);
  return battery.nameIndex != 0 && LoadTextString(4000 + battery.nameIndex).rfind("Mortar", 0) == 0;
}

bool CarriesAirDefenceWeapon(const UnitTypeRecord& t) {
  for (const WeaponSlotData& slot : t.slots) {
    const int index = slot.weaponIndex;
    if (index > 0 && index <= g_weaponCount &&
        HasBits(g_weapons[index].weaponFlags, WEAPON_AIR_DEFENCE))
      return true;
  }
  return false;
}

const GroupRole kGroupRoles[] = {
    {"engineers (clears mines and works obstacles)",
     {{"engineer"}, {"sapper"}, {"pioneer"}},
     [](const UnitTypeRecord& t) { return HasBits(t.classFlags2, CLASS2_CLEARS_MINES); }},
    {"mortars (fires a mortar)", {{"mortar"}}, FiresAMortar},
    {"tanks (a tank)",
     {{"tank"}, {"armor"}, {"armour"}},
     [](const UnitTypeRecord& t) { return HasBits(t.classFlags, CLASS_TANK); }},
    {"recon (a recon team or artillery direction)",
     {{"recon"}, {"reconnaissance"}, {"scout"}},
     [](const UnitTypeRecord& t) {
       return HasBits(t.classFlags, CLASS_RECON) ||
              HasBits(t.typeFlags6, TYPE6_ARTILLERY_DIRECTION);
     }},
    {"air defence (an air-defence weapon)",
     {{"air", "defence"}, {"air", "defense"}, {"ad"}, {"sam"}, {"flak"}},
     CarriesAirDefenceWeapon},
};

// The lower-case words of a name.
std::vector<std::string> NameWords(const std::string& name) {
  std::vector<std::string> words(1);
  for (char c : name) {
    if (std::isalnum(static_cast<unsigned char>(c)) != 0)
      words.back() += char(std::tolower(static_cast<unsigned char>(c)));
    else if (!words.back().empty())
      words.emplace_back();
  }
  if (words.back().empty()) words.pop_back();
  return words;
}

bool NameSaysRole(const std::string& name, const GroupRole& role) {
  const std::vector<std::string> words = NameWords(name);
  for (const std::vector<std::string>& says : role.words) {
    for (size_t at = 0; at + says.size() <= words.size(); ++at) {
      bool match = true;
      for (size_t k = 0; k < says.size() && match; ++k) {
        const std::string& w = words[at + k];
        match = w == says[k] || (k + 1 == says.size() && w == says[k] + "s");
      }
      if (match) return true;
    }
  }
  return false;
}

// One group a scenario may bring on: where it is written, its names and its units' types.
struct NamedGroup {
  std::string where;
  std::vector<std::string> names;
  std::vector<int> typeIds;
};

void AddOrderOfBattleGroups(const ScenarioOrderOfBattle& oob, std::vector<NamedGroup>* out) {
  for (const ScenarioGroupRecord& g : oob.groups) {
    NamedGroup group{oob.resource + " group \"" + g.name + "\"", {g.name}, {}};
    for (const ScenarioUnitRecord& u : oob.units)
      if (u.words[2] == g.words[0]) group.typeIds.push_back(u.words[0]);
    out->push_back(std::move(group));
  }
}

// Every group a shipped scenario brings on, in its orders of battle (every one the computer may
// be given included) and in every force's optional lists and the computer's variants of them,
// plays the role its name says: a unit of it can do what the name promises. A group called
// "Engineers" that holds only a mortar carrier gives a player no engineer order at all.
TEST_F(ScenarioSampleTest, EveryGroupPlaysTheRoleItsNameSays) {
  int scenarios = 0, checked = 0;
  for (const std::filesystem::path& file : scntest::ShippedScenarios()) {
    ++scenarios;
    SCOPED_TRACE(file.filename().string());
    ASSERT_NO_FATAL_FAILURE(LoadShippedScenario(file));
    std::vector<NamedGroup> groups;
    // Blue's and Red's first orders of battle, and every one the computer may draw for Red.
    const int16_t savedComputer = g_computerOpponent;
    for (const int computer : {0, 1}) {
      g_computerOpponent = int16_t(computer);
      ScenarioContents contents;
      std::string why;
      ASSERT_TRUE(ReadScenarioContents(*g_scenarioModule, &contents, &why)) << why;
      AddOrderOfBattleGroups(contents.blue, &groups);
      for (const ScenarioOrderOfBattle& red : contents.redCandidates)
        AddOrderOfBattleGroups(red, &groups);
    }
    g_computerOpponent = savedComputer;
    // Every force's list and the computer's variants.
    for (int force = 1; force < FORCE_SLOTS; ++force) {
      for (const bool variants : {false, true}) {
        const std::string type = OptionalListType(force, variants);
        const int count = CountResources(g_scenarioModule, ResourceType(type));
        for (int i = 1; i <= count; ++i) {
          int id = 0;
          const ResourceData res = GetIndResource(g_scenarioModule, ResourceType(type), i, &id);
          OptionalGroup read;
          std::string why;
          ASSERT_TRUE(res && ParseOptionalGroup(res.data, res.size, &read, &why))
              << "'" << type << "' " << id << ": " << why;
          NamedGroup group{"'" + type + "' " + std::to_string(id) + " \"" + read.displayName + "\"",
                           {read.displayName, read.group.name},
                           {}};
          for (const ScenarioUnitRecord& u : read.units) group.typeIds.push_back(u.words[0]);
          groups.push_back(std::move(group));
        }
      }
    }
    for (const NamedGroup& group : groups) {
      for (const GroupRole& role : kGroupRoles) {
        bool says = false;
        for (const std::string& name : group.names) says = says || NameSaysRole(name, role);
        if (!says) continue;
        ++checked;
        std::string types;
        bool plays = false;
        for (int id : group.typeIds) {
          const UnitTypeRecord* t = UnitTypeOf(id);
          types += " " + std::to_string(id);
          plays = plays || (t != nullptr && role.plays(*t));
        }
        EXPECT_TRUE(plays) << group.where << " says " << role.role
                           << ", and none of its units plays it; its types:" << types;
      }
    }
    ReleaseScenarioModule();
  }
  EXPECT_GE(scenarios, 1);
  EXPECT_GE(checked, 1);
}

TEST_F(ScenarioSampleTest, CarriedInfantryRidesInTheCarrierBeforeIt) {
  ASSERT_NO_FATAL_FAILURE(LoadSampleScenario());
  int riders = 0;
  for (int f : {FORCE_BLUE, FORCE_RED}) {
    UnitRecord* previous = nullptr;
    for (UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next) {
      if ((u->carryState & CARRY_CARRIED) != 0) {
        ++riders;
        EXPECT_EQ(u->carrier, previous);
        EXPECT_EQ(u->state, UNIT_OFF_MAP);
        EXPECT_EQ(u->position.h, f == FORCE_BLUE ? -3000 : 3000) << "parked on its side";
        ASSERT_NE(previous, nullptr);
        EXPECT_TRUE(previous->carryState & CARRY_CARRYING);
        EXPECT_EQ(previous->load, u->personnel);
      }
      previous = u;
    }
  }
  EXPECT_EQ(riders, 4);
}

TEST_F(ScenarioSampleTest, FollowOnGroupsWaitOffTheMapUntilTheirEntryTime) {
  ASSERT_NO_FATAL_FAILURE(LoadSampleScenario());
  for (int f : {FORCE_BLUE, FORCE_RED}) {
    int followOn = 0;
    for (TaskGroup* g = g_forces[f].groups; g != nullptr; g = g->next) {
      if (g->taskValue4 == 0) continue;
      ++followOn;
      EXPECT_NE(g->flags & GROUP_TASK_VALUE4_SET, 0);
      EXPECT_TRUE(g->taskValue4 == 1 || g->taskValue4 == 3 || g->taskValue4 == 5 ||
                  g->taskValue4 == 7);
      int units = 0;
      for (UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next) {
        if (u->group != g) continue;
        ++units;
        EXPECT_EQ(u->state, UNIT_OFF_MAP);
        EXPECT_GT(u->nextActionTime, 0.0);
      }
      EXPECT_GT(units, 0);
    }
    EXPECT_EQ(followOn, 1) << "force " << f;
  }
}

TEST_F(ScenarioSampleTest, ComputerRedGetsItsRoutesAndConvertsItsMarkers) {
  g_computerOpponent = 1;
  g_computerForce = FORCE_RED;
  g_gameMode = MODE_SOLITAIRE;
  ASSERT_NO_FATAL_FAILURE(LoadSampleScenario());
  for (UnitRecord* u = g_forces[FORCE_RED].units; u != nullptr; u = u->next) {
    EXPECT_NE(u->state, UNIT_FIXED_POSITION);
  }
  EXPECT_EQ(g_markersToConvert, 1);
  ConvertMarkerUnits(FORCE_RED);
  EXPECT_NE(g_minefields, nullptr);
  EXPECT_NE(g_entrenchments, nullptr);
  EXPECT_NE(g_trps, nullptr);

  AssignRoutePlans(FORCE_RED);
  for (TaskGroup* g = g_forces[FORCE_RED].groups; g != nullptr; g = g->next) {
    // Groups that hold alternate positions or engage what they see start without a route.
    if ((g->flags2 & GROUP2_HAS_ROUTE_CODE) == 0) continue;
    int32_t plan = 0;
    ASSERT_TRUE(GroupLastRoute(g, &plan)) << g->name;
    for (UnitRecord* u = g_forces[FORCE_RED].units; u != nullptr; u = u->next) {
      if (u->group != g || (u->carryState & CARRY_CARRIED) != 0) continue;
      EXPECT_EQ(u->routePlanId, plan) << g->name;
      EXPECT_GT(u->orderCount, 0) << g->name;
    }
  }
}

TEST_F(ScenarioSampleTest, ResourcesForTheOtherPartsHaveTheirLayouts) {
  ASSERT_NO_FATAL_FAILURE(LoadSampleScenario());
  const pf::PeModule* m = g_scenarioModule;
  // Objectives: a polygon id and its vertices inside the map.
  for (int i = 1; i <= CountResources(m, "POLY"); ++i) {
    int id = 0;
    ResourceData poly = GetIndResource(m, "POLY", i, &id);
    ASSERT_GE(poly.size, 20u);
    const int n = GetI16(poly.data + 18);
    ASSERT_EQ(poly.size, 20u + 4u * n) << "POLY " << id;
    for (int k = 0; k < n; ++k) {
      EXPECT_LE(GetI16(poly.data + 20 + 4 * k), g_mapRect.bottom);
      EXPECT_LE(GetI16(poly.data + 22 + 4 * k), g_mapRect.right);
    }
  }
  // Route plans: counts that fit, waypoints on the map, branches to plans that exist.
  std::set<int> plans;
  for (int i = 1; i <= CountResources(m, "RTPT"); ++i) {
    int id = 0;
    GetIndResource(m, "RTPT", i, &id);
    plans.insert(id);
  }
  EXPECT_GE(plans.size(), 3u);
  for (int id : plans) {
    ResourceData raw = GetScenarioResource("RTPT", id);
    RoutePlan plan;
    ASSERT_TRUE(ReadRoutePlan(id, &plan));
    EXPECT_EQ(raw.size, 4 + 4 * plan.entries.size()) << "RTPT " << id;
    for (size_t k = 0; k < plan.entries.size(); ++k) {
      const int32_t e = plan.entries[k];
      if (IsSpecialRouteEntry(e)) {
        ASSERT_LT(k + 1, plan.entries.size());
        if (-e == ORDER_ROUTE_BRANCH) {
          const int32_t to = plan.entries[k + 1];
          EXPECT_TRUE(plans.count(to >> 16)) << "RTPT " << id;
          EXPECT_TRUE((to & 0xFFFF) == 0 || plans.count(to & 0xFFFF));
        }
        ++k;
        continue;
      }
      EXPECT_LE(e >> 16, g_mapRect.right);
      EXPECT_LE(e & 0xFFFF, g_mapRect.bottom);
    }
  }
  // Target lists: one per kilometre square of Red's leading units, counts that fit.
  for (TaskGroup* g = g_forces[FORCE_RED].groups; g != nullptr; g = g->next) {
    if (g->taskValue4 != 0) continue;  // follow-on: no targets before it arrives
    UnitRecord* lead = nullptr;
    for (UnitRecord* u = g_forces[FORCE_RED].units; u != nullptr && lead == nullptr; u = u->next) {
      if (u->group == g) lead = u;
    }
    ASSERT_NE(lead, nullptr);
    const int e = lead->position.h * g_metersPerUnit / 1000;
    const int n = (g_mapRect.bottom - lead->position.v) * g_metersPerUnit / 1000;
    ResourceData trgt = GetScenarioResource("TRGT", 1000 + 100 * e + n);
    ASSERT_TRUE(trgt) << g->name;
    ASSERT_GE(trgt.size, 2u);
    const int count = GetI16(trgt.data);
    EXPECT_GT(count, 0);
    EXPECT_EQ(trgt.size, 2u + 4u * count);
  }
  // Mission notes in both languages: text lines ending in CR LF.
  for (int id : {1000, 2000}) {
    ResourceData notes = GetScenarioResource("MSNT", id);
    ASSERT_TRUE(notes) << id;
    const std::string text(reinterpret_cast<const char*>(notes.data), notes.size);
    EXPECT_EQ(text.find('\0'), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    EXPECT_EQ(text.find("\r\n"), text.find('\r'));
  }
  const ResourceData french = GetScenarioResource("MSNT", 2000);
  const std::string fr(reinterpret_cast<const char*>(french.data), french.size);
  EXPECT_NE(fr.find("cr\xeate"), std::string::npos);  // single-byte text
}

// The sample's scouts are vehicles, and a player meets them as vehicles: an M3A3 or a BRDM-2
// halted in the open is seen from 300 m, as any halted vehicle there is (400 m), not only from
// the 50 m that hides a recon or sniper team.
TEST_F(ScenarioSampleTest, ItsScoutVehiclesHaltedInTheOpenAreSeenFrom300Metres) {
  ASSERT_NO_FATAL_FAILURE(LoadSampleScenario());
  ASSERT_EQ(ReadTerrainCells(), 0) << g_mapRefusal;
  SetVisibilityCaps();
  UnitRecord* scouts[2] = {};  // Blue's M3A3, Red's BRDM-2: each looks for the other
  for (int f : {FORCE_BLUE, FORCE_RED}) {
    for (UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next) {
      if (u->typeId == (f == FORCE_BLUE ? 1013 : 1050) && scouts[f - 1] == nullptr)
        scouts[f - 1] = u;
      else
        u->state = UNIT_OFF_MAP;  // the two alone on the field
    }
  }
  ASSERT_NE(scouts[0], nullptr);
  ASSERT_NE(scouts[1], nullptr);
  for (UnitRecord* u : scouts) {
    u->state = UNIT_ON_MAP;
    u->posture = POSTURE_HALTED;
    u->flags2 &= uint16_t(~FLAGS2_MOVING);
    u->firingSignatureTimer = 0;
    u->spottedByMask = g_forceBits[u == scouts[0] ? FORCE_RED : FORCE_BLUE];
  }
  // The first two open cells 300 m apart on one row that see each other.
  const int apart = 300 / g_metersPerUnit;
  bool found = false;
  for (int v = g_cellSize / 2; v < g_mapRect.bottom && !found; v += g_cellSize) {
    for (int h = g_cellSize / 2; h + apart < g_mapRect.right && !found; h += g_cellSize) {
      scouts[0]->position = PackedPoint{int16_t(v), int16_t(h)};
      scouts[1]->position = PackedPoint{int16_t(v), int16_t(h + apart)};
      found = CellCoverClass(h / g_cellSize, v / g_cellSize) == 0 &&
              CellCoverClass((h + apart) / g_cellSize, v / g_cellSize) == 0 &&
              UnitLineOfSight(scouts[0], scouts[1]) && UnitLineOfSight(scouts[1], scouts[0]);
    }
  }
  ASSERT_TRUE(found) << "no open ground on the sample map";
  for (UnitRecord* u : scouts) UpdateUnitVisibility(u);
  InitialSpotting(FORCE_BLUE);
  InitialSpotting(FORCE_RED);
  for (UnitRecord* u : scouts) {
    EXPECT_EQ(u->visibleRange, std::min(g_sqRange400, g_maxVisualRange)) << u->typeId;
    EXPECT_NE(u->flags1 & FLAGS1_SPOTTED, 0) << u->typeId << " not seen from 300 m";
  }
}

}  // namespace
