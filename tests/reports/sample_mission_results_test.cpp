// The sample scenario's mission results as the game status report gives them at the end of a
// game: Blue is to seize Hill A in the centre, clear it of Red and hold it, and reach Hill B to
// the east; Red is to keep Blue off Hill A.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/combat_phase.h"
#include "combat/victory.h"
#include "gamedata/scenario_fixture.h"
#include "reports/game_status_lines.h"
#include "setup/scenario_markers.h"
#include "tools/combatrun/combat_harness.h"

namespace {

// Where a unit of the case stands: where the scenario set it up, on a hill, or back in Blue's
// set-up area, on neither.
enum Spot { kSetUp, kHillA, kHillB, kWest };

PackedPoint PointOf(Spot p) {
  switch (p) {
    case kHillA:
      return PackedPoint{750, 1000};
    case kHillB:
      return PackedPoint{450, 1550};
    default:
      return PackedPoint{600, 300};
  }
}

// Two Blue tanks and a Red tank, at a minute of the game and at its end.
struct Case {
  const char* what;
  Spot earlier[3];
  Spot atTheEnd[3];
  const char* blue;
  const char* red;
};

const char* const kAccomplished = "Mission accomplished";
const char* const kFailure = "Mission failure";

const Case kCases[] = {
    {"Blue holds Hill A cleared of Red and stands on Hill B",
     {kSetUp, kSetUp, kSetUp},
     {kHillA, kHillB, kSetUp},
     kAccomplished,
     kFailure},
    {"Blue reached Hill B earlier and holds Hill A cleared at the end",
     {kHillA, kHillB, kSetUp},
     {kHillA, kWest, kSetUp},
     kAccomplished,
     kFailure},
    {"a Red tank is still on Hill A",
     {kSetUp, kSetUp, kSetUp},
     {kHillA, kHillB, kHillA},
     kFailure,
     kFailure},
    {"Blue holds Hill A but never reached Hill B",
     {kSetUp, kSetUp, kSetUp},
     {kHillA, kWest, kSetUp},
     kFailure,
     kFailure},
    {"Blue stands on Hill B only",
     {kSetUp, kSetUp, kSetUp},
     {kWest, kHillB, kSetUp},
     kFailure,
     kAccomplished},
    {"Blue seized both hills but left Hill A before the end",
     {kHillA, kHillB, kSetUp},
     {kWest, kWest, kSetUp},
     kFailure,
     kAccomplished},
};

class SampleMissionResults : public ScenarioFixture {
 protected:
  void TearDown() override {
    FreePlayedGame();
    for (ForceRecord& f : g_forces) scntest::FreeList(&f.groups);
    g_gameOver = 0;
    g_askToEndGame = 1;
    ScenarioFixture::TearDown();
  }

  // The sample as set-up leaves it: markers become works and every unit stands where the
  // scenario put it.
  void StartTheSample() {
    ASSERT_NO_FATAL_FAILURE(LoadSampleScenario());
    for (int force = FORCE_BLUE; force <= FORCE_RED; ++force) ConvertMarkerUnits(force);
    for (int force = FORCE_BLUE; force <= FORCE_RED; ++force) {
      for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
        if (u->state == UNIT_AWAITING_SETUP) u->state = UNIT_ON_MAP;
      }
    }
    g_askToEndGame = 0;
    g_gameOver = 0;
    setUp_.clear();
    tanks_[0] = NthUnitOfType(FORCE_BLUE, 1001, 0);
    tanks_[1] = NthUnitOfType(FORCE_BLUE, 1001, 1);
    tanks_[2] = NthUnitOfType(FORCE_RED, 1038, 0);
    for (UnitRecord* u : tanks_) {
      ASSERT_NE(u, nullptr);
      setUp_.push_back(u->position);
    }
  }

  static UnitRecord* NthUnitOfType(int force, int typeId, int n) {
    for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
      if (u->typeId == typeId && u->state != UNIT_OFF_MAP && n-- == 0) return u;
    }
    return nullptr;
  }

  // The three tanks where the case puts them at the end of a minute, then the victory checks
  // that follow each combat phase.
  void EndOfMinute(int minute, const Spot (&places)[3]) {
    for (int i = 0; i < 3; ++i) {
      UnitRecord* u = tanks_[i];
      u->position = places[i] == kSetUp ? setUp_[size_t(i)] : PointOf(places[i]);
      u->nextStepPoint = u->position;
    }
    g_elapsedMinutes = int16_t(minute);
    CheckVictoryConditions();
  }

  UnitRecord* tanks_[3] = {};
  std::vector<PackedPoint> setUp_;
};

TEST_F(SampleMissionResults, TheStatusReportAtTheEndJudgesTheHills) {
  combat_harness::ScriptedHost host;
  CombatPresenter nullPresenter;
  combat_harness::ScopedCombatIo io(&nullPresenter, &host);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(StartTheSample());
    EndOfMinute(60, c.earlier);
    EXPECT_EQ(g_gameOver, 0) << "neither mission ends the game before its time";
    EndOfMinute(g_timeLimit, c.atTheEnd);
    EXPECT_NE(g_gameOver, 0);
    ReportLines lines;
    ASSERT_EQ(BuildGameStatusLines(STATUS_FINAL_RESULTS | STATUS_MUSIC, &lines), 0);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[1].text, "Mission results:");
    EXPECT_EQ(lines[2].text, std::string("    Blue - ") + c.blue);
    EXPECT_EQ(lines[3].text, std::string("    Red - ") + c.red);
    TearDown();
    SetUp();
  }
}

// Objectives that hold while the enemy has not done something (is not on the ground, has not
// held it long enough, has not left by its exit) are judged when they are looked at, never
// settled early: Blue is given a made-up mission, to occupy Hill A (its mission type 7 and an
// entry of goal 7 there) with a second entry of the goal under test on Hill B. Blue's first tank
// stands off Hill A at minute 60 and on it near the end, its second tank on Hill B throughout;
// the enemy is there or not at each of the two checks.
struct GoalCase {
  const char* what;
  int goal;                  // of the entry on Hill B
  bool enemyEarlier, enemyLate;
  const char* midGameLine;   // Blue's line of the report opened after minute 60
  bool endsOnTheVerdict;     // "Blue has occupied its objective." near the end
  const char* finalResult;   // Blue's final line
};

void PrintTo(const GoalCase& c, std::ostream* os) {
  *os << c.what;
}

class RecordingPresenter : public CombatPresenter {
 public:
  std::vector<std::string> messages;
  void ShowMessage(const char* text, int) override { messages.push_back(text); }
};

class ObjectivesByGoal : public SampleMissionResults,
                         public testing::WithParamInterface<GoalCase> {
 protected:
  // The enemy of the entry's goal is there: a Red tank on Hill B (goals 4 and 5), Red's minutes
  // on its objective beyond those it needs (11), Red's exit goal reached (2).
  void PutTheEnemy(bool there) {
    ForceRecord& red = g_forces[FORCE_RED];
    red.objectiveMinutesNeeded = 15;
    red.objectiveMinutes = there ? 20 : 0;
    red.forceValue = 1000;
    red.exitPercent = 50;
    red.exitedValue = there ? 600 : 0;
  }
  std::string Line(int flag, int index) {
    ReportLines lines;
    EXPECT_EQ(BuildGameStatusLines(flag, &lines), 0);
    return lines.size() > size_t(index) ? lines[size_t(index)].text : std::string();
  }
};

TEST_P(ObjectivesByGoal, MidGameLineEndAndFinalVerdict) {
  const GoalCase& c = GetParam();
  combat_harness::ScriptedHost host;
  RecordingPresenter presenter;
  combat_harness::ScopedCombatIo io(&presenter, &host);
  ASSERT_NO_FATAL_FAILURE(StartTheSample());
  // Red's set-up holds Hill B: only the case's Red tank stays in play, and it stands back in
  // Blue's set-up area when the case has it off Hill B.
  for (UnitRecord* u = g_forces[FORCE_RED].units; u != nullptr; u = u->next) {
    if (u != tanks_[2]) u->state = UNIT_OFF_MAP;
  }
  ForceRecord& blue = g_forces[FORCE_BLUE];
  blue.missionType = 7;
  for (MissionGoal& g : blue.missionGoals) g = MissionGoal{};
  blue.missionGoals[0].code = 7;
  blue.missionGoals[0].polygonId = 1;  // Hill A
  blue.missionGoals[1].code = uint8_t(c.goal);
  blue.missionGoals[1].polygonId = 2;  // Hill B

  PutTheEnemy(c.enemyEarlier);
  EndOfMinute(60, {kWest, kHillB, c.enemyEarlier ? kHillB : kWest});
  ASSERT_EQ(g_gameOver, 0) << "Blue is not on Hill A yet";
  EXPECT_EQ(Line(0, 2), std::string("    Blue - ") + c.midGameLine);
  // Red's own entry, to keep Blue off Hill A, is not settled while the game runs either.
  EXPECT_EQ(Line(0, 3), "    Red - ");

  PutTheEnemy(c.enemyLate);
  EndOfMinute(g_timeLimit - 1, {kHillA, kHillB, c.enemyLate ? kHillB : kWest});
  EXPECT_EQ(g_gameOver != 0, c.endsOnTheVerdict);
  EXPECT_EQ(presenter.messages,
            c.endsOnTheVerdict ? std::vector<std::string>{"Blue has occupied its objective."}
                               : std::vector<std::string>{});
  if (g_gameOver == 0) EndOfMinute(g_timeLimit, {kHillA, kHillB, c.enemyLate ? kHillB : kWest});
  ASSERT_NE(g_gameOver, 0);
  EXPECT_EQ(Line(STATUS_FINAL_RESULTS, 2), std::string("    Blue - ") + c.finalResult);
}

INSTANTIATE_TEST_SUITE_P(
    SampleWithMadeUpGoals, ObjectivesByGoal,
    testing::Values(
        GoalCase{"Red off Hill B, then on it: goal 4", 4, false, true, "", false, kFailure},
        GoalCase{"Red on Hill B, then off it: goal 4", 4, true, false, "", true, kAccomplished},
        GoalCase{"Red off Hill B throughout: goal 4", 4, false, false, "", true, kAccomplished},
        GoalCase{"Red on Hill B throughout: goal 4", 4, true, true, "", false, kFailure},
        GoalCase{"Red off Hill B, then on it: goal 5", 5, false, true, "", false, kFailure},
        GoalCase{"Red off Hill B throughout: goal 5", 5, false, false, "", true, kAccomplished},
        GoalCase{"Red held its objective 20 of 15 minutes by the end: goal 11", 11, false, true,
                 "", false, kFailure},
        GoalCase{"Red never held its objective long enough: goal 11", 11, false, false, "", true,
                 kAccomplished},
        GoalCase{"Red reached its exit goal by the end: goal 2", 2, false, true, "", false,
                 kFailure},
        // A goal of reaching something stays met once met.
        GoalCase{"Blue held Hill B clear of Red, then Red came: goal 8", 8, false, true,
                 "B Accomplished", true, kAccomplished}),
    [](const testing::TestParamInfo<GoalCase>& info) {
      return "Goal" + std::to_string(info.param.goal) + "_" + std::to_string(info.index);
    });

}  // namespace
