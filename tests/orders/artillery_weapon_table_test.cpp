// The shipped artillery weapon data: every 'AWPN' resource as a battery loads it, its names
// included, against the table the game is balanced on.
#include <gtest/gtest.h>

#include <string>

#include "gamedata/artillery_weapon_data.h"
#include "gamedata/game_fixture.h"
#include "gamedata/support_records.h"
#include "toolbox/texts.h"

namespace {

// One expected weapon: its key, the two texts a battery loaded with that key must show, and its
// numbers. Resource word w sits at words[w - 2], so word 2 is words[0] and word 33 is words[31];
// the loops in the test rely on that shift.
struct AwpnRow {
  int key;
  // The battery's name, which can differ from the weapon's: key 1011 is "MRL Bn 220mm" here and
  // "MRL 220mm" in the next field, and key 1014 shares that weapon name under another battery
  // name.
  const char* name;
  const char* weapon;
  int words[32];  // resource words 2..33
};

// Keys run from 1001 to 1028, each used once, because the test finds a row's name numbers at key -
// 1001. Equal names do not make equal weapons: 1004 and 1010 are both "Mortar 120mm" and share
// text number 256, yet several of their words differ, the last one being 2119 against 1516.
const AwpnRow kRows[] = {
    {1001, "Rocket Pod", "Rocket Pod", {0, 0, 1, 0, 0, 225, 1, 225, 0, 0, 1, 2, 4, 6, 0, 0, 0, 29563, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 2119}},
    {1002, "Howitzer 155mm", "Howitzer 155mm", {1, 1, 1, 1, 0, 450, 6, 75, 3, 28200, 1, 2, 4, 6, 25116, 300, 420, 19000, 60, 120, 60, 90, 30, 60, 30, 60, 0, 5, 10, 3, 0, 2119}},
    {1003, "Mortar 81mm", "Mortar 81mm", {1, 0, 1, 1, 0, 289, 6, 48, 3, 28205, 1, 1, 4, 6, 25116, 180, 240, 19000, 60, 120, 60, 90, 30, 60, 30, 60, 0, 0, 10, 3, 0, 2119}},
    {1004, "Mortar 120mm", "Mortar 120mm", {1, 0, 1, 1, 0, 450, 6, 75, 3, 28203, 1, 1, 4, 6, 25116, 180, 240, 19000, 60, 120, 60, 90, 30, 60, 30, 60, 0, 0, 10, 3, 0, 2119}},
    {1005, "Mortar 4.2 inch", "Mortar 4.2 inch", {1, 0, 1, 1, 0, 400, 6, 67, 3, 28207, 1, 1, 4, 6, 25116, 180, 240, 19000, 60, 120, 60, 90, 30, 60, 30, 60, 0, 0, 10, 3, 0, 2119}},
    {1006, "Howitzer 152mm", "Howitzer 152mm", {1, 1, 1, 1, 0, 450, 6, 75, 3, 28201, 1, 2, 4, 6, 25116, 300, 420, 19000, 120, 180, 60, 120, 30, 60, 30, 60, 0, 5, 10, 3, 0, 1516}},
    {1007, "Howitzer 105mm", "Howitzer 105mm", {1, 1, 1, 1, 0, 400, 6, 67, 3, 28204, 1, 2, 4, 6, 25116, 300, 420, 19000, 60, 120, 60, 90, 30, 60, 30, 60, 0, 5, 10, 3, 0, 2119}},
    {1008, "Howitzer 155mm M777", "Howitzer 155mm M777", {1, 1, 1, 1, 0, 450, 6, 75, 3, 28200, 1, 2, 4, 6, 25116, 300, 420, 19000, 60, 120, 60, 90, 30, 60, 30, 60, 0, 5, 10, 3, 0, 2119}},
    {1009, "Mortar 60mm", "Mortar 60mm", {1, 0, 1, 1, 0, 289, 6, 48, 3, 28206, 1, 1, 4, 6, 25116, 120, 180, 19000, 60, 120, 60, 90, 30, 60, 30, 60, 0, 0, 10, 3, 0, 2119}},
    {1010, "Mortar 120mm", "Mortar 120mm", {1, 0, 1, 1, 0, 450, 6, 75, 3, 28203, 1, 1, 4, 6, 25116, 180, 240, 19000, 120, 180, 60, 120, 30, 60, 30, 60, 0, 0, 10, 3, 0, 1516}},
    {1011, "MRL Bn 220mm", "MRL 220mm", {0, 1, 1, 1, 0, 9000, 18, 500, 16, 28208, 2, 3, 3, 4, 3231, 300, 420, 24612, 180, 270, 120, 180, 60, 120, 480, 480, 0, 4, 5, 2, 0, 1516}},
    {1012, "MLRS Bn 227mm", "MLRS 227mm", {0, 1, 0, 0, 0, 10800, 27, 400, 12, 10690, 2, 3, 3, 4, 3231, 300, 420, 24612, 120, 180, 120, 180, 60, 120, 300, 300, 0, 4, 0, 0, 0, 2119}},
    {1013, "XHIMARS Btry 227mm", "Rocket 227mm XHIMARS", {0, 1, 0, 0, 0, 1800, 9, 200, 6, 10690, 2, 3, 3, 4, 25116, 300, 420, 24612, 120, 180, 120, 180, 60, 120, 300, 300, 0, 4, 0, 0, 0, 2119}},
    {1014, "MRL Btry 220mm", "MRL 220mm", {0, 1, 1, 1, 0, 3000, 6, 500, 16, 28208, 2, 3, 3, 4, 3231, 300, 420, 24612, 180, 270, 120, 180, 60, 120, 480, 480, 0, 4, 5, 2, 0, 1516}},
    {1015, "Howitzer 122mm", "Howitzer 122mm", {1, 1, 1, 1, 0, 450, 6, 75, 3, 28202, 1, 2, 4, 6, 25116, 300, 420, 19000, 120, 180, 60, 120, 30, 60, 30, 60, 0, 5, 10, 3, 0, 1516}},
    {1016, "MRL Bn 122mm", "MRL 122mm", {1, 0, 1, 1, 0, 5400, 18, 300, 40, 10689, 2, 3, 3, 4, 3231, 300, 420, 24612, 180, 270, 120, 180, 60, 120, 480, 480, 0, 0, 5, 2, 0, 1516}},
    {1017, "MRL Btry 122mm", "MRL 122mm", {1, 0, 1, 1, 0, 1800, 6, 300, 40, 10689, 2, 3, 3, 4, 25116, 300, 420, 24612, 180, 270, 120, 180, 60, 120, 480, 480, 0, 0, 5, 2, 0, 1516}},
    {1018, "MRL Btry 300mm", "MRL 300mm", {0, 1, 1, 1, 0, 4800, 6, 800, 12, 28209, 2, 3, 3, 4, 3231, 300, 420, 24612, 180, 270, 120, 180, 60, 120, 480, 480, 0, 4, 0, 0, 0, 1516}},
    {1019, "300mm MRL Bn", "MRL 300mm", {0, 1, 1, 1, 0, 14400, 18, 800, 12, 28209, 2, 3, 3, 4, 3231, 300, 420, 24612, 180, 270, 120, 180, 60, 120, 480, 480, 0, 4, 0, 0, 0, 1516}},
    {1020, "MLRS Btry 227mm", "MLRS 227mm", {0, 1, 0, 0, 0, 3600, 9, 400, 12, 10690, 2, 3, 3, 4, 3231, 300, 420, 24612, 120, 180, 120, 180, 60, 120, 300, 300, 0, 4, 0, 0, 0, 2119}},
    {1021, "Mortar 82mm", "Mortar 82mm", {1, 0, 1, 1, 0, 289, 6, 48, 3, 28210, 1, 1, 4, 6, 25116, 180, 240, 19000, 60, 120, 60, 90, 30, 60, 30, 60, 0, 0, 10, 3, 0, 1516}},
    {1022, "Howitzer WW2 Light", "Howitzer WW2 Light", {1, 0, 1, 1, 0, 289, 6, 48, 3, 28211, 1, 2, 4, 6, 25116, 300, 420, 19000, 120, 240, 120, 180, 60, 120, 30, 60, 0, 0, 10, 3, 0, 2424}},
    {1023, "Howitzer WW2 Medium", "Howitzer WW2 Medium", {1, 0, 1, 1, 0, 400, 6, 67, 3, 28212, 1, 2, 4, 6, 25116, 300, 420, 19000, 120, 240, 120, 180, 60, 120, 30, 60, 0, 0, 10, 3, 0, 2424}},
    {1024, "Howitzer WW2 Heavy", "Howitzer WW2 Heavy", {1, 0, 1, 1, 0, 450, 6, 75, 3, 28213, 1, 2, 4, 6, 25116, 300, 420, 19000, 120, 240, 120, 180, 60, 120, 30, 60, 0, 0, 10, 3, 0, 2424}},
    {1025, "Mortar WW2 Light", "Mortar WW2 Light", {1, 0, 1, 1, 0, 289, 6, 48, 3, 28214, 1, 1, 4, 6, 25116, 120, 180, 19000, 60, 120, 60, 90, 30, 60, 30, 60, 0, 0, 10, 3, 0, 2424}},
    {1026, "Mortar WW2 Medium", "Mortar WW2 Medium", {1, 0, 1, 1, 0, 289, 6, 48, 3, 28215, 1, 1, 4, 6, 25116, 180, 240, 19000, 60, 120, 60, 90, 30, 60, 30, 60, 0, 0, 10, 3, 0, 2424}},
    {1027, "Mortar WW2 Heavy", "Mortar WW2 Heavy", {1, 0, 1, 1, 0, 450, 6, 75, 3, 28216, 1, 1, 4, 6, 25116, 180, 240, 19000, 120, 180, 60, 120, 30, 60, 30, 60, 0, 0, 10, 3, 0, 2424}},
    {1028, "Howitzer 8 inch", "Howitzer 8 inch", {1, 1, 1, 0, 0, 600, 6, 100, 3, 28213, 1, 2, 4, 6, 25116, 300, 420, 19000, 60, 120, 60, 90, 30, 60, 30, 60, 0, 5, 10, 0, 0, 2119}},
};

// The text numbers of each key's two names: a battery keeps them in its record, and saved games
// hold the record as it is, so the number of a name never moves when the catalogue changes.
const int kNameNumbers[][2] = {
    {253, 253}, {254, 254}, {255, 255}, {256, 256}, {257, 257}, {258, 258}, {259, 259},
    {260, 260}, {261, 261}, {256, 256}, {262, 153}, {263, 264}, {265, 266}, {267, 153},
    {268, 268}, {269, 152}, {270, 152}, {271, 272}, {273, 272}, {274, 264}, {275, 275},
    {276, 276}, {277, 277}, {278, 278}, {279, 279}, {280, 280}, {281, 281}, {282, 282}};

using ArtilleryWeaponTable = GameFixture;

// Loads each key into an empty record and compares what the loader wrote there and in the summary
// with the row. The value checks are EXPECTs that print the key or word, so one run reports each
// mismatch instead of stopping at the first.
TEST_F(ArtilleryWeaponTable, EveryKeyLoadsAsShipped) {
  // Both counts are fatal checks made before the loop, since kNameNumbers is indexed by key
  // without a bounds check: the last key, 1028, reads entry 27. A new weapon needs a row, a pair
  // of name numbers and both counts raised.
  ASSERT_EQ(sizeof kRows / sizeof kRows[0], 28u);
  ASSERT_EQ(sizeof kNameNumbers / sizeof kNameNumbers[0], 28u);
  for (const AwpnRow& row : kRows) {
    // Zeroed afresh for each row, so a field the loader failed to set cannot pass on a value left
    // by the previous key.
    ArtilleryRecord r{};
    // The key is the one input set before the load; the whole range fits in 16 bits.
    r.weaponKey = std::int16_t(row.key);
    ArtilleryTypeSummary summary{};
    LoadArtilleryWeaponData(&r, &summary);
    // Key 1011 reads entry 10, the pair 262 and 153: battery name first, weapon name second.
    EXPECT_EQ(r.batteryNameIndex, kNameNumbers[row.key - 1001][0]) << row.key;
    EXPECT_EQ(r.nameIndex, kNameNumbers[row.key - 1001][1]) << row.key;
    // A name number is an offset from text 4000, so for key 1011 text 4262 must read "MRL Bn
    // 220mm" and text 4153 "MRL 220mm". Checking number and text separately catches both a moved
    // number and a changed text.
    EXPECT_EQ(LoadTextString(4000 + r.batteryNameIndex), row.name) << row.key;
    EXPECT_EQ(LoadTextString(4000 + r.nameIndex), row.weapon) << row.key;
    // Word 2 has a field of its own, so weaponData starts at word 3.
    EXPECT_EQ(r.adjusts, row.words[0]) << row.key << " word 2";
    // Words 3 to 27 fill weaponData[0] to weaponData[24]. For key 1002, word 7 is words[5], 450,
    // and must be in weaponData[4].
    for (int w = 3; w <= 27; ++w) {
      EXPECT_EQ(r.weaponData[w - 3], row.words[w - 2]) << row.key << " word " << w;
    }
    EXPECT_EQ(summary.words[1], row.key);
    // The summary carries the battery's name number, not the weapon's: 262 for key 1011, not 153.
    EXPECT_EQ(summary.words[2], r.batteryNameIndex);
    // The last six words are checked in the summary, after the key and name number, at words[3] to
    // words[8]. For key 1002 these are 0, 5, 10, 3, 0 and 2119.
    for (int w = 28; w <= 33; ++w) {
      EXPECT_EQ(summary.words[3 + w - 28], row.words[w - 2]) << row.key << " word " << w;
    }
  }
}

}  // namespace
