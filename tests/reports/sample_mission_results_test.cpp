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

}  // namespace
