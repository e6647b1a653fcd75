// The unit and weapon lists of the reference windows: the filters, the list lines, the text
// formats, the data lines, the weapon reference figures, the photo list and the Unit
// Information lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "combat/hit_chance.h"
#include "gamedata/game_fixture.h"
#include "gamedata/map_scale.h"
#include "gamedata/preferences.h"
#include "orders/ordering_force.h"
#include "reports/photo_list.h"
#include "reports/unit_data_lines.h"
#include "reports/unit_info_lines.h"
#include "reports/unit_lists.h"
#include "reports/unit_type_names.h"
#include "reports/weapon_reference.h"
#include "setup/seat.h"
#include "setup/unit_type_filter.h"
#include "toolbox/geometry.h"
#include "toolbox/texts.h"

namespace {

// Compares whole rows, so a caller passes the complete text, down to the trailing blank in
// "Immobilized ".
bool Contains(const std::vector<std::string>& rows, const std::string& text) {
  for (const std::string& r : rows) {
    if (r == text) return true;
  }
  return false;
}

// The program's tables, with the list filters cleared and put back afterwards.
class ReferenceLists : public GameFixture {
 protected:
  // The base fixture comes first, then the preferences are saved before they are changed. The kind
  // filters are zeroed here and in TearDown rather than saved. ALL_NATIONS without an era bit lets
  // the whole type table through, so a test narrows the list from there.
  void SetUp() override {
    GameFixture::SetUp();
    savedFilters_ = g_listFilterPrefs;
    std::memset(g_kindFilters, 0, sizeof g_kindFilters);
    g_listFilterPrefs.nationFilter = ALL_NATIONS;
  }
  void TearDown() override {
    g_listFilterPrefs = savedFilters_;
    std::memset(g_kindFilters, 0, sizeof g_kindFilters);
    GameFixture::TearDown();
  }

  // Returns the type ids in list order. The builder reports how many rows it wrote through count,
  // and the rest of the buffer is ignored. The ten slots beyond the type count leave room for rows
  // that are not types, such as the registration row.
  std::vector<int> UnitRows(int withRegistration) {
    std::vector<int32_t> ids(g_unitTypeCount + 10);
    std::unique_ptr<ListLine[]> lines(new ListLine[g_unitTypeCount + 10]);
    int count = -1;
    BuildUnitTypeList(withRegistration, &count, ids.data(), lines.get());
    return std::vector<int>(ids.begin(), ids.begin() + count);
  }
  static std::string UnitLine(int typeId) {
    ListLine line = {};
    UnitTypeLine(typeId, line);
    return line;
  }

  ListFilterPrefs savedFilters_;
};

// A blank type of the id, as a fixture for one rule.
UnitTypeRecord& Blank(int typeId) {
  // A type id is its index in g_unitTypes plus 1000, so 1001 is entry 1. Some functions under test
  // take the id and others the index; check which one before adding a call.
  UnitTypeRecord& t = g_unitTypes[typeId - 1000];
  // The name index survives the wipe, so the blanked type still leads to a real text.
  const int16_t name = t.nameIndex;
  t = UnitTypeRecord{};
  t.typeId = int16_t(typeId);
  t.nameIndex = name;
  t.nation[0] = 'U';
  t.nation[1] = 'S';
  // Armour is set because the APC filter refuses a carrier whose armour[0] is 0. Without it the
  // plain APC cases would fail for a reason they do not test.
  t.armour[0] = 10;
  return t;
}

// Each case walks one type through four states with a single filter on: blank and dropped, given
// the property and kept, spoiled and dropped again, and finally kept with the filter off, even
// when spoiled. UnitTypeFilteredOut takes the index, so 1 stands for type 1001.
TEST_F(ReferenceLists, EachKindBoxAsksForItsProperty) {
  struct Case {
    int kind;
    void (*give)(UnitTypeRecord&);
    void (*spoil)(UnitTypeRecord&);  // a second property that makes it fail anyway (or null)
  };
  // A filter with several rows has either alternatives or several conditions. For engineers, one
  // of three different flags is enough. For APCs, the carrier flag must come with armour and
  // without the watercraft flag, so each of the two rows spoils one condition.
  const Case cases[] = {
      {KIND_AAA_GUN, [](UnitTypeRecord& t) { t.typeFlags7 |= TYPE7_AIR_DEFENCE_SYSTEM; }, nullptr},
      {KIND_AIRCRAFT, [](UnitTypeRecord& t) { t.classFlags |= CLASS_AIRCRAFT; }, nullptr},
      {KIND_AMPHIBIOUS, [](UnitTypeRecord& t) { t.typeFlags5 |= TYPE5_AMPHIBIOUS; },
       [](UnitTypeRecord& t) { t.typeFlags5 |= TYPE5_NEAR_WATER; }},
      {KIND_APCS, [](UnitTypeRecord& t) { t.classFlags |= CLASS_CARRIER; },
       [](UnitTypeRecord& t) { t.armour[0] = 0; }},
      {KIND_APCS, [](UnitTypeRecord& t) { t.classFlags |= CLASS_CARRIER; },
       [](UnitTypeRecord& t) { t.classFlags |= CLASS_WATERCRAFT; }},
      {KIND_ARTILLERY, [](UnitTypeRecord& t) { t.classFlags |= CLASS_INDIRECT_FIRE; }, nullptr},
      {KIND_ATGM, [](UnitTypeRecord& t) { t.classFlags |= CLASS_ATGM; }, nullptr},
      {KIND_BOAT_SHIP, [](UnitTypeRecord& t) { t.classFlags |= CLASS_WATERCRAFT; }, nullptr},
      {KIND_ENGINEER, [](UnitTypeRecord& t) { t.classFlags2 |= CLASS2_DISARMS_BOMBS; }, nullptr},
      {KIND_ENGINEER, [](UnitTypeRecord& t) { t.typeFlags6 |= 0x0800; }, nullptr},
      {KIND_ENGINEER, [](UnitTypeRecord& t) { t.typeFlags6 |= TYPE6_MINE_CLEARING_VEHICLE; },
       nullptr},
      {KIND_INFANTRY, [](UnitTypeRecord& t) { t.classFlags |= CLASS_INFANTRY; }, nullptr},
      {KIND_SAM, [](UnitTypeRecord& t) { t.classFlags |= CLASS_AIR_DEFENCE; },
       [](UnitTypeRecord& t) { t.classFlags |= CLASS_AIRCRAFT; }},
      {KIND_TANKS, [](UnitTypeRecord& t) { t.classFlags |= CLASS_TANK; }, nullptr},
      {KIND_TRACKED, [](UnitTypeRecord& t) { t.classFlags |= CLASS_TRACKED; }, nullptr},
      {KIND_WHEELED, [](UnitTypeRecord& t) { t.classFlags |= CLASS_WHEELED; }, nullptr},
      {KIND_FSC_BONUS, [](UnitTypeRecord& t) { t.typeFlags6 |= TYPE6_ARTILLERY_DIRECTION; },
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    std::memset(g_kindFilters, 0, sizeof g_kindFilters);
    g_kindFilters[c.kind] = 1;
    // The type is blanked anew for each case, since flags are added with |= and would otherwise
    // pile up from the cases before.
    UnitTypeRecord& t = Blank(1001);
    EXPECT_EQ(UnitTypeFilteredOut(1), 1) << "a blank type lacks the property";
    c.give(t);
    EXPECT_EQ(UnitTypeFilteredOut(1), 0);
    if (c.spoil != nullptr) {
      c.spoil(t);
      EXPECT_EQ(UnitTypeFilteredOut(1), 1);
    }
    g_kindFilters[c.kind] = 0;
    EXPECT_EQ(UnitTypeFilteredOut(1), 0) << "no filter on";
  }
  // The bridge layers, mine dispensers and the smoke generator are engineers by their ids.
  g_kindFilters[KIND_ENGINEER] = 1;
  // Blanking removes the flags the engineer filter looks for, so the type can pass by its id
  // alone.
  Blank(1369);
  EXPECT_EQ(UnitTypeFilteredOut(369), 0);
}

TEST_F(ReferenceLists, EraTogglesByYearAndThePseudoTypes) {
  struct Case {
    int year;
    int wwii, postWwii;  // filtered out under each toggle
  };
  // 1945 is the last year on the World War II side and 1946 the first on the other. Year 0 goes
  // with the later types: the World War II toggle drops it and the post-war toggle keeps it,
  // although 0 is less than 1945.
  const Case cases[] = {{0, 1, 0}, {1945, 0, 1}, {1946, 1, 0}, {9999, 1, 0}};
  for (const Case& c : cases) {
    Blank(1001).vintageYear = int16_t(c.year);
    g_listFilterPrefs.nationFilter = ALL_NATIONS | ERA_WWII;
    EXPECT_EQ(UnitTypeFilteredOut(1), c.wwii) << c.year;
    g_listFilterPrefs.nationFilter = ALL_NATIONS | ERA_POST_WWII;
    EXPECT_EQ(UnitTypeFilteredOut(1), c.postWwii) << c.year;
  }
  // The pseudo-types: era toggles and "Engineer" keep them, any other kind filter drops them.
  for (int id : {1256, 1257, 1258, 1491}) {
    // No nation bit is set here, so this also shows that the pseudo-types do not depend on the
    // nation boxes.
    g_listFilterPrefs.nationFilter = ERA_WWII;
    std::memset(g_kindFilters, 0, sizeof g_kindFilters);
    EXPECT_EQ(UnitTypeFilteredOut(id - 1000), 0) << id;
    g_kindFilters[KIND_ENGINEER] = 1;
    EXPECT_EQ(UnitTypeFilteredOut(id - 1000), 0) << id;
    g_kindFilters[KIND_ENGINEER] = 0;
    g_kindFilters[KIND_TANKS] = 1;
    EXPECT_EQ(UnitTypeFilteredOut(id - 1000), 1) << id;
  }
}

// The expected counts belong to the loaded game tables. A change to the type or weapon data, or to
// the nation codes in it, changes them without any change in the filter code.
TEST_F(ReferenceLists, ListsFollowTheNationWordAndTheRegistrationRow) {
  // Every nation on: every type once, in display order, the pseudo-types first.
  std::vector<int> rows = UnitRows(0);
  ASSERT_EQ(rows.size(), 1028u);
  EXPECT_EQ((std::vector<int>(rows.begin(), rows.begin() + 5)),
            (std::vector<int>{1256, 1257, 1258, 1491, 1714}));
  // No nation: the pseudo-types alone, and the registration row when asked for.
  g_listFilterPrefs.nationFilter = 0;
  EXPECT_EQ(UnitRows(0), (std::vector<int>{1256, 1257, 1258, 1491}));
  // The registration row has id 3, outside the range of the type ids, and comes before the
  // pseudo-types.
  EXPECT_EQ(UnitRows(1), (std::vector<int>{3, 1256, 1257, 1258, 1491}));
  g_listFilterPrefs.nationFilter = ERA_POST_WWII;
  EXPECT_EQ(UnitRows(1).front(), 3) << "an era toggle keeps the registration row";
  g_kindFilters[KIND_ARTILLERY] = 1;
  EXPECT_EQ(UnitRows(1).front(), 3) << "so does the Artillery filter";
  g_kindFilters[KIND_ARTILLERY] = 0;
  g_kindFilters[KIND_INFANTRY] = 1;
  EXPECT_TRUE(UnitRows(1).empty()) << "any other kind filter removes it and the pseudo-types";
  g_kindFilters[KIND_INFANTRY] = 0;
  // One box: only its nation's types; AU and NZ share box 207 and its prefix.
  g_listFilterPrefs.nationFilter = NATION_AU_NZ;
  rows = UnitRows(0);
  // The four pseudo-types stay at the head of a nation's list, so the count is 4 plus the nation's
  // own 94, and the prefix check below starts at row 4. rfind with position 0 looks at the start
  // of the line only, so a result of 0 means the line begins with the prefix.
  ASSERT_EQ(rows.size(), 4u + 94u);
  for (size_t i = 4; i < rows.size(); ++i) EXPECT_EQ(UnitLine(rows[i]).rfind("AU/NZ ", 0), 0u);
  // OPFOR types by their first letter; weapons by their whole code.
  g_listFilterPrefs.nationFilter = NATION_OPFOR;
  EXPECT_EQ(UnitRows(0).size(), 4u + 180u);
  int weapons = 0;
  // Counting comes first because its result sizes the buffers and is then passed to
  // BuildWeaponList. Both calls must see the same filter words, so do not change a filter between
  // them.
  CountFilteredWeapons(&weapons);
  EXPECT_EQ(weapons, 94);
  std::vector<int32_t> ids(weapons + 2);
  std::unique_ptr<ListLine[]> lines(new ListLine[weapons + 2]);
  BuildWeaponList(weapons, ids.data(), lines.get());
  EXPECT_EQ(std::string(lines[0]).rfind("OP ", 0), 0u);
  g_listFilterPrefs.nationFilter = 0;
  CountFilteredWeapons(&weapons);
  // Weapons have no pseudo entries: with no nation on, the count falls to 0, where the unit list
  // still has four rows.
  EXPECT_EQ(weapons, 0);
}

// The expected line is built from the nation code, the loaded name, " P" with the personnel per
// element, and the year in brackets. The year appears for 1943 and 1945, but not for 1946 or for
// 0.
TEST_F(ReferenceLists, LinesShowPersonnelAndYearsBefore1946) {
  UnitTypeRecord& t = g_unitTypes[1];  // a real name, our own fixture values
  t.nation[0] = 'G';
  t.nation[1] = 'M';
  t.personnelType = 1;
  t.personnelPerElement = 2;
  const std::string name = LoadTextString(1000 + t.nameIndex);
  struct Case {
    int year;
    std::string tail;
  };
  for (const Case& c : {Case{1943, " P2 [1943]"}, Case{1945, " P2 [1945]"}, Case{1946, " P2"},
                        Case{0, " P2"}}) {
    t.vintageYear = int16_t(c.year);
    EXPECT_EQ(UnitLine(1001), "GM " + name + c.tail);
  }
  // Pseudo-types carry "+ " where other lines have their nation code.
  EXPECT_EQ(UnitLine(1256).rfind("+ ", 0), 0u);
  // The default filter hides types of 1943 and keeps those of year 0.
  g_listFilterPrefs.nationFilter = 0xdfff;
  t.vintageYear = 1943;
  std::vector<int> rows = UnitRows(0);
  EXPECT_EQ(std::count(rows.begin(), rows.end(), 1001), 0);
  t.vintageYear = 0;
  rows = UnitRows(0);
  EXPECT_EQ(std::count(rows.begin(), rows.end(), 1001), 1);
  // Lines never run past their slot.
  for (int id = 1001; id <= 1000 + g_unitTypeCount; ++id) EXPECT_LT(UnitLine(id).size(), 64u);
}

// This test runs without the fixture, so it saves and restores the preferences itself. The steps
// build on each other: each expected word is the result of all the clicks before it, so a click
// added in the middle changes the values that follow.
TEST(FilterClicks, BoxesChangeTheWordsByThePanelRules) {
  const ListFilterPrefs saved = g_listFilterPrefs;
  std::memset(g_kindFilters, 0, sizeof g_kindFilters);
  g_listFilterPrefs.nationFilter = 0xdfff;
  ASSERT_TRUE(ApplyFilterItem(216));  // US off
  // The US box is bit 0x0008: 0xdfff without it is 0xdff7.
  EXPECT_EQ(g_listFilterPrefs.nationFilter, 0xdff7);
  ApplyFilterItem(221);  // None keeps the era bits
  EXPECT_EQ(g_listFilterPrefs.nationFilter, ERA_POST_WWII);
  ApplyFilterItem(220);  // All
  EXPECT_EQ(g_listFilterPrefs.nationFilter, 0xdfff);
  ApplyFilterItem(314);  // World War II on turns Post WWII off
  // The two era bits exclude each other. Turning one on clears the other, while a second click on
  // the one that is on clears it and leaves neither, which means no filtering by era.
  EXPECT_EQ(g_listFilterPrefs.nationFilter, ALL_NATIONS | ERA_WWII);
  EXPECT_EQ(FilterItemValue(314), 1);
  EXPECT_EQ(FilterItemValue(315), 0);
  ApplyFilterItem(314);
  EXPECT_EQ(g_listFilterPrefs.nationFilter, ALL_NATIONS);
  ApplyFilterItem(308);  // Infantry
  ApplyFilterItem(310);  // Tanks replaces it
  // The kind filters work as one choice that may be empty: a click on a new kind clears the old
  // one, and a click on the current kind clears it.
  EXPECT_EQ(g_kindFilters[KIND_TANKS], 1);
  EXPECT_EQ(g_kindFilters[KIND_INFANTRY], 0);
  ApplyFilterItem(310);  // and again: none
  for (uint8_t k : g_kindFilters) EXPECT_EQ(k, 0);
  EXPECT_FALSE(ApplyFilterItem(240)) << "not a filter item";
  g_listFilterPrefs = saved;
}

TEST_F(ReferenceLists, LengthWeightAndTypeNameBoundaries) {
  struct Case {
    int value;
    const char* length;
    const char* weight;
  };
  // The values sit on the unit changes. Lengths go from cm to m at 100. By 907 kg, about one short
  // ton, the second weight is in tons, while the first changes to mt at 1000. Figures are rounded
  // to one decimal and a zero decimal is dropped, so 999 cm, or 9.99 m, prints as "10 m".
  const Case cases[] = {{99, "99 cm / 3.2 ft", "99 kg / 218.2 lb"},
                        {100, "1 m / 3.3 ft", "100 kg / 220.5 lb"},
                        {907, "9.1 m / 29.7 ft", "907 kg / 1 tn"},
                        {999, "10 m / 32.8 ft", "999 kg / 1.1 tn"},
                        {1000, "10 m / 32.8 ft", "1 mt / 1.1 tn"}};
  for (const Case& c : cases) {
    char text[128];
    FormatLength(text, c.value);
    EXPECT_STREQ(text, c.length) << c.value;
    FormatWeight(text, c.value);
    EXPECT_STREQ(text, c.weight) << c.value;
  }
  char text[256] = "x";
  // The ids just below and just above the table must leave the text untouched. Types are counted
  // from entry 1, so 1000 + g_unitTypeCount is the last valid id, and its name is added in square
  // brackets after the existing text.
  AppendUnitTypeName(1000, 1, text);
  AppendUnitTypeName(1001 + g_unitTypeCount, 1, text);
  EXPECT_STREQ(text, "x");
  AppendUnitTypeName(1000 + g_unitTypeCount, 1, text);
  EXPECT_EQ(std::string(text), "x[" + LoadTextString(1000 + g_unitTypes[g_unitTypeCount].nameIndex) + "]");
}

TEST_F(ReferenceLists, DataLinesOfAShipAnAttachmentAUavAndInfantry) {
  std::vector<std::string> rows;
  // The argument is the index, so 256 is pseudo-type 1256.
  BuildUnitDataLineTexts(256, &rows);
  EXPECT_TRUE(rows.empty()) << "the attachments have no data lines";

  rows.clear();
  BuildUnitDataLineTexts(1539 - 1000, &rows);
  // The expected text goes through FormatWeight with the table's own figure, so it follows the
  // data. For a boat the towing capacity is what appears as lift capacity.
  EXPECT_TRUE(Contains(rows, "Lift Capacity: " + [] {
    char w[128];
    FormatWeight(w, g_unitTypes[539].towCapacityKg);
    return std::string(w);
  }())) << "boats lift";
  EXPECT_TRUE(Contains(rows, "DB ID: 1539"));

  // Takes the first type with the UAV flag instead of a fixed id, and stops after that one.
  for (int id = 1001; id <= 1000 + g_unitTypeCount; ++id) {
    const UnitTypeRecord& t = g_unitTypes[id - 1000];
    if ((t.classFlags & CLASS_UAV) == 0) continue;
    rows.clear();
    BuildUnitDataLineTexts(id - 1000, &rows);
    EXPECT_TRUE(Contains(rows, "Unmanned Aerial Vehicle.")) << id;
    EXPECT_TRUE(Contains(rows, "Crew: 0")) << "a UAV has no crew";
    break;
  }
  // Dismounted infantry of exactly 100 cm show no sizes and no tow line.
  UnitTypeRecord& squad = g_unitTypes[693];  // 1693, a sniper team
  // Guards the fixed index: if entry 693 were no longer infantry, the size checks below would test
  // another rule.
  ASSERT_NE(squad.classFlags & CLASS_INFANTRY, 0);
  squad.lengthCm = 100;
  rows.clear();
  BuildUnitDataLineTexts(693, &rows);
  EXPECT_TRUE(Contains(rows, "Personnel: " + std::to_string(squad.personnelPerElement)));
  for (const std::string& r : rows) {
    EXPECT_NE(r.rfind("Length: ", 0), 0u) << r;
    EXPECT_NE(r.rfind("Tow Capacity: ", 0), 0u) << r;
  }
  squad.lengthCm = 101;
  rows.clear();
  BuildUnitDataLineTexts(693, &rows);
  // One centimetre more brings the size lines back. 1.01 m rounds to 1.0 and prints as "1 m", so
  // the text alone does not tell 101 from 100.
  EXPECT_TRUE(Contains(rows, "Length: 1 m / 3.3 ft"));
}

// A weapon of our own with six reference rows.
WeaponRecord TestWeapon(int minimum) {
  WeaponRecord w{};
  w.id = 1001;
  // Each row holds range in metres, hit chance and penetration, in ascending range. The hit values
  // rise and fall on purpose: 100 and 0 are the two that the reference window shows as "Indef".
  const RangeRow rows[6] = {{100, 80, 500}, {400, 60, 450}, {800, 100, 400},
                            {1200, 30, 350}, {2000, 20, 300}, {3000, 0, 250}};
  for (int i = 0; i < 6; ++i) w.rangeTable[i] = rows[i];
  // The range limits are squared and in map units, unlike the rows. Callers set g_metersPerUnit to
  // 10 before calling, and at that scale the 300 units below are the 3000 m of the last row.
  w.minRangeSq = MetersToSquaredUnits(minimum);
  w.maxRangeSq = 300.0 * 300.0;
  return w;
}

TEST_F(ReferenceLists, InterpolationIsTheFireLookup) {
  const int32_t savedScale = g_metersPerUnit;
  g_metersPerUnit = 10;
  const WeaponRecord w = TestWeapon(0);
  struct Case {
    int range, hit, penetration;
  };
  // The step away from the nearer row is truncated first and then added. At 30 m the hit step is
  // 70 * 20 / 300 = 4.67, so 80 + 4 = 84, and the penetration step is 11.67, so 511. At 2999 m the
  // hit is 20 - 19 = 1; truncating the final sum of 0.02 would give 0.
  const Case cases[] = {
      {100, 80, 500},  {3000, 0, 250}, {400, 60, 450},   {250, 70, 475},
      {30, 84, 511},   // below the first row: the line through rows 0 and 1 goes on
      {-400, 113, 583},
      {3500, 0, 0},    // beyond the last row
      {2999, 1, 251},  // 20 - 19.98 and 300 - 49.95 truncate toward zero
  };
  for (const Case& c : cases) {
    EXPECT_EQ(InterpolateHitChance(&w, c.range), c.hit) << c.range;
    EXPECT_EQ(InterpolatePenetration(&w, c.range), c.penetration) << c.range;
    // The fire lookup takes a squared distance in units, which would lose the sign of -400, so
    // negative ranges are left out. The others must be whole units of 10 m: 250 m becomes 25 units
    // and is passed as 625.
    if (c.range >= 0 && c.range % 10 == 0) {
      const double units = c.range / 10.0;
      EXPECT_EQ(InterpolatePenetration(&w, c.range), PenetrationAtRange(&w, units * units))
          << "the fire arithmetic's own lookup at " << c.range;
    }
  }
  // Two rows at one range: a range below them takes the later row, never a division by zero.
  WeaponRecord same = w;
  same.rangeTable[1] = {100, 40, 200};
  EXPECT_EQ(InterpolateHitChance(&same, 50), 40);
  EXPECT_EQ(InterpolatePenetration(&same, 50), 200);
  g_metersPerUnit = savedScale;
}

// The same weapon is shown in two views. The normal one lists the weapon's own rows and ignores
// the 250 m minimum, hence 80% at 100 m. The STANAG one uses six fixed ranges and interpolates
// between the rows.
TEST_F(ReferenceLists, StanagViewHonoursTheMinimumRangeForHitsOnly) {
  const int32_t savedScale = g_metersPerUnit;
  g_metersPerUnit = 10;
  const WeaponRecord w = TestWeapon(250);
  const WeaponReferenceCells normal = BuildWeaponReferenceCells(w, 0);
  EXPECT_EQ(normal.range[0], "100m");
  EXPECT_EQ(normal.hit[0], "80%");
  EXPECT_EQ(normal.hit[2], "Indef") << "a row of 100";
  EXPECT_EQ(normal.hit[5], "Indef") << "a row of 0";
  EXPECT_EQ(normal.penetration[3], "350mm");
  const WeaponReferenceCells stanag = BuildWeaponReferenceCells(w, 1);
  const char* ranges[6] = {"0m", "30m", "200m", "500m", "2000m", "3000m"};
  // At 500 m the hit lies a quarter of the way from 60 at 400 m to 100 at 800 m, which is 70.
  // Columns 2 and 5 read "Indef" in both views, even though 200 m is inside the minimum range.
  const char* hits[6] = {"0%", "0%", "Indef", "70%", "20%", "Indef"};
  // At 0 m the first row's 500 is shown as it stands; carrying the line on to 0 would give 516. At
  // 30 m the line is carried on, to 511.
  const char* penetrations[6] = {"500mm", "511mm", "484mm", "438mm", "300mm", "250mm"};
  for (int c = 0; c < 6; ++c) {
    EXPECT_EQ(stanag.range[c], ranges[c]) << c;
    EXPECT_EQ(stanag.hit[c], hits[c]) << c << ": inside the minimum range hits are 0";
    EXPECT_EQ(stanag.penetration[c], penetrations[c]) << c << ": penetration has no minimum";
  }
  g_metersPerUnit = savedScale;
}

TEST(PhotoList, ParsesCountNumbersAndCaptions) {
  std::vector<PhotoEntry> entries;
  // The text is a count, then a number line and a caption line for each photo. Both line endings
  // are accepted, and the last caption may end with the text instead of a line break.
  ASSERT_TRUE(ParsePhotoList("2\r\n1001\r\nUS Tank\r\n3005\nOP Gun", &entries));
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].photoNumber, 1001);
  EXPECT_STREQ(entries[0].caption, "US Tank") << "the carriage return is dropped";
  EXPECT_EQ(entries[1].photoNumber, 3005);
  EXPECT_STREQ(entries[1].caption, "OP Gun");
  ASSERT_TRUE(ParsePhotoList("1\n7\n" + std::string(80, 'c') + "\nlater lines are not read", &entries));
  EXPECT_EQ(std::strlen(entries[0].caption), 63u) << "a long caption is cut to 63";
  const struct {
    const char* what;
    std::string bytes;
  } refused[] = {
      {"empty", ""},
      {"count 0", "0\n1\nA\n"},
      {"negative count", "-3\n1\nA\n"},
      {"short file", "3\n1\nA\n2\nB\n"},
      {"caption missing", "1\n1001\n"},
      {"a count larger than the file could hold", "2147483647\n1\nA\n"},
  };
  for (const auto& c : refused) {
    // The list starts with one entry, so finding it empty proves that a refusal clears the
    // caller's list and does not merely leave it alone.
    entries.assign(1, PhotoEntry{});
    EXPECT_FALSE(ParsePhotoList(c.bytes, &entries)) << c.what;
    EXPECT_TRUE(entries.empty()) << c.what;
  }
}

// The box is 15 pixels high and keeps 5 pixels from the picture. With 465 - 445 = 20 left it
// starts at 445 + 5 = 450. With 19 left it moves inside the picture, from 446 - 20 = 426 to 446 -
// 5 = 441.
TEST(PhotoList, CaptionGoesBelowOrOverThePictureAtThe20PixelEdge) {
  const ShortRect area{25, 272, 465, 676};  // top, left, bottom, right
  ShortRect picture{25, 272, 445, 672};     // 20 pixels remain below
  ShortRect box = PhotoCaptionBox(picture, area);
  EXPECT_EQ(box.top, 450);
  EXPECT_EQ(box.bottom, 465);
  EXPECT_EQ(box.left, 277);
  picture.bottom = 446;  // 19 remain: over the picture's bottom edge
  box = PhotoCaptionBox(picture, area);
  EXPECT_EQ(box.top, 426);
  EXPECT_EQ(box.bottom, 441);
}

// Starts each test as the Blue player without an umpire seat. Only these two globals are saved
// here; a test that changes the game mode or the pin must reset them itself.
class UnitInformation : public ReferenceLists {
 protected:
  void SetUp() override {
    ReferenceLists::SetUp();
    savedOrdering_ = g_orderingForce;
    savedUmpire_ = g_umpireSeat;
    g_orderingForce = FORCE_BLUE;
    g_umpireSeat = 0;
  }
  void TearDown() override {
    g_orderingForce = savedOrdering_;
    g_umpireSeat = savedUmpire_;
    ReferenceLists::TearDown();
  }
  int16_t savedOrdering_ = 0, savedUmpire_ = 0;
};

TEST_F(UnitInformation, WhoMaySeeTheDetails) {
  UnitRecord* u = Place(FORCE_RED, 1001, 2);
  struct Case {
    int16_t ordering;
    int16_t mode;
    int16_t umpire;
    uint8_t pin;
    bool restricted;
  };
  // The unit is Red. Its own side sees the details in solitaire play, and the other side sees them
  // only in a network game, from the umpire seat or with the observer pin. Another pin, such as 3,
  // gives no such right.
  const Case cases[] = {
      {FORCE_RED, MODE_SOLITAIRE, 0, 0, false},
      {FORCE_BLUE, MODE_SOLITAIRE, 0, 0, true},
      {FORCE_BLUE, MODE_SOLITAIRE, 1, 0, true},  // an umpire seat counts only in a network game
      {FORCE_BLUE, MODE_NETWORK, 1, 0, false},
      {FORCE_BLUE, MODE_NETWORK, 0, PIN_OBSERVER_SEAT, false},
      {FORCE_BLUE, MODE_NETWORK, 0, 3, true},
  };
  for (const Case& c : cases) {
    g_orderingForce = c.ordering;
    g_gameMode = c.mode;
    g_umpireSeat = c.umpire;
    g_ownPin = c.pin;
    EXPECT_EQ(UnitInfoRestricted(u), c.restricted)
        << c.ordering << " " << c.mode << " " << c.umpire << " " << int(c.pin);
  }
  g_gameMode = 0;
  g_ownPin = 0;
  g_orderingForce = 0;
  u->force = 0;
  // Both forces are 0 at this point, so equal forces alone do not open the details; the force must
  // also be a real one.
  EXPECT_TRUE(UnitInfoRestricted(u)) << "a unit of no force";
}

TEST_F(UnitInformation, TheOtherSideSeesNoDamagePassengersOrTroopsOnBoard) {
  UnitRecord* carrier = Place(FORCE_BLUE, 1002, 1);
  UnitRecord* squad = Place(FORCE_BLUE, 1344, 2);
  // Loading is recorded on both units: the squad points to its carrier, and the carrier has its
  // carrying bit set.
  squad->carrier = carrier;
  carrier->carryState |= CARRY_CARRYING;
  carrier->load = 9;
  carrier->suppression = 3;
  carrier->flags2 |= FLAGS2_IMMOBILIZED;
  std::vector<std::string> own, other;
  // The third argument is the restriction, so the same carrier is described once in full and once
  // as the other side sees it.
  BuildUnitInfoLines(carrier, 1, 0, &own);
  BuildUnitInfoLines(carrier, 1, 1, &other);
  // The "2x" is the squad's element count, the last argument of Place above.
  const std::string passengers = "2x" + LoadTextString(1000 + squad->nameIndex);
  EXPECT_TRUE(Contains(own, "Immobilized "));
  EXPECT_TRUE(Contains(own, "Suppressed "));
  EXPECT_TRUE(Contains(own, "Troops Onboard: 9"));
  EXPECT_TRUE(Contains(own, passengers));
  // "No Damage" is in this list too: the restricted view must not deny the damage either, it says
  // nothing about it.
  for (const std::string& line : {std::string("Immobilized "), std::string("Suppressed "),
                                  std::string("Troops Onboard: 9"), std::string("No Damage"),
                                  passengers}) {
    EXPECT_FALSE(Contains(other, line)) << line;
  }
  EXPECT_TRUE(Contains(other, "Troop Capacity: " + std::to_string(carrier->capacity)));
}

TEST_F(UnitInformation, TerrainNamesAndWaterInsideABridge) {
  std::vector<TerrainCell> grid;
  const int savedCell = g_cellSize, savedColumns = g_mapColumns, savedRows = g_mapRows;
  g_cellSize = 10;
  g_mapColumns = 4;
  g_mapRows = 1;
  ASSERT_EQ(MakeTerrainGrid(4, 1, &grid), 0);
  AdoptTerrainGrid(&grid);
  // Puts a terrain class number into the movement cost bits of a cell, to be combined with the
  // woods or town flag.
  auto cls = [](int c) { return TerrainCell(c << CELL_MOVE_COST_SHIFT); };
  const TerrainCell cells[4] = {TerrainCell(CELL_WOODS | cls(3)), TerrainCell(CELL_TOWN | cls(2)),
                                cls(6), cls(5)};
  for (int c = 0; c < 4; ++c) g_terrainGrid[c] = cells[c];
  // Points are given vertical first, so with cells of 10 the second number picks the column: 5,
  // 15, 25 and 35 are cells 0 to 3. Class 3 with woods reads "Woods and Rough", while class 5
  // reads "Rough" without a flag.
  EXPECT_EQ(TerrainNameAt({5, 5}), "Woods and Rough");
  EXPECT_EQ(TerrainNameAt({5, 15}), "Town");
  EXPECT_EQ(TerrainNameAt({5, 25}), "Water");
  EXPECT_EQ(TerrainNameAt({5, 35}), "Rough");
  BridgeRecord bridge{};
  // Top, left, bottom, right: exactly the water cell in column 2, so the same point now gains the
  // bridge.
  bridge.rect = ShortRect{0, 20, 10, 30};
  g_bridges = &bridge;
  EXPECT_EQ(TerrainNameAt({5, 25}), "Water/Bridge");
  // The bridge is a local variable, so the global pointer must be cleared before the test returns.
  g_bridges = nullptr;
  DisposeTerrainGrid();
  g_cellSize = savedCell;
  g_mapColumns = savedColumns;
  g_mapRows = savedRows;
}

TEST_F(UnitInformation, HelicoptersShowAltitudeAndShipsNoTowLines) {
  int heli = 0;
  // The search ends at the first helicopter in the table, and the assertion below stops the test
  // if there is none.
  for (int id = 1001; id <= 1000 + g_unitTypeCount && heli == 0; ++id) {
    if ((g_unitTypes[id - 1000].classFlags & CLASS_HELICOPTER) != 0) heli = id;
  }
  ASSERT_NE(heli, 0);
  UnitRecord* h = Place(FORCE_BLUE, heli, 1);
  h->altitude = ALTITUDE_LANDED;
  std::vector<std::string> rows;
  BuildUnitInfoLines(h, 1, 0, &rows);
  EXPECT_TRUE(Contains(rows, "Altitude: Landed"));
  UnitRecord* ship = Place(FORCE_BLUE, 1540, 1);
  rows.clear();
  BuildUnitInfoLines(ship, 1, 0, &rows);
  EXPECT_FALSE(Contains(rows, "Lift Capacity: "));
  EXPECT_FALSE(Contains(rows, "Tow Capacity: "));
  UnitRecord* squad = Place(FORCE_BLUE, 1344, 1);
  rows.clear();
  BuildUnitInfoLines(squad, 1, 0, &rows);
  // The prefix is tested instead of a whole row, so an altitude line with any value would be
  // caught.
  for (const std::string& r : rows) EXPECT_NE(r.rfind("Altitude: ", 0), 0u) << r;
}

}  // namespace
