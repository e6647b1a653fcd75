// A small battlefield for the fire tests: unit types and weapons of our own made in memory (so
// the tests do not move with the content tables), open ground, the nine forces reset, a seeded
// random table, and a presenter that records what this seat would be shown.
#pragma once

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "combat/combat_phase.h"
#include "combat/fire_helpers.h"
#include "combat/fire_presenter.h"
#include "gamedata/record_lists.h"
#include "gamedata/situation_header.h"
#include "gamedata/support_records.h"
#include "gamedata/unit_life.h"
#include "gamedata/unit_types.h"
#include "gamedata/units.h"
#include "gamedata/game_globals.h"
#include "terrain_sketch.h"
#include "toolbox/random.h"

namespace fire {

// Weapon table indexes (id = 1000 + index).
enum Weapon {
  // These indexes start at 1, so element 0 of g_weapons stays unused and kWeaponCount equals the
  // last index, not one past it. A new weapon needs the next number, a raised count and an entry
  // in MakeTables.
  kTankGun = 1,
  kMachineGun = 2,
  kRifle = 3,
  kAtgm = 4,
  kAaGun = 5,
  kSniperRifle = 6,
  kSam = 7,
  kWeaponCount = 7
};
// Unit type ids.
enum Type {
  // Ids are 1000 plus the element of g_unitTypes, as T() computes, so kTank sits in element 1 and
  // kSamTeam, 1010, in element 10.
  kTank = 1001,
  kSquad = 1002,
  kAtgmTeam = 1003,
  kCarrier = 1004,
  kTowedGun = 1005,
  kTruck = 1006,
  kHelicopter = 1007,
  kAaVehicle = 1008,
  kSniper = 1009,
  kSamTeam = 1010,
  kTypeCount = 10
};

// Turns a distance in metres into the squared map units in which the range fields are kept. With
// 50 metres to a unit, Sq(100) would be 2 * 2 = 4. The result is a double, and callers storing it
// in an integer field cast it, which drops the fraction.
inline double Sq(int meters) {
  const double u = meters / double(g_metersPerUnit);
  return u * u;
}

// Puts the passenger in the carrier as the transport code would.
inline void Board(UnitRecord* p, UnitRecord* c) {
  // Both records must change together: the passenger points at its carrier and leaves the map,
  // while the carrier gains the flag and the load. The load is added to what is already aboard, so
  // several squads can board in turn, but boarding the same one twice counts it twice. Capacity is
  // not checked here.
  p->carrier = c;
  p->carryState |= CARRY_CARRIED;
  p->state = UNIT_OFF_MAP;
  c->carryState |= CARRY_CARRYING;
  c->load = int16_t(c->load + p->personnel);
}
// Only the towed unit leaves the map. Unlike Board, this leaves the load of the towing unit as it
// was.
inline void Hitch(UnitRecord* q, UnitRecord* t) {
  q->tower = t;
  q->carryState |= CARRY_TOWED;
  q->state = UNIT_OFF_MAP;
  t->carryState |= CARRY_TOWING;
}

// Each override turns its call into one line of text, so a test can check both what was shown and
// in which order. Units appear by unitId, which keeps the lines independent of pointers.
class Recorder : public FirePresenter {
 public:
  std::vector<std::string> log;
  void Note(const char* fmt, ...) {
    char buf[300];
    va_list args;
    va_start(args, fmt);
    // Text beyond 299 characters is cut, and the buffer is terminated even then.
    std::vsnprintf(buf, sizeof buf, fmt, args);
    va_end(args);
    log.emplace_back(buf);
  }
  void FlashUnit(UnitRecord* u, int ticks) override { Note("flash %d %d", u->unitId, ticks); }
  void FlashLetter(char c, UnitRecord* u, int ticks) override {
    Note("letter %c %d %d", c, u->unitId, ticks);
  }
  // The log gives h before v, the reverse of PackedPoint's own order: a point written
  // PackedPoint{120, 10} is logged as 10,120.
  void FireLine(PackedPoint a, PackedPoint b) override {
    Note("line %d,%d-%d,%d", a.h, a.v, b.h, b.v);
  }
  // The point is left out of the line here and in BurstFrame, so the log cannot tell where either
  // was drawn.
  void MuzzleFlash(int sector, PackedPoint) override { Note("muzzle %d", sector); }
  void BurstFrame(int large, int frame, PackedPoint, int dh, int dv) override {
    Note("burst %d %d %d %d", large, frame, dh, dv);
  }
  void HitMarker(UnitRecord* u) override { Note("marker %d", u->unitId); }
  // The text goes in as an argument, not as the format, so a percent sign in a report is logged as
  // it stands.
  void ReportLine(const char* text) override { Note("report %s", text); }
  void ShowStatusLine(int id) override { Note("text %d", id); }
  void PlaySound(int id) override { Note("sound %d", id); }
  void SoundAsync(int id) override { Note("async %d", id); }
};

// Tests derive from this to start from the same globals, tables and empty ground. The state is
// global, so whatever a test changes has to be put back by SetUp or TearDown.
class FireFixture : public testing::Test {
 protected:
  Recorder shown;

  void SetUp() override {
    g_unitTypeCount = kTypeCount;
    // The braces zero the records, and MakeTables relies on that for the fields it does not set.
    // The tables must be allocated before it runs, because W() and T() write straight into them.
    g_unitTypes = new UnitTypeRecord[kTypeCount + 2]{};
    g_weaponCount = kWeaponCount;
    g_weapons = new WeaponRecord[kWeaponCount + 2]{};
    MakeTables();
    sketch::DrawTerrain(std::vector<std::string>(40, std::string(60, '.')));
    ResetForces();
    g_ownPin = 0;
    g_ownForce = 0;
    g_gameMode = 0;
    g_computerOpponent = 0;
    g_computerForce = 0;
    g_ordersPhaseRunning = 0;
    g_fogForces = 0;
    g_friendlyFog = 0;
    g_gameClock = 100;
    g_quitRequested = 0;
    g_replayStep = 0;
    g_maxThermalRange = int32_t(Sq(4000));
    g_maxVisualRange = int32_t(Sq(3000));
    g_perGamePrefs = PerGamePrefs{};
    SeedGameRandom(12345);
    // Drawing starts from the same entry in each test, whatever earlier tests have drawn.
    g_gameRandomIndex = 0;
    SetFirePresenter(&shown);
  }

  void TearDown() override {
    // The presenter is detached first because `shown` is destroyed with the fixture, and the
    // global pointer must not outlive it.
    SetFirePresenter(nullptr);
    for (ForceRecord& force : g_forces) FreeRecordList(force.units);
    FreeRecordList(g_missilesInFlight);
    FreeRecordList(g_wrecks);
    FreeRecordList(g_smokeClouds);
    FreeRecordList(g_bridges);
    ResetForces();
    delete[] g_unitTypes;
    delete[] g_weapons;
    // Clearing the pointers and counts along with the tables keeps later code from reaching freed
    // records.
    g_unitTypes = nullptr;
    g_weapons = nullptr;
    g_unitTypeCount = 0;
    g_weaponCount = 0;
    DisposeTerrainGrid();
  }

  // Takes the bare index, whereas T() takes the full id: W(kRifle) is element 3, and T(kSquad) is
  // element 1002 - 1000 = 2. Neither checks its argument.
  static WeaponRecord& W(int index) { return g_weapons[index]; }
  static UnitTypeRecord& T(int typeId) { return g_unitTypes[typeId - 1000]; }

  // Expects six rows in rising range, since the maximum range is taken from row 5. The tank gun's
  // last row is 3000 metres, so its maxRangeSq becomes Sq(3000).
  static void Rows(WeaponRecord& w, std::initializer_list<RangeRow> rows) {
    int i = 0;
    for (const RangeRow& r : rows) w.rangeTable[i++] = r;
    w.maxRangeSq = Sq(w.rangeTable[5].range);
  }

  static void MakeTables() {
    // Static because the weapon records keep pointers to these two after the function returns.
    // They are assigned anew on every call, which undoes changes made by an earlier test and
    // recomputes the squared ranges with the current g_metersPerUnit.
    static AawpRecord aaGun{};
    aaGun = AawpRecord{
        1001, int32_t(Sq(100)), Sq(3000), {60, 55, 45, 30, 20, 10, 0, 0}, {-10, 0, 1, 0, 0}};
    static AawpRecord sam{};
    sam = AawpRecord{
        1002, int32_t(Sq(500)), Sq(5000), {30, 70, 75, 75, 70, 60, 40, 0}, {20, 10, 2, 1, 0}};
    auto weapon = [](int index, uint16_t flags, int sound) -> WeaponRecord& {
      WeaponRecord& w = W(index);
      w.id = int16_t(1000 + index);
      w.index = int16_t(index);
      w.nameIndex = int16_t(index);
      w.weaponFlags = flags;
      w.soundId = int16_t(sound);
      w.roundsPerShot = 1;
      return w;
    };
    WeaponRecord& gun = weapon(kTankGun, 0, 19100);
    Rows(gun, {{0, 95, 60},
               {500, 90, 55},
               {1000, 75, 50},
               {1500, 60, 45},
               {2000, 45, 40},
               {3000, 20, 30}});
    gun.sameTargetBonus = 10;
    gun.coverModifier = -15;
    gun.townModifier = -20;
    gun.firerMovingModifier = -30;
    gun.targetMovingModifier = -10;
    gun.infantryModifier = -40;
    // Gives 5, 15, 25 and so on up to 75.
    for (int i = 0; i < 8; ++i) gun.casualtyThresholds[i] = uint8_t(5 + 10 * i);
    WeaponRecord& mg = weapon(kMachineGun, 0, 19101);
    Rows(mg, {{0, 80, 3}, {200, 70, 2}, {400, 55, 1}, {600, 40, 1}, {800, 25, 0}, {1000, 10, 0}});
    mg.coverModifier = -20;
    for (int i = 0; i < 8; ++i) mg.casualtyThresholds[i] = uint8_t(3 + 12 * i);
    mg.maxCasualtiesPerHit = 3;
    WeaponRecord& rifle = weapon(kRifle, 0, 19102);
    Rows(rifle, {{0, 70, 1}, {100, 60, 1}, {200, 50, 0}, {300, 35, 0}, {400, 20, 0}, {500, 5, 0}});
    rifle.coverModifier = -20;
    for (int i = 0; i < 8; ++i) rifle.casualtyThresholds[i] = uint8_t(2 + 11 * i);
    WeaponRecord& atgm = weapon(kAtgm, WEAPON_GUIDED_MISSILE, 19005);
    Rows(atgm, {{65, 90, 70},
                {500, 92, 70},
                {1000, 93, 70},
                {2000, 90, 70},
                {3000, 85, 70},
                {3750, 75, 70}});
    // Matches the first row of the range table, which also starts at 65 metres.
    atgm.minRangeSq = int32_t(Sq(65));
    atgm.missileSpeed = 200;
    atgm.chemicalEnergy = 1;
    atgm.infantryModifier = 99;
    WeaponRecord& aa = weapon(kAaGun, WEAPON_AIR_DEFENCE, 19103);
    Rows(aa,
         {{0, 70, 8}, {500, 60, 6}, {1000, 45, 4}, {1500, 30, 3}, {2000, 20, 2}, {3000, 10, 1}});
    aa.aawp = &aaGun;
    WeaponRecord& sniper = weapon(kSniperRifle, WEAPON_SINGLE_SHOT, 19104);
    Rows(sniper,
         {{0, 90, 1}, {200, 85, 1}, {400, 75, 1}, {600, 60, 0}, {800, 45, 0}, {1000, 30, 0}});
    WeaponRecord& samW = weapon(kSam, WEAPON_AIR_DEFENCE | WEAPON_GUIDED_MISSILE, 19105);
    // The rows supply only distances, their other columns being 0; the nonzero figures of this
    // weapon are in the `sam` record attached below.
    Rows(samW, {{500, 0, 0}, {1000, 0, 0}, {2000, 0, 0}, {3000, 0, 0}, {4000, 0, 0}, {5000, 0, 0}});
    samW.aawp = &sam;
    samW.maxRangeSq = Sq(5000);

    // Sets what the types have in common; fields not named here stay zero unless set afterwards.
    auto type = [](int id, uint16_t cls, int persons, bool personnel) -> UnitTypeRecord& {
      UnitTypeRecord& t = T(id);
      t.typeId = int16_t(id);
      t.nameIndex = int16_t(id - 1000);
      t.valuePerElement = 10;
      t.classFlags = cls;
      t.typeFlags7 = TYPE7_FIRES_OR_OBSERVES;
      t.personnelPerElement = int16_t(persons);
      t.personnelType = personnel ? 1 : 0;
      // Every slot reloads in 10 seconds by default, so an exception such as the missile team's 30
      // has to be written after this call.
      for (int16_t& r : t.reloadSeconds) r = 10;
      return t;
    };
    auto slot = [](UnitTypeRecord& t, int s, int weapon, int rounds) {
      t.slots[s] = WeaponSlotData{int16_t(weapon), int16_t(rounds)};
    };
    auto armour = [](UnitTypeRecord& t, std::initializer_list<int> values) {
      int i = 0;
      for (int v : values) t.armour[i++] = int16_t(v);
    };
    UnitTypeRecord& tank = type(kTank, CLASS_TRACKED | CLASS_TANK, 3, false);
    slot(tank, 0, kTankGun, 40);
    slot(tank, 1, kMachineGun, 200);
    armour(tank, {50, 35, 20, 65, 45, 25});
    tank.wreckKind = 1;
    tank.haltedModifier = -5;
    tank.lengthCm = 700;
    tank.widthCm = 350;
    tank.weightKg = 45000;
    UnitTypeRecord& squad = type(kSquad, CLASS_INFANTRY, 9, true);
    slot(squad, 0, kRifle, 300);
    squad.haltedModifier = -10;
    UnitTypeRecord& team = type(kAtgmTeam, CLASS_INFANTRY | CLASS_ATGM, 3, true);
    slot(team, 0, kAtgm, 6);
    team.reloadSeconds[0] = 30;
    UnitTypeRecord& carrier = type(kCarrier, CLASS_TRACKED | CLASS_CARRIER, 2, false);
    slot(carrier, 0, kMachineGun, 200);
    armour(carrier, {3, 2, 1, 4, 3, 2});
    carrier.troopCapacity = 9;
    carrier.wreckKind = 1;
    carrier.lengthCm = 600;
    carrier.widthCm = 300;
    carrier.weightKg = 14000;
    UnitTypeRecord& gunT = type(kTowedGun, CLASS_GROUND, 4, false);
    // Shares the tank's gun but has 20 rounds instead of 40, so a change to that weapon's table
    // moves the tests of both.
    slot(gunT, 0, kTankGun, 20);
    gunT.weightKg = 3000;
    UnitTypeRecord& truck = type(kTruck, CLASS_WHEELED, 1, false);
    truck.troopCapacity = 12;
    truck.lengthCm = 10;
    truck.widthCm = 4;
    truck.towCapacityKg = 10;
    truck.typeFlags6 = 0x8000;
    truck.weightKg = 8000;
    UnitTypeRecord& heli = type(kHelicopter, CLASS_AIRCRAFT | CLASS_HELICOPTER, 2, false);
    slot(heli, 0, kMachineGun, 400);
    heli.airDefenceExposure = 40;
    heli.troopCapacity = 8;
    heli.speed = 60.0f;
    UnitTypeRecord& aaV = type(kAaVehicle, CLASS_TRACKED | CLASS_AIR_DEFENCE, 3, false);
    slot(aaV, 0, kAaGun, 400);
    armour(aaV, {4, 3, 2, 5, 4, 3});
    UnitTypeRecord& sniperT = type(kSniper, CLASS_INFANTRY | CLASS_RECON, 2, true);
    slot(sniperT, 0, kSniperRifle, 30);
    UnitTypeRecord& samT = type(kSamTeam, CLASS_INFANTRY, 3, true);
    slot(samT, 0, kSam, 4);
  }

  // A unit on the map at a map point.
  static UnitRecord* Place(int force, int typeId, int elements, int h, int v) {
    // Fields not filled in below reach CreateUnit as zero.
    UnitPlacement p{};
    p.force = force;
    p.typeId = typeId;
    p.setupState = UNIT_ON_MAP;
    p.posture = POSTURE_HALTED;
    p.h = h;
    p.v = v;
    p.elements = elements;
    UnitRecord* u = CreateUnit(p);
    EXPECT_NE(u, nullptr);
    // Both ranges are set by hand to 3000 metres, so a test that needs a shorter or longer
    // sighting distance must change them after placing the unit.
    u->visibleRange = int32_t(Sq(3000));
    u->thermalVisibleRange = int32_t(Sq(3000));
    u->firingPosition = u->position;
    return u;
  }

  // The random table is drawn from index 0 again, with a table where every entry gives `value`
  // for Random(100) (and for Random(n) with n dividing 100).
  static void FixRandom(int value) {
    // Overwrites the whole seeded table, so the fixed value holds for the rest of the test; SetUp
    // seeds it again for the next one.
    for (int16_t& v : g_gameRandomTable) v = int16_t(value);
    g_gameRandomIndex = 0;
  }
  // Only the listed draws are fixed: ScriptRandom({10, 90}) fills entries 1 and 2, and the third
  // draw reads whatever entry 3 already held. To control the later draws too, call FixRandom
  // first, since it would overwrite the script if called afterwards.
  static void ScriptRandom(std::initializer_list<int> values) {
    int i = 1;  // the index advances before the read
    for (int v : values) g_gameRandomTable[(i++) % kGameRandomTableSize] = int16_t(v);
    g_gameRandomIndex = 0;
  }
};

}  // namespace fire
