// Golden duels: short fights run step by step through the direct-fire segment from a fixed
// random seed, their unit states written out after every step and compared with the files in
// tests/golden/duels. Run with KORVAN_UPDATE_GOLDENS=1 to write the files afresh after a change
// that is meant to alter the results.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include "combat/direct_fire.h"
#include "combat/fire_fixture.h"
#include "combat/fire_helpers.h"
#include "combat/fire_presenter.h"
#include "combat/missile_flight.h"
#include "gamedata/missiles.h"

using namespace fire;

namespace {

// Stands in for the driver's movement ticks around the fire segment: the clock, the timers that
// run out, the marks a step renews, and the missiles' countdown.
void AdvanceStep() {
  g_gameClock = int16_t(g_gameClock + 15);
  for (int f = 1; f < FORCE_SLOTS; ++f) {
    for (UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next) {
      if (u->pinnedTimer != 0 && u->pinnedTimer <= g_gameClock) u->pinnedTimer = 0;
      if (u->guidingTimer != 0 && u->guidingTimer <= g_gameClock) u->guidingTimer = 0;
      u->firingSignatureTimer = int16_t(std::max(0, u->firingSignatureTimer - 15));
      u->spottedByMask = 0;
      u->flags1 &= uint16_t(~(FLAGS1_SPOTTED | FLAGS1_FIRED));
      u->flags3 &= uint16_t(~FLAGS3_FIRED_ON);
      u->flags4 &= uint16_t(~(FLAGS4_HIT | FLAGS4_CONTACT));
    }
  }
  for (int tick = 0; tick < 3; ++tick) {
    for (MissileInFlight* m = g_missilesInFlight; m != nullptr; m = m->next) {
      if (m->firer == nullptr || m->target == nullptr || m->secondsToImpact == 0) continue;
      m->secondsToImpact = int16_t(std::max(0, m->secondsToImpact - 5));
      if (m->secondsToImpact > 0) continue;
      if (InPlay(m->firer) && InPlay(m->target)) ResolveMissileArrival(m);
      DeactivateMissile(m, 1);
    }
  }
}

std::string Dump(int step) {
  std::ostringstream out;
  out << "step " << step << " clock " << g_gameClock << " random " << g_gameRandomIndex << "\n";
  for (int f = 1; f < FORCE_SLOTS; ++f) {
    for (UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next) {
      char line[300];
      std::snprintf(line, sizeof line,
                    "  f%d id%u type%d st%d el%d pers%d cap%d load%d pend%d sup%d pin%d tgt%u "
                    "ammo%d/%d slots%d/%d flags%04x/%04x/%04x/%04x carry%x at%d,%d\n",
                    f, u->unitId, u->typeId, u->state, u->elements, u->personnel, u->capacity,
                    u->load, u->pendingLosses, u->suppression, u->pinnedTimer,
                    u->target != nullptr ? u->target->unitId : 0u, u->ammunition[0],
                    u->ammunition[1], u->weaponSlots[0], u->weaponSlots[1], u->flags1,
                    u->flags2 & ~FLAGS2_VISIBLE, u->flags3, u->flags4, u->carryState, u->position.h,
                    u->position.v);
      out << line;
    }
  }
  return out.str();
}

class DuelTest : public FireFixture {
 protected:
  static void AtgmAgainstCarrier() {
    Place(FORCE_BLUE, kAtgmTeam, 2, 100, 30)->facing = 4;
    // 3500 m: the missiles fly 17 s and land in the next step.
    UnitRecord* apc = Place(FORCE_RED, kCarrier, 2, 110, 380);
    apc->capacity = 18;
    apc->visibleRange = int32_t(Sq(3600));
    UnitRecord* squad = Place(FORCE_RED, kSquad, 2, 110, 380);
    Board(squad, apc);
  }

  std::string Run(const std::function<void()>& setUp, int steps) {
    setUp();
    std::string text;
    for (int step = 1; step <= steps; ++step) {
      AdvanceStep();
      RunFireSegment();
      text += Dump(step);
    }
    return text;
  }

  void Check(const std::string& name, const std::string& text) {
    const std::string path =
        std::string(KORVAN_SOURCE_DIR) + "/tests/golden/duels/" + name + ".txt";
    if (const char* update = std::getenv("KORVAN_UPDATE_GOLDENS"); update && *update == '1') {
      std::ofstream(path, std::ios::binary) << text;
      return;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in.good()) << path << " is missing; run with KORVAN_UPDATE_GOLDENS=1";
    std::stringstream expected;
    expected << in.rdbuf();
    std::istringstream a(expected.str()), b(text);
    std::string la, lb;
    for (int n = 1;; ++n) {
      la.clear();
      lb.clear();
      const bool moreA = bool(std::getline(a, la));
      const bool moreB = bool(std::getline(b, lb));
      if (!moreA && !moreB) break;
      ASSERT_EQ(la, lb) << name << " line " << n;
    }
  }
};

struct TankRange {
  int meters;
};
class TankDuelTest : public DuelTest, public testing::WithParamInterface<TankRange> {};

TEST_P(TankDuelTest, TankAgainstTank) {
  const int meters = GetParam().meters;
  const std::string text = Run(
      [&] {
        Place(FORCE_BLUE, kTank, 3, 100, 30)->facing = 4;
        // At the longest range the red tanks show their side, which the gun can still pierce.
        Place(FORCE_RED, kTank, 3, 100, int16_t(30 + meters / 10))->facing = meters > 2000 ? 2 : 0;
      },
      12);
  Check("tank_" + std::to_string(meters), text);
}

INSTANTIATE_TEST_SUITE_P(Ranges, TankDuelTest,
                         testing::Values(TankRange{800}, TankRange{1600}, TankRange{2400}),
                         [](const auto& info) { return std::to_string(info.param.meters); });

TEST_F(DuelTest, AtgmTeamAgainstACarrierWithInfantry) {
  Check("atgm_carrier", Run(AtgmAgainstCarrier, 12));
}

TEST_F(DuelTest, InfantryAgainstInfantry) {
  Check("infantry", Run(
                        [] {
                          Place(FORCE_BLUE, kSquad, 3, 100, 30);
                          Place(FORCE_RED, kSquad, 3, 104, 60);
                        },
                        12));
}

TEST_F(DuelTest, HelicopterAgainstAnAirDefenceGun) {
  Check("helicopter_aa", Run(
                             [] {
                               T(kHelicopter).slots[0] = WeaponSlotData{kTankGun, 40};
                               UnitRecord* heli = Place(FORCE_BLUE, kHelicopter, 2, 100, 30);
                               heli->altitude = ALTITUDE_NOE;
                               heli->facing = 4;
                               Place(FORCE_RED, kAaVehicle, 2, 100, 150);
                             },
                             12));
}

// The simulation must come out the same whatever this seat is shown: observers, either side,
// fog of war on or off, two players at one computer.
TEST_F(DuelTest, SeatsComputeTheSameBattle) {
  struct Seat {
    int ownForce;
    uint16_t fog;
    int16_t mode;
  };
  const Seat seats[] = {{0, 0, 0},
                        {FORCE_BLUE, 0x3, 0},
                        {FORCE_RED, 0x3, 0},
                        {3, 0x3, 0},
                        {FORCE_BLUE, 0x3, MODE_HOT_SEAT}};
  std::string reference;
  for (const Seat& seat : seats) {
    TearDown();
    SetUp();
    g_ownForce = int16_t(seat.ownForce);
    g_fogForces = seat.fog;
    g_gameMode = seat.mode;
    const std::string text = Run(AtgmAgainstCarrier, 12);
    if (reference.empty())
      reference = text;
    else
      EXPECT_EQ(text, reference) << "seat of force " << seat.ownForce << " fog " << seat.fog;
  }
}

}  // namespace
