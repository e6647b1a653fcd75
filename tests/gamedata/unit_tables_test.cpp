// The unit-type, weapon and air-defence tables loaded from the program's module, the data rules
// the game relies on, and the loaders' handling of short resources.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "game_fixture.h"
#include "gamedata/artillery_weapon_data.h"
#include "gamedata/le_bytes.h"

namespace {

using UnitTables = GameFixture;

// Both tables are walked from 1, and entry i must hold id 1000 + i, so an id turns into an index
// by taking 1000 off. Unit types come first, with their links into the weapon table; the weapons'
// own links to air-defence rows follow.
TEST_F(UnitTables, ProgramDataLoadsCompleteAndConsistent) {
  // The two counts are asserted because the loops below use them as bounds.
  ASSERT_EQ(g_unitTypeCount, 1028);
  ASSERT_EQ(g_weaponCount, 310);
  EXPECT_EQ(g_quitRequested, 0);
  for (int i = 1; i <= 36; ++i) EXPECT_EQ(g_aawpTable[i].id, 1000 + i);
  for (int i = 1; i <= g_unitTypeCount; ++i) {
    const UnitTypeRecord& t = g_unitTypes[i];
    SCOPED_TRACE(testing::Message() << "type " << 1000 + i);
    ASSERT_EQ(t.typeId, 1000 + i);
    bool air = (t.classFlags & CLASS_AIRCRAFT) != 0;
    // The helicopter and UAV flags refine the aircraft flag, so neither may stand without it. A
    // type that is not an aircraft must carry the ground flag, which leaves no type without one of
    // the two.
    if (t.classFlags & (CLASS_HELICOPTER | CLASS_UAV)) {
      EXPECT_TRUE(air);
    }
    if (!air) {
      EXPECT_TRUE(t.classFlags & CLASS_GROUND);
    }
    // Comparing two truth values checks both directions: personnel type 1 without the infantry
    // flag fails, and so does the flag without personnel type 1.
    EXPECT_EQ(t.personnelType == 1, (t.classFlags & CLASS_INFANTRY) != 0);
    EXPECT_TRUE((t.vehicleClass >= 0 && t.vehicleClass <= 5) || t.vehicleClass == 99);
    bool armed = false;
    for (const WeaponSlotData& slot : t.slots) {
      // Index 0 marks an empty slot. A used slot may follow an empty one, so the loop goes on
      // instead of stopping here.
      if (slot.weaponIndex == 0) continue;
      armed = true;
      // The range is asserted before the index is used to read g_weapons below.
      ASSERT_GE(slot.weaponIndex, 1);
      ASSERT_LE(slot.weaponIndex, g_weaponCount);
      EXPECT_FALSE(g_weapons[slot.weaponIndex].provisional) << "slot names a reserved weapon";
    }
    if (armed) {
      EXPECT_TRUE(t.typeFlags7 & TYPE7_FIRES_OR_OBSERVES);
    }
    // The 68 bytes are the 34 words that CopyArtilleryWeaponData takes. Key 1001 lies outside the
    // range allowed to these types, though the sweep at the end of this test wants its resource to
    // have the full size too.
    if (t.classFlags & CLASS_INDIRECT_FIRE) {
      EXPECT_GE(t.artilleryWeaponKey, 1002);
      EXPECT_LE(t.artilleryWeaponKey, 1028);
      ResourceData awpn = LoadProgramResource("AWPN", t.artilleryWeaponKey);
      EXPECT_EQ(awpn.size, 68u);
    }
  }
  for (int i = 1; i <= g_weaponCount; ++i) {
    const WeaponRecord& w = g_weapons[i];
    if (w.weaponFlags & WEAPON_AIR_DEFENCE) {
      // The link is asserted because the next checks read through it.
      ASSERT_NE(w.aawp, nullptr) << "weapon " << 1000 + i;
      EXPECT_GT(w.aawp->maxRangeSq, 0.0);
      // A missile links a missile profile and a gun a gun profile.
      EXPECT_EQ((w.weaponFlags & WEAPON_GUIDED_MISSILE) != 0, w.aawp->modifiers[3] == 1)
          << "weapon " << 1000 + i;
    }
  }
  // Word 13 picks one of the four rows of the aircraft hit thresholds.
  for (int i = 1; i <= 36; ++i) {
    EXPECT_GE(g_aawpTable[i].modifiers[2], 0) << i;
    EXPECT_LE(g_aawpTable[i].modifiers[2], 3) << i;
  }
  for (int key = 1001; key <= 1028; ++key) EXPECT_EQ(LoadProgramResource("AWPN", key).size, 68u);
}

TEST_F(UnitTables, SpeciallyTreatedTypesCarryTheirRules) {
  for (int id : {1455, 1456, 1548}) EXPECT_TRUE(UnitTypeOf(id)->classFlags & CLASS_ITEM) << id;
  for (int id : {1153, 1154, 1233, 1529, 1533}) {
    EXPECT_TRUE(UnitTypeOf(id)->classFlags2 & CLASS2_CLEARS_MINES) << id;
  }
  for (int id : {1507, 1508}) EXPECT_TRUE(UnitTypeOf(id)->classFlags2 & CLASS2_DISARMS_BOMBS) << id;
  // Speeds in the finished records, whatever they came from. A speed of 0 is a valid entry, as for
  // 1016, and differs from the default of 0.055 that 1001 has.
  struct {
    int id;
    float speed;
  } speeds[] = {{1256, 3.34f},  {1333, 3.34f}, {1632, 3.34f}, {1257, 1.34f},
                {1538, 1.34f},  {1258, 1.67f}, {1487, 1.67f}, {1533, 0.11f}, {1676, 1.34f},
                {1001, 0.055f}, {1016, 0.0f},  {1222, 0.0f},  {1455, 0.0f}};
  for (auto& s : speeds) EXPECT_FLOAT_EQ(UnitTypeOf(s.id)->minefieldSpeed, s.speed) << s.id;
  // A slot without a weapon keeps 0, never -1000.
  EXPECT_EQ(UnitTypeOf(1011)->slots[0].weaponIndex, 0);
  // Slots hold a table index, not an id: 2 stands for weapon 1002.
  EXPECT_EQ(UnitTypeOf(1001)->slots[0].weaponIndex, 2);
  EXPECT_EQ(UnitTypeOf(1001)->photoNumber, 1001);
  // The length is given, so the comparison takes exactly two characters and needs no terminator
  // after them.
  EXPECT_EQ(std::string(UnitTypeOf(1001)->nation, 2), "US");
  EXPECT_FLOAT_EQ(UnitTypeOf(1001)->speed, 67 * 0.278f);
}

// A type with a plough or roller of its own (word 110: class 2 or 3) breaches a minefield as the
// tanks the rules name with one of their own, unless the rules name it; a dozer blade of its own
// leaves a type the rules do not name at the default.
TEST_F(UnitTables, APloughOrRollerOfItsOwnBreachesAsTheNamedOnesOfItsClass) {
  // The index is the type id less 1000. An empty strikeFactor means that LaneClearingOf must
  // return nothing. Index 676 is run with each attachment class, so its differing results come
  // from word 110 alone: 1.34 for class 3, 3.34 for class 2 and 0.055 for 1 or 0. Index 258 shows
  // the id winning over the word, keeping 1.67 where class 3 would give 1.34.
  struct Case {
    const char* what;
    int index;
    int attachmentClass;
    float minefieldSpeed;
    std::optional<float> strikeFactor;
  } cases[] = {
      {"a roller of its own, not named", 676, 3, 1.34f, 0.05f},
      {"a plough of its own, not named", 676, 2, 3.34f, 0.2f},
      {"a dozer blade of its own, not named", 676, 1, 0.055f, std::nullopt},
      {"nothing fitted, not named", 676, 0, 0.055f, std::nullopt},
      {"the named tank with a roller of its own", 365, 3, 1.34f, 0.05f},
      {"the named breacher with a plough of its own", 364, 2, 3.34f, 0.1f},
      {"the named roller kit keeps its own values", 258, 3, 1.67f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.what << ": type " << 1000 + c.index);
    // The rest of the resource stays zero, so a result can depend only on the index and the words
    // set below. Word n starts at byte 2 * n, which puts word 110 at byte 220.
    uint8_t data[UNIT_RESOURCE_WORDS * 2] = {};
    PutI16(data + 2 * 6, 1);  // a tracked vehicle
    PutI16(data + 2 * 110, int16_t(c.attachmentClass));
    UnitTypeRecord t{};
    ASSERT_TRUE(BuildUnitType(data, sizeof data, c.index, &t));
    EXPECT_FLOAT_EQ(t.minefieldSpeed, c.minefieldSpeed);
    // The lane is worked out again from the finished record's id and attachment class. Its speed
    // has to agree with the one BuildUnitType stored, so a change to one of the two must be
    // carried to the other.
    const std::optional<LaneClearing> lane = LaneClearingOf(t.typeId, AttachmentClassOf(t));
    // Asserted so that both optionals are filled, or both empty, before either is read.
    ASSERT_EQ(lane.has_value(), c.strikeFactor.has_value());
    if (lane.has_value()) {
      EXPECT_FLOAT_EQ(lane->speed, t.minefieldSpeed);
      EXPECT_FLOAT_EQ(lane->strikeFactor, *c.strikeFactor);
    }
  }
}

// Word 23 marks an engineer beside the ids the rules name: foot engineers then also breach a
// minefield at the engineers' speed; a vehicle so marked only works as an engineer.
TEST_F(UnitTables, TheEngineerWordMakesAnEngineer) {
  // Index 529 clears mines with word 23 at zero, so there the id is enough. Index 676 with the
  // word set gains the flag but stays at 0.055, while index 4, on foot, goes from 0.055 to 0.11.
  struct Case {
    int index;
    bool infantry, engineerWord;
    bool clearsMines;
    float minefieldSpeed;
  } cases[] = {{4, true, true, true, 0.11f},
               {4, true, false, false, 0.055f},
               {529, true, false, true, 0.11f},
               {676, false, true, true, 0.055f},
               {676, false, false, false, 0.055f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << 1000 + c.index << " word 23 " << c.engineerWord);
    uint8_t data[UNIT_RESOURCE_WORDS * 2] = {};
    // Word 8 set to 1 makes foot soldiers and word 6 set to 1 a tracked vehicle; the other one
    // stays zero.
    PutI16(data + 2 * (c.infantry ? 8 : 6), 1);  // foot soldiers or a tracked vehicle
    PutI16(data + 2 * 23, c.engineerWord ? 1 : 0);
    UnitTypeRecord t{};
    ASSERT_TRUE(BuildUnitType(data, sizeof data, c.index, &t));
    EXPECT_EQ((t.classFlags2 & CLASS2_CLEARS_MINES) != 0, c.clearsMines);
    EXPECT_FLOAT_EQ(t.minefieldSpeed, c.minefieldSpeed);
  }
  // The catalogue's engineer squads and mine-clearing vehicles carry the word.
  for (int id : {1015, 1058, 1506, 1613, 1287, 1676}) {
    EXPECT_TRUE(UnitTypeOf(id)->classFlags2 & CLASS2_CLEARS_MINES) << id;
  }
  // The counter-example: a loader that set the flag on each type would pass the loop above but
  // fail here.
  EXPECT_FALSE(UnitTypeOf(1004)->classFlags2 & CLASS2_CLEARS_MINES) << "a rifle squad";
}

// Weapon records are checked by id first. The walk over the unit types then checks who carries
// them and notes what it met, and the notes are compared after the loop.
TEST_F(UnitTables, IdsWithFixedRolesCarryThem) {
  // Rockets an artillery unit fires as a fire mission: area weapons in slot 0 of its types.
  for (int id : {1042, 1161, 1159, 1160}) {
    const WeaponRecord& w = g_weapons[id - 1000];
    EXPECT_TRUE(w.weaponFlags & WEAPON_ARTILLERY_AREA) << id;
    EXPECT_FALSE(w.weaponFlags & (WEAPON_GUIDED_MISSILE | WEAPON_AIR_DEFENCE)) << id;
  }
  // The shared launcher: an air-defence missile and an anti-tank missile.
  EXPECT_TRUE(g_weapons[79].weaponFlags & WEAPON_AIR_DEFENCE);
  EXPECT_TRUE(g_weapons[80].weaponFlags & WEAPON_GUIDED_MISSILE);
  EXPECT_NE(g_weapons[80].chemicalEnergy, 0);
  EXPECT_TRUE(g_weapons[158].weaponFlags & WEAPON_GUIDED_MISSILE);
  bool launcherCarried = false;
  std::set<int> rocketsFired;
  for (int i = 1; i <= g_unitTypeCount; ++i) {
    const UnitTypeRecord& t = g_unitTypes[i];
    SCOPED_TRACE(testing::Message() << "type " << 1000 + i);
    for (int s = 0; s < 5; ++s) {
      // An empty slot stays 0 here; adding 1000 to it would make it look like an id.
      const int id = t.slots[s].weaponIndex == 0 ? 0 : 1000 + t.slots[s].weaponIndex;
      if (id == 1042 || id == 1161 || id == 1159 || id == 1160) {
        EXPECT_EQ(s, 0);
        EXPECT_TRUE(t.classFlags & CLASS_INDIRECT_FIRE);
        rocketsFired.insert(id);
      }
      // Without this skip an empty slot would read g_weapons at index -1000.
      if (id == 0) continue;
      if (g_weapons[id - 1000].weaponFlags & WEAPON_SINGLE_SHOT) {
        EXPECT_TRUE(t.classFlags & CLASS_RECON) << "sniper rifles ride with recon types";
      }
    }
    // Weapon 79 in slot 0 requires 80 in slot 1. A type that has 80 without 79 is not held to
    // anything here.
    if (t.slots[0].weaponIndex == 79) {
      EXPECT_EQ(t.slots[1].weaponIndex, 80);
      launcherCarried = true;
    }
  }
  // The pairing check above passes when no type has weapon 79, so this demands at least one that
  // does. The set comparison does the same for the four rockets.
  EXPECT_TRUE(launcherCarried);
  EXPECT_EQ(rocketsFired, (std::set<int>{1042, 1159, 1160, 1161}));
  std::string name;
  for (int i = 1; i <= g_weaponCount; ++i) {
    ASSERT_TRUE(g_programModule->LoadString(4000 + g_weapons[i].nameIndex, &name));
    // A search with rfind limited to position 0 tests for a prefix. The flag and the name must
    // agree both ways, so renaming such a weapon in the string table breaks this check.
    EXPECT_EQ((g_weapons[i].weaponFlags & WEAPON_SINGLE_SHOT) != 0,
              name.rfind("Sniper Rifle", 0) == 0)
        << name;
  }
  for (int id = 1539; id <= 1545; ++id) EXPECT_TRUE(UnitTypeOf(id)->classFlags & CLASS_WATERCRAFT);
  for (int id = 1549; id <= 1553; ++id) EXPECT_EQ(UnitTypeOf(id)->wreckKind, 99);
  for (int id : {1056, 1134, 1600, 1674, 1675, 1100}) {
    EXPECT_TRUE(UnitTypeOf(id)->typeFlags5 & TYPE5_THERMAL_SIGHT) << "radar sight shown: " << id;
  }
}

// Both display orders name every id once, in the group of its nation, and every id has a real
// row: a name of its own and no provisional mark.
TEST_F(UnitTables, DisplayOrderNamesEveryIdOnceWithItsNation) {
  std::ifstream in(std::string(KORVAN_SOURCE_DIR) + "/resources/data/display_order.txt");
  ASSERT_TRUE(in);
  std::map<int, std::string> units, weapons;
  // Points at the map being filled. A "units" or "weapons" line has to come before the first ids,
  // as there is no map until then.
  std::map<int, std::string>* table = nullptr;
  std::string line, nation;
  while (std::getline(in, line)) {
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::string first;
    if (!(words >> first)) continue;
    if (first == "units") table = &units;
    if (first == "weapons") table = &weapons;
    // The nation holds for the id lines that follow until the next group line; changing from units
    // to weapons does not reset it.
    if (first == "group") words >> nation;
    if (first == "units" || first == "weapons" || first == "group") continue;
    for (char& c : line) c = c == ',' ? ' ' : c;
    std::istringstream items(line);
    std::string item;
    while (items >> item) {
      // Reading stops at the first character that is not a digit, so "1042-1045" gives a = 1042,
      // and the text after the dash gives b = 1045. A single id keeps b equal to a.
      int a = std::stoi(item), b = a;
      if (auto dash = item.find('-'); dash != std::string::npos)
        b = std::stoi(item.substr(dash + 1));
      // Both ends are included and a range may run downwards: 1045-1042 lists 1045, 1044, 1043,
      // 1042. The end test comes after the insertion, so a single id is entered once.
      for (int id = a;; id += b >= a ? 1 : -1) {
        // An id already in the map makes emplace return false and keeps its first nation.
        EXPECT_TRUE(table->emplace(id, nation).second) << "listed twice: " << id;
        if (id == b) break;
      }
    }
  }
  // With 1028 different ids, each checked below to lie within 1001 to 2028, none can be left out.
  // The 310 weapon ids work the same way.
  ASSERT_EQ(units.size(), 1028u);
  ASSERT_EQ(weapons.size(), 310u);
  std::string name;
  for (auto& [id, group] : units) {
    ASSERT_TRUE(id >= 1001 && id <= 2028) << id;
    const UnitTypeRecord& t = g_unitTypes[id - 1000];
    // The group PSEUDO is a heading of the display order; the records under it carry the nation
    // XX.
    EXPECT_EQ(std::string(t.nation, 2), group == "PSEUDO" ? "XX" : group) << "type " << id;
    EXPECT_FALSE(t.provisional) << "type " << id;
    ASSERT_TRUE(g_programModule->LoadString(1000 + t.nameIndex, &name)) << "type " << id;
    EXPECT_FALSE(name.empty()) << "type " << id;
    EXPECT_EQ(name.find("(reserved)"), std::string::npos) << "type " << id;
  }
  for (auto& [id, group] : weapons) {
    ASSERT_TRUE(id >= 1001 && id <= 1310) << id;
    const WeaponRecord& w = g_weapons[id - 1000];
    EXPECT_EQ(std::string(w.nation, 2), group) << "weapon " << id;
    EXPECT_FALSE(w.provisional) << "weapon " << id;
    ASSERT_TRUE(g_programModule->LoadString(4000 + w.nameIndex, &name)) << "weapon " << id;
    EXPECT_FALSE(name.empty()) << "weapon " << id;
    EXPECT_EQ(name.find("(reserved)"), std::string::npos) << "weapon " << id;
  }
}

TEST_F(UnitTables, NamesAndPalette) {
  std::string name;
  // Unit names start at string 1000 and weapon names at 4000, each with the record's nameIndex
  // added.
  ASSERT_TRUE(g_programModule->LoadString(1000 + UnitTypeOf(1546)->nameIndex, &name));
  EXPECT_EQ(name, "Inf Casualty");
  ASSERT_TRUE(g_programModule->LoadString(4000 + g_weapons[21].nameIndex, &name));
  EXPECT_EQ(name, "ATGM AT4 Spigot");
  // Name indexes that no unit type may use. Index 47, for one, is string 1047, read below as
  // "Flag".
  std::set<int> fixed = {36, 47, 51, 64, 65, 693, 799};
  for (int i = 1; i <= g_unitTypeCount; ++i) EXPECT_FALSE(fixed.count(g_unitTypes[i].nameIndex));
  ASSERT_TRUE(g_programModule->LoadString(1047, &name));
  EXPECT_EQ(name, "Flag");

  LoadGamePalette();
  // The size is asserted before single colours are read by index.
  ASSERT_EQ(g_gamePalette.size(), 256u);
  EXPECT_EQ(g_gamePalette[0], pf::MakeColorRef(0, 0, 0));
  EXPECT_EQ(g_gamePalette[3], pf::MakeColorRef(89, 122, 25));
  EXPECT_EQ(g_gamePalette[22], pf::MakeColorRef(255, 255, 255));
  ResourceData sheet = g_programModule->Bitmap(GAME_PALETTE_BITMAP);
  ASSERT_TRUE(sheet);
  // Offsets 4, 8 and 14 are the width, height and bits per pixel of a Windows bitmap header. Eight
  // bits per pixel match the 256 palette entries.
  EXPECT_EQ(GetI32(sheet.data + 4), 683);
  EXPECT_EQ(GetI32(sheet.data + 8), 595);
  EXPECT_EQ(GetU16(sheet.data + 14), 8);
}

TEST_F(UnitTables, TypeIdsFromOutsideAreRangeChecked) {
  // The cases sit on both sides of each limit. Ids 0 to 26 count as valid but have no record, so
  // UnitTypeOf returns null for them; a caller cannot take a valid id as proof of a record.
  struct {
    int id;
    bool valid;
  } cases[] = {{-1, false},  {0, true},    {26, true},    {27, false},   {1000, false},
               {1001, true}, {2028, true}, {2029, false}, {32767, false}};
  for (auto& c : cases) {
    EXPECT_EQ(IsValidUnitTypeId(c.id), c.valid) << c.id;
    EXPECT_EQ(UnitTypeOf(c.id) != nullptr, c.valid && c.id > 26) << c.id;
  }
  // An id beyond the table has the value 0, although UnitTypeOf returns null for it.
  EXPECT_EQ(UnitTypeValue(2029), 0);
  EXPECT_EQ(UnitTypeValue(1001), UnitTypeOf(1001)->valuePerElement);
}

// Range words: below 100 counts kilometres; negative table ranges reach 32500 m; squared ranges
// are taken at 10 m per map unit.
TEST(WeaponRanges, RangeWordsAndRows) {
  // A maximum of 25 means 25 km, or 2500 map units, squared 6250000. The minimum stays in metres
  // even below 100: 50 gives 5 units and 25. It is also cut to whole units before squaring, so 95
  // gives 9 and 81, while the maximum is squared first: 105 gives 110.25, then 110.
  struct {
    int minWord, maxWord, row0;
    int32_t minSq;
    double maxSq;
    int16_t row0Range;
  } cases[] = {{50, 25, 500, 25, 6250000.0, 500},
               {0, 2500, -1, 0, 62500.0, 32500},
               {95, 99, 100, 81, 98010000.0, 100},
               {0, 105, 0, 0, 110.0, 0},  // 10.5 units squared, truncated
               {0, 65535, 0, 0, 42948362.0, 0}};
  for (auto& c : cases) {
    uint8_t data[130] = {};
    PutI16(data + 4, static_cast<int16_t>(c.minWord));
    // The maximum is an unsigned word. Read as signed, 65535 would be -1 instead of 6553.5 units.
    PutU16(data + 6, static_cast<uint16_t>(c.maxWord));
    PutI16(data + 8, static_cast<int16_t>(c.row0));
    WeaponRecord w{};
    ASSERT_TRUE(BuildWeapon(data, sizeof data, 5, &w));
    EXPECT_EQ(w.minRangeSq, c.minSq) << c.maxWord;
    EXPECT_DOUBLE_EQ(w.maxRangeSq, c.maxSq) << c.maxWord;
    EXPECT_EQ(w.rangeTable[0].range, c.row0Range);
    EXPECT_EQ(w.id, 1005);
  }
  WeaponRecord w{};
  uint8_t shortData[129] = {};
  // The layout takes 130 bytes, and one byte less is refused.
  EXPECT_FALSE(BuildWeapon(shortData, sizeof shortData, 1, &w));
}

// The loaders against a module whose resources are shorter than their layouts.
TEST(UnitTableLoading, ShortResourcesCountAsMissing) {
  std::string error;
  ASSERT_TRUE(OpenProgramModule(
      &error, std::string(KORVAN_BINARY_DIR) + "/test/modules/unit_tables_test.sce"))
      << error;
  // The flag is global, so it is cleared before the load that is expected to set it.
  g_quitRequested = 0;
  LoadUnitTypes();
  // The count covers both entries even though loading stopped at the first, so it does not prove
  // that the entries are filled.
  EXPECT_EQ(g_unitTypeCount, 2);
  EXPECT_EQ(g_quitRequested, 1);        // 'UNIT' 1001 is short: the program must quit
  EXPECT_EQ(g_unitTypes[1].typeId, 0);  // ... its entry stays zero
  EXPECT_EQ(g_unitTypes[2].typeId, 0);  // ... and loading stops there
  // Short weapon resources are treated more mildly than short unit types: the entry stays zero and
  // loading goes on with the next one.
  LoadWeaponTables();
  EXPECT_EQ(g_weaponCount, 2);
  EXPECT_EQ(g_aawpTable[1].id, 0);
  EXPECT_EQ(g_aawpTable[2].id, 1002);
  // 600 map units squared, and 30 squared for the minimum below.
  EXPECT_DOUBLE_EQ(g_aawpTable[2].maxRangeSq, 360000.0);
  EXPECT_EQ(g_aawpTable[2].minRangeSq, 900);
  EXPECT_EQ(g_weapons[1].id, 0);
  EXPECT_EQ(g_weapons[1].maxRangeSq, 0.0);
  EXPECT_EQ(g_weapons[2].id, 1002);
  EXPECT_DOUBLE_EQ(g_weapons[2].maxRangeSq, 6250000.0);
  EXPECT_EQ(g_weapons[2].rangeTable[2].range, 32500);
  // The link is the address of a row in g_aawpTable, not a copy of it.
  EXPECT_EQ(g_weapons[2].aawp, &g_aawpTable[2]);
  EXPECT_EQ(g_weapons[2].vintageYear, 1943);
  EXPECT_EQ(g_weapons[2].word64, 55);
  EXPECT_EQ(g_weapons[2].weaponFlags,
            0x8000 | WEAPON_GUIDED_MISSILE | WEAPON_SINGLE_SHOT);  // words 31, 37, 38

  ArtilleryRecord battery{};
  battery.weaponKey = 1001;
  // A marker value that would be overwritten if anything were copied.
  battery.weaponData[1] = 77;
  LoadArtilleryWeaponData(&battery, nullptr);
  EXPECT_EQ(battery.weaponData[1], 77);  // short: nothing copied
  // The tables, the module and the quit flag are shared by the whole process, so this test puts
  // them back itself, having no fixture to do it.
  FreeUnitTypeTables();
  CloseProgramModule();
  g_quitRequested = 0;
}

TEST(ArtilleryWeaponData, CopiesWordsIntoTheRecordAndSummary) {
  uint8_t data[68];
  // Each word holds 100 plus its own number, so a value found later tells which word it came from.
  for (int w = 0; w < 34; ++w) PutI16(data + 2 * w, static_cast<int16_t>(100 + w));
  ArtilleryRecord r{};
  r.weaponKey = 1012;
  ArtilleryTypeSummary summary{};
  summary.words[0] = 9;
  ASSERT_TRUE(CopyArtilleryWeaponData(data, sizeof data, &r, &summary));
  // The record is checked through its encoded bytes, which pins the byte offsets as well as the
  // values.
  uint8_t image[ARTILLERY_RECORD_SIZE];
  EncodeArtilleryRecord(r, image);
  EXPECT_EQ(GetI16(image + 20), 100);
  EXPECT_EQ(GetI16(image + 22), 101);
  EXPECT_EQ(GetI16(image + 100), 102);
  // Words 3 to 27 land at bytes 30 to 78. Word 2 breaks the run and goes to byte 100.
  for (int w = 3; w <= 27; ++w) EXPECT_EQ(GetI16(image + 24 + 2 * w), 100 + w) << w;
  // The marker set above survives: the copy leaves the first summary word alone.
  EXPECT_EQ(summary.words[0], 9);
  EXPECT_EQ(summary.words[1], 1012);
  EXPECT_EQ(summary.words[2], 100);
  // Words 28 to 33 fill summary entries 3 to 8.
  for (int w = 28; w <= 33; ++w) EXPECT_EQ(summary.words[w - 25], 100 + w);
  // One byte short of 68 is refused.
  EXPECT_FALSE(CopyArtilleryWeaponData(data, 67, &r, nullptr));
}

}  // namespace
