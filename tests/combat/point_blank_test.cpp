// Enemies who stand at one point, as a player meets them in a battle with the catalogue's own
// units: a squad that walks onto a tank (or a tank that drives into a squad's position) is at 0 m
// from it, sees it, and the two fight it out there as they would a few metres apart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/combat_phase.h"
#include "combat/fire_presenter.h"
#include "gamedata/game_fixture.h"
#include "gamedata/situation_header.h"
#include "terrain_sketch.h"
#include "toolbox/random.h"
#include "tools/combatrun/combat_harness.h"

namespace {

constexpr int kRifleSquad = 1004;  // Blue, rifles, a machine gun, a light anti-tank weapon
constexpr int kT72 = 1038;         // Red, a 125 mm gun and two machine guns

// What this seat is shown of the shots: their report lines.
class ShotReports : public FirePresenter {
 public:
  std::vector<std::string> lines;
  void ReportLine(const char* text) override { lines.emplace_back(text); }
};

class PointBlank : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    sketch::DrawTerrain(std::vector<std::string>(20, std::string(20, '.')), 10, 10);
    g_maxVisualRange = g_sqRange3000;
    g_maxThermalRange = g_sqRange4000;
    g_minutesPerPhase = 2;
    g_gameMode = MODE_HOT_SEAT;
    SeedGameRandom(2026);
    g_pendingRandomSeed = 2026;
    SetFirePresenter(&shown_);
  }
  void TearDown() override {
    SetFirePresenter(nullptr);
    DisposeTerrainGrid();
    GameFixture::TearDown();
  }

  static std::string NameOf(const UnitRecord* u) {
    std::string name;
    g_programModule->LoadString(1000 + u->nameIndex, &name);
    return name;
  }

  // The report lines of the shots fired by the unit of that name.
  std::vector<std::string> ShotsBy(const std::string& name) const {
    std::vector<std::string> by;
    for (const std::string& line : shown_.lines)
      if (line.rfind(name + " ", 0) == 0) by.push_back(line);
    return by;
  }

  // What the force has still in play: its personnel and its elements.
  static int Strength(int force) {
    int n = 0;
    for (const UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next)
      if (u->state == UNIT_ON_MAP) n += u->personnel + u->elements;
    return n;
  }

  ShotReports shown_;
  combat_harness::ScriptedHost host_;
  combat_harness::ScopedCombatIo io_{&shown_, &host_};
};

// Both stand halted at the same point of open ground; infantry that close meets a vehicle's
// rear armour, which the squad's anti-tank weapon pierces.
TEST_F(PointBlank, EnemiesAtOnePointExchangeFire) {
  UnitRecord* squad = Place(FORCE_BLUE, kRifleSquad, 2, 100, 100);
  UnitRecord* tank = Place(FORCE_RED, kT72, 2, 100, 100);
  ASSERT_NE(squad, nullptr);
  ASSERT_NE(tank, nullptr);
  const std::string squadName = NameOf(squad), tankName = NameOf(tank);
  const int blue = Strength(FORCE_BLUE), red = Strength(FORCE_RED);
  RunCombatPhase();  // either may be lost in it
  std::string all;
  for (const std::string& line : shown_.lines) all += "\n  " + line;
  // Each side fires, each shot reads as one at point-blank range, and the fire takes effect.
  const auto pointBlank = [](const std::vector<std::string>& shots) {
    for (const std::string& line : shots)
      if (line.find(" point blank range ") == std::string::npos) return false;
    return !shots.empty();
  };
  EXPECT_TRUE(pointBlank(ShotsBy(squadName))) << "the squad's shots; all shown:" << all;
  EXPECT_TRUE(pointBlank(ShotsBy(tankName))) << "the tank's shots; all shown:" << all;
  EXPECT_TRUE(Strength(FORCE_BLUE) < blue || Strength(FORCE_RED) < red) << "no loss:" << all;
}

}  // namespace
