// The scenario loader over small hand-built modules: what each resource becomes in the game,
// and refusals that leave the game as it was.
#include <cstring>
#include <functional>

#include "gamedata/le_bytes.h"
#include "gamedata/preferences.h"
#include "platform/ui/headless.h"
#include "platform/ui/keys.h"
#include "scenario_fixture.h"

using scntest::ModuleBuilder;
using scntest::Oob;
using scntest::OptionalGroupBytes;
using scntest::Words;

namespace {

// A full pass over SmallScenario, in which nothing is to be refused or skipped. Later tests change
// one resource of the same module, so a failure here should be looked at before theirs.
TEST_F(ScenarioFixture, SettingsAndSidesComeFromTheScenario) {
  ModuleBuilder m = scntest::SmallScenario(scntest::kSampleMap);
  // ASSERT ends the test on a refused load, since the values below would then describe no scenario
  // at all. error_ holds the loader's reason and is printed with the failure.
  ASSERT_EQ(Load(m), 0) << error_;
  EXPECT_TRUE(notes_.empty());
  EXPECT_NE(g_scenarioModule, nullptr);
  EXPECT_STREQ(g_scenarioName, "Small Test");
  EXPECT_EQ(g_scenarioNumber, 42);
  EXPECT_EQ(g_pendingRandomSeed, 77);
  EXPECT_EQ(g_timeLimit, 90);
  EXPECT_EQ(g_scenarioFlags, (1u << 12) | (1u << 8) | (1u << 10));
  EXPECT_EQ(g_solitaireAllowed, 1);
  EXPECT_EQ(g_mapNumber, scntest::kSampleMap);
  EXPECT_EQ(g_mapRect.right, 2000);
  EXPECT_EQ(g_startHour, 6);
  // The clock starts at the scenario's start hour, so both globals must hold 6 after the load.
  EXPECT_EQ(g_clockHour, 6);

  const ForceRecord& blue = g_forces[FORCE_BLUE];
  const ForceRecord& red = g_forces[FORCE_RED];
  EXPECT_EQ(blue.objectiveMinutesNeeded, 15);
  EXPECT_EQ(red.objectiveMinutesNeeded, 25);
  EXPECT_EQ(blue.missionType, 8);
  EXPECT_EQ(red.missionType, 4);
  EXPECT_EQ(blue.exitSideRule, 1);
  EXPECT_EQ(red.exitSideRule, 2);
  EXPECT_EQ(blue.randomSortieChanceA, 5);
  EXPECT_EQ(blue.resupplyChance, 6);
  EXPECT_EQ(red.randomSortieChanceA, 7);
  EXPECT_EQ(red.resupplyChance, 8);
  EXPECT_EQ(blue.exitPercent, 30);
  EXPECT_EQ(red.exitPercent, 40);
  EXPECT_EQ(blue.exitSide, 2);
  EXPECT_EQ(red.exitSide, 6);
  EXPECT_DOUBLE_EQ(blue.supplyLevel, 80.0);
  EXPECT_DOUBLE_EQ(red.supplyLevel, 60.0);
  // The count is asserted before element 0 is read: a slot beyond the count would hold nothing
  // taken from the scenario.
  ASSERT_EQ(blue.deploymentAreaCount, 1);
  EXPECT_EQ(blue.deploymentAreas[0].topLeft.h, 10);
  EXPECT_EQ(blue.deploymentAreas[0].topLeft.v, 20);
  EXPECT_EQ(blue.deploymentAreas[0].bottomRight.h, 300);
  EXPECT_EQ(blue.deploymentAreas[0].bottomRight.v, 400);
  EXPECT_EQ(red.deploymentAreas[0].topLeft.h, 1500);
  EXPECT_EQ(blue.missionGoals[0].code, 8);
  EXPECT_EQ(blue.missionGoals[0].polygonId, 1);
  EXPECT_EQ(blue.missionGoals[1].code, 6);
  EXPECT_EQ(blue.missionGoals[1].polygonId, 2);
  EXPECT_EQ(red.missionGoals[0].code, 4);
  EXPECT_EQ(red.missionGoals[1].code, 0);

  // Without 'SCN2' both visibilities are 4000 m: 400 map units, squared.
  EXPECT_EQ(g_perGamePrefs.maxNormalVisibility, 4000);
  // The range is kept squared, in map units of 10 m: 4000 / 10 = 400, and 400 * 400 = 160000.
  EXPECT_EQ(g_maxVisualRange, 160000);
  EXPECT_EQ(g_maxThermalRange, 160000);

  ASSERT_EQ(CountGroups(FORCE_BLUE), 1);
  EXPECT_STREQ(g_forces[FORCE_BLUE].groups->name, "Tanks");
  EXPECT_EQ(g_forces[FORCE_BLUE].groups->objective.h, 900);
  EXPECT_EQ(g_forces[FORCE_RED].groups->routeCode, 1);
  // The route code is paired with a flag bit in flags2. Checking both shows that the group is
  // marked as having a code, besides storing it.
  EXPECT_NE(g_forces[FORCE_RED].groups->flags2 & GROUP2_HAS_ROUTE_CODE, 0);
  // The counts are asserted first because UnitAt below counts from 0 and needs the second Blue
  // unit to exist.
  ASSERT_EQ(CountUnits(FORCE_BLUE), 3);
  ASSERT_EQ(CountUnits(FORCE_RED), 1);
  UnitRecord* ifv = UnitAt(FORCE_BLUE, 1);
  EXPECT_EQ(ifv->typeId, 1002);
  EXPECT_EQ(ifv->state, UNIT_AWAITING_SETUP);
  EXPECT_EQ(ifv->posture, POSTURE_MOVING);  // posture 0 reads as moving
  // The unit record in the resource carries a group key. After loading it must be a pointer to the
  // group in the same force's list.
  EXPECT_EQ(ifv->group, g_forces[FORCE_BLUE].groups);
  EXPECT_EQ(ifv->position.h, 120);
  EXPECT_EQ(ifv->position.v, 220);
  // Times are kept in seconds: 1 * 3600 + 2 * 60 + 30 = 3750.
  EXPECT_DOUBLE_EQ(ifv->nextActionTime, 3750.0);  // 1:02:30
  EXPECT_EQ(UnitAt(FORCE_RED, 0)->state, UNIT_FIXED_POSITION);
}

// The preference word at 34 is reserved: a scenario's options clear it, as they set the other
// per-game words, and a scenario without options leaves it as it was.
TEST_F(ScenarioFixture, OptionsClearTheReservedPreferenceWord) {
  // The case with options runs first and clears the word, so the case without them also shows that
  // a second load in the same process does not depend on what the first one did.
  for (bool withOptions : {true, false}) {
    SCOPED_TRACE(withOptions);
    ModuleBuilder m = scntest::SmallScenario(scntest::kSampleMap);
    if (withOptions) m.Add("SCN2", 1000, Words({0, 3000, 2000, 1, 0, 1, 0, 1, 0, 1}));
    // Set inside the loop because the pass with options leaves 0 behind. Without a fresh 7 the
    // second pass could not tell "left alone" from "cleared".
    g_prefs.reserved34 = 7;
    ASSERT_EQ(Load(m), 0) << error_;
    EXPECT_EQ(g_prefs.reserved34, withOptions ? 0 : 7);
  }
  // The second pass ends with 7 still in this global, so it is put back to zero before other tests
  // run.
  g_prefs.reserved34 = 0;
}

TEST_F(ScenarioFixture, OptionsAndRestrictedAreas) {
  ModuleBuilder m = scntest::SmallScenario(scntest::kSampleMap);
  // Words 1 and 2 are the visibilities in metres, and words 3 to 9 are seven yes-or-no items. The
  // items alternate between 1 and 0, so reading one word too early or too late turns the expected
  // ones into zeros.
  m.Add("SCN2", 1000, Words({0, 3000, 2000, 1, 0, 1, 0, 1, 0, 1}));
  // The first word is the count, followed by 15 words for each area: 1 + 2 * 15 = 31. In a record
  // come the owner, centre h and v, radius, a word not checked here, the value, and then the
  // yes-or-no words that become flag bits.
  m.Add("NOFA", 1000, Words({2, 0x102, 500, 600, 250, 0, 9, 1, 0, 1, 0, 0, 0, 0, 1, 0,
                             1, 0,     0,   100, 0,   0, 0, 1, 0, 0, 1, 1, 0, 0, 0}));
  ASSERT_EQ(Load(m), 0) << error_;
  EXPECT_EQ(g_perGamePrefs.maxNormalVisibility, 3000);
  EXPECT_EQ(g_perGamePrefs.maxThermalVisibility, 2000);
  EXPECT_EQ(g_perGamePrefs.artySmokeDefeatsThermal, 1);
  EXPECT_EQ(g_perGamePrefs.opforTankThermal, 1);
  EXPECT_EQ(g_perGamePrefs.improvedOpforWarheads, 1);
  EXPECT_EQ(g_perGamePrefs.noEnemyOobReports, 1);
  // 3000 m is 300 map units and 2000 m is 200. The limits are compared as squares, 90000 and
  // 40000.
  EXPECT_EQ(g_maxVisualRange, 300 * 300);
  EXPECT_EQ(g_maxThermalRange, 200 * 200);
  RestrictedArea* a = g_restrictedAreas;
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->owner, 2);  // low byte
  EXPECT_EQ(a->centre.h, 500);
  EXPECT_EQ(a->centre.v, 600);
  EXPECT_EQ(a->radius, 250);
  EXPECT_EQ(a->value, 9);
  // The yes-or-no words fill the byte from the top bit down. This record's words 1 0 1 0 0 0 0 1
  // set the first, third and eighth bits, which gives 0x80, 0x20 and 0x01.
  EXPECT_EQ(a->flags, 0x80 | 0x20 | 0x01);
  ASSERT_NE(a->next, nullptr);
  EXPECT_EQ(a->next->centre.h, 0);  // takes the flag's position when markers are converted
  // The same mapping for 0 1 0 0 1 1 0 0: the second, fifth and sixth words give 0x40, 0x08 and
  // 0x04. A second pattern shows that the bits come from this record and not from the one before.
  EXPECT_EQ(a->next->flags, 0x40 | 0x08 | 0x04);
  EXPECT_EQ(a->next->next, nullptr);
}

// The area lists have variable length and stand in the middle of 'SCN1', so what follows them is
// found only by walking past them. Blue's twelve areas take 12 * 4 = 48 words. A reader that moved
// on after the ten it keeps would take the eleventh area's numbers for Red's data.
TEST_F(ScenarioFixture, MoreThanTenAreasAreSteppedOverAndTheRestStillCounts) {
  std::vector<std::vector<int>> twelve;
  // Coordinates grow with i, so an area can be recognised by its numbers: area 9 is {9, 90, 109,
  // 190}.
  for (int i = 0; i < 12; ++i) twelve.push_back({i, 10 * i, i + 100, 10 * i + 100});
  ModuleBuilder m = scntest::SmallScenario(scntest::kSampleMap);
  m.Add("SCN1", 1000, Words(scntest::Scn1Words(scntest::kSampleMap, twelve, {{1, 2, 3, 4}})));
  ASSERT_EQ(Load(m), 0) << error_;
  // Too many areas do not refuse the scenario. The load succeeds and leaves one note, not one for
  // each area dropped.
  EXPECT_EQ(notes_.size(), 1u);
  const ForceRecord& blue = g_forces[FORCE_BLUE];
  ASSERT_EQ(blue.deploymentAreaCount, MAX_DEPLOYMENT_AREAS);
  // Index 9 is the last area kept, and it must be the tenth in the file: the surplus is dropped
  // from the end.
  EXPECT_EQ(blue.deploymentAreas[9].topLeft.h, 9);
  EXPECT_EQ(blue.deploymentAreas[9].bottomRight.v, 190);
  const ForceRecord& red = g_forces[FORCE_RED];
  ASSERT_EQ(red.deploymentAreaCount, 1);
  // Red's area and the words after both lists come out right only if the two dropped areas were
  // stepped over.
  EXPECT_EQ(red.deploymentAreas[0].bottomRight.v, 4);
  EXPECT_EQ(red.objectiveMinutesNeeded, 25);
  EXPECT_EQ(red.missionGoals[0].code, 4);
}

// Blue's area list is empty while Red has one area. Blue must still end up with a count of 1, so
// code that goes through the deployment areas finds one for either side.
TEST_F(ScenarioFixture, SideWithoutAreasGetsATokenAreaWhenBothHaveMissions) {
  ModuleBuilder m = scntest::SmallScenario(scntest::kSampleMap);
  m.Add("SCN1", 1000, Words(scntest::Scn1Words(scntest::kSampleMap, {}, {{1, 2, 3, 4}}, 8, 3)));
  ASSERT_EQ(Load(m), 0) << error_;
  ASSERT_EQ(g_forces[FORCE_BLUE].deploymentAreaCount, 1);
  EXPECT_EQ(g_forces[FORCE_BLUE].deploymentAreas[0].bottomRight.h, 1);
  EXPECT_NE(g_scenarioDisplayFlags & 0x80, 0);  // goal type 3: objectives are rectangles
}

// Five group records go in and two groups come out. "Again" repeats key 1, while keys 0 and 99 are
// reserved. Skipped records must still be read to their end, or "Second" and the unit list after
// it would be read from the wrong place.
TEST_F(ScenarioFixture, GroupRecordsWithKnownOrReservedKeysAreReadPast) {
  ModuleBuilder m = scntest::SmallScenario(scntest::kSampleMap);
  m.Add("OOBB", 1001,
        Oob("Blue",
            {{"First", {1, 0, 2, 0, 0, 0, 5, 0, 0, 0}},
             {"Again", {1, 0, 3, 0, 0, 0, 0, 0, 0, 0}},
             {"None", {0, 0, 3, 0, 0, 0, 0, 0, 0, 0}},
             {"Ninety-nine", {99, 0, 3, 0, 0, 0, 0, 0, 0, 0}},
             {"Second", {2, 102, 4, 1, 2, 3, 0, 0, 5, 6}}},
            {{1001, 3, 2, 0, 2, 0, 0, 100, 200, 4, 0}}));
  ASSERT_EQ(Load(m), 0) << error_;
  ASSERT_EQ(CountGroups(FORCE_BLUE), 2);
  const TaskGroup* first = g_forces[FORCE_BLUE].groups;
  const TaskGroup* second = first->next;
  EXPECT_STREQ(first->name, "First");
  EXPECT_EQ(first->groupType, 2);
  // A task value of 5 sets the flag beside it. In "Second" the same word is 0 and the flag stays
  // clear, so the flag tells whether a value was given.
  EXPECT_EQ(first->flags & GROUP_TASK_VALUE4_SET, GROUP_TASK_VALUE4_SET);
  EXPECT_EQ(first->taskValue4, 5);
  EXPECT_STREQ(second->name, "Second");
  EXPECT_EQ(second->taskValue1, 1);
  EXPECT_EQ(second->taskValue3, 3);
  EXPECT_EQ(second->flags & GROUP_TASK_VALUE4_SET, 0);
  EXPECT_EQ(second->objective.h, 5);
  EXPECT_EQ(second->objective.v, 6);
  ASSERT_EQ(CountUnits(FORCE_BLUE), 1);
  // The unit's third word is 2, the key of "Second", which is the fifth record and the second
  // group kept. Units are joined to groups by key and not by position.
  EXPECT_EQ(g_forces[FORCE_BLUE].units->group, second);
}

TEST_F(ScenarioFixture, OffMapSupportIsCreatedWithTranslatedKeys) {
  ModuleBuilder m = scntest::SmallScenario(scntest::kSampleMap);
  // A battery takes 10 words and an air sortie 6, each list after its own count: 1 + 2 * 10 + 1 +
  // 2 * 6 = 34 words. The sortie count is therefore at word 21 and moves with the number of
  // batteries.
  m.Add("SCN3", 1000, Words({2,    7125, 0, 0,  20, 4, 0, 6,    0, 0, 0,  //
                             1004, 0,    0, 15, 6,  0, 0, 0,    0, 0,     //
                             2,    33,   2, 10, 0,  1, 0, 1019, 1, 0, 20, 0, 0}));
  // With no batteries the sortie count follows at once, at word 1. This covers an empty first list
  // before a filled second one.
  m.Add("SCN3", 1001, Words({0, 1, 1062, 1, 0, 15, 3, 0}));
  // Set before the load because the artillery ids take the pin when the records are created.
  g_ownPin = 3;
  ASSERT_EQ(Load(m), 0) << error_;
  EXPECT_TRUE(notes_.empty());
  const ArtilleryRecord* a = g_forces[FORCE_BLUE].artillery;
  ASSERT_NE(a, nullptr);
  // 7125 in the resource is translated to weapon key 1002, while the second battery's 1004 is kept
  // as it is. The sorties below do the same: type 33 becomes 693 and 1019 stays.
  EXPECT_EQ(a->weaponKey, 1002);
  // The id has the battery's number in its low 16 bits and the player's pin above them: 1 + 3 *
  // 65536 = 196609.
  EXPECT_EQ(a->id, 1 | (3 << 16));
  EXPECT_EQ(a->planSlot, -1);
  EXPECT_EQ(a->heRounds, 20);
  EXPECT_EQ(a->smokeRounds, 4);
  EXPECT_EQ(a->icmRounds, 6);
  // No word of the resource holds 99: the loader supplies this starting value itself.
  EXPECT_EQ(a->salvosLeft, 99);
  EXPECT_EQ(a->number, 1);
  EXPECT_EQ(a->force, FORCE_BLUE);
  EXPECT_EQ(a->unit, nullptr);
  EXPECT_NE(a->nameIndex, 0);  // the weapon data of 'AWPN' 1002 copied
  ASSERT_NE(a->next, nullptr);
  EXPECT_EQ(a->next->weaponKey, 1004);
  // The mask leaves out the pin, so this checks the running number alone.
  EXPECT_EQ(a->next->id & 0xFFFF, 2);
  EXPECT_EQ(a->next->number, 2);
  const AirSortieRecord* s = g_forces[FORCE_BLUE].airSorties;
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->aircraftType, 693);
  EXPECT_EQ(s->alertState, 2);
  EXPECT_EQ(s->initialAlertState, 2);
  EXPECT_EQ(s->groundAlertMinutes, 10);
  EXPECT_EQ(s->airAlertMinutes, 0);
  EXPECT_EQ(s->restrictedAreaCode, 1);
  EXPECT_EQ(s->number, 1);
  ASSERT_NE(s->next, nullptr);
  EXPECT_EQ(s->next->aircraftType, 1019);
  EXPECT_EQ(s->next->number, 2);
  ASSERT_NE(g_forces[FORCE_RED].airSorties, nullptr);
  EXPECT_EQ(g_forces[FORCE_RED].airSorties->aircraftType, 1062);
  EXPECT_EQ(g_forces[FORCE_RED].airSorties->force, FORCE_RED);
  EXPECT_EQ(ScenarioWeaponKey(32050), 1015);
  EXPECT_EQ(ScenarioWeaponKey(1003), 1003);
}

// Red has three orders of battle, and the scenario's seed decides which one the computer gets. One
// seed could miss the first by luck, so eight are tried, each in a fresh game.
TEST_F(ScenarioFixture, ComputerForcePlacesItsUnitsAndGetsAnyOrderOfBattleButTheFirst) {
  g_computerOpponent = 1;
  g_computerForce = FORCE_RED;
  for (int seed : {1, 2, 3, 4, 5, 6, 7, 8}) {
    ModuleBuilder m = scntest::SmallScenario(scntest::kSampleMap);
    std::vector<int> scn1 = scntest::Scn1Words(scntest::kSampleMap, {{1, 2, 3, 4}}, {{1, 2, 3, 4}});
    // Word 0 of 'SCN1' is the random seed. Changing it here is what varies the draw from pass to
    // pass.
    scn1[0] = seed;
    m.Add("SCN1", 1000, Words(scn1));
    m.Add("OOBR", 1001, Oob("First", {}, {{1038, 2, 0, 0, 6, 0, 0, 1600, 300, 3, 0}}));
    // Set-up state 3 means awaiting set-up, and -1000 in the last word asks for a random time of
    // entry. The first order of battle has neither, so the checks below would also notice if it
    // were drawn.
    m.Add("OOBR", 1002, Oob("Second", {}, {{1039, 3, 0, 0, 6, 0, 0, 1600, 300, 3, -1000}}));
    m.Add("OOBR", 1003, Oob("Third", {}, {{1040, 3, 0, 0, 6, 0, 0, 1600, 300, 3, -1000}}));
    ASSERT_EQ(Load(m), 0) << error_;
    UnitRecord* u = g_forces[FORCE_RED].units;
    ASSERT_NE(u, nullptr);
    EXPECT_NE(u->typeId, 1038) << "seed " << seed;
    // The records say awaiting set-up, but no player will place these units, so the loader puts
    // them on the map at the positions given.
    EXPECT_EQ(u->state, UNIT_ON_MAP);
    EXPECT_GE(u->nextActionTime, 0.0);
    // The time limit of 90 minutes is 5400 seconds, and two thirds of that is 3600. The upper
    // bound itself is excluded.
    EXPECT_LT(u->nextActionTime, 90 * 60 * 2 / 3.0);  // random entry in the first two thirds
    // Gives the next seed an empty game. SetUp must follow TearDown here because the framework
    // calls TearDown once more when the test ends.
    TearDown();
    SetUp();
    // Chosen again after SetUp, so the next pass has the computer playing Red whatever the reset
    // leaves in these globals.
    g_computerOpponent = 1;
    g_computerForce = FORCE_RED;
  }
}

TEST_F(ScenarioFixture, SolitaireNotAllowedTurnsTheGameIntoHotSeat) {
  // The answer must be in place before Load, because the alert is raised during the load.
  AnswerAlertsWithReturn(1);  // the alert that says why
  g_gameMode = MODE_SOLITAIRE;
  g_computerOpponent = 1;
  g_computerForce = FORCE_RED;
  ModuleBuilder m = scntest::SmallScenario(scntest::kSampleMap);
  std::vector<int> scn1 = scntest::Scn1Words(scntest::kSampleMap, {{1, 2, 3, 4}}, {{1, 2, 3, 4}});
  // Word 18 decides about solitaire. 99 refuses it, and the loader must then take the computer
  // opponent out of the game as well as change the mode.
  scn1[18] = 99;
  m.Add("SCN1", 1000, Words(scn1));
  ASSERT_EQ(Load(m), 0) << error_;
  EXPECT_EQ(g_solitaireAllowed, 0);
  EXPECT_EQ(g_gameMode, MODE_HOT_SEAT);
  EXPECT_EQ(g_computerOpponent, 0);
  // Hot seat without an own force: every force is fogged.
  EXPECT_EQ(g_fogForces & g_forceBits[FORCE_BLUE], g_forceBits[FORCE_BLUE]);
}

// Red's order of battle is drawn only when the computer still plays once the scenario's limit on
// solitaire has applied, and only the orders of battle Red can be given are checked.
TEST_F(ScenarioFixture, RedsOrderOfBattleFollowsWhoPlaysAfterTheSolitaireLimit) {
  struct Case {
    // Shown by SCOPED_TRACE, so a failed check names its case.
    const char* what;
    int solitaire;  // 'SCN1' word 18
    // Which of Red's two orders of battle is replaced by bytes that cannot be read.
    bool firstDamaged, secondDamaged;
    // Type of Red's first unit after the load. It tells which order of battle was used: 1038 is in
    // the first and 1039 in the second.
    int redType;
  };
  // The first byte is the length of the name: it promises 200 characters and two follow. If the
  // loader checked this resource, it would refuse the scenario.
  const scntest::Bytes damaged{200, 'R', 'e'};
  // With solitaire refused, a player has Red and gets the first order of battle. With the computer
  // playing, the first is excluded and the second is the one left, so the result does not depend
  // on the seed. In the last two cases the damaged resource is the one that cannot be given to
  // Red.
  for (const Case& c : {Case{"refused, both sound", 99, false, false, 1038},
                        Case{"refused, the unused second damaged", 0, false, true, 1038},
                        Case{"computer plays, the unused first damaged", 1, true, false, 1039}}) {
    SCOPED_TRACE(c.what);
    AnswerAlertsWithReturn(1);  // the alert that says why solitaire is refused
    g_gameMode = MODE_SOLITAIRE;
    g_computerOpponent = 1;
    g_computerForce = FORCE_RED;
    ModuleBuilder m = scntest::SmallScenario(scntest::kSampleMap);
    std::vector<int> scn1 = scntest::Scn1Words(scntest::kSampleMap, {{1, 2, 3, 4}}, {{1, 2, 3, 4}});
    scn1[18] = c.solitaire;
    m.Add("SCN1", 1000, Words(scn1));
    const scntest::Bytes first = Oob("First", {}, {{1038, 2, 0, 0, 6, 0, 0, 1600, 300, 3, 0}});
    const scntest::Bytes second = Oob("Second", {}, {{1039, 2, 0, 0, 6, 0, 0, 1600, 300, 3, 0}});
    m.Add("OOBR", 1001, c.firstDamaged ? damaged : first);
    m.Add("OOBR", 1002, c.secondDamaged ? damaged : second);
    ASSERT_EQ(Load(m), 0) << error_;
    // Only word 18 equal to 1 keeps the computer in the game here: 0 and 99 both turn it off.
    EXPECT_EQ(g_computerOpponent, c.solitaire == 1 ? 1 : 0);
    ASSERT_NE(g_forces[FORCE_RED].units, nullptr);
    EXPECT_EQ(g_forces[FORCE_RED].units->typeId, c.redType);
    TearDown();
    SetUp();
  }
}

TEST_F(ScenarioFixture, FogSparesTheViewersOwnForce) {
  g_gameMode = MODE_SOLITAIRE;
  ASSERT_EQ(Load(scntest::SmallScenario(scntest::kSampleMap)), 0) << error_;
  // Blue is the viewer's side, so its fog bit is clear while Red's is set. The set of chosen
  // forces still contains Blue: the choice and the fog in effect are kept apart.
  EXPECT_EQ(g_fogForces & g_forceBits[FORCE_BLUE], 0);
  EXPECT_NE(g_fogForces & g_forceBits[FORCE_RED], 0);
  EXPECT_NE(g_fogChosenForces & g_forceBits[FORCE_BLUE], 0);
}

TEST_F(ScenarioFixture, LateLoadTalliesUnitsAndValues) {
  // Must be set before the load: on a later turn the loader itself adds up the force values and
  // tallies, and that is what is tested.
  g_turn = 2;
  ASSERT_EQ(Load(scntest::SmallScenario(scntest::kSampleMap)), 0) << error_;
  EXPECT_EQ(g_forces[FORCE_BLUE].forceValue,
            4 * UnitTypeValue(1001) + 4 * UnitTypeValue(1002) + 4 * UnitTypeValue(1004));
  ASSERT_NE(g_unitTallies, nullptr);
  EXPECT_EQ(g_unitTallies->typeId, 1001);
  EXPECT_EQ(g_unitTallies->elements, 4);
}

// A change to a valid module, and the words its refusal must name.
struct Refusal {
  // Becomes the last part of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* what;
  // Runs just before the load, after the module and the running game are set up. It may therefore
  // also set globals or send a key, as some of the cases do.
  std::function<void(ModuleBuilder&)> change;
  // Looked for anywhere in the message, so a case may give a short piece of it or the whole
  // wording.
  const char* reason;
};

// Cuts bytes off the end of a resource that must already be in the module. The size is unsigned,
// so `by` must not exceed it. With 0 the resource stays as it is.
void Truncate(ModuleBuilder& m, const char* type, int id, size_t by) {
  scntest::Bytes* b = m.Find(type, id);
  b->resize(b->size() - by);
}
// Overwrites one 16-bit word in place and leaves the length alone: word 19 is at byte 38. The word
// must lie inside the resource, and the value must fit in 16 signed bits to arrive unchanged.
void SetWord(ModuleBuilder& m, const char* type, int id, size_t word, int value) {
  PutI16(m.Find(type, id)->data() + 2 * word, static_cast<int16_t>(value));
}
// Word index of an OOB's unit count: name "Blue" (6 bytes), ten words, group count, one group
// ("Tanks": 6 bytes and ten words).
constexpr size_t kBlueUnitCountWord = 3 + 10 + 1 + 3 + 10;
// Word index of Red's first group's words (name "Red": 4 bytes, ten words, group count, group
// name "Armor": 6 bytes) and of its first unit's words (after the group's ten and the count).
constexpr size_t kRedGroupWord = 2 + 10 + 1 + 3;
// Comes to 16 + 10 + 1 = 27. Offsets within the unit are added to it: h is word 7 and v word 8, so
// Red's first unit has its v at word 35.
constexpr size_t kRedUnitWord = kRedGroupWord + 10 + 1;

// An optional group "Reserve" (group key 5, the route code given) holding the units, as the
// resource `type` `id`.
void AddReserve(ModuleBuilder& m, const char* type, int id,
                const std::vector<std::vector<int>>& units, int routeCode = 0) {
  // The units passed in need 5 as their third word to belong to this group. An ordinary unit list
  // follows the group, so range errors in it can be made just as in an order of battle.
  m.Add(type, id,
        OptionalGroupBytes("Reserve", {"Reserve", {5, routeCode, 2, 0, 0, 0, 0, 0, 0, 0}}, units));
}

// ScenarioFixture already brings the framework's test base, so just the parameter interface is
// added. Deriving from TestWithParam as well would bring that base in twice.
class ScenarioRefusalTest : public ScenarioFixture, public testing::WithParamInterface<Refusal> {};

TEST_P(ScenarioRefusalTest, RefusedScenarioLeavesTheGameAsItWas) {
  // A game in progress that a refused scenario must not touch.
  UnitRecord* before = Place(FORCE_BLUE, 1001, 2);
  // Values the test scenario does not have, so an assignment made before the refusal would show.
  std::strcpy(g_scenarioName, "Running");
  g_timeLimit = 555;
  g_mapNumber = 12;
  ModuleBuilder m = scntest::SmallScenario(scntest::kSampleMap);
  // One battery and no sorties, and below it one restricted area. Both are valid, so if the loader
  // stored them before it had finished checking, the artillery and area lists would not be empty
  // after the refusal.
  m.Add("SCN3", 1000, Words({1, 1002, 0, 0, 1, 1, 0, 1, 0, 0, 0, 0}));
  m.Add("NOFA", 1000, Words({1, 1, 500, 600, 250, 0, 9, 1, 0, 1, 0, 0, 0, 0, 1, 0}));
  // Applied last, so a change can alter the resources added just above as well as those of
  // SmallScenario.
  GetParam().change(m);
  ASSERT_NE(Load(m), 0);
  EXPECT_NE(error_.find(GetParam().reason), std::string::npos) << error_;
  // The module is kept after a successful load and must not be held after a refused one.
  EXPECT_EQ(g_scenarioModule, nullptr);
  EXPECT_STREQ(g_scenarioName, "Running");
  EXPECT_EQ(g_timeLimit, 555);
  EXPECT_EQ(g_mapNumber, 12);
  EXPECT_EQ(g_mapRect.right, 0);
  EXPECT_EQ(g_forces[FORCE_BLUE].units, before);
  // The old unit must still be the head of the list, and nothing may have been appended behind it.
  EXPECT_EQ(before->next, nullptr);
  EXPECT_EQ(g_forces[FORCE_RED].units, nullptr);
  EXPECT_EQ(g_forces[FORCE_BLUE].groups, nullptr);
  EXPECT_EQ(g_forces[FORCE_BLUE].deploymentAreaCount, 0);
  EXPECT_EQ(g_forces[FORCE_BLUE].artillery, nullptr);
  EXPECT_EQ(g_restrictedAreas, nullptr);
  EXPECT_EQ(g_fogForces, 0);
}

// Each row spoils one thing in a module that otherwise loads, so the message must name that one.
// Limits are mostly tested with the first value outside them, such as hour 24 or 16 elements. A
// new check in the loader should get a row here.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScenarioRefusalTest,
    testing::Values(
        Refusal{"NoName", [](ModuleBuilder& m) { m.String(9951, ""); }, "no name"},
        Refusal{"NoSettings", [](ModuleBuilder& m) { m.Remove("SCN1", 1000); }, "'SCN1'"},
        Refusal{"WrongFormat", [](ModuleBuilder& m) { SetWord(m, "SCN1", 1000, 4, 301); },
                "format 301"},
        Refusal{"MapNumberTooLarge", [](ModuleBuilder& m) { SetWord(m, "SCN1", 1000, 19, 1000); },
                "'SCN1' 1000: word 19 (the map number) is 1000 where 0 to 999 is allowed"},
        Refusal{"NegativeMapNumber", [](ModuleBuilder& m) { SetWord(m, "SCN1", 1000, 19, -4); },
                "'SCN1' 1000: word 19 (the map number) is -4 where 0 to 999 is allowed"},
        Refusal{"SettingsCutShort", [](ModuleBuilder& m) { Truncate(m, "SCN1", 1000, 2); },
                "too short"},
        Refusal{"SettingsCutInTheAreas",
                [](ModuleBuilder& m) { m.Find("SCN1", 1000)->resize(2 * 33); }, "too short"},
        Refusal{"AreaCountBeyondTheResource",
                [](ModuleBuilder& m) { SetWord(m, "SCN1", 1000, 31, 30000); }, "too short"},
        Refusal{"NegativeAreaCount", [](ModuleBuilder& m) { SetWord(m, "SCN1", 1000, 31, -1); },
                "negative"},
        Refusal{"OptionsCutShort",
                [](ModuleBuilder& m) {
                  // Three words where the options have ten. The visibilities are there and valid,
                  // so the length is the reason for the refusal.
                  m.Add("SCN2", 1000, Words({0, 3000, 2000}));
                },
                "'SCN2'"},
        Refusal{"RestrictedAreaCountTooLarge",
                [](ModuleBuilder& m) { SetWord(m, "NOFA", 1000, 0, 2); }, "'NOFA'"},
        Refusal{"NoBlueOrderOfBattle", [](ModuleBuilder& m) { m.Remove("OOBB", 1001); }, "'OOBB'"},
        Refusal{"NoRedOrderOfBattle", [](ModuleBuilder& m) { m.Remove("OOBR", 1001); }, "'OOBR'"},
        Refusal{"UnitsCutShort", [](ModuleBuilder& m) { Truncate(m, "OOBB", 1001, 2); },
                "'OOBB' 1001"},
        Refusal{"UnitCountTooLarge",
                [](ModuleBuilder& m) { SetWord(m, "OOBB", 1001, kBlueUnitCountWord, 4); },
                "more units"},
        Refusal{"GroupCountTooLarge", [](ModuleBuilder& m) { SetWord(m, "OOBB", 1001, 13, 20000); },
                "more groups"},
        Refusal{"NegativeUnitCount",
                [](ModuleBuilder& m) { SetWord(m, "OOBB", 1001, kBlueUnitCountWord, -3); },
                "negative"},
        Refusal{"NameBeyondTheResource",
                [](ModuleBuilder& m) {
                  // The length byte says 200 and two characters follow, so the name would run past
                  // the end of the resource.
                  m.Add("OOBR", 1001, scntest::Bytes{200, 'R', 'e'});
                },
                "'OOBR'"},
        Refusal{"ElementsOutOfRange",
                [](ModuleBuilder& m) { SetWord(m, "OOBB", 1001, kBlueUnitCountWord + 1 + 9, 16); },
                "element count"},
        Refusal{"FacingOutOfRange",
                [](ModuleBuilder& m) { SetWord(m, "OOBB", 1001, kBlueUnitCountWord + 1 + 4, 8); },
                "facing"},
        Refusal{"SetUpStateOutOfRange",
                [](ModuleBuilder& m) { SetWord(m, "OOBB", 1001, kBlueUnitCountWord + 1 + 1, 4); },
                "set-up state"},
        Refusal{"BatteriesCutShort", [](ModuleBuilder& m) { Truncate(m, "SCN3", 1000, 4); },
                "'SCN3' 1000"},
        // Values the game's own saves and orders files refuse are refused with the scenario,
        // naming the word and its value (SmallScenario's tail starts at word 41).
        Refusal{"StartHourPastTheDay", [](ModuleBuilder& m) { SetWord(m, "SCN1", 1000, 30, 24); },
                "'SCN1' 1000: word 30 (the start hour) is 24 where 0 to 23 is allowed"},
        Refusal{"ExitPercentageAboveAHundred",
                [](ModuleBuilder& m) { SetWord(m, "SCN1", 1000, 28, 150); },
                "word 28 (Blue's exit percentage) is 150"},
        Refusal{"AmmunitionChanceAboveAHundred",
                [](ModuleBuilder& m) { SetWord(m, "SCN1", 1000, 27, 150); },
                "word 27 (Red's chance of new ammunition) is 150"},
        Refusal{"AirSupportChanceNegative",
                [](ModuleBuilder& m) { SetWord(m, "SCN1", 1000, 24, -1); },
                "word 24 (Blue's chance of unplanned air support) is -1"},
        Refusal{"MissionTypeAboveEleven",
                [](ModuleBuilder& m) { SetWord(m, "SCN1", 1000, 21, 12); },
                "word 21 (Red's mission type) is 12 where 0 to 11 is allowed"},
        Refusal{"NegativeTimeLimit", [](ModuleBuilder& m) { SetWord(m, "SCN1", 1000, 1, -5); },
                "word 1 (the time limit) is -5"},
        Refusal{"NegativeObjectiveMinutes",
                [](ModuleBuilder& m) { SetWord(m, "SCN1", 1000, 42, -1); },
                "word 42 (Red's objective minutes needed) is -1"},
        Refusal{"ExitSideBeyondTheEdges",
                [](ModuleBuilder& m) { SetWord(m, "SCN1", 1000, 43, 10); },
                "word 43 (Blue's exit side) is 10 where -32767 to 9 is allowed"},
        Refusal{"NegativeSupplyLevel", [](ModuleBuilder& m) { SetWord(m, "SCN1", 1000, 46, -20); },
                "word 46 (Red's supply level) is -20"},
        Refusal{"GoalCodeAboveEleven", [](ModuleBuilder& m) { SetWord(m, "SCN1", 1000, 51, 300); },
                "word 51 (Blue's mission goal 1 code) is 300"},
        Refusal{"NegativeVisibility",
                [](ModuleBuilder& m) {
                  m.Add("SCN2", 1000, Words({0, -1, 2000, 1, 0, 1, 0, 1, 0, 1}));
                },
                "'SCN2' 1000: word 1 (the maximum normal visibility) is -1"},
        // Air sorties with an alert state the orders files cannot carry (Red's one sortie
        // after no batteries: the state is word 3).
        Refusal{"SortieAlertStateAboveThree",
                [](ModuleBuilder& m) { m.Add("SCN3", 1001, Words({0, 1, 80, 4, 0, 15, 1, 0})); },
                "'SCN3' 1001: word 3 (air sortie 1's alert state) is 4 where 0 to 3 is allowed"},
        Refusal{"SortieAlertStateNegative",
                [](ModuleBuilder& m) {
                  // Word 0 counts one battery, whose ten words end at 10, so word 11 is the sortie
                  // count. Two sorties need 12 + 2 * 6 = 24 words. The bytes added are zero, which
                  // makes the first sortie's state a valid 0. The second sortie starts at word 18,
                  // and its state is word 19.
                  SetWord(m, "SCN3", 1000, 11, 2);
                  m.Find("SCN3", 1000)->resize(2 * 24);
                  SetWord(m, "SCN3", 1000, 19, -1);
                },
                "'SCN3' 1000: word 19 (air sortie 2's alert state) is -1 where 0 to 3 is allowed"},
        // Route plans numbered as no store of a plan's number can hold them.
        Refusal{"GroupRouteCode999",
                [](ModuleBuilder& m) { SetWord(m, "OOBR", 1001, kRedGroupWord + 1, 999); },
                "'OOBR' 1001: group 1 (Armor) has the route code 999"},
        Refusal{"RoutePlanNumbered999",
                [](ModuleBuilder& m) { m.Add("RTPT", 999, Words({0, 1, 500, 1600})); },
                "'RTPT' 999: route plans may be numbered up to 32767, but not 999"},
        Refusal{"RoutePlanNumberedBeyondAShort",
                [](ModuleBuilder& m) { m.Add("RTPT", 40000, Words({0, 1, 500, 1600})); },
                "'RTPT' 40000: route plans may be numbered up to 32767, but not 999"},
        Refusal{"RouteBranchToPlan999First",
                [](ModuleBuilder& m) {
                  // After the first word and the entry count come pairs of words. The third pair
                  // marks a branch, and the pair after it names the plans, so these four entries
                  // are two points and one branch. Here 999 is the second number of that last
                  // pair.
                  m.Add("RTPT", 5, Words({0, 4, 500, 1600, 600, 1300, -38, -1, 0, 999}));
                },
                "'RTPT' 5: the route branch at entry 3 names route plan 999"},
        Refusal{"RouteBranchToPlan999Second",
                [](ModuleBuilder& m) {
                  // The same branch after a single point, now with 999 as the first number of its
                  // pair, so both places for a plan number are covered.
                  m.Add("RTPT", 5, Words({0, 3, 500, 1600, -38, -1, 999, 4}));
                },
                "'RTPT' 5: the route branch at entry 2 names route plan 999"},
        // More objective areas or art pieces than the game counts in 16 bits.
        Refusal{"ObjectiveAreasBeyondAShort",
                [](ModuleBuilder& m) {
                  // 32768 is one more than a signed 16-bit count can hold. The resources are as
                  // small as possible because their number is what matters.
                  for (int id = 1; id <= 32768; ++id) m.Add("POLY", id, Words({1}));
                },
                "the scenario has 32768 objective areas"},
        Refusal{"ArtPiecesBeyondAShort",
                [](ModuleBuilder& m) {
                  for (int id = 1; id <= 32768; ++id) m.Add("ARTI", id, Words({0}));
                },
                "the scenario has 32768 art pieces"},
        // Units the scenario places on the map outside it (the sample map runs from h 0 to 1999
        // and v 0 to 1499).
        Refusal{"OnMapUnitOutsideTheMap",
                [](ModuleBuilder& m) {
                  // The first unit starts right after the count. Its state is set to on the map,
                  // so the position comes from the scenario and not from a player's set-up, and is
                  // checked for that reason.
                  SetWord(m, "OOBB", 1001, kBlueUnitCountWord + 1 + 1, UNIT_ON_MAP);
                  // The sample map's right edge is 2000 and is not part of the map, so h 2000 is
                  // the first column outside it.
                  SetWord(m, "OOBB", 1001, kBlueUnitCountWord + 1 + 7, 2000);
                },
                "'OOBB' 1001: unit 1 is placed at h 2000, v 200, outside the map, which runs "
                "from h 0 to 1999 and v 0 to 1499"},
        Refusal{"FixedUnitAboveTheMap",
                [](ModuleBuilder& m) { SetWord(m, "OOBR", 1001, kRedUnitWord + 8, -1); },
                "'OOBR' 1001: unit 1 is placed at h 1600, v -1, outside the map"},
        Refusal{"ComputersWaitingUnitOutsideTheMap",
                [](ModuleBuilder& m) {
                  // With the computer playing Red, a unit awaiting set-up is placed at its
                  // recorded position without a player's help, so that position must be on the
                  // map. v 1500 is one past the last row.
                  g_gameMode = MODE_SOLITAIRE;
                  g_computerOpponent = 1;
                  g_computerForce = FORCE_RED;
                  SetWord(m, "OOBR", 1001, kRedUnitWord + 1, UNIT_AWAITING_SETUP);
                  SetWord(m, "OOBR", 1001, kRedUnitWord + 8, 1500);
                },
                "'OOBR' 1001: unit 1 is placed at h 1600, v 1500, outside the map"},
        // Optional groups hold the records of an order of battle and bring them into the game
        // (Blue's and Red's lists and the computer's variants): the same refusals.
        Refusal{"OptionalUnitElementsOutOfRange",
                [](ModuleBuilder& m) {
                  // 16 elements is one above the limit; the rest of the record is valid.
                  AddReserve(m, "OPTR", 1, {{1038, 0, 5, 0, 6, 0, 0, 0, 0, 16, 0}});
                },
                "'OPTR' 1: unit 1's element count is 16 where 1 to 15 is allowed"},
        Refusal{"OptionalUnitFacingOutOfRange",
                [](ModuleBuilder& m) {
                  // The first unit is sound and the second has facing 8. The message must say unit
                  // 2, which shows that units are counted from 1 and that checking goes on past
                  // the first.
                  AddReserve(m, "OPTB", 3,
                             {{1001, 0, 5, 0, 2, 0, 0, 0, 0, 4, 0},
                              {1001, 0, 5, 0, 8, 0, 0, 0, 0, 4, 0}});
                },
                "'OPTB' 3: unit 2's facing is 8 where 0 to 7 is allowed"},
        Refusal{"OptionalVariantSetUpStateOutOfRange",
                [](ModuleBuilder& m) {
                  AddReserve(m, "OPDR", 30, {{1038, -1, 5, 0, 6, 0, 0, 0, 0, 3, 0}});
                },
                "'OPDR' 30: unit 1's set-up state is -1 where 0 to 3 is allowed"},
        Refusal{"OptionalGroupRouteCode999",
                [](ModuleBuilder& m) {
                  // 999 goes into the group's second word, its route code, while the unit itself
                  // is valid.
                  AddReserve(m, "OPTR", 1, {{1038, 0, 5, 0, 6, 0, 0, 0, 0, 3, 0}}, 999);
                },
                "'OPTR' 1: group 1 (Reserve) has the route code 999"},
        Refusal{"OptionalUnitOutsideTheMap",
                [](ModuleBuilder& m) {
                  AddReserve(m, "OPTB", 1, {{1001, 1, 5, 0, 2, 0, 0, 2000, 200, 4, 0}});
                },
                "'OPTB' 1: unit 1 is placed at h 2000, v 200, outside the map, which runs from "
                "h 0 to 1999 and v 0 to 1499"},
        Refusal{"ComputersOptionalWaitingUnitOutsideTheMap",
                [](ModuleBuilder& m) {
                  // The optional-group form of the waiting unit case: state 3, v 1500, and the
                  // computer playing the force. With a player in charge of Red the same record is
                  // accepted, as the test after this table shows.
                  g_gameMode = MODE_SOLITAIRE;
                  g_computerOpponent = 1;
                  g_computerForce = FORCE_RED;
                  AddReserve(m, "OPDR", 10, {{1038, 3, 5, 0, 6, 0, 0, 1600, 1500, 3, 0}});
                },
                "'OPDR' 10: unit 1 is placed at h 1600, v 1500, outside the map"},
        Refusal{"MapNotFound",
                [](ModuleBuilder& m) {
                  // 318 lies within the allowed 0 to 999, so the range check passes and the
                  // failure comes from looking for the map.
                  SetWord(m, "SCN1", 1000, 19, 318);
                  // Sent before the load starts, so that the question asked during it is answered
                  // with a cancel.
                  pf::Headless().PressKey(pf::kVkEscape);  // asked where the map is: cancelled
                },
                "Unable to load terrain map."}),
    [](const testing::TestParamInfo<Refusal>& info) { return std::string(info.param.what); });

// Only the optional groups the game can add are checked: a group that cannot be read is never
// offered, the commands offer only Blue's and Red's lists, and a waiting unit of a force the
// computer does not play is laid out by its player.
TEST_F(ScenarioFixture, OptionalGroupsTheGameCannotAddAsTheyStandAreNotRefused) {
  // 16 elements is beyond the limit of 15 and would refuse the scenario if this group were
  // checked.
  const std::vector<int> tooMany = {1038, 0, 5, 0, 6, 0, 0, 0, 0, 16, 0};
  const struct {
    const char* what;
    const char* type;
    std::vector<int> unit;
    // Two bytes make the first group unreadable. The others use 0 and stay whole, so they are
    // passed over for the list they are in or for who plays the force.
    size_t cut;  // bytes cut off the group's end
  } cases[] = {
      {"a group cut short", "OPTR", tooMany, 2},
      {"a group of Green's list", "OPTN", tooMany, 0},
      {"a waiting unit of a player's force", "OPDR", {1038, 3, 5, 0, 6, 0, 0, 1600, 1500, 3, 0}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ModuleBuilder m = scntest::SmallScenario(scntest::kSampleMap);
    AddReserve(m, c.type, 10, {c.unit});
    Truncate(m, c.type, 10, c.cut);
    // EXPECT lets the loop go on, so one failing case neither hides the others nor skips the reset
    // below.
    EXPECT_EQ(Load(m), 0) << error_;
    TearDown();
    SetUp();
  }
}

// A game made from a scenario can always be saved and loaded again: whatever the scenario's
// yes-or-no items hold, the game keeps yes as 1, and what it writes passes the readers' checks.
TEST_F(ScenarioFixture, AScenariosGameWritesOnlyWhatItsReadersTake) {
  ModuleBuilder m = scntest::SmallScenario(scntest::kSampleMap);
  // The seven items hold 2, -1, 5, 0, 1, 32767 and -7. Whatever is not zero must become 1,
  // negative numbers and the largest 16-bit value included.
  m.Add("SCN2", 1000, Words({0, 3000, 2000, 2, -1, 5, 0, 1, 32767, -7}));
  ASSERT_EQ(Load(m), 0) << error_;
  const PerGamePrefs& p = g_perGamePrefs;
  // Listed in the order of words 3 to 9 of 'SCN2', so the index plus 3 in the message is the word
  // to look at.
  const int16_t items[] = {p.artySmokeDefeatsThermal, p.vehicleSmokeDefeatsThermal,
                           p.opforTankThermal,        p.opforAtgmThermal,
                           p.improvedOpforWarheads,   p.firingUnitsAlwaysSpotted,
                           p.noEnemyOobReports};
  const int16_t expected[] = {1, 1, 1, 0, 1, 1, 1};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(items[i], expected[i]) << "item " << i + 3;
  // The range checks return a description of the first problem, so an empty string means that the
  // readers accept the values.
  EXPECT_EQ(PerGamePrefsRangeProblem(g_perGamePrefs), "");
  SituationHeader header{};
  // The header is filled from the game as the load left it, then given to the check a reader would
  // use. A loader limit wider than the reader's would show up here.
  FillSituationHeader(&header);
  EXPECT_EQ(SituationHeaderRangeProblem(header), "");
}

// Uses no fixture: with a null module there is nothing to load, and the outcome is the return
// value 1 and the message.
TEST(ScenarioReader, UnreadableModuleIsRefused) {
  std::string error;
  EXPECT_EQ(LoadScenarioFromModule(nullptr, {}, {0, 0, 1024, 768}, &error), 1);
  EXPECT_EQ(error, "Unable to load the scenario file.");
}

}  // namespace
