// A game with the program's own unit and weapon tables loaded and the nine forces reset; every
// unit and battery made during a test is freed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "gamedata/support_records.h"
#include "gamedata/terrain_grid.h"
#include "gamedata/unit_life.h"
#include "gamedata/unit_types.h"
#include "gamedata/units.h"
#include "platform/ui/headless.h"
#include "platform/ui/keys.h"
#include "gamedata/game_globals.h"
#include "toolbox/resources.h"

// A halted unit of the type on the map at (h, v), at the end of its force's list or after `after`.
inline UnitRecord* PlaceUnit(int force, int typeId, int elements, int h = 500, int v = 500,
                             int state = UNIT_ON_MAP, UnitRecord* after = nullptr) {
  UnitPlacement p{};
  p.insertAfter = after;
  p.force = force;
  p.typeId = typeId;
  p.setupState = state;
  p.posture = POSTURE_HALTED;
  p.h = h;
  p.v = v;
  p.elements = elements;
  return CreateUnit(p);
}

class GameFixture : public testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(OpenProgramModule(&error, KORVAN_PROGRAM_MODULE)) << error;
    g_quitRequested = 0;
    LoadUnitTypes();
    LoadWeaponTables();
    ResetForces();
    g_ownPin = 0;
    g_gameMode = 0;
    g_computerOpponent = 0;
    g_computerForce = 0;
    g_ordersPhaseRunning = 0;
    g_fogForces = 0;
    g_gameClock = 0;
    g_mapInnerRect = ShortRect{10, 10, 990, 1990};  // top, left, bottom, right
  }

  // Refusals show their alerts and message boxes: each of the next ones is answered with Return.
  static void AnswerAlertsWithReturn(int count = 64) {
    pf::Headless().ClearScript();
    for (int i = 0; i < count; ++i) pf::Headless().PressKey(pf::kVkReturn);
  }

  void TearDown() override {
    for (ForceRecord& force : g_forces) {
      while (force.units != nullptr) {
        UnitRecord* next = force.units->next;
        delete force.units;
        force.units = next;
      }
      while (force.artillery != nullptr) {
        ArtilleryRecord* next = force.artillery->next;
        delete force.artillery;
        force.artillery = next;
      }
    }
    while (g_missilesInFlight != nullptr) {
      MissileInFlight* next = g_missilesInFlight->next;
      delete g_missilesInFlight;
      g_missilesInFlight = next;
    }
    ResetForces();
    for (ForceRecord& force : g_forces) {
      delete force.knownMinefieldRegion;
      force.knownMinefieldRegion = nullptr;
    }
    FreeUnitTypeTables();
    CloseProgramModule();
    pf::Headless().ClearScript();
    g_quitRequested = 0;
  }

  static UnitRecord* Place(int force, int typeId, int elements, int h = 500, int v = 500,
                           int state = UNIT_ON_MAP, UnitRecord* after = nullptr) {
    return PlaceUnit(force, typeId, elements, h, v, state, after);
  }

  static int CountUnits(int force) {
    int n = 0;
    for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) ++n;
    return n;
  }
};
