// Whole combat phases played headless from saved situations and compared with golden dumps,
// and the same situation played on every kind of seat. A golden file is rewritten, instead of
// compared, when the environment variable KORVAN_UPDATE_GOLDENS is 1; review the difference
// before committing it.
#include <cstring>
#include <string>

#include "gamedata/artillery_weapon_data.h"
#include "gamedata/order_queue.h"
#include "golden_phase.h"
#include "orders/fire_missions.h"

namespace {

using golden_phase::GoldenPhase;
using golden_phase::Place;
using golden_phase::Situation;
using sketch::CellCentre;

constexpr int kTank = 1001;   // tracked, 67 km/h
constexpr int kSquad = 1004;  // foot, 4 km/h
constexpr int kTruck = 1011;  // wheeled, 105 km/h

class CombatGolden : public GoldenPhase {
 protected:
  void SetUp() override {
    GoldenPhase::SetUp();
    std::strcpy(g_scenarioName, "Hill 112");
  }
};

// A unit on the move toward the point (h, v order of the point: {v, h}).
UnitRecord* Mover(int force, int typeId, int elements, PackedPoint at, PackedPoint to) {
  UnitRecord* u = Place(force, typeId, elements, at.h, at.v);
  u->posture = POSTURE_MOVING;
  AddMoveOrder(1, u, ORDER_MOVE, to, 0);
  return u;
}

// A tank drives east down a road for a minute: 10 m / (67 x 0.278 m/s) = 0.537 s a map unit, so
// 111 steps from h 5 to 116 by 60 s, the next due at 112 x 0.537 = 60.13; moving and under way
// in the open its ranges are the caps, 3000 m (90000) and 4000 m (160000).
const Situation kRoad{{std::string(40, '.'), std::string(40, '='), std::string(40, '.')}, [] {
                        Mover(FORCE_BLUE, kTank, 1, {15, 5}, {15, 390});
                      }};

// A tank crosses a belt of woods on rough ground: 14 open steps of 0.716 s bring it to h 59 at
// 10.0 s, then steps of 10 / (18.6 x 0.125) = 4.295 s: h 70 by 60 s, next at 61.56, its ranges
// the 500 m (2500) of woods on rough ground. A squad at 4 km/h walks beside it in the open:
// 12.0 s a step, h 45 to 50, ranges 2000 m (40000).
const Situation kWoods{{std::string(6, '.') + "####" + std::string(10, '.'), std::string(20, '.')},
                       [] {
                         Mover(FORCE_BLUE, kTank, 1, {5, 45}, {5, 190});
                         Mover(FORCE_BLUE, kSquad, 1, {15, 45}, {15, 190});
                       }};

// A column of three trucks on a road runs into a river whose bridge is gone: the first loses
// its orders at the bank and holds the others for that tick; each stops at the water in turn.
// At 105 km/h a road step is 0.343 s: the trucks reach h 119 after 24, 34 and 44 steps (8.22,
// 11.65 and 15.07 s) and keep those times, their queues empty.
const Situation kBlownBridge{
    {std::string(30, '.'), std::string(12, '=') + "~~" + std::string(16, '='),
     std::string(30, '.')},
    [] {
      for (int i = 0; i < 3; ++i)
        Mover(FORCE_BLUE, kTruck, 1, {15, int16_t(95 - 10 * i)}, {15, 290});
    }};

// Smoke over a road that has outlived its expiry, a Red minefield and an obstacle ahead of a
// Blue tank, a Red squad watching: two minutes of spotting and dissipation.
const Situation kSmoke{
    {std::string(40, '.'), std::string(40, '='), std::string(40, '.'), std::string(40, '.')},
    [] {
      Mover(FORCE_BLUE, kTank, 1, {15, 5}, {15, 390});
      Place(FORCE_RED, kSquad, 1, 380, 35);
      SmokeCloud* cloud = saves_test::AppendNew(g_smokeClouds);
      cloud->rect = ShortRect{0, 100, 30, 160};
      cloud->expiry = 10;
      SmokeCloud* late = saves_test::AppendNew(g_smokeClouds);
      late->rect = ShortRect{10, 200, 30, 230};
      late->expiry = 600;
      late->thermalOpaque = 1;
      MinefieldRecord* field = saves_test::AppendNew(g_minefields);
      field->owner = FORCE_RED;
      field->knownMask = g_forceBits[FORCE_RED];
      field->location = PackedPoint{35, 150};
      field->spottingDistance = 200;
      field->active = 1;
      ObstacleRecord* wire = saves_test::AppendNew(g_obstacles);
      wire->owner = FORCE_RED;
      wire->location = PackedPoint{5, 300};
      wire->rect = ShortRect{0, 295, 10, 305};
      wire->crossingTracked = 100;
    },
    2};

constexpr int kAvenger = 1021;  // wheeled air defence

// A Red howitzer battery off the map fires HE on a Blue column walking down a road: three
// squads and a truck waiting at its head. The battery's fire was registered on that stretch
// (adjusted to 3, as after a shift to a registration point); its first salvo is due 10 s into
// the phase, the next every 30..59 s for two minutes.
const Situation kBatteryOnColumn{
    {std::string(40, '.'), std::string(40, '='), std::string(40, '.')},
    [] {
      Place(FORCE_BLUE, kTruck, 1, 90, 15);
      for (int i = 0; i < 3; ++i)
        Mover(FORCE_BLUE, kSquad, 2, {15, int16_t(80 - 8 * i)}, {15, 390});
      ArtilleryRecord* battery = saves_test::AppendNew(g_forces[FORCE_RED].artillery);
      battery->force = FORCE_RED;
      battery->weaponKey = 1002;
      LoadArtilleryWeaponData(battery, nullptr);
      battery->heRounds = 10;
      battery->salvosLeft = 99;
      battery->planSlot = -1;
      StartArtilleryMission(battery, ARTY_HE, PackedPoint{15, 80}, 10);
      battery->adjustLevel = 3;
    },
    2};

// A Red strike aircraft arrives 31 s into the phase over two Blue tanks halted in the open,
// with a Blue air-defence vehicle 900 m off firing at it (beyond its missiles' minimum range).
const Situation kAirStrikeUnderFire{
    {std::string(40, '.'), std::string(40, '.'), std::string(40, '.')}, [] {
      Place(FORCE_BLUE, kTank, 2, 200, 15);
      Place(FORCE_BLUE, kAvenger, 1, 290, 15);
      AirSortieRecord* sortie = saves_test::AppendNew(g_forces[FORCE_RED].airSorties);
      sortie->force = FORCE_RED;
      sortie->aircraftType = 700;
      sortie->restrictedAreaCode = ARTY_AERIAL_BOMB;
      sortie->alertState = AIR_ON_AIR_ALERT;
      sortie->airAlertMinutes = 0;
      sortie->groundAlertMinutes = 10;
      ArmAirSortie(sortie, PackedPoint{15, 200});
      sortie->aim = sortie->target;
      sortie->arrivalTime = 31;
    }};

TEST_F(CombatGolden, FireSupport) {
  ExpectGolden("battery_on_column", Play(kBatteryOnColumn));
  ExpectGolden("air_strike", Play(kAirStrikeUnderFire));
}

TEST_F(CombatGolden, EverySeatPlaysTheSameFireSupport) {
  for (const Situation* s : {&kBatteryOnColumn, &kAirStrikeUnderFire}) {
    const std::string umpire = Play(*s, [] {
      g_gameMode = MODE_HOT_SEAT;
      g_ownForce = 0;
    });
    EXPECT_EQ(Play(*s,
                   [] {
                     g_gameMode = MODE_NETWORK | MODE_TWO_PLAYER_NETWORK;
                     g_ownForce = FORCE_BLUE;
                     g_ownPin = 1;
                     g_fogForces = g_forceBits[FORCE_RED];
                   }),
              umpire)
        << "Blue's network seat under fog";
    EXPECT_EQ(Play(*s,
                   [] {
                     g_gameMode = MODE_NETWORK | MODE_TWO_PLAYER_NETWORK;
                     g_ownForce = FORCE_RED;
                     g_ownPin = 2;
                     g_fogForces = g_forceBits[FORCE_BLUE];
                   }),
              umpire)
        << "Red's network seat under fog";
  }
  ResetGame();
}

TEST_F(CombatGolden, MovementOnly) {
  ExpectGolden("road", Play(kRoad));
  ExpectGolden("woods", Play(kWoods));
  ExpectGolden("blown_bridge", Play(kBlownBridge));
}

TEST_F(CombatGolden, SmokeAndMapObjects) {
  ExpectGolden("smoke", Play(kSmoke));
}

TEST_F(CombatGolden, EverySeatPlaysTheSameCombat) {
  const auto hotSeat = [](int force) {
    return [force] {
      g_gameMode = MODE_HOT_SEAT;
      g_ownForce = int16_t(force);
    };
  };
  const auto network = [](int pin, int force, int client) {
    return [pin, force, client] {
      g_gameMode = MODE_NETWORK | MODE_TEAMS_NETWORK;
      g_ownPin = uint8_t(pin);
      g_ownForce = int16_t(force);
      g_isClient = int16_t(client);
      g_isHost = int16_t(!client);
      g_friendlyFog = 1;
    };
  };
  const std::string blue = Play(kSmoke, hotSeat(FORCE_BLUE));
  EXPECT_EQ(Play(kSmoke, hotSeat(FORCE_RED)), blue) << "Red's seat";
  EXPECT_EQ(Play(kSmoke, hotSeat(0)), blue) << "the umpire's seat";
  const std::string host = Play(kSmoke, network(1, FORCE_BLUE, 0));
  EXPECT_EQ(Play(kSmoke, network(3, FORCE_BLUE, 1)), host) << "a team player under friendly fog";
  EXPECT_EQ(Play(kSmoke, network(201, 0, 1)), host) << "an observer";
  ResetGame();
}

}  // namespace
