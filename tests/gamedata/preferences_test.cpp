// Preference files: names, round trip, damaged and out-of-range files, the per-game items and
// the passwords that never reach the disk; the visibility caps at a scale; the OPFOR preference
// rules on units.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "game_fixture.h"
#include "gamedata/le_bytes.h"
#include "gamedata/map_scale.h"
#include "gamedata/opfor_prefs.h"
#include "gamedata/preferences.h"
#include "gamedata/situation_header.h"
#include "gamedata/window_positions.h"
#include "platform/files.h"
#include "toolbox/ui/sounds.h"

namespace fs = std::filesystem;

namespace {

// Gives each test a directory of its own, named by process id so that test programs running at the
// same time do not share files. The program path points into it, and the preference files are then
// written to and read from that directory, where First() and Second() look for them.
class PreferencesFiles : public testing::Test {
 protected:
  // The preference globals last for the whole process, so they are put back to defaults here and
  // no test depends on what ran before it. remove_all comes first because an earlier run with the
  // same process id may have ended without reaching TearDown.
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("korvan_prefs_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    // The path names a program file inside root_ that is never created; what the tests rely on is
    // its directory.
    pf::SetProgramPath(pf::GamePath((root_ / "korvan4").string()));
    g_programVersion = 406;
    g_prefs = PrefsRecord{};
    g_listFilterPrefs = ListFilterPrefs{};
    g_perGamePrefs = DefaultPerGamePrefs();
  }
  // g_language and g_clickSoundOnly are restored as well as the records, because
  // DamagedFilesResetBothAndRewrite sets them directly and tests outside this fixture share them.
  void TearDown() override {
    pf::SetProgramPath("");
    fs::remove_all(root_);
    g_prefs = PrefsRecord{};
    g_listFilterPrefs = ListFilterPrefs{};
    g_language = 1;
    g_clickSoundOnly = 0;
  }

  // Both names are spelled out for version 406, the value SetUp gives g_programVersion. A test
  // that changes the version has to build its own path, as AnotherVersionsFilesAreNotRead does for
  // 407.
  fs::path First() const { return root_ / "zKorvan Prefs 406QX.kprf"; }
  fs::path Second() const { return root_ / "zKorvan PrefsB 406QX.kprf"; }

  // A missing file gives an empty vector and no error, so check the size before indexing the
  // result when the file might not be there.
  static std::vector<uint8_t> Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Replaces the whole file. The temporary stream is closed at the end of the statement, so the
  // bytes are in place before a following ReadPreferences opens the file.
  static void Put(const fs::path& p, const std::vector<uint8_t>& bytes) {
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }

  fs::path root_;
};

TEST_F(PreferencesFiles, NamesCarryTheProgramVersion) {
  char name[64];
  PrefsFileName(1, name, sizeof name);
  EXPECT_STREQ(name, "zKorvan Prefs 406QX.kprf");
  PrefsFileName(2, name, sizeof name);
  EXPECT_STREQ(name, "zKorvan PrefsB 406QX.kprf");
}

// Sets fields to recognisable values, encodes them and looks for them at fixed offsets. The
// per-game items share the image but come from the second argument: 1500 at offset 22 is from
// `game`, and the 1 at offset 8 is its untouched default.
TEST_F(PreferencesFiles, RecordFieldsSitAtTheirOffsets) {
  PrefsRecord p;
  p.startupScreens = 0x0102;
  p.language = 2;
  p.symbolSizeMode = 4;
  p.situationMapPos = {300, 400};
  p.oobWindowPos[8] = {7, 9};
  p.netAddress[3] = 77;
  p.forcePreference = 5;
  p.colourVariant[8] = 2;
  std::strcpy(p.callSign, "Hawk");
  PerGamePrefs game = DefaultPerGamePrefs();
  game.maxThermalVisibility = 1500;
  uint8_t image[PREFS_RECORD_SIZE];
  EncodePrefsRecord(p, game, image);
  EXPECT_EQ(GetI16(image + 0), 0x0102);
  EXPECT_EQ(GetI16(image + 8), 1);  // opforTankThermal
  EXPECT_EQ(GetI16(image + 22), 1500);
  EXPECT_EQ(GetI16(image + 26), 2);
  EXPECT_EQ(GetI16(image + 32), 4);
  EXPECT_EQ(GetI16(image + 56), 300);  // situationMapPos v, then h
  EXPECT_EQ(GetI16(image + 58), 400);
  // Window positions start at 72 and take 4 bytes each, v before h, so slot 8 begins at 72 + 4 * 8
  // = 104 and its h is at 106.
  EXPECT_EQ(GetI16(image + 72 + 32), 7);
  EXPECT_EQ(image[111], 77);
  EXPECT_EQ(image[113], 5);
  // Colour variants start at 116 with one byte per force, so force 8 is at 124.
  EXPECT_EQ(image[124], 2);
  EXPECT_STREQ(reinterpret_cast<const char*>(image + 164), "Hawk");

  PrefsRecord back;
  // Zeroed instead of filled with defaults, so the 1500 checked below can only have been decoded
  // from the image.
  PerGamePrefs backGame{};
  DecodePrefsRecord(image, &back, &backGame);
  EXPECT_EQ(back.situationMapPos.h, 400);
  EXPECT_EQ(back.oobWindowPos[8].h, 9);
  EXPECT_EQ(backGame.maxThermalVisibility, 1500);
  EXPECT_STREQ(back.callSign, "Hawk");
}

// Changes both lasting and per-game values, writes, checks the raw bytes, then reads back. The
// per-game changes must not reach the file: 900 is stored as 4000 at offset 20, the tank thermal 0
// as 1 at offset 8, and the report item 1 as 0 at offset 24.
TEST_F(PreferencesFiles, RoundTripKeepsThePermanentPartOnly) {
  g_prefs.startupScreens = 0;
  g_prefs.gridOption = 2;
  g_prefs.showScrollBars = 0;
  g_prefs.dialogWindowPos = {120, 130};
  g_prefs.oobWindowPos[0] = {11, 12};
  std::strcpy(g_prefs.callSign, "Kestrel");
  g_listFilterPrefs.nationFilter = 0x0005;
  std::strcpy(g_enteredPasswords[3], "secret");
  g_perGamePrefs.maxNormalVisibility = 900;
  g_perGamePrefs.opforTankThermal = 0;
  g_perGamePrefs.noEnemyOobReports = 1;
  WritePreferences();

  // The file holds the per-game items at their defaults and no password.
  std::vector<uint8_t> first = Bytes(First());
  std::vector<uint8_t> second = Bytes(Second());
  // The sizes are asserted because the checks below index into both vectors; a missing file would
  // give an empty one.
  ASSERT_EQ(first.size(), PREFS_RECORD_SIZE);
  ASSERT_EQ(second.size(), LIST_FILTER_PREFS_SIZE);
  EXPECT_EQ(GetI16(first.data() + 20), 4000);
  EXPECT_EQ(GetI16(first.data() + 8), 1);
  EXPECT_EQ(GetI16(first.data() + 24), 0);
  // Password slots begin at offset 48 and take 16 bytes each, so the "secret" entered in slot 3
  // would show up at 48 + 16 * 3 = 96.
  for (size_t i = 48; i < LIST_FILTER_PREFS_SIZE; ++i) EXPECT_EQ(second[i], 0) << i;
  EXPECT_FALSE(fs::exists(root_ / "zKorvan Prefs 406QX.kprf.tmp"));

  // Both records go back to defaults before the read, so the changed values found afterwards must
  // have come from the files. g_perGamePrefs is not reset here: its return from 900 to 4000 is the
  // work of the write or the read.
  g_prefs = PrefsRecord{};
  g_listFilterPrefs = ListFilterPrefs{};
  ReadPreferences();
  EXPECT_EQ(g_prefs.startupScreens, 0);
  EXPECT_EQ(g_prefs.gridOption, 2);
  EXPECT_EQ(g_prefs.showScrollBars, 0);
  EXPECT_EQ(g_prefs.dialogWindowPos.h, 130);
  EXPECT_EQ(g_prefs.oobWindowPos[0].v, 11);
  EXPECT_STREQ(g_prefs.callSign, "Kestrel");
  EXPECT_EQ(g_listFilterPrefs.nationFilter, 0x0005);
  EXPECT_STREQ(g_enteredPasswords[3], "");
  EXPECT_EQ(g_perGamePrefs.maxNormalVisibility, 4000);
}

// Plants a password in the file itself, since WritePreferences does not put one there. Editing a
// file that was just written keeps its length right; a short file would be reset as damaged and
// would prove nothing about passwords.
TEST_F(PreferencesFiles, PasswordsInAFileAreEmptiedWhenRead) {
  WritePreferences();
  std::vector<uint8_t> second = Bytes(Second());
  // Slot 2 starts at 48 + 16 * 2 = 80. The 7 bytes are the six letters and their terminator.
  std::memcpy(second.data() + 48 + 16 * 2, "hunter", 7);
  Put(Second(), second);
  ReadPreferences();
  EXPECT_STREQ(g_enteredPasswords[2], "");
}

// A missing or short file of either kind resets both records and rewrites both files.
TEST_F(PreferencesFiles, DamagedFilesResetBothAndRewrite) {
  struct Case {
    const char* what;
    bool dropFirst, dropSecond, shortFirst, shortSecond;
  } cases[] = {
      {"no first file", true, false, false, false},
      {"no second file", false, true, false, false},
      {"short first file", false, false, true, false},
      {"short second file", false, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from values that differ from the defaults and saves them, so finding
    // defaults after the read proves that a reset took place. Without this the second case would
    // start from what the first left behind.
    g_prefs = PrefsRecord{};
    g_prefs.startupScreens = 0;
    g_prefs.language = 2;
    g_listFilterPrefs.nationFilter = 3;
    WritePreferences();
    if (c.dropFirst) fs::remove(First());
    if (c.dropSecond) fs::remove(Second());
    if (c.shortFirst) fs::resize_file(First(), 100);
    // 191 bytes is one short of the full record, so the length check has to demand the whole size
    // and not merely most of it.
    if (c.shortSecond) fs::resize_file(Second(), 191);
    // These two live outside the preference record. Setting them away from 1 and 0 shows that the
    // reset carries through to them too.
    g_language = 2;
    g_clickSoundOnly = 1;
    ReadPreferences();
    EXPECT_EQ(g_prefs.startupScreens, 1);
    EXPECT_EQ(g_prefs.language, 1);
    EXPECT_EQ(g_language, 1);
    EXPECT_EQ(g_clickSoundOnly, 0);
    EXPECT_EQ(g_listFilterPrefs.nationFilter, 0xdfff);
    EXPECT_EQ(fs::file_size(First()), PREFS_RECORD_SIZE);
    EXPECT_EQ(fs::file_size(Second()), LIST_FILTER_PREFS_SIZE);
    // The file was saved with 0 in its first word, so a 1 here means defaults were written over
    // it. In the cases where only the second file is damaged, this shows that an intact first file
    // is replaced as well.
    EXPECT_EQ(GetI16(Bytes(First()).data()), 1);
  }
}

// The version is part of the file name, so raising it to 407 makes the read look for files that do
// not exist. It then falls back to defaults and writes a set under the new name.
TEST_F(PreferencesFiles, AnotherVersionsFilesAreNotRead) {
  g_prefs.startupScreens = 0;
  WritePreferences();
  g_programVersion = 407;
  ReadPreferences();
  EXPECT_EQ(g_prefs.startupScreens, 1);
  EXPECT_TRUE(fs::exists(root_ / "zKorvan Prefs 407QX.kprf"));
}

TEST_F(PreferencesFiles, OutOfRangeFieldsAreCorrectedWhenRead) {
  // The rows pair bad values with legal ones that must survive: symbol size mode 0 and 5 both
  // become 2 while 4 is kept, and language 3 becomes 1 while 2 is kept. The member pointer lets
  // one loop check whichever field a row names.
  struct Case {
    size_t offset;
    int16_t stored;
    int16_t PrefsRecord::*field;
    int16_t expected;
  } words[] = {
      {30, 5, &PrefsRecord::symbolStyle, 1},    {30, 0, &PrefsRecord::symbolStyle, 0},
      {32, 0, &PrefsRecord::symbolSizeMode, 2}, {32, 5, &PrefsRecord::symbolSizeMode, 2},
      {32, 4, &PrefsRecord::symbolSizeMode, 4}, {26, 3, &PrefsRecord::language, 1},
      {26, 2, &PrefsRecord::language, 2},       {16, 7, &PrefsRecord::gridOption, 0},
  };
  for (const Case& c : words) {
    SCOPED_TRACE(c.offset);
    g_prefs = PrefsRecord{};
    WritePreferences();
    std::vector<uint8_t> first = Bytes(First());
    // Patches one word of a full-length file, so the read gets past the size check and has to
    // judge the value itself.
    PutI16(first.data() + c.offset, c.stored);
    Put(First(), first);
    ReadPreferences();
    EXPECT_EQ(g_prefs.*c.field, c.expected);
  }

  g_prefs = PrefsRecord{};
  WritePreferences();
  std::vector<uint8_t> first = Bytes(First());
  // These fields are single bytes or text and do not fit the table of 16-bit members, so they are
  // damaged together in one file.
  first[113] = 9;                            // forcePreference
  first[116 + 4] = 3;                        // colourVariant of force 4
  std::memset(first.data() + 164, 'A', 16);  // call sign without its terminator
  Put(First(), first);
  ReadPreferences();
  EXPECT_EQ(g_prefs.forcePreference, 0);
  EXPECT_EQ(g_prefs.colourVariant[4], 0);
  EXPECT_STREQ(g_prefs.callSign, "PlayerX");
}

// The second argument chooses the extent: 0 resets only the per-game items, 1 resets the record as
// well.
TEST_F(PreferencesFiles, DefaultsResetPerGameItemsAlwaysAndTheRestOnlyWhenFull) {
  g_prefs.startupScreens = 0;
  g_prefs.oobWindowPos[0] = {5, 6};
  g_prefs.oobWindowPos[3] = {5, 6};
  g_perGamePrefs.firingUnitsAlwaysSpotted = 0;
  SetDefaultPreferences(&g_prefs, 0);
  EXPECT_EQ(g_perGamePrefs.firingUnitsAlwaysSpotted, 1);
  EXPECT_EQ(g_prefs.startupScreens, 0);
  SetDefaultPreferences(&g_prefs, 1);
  EXPECT_EQ(g_prefs.startupScreens, 1);
  // Same cascade as ResetWindowPositions: force 3 is two steps of 25 past force 1 at 50, 25, which
  // gives 100, 75.
  EXPECT_EQ(g_prefs.oobWindowPos[3].v, 100);
  EXPECT_EQ(g_prefs.oobWindowPos[3].h, 75);
  EXPECT_EQ(g_prefs.oobWindowPos[0].v, 5);  // belongs to no force: never reset
}

// Force 1 opens at v 50, h 25 and each later force is 25 further both ways, so force 8 lands at 50
// + 7 * 25 = 225 and 25 + 7 * 25 = 200. Slot 0 keeps its 9, and the report window height goes back
// to 0.
TEST_F(PreferencesFiles, ResetWindowPositionsCascadesTheOrderOfBattleWindows) {
  g_prefs.adminWindowPos = {1, 2};
  g_prefs.floatingWindowPos = {3, 4};
  g_prefs.oobWindowPos[0] = {9, 9};
  g_prefs.oobWindowPos[8] = {9, 9};
  g_reportWindowHeight = 300;
  ResetWindowPositions();
  EXPECT_EQ(g_prefs.adminWindowPos.v, 50);
  EXPECT_EQ(g_prefs.floatingWindowPos.h, 25);
  EXPECT_EQ(g_prefs.oobWindowPos[1].v, 50);
  EXPECT_EQ(g_prefs.oobWindowPos[1].h, 25);
  EXPECT_EQ(g_prefs.oobWindowPos[8].v, 225);
  EXPECT_EQ(g_prefs.oobWindowPos[8].h, 200);
  EXPECT_EQ(g_prefs.oobWindowPos[0].v, 9);
  EXPECT_EQ(g_reportWindowHeight, 0);
}

// --- The visibility caps the per-game limits give at the map's scale.

TEST(VisibilityCaps, LimitOverScaleTruncatedThenSquared) {
  struct Case {
    int32_t metersPerUnit;
    int16_t normal, thermal;
    int32_t visual, thermalCap;
  };
  // Division truncates before squaring, and the order matters: 1999 at 10 metres gives 199,
  // squared 39601, whereas squaring first would give 39960. Likewise 4000 / 30 is 133, squared
  // 17689.
  const Case cases[] = {
      {0, 4000, 3000, 16000000, 9000000},  // no scale yet: 1 metre per map unit
      {-5, 4000, 3000, 16000000, 9000000},
      {1, 4000, 3000, 16000000, 9000000},
      {10, 4000, 4000, 160000, 160000},
      {10, 3005, 1999, 90000, 39601},
      {25, 4000, 2500, 25600, 10000},
      {30, 4000, 4000, 17689, 17689},
      {50, 0, 120, 0, 4},
  };
  // There is no fixture here, so the globals are saved and put back by hand. The loop uses EXPECT
  // and not ASSERT because an early return would skip the restoring lines at the end.
  const int32_t keptScale = g_metersPerUnit;
  const PerGamePrefs keptPrefs = g_perGamePrefs;
  const int32_t keptVisual = g_maxVisualRange;
  const int32_t keptThermal = g_maxThermalRange;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.metersPerUnit);
    PerGamePrefs prefs = DefaultPerGamePrefs();
    prefs.maxNormalVisibility = c.normal;
    prefs.maxThermalVisibility = c.thermal;
    const VisibilityCaps caps = VisibilityCapsAt(prefs, c.metersPerUnit);
    EXPECT_EQ(caps.visual, c.visual);
    EXPECT_EQ(caps.thermal, c.thermalCap);
    // The same case is run again through the globals, because SetVisibilityCaps takes no
    // arguments; both routes must give the same caps.
    g_perGamePrefs = prefs;
    g_metersPerUnit = c.metersPerUnit;
    SetVisibilityCaps();
    EXPECT_EQ(g_maxVisualRange, c.visual);
    EXPECT_EQ(g_maxThermalRange, c.thermalCap);
  }
  g_metersPerUnit = keptScale;
  g_perGamePrefs = keptPrefs;
  g_maxVisualRange = keptVisual;
  g_maxThermalRange = keptThermal;
}

// --- The OPFOR preference rules on units of the program's own tables.

class OpforPrefs : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    g_perGamePrefs = DefaultPerGamePrefs();
  }
  void TearDown() override {
    g_perGamePrefs = DefaultPerGamePrefs();
    GameFixture::TearDown();
  }
  // The first loaded type with all of `classBits`, OPFOR or not, with or without its own
  // thermal sight; 0 when the tables hold none.
  static int FindType(uint16_t classBits, bool opfor, bool thermal) {
    for (int i = 1; i <= g_unitTypeCount; ++i) {
      const UnitTypeRecord& t = g_unitTypes[i];
      // An entry with type id 0 is passed over, since 0 is also the answer for "none found". A
      // type must have every bit of classBits, not just one of them.
      if (t.typeId == 0 || (t.classFlags & classBits) != classBits) continue;
      if (((t.typeFlags5 & TYPE5_OPFOR_EQUIPMENT) != 0) != opfor) continue;
      if (((t.typeFlags5 & TYPE5_THERMAL_SIGHT) != 0) != thermal) continue;
      return t.typeId;
    }
    return 0;
  }
  // Turns a weapon id into its table index, which is what weaponSlots holds. Index 0 is not
  // searched and stands for "not found".
  static int WeaponIndexOf(int id) {
    for (int i = 1; i <= g_weaponCount; ++i) {
      if (g_weapons[i].id == id) return i;
    }
    return 0;
  }
};

// Follows one OPFOR tank whose type has no thermal sight through the item being on, off and on
// again, with a non-OPFOR tank beside it that has its own sight and must keep it.
TEST_F(OpforPrefs, TankThermalItemSwitchesSightsBothWays) {
  const int plainTank = FindType(CLASS_TANK, true, false);
  const int ownTank = FindType(CLASS_TANK, false, true);
  if (plainTank == 0 || ownTank == 0) GTEST_SKIP() << "no suitable tank types in the tables";
  UnitRecord* opfor = Place(2, plainTank, 3);
  UnitRecord* blue = Place(1, ownTank, 3);
  g_perGamePrefs.opforTankThermal = 1;
  opfor->thermalSight = 0;
  ApplyOpforPrefsToUnit(opfor);
  EXPECT_EQ(opfor->thermalSight, 1);

  g_perGamePrefs.opforTankThermal = 0;
  // Takes no unit, so it has to find the placed units by itself, unlike ApplyOpforPrefsToUnit
  // above.
  ApplyOpforTankThermal();
  EXPECT_EQ(opfor->thermalSight, 0);  // back to the sight of its type
  EXPECT_EQ(blue->thermalSight, 1);   // not OPFOR: untouched
  ApplyOpforPrefsToUnit(opfor);       // a new unit's rule only switches sights on
  EXPECT_EQ(opfor->thermalSight, 0);

  g_perGamePrefs.opforTankThermal = 1;
  ApplyOpforTankThermal();
  EXPECT_EQ(opfor->thermalSight, 1);
}

// With the item off the improved weapon 1061 is exchanged for 1060 on all units; with it on, the
// call for a single unit makes the opposite exchange.
TEST_F(OpforPrefs, WarheadSwapFollowsTheItem) {
  const int plain = WeaponIndexOf(1060);
  const int improved = WeaponIndexOf(1061);
  const int atgm = FindType(CLASS_ATGM, true, false) ? FindType(CLASS_ATGM, true, false)
                                                     : FindType(CLASS_ATGM, true, true);
  if (plain == 0 || improved == 0 || atgm == 0) GTEST_SKIP() << "weapons 1060/1061 missing";
  UnitRecord* unit = Place(2, atgm, 2);
  unit->weaponSlots[0] = int16_t(-improved);  // the sign is not part of the index

  g_perGamePrefs.improvedOpforWarheads = 0;
  ApplyOpforWarheadUpgrade();
  EXPECT_EQ(unit->weaponSlots[0], plain);
  // The three range fields must follow the weapon now in slot 0; left alone they would still
  // describe the one that was taken out.
  EXPECT_EQ(unit->engagementRange, g_weapons[plain].maxRangeSq);
  EXPECT_EQ(unit->maxEngagementRange, g_weapons[plain].maxRangeSq);
  EXPECT_EQ(unit->weaponEngagementRange, g_weapons[plain].maxRangeSq);

  g_perGamePrefs.improvedOpforWarheads = 1;
  ApplyOpforPrefsToUnit(unit);
  EXPECT_EQ(unit->weaponSlots[0], improved);
}

// Each refused swap returns 0 and must leave the unit as it was. The range of 12.0 is an arbitrary
// mark that shows nothing was recalculated.
TEST_F(OpforPrefs, SwapRefusesWhatItCannotDo) {
  const int plain = WeaponIndexOf(1021);
  const int atgm = FindType(CLASS_ATGM, true, false) ? FindType(CLASS_ATGM, true, false)
                                                     : FindType(CLASS_ATGM, true, true);
  if (plain == 0 || atgm == 0) GTEST_SKIP() << "weapon 1021 missing";
  UnitRecord* unit = Place(2, atgm, 2);
  unit->weaponSlots[0] = int16_t(plain);
  unit->engagementRange = 12.0;
  EXPECT_EQ(SwapUnitTypeWeapon(unit, 1027, 1047), 0);  // slot 0 holds another weapon
  EXPECT_EQ(SwapUnitTypeWeapon(unit, 1021, 9999), 0);  // no such replacement
  EXPECT_EQ(unit->weaponSlots[0], plain);
  EXPECT_EQ(unit->engagementRange, 12.0);
  // The slot has to be checked against the weapon count before it is used as an index, or the
  // lookup would read outside the table.
  unit->weaponSlots[0] = 30000;  // an index past the table
  EXPECT_EQ(SwapUnitTypeWeapon(unit, 1021, 1046), 0);
}

}  // namespace
