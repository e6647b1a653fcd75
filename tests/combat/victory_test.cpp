// Victory conditions: the time limit, forces out of play, exit goals, objectives held, occupied
// or cleared, the verdicts and the end-game question, and the objective polygons.
#include "combat/victory.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "gamedata/scenario_module.h"
#include "gamedata/situation_header.h"
#include "mine_fixture.h"
#include "platform/pe_module.h"
#include "toolbox/resources.h"
#include "toolbox/texts.h"

using namespace combat_test;

namespace {

class RecordingPresenter : public CombatPresenter {
 public:
  std::vector<std::string> messages;
  void ShowMessage(const char* text, int) override { messages.push_back(text); }
};

class AnsweringHost : public combat_harness::ScriptedHost {
 public:
  int choice = 105;
  int yes = 1;
  int line1 = -1, line2 = -1;
  std::vector<int> questions;
  std::vector<std::string> shown;  // each end-game question as its dialog reads
  int EndGameChoice(int l1, int l2) override {
    line1 = l1;
    line2 = l2;
    std::string text;
    for (int id : {l1, l2, 15103}) {
      char line[256] = {};
      if (id != 0 && LoadText(line, id, 0) != 0) text += std::string(text.empty() ? "" : " / ") + line;
    }
    shown.push_back(text);
    return choice;
  }
  int AskYesNo(int textId) override {
    questions.push_back(textId);
    return yes;
  }
  int ShowGameStatusReport(int) override { return 0; }
};

class Victory : public MineFixture {
 protected:
  void SetUp() override {
    MineFixture::SetUp();
    std::string error;
    ASSERT_TRUE(OpenProgramModule(&error, KORVAN_PROGRAM_MODULE)) << error;
    g_combatPresenter = &presenter_;
    g_combatHost = &answers_;
    g_timeLimit = 120;
    g_elapsedMinutes = 10;
    g_turn = 10;
    g_gameOver = 0;
    g_askToEndGame = 0;
    g_blueVictoryAwarded = g_redVictoryAwarded = 0;
    g_unitTypes[TANK - 1000].valuePerElement = 100;
  }
  void TearDown() override {
    g_scenarioModule = nullptr;
    CloseProgramModule();
    g_askToEndGame = 1;
    g_gameOver = 0;
    MineFixture::TearDown();
  }
  // Both sides keep a unit that cannot move, far from every objective.
  void StuckUnits() {
    Unit(FORCE_BLUE, TANK, P(10, 10))->flags2 |= FLAGS2_IMMOBILIZED;
    Unit(FORCE_RED, TANK, P(300, 10))->flags2 |= FLAGS2_IMMOBILIZED;
  }
  // The sample scenario's module, whose objective 1 covers h 900..1100, v 650..850.
  void SampleModule() {
    const auto path =
        std::filesystem::path(KORVAN_BINARY_DIR) / "samples" / "_Battles" / "Sample.sce";
    std::string why;
    module_ = pf::PeModule::FromFile(path.string(), &why);
    ASSERT_NE(module_, nullptr) << why;
    g_scenarioModule = module_.get();
  }
  RecordingPresenter presenter_;
  AnsweringHost answers_;
  std::unique_ptr<pf::PeModule> module_;
};

TEST_F(Victory, TheTimeLimitEndsTheGameWithoutASideResult) {
  StuckUnits();
  g_elapsedMinutes = 120;
  CheckVictoryConditions();
  EXPECT_EQ(g_gameOver, 1);
  EXPECT_TRUE(presenter_.messages.empty());
  g_gameOver = 0;
  g_elapsedMinutes = 119;
  CheckVictoryConditions();
  EXPECT_EQ(g_gameOver, 0);
}

TEST_F(Victory, NoUnitLeftEndsTheGame) {
  CheckVictoryConditions();
  EXPECT_EQ(g_gameOver, 1);
  ASSERT_EQ(presenter_.messages.size(), 1u);
  EXPECT_EQ(presenter_.messages[0], "All units are out of play.");
  EXPECT_EQ(g_timeLimit, g_elapsedMinutes);
}

TEST_F(Victory, ExitGoalReachedAtExactlyItsPercent) {
  StuckUnits();
  ForceRecord& blue = g_forces[FORCE_BLUE];
  blue.missionType = 1;
  blue.exitPercent = 50;
  blue.forceValue = 1000;
  blue.exitedValue = 499;
  Unit(FORCE_BLUE, TANK, P(20, 10), 3);  // 300 still able to leave
  CheckVictoryConditions();
  EXPECT_EQ(g_gameOver, 0);
  blue.exitedValue = 500;
  CheckVictoryConditions();
  EXPECT_EQ(g_gameOver, 1);
  ASSERT_EQ(presenter_.messages.size(), 1u);
  EXPECT_EQ(presenter_.messages[0], "Blue has achieved its exit percent goal.");
}

TEST_F(Victory, ExitGoalOutOfReachWaitsWhileTheOtherSideHasUnmetObjectives) {
  ForceRecord& blue = g_forces[FORCE_BLUE];
  blue.missionType = 1;
  blue.exitPercent = 50;
  blue.forceValue = 1000;
  blue.exitedValue = 100;
  Unit(FORCE_BLUE, TANK, P(20, 10), 3)->flags2 |= FLAGS2_IMMOBILIZED;  // 300, stuck
  Unit(FORCE_RED, TANK, P(300, 10));
  EXPECT_EQ(ExitGoalOutOfReach(FORCE_BLUE), 1);
  // Red must still hold polygon 4000, which no scenario is loaded to give: its objective is unmet.
  g_forces[FORCE_RED].missionGoals[0].code = 6;
  CheckVictoryConditions();
  EXPECT_EQ(g_gameOver, 0);
  EXPECT_TRUE(presenter_.messages.empty());

  g_forces[FORCE_RED].missionGoals[0].code = 0;
  CheckVictoryConditions();
  EXPECT_EQ(g_gameOver, 1);
  ASSERT_EQ(presenter_.messages.size(), 1u);
  EXPECT_EQ(presenter_.messages[0],
            "Blue has too few units remaining able to meet its exit objectives.");
}

// Both sides must exit and neither can any more. A side whose own objectives are not all met
// keeps the other's verdict from standing, but its own verdict stands: the game ends with it and
// nobody is asked whether to end the game, since no answer could keep it going. Only with every
// verdict set aside is the question put, and its "No" keeps the game going.
TEST_F(Victory, AStandingVerdictEndsTheGameWithoutAQuestionItWouldIgnore) {
  const std::string bothCanNot =
      "It appears that the Blue Force can not accomplish its mission. / It appears that the Red "
      "Force can not accomplish its mission. / Would you like to end the game?";
  struct Case {
    const char* what;
    bool blueUnmet, redUnmet;
    std::vector<std::string> messages, questions;
    int gameOver;
  } cases[] = {
      {"Blue's verdict stands", true, false,
       {"Blue has too few units remaining able to meet its exit objectives."}, {}, 1},
      {"Red's verdict stands", false, true,
       {"Red has too few units remaining able to meet its exit objectives."}, {}, 1},
      {"both verdicts set aside", true, true, {}, {bothCanNot}, 0},
  };
  StuckUnits();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int force : {FORCE_BLUE, FORCE_RED}) {
      ForceRecord& f = g_forces[force];
      f.missionType = 1;
      f.exitPercent = 50;
      f.forceValue = 1000;
      f.exitedValue = 100;
      // No scenario is loaded to give the objective polygon: nobody holds it, so the entry stays
      // unmet.
      f.missionGoals[0].code = uint8_t((force == FORCE_BLUE ? c.blueUnmet : c.redUnmet) ? 6 : 0);
    }
    g_askToEndGame = 1;
    g_gameOver = 0;
    presenter_.messages.clear();
    answers_.shown.clear();
    answers_.choice = 105;  // "No, continue the game."
    CheckVictoryConditions();
    EXPECT_EQ(presenter_.messages, c.messages);
    EXPECT_EQ(answers_.shown, c.questions);
    EXPECT_EQ(g_gameOver, c.gameOver);
  }
}

struct VerdictCase {
  int missionType;
  const char* message;
};

class SideVerdicts : public Victory, public testing::WithParamInterface<VerdictCase> {};

TEST_P(SideVerdicts, MessageOfTheMetMission) {
  const VerdictCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(SampleModule());
  StuckUnits();
  Unit(FORCE_BLUE, TANK, P(1000, 750));  // on objective 1
  g_forces[FORCE_BLUE].missionType = int16_t(c.missionType);
  g_forces[FORCE_BLUE].objectiveMinutesNeeded = 5;
  g_forces[FORCE_BLUE].objectiveMinutes = 5;
  CheckVictoryConditions();
  EXPECT_EQ(g_gameOver, 1) << c.missionType;
  ASSERT_EQ(presenter_.messages.size(), 1u) << c.missionType;
  EXPECT_EQ(presenter_.messages[0], c.message);
}

// The mission tests use polygon 4000, the sample's objective: Hill A, objective 1 again, on which
// Blue's tank stands and no Red unit does.
INSTANTIATE_TEST_SUITE_P(
    Types, SideVerdicts,
    testing::Values(VerdictCase{5, "Red has no units on the objective."},
                    VerdictCase{7, "Blue has occupied its objective."},
                    VerdictCase{9, "Blue has occupied and cleared its objective."},
                    VerdictCase{10, "Blue has occupied its objective long enough."}));

TEST_F(Victory, OccupationNeedsAUnitOnTheObjective) {
  ASSERT_NO_FATAL_FAILURE(SampleModule());
  StuckUnits();
  g_forces[FORCE_BLUE].missionType = 7;
  CheckVictoryConditions();
  EXPECT_EQ(g_gameOver, 0);  // Blue's unit stands far from the objective
  EXPECT_EQ(MissionGoalMet(FORCE_BLUE, 7, 0), 0);
  EXPECT_EQ(MissionGoalMet(FORCE_RED, 5, 0), 1);
  Unit(FORCE_BLUE, TANK, P(1000, 750));  // on the objective, Hill A
  EXPECT_EQ(MissionGoalMet(FORCE_BLUE, 7, 0), 1);
  EXPECT_EQ(MissionGoalMet(FORCE_RED, 5, 0), 0);
  // A polygon the scenario does not hold: nobody is on it.
  EXPECT_EQ(MissionGoalMet(FORCE_BLUE, 7, 3), 0);
  EXPECT_EQ(MissionGoalMet(FORCE_RED, 5, 3), 1);
}

TEST_F(Victory, UnitsOnAnObjectivePolygon) {
  ASSERT_NO_FATAL_FAILURE(SampleModule());
  UnitRecord* tank = Unit(FORCE_BLUE, TANK, P(1000, 750));
  Unit(FORCE_RED, HELICOPTER, P(1000, 750));
  EXPECT_EQ(ForceHasUnitInPolygon(FORCE_BLUE, 1), 1);
  EXPECT_EQ(ForceHasUnitInPolygon(FORCE_BLUE, 2), 0);
  EXPECT_EQ(ForceHasUnitInPolygon(FORCE_RED, 1), 0);  // aircraft do not hold ground
  EXPECT_EQ(MissionGoalMet(FORCE_BLUE, 6, 1), 1);
  EXPECT_EQ(MissionGoalMet(FORCE_BLUE, 8, 1), 1);
  EXPECT_EQ(MissionGoalMet(FORCE_RED, 4, 1), 0);
  UnitRecord* redTank = Unit(FORCE_RED, TANK, P(950, 700));
  EXPECT_EQ(MissionGoalMet(FORCE_BLUE, 8, 1), 0);
  tank->state = UNIT_OFF_MAP;
  EXPECT_EQ(ForceHasUnitInPolygon(FORCE_BLUE, 1), 0);
  // A minute on the objective, 4000, which is Hill A again: Red's tank holds it, its helicopter
  // alone does not.
  g_forces[FORCE_RED].objectiveMinutes = 0;
  CountObjectiveMinute(FORCE_RED);
  EXPECT_EQ(g_forces[FORCE_RED].objectiveMinutes, 1);
  redTank->state = UNIT_OFF_MAP;
  CountObjectiveMinute(FORCE_RED);
  EXPECT_EQ(g_forces[FORCE_RED].objectiveMinutes, 1);
}

TEST_F(Victory, GoalThreeLooksIntoTheOtherForcesSetUpAreas) {
  g_forces[FORCE_RED].setupRect = ShortRect{0, 200, 100, 300};
  g_forces[FORCE_BLUE].setupRect = ShortRect{0, 0, 100, 100};
  UnitRecord* u = Unit(FORCE_BLUE, TANK, P(50, 50));
  EXPECT_EQ(MissionGoalMet(FORCE_BLUE, 3, 0), 0);  // its own area does not count
  u->position = P(250, 50);
  EXPECT_EQ(MissionGoalMet(FORCE_BLUE, 3, 0), 1);
}

TEST_F(Victory, MetObjectivesAreMarkedAchievedAndTheEnemyExitGoalOnlyWhenAsked) {
  StuckUnits();
  MissionGoal* goals = g_forces[FORCE_BLUE].missionGoals;
  goals[0].code = 2;   // Red does not reach its exit goal
  goals[1].code = 10;  // minutes held
  g_forces[FORCE_RED].exitPercent = 50;
  g_forces[FORCE_RED].forceValue = 1000;
  g_forces[FORCE_BLUE].objectiveMinutesNeeded = 3;
  EXPECT_EQ(CheckForceObjectives(FORCE_BLUE, 0), 0);
  EXPECT_EQ(goals[0].achieved, 0);
  g_forces[FORCE_BLUE].objectiveMinutes = 3;
  EXPECT_EQ(CheckForceObjectives(FORCE_BLUE, 1), 1);
  EXPECT_EQ(goals[0].achieved, 1);
  EXPECT_EQ(goals[1].achieved, 1);
  g_forces[FORCE_BLUE].objectiveMinutes = 0;
  EXPECT_EQ(CheckForceObjectives(FORCE_BLUE, 0), 1);  // achieved entries are not judged again
}

struct AskCase {
  const char* what;
  int blueType, redType;
  int line1, line2;
  int question;  // 0: none asked
};

class EndGameQuestion : public Victory, public testing::WithParamInterface<AskCase> {};

TEST_P(EndGameQuestion, LinesAndTheVictoryOffer) {
  const AskCase& c = GetParam();
  StuckUnits();
  g_askToEndGame = 1;
  g_forces[FORCE_BLUE].missionType = int16_t(c.blueType);
  g_forces[FORCE_RED].missionType = int16_t(c.redType);
  answers_.choice = 104;
  CheckVictoryConditions();
  EXPECT_EQ(answers_.line1, c.line1) << c.what;
  EXPECT_EQ(answers_.line2, c.line2) << c.what;
  EXPECT_EQ(g_gameOver, 1) << c.what;
  EXPECT_EQ(g_askToEndGame, 0) << c.what;
  if (c.question == 0) {
    EXPECT_TRUE(answers_.questions.empty()) << c.what;
  } else {
    ASSERT_EQ(answers_.questions.size(), 1u) << c.what;
    EXPECT_EQ(answers_.questions[0], c.question) << c.what;
  }
  EXPECT_EQ(g_blueVictoryAwarded, c.question == 8028 ? 1 : 0) << c.what;
  EXPECT_EQ(g_redVictoryAwarded, c.question == 8029 ? 1 : 0) << c.what;
}

// Type 2: the enemy has no mobile unit, so the side will accomplish its mission; type 3 with no
// mobile ground unit of its own: it can not.
INSTANTIATE_TEST_SUITE_P(Verdicts, EndGameQuestion,
                         testing::Values(AskCase{"both will", 2, 2, 8027, 8073, 0},
                                         AskCase{"Blue will, Red can not", 2, 3, 8027, 8072, 0},
                                         AskCase{"Red alone will", 0, 2, 0, 8073, 8029},
                                         AskCase{"Red alone can not", 0, 3, 0, 8072, 8028},
                                         AskCase{"Blue alone will", 2, 0, 8027, 0, 8028},
                                         AskCase{"Blue alone can not", 3, 0, 8026, 0, 8029}));

TEST_F(Victory, ContinuingOrNotBeingAskedAgain) {
  StuckUnits();
  g_askToEndGame = 1;
  g_forces[FORCE_BLUE].missionType = 2;
  answers_.choice = 105;
  CheckVictoryConditions();
  EXPECT_EQ(g_gameOver, 0);
  EXPECT_EQ(g_askToEndGame, 1);
  answers_.choice = 106;
  CheckVictoryConditions();
  EXPECT_EQ(g_gameOver, 0);
  EXPECT_EQ(g_askToEndGame, 0);
  answers_.line1 = -1;
  CheckVictoryConditions();
  EXPECT_EQ(answers_.line1, -1);  // not asked again
}

struct JudgeCase {
  int type;
  bool ownMobile, enemyMobile;
  int neededMinutes;
  int verdict;
};

class Judging : public Victory, public testing::WithParamInterface<JudgeCase> {};

TEST_P(Judging, ByMissionType) {
  const JudgeCase& c = GetParam();
  UnitRecord* own = Unit(FORCE_BLUE, TANK, P(10, 10));
  UnitRecord* enemy = Unit(FORCE_RED, TANK, P(300, 10));
  if (!c.ownMobile) own->flags2 |= FLAGS2_IMMOBILIZED;
  if (!c.enemyMobile) enemy->flags2 |= FLAGS2_IMMOBILIZED;
  g_forces[FORCE_BLUE].missionType = int16_t(c.type);
  g_forces[FORCE_BLUE].objectiveMinutesNeeded = int16_t(c.neededMinutes);
  g_forces[FORCE_RED].objectiveMinutesNeeded = int16_t(c.neededMinutes);
  EXPECT_EQ(JudgeMission(FORCE_BLUE), c.verdict) << "type " << c.type;
}

// 110 minutes remain (limit 120, turn 10).
INSTANTIATE_TEST_SUITE_P(
    Table, Judging,
    testing::Values(JudgeCase{1, true, true, 0, 0}, JudgeCase{1, false, true, 0, 2},
                    JudgeCase{2, true, false, 0, 1}, JudgeCase{3, false, true, 0, 2},
                    JudgeCase{4, true, false, 0, 1}, JudgeCase{5, true, true, 0, 0},
                    JudgeCase{7, false, true, 0, 2}, JudgeCase{9, true, true, 0, 0},
                    JudgeCase{10, true, true, 110, 0}, JudgeCase{10, true, true, 111, 2},
                    JudgeCase{10, false, true, 0, 2}, JudgeCase{11, true, true, 111, 1},
                    JudgeCase{11, true, false, 0, 1}, JudgeCase{11, true, true, 110, 0},
                    JudgeCase{12, false, false, 0, 0}));

}  // namespace
