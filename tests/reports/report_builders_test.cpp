// The text reports of a force, the game status lines and the report formatters: goldens of a
// small situation written from the line rules, the PIN ordering, the viewer rules.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "combat/victory.h"
#include "gamedata/game_fixture.h"
#include "gamedata/map_scale.h"
#include "gamedata/preferences.h"
#include "gamedata/saved_games.h"
#include "gamedata/situation_header.h"
#include "gamedata/terrain_map.h"
#include "orders/ordering_force.h"
#include "reports/game_status_lines.h"
#include "reports/expected_lines.h"
#include "reports/report_builders.h"
#include "reports/report_formatters.h"
#include "setup/seat.h"

namespace {

// One-letter names keep the golden rows short. A row reads colour, line kind, record and text, in
// that order; a colour of 0 stands for a line that is neither red nor green.
constexpr std::int32_t R = REPORT_RED;
constexpr std::int32_t G = REPORT_GREEN;
constexpr int U = REPORT_LINE_UNIT;
constexpr int A = REPORT_LINE_ARTILLERY;
constexpr int S = REPORT_LINE_AIR_SORTIE;
constexpr int T = REPORT_LINE_TRP;

using report_test::E;
using report_test::ExpectLines;
using report_test::Want;
// Builds an expected row that belongs to no record: colour 0, kind 0 and a null record, so only
// its text varies. Headings and messages such as "None available." use it.
Want H(const std::string& text) {
  return Want{0, 0, nullptr, text};
}


// The map: 10 m per unit, grid origin 12 km east, 34 km north; the inner rectangle of the
// game fixture (left 10, bottom 990). Points and their grid texts:
//   P1 (h 510, v 489) 170390   P2 (620, 379) 181401   P3 (730, 269) 192412   P4 (250, 750) 144363
constexpr PackedPoint P1{489, 510}, P2{379, 620}, P3{269, 730}, P4{750, 250};

// Fixture for the report tests. SetUp fixes the globals the builders read, the static helpers make
// single records, and BuildSituation assembles them into the one situation that the goldens
// describe. A test that skips BuildSituation works on forces without units, batteries or sorties
// of its own, which is how the empty reports are checked.
class Reports : public GameFixture {
 protected:
  void SetUp() override {
    // The base set-up comes first, so that the values below are the last ones written before a
    // test starts.
    GameFixture::SetUp();
    savedMetres_ = g_metersPerUnit;
    savedEast_ = g_utmOriginEasting;
    savedNorth_ = g_utmOriginNorthing;
    // These three values fix every UTM text in the goldens. For P1, h 510 lies 500 units right of
    // the left edge at 10, which is 5 km at 10 m per unit; added to the origin at 12 km this gives
    // 17.0 km, printed as 170. Northings grow as v shrinks: v 489 prints 390, v 269 prints 412.
    g_metersPerUnit = 10;
    g_utmOriginEasting = 12;
    g_utmOriginNorthing = 34;
    g_gameMode = MODE_SOLITAIRE;
    // Salvo and arrival times in BuildSituation are seconds on this same clock, so the reports
    // print their distance from 600: a salvo at 630 reads "30 sec" and one at 720 reads "2 min".
    // Moving this value shifts all those texts.
    g_gameClock = 600;
    g_reportSortByPin = 0;
    g_reportPinFilter = 0;
    g_shortReport = 0;
    g_umpireSeat = 0;
    // The status lines depend on the ordering force as well as on the viewer: Blue's attrition
    // line disappears in the last test once this is NO_FORCE.
    g_orderingForce = FORCE_BLUE;
    g_replayState = 0;
    g_perGamePrefs.noEnemyOobReports = 0;
  }
  // Frees the TRPs, sorties and unit tallies that the helpers allocated and puts the globals back.
  // It also runs after a failed ASSERT, so a test may change these globals without undoing them
  // itself.
  void TearDown() override {
    while (g_trps != nullptr) {
      // The successor is read before the delete, since the node can't be read afterwards. Moving
      // the global head along leaves it null at the end, so the next test starts with an empty
      // list. The two loops below work the same way.
      TrpRecord* next = g_trps->next;
      delete g_trps;
      g_trps = next;
    }
    for (ForceRecord& f : g_forces) {
      while (f.airSorties != nullptr) {
        AirSortieRecord* next = f.airSorties->next;
        delete f.airSorties;
        f.airSorties = next;
      }
    }
    while (g_unitTallies != nullptr) {
      UnitTally* next = g_unitTallies->next;
      delete g_unitTallies;
      g_unitTallies = next;
    }
    // The map scale gets back the values it had before SetUp, whereas the switches below simply
    // return to 0.
    g_metersPerUnit = savedMetres_;
    g_utmOriginEasting = savedEast_;
    g_utmOriginNorthing = savedNorth_;
    g_gameMode = 0;
    g_reportSortByPin = 0;
    g_reportPinFilter = 0;
    g_shortReport = 0;
    g_orderingForce = NO_FORCE;
    g_perGamePrefs.noEnemyOobReports = 0;
    g_blueVictoryAwarded = 0;
    g_redVictoryAwarded = 0;
    g_scenarioFlags = 0;
    g_gameOver = 0;
    GameFixture::TearDown();
  }

  // Places a unit and then clears its weapons, flags, suppression, transport state and orders, so
  // a golden line shows just what the test sets afterwards. Arm and MoveTo must therefore come
  // after this call. An empty name prints as "[_]".
  static UnitRecord* Unit(int force, int typeId, int elements, PackedPoint at, unsigned id,
                          const char* name = "", int state = UNIT_ON_MAP) {
    UnitRecord* u = Place(force, typeId, elements, at.h, at.v, state);
    u->unitId = id;
    // strncpy fills the rest of the field with zeros but adds no terminator when the name takes up
    // the whole field, so a test name must be shorter than itemName.
    std::strncpy(u->itemName, name, sizeof u->itemName);
    for (int s = 0; s < WEAPON_SLOTS; ++s) {
      u->weaponSlots[s] = 0;
      u->ammunition[s] = 0;
    }
    u->flags2 = 0;
    u->suppression = 0;
    u->carryState = 0;
    u->orderCount = 0;
    return u;
  }
  // The rounds are the total for the whole unit, not for one element: 60 rounds in a unit of three
  // elements with 40 each is 50 %.
  static void Arm(UnitRecord* u, int slot, int weaponIndex, int rounds) {
    u->weaponSlots[slot] = int16_t(weaponIndex);
    u->ammunition[slot] = rounds;
  }
  // Gives the unit one move order. Orders count from 1 here, so with orderCount at 1 the active
  // order is orders[1]. The flag is added with |= to keep other bits of flags2. The "*Moving"
  // texts come from the direction between the unit's place and this point.
  static void MoveTo(UnitRecord* u, PackedPoint to) {
    u->flags2 |= FLAGS2_MOVING;
    u->orderCount = 1;
    u->orders[1].kind = 5;
    u->orders[1].h = to.h;
    u->orders[1].v = to.v;
  }
  // The force's batteries are the test's own: the ones unit creation made are dropped.
  static void DropBatteries() {
    for (ForceRecord& f : g_forces) {
      while (f.artillery != nullptr) {
        ArtilleryRecord* next = f.artillery->next;
        delete f.artillery;
        f.artillery = next;
      }
      // Units point back at their battery, so these pointers are cleared together with the
      // records; otherwise they would refer to deleted memory.
      for (UnitRecord* u = f.units; u != nullptr; u = u->next) u->artilleryRecord = nullptr;
    }
  }
  // Adds a battery at the end of Blue's list. Off-map batteries are numbered in list order, so the
  // order of calls decides the numbers in the support golden. With a unit given, the battery
  // belongs to that unit and is reported under the on-map artillery instead.
  ArtilleryRecord* Battery(int nameIndex, int code, int salvoAt, PackedPoint target, int accuracy,
                           int he, int icm, int smoke, UnitRecord* unit = nullptr, int pin = 0) {
    auto* r = new ArtilleryRecord{};
    r->nameIndex = int16_t(nameIndex);
    r->missionCode = int16_t(code);
    // A mission code above 0 makes the battery active. Code 0 means no mission, and then the salvo
    // time tells the two idle cases apart: later than the clock reads "Reloading", 0 reads
    // "Uncommitted".
    r->active = int16_t(code > 0 ? 1 : 0);
    r->nextSalvoTime = int16_t(salvoAt);
    r->target = target;
    r->adjustLevel = int16_t(accuracy);
    r->heRounds = int16_t(he);
    r->icmRounds = int16_t(icm);
    r->smokeRounds = int16_t(smoke);
    r->unit = unit;
    r->pin = uint8_t(pin);
    r->force = FORCE_BLUE;
    // The link goes both ways: the record names its unit, and the unit finds its record.
    if (unit != nullptr) unit->artilleryRecord = r;
    // Walking a pointer to the link rather than to the node lets the same two lines append to an
    // empty list and to a filled one. Sortie, Trp and AddTally do likewise.
    ArtilleryRecord** link = &g_forces[FORCE_BLUE].artillery;
    while (*link != nullptr) link = &(*link)->next;
    *link = r;
    return r;
  }
  // Adds a sortie at the end of Blue's list; its place there gives its number in the report. An
  // arrival time makes it "enroute", while the alert state with its minutes gives the air and
  // ground alert texts.
  AirSortieRecord* Sortie(int aircraft, int arrival, int alert, int airMinutes, int groundMinutes,
                          PackedPoint target = {}) {
    auto* s = new AirSortieRecord{};
    s->aircraftType = int16_t(aircraft);
    s->arrivalTime = int16_t(arrival);
    s->alertState = int16_t(alert);
    s->airAlertMinutes = int16_t(airMinutes);
    s->groundAlertMinutes = int16_t(groundMinutes);
    s->target = target;
    s->force = FORCE_BLUE;
    AirSortieRecord** link = &g_forces[FORCE_BLUE].airSorties;
    while (*link != nullptr) link = &(*link)->next;
    *link = s;
    return s;
  }
  // Adds a reference point to the one list that both forces share. The force field decides whose
  // report shows it, and offMap decides under which of the two headings.
  static TrpRecord* Trp(int force, PackedPoint at, int accuracy, int offMap) {
    auto* t = new TrpRecord{};
    t->point = at;
    t->accuracy = int16_t(accuracy);
    t->offMap = uint8_t(offMap);
    t->force = uint8_t(force);
    TrpRecord** link = &g_trps;
    while (*link != nullptr) link = &(*link)->next;
    *link = t;
    return t;
  }

  // The situation of the goldens.
  void BuildSituation() {
    tank = Unit(1, 1001, 3, P1, 101, "Alpha");
    // v grows downwards on the map, so 100 less v and 100 more h is up and to the right, printed
    // as "northeast". The red tank's move to v + 100 is "south" for the same reason.
    MoveTo(tank, PackedPoint{int16_t(P1.v - 100), int16_t(P1.h + 100)});
    tank->suppression = 2;
    Arm(tank, 0, 2, 60);     // 40 x 3 = 120: 50 %
    Arm(tank, 1, 5, 3060);   // 2000 x 3 = 6000: 51 %
    Arm(tank, 2, 6, 2700);   // 900 x 3: 100 %
    apc = Unit(1, 1003, 1, P2, 102);
    // This carrier has both a passenger and a towed gun, which are off the map themselves. The
    // reports have to take their position from it, so both print 181401.
    apc->carryState = CARRY_CARRYING | CARRY_TOWING;
    Arm(apc, 0, 6, 800);
    squad = Unit(1, 1004, 1, P2, 103, "", UNIT_OFF_MAP);
    squad->carryState = CARRY_CARRIED;
    squad->carrier = apc;
    Arm(squad, 0, 1, 100);  // of 210
    gun = Unit(1, 1010, 1, P2, 104, "", UNIT_OFF_MAP);
    gun->carryState = CARRY_TOWED;
    gun->tower = apc;
    // The flag puts the gun among the on-map artillery, even while it is towed and has neither
    // battery nor ammunition.
    gun->classFlags |= CLASS_INDIRECT_FIRE;
    hmmwv = Unit(1, 1012, 1, P3, 106);
    // Either condition has its own text at the end of the line, and the line turns red.
    hmmwv->flags2 = FLAGS2_IMMOBILIZED | FLAGS2_WEAPONS_DAMAGED;
    Arm(hmmwv, 0, 6, 600);
    // Off the map with no carrier: there is no position to borrow, so the line says "off map".
    reserve = Unit(1, 1004, 2, PackedPoint{}, 107, "", UNIT_OFF_MAP);
    truck = Unit(1, 1011, 1, PackedPoint{}, 108, "", UNIT_AWAITING_SETUP);
    // The truck carries a passenger but is itself still awaiting set-up, so neither of them can be
    // found on the map.
    truck->carryState = CARRY_CARRYING;
    mortar = Unit(1, 1007, 1, P4, 109, "Mortar");
    mortar->classFlags |= CLASS_INDIRECT_FIRE;
    Arm(mortar, 0, 157, 30);  // its tube, then its rifles
    Arm(mortar, 1, 1, 60);
    package = Unit(1, 1491, 1, P4, 110);
    package->itemValue = 250;
    rider = Unit(1, 1004, 1, PackedPoint{}, 111, "", UNIT_OFF_MAP);
    rider->carryState = CARRY_CARRIED;
    rider->carrier = truck;
    // Ten rounds is far below a squad's 210, yet the logistics goldens have no line for this unit
    // and it doesn't count as low. The squad in the carrier on the map does get its own entry.
    Arm(rider, 0, 1, 10);

    redTank = Unit(2, 1001, 2, P3, 201);
    // The two red units test two kinds of sighting. This mask means seen now and gives the real
    // position; the second mask, set on the squad below, gives the last seen one, so it prints P4
    // (144363) although it stands at P1.
    redTank->spottedByMask = g_forceBits[FORCE_BLUE];
    MoveTo(redTank, PackedPoint{int16_t(P3.v + 100), P3.h});
    redSquad = Unit(2, 1004, 1, P1, 202);
    redSquad->spottedByMask2 = g_forceBits[FORCE_BLUE];
    redSquad->lastSeenAt[FORCE_BLUE] = P4;
    Unit(2, 1003, 1, P2, 203);  // never seen

    // This must follow the last Unit call, because creating units can add batteries, and must
    // precede the first Battery call, because it would delete those too.
    DropBatteries();
    howitzerA = Battery(254, 11, 630, P2, 1, 40, 10, 5);
    howitzerB = Battery(254, 2, 720, P3, 3, 20, 0, 8);
    // The battery has PIN 3 while its unit has PIN 0, which produces the "PIN Assignment Error" on
    // the mortar's line. Its own round counts are 0, yet the support report prints 30 rounds: for
    // a unit on the map the number comes from the unit's ammunition.
    mortarBattery = Battery(255, 11, 690, P1, 2, 0, 0, 0, mortar, 3);
    reloading = Battery(255, 0, 750, PackedPoint{}, 0, 12, 0, 0);
    idle = Battery(255, 0, 0, PackedPoint{}, 0, 30, 0, 6);

    enroute90 = Sortie(23, 690, 0, 0, 0, P1);
    enroute45 = Sortie(23, 645, 0, 0, 0, P2);
    Sortie(0, 0, AIR_ON_AIR_ALERT, 3, 0);  // no aircraft: counted, not written
    airAlert = Sortie(20, 0, AIR_ON_AIR_ALERT, 5, 0);
    // The golden prints 7 minutes for this one, taken from the ground alert minutes and not from
    // the 2 air alert minutes, although its text says "on air alert".
    delayed = Sortie(23, 0, AIR_ALERT_DELAYED, 2, 7);
    groundAlert = Sortie(23, 0, AIR_ON_GROUND_ALERT, 0, 12);

    trpOff = Trp(1, P1, 3, 1);
    trpOn = Trp(1, P2, 1, 0);
    // Red's point is also for off-map artillery, so it would show up in Blue's list if the report
    // ignored the force.
    Trp(2, P3, 2, 1);
  }

  // Set by BuildSituation and valid only after it. They don't own anything: the records belong to
  // the lists of the forces and are freed through those.
  UnitRecord *tank, *apc, *squad, *gun, *hmmwv, *reserve, *truck, *mortar, *package, *rider;
  UnitRecord *redTank, *redSquad;
  ArtilleryRecord *howitzerA, *howitzerB, *mortarBattery, *reloading, *idle;
  AirSortieRecord *enroute90, *enroute45, *airAlert, *delayed, *groundAlert;
  TrpRecord *trpOff, *trpOn;

 private:
  std::int32_t savedMetres_ = 0;
  int savedEast_ = 0, savedNorth_ = 0;
};

// Each unit forms a block closed by an empty row. Passengers and towed units follow their
// transporter, indented, and their rows carry the transporter as record, not themselves. PINs are
// not printed in a solitaire game, but the mortar's mismatch is still flagged.
TEST_F(Reports, SituationSinglePlayer) {
  BuildSituation();
  ReportLines lines;
  ASSERT_EQ(BuildSituationReport(FORCE_BLUE, &lines), 0);
  ExpectLines(lines, {
      E(), E(),
      {0, U, tank, "[Alpha], M1A2 Tank, x3, ID:101, UTM:170390,  *Moving northeast *Suppressed"},
      E(),
      {R, U, hmmwv, "[_], HMMWV, x1, ID:106, UTM:192412 *Immobilized *Weapon damage"},
      E(),
      {0, U, package, "[_], Logistics Package, x1, 250 Supply Points, ID:110, UTM:144363"},
      E(),
      {0, U, apc, "[_], M113A3 APC, x1, ID:102, UTM:181401"},
      {0, U, apc, "     [_], Rifle Squad, x1, ID:103"},
      {0, U, apc, "     [_], M777 Howitzer 155mm, x1, ID:104"},
      E(),
      {R, U, mortar, "[Mortar], Mortar 81mm Team, x1, ID:109, UTM:144363 ** PIN Assignment Error **"},
      E(),
      {0, U, truck, "[_], MTVR Truck, x1, ID:108,  off map "},
      {0, U, truck, "     [_], Rifle Squad, x1, ID:111"},
      E(),
      {0, U, reserve, "[_], Rifle Squad, x2, ID:107,  off map "},
      E(),
  });
}

// In a network game with sorting on, the PIN moves to the front of the line and the blocks run
// from PIN 0 upwards, each with its passengers still attached.
TEST_F(Reports, SituationNetworkInPinOrder) {
  BuildSituation();
  g_gameMode = MODE_NETWORK | MODE_TWO_PLAYER_NETWORK;
  g_reportSortByPin = 1;
  tank->pin = tank->originPin = 2;
  package->pin = package->originPin = 2;
  hmmwv->pin = hmmwv->originPin = 1;
  // Differing PINs print as origin, dash, current: "PIN 3-1". The block is sorted by the current
  // one, so it stands among those of PIN 1.
  apc->pin = 1;
  apc->originPin = 3;
  truck->pin = truck->originPin = 1;
  // A passenger whose PIN differs from its transporter's 1 gets a red error line; the gun below,
  // with PIN 1, does not.
  squad->pin = squad->originPin = 2;
  gun->pin = gun->originPin = 1;
  rider->pin = rider->originPin = 1;
  ReportLines lines;
  ASSERT_EQ(BuildSituationReport(FORCE_BLUE, &lines), 0);
  ExpectLines(lines, {
      E(), E(),
      {R, U, mortar,
       "PIN 0, [Mortar], Mortar 81mm Team, x1, ID:109, UTM:144363 ** PIN Assignment Error **"},
      E(),
      {0, U, reserve, "PIN 0, [_], Rifle Squad, x2, ID:107,  off map "},
      E(),
      {R, U, hmmwv, "PIN 1, [_], HMMWV, x1, ID:106, UTM:192412 *Immobilized *Weapon damage"},
      E(),
      {0, U, apc, "PIN 3-1, [_], M113A3 APC, x1, ID:102, UTM:181401"},
      {R, U, apc, "     [_], Rifle Squad, x1, ID:103, PIN 2 ** PIN Assignment Error **"},
      {0, U, apc, "     [_], M777 Howitzer 155mm, x1, ID:104, PIN 1"},
      E(),
      {0, U, truck, "PIN 1, [_], MTVR Truck, x1, ID:108,  off map "},
      {0, U, truck, "     [_], Rifle Squad, x1, ID:111, PIN 1"},
      E(),
      {0, U, tank,
       "PIN 2, [Alpha], M1A2 Tank, x3, ID:101, UTM:170390,  *Moving northeast *Suppressed"},
      E(),
      {0, U, package, "PIN 2, [_], Logistics Package, x1, 250 Supply Points, ID:110, UTM:144363"},
      E(),
  });
}

// The filter keeps blocks whose unit has the viewer's PIN, here the HMMWV and the truck. The rider
// comes along with its truck though its own PIN is 0, and is flagged for the mismatch. Without
// sorting, the PIN stands after the ID.
TEST_F(Reports, SituationPinFilterKeepsOwnPinInNameOrder) {
  BuildSituation();
  g_gameMode = MODE_NETWORK | MODE_TWO_PLAYER_NETWORK;
  g_reportPinFilter = 1;
  g_ownPin = 1;
  hmmwv->pin = hmmwv->originPin = 1;
  truck->pin = truck->originPin = 1;
  ReportLines lines;
  ASSERT_EQ(BuildSituationReport(FORCE_BLUE, &lines), 0);
  ExpectLines(lines, {
      E(), E(),
      {R, U, hmmwv, "[_], HMMWV, x1, ID:106, PIN 1, UTM:192412 *Immobilized *Weapon damage"},
      E(),
      {0, U, truck, "[_], MTVR Truck, x1, ID:108, PIN 1,  off map "},
      {R, U, truck, "     [_], Rifle Squad, x1, ID:111, PIN 0 ** PIN Assignment Error **"},
      E(),
  });
}

TEST_F(Reports, SituationOfAnEmptyForceIsItsTwoRows) {
  ReportLines lines;
  ASSERT_EQ(BuildSituationReport(FORCE_RED, &lines), 0);
  ExpectLines(lines, {E(), E()});
}

// The third red unit has no sighting mask and must be absent. Red has spotted nothing, so its
// report is the two opening rows and one message.
TEST_F(Reports, SpotReportsSeenNowAndLastSeenPositions) {
  BuildSituation();
  ReportLines lines;
  ASSERT_EQ(BuildSpotReport(FORCE_BLUE, &lines), 0);
  ExpectLines(lines, {
      E(), E(),
      {0, U, redTank, "M1A2 Tank, x2, Red, UTM:192412,  *Moving south"},
      {0, U, redSquad, "Rifle Squad, x1, Red, UTM:144363"},
  });
  ReportLines none;
  ASSERT_EQ(BuildSpotReport(FORCE_RED, &none), 0);
  ExpectLines(none, {E(), E(), H("Nothing to report.")});
}

// The rows of the first section carry the battery as record, those of the second the unit, those
// of the third the sortie. The mortar's battery is missing from the first because it has a unit.
// Times of a minute or more are cut to whole minutes: a sortie 90 seconds away reads "1 min".
// Sortie number 3 is skipped, since the one without aircraft still takes a number.
TEST_F(Reports, SupportListsBatteriesOnMapArtilleryAndSorties) {
  BuildSituation();
  ReportLines lines;
  ASSERT_EQ(BuildSupportReport(FORCE_BLUE, &lines), 0);
  ExpectLines(lines, {
      E(), E(), H("Off Map Artillery Support"), E(),
      {G, A, howitzerA, "1. Howitzer 155mm"},
      {G, A, howitzerA, "   Status: Adjusting HE"},
      {G, A, howitzerA, "   Target: UTM:181401, TOT: 30 sec, Accuracy: 1"},
      {G, A, howitzerA, "   Ammo: HE 40, ICM 10, Smoke 5"},
      E(),
      {R, A, howitzerB, "2. Howitzer 155mm"},
      {R, A, howitzerB, "   Status: Firing Smoke"},
      {R, A, howitzerB, "   Target: UTM:192412, TOT: 2 min, Accuracy: 3"},
      {R, A, howitzerB, "   Ammo: HE 20, ICM 0, Smoke 8"},
      E(),
      {0, A, reloading, "3. Mortar 81mm"},
      {0, A, reloading, "   Status: Reloading - up in 2 min."},
      {0, A, reloading, "   Ammo: HE 12, ICM 0, Smoke 0"},
      E(),
      {0, A, idle, "4. Mortar 81mm"},
      {0, A, idle, "   Status: Uncommitted "},
      {0, A, idle, "   Ammo: HE 30, ICM 0, Smoke 6"},
      E(),
      H("On Map Artillery Support"), E(),
      {0, U, gun, "1. [_], M777 Howitzer 155mm, x1, ID:104"},
      {0, U, gun, "   Location: UTM:181401 - transportation"},
      {0, U, gun, "   Status: Uncommitted "},
      {0, U, gun, "   Ammo: 0 rounds"},
      E(),
      {R, U, mortar, "2. [Mortar], Mortar 81mm Team, x1, ID:109 ** PIN Assignment Error **"},
      {G, U, mortar, "   Location: UTM:144363"},
      {G, U, mortar, "   Status: Adjusting HE "},
      {G, U, mortar, "   Target: UTM:170390 TOT: 1 min Accuracy: 2"},
      {G, U, mortar, "   Ammo: 30 rounds"},
      E(),
      H("Air Support:"), E(),
      {R, S, enroute90, "1. A-10C Attack Aircraft enroute. 1 min to target."},
      {R, S, enroute90, "   Target: UTM:170390"},
      {R, S, enroute45, "2. A-10C Attack Aircraft enroute. 45 sec to target."},
      {R, S, enroute45, "   Target: UTM:181401"},
      {0, S, airAlert, "4. AH-64D Attack Helicopter on air alert. 5 min to battle area."},
      {0, S, delayed, "5. A-10C Attack Aircraft on air alert. 7 min to battle area."},
      {0, S, groundAlert, "6. A-10C Attack Aircraft on ground alert. 12 min to battle area."},
  });
}

TEST_F(Reports, SupportShowsAnEndedMissionAsNoMission) {
  BuildSituation();
  // Ending a mission clears its active flag and leaves its code behind.
  howitzerA->active = 0;
  // The mortar still has a salvo time of 690, later than the clock, but its golden reads
  // "Uncommitted"; the off-map howitzer with 630 reads "Reloading - up in 30 sec." The target rows
  // and the mission colours go in both cases.
  mortarBattery->active = 0;
  ReportLines lines;
  ASSERT_EQ(BuildSupportReport(FORCE_BLUE, &lines), 0);
  std::vector<std::pair<std::int32_t, std::string>> battery, mortarLines;
  for (const ReportLine& l : lines) {
    // Rows are picked by their record, so the test doesn't depend on where the sections fall in
    // the report.
    if (l.record == howitzerA) battery.emplace_back(l.color, l.text);
    if (l.record == mortar) mortarLines.emplace_back(l.color, l.text);
  }
  using Lines = std::vector<std::pair<std::int32_t, std::string>>;
  EXPECT_EQ(battery, (Lines{{0, "1. Howitzer 155mm"},
                            {0, "   Status: Reloading - up in 30 sec."},
                            {0, "   Ammo: HE 40, ICM 10, Smoke 5"}}));
  EXPECT_EQ(mortarLines,
            (Lines{{R, "2. [Mortar], Mortar 81mm Team, x1, ID:109 ** PIN Assignment Error **"},
                   {0, "   Location: UTM:144363"},
                   {0, "   Status: Uncommitted "},
                   {0, "   Ammo: 30 rounds"}}));
}

TEST_F(Reports, SupportOfAForceWithoutSupport) {
  ReportLines lines;
  ASSERT_EQ(BuildSupportReport(FORCE_RED, &lines), 0);
  ExpectLines(lines, {E(), E(), H("Off Map Artillery Support"), E(), H("None available."), E(),
                      H("On Map Artillery Support"), E(), H("None available."), E(),
                      H("Air Support:"), E(), H("None available.")});
}

TEST_F(Reports, TrpReportListsBothKinds) {
  BuildSituation();
  ReportLines lines;
  ASSERT_EQ(BuildTrpReport(FORCE_BLUE, &lines), 0);
  ExpectLines(lines, {
      E(), E(), H("TRPs for Off Map Artillery:"), E(),
      {0, T, trpOff, "Target: UTM:170390    Accuracy: 3"},
      E(), H("TRPs for On Map Artillery:"), E(),
      {0, T, trpOn, "Target: UTM:181401    Accuracy: 1"},
  });
  ReportLines none;
  // A force number beyond Red is used because Red owns a point in this situation; the number
  // matches no record and gives both empty messages.
  ASSERT_EQ(BuildTrpReport(FORCE_RED + 1, &none), 0);
  ExpectLines(none, {E(), E(), H("TRPs for Off Map Artillery:"), E(),
                     H("No Target Reference Points."), E(), H("TRPs for On Map Artillery:"), E(),
                     H("No Target Reference Points.")});
}

// A weapon at 50 % is marked as low and one at 51 % is not, as the tank's first two weapons show.
// One low weapon also turns the unit's heading red and puts stars round it. The carried squad has
// its own block here, and 100 of 210 rounds is 47 %. Units without weapons keep a bare heading.
TEST_F(Reports, LogisticsFullForm) {
  BuildSituation();
  ReportLines lines;
  ASSERT_EQ(BuildLogisticsReport(FORCE_BLUE, 0, &lines), 0);
  ExpectLines(lines, {
      E(), E(), H("Some units have less than 50% ammo levels."), E(),
      {R, U, tank, "*** [Alpha], M1A2 Tank, x3, ID:101, UTM:170390 **********"},
      {R, U, tank, "    Gun 120mm [DU], 60 rds, 50%    ***"},
      {0, U, tank, "    MG 7.62mm, 3060 rds, 51%    "},
      {0, U, tank, "    HMG 12.7mm, 2700 rds, 100%    "},
      E(),
      {0, U, hmmwv, "[_], HMMWV, x1, ID:106, UTM:192412"},
      {0, U, hmmwv, "    HMG 12.7mm, 600 rds, 100%    "},
      E(),
      {0, U, package, "[_], Logistics Package, x1, 250 Supply Points, ID:110, UTM:144363"},
      E(),
      {0, U, apc, "[_], M113A3 APC, x1, ID:102, UTM:181401"},
      {0, U, apc, "    HMG 12.7mm, 800 rds, 100%    "},
      E(),
      {0, U, gun, "[_], M777 Howitzer 155mm, x1, ID:104, UTM:181401"},
      E(),
      {0, U, mortar, "[Mortar], Mortar 81mm Team, x1, ID:109, UTM:144363"},
      {0, U, mortar, "    Mortar 81mm Tube, 30 rds, 100%    "},
      {0, U, mortar, "    Rifle 5.56mm, 60 rds, 100%    "},
      E(),
      {0, U, truck, "[_], MTVR Truck, x1, ID:108, UTM: off map "},
      E(),
      {R, U, squad, "*** [_], Rifle Squad, x1, ID:103, UTM:181401 **********"},
      {R, U, squad, "    Rifle 5.56mm, 100 rds, 47%    ***"},
      E(),
      {0, U, reserve, "[_], Rifle Squad, x2, ID:107, UTM: off map "},
      E(),
  });
}

// The short form leaves out units with no low weapon and, within a listed unit, the weapons that
// aren't low. Its headings have neither stars nor colour; only the weapon rows are red.
TEST_F(Reports, LogisticsShortForm) {
  BuildSituation();
  g_shortReport = 1;
  ReportLines lines;
  ASSERT_EQ(BuildLogisticsReport(FORCE_BLUE, 1, &lines), 0);
  ExpectLines(lines, {
      E(), E(), H("Some units have less than 50% ammo levels."), E(),
      {0, U, tank, "[Alpha], M1A2 Tank, x3, ID:101, UTM:170390"},
      {R, U, tank, "    Gun 120mm [DU], 60 rds, 50%    ***"},
      E(),
      {0, U, squad, "[_], Rifle Squad, x1, ID:103, UTM:181401"},
      {R, U, squad, "    Rifle 5.56mm, 100 rds, 47%    ***"},
      E(),
  });
  // Every unit at or above 51 %: the summary alone.
  tank->ammunition[0] = 62;
  // 108 of 210 rounds is 51.4 %, and the tank's 62 of 120 is 51.7 %, so both leave the list of low
  // weapons.
  squad->ammunition[0] = 108;
  // The same vector is passed again and the golden holds just the new rows, so the builder has to
  // discard what it finds in it.
  ASSERT_EQ(BuildLogisticsReport(FORCE_BLUE, 1, &lines), 0);
  ExpectLines(lines, {E(), E(), H("All units have at least 50% ammo levels."), E()});
}

// A damaged weapon's slot holds its id negated: its line still names it, in both forms.
TEST_F(Reports, LogisticsNamesADamagedWeapon) {
  BuildSituation();
  tank->weaponSlots[0] = std::int16_t(-tank->weaponSlots[0]);
  // Slot 0 is low and appears in both forms; slot 2 is full and so can show its name only in the
  // full one.
  tank->weaponSlots[2] = std::int16_t(-tank->weaponSlots[2]);
  ReportLines lines;
  for (int shortForm : {0, 1}) {
    SCOPED_TRACE(shortForm);
    g_shortReport = shortForm;
    // The second argument stays 1 in both rounds. The full list still appears when g_shortReport
    // is 0, so it is that global which selects the form.
    ASSERT_EQ(BuildLogisticsReport(FORCE_BLUE, 1, &lines), 0);
    std::vector<std::string> tankLines;
    for (const auto& line : lines)
      if (line.record == tank) tankLines.push_back(line.text);
    // Guards the index that follows: row 0 is the unit's heading and its weapons start at row 1.
    // The full form has four rows, the heading and three weapons.
    ASSERT_GE(tankLines.size(), 2u);
    EXPECT_EQ(tankLines[1], "    Gun 120mm [DU], 60 rds, 50%    ***");
    if (shortForm == 0) {
      ASSERT_EQ(tankLines.size(), 4u);
      EXPECT_EQ(tankLines[3], "    HMG 12.7mm, 2700 rds, 100%    ");
    }
  }
}

// The PIN keys of a node list, in its order.
std::vector<int> Keys(const ReportSortNode* n) {
  // Follows the next links only, so the tests check the previous links separately.
  std::vector<int> keys;
  for (; n != nullptr; n = n->next) keys.push_back(n->pinKey);
  return keys;
}

// Keys 3, 1, 3, 2 must come out as nodes 1, 3, 0, 2. The two nodes with key 3 keep their order,
// which the checks on &nodes[0] and &nodes[2] prove where equal keys could not.
TEST(SortLinesByPin, OrdersByKeyKeepingListOrderWithinAKey) {
  ReportSortNode nodes[4];
  const int16_t keys[4] = {3, 1, 3, 2};
  for (int i = 0; i < 4; ++i) {
    nodes[i].pinKey = keys[i];
    nodes[i].previous = i > 0 ? &nodes[i - 1] : nullptr;
    nodes[i].next = i < 3 ? &nodes[i + 1] : nullptr;
  }
  // Sorting relinks the nodes and can change which one is first, so the list must be followed from
  // the returned node and no longer from nodes[0].
  ReportSortNode* first = SortLinesByPin(&nodes[0]);
  EXPECT_EQ(Keys(first), (std::vector<int>{1, 2, 3, 3}));
  EXPECT_EQ(first, &nodes[1]);
  EXPECT_EQ(first->next->next, &nodes[0]);
  EXPECT_EQ(first->next->next->next, &nodes[2]);
  EXPECT_EQ(first->previous, nullptr);
  EXPECT_EQ(nodes[2].previous, &nodes[0]);
}

// Null means there was nothing to reorder, not that the list became empty: the links are
// untouched, and a caller must go on with the head it already has.
TEST(SortLinesByPin, AllEqualOrEmptyGivesNull) {
  ReportSortNode a, b;
  a.pinKey = b.pinKey = 4;
  a.next = &b;
  b.previous = &a;
  EXPECT_EQ(SortLinesByPin(&a), nullptr);
  EXPECT_EQ(a.next, &b);
  EXPECT_EQ(SortLinesByPin(nullptr), nullptr);
}

TEST_F(Reports, LineUnitAndViewerRules) {
  BuildSituation();
  // Starts at -1 so that the check for 0 shows the function writes the value on success too.
  int alert = -1;
  EXPECT_EQ(ReportLineUnit(tank, &alert), tank);
  EXPECT_EQ(alert, 0);
  EXPECT_EQ(ReportLineUnit(squad, &alert), apc);  // carried: its carrier on the map
  EXPECT_EQ(ReportLineUnit(gun, &alert), apc);    // towed: its tower
  // Code 8030 comes with a null result when neither the unit nor its carrier is on the map. A
  // passenger is judged by its carrier, so the rider fails along with the truck.
  EXPECT_EQ(ReportLineUnit(truck, &alert), nullptr);
  EXPECT_EQ(alert, 8030);
  EXPECT_EQ(ReportLineUnit(rider, &alert), nullptr);  // its carrier awaits set-up
  EXPECT_EQ(alert, 8030);
  EXPECT_EQ(ReportLineUnit(reserve, &alert), nullptr);
  EXPECT_EQ(alert, 8030);

  g_gameMode = MODE_NETWORK | MODE_TWO_PLAYER_NETWORK;
  g_ownPin = 1;
  tank->pin = 2;
  // The tank is on the map, but it has PIN 2 and the viewer PIN 1; that gives the other code,
  // 8075. Batteries and sorties follow the same PIN rule but return just null.
  EXPECT_EQ(ReportLineUnit(tank, &alert), nullptr);
  EXPECT_EQ(alert, 8075);
  EXPECT_EQ(ArtilleryVisibleToViewer(howitzerA), nullptr);
  EXPECT_EQ(AirSortieVisibleToViewer(airAlert), nullptr);
  howitzerA->pin = 1;
  EXPECT_EQ(ArtilleryVisibleToViewer(howitzerA), howitzerA);
  // The umpire sees records of every PIN, while a null record still gives null.
  g_umpireSeat = 1;
  EXPECT_EQ(ReportLineUnit(tank, &alert), tank);
  EXPECT_EQ(AirSortieVisibleToViewer(airAlert), airAlert);
  EXPECT_EQ(ArtilleryVisibleToViewer(nullptr), nullptr);
  // TearDown doesn't reset the umpire seat, so it is put back here for tests that don't use this
  // fixture.
  g_umpireSeat = 0;
}

TEST(ReportTexts, PinAndIdAppenders) {
  UnitRecord u{};
  u.unitId = 0xFFFFFFFFu;  // shown signed
  u.pin = 7;
  u.originPin = 7;
  char text[256] = {};
  // Both functions append to what is already there, so the buffer must hold a terminated string
  // and have room left. The suffix prints the number it is given, 12, and not the unit's own PIN
  // 7.
  AppendUnitId(text, &u);
  AppendPinSuffix(text, 12);
  EXPECT_STREQ(text, "ID:-1, PIN 12");
  text[0] = '\0';
  u.originPin = 4;
  AppendUnitPinComma(text, &u);
  EXPECT_STREQ(text, "PIN 4-7, ");
}

// One pair of values with the text expected for their ratio.
struct RatioCase {
  int a, b;
  const char* text;
};

// The larger side is divided by the smaller and shown with one decimal, dropping a zero: 296:100
// is 2.96, rounded to 3.0 and printed "3:1". With a zero on either side nothing can be divided, so
// both numbers are printed as they are. The negative value -5 prints as 1 would.
TEST(ReportFormatters, ForceRatio) {
  const RatioCase cases[] = {{300, 200, "1.5:1"}, {200, 300, "1:1.5"}, {100, 100, "1:1"},
                             {296, 100, "3:1"},   {0, 7, "0:7"},       {7, 0, "7:0"},
                             {-5, 2, "1:2"},      {1000, 3, "333.3:1"}};
  for (const RatioCase& c : cases) {
    // The buffer starts with other text to show that the function overwrites it and doesn't
    // append.
    char out[256] = "junk";
    FormatForceRatio(c.a, c.b, out);
    EXPECT_STREQ(out, c.text) << c.a << ":" << c.b;
  }
}

// A positive width pads with spaces on the left, a negative one with dots on the right. Text
// longer than the width is never cut. The appending form pads only the number: -7 in width 4 gives
// two spaces and "-7" after the "x".
TEST(ReportFormatters, PaddedNumbers) {
  char text[256] = "42";
  PadNumberText(text, 5);
  EXPECT_STREQ(text, "   42");
  std::strcpy(text, "42");
  PadNumberText(text, -5);
  EXPECT_STREQ(text, "42...");
  std::strcpy(text, "123456");
  PadNumberText(text, 3);
  EXPECT_STREQ(text, "123456");
  std::strcpy(text, "x");
  AppendPaddedNumber(-7, text, 4);
  EXPECT_STREQ(text, "x  -7");
}

// ---- The game status lines --------------------------------------------------------------------

class GameStatus : public Reports {
 protected:
  void SetUp() override {
    Reports::SetUp();
    g_timeLimit = 60;
    g_elapsedMinutes = 45;
    // Three tanks are on the map and the tally starts with four, none exited: 4 - 3 - 0 gives 1
    // eliminated. For the squads, 2 at the start, 0 now and 1 exited also gives 1.
    blueTank = Unit(1, 1001, 3, P1, 1);
    Unit(2, 1001, 2, P3, 2);
    AddTally(1, 1001, 4, 0);
    AddTally(1, 1004, 2, 1);
    AddTally(2, 1001, 2, 0);
    ForceRecord& blue = g_forces[FORCE_BLUE];
    blue.missionType = 1;
    // The first and third goals are achieved and the second is not; the mid-game line names them
    // by letter, hence "AC Accomplished".
    blue.missionGoals[0].code = 10;
    blue.missionGoals[0].achieved = 1;
    blue.missionGoals[1].code = 3;
    blue.missionGoals[2].code = 4;
    blue.missionGoals[2].achieved = 1;
    // An exited value of 45 out of a force value of 300 is the 15 % in the exit line. The loss of
    // 120 leaves 180 and gives 40 % casualties. Red's 80 lost of 200 is also 40 %, so the ratio is
    // 1.5 both at the start and now.
    blue.exitedValue = 45;
    blue.forceValue = 300;
    blue.lossValue = 120;
    blue.enemyLossValue = 40;
    blue.objectiveMinutes = 7;
    ForceRecord& red = g_forces[FORCE_RED];
    red.forceValue = 200;
    red.lossValue = 80;
    red.enemyLossValue = 25;
  }
  static void AddTally(int force, int typeId, int start, int exited) {
    auto* t = new UnitTally{};
    t->force = int16_t(force);
    t->typeId = int16_t(typeId);
    // Type IDs start at 1000, so the table index is the ID less 1000; a smaller ID would read
    // before the table.
    t->nameIndex = g_unitTypes[typeId - 1000].nameIndex;
    t->elements = int16_t(start);
    t->elementsExited = int16_t(exited);
    UnitTally** link = &g_unitTallies;
    while (*link != nullptr) link = &(*link)->next;
    *link = t;
  }
  // Builds the expected block for one force. A null ratio leaves out both ratio rows. One ratio
  // text serves for start and now, which holds just as long as the forces in SetUp have equal loss
  // percentages.
  static std::vector<Want> Table(const char* colour, const std::vector<std::string>& rows,
                                 int start, int now, int casualties, const char* ratio) {
    std::vector<Want> w = {H("------------------------------------------------------------"),
                           H(std::string(colour) + " Status:"), E(),
                           H("UNIT                             START   NOW     ELIM    EXITED"),
                           E()};
    for (const std::string& r : rows) w.push_back(H(r));
    w.push_back(E());
    w.push_back(H("Force Lethality Value, Start: " + std::to_string(start)));
    w.push_back(H("Force Lethality Value, Now: " + std::to_string(now)));
    w.push_back(H("Casualty percentage: " + std::to_string(casualties)));
    if (ratio != nullptr) {
      w.push_back(H(std::string("Force Lethality Ratio, Start: ") + ratio));
      w.push_back(H(std::string("Force Lethality Ratio, Now: ") + ratio));
    }
    w.push_back(E());
    return w;
  }
  // Takes the first list by value, so it can be extended and returned without touching the
  // caller's copy.
  static std::vector<Want> Join(std::vector<Want> a, const std::vector<Want>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  }
  const std::string blueRows[2] = {
      "M1A2 Tank.......................   4      3       1        0",
      "Rifle Squad.....................   2      0       1        1"};
  const std::string redRow = "M1A2 Tank.......................   2      2       0        0";
  UnitRecord* blueTank = nullptr;
};

// Checks the whole report in the middle of a game, 45 of 60 minutes gone. Red has no mission type
// set here, so its result is left to the players.
TEST_F(GameStatus, MidGame) {
  ReportLines lines;
  ASSERT_EQ(BuildGameStatusLines(0, &lines), 0);
  std::vector<Want> want = {
      H("Time Left: 15 minutes"),         H("Mission results:"),
      H("    Blue - AC Accomplished"),    H("    Red - As determined by players."),
      H("    Blue exit % - 15"),          H("    Red exit % - 0"),
      H("    Blue Occupation Minutes - 7"), H("Point results:"),
      H("    Blue Attrition Points - 40"), H("    Red Attrition Points - 25"),
      E()};
  want = Join(want, Table("Blue", {blueRows[0], blueRows[1]}, 300, 180, 40, "1.5:1"));
  want = Join(want, Table("Red", {redRow}, 200, 120, 40, "1:1.5"));
  ExpectLines(lines, want);
}

// With Red's result the opposite of Blue's, an award to Red still makes Red's mission accomplished,
// even when Blue's counts as accomplished too.
TEST_F(GameStatus, FinalWithAwardsAndOppositeRed) {
  struct Case {
    int blueAward, redAward;
    const char* blue;
    const char* red;
  };
  const Case cases[] = {
      {1, 0, "    Blue - Mission accomplished", "    Red - Mission failure"},
      {1, 1, "    Blue - Mission accomplished", "    Red - Mission accomplished"},
      {0, 1, "    Blue - Mission failure", "    Red - Mission accomplished"},
      {0, 0, "    Blue - Mission failure", "    Red - Mission accomplished"},
  };
  g_timeLimit = 30;  // below the elapsed minutes: the game is over, no minute is left
  // With this flag Red's result is the reverse of Blue's. The case with two awards is the
  // exception, where both sides are accomplished.
  g_scenarioFlags = 0x800;
  g_forces[FORCE_RED].missionType = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "awards " << c.blueAward << c.redAward);
    g_blueVictoryAwarded = c.blueAward;
    g_redVictoryAwarded = c.redAward;
    ReportLines lines;
    // With 6 the results are final, "Mission accomplished" or "Mission failure", instead of the
    // goal letters that 0 gives.
    ASSERT_EQ(BuildGameStatusLines(6, &lines), 0);
    // Guards the fixed indexes below: row 0 is the time, row 1 the heading, rows 2 and 3 the
    // results of Blue and Red.
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0].text, "Time Left: 0 minutes");
    EXPECT_EQ(lines[2].text, c.blue);
    EXPECT_EQ(lines[3].text, c.red);
  }
}

// Every game has its length, so the first line counts the minutes left down to 0: a last phase
// of five minutes that starts at 118 of 120 ends the game at 123 with none left.
TEST_F(GameStatus, TimeLeftNeverFallsBelowNoMinutes) {
  const struct {
    int length, elapsed;
    const char* line;
  } cases[] = {
      {120, 100, "Time Left: 20 minutes"},
      {120, 118, "Time Left: 2 minutes"},
      {120, 120, "Time Left: 0 minutes"},
      {120, 123, "Time Left: 0 minutes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.elapsed);
    g_timeLimit = std::int16_t(c.length);
    g_elapsedMinutes = std::int16_t(c.elapsed);
    // The first line must be the same in the mid-game and the final form.
    for (const int flag : {0, 6}) {
      ReportLines lines;
      ASSERT_EQ(BuildGameStatusLines(flag, &lines), 0);
      ASSERT_FALSE(lines.empty());
      EXPECT_EQ(lines[0].text, c.line) << "flag " << flag;
    }
  }
}

// For Blue as player, the option removes Red's attrition line, Red's table and also the ratio rows
// in Blue's own table, since a ratio would give away Red's strength.
TEST_F(GameStatus, NoEnemyOobHidesOtherForcesFromAPlayerNotAnObserver) {
  g_perGamePrefs.noEnemyOobReports = 1;
  ReportLines lines;
  ASSERT_EQ(BuildGameStatusLines(0, &lines), 0);
  std::vector<Want> want = {
      H("Time Left: 15 minutes"),         H("Mission results:"),
      H("    Blue - AC Accomplished"),    H("    Red - As determined by players."),
      H("    Blue exit % - 15"),          H("    Red exit % - 0"),
      H("    Blue Occupation Minutes - 7"), H("Point results:"),
      H("    Blue Attrition Points - 40"), E()};
  ExpectLines(lines, Join(want, Table("Blue", {blueRows[0], blueRows[1]}, 300, 180, 40, nullptr)));

  g_gameMode = MODE_NETWORK | MODE_TWO_PLAYER_NETWORK;
  // The option is still on, but an observer in a network game gets both tables with their ratios.
  g_ownPin = PIN_OBSERVER;
  g_orderingForce = NO_FORCE;
  ASSERT_EQ(BuildGameStatusLines(0, &lines), 0);
  // Takes off the closing empty row and then the attrition row in front of it; the empty row is
  // added again below.
  want.pop_back();
  want.pop_back();  // no attrition line for Blue either: it is not the ordering force
  want.push_back(E());
  want = Join(want, Table("Blue", {blueRows[0], blueRows[1]}, 300, 180, 40, "1.5:1"));
  want = Join(want, Table("Red", {redRow}, 200, 120, 40, "1:1.5"));
  ExpectLines(lines, want);
}

}  // namespace
