// The rows of the umpire's administration windows, the Network Status and Network Errors
// lists, and the PIN moves behind them (transfer, 'C' and 'V').
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "combat/combat_phase.h"
#include "gamedata/combat_presenter.h"
#include "gamedata/game_fixture.h"
#include "gamedata/map_scale.h"
#include "gamedata/situation_header.h"
#include "gamedata/terrain_map.h"
#include "network/admin_rows.h"
#include "network/net_messages.h"
#include "network/net_players.h"
#include "network/net_state.h"
#include "reports/expected_lines.h"
#include "reports/report_builders.h"

namespace {

// Red goes in the colour column of the expected rows, where 0 stands for a row that is not marked.
// The three kinds below go in the second column, and PasteAdminPin takes the same kinds to tell a
// unit from an artillery record.
constexpr std::int32_t R = REPORT_RED;
constexpr int U = REPORT_LINE_UNIT;
constexpr int A = REPORT_LINE_ARTILLERY;
constexpr int S = REPORT_LINE_AIR_SORTIE;

using report_test::E;
using report_test::ExpectLines;
using report_test::Want;


// With the scale and origin that SetUp sets, the rows print P1 as UTM:170390 and P2 as UTM:181401.
// A change to these points, the scale or the origin changes the expected texts too.
constexpr PackedPoint P1{489, 510}, P2{379, 620};

// Stands in for the game's presenter and keeps the text id of each timed alert in order. The tests
// compare the whole list, so a missing alert and a repeated one both fail.
class CountingPresenter : public CombatPresenter {
 public:
  void ShowTimedAlert(int textId, int, int) override { alerts.push_back(textId); }
  std::vector<int> alerts;
};

// Gives each test known global state: map scale, clock at 600, report order, presenter and no
// artillery. The static helpers below build records straight into the game's global lists, and
// TearDown takes the sorties, reference points, players and errors out again, so that a later test
// does not count them.
class AdminRows : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    savedMetres_ = g_metersPerUnit;
    savedEast_ = g_utmOriginEasting;
    savedNorth_ = g_utmOriginNorthing;
    g_metersPerUnit = 10;
    g_utmOriginEasting = 12;
    g_utmOriginNorthing = 34;
    g_gameMode = MODE_NETWORK | MODE_TEAMS_NETWORK;
    // Every time in the tests is read against this clock: a salvo at 720 is 120 seconds away and
    // shows as 2 min, an arrival at 645 shows as 45 sec.
    g_gameClock = 600;
    g_reportSortByPin = 0;
    savedPresenter_ = g_combatPresenter;
    g_combatPresenter = &presenter;
    // Artillery rows are numbered and compared as a full list, so a battery already there after
    // the base set-up would shift every number.
    DropBatteries();
  }
  void TearDown() override {
    // The global points at a member of this fixture, so it must be put back before the fixture
    // object is destroyed.
    g_combatPresenter = savedPresenter_;
    for (ForceRecord& f : g_forces) {
      while (f.airSorties != nullptr) {
        // The next link is read before the delete, and the head moves on at every step, so the
        // list never starts at a freed record.
        AirSortieRecord* next = f.airSorties->next;
        delete f.airSorties;
        f.airSorties = next;
      }
    }
    while (g_trps != nullptr) {
      TrpRecord* next = g_trps->next;
      delete g_trps;
      g_trps = next;
    }
    FreePlayerList(g_netPlayers);
    FreeNetErrors();
    g_metersPerUnit = savedMetres_;
    g_utmOriginEasting = savedEast_;
    g_utmOriginNorthing = savedNorth_;
    g_reportSortByPin = 0;
    // The tests switch these flags on to play host or to pass through the phases. They go back to
    // 0 whatever the test left, since the next test would otherwise start in the wrong role or
    // phase.
    g_isHost = 0;
    g_isClient = 0;
    g_umpireMustStartCombat = 0;
    g_remoteCombatRunning = 0;
    g_combatRunning = 0;
    GameFixture::TearDown();
  }

  // Places a unit through the base fixture, then overwrites the fields the rows depend on. The PIN
  // shown and the unit's own PIN start equal; a test that needs them to differ changes originPin
  // afterwards.
  static UnitRecord* Unit(int force, int typeId, int elements, PackedPoint at, unsigned id,
                          const char* name, int pin, int state = UNIT_ON_MAP) {
    UnitRecord* u = Place(force, typeId, elements, at.h, at.v, state);
    u->unitId = id;
    // Clearing the whole name first and copying at most one byte less than its size keeps it
    // terminated even when the given name is too long. An empty name stays all zero and is listed
    // as [_].
    std::memset(u->itemName, 0, sizeof u->itemName);
    std::strncpy(u->itemName, name, sizeof u->itemName - 1);
    u->carryState = 0;
    u->pin = u->originPin = std::uint8_t(pin);
    u->artilleryRecord = nullptr;
    return u;
  }
  // Ties a load to its holder through the tower link or the carrier link and takes it off the map.
  // Build a chain from the outermost holder inwards: the load's state is assigned, so loading the
  // jeep into the truck after the gun was hitched to the jeep would wipe the jeep's towing flag.
  static void Load(UnitRecord* load, UnitRecord* holder, bool towed = false) {
    load->carryState = towed ? CARRY_TOWED : CARRY_CARRIED;
    (towed ? load->tower : load->carrier) = holder;
    load->state = UNIT_OFF_MAP;
    // The flag is added, not assigned, so a holder that is itself carried keeps that mark.
    holder->carryState |= towed ? CARRY_TOWING : CARRY_CARRYING;
  }
  // Frees the batteries of all forces and then clears each unit's link to one, since those links
  // would otherwise point at freed records.
  static void DropBatteries() {
    for (ForceRecord& f : g_forces) {
      while (f.artillery != nullptr) {
        ArtilleryRecord* next = f.artillery->next;
        delete f.artillery;
        f.artillery = next;
      }
      for (UnitRecord* u = f.units; u != nullptr; u = u->next) u->artilleryRecord = nullptr;
    }
  }
  // Appends a battery to its force's list, so the order of the calls is the order of the rows.
  // Name index 254 is listed as Howitzer 155mm and 255 as Mortar 81mm. Without a unit the record
  // counts as off map.
  static ArtilleryRecord* Battery(int force, int nameIndex, int code, int salvoAt, PackedPoint target,
                                  int accuracy, int he, int icm, int smoke, int pin,
                                  UnitRecord* unit = nullptr) {
    auto* r = new ArtilleryRecord{};
    r->nameIndex = int16_t(nameIndex);
    r->missionCode = int16_t(code);
    // A mission code above 0 makes the record active; a test of an ended mission clears this
    // afterwards and leaves the code.
    r->active = int16_t(code > 0 ? 1 : 0);
    r->nextSalvoTime = int16_t(salvoAt);
    r->target = target;
    r->adjustLevel = int16_t(accuracy);
    r->heRounds = int16_t(he);
    r->icmRounds = int16_t(icm);
    r->smokeRounds = int16_t(smoke);
    r->unit = unit;
    r->pin = uint8_t(pin);
    r->force = uint8_t(force);
    // Linked both ways, because the unit rows compare the unit's PIN with its battery's.
    if (unit != nullptr) unit->artilleryRecord = r;
    // Walking the address of the link rather than the record lets the first battery of an empty
    // list be stored just like a later one.
    ArtilleryRecord** link = &g_forces[force].artillery;
    while (*link != nullptr) link = &(*link)->next;
    *link = r;
    return r;
  }
  // Appends a sortie at the tail, as Battery does. Aircraft type 0 makes an untyped one, which
  // gets no row of its own.
  static AirSortieRecord* Sortie(int force, int aircraft, int arrival, int alert, int airMinutes,
                                 int groundMinutes, int pin, PackedPoint target = {}) {
    auto* s = new AirSortieRecord{};
    s->aircraftType = int16_t(aircraft);
    s->arrivalTime = int16_t(arrival);
    s->alertState = int16_t(alert);
    s->airAlertMinutes = int16_t(airMinutes);
    s->groundAlertMinutes = int16_t(groundMinutes);
    s->target = target;
    s->force = uint8_t(force);
    s->pin = uint8_t(pin);
    AirSortieRecord** link = &g_forces[force].airSorties;
    while (*link != nullptr) link = &(*link)->next;
    *link = s;
    return s;
  }
  // Appends a player at the tail of the doubly linked list. The serial is the settings serial last
  // sent to the player; a row asks for a situation update when it differs from g_settingsSerial.
  static NetPlayer* Player(int pin, int force, const char* callSign, int exchange, int update,
                           int serial) {
    auto* p = new NetPlayer{};
    p->pin = std::uint8_t(pin);
    p->force = std::uint8_t(force);
    std::strncpy(p->callSign, callSign, 15);
    p->exchangeSeconds = std::uint16_t(exchange);
    p->updateSeconds = std::uint16_t(update);
    p->settingsSerialSent = std::uint16_t(serial);
    NetPlayer** link = &g_netPlayers;
    NetPlayer* prev = nullptr;
    // prev trails one record behind the link, so it ends at the old tail, or at null when the list
    // was empty and the new player becomes its head.
    while (*link != nullptr) {
      prev = *link;
      link = &(*link)->next;
    }
    p->prev = prev;
    *link = p;
    return p;
  }

  CountingPresenter presenter;

 private:
  CombatPresenter* savedPresenter_ = nullptr;
  std::int32_t savedMetres_ = 0;
  int savedEast_ = 0, savedNorth_ = 0;
};

// Rows run in name order, each top unit followed by its loads and a blank line. Each level of
// loading adds five spaces: the jeep in the truck has 5, the gun towed by the jeep has 10.
TEST_F(AdminRows, UnitRowsInNameOrderWithLoadsIndentedAndErrorsRed) {
  UnitRecord* tank = Unit(1, 1001, 3, P1, 101, "Alpha", 7);
  UnitRecord* apc = Unit(1, 1003, 1, P2, 102, "", 7);
  UnitRecord* squad = Unit(1, 1004, 1, P2, 103, "", 7);
  Load(squad, apc);
  squad->originPin = 12;  // its own player's unit riding in PIN 7's vehicle
  // Its PIN 9 differs from its carrier's 7, which makes the row an error. The squad beside it
  // shows its carrier's 7 and only its own PIN differs, so it reads 12-7 and is no error.
  UnitRecord* stray = Unit(1, 1004, 2, P2, 104, "Bravo", 9);
  Load(stray, apc);
  UnitRecord* truck = Unit(1, 1011, 1, P1, 105, "*Log", 3, UNIT_OFF_MAP);
  UnitRecord* jeep = Unit(1, 1012, 1, P1, 106, "Jeep", 3);
  Load(jeep, truck);
  UnitRecord* gun = Unit(1, 1010, 1, P1, 107, "", 3);
  Load(gun, jeep, true);
  UnitRecord* mortar = Unit(1, 1007, 1, P1, 108, "Mortar", 2);
  // The battery has PIN 5 and its unit PIN 2; this mismatch alone turns the mortar's row red.
  Battery(1, 255, 0, 0, {}, 0, 10, 0, 0, 5, mortar);
  // A unit of force 2 must not appear among the rows of force 1.
  Unit(2, 1001, 1, P1, 201, "Enemy", 40);

  ReportLines lines;
  ASSERT_EQ(BuildUnitAdminRows(1, &lines), 0);
  ExpectLines(lines, {
      {0, U, truck, "[*Log], PIN 3, 1xMTVR Truck, ID:105  off map "},
      {0, U, jeep, "     PIN 3, [Jeep], 1xHMMWV, ID:106"},
      {0, U, gun, "          PIN 3, [_], 1xM777 Howitzer 155mm, ID:107"},
      E(),
      {0, U, apc, "[_], PIN 7, 1xM113A3 APC, ID:102 UTM:181401"},
      {0, U, squad, "     PIN 12-7, [_], 1xRifle Squad, ID:103"},
      {R, U, stray, "     PIN 9, [Bravo], 2xRifle Squad, ID:104 ** PIN Assignment Error **"},
      E(),
      {0, U, tank, "[Alpha], PIN 7, 3xM1A2 Tank, ID:101 UTM:170390"},
      E(),
      {R, U, mortar, "[Mortar], PIN 2, 1xMortar 81mm Team, ID:108 UTM:170390 ** PIN Assignment Error **"},
      E(),
  });

  // Sorting by PIN also puts the PIN before the name in the top rows. Groups stay whole: mortar at
  // 0, truck with two loads at 2 to 4, the APC with two at 6 to 8, tank at 10, with blank rows
  // between.
  g_reportSortByPin = 1;
  ASSERT_EQ(BuildUnitAdminRows(1, &lines), 0);
  ASSERT_GE(lines.size(), 8u);
  EXPECT_EQ(lines[0].text,
            "PIN 2, [Mortar], 1xMortar 81mm Team, ID:108 UTM:170390 ** PIN Assignment Error **");
  EXPECT_EQ(lines[2].text, "PIN 3, [*Log], 1xMTVR Truck, ID:105  off map ");
  EXPECT_EQ(lines[6].record, apc) << "PIN 7 units keep their name order";
  EXPECT_EQ(lines[10].record, tank);
}

// Covers each status a record can show here. Minutes are whole ones: a reload at 750 is 150
// seconds away and reads 2 min. The mortar's skipped record takes no number, so the third battery
// created is listed as 2.
TEST_F(AdminRows, ArtilleryRowsOfOffMapRecords) {
  UnitRecord* mortar = Unit(1, 1007, 1, P1, 108, "Mortar", 2);
  ArtilleryRecord* firing = Battery(1, 254, 2, 720, P2, 3, 20, 0, 8, 4);
  Battery(1, 255, 11, 690, P1, 2, 5, 0, 0, 2, mortar);  // on the map: not listed
  ArtilleryRecord* adjusting = Battery(1, 254, 13, 630, P1, 1, 40, 10, 5, 6);
  ArtilleryRecord* minutes = Battery(1, 255, 0, 750, {}, 0, 12, 0, 0, 0);
  ArtilleryRecord* seconds = Battery(1, 255, 0, 645, {}, 0, 1, 2, 3, 0);
  ArtilleryRecord* idle = Battery(1, 255, 0, 0, {}, 0, 30, 0, 6, 7);
  ArtilleryRecord* ended = Battery(1, 254, 12, 0, P2, 2, 9, 0, 1, 8);
  ended->active = 0;  // its mission ended: the code stays behind
  ReportLines lines;
  BuildArtilleryAdminRows(1, &lines);
  ExpectLines(lines, {
      {0, A, firing, "1. Howitzer 155mm, PIN 4"},
      {0, A, firing, "   Status: Firing Smoke"},
      {0, A, firing, "   Target: UTM:181401, TOT: 2 min, Accuracy: 3"},
      {0, A, firing, "   Ammo: HE 20, ICM 0, Smoke 8"},
      E(),
      {0, A, adjusting, "2. Howitzer 155mm, PIN 6"},
      {0, A, adjusting, "   Status: Adjusting ICM"},
      {0, A, adjusting, "   Target: UTM:170390, TOT: 30 sec, Accuracy: 1"},
      {0, A, adjusting, "   Ammo: HE 40, ICM 10, Smoke 5"},
      E(),
      {0, A, minutes, "3. Mortar 81mm, PIN 0"},
      {0, A, minutes, "   Status: Reloading - up in 2 min."},
      {0, A, minutes, "   Ammo: HE 12, ICM 0, Smoke 0"},
      E(),
      {0, A, seconds, "4. Mortar 81mm, PIN 0"},
      {0, A, seconds, "   Status: Reloading - up in 45 sec."},
      {0, A, seconds, "   Ammo: HE 1, ICM 2, Smoke 3"},
      E(),
      {0, A, idle, "5. Mortar 81mm, PIN 7"},
      {0, A, idle, "   Status: Uncommitted "},
      {0, A, idle, "   Ammo: HE 30, ICM 0, Smoke 6"},
      E(),
      {0, A, ended, "6. Howitzer 155mm, PIN 8"},
      {0, A, ended, "   Status: Uncommitted "},
      {0, A, ended, "   Ammo: HE 9, ICM 0, Smoke 1"},
      E(),
  });
}

// An untyped sortie gets no row but uses up its number, so the list goes from 2 to 4. Arrival at
// 690 is 90 seconds away and reads 1 min. With neither an arrival time nor an alert state the
// status stays empty.
TEST_F(AdminRows, AirRowsCountUntypedSorties) {
  AirSortieRecord* twoMin = Sortie(1, 23, 750, 0, 0, 0, 3, P1);
  AirSortieRecord* oneMin = Sortie(1, 23, 690, 0, 0, 0, 3, P2);
  Sortie(1, 0, 0, AIR_ON_AIR_ALERT, 3, 0, 3);
  AirSortieRecord* secs = Sortie(1, 23, 645, 0, 0, 0, 4, P2);
  AirSortieRecord* air = Sortie(1, 20, 0, AIR_ON_AIR_ALERT, 5, 0, 4);
  AirSortieRecord* ground = Sortie(1, 23, 0, AIR_ON_GROUND_ALERT, 0, 12, 5);
  AirSortieRecord* other = Sortie(1, 23, 0, 0, 0, 0, 5);
  ReportLines lines;
  BuildAirAdminRows(1, &lines);
  ExpectLines(lines, {
      {0, S, twoMin, "1. A-10C Attack Aircraft, PIN 3"},
      {0, S, twoMin, "   Status:  enroute. 2 min to target."},
      {0, S, twoMin, "   Target: UTM:170390"},
      E(),
      {0, S, oneMin, "2. A-10C Attack Aircraft, PIN 3"},
      {0, S, oneMin, "   Status:  enroute. 1 min to target."},
      {0, S, oneMin, "   Target: UTM:181401"},
      E(),
      {0, S, secs, "4. A-10C Attack Aircraft, PIN 4"},
      {0, S, secs, "   Status:  enroute. 45 sec to target."},
      {0, S, secs, "   Target: UTM:181401"},
      E(),
      {0, S, air, "5. AH-64D Attack Helicopter, PIN 4"},
      {0, S, air, "   Status:  on air alert. 5 min to battle area."},
      E(),
      {0, S, ground, "6. A-10C Attack Aircraft, PIN 5"},
      {0, S, ground, "   Status:  on ground alert. 12 min to battle area."},
      E(),
      {0, S, other, "7. A-10C Attack Aircraft, PIN 5"},
      {0, S, other, "   Status: "},
      E(),
  });
}

TEST_F(AdminRows, EmptyListsSayNoneAvailable) {
  ReportLines lines;
  const std::vector<Want> none = {{0, 0, nullptr, "None available."}};
  ASSERT_EQ(BuildUnitAdminRows(3, &lines), 0);
  ExpectLines(lines, none);
  BuildArtilleryAdminRows(3, &lines);
  ExpectLines(lines, none);
  // The force has a sortie, yet no row results, so the list must still say that nothing is
  // available.
  Sortie(3, 0, 0, 0, 0, 0, 1);  // untyped only
  BuildAirAdminRows(3, &lines);
  ExpectLines(lines, none);
}

// Takes the same five players through the phases. The brackets hold the exchange and update
// seconds. With the serial at 9, only Fox (8) and Eye (3) are marked as out of date; the host's 0
// is not.
TEST_F(AdminRows, StatusRowsByRoleAndPhase) {
  g_settingsSerial = 9;
  NetPlayer* host = Player(0, 0, "Ump", 0, 0, 0);
  NetPlayer* blue = Player(7, 1, "Hawk", 12, 4, 9);
  NetPlayer* red = Player(120, 2, "Fox", 3, 15, 8);
  NetPlayer* observer = Player(201, 0, "Eye", 0, 2, 3);
  NetPlayer* joining = Player(250, 0, "New", 0, 0, 9);
  host->ordersDone = 1;
  blue->ordersDone = 1;
  red->combatDone = 1;
  ReportLines lines;
  g_umpireMustStartCombat = 0;
  g_remoteCombatRunning = 0;
  g_combatRunning = 0;

  g_ordersPhaseRunning = 1;
  BuildNetworkStatusRows(&lines);
  ExpectLines(lines, {
      {0, 0, host, "PIN 000, Ump, Umpire [0, 0]"},
      {0, 0, blue, "PIN 007, Hawk, Blue, Orders finished. [12, 4]"},
      {R, 0, red, "PIN 120, Fox, Red, Orders not finished. [3, 15] - requires situation update."},
      {R, 0, observer, "PIN 201, Eye, Observer [0, 2] - needs situation update."},
      {0, 0, joining, "PIN 250, New, Waiting To Join [0, 0]"},
  });

  // The host's orders were done from the start, but its row says so only while the umpire has to
  // start the combat.
  g_umpireMustStartCombat = 1;
  // The orders flag is still on here, so this also shows that a running combat phase takes
  // precedence in the row texts.
  g_remoteCombatRunning = 1;  // the others are still in their combat phase
  BuildNetworkStatusRows(&lines);
  EXPECT_EQ(lines[0].text, "PIN 000, Ump, Umpire, Orders finished. [0, 0]");
  EXPECT_EQ(lines[1].text, "PIN 007, Hawk, Blue, Combat not finished. [12, 4]");
  EXPECT_EQ(lines[2].text,
            "PIN 120, Fox, Red, Combat finished. [3, 15] - requires situation update.");

  g_remoteCombatRunning = 0;
  g_ordersPhaseRunning = 0;
  BuildNetworkStatusRows(&lines);
  EXPECT_EQ(lines[1].text, "PIN 007, Hawk, Blue,  [12, 4]") << "between phases: nothing";

  FreePlayerList(g_netPlayers);
  BuildNetworkStatusRows(&lines);
  ExpectLines(lines, {{0, 0, nullptr, "Nothing to report."}});
}

TEST_F(AdminRows, TheOwnRecordNeverRequiresASituationUpdate) {
  // A two-player host plays its force's PIN; no update ever reaches its own record, which the
  // count of players needing one skips too. The other rows keep the rule.
  g_settingsSerial = 4;
  g_ordersPhaseRunning = 1;
  g_remoteCombatRunning = 0;
  for (int ownPin : {1, 2, 0}) {
    SCOPED_TRACE(ownPin);
    NetPlayer* own = Player(ownPin, ownPin, "Home", 0, 0, 0);
    // Gives the other player the PIN the own record does not use: 2 for own PIN 1, 1 for 2, and 2
    // for the umpire's 0.
    NetPlayer* other = Player(3 - (ownPin == 0 ? 1 : ownPin), 2, "Away", 1, 2, 3);
    NetPlayer* observer = Player(201, 0, "Eye", 0, 0, 3);
    ReportLines lines;
    BuildNetworkStatusRows(&lines);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].record, own);
    EXPECT_EQ(lines[0].text.find("requires situation update"), std::string::npos) << lines[0].text;
    EXPECT_EQ(lines[0].color, 0);
    EXPECT_EQ(lines[1].record, other);
    EXPECT_NE(lines[1].text.find(" - requires situation update."), std::string::npos);
    EXPECT_EQ(lines[2].record, observer);
    EXPECT_NE(lines[2].text.find(" - needs situation update."), std::string::npos);
    // Only the other player counts: the own record is skipped although its serial is 0, and the
    // observer is left out although its row is marked.
    EXPECT_EQ(CountPlayersNeedingUpdate(), 1);
    // Each pass needs an empty list, or the own record would not be in the first row of the next
    // one.
    FreePlayerList(g_netPlayers);
  }
}

TEST_F(AdminRows, ErrorRowsInOrderAndTimedFileNames) {
  NetPlayer a{};
  a.pin = 12;
  std::strcpy(a.callSign, "PlayerX");
  NetPlayer b{};
  b.pin = 201;
  std::strcpy(b.callSign, "Watcher");
  AddNetError(&a);
  AddNetError(&b);
  ReportLines lines;
  BuildNetworkErrorRows(&lines);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, "PIN 012 - PlayerX");
  EXPECT_EQ(lines[1].text, "PIN 201 - Watcher");
  g_clockHour = 8;
  g_clockMinute = 30;
  g_clockSecond = 15;
  // The hour and minute are padded to two digits each and the seconds are dropped, so 8:30:15
  // gives 0830.
  EXPECT_EQ(TimedListFileName(15164), "Unit Admin0830.txt");
  EXPECT_EQ(TimedListFileName(5542), "Network Status0830.txt");
}

TEST_F(AdminRows, TransferStopsUnitsAtAClashButMovesEverythingElse) {
  UnitRecord* first = Unit(1, 1001, 1, P1, 101, "A", 3);
  UnitRecord* second = Unit(1, 1001, 1, P1, 102, "B", 3);
  UnitRecord* other = Unit(1, 1001, 1, P1, 103, "C", 5);
  Unit(2, 1001, 1, P1, 201, "Red", 4);  // another force colour holds PIN 4
  ArtilleryRecord* battery = Battery(1, 254, 0, 0, {}, 0, 1, 1, 1, 3);
  AirSortieRecord* sortie = Sortie(1, 23, 0, 0, 0, 0, 3);
  auto* trp = new TrpRecord{};
  trp->force = 1;
  trp->pin = 3;
  g_trps = trp;
  auto* missile = new MissileInFlight{};
  missile->force = 1;
  missile->pin = 3;
  g_missilesInFlight = missile;

  TransferPlayerPins(1, 3, 4);
  EXPECT_EQ(first->pin, 3) << "the walk over the units stops at the first refusal";
  EXPECT_EQ(second->pin, 3);
  EXPECT_EQ(other->pin, 5);
  // Two units hold PIN 3 but there is one alert, because the walk ends at the first of them.
  EXPECT_EQ(presenter.alerts, std::vector<int>{5575});
  EXPECT_EQ(battery->pin, 4);
  EXPECT_EQ(sortie->pin, 4);
  EXPECT_EQ(trp->pin, 4);
  EXPECT_EQ(missile->pin, 4);

  // PIN 6 is free, so both units move now. The battery already went to 4 in the first transfer, so
  // it no longer matches PIN 3 and stays.
  TransferPlayerPins(1, 3, 6);
  EXPECT_EQ(first->pin, 6);
  EXPECT_EQ(second->pin, 6);
  EXPECT_EQ(battery->pin, 4);

  // On the host a transfer asks the players to take a new situation only when it moved a PIN.
  g_isHost = 1;
  g_settingsSerial = 5;
  TransferPlayerPins(1, 3, 8);
  EXPECT_EQ(g_settingsSerial, 5) << "nothing of PIN 3 is left";
  TransferPlayerPins(1, 6, 8);
  EXPECT_EQ(first->pin, 8);
  // Two units moved, yet the serial rose by one: it counts transfers that changed something, not
  // records.
  EXPECT_EQ(g_settingsSerial, 6);
  TransferPlayerPins(1, 4, 9);
  EXPECT_EQ(trp->pin, 9) << "records without a unit move too";
  EXPECT_EQ(g_settingsSerial, 7);
  g_isHost = 0;
}

TEST_F(AdminRows, TransferTakesALoadAlongWithItsCarrierWhereverItIsListed) {
  // The mortar team rides in the truck but comes before it in the list; the gun, towed by the
  // truck, was given a PIN of its own.
  UnitRecord* mortar = Unit(1, 1007, 1, P1, 101, "Mortar", 3);
  UnitRecord* truck = Unit(1, 1003, 1, P1, 102, "Truck", 3);
  UnitRecord* gun = Unit(1, 1007, 1, P1, 103, "Gun", 3);
  Load(mortar, truck);
  Load(gun, truck, true);
  // Set after the loading, so the gun still shows PIN 3 but belongs to 9. The transfer must change
  // the first and keep the second.
  gun->originPin = 9;
  ArtilleryRecord* mortarBattery = Battery(1, 255, 0, 0, {}, 0, 1, 0, 0, 3, mortar);
  TransferPlayerPins(1, 3, 4);
  EXPECT_EQ(truck->pin, 4);
  EXPECT_EQ(mortar->pin, 4) << "it shows its carrier's PIN";
  EXPECT_EQ(mortar->originPin, 4);
  EXPECT_EQ(mortarBattery->pin, 4);
  EXPECT_EQ(gun->pin, 4);
  EXPECT_EQ(gun->originPin, 9) << "a PIN of its own stays its own";
  ReportLines lines;
  BuildUnitAdminRows(1, &lines);
  // An error row would mean that a load and its carrier, or the mortar and its battery, came out
  // of the transfer with different PINs.
  for (const ReportLine& l : lines) EXPECT_EQ(l.text.find("Error"), std::string::npos) << l.text;
}

TEST_F(AdminRows, CopyAndPasteOfAPin) {
  UnitRecord* apc = Unit(1, 1003, 1, P2, 102, "", 7);
  UnitRecord* squad = Unit(1, 1004, 1, P2, 103, "", 7);
  Load(squad, apc);
  squad->originPin = 12;
  EXPECT_EQ(CopiedPinOf(squad), 12) << "a carried unit gives its own player's PIN";
  EXPECT_EQ(CopiedPinOf(apc), 7);

  UnitRecord* tank = Unit(1, 1001, 1, P1, 101, "T", 2);
  // Makes PIN 40 belong to the other force colour, which the refused paste below depends on.
  Unit(2, 1001, 1, P1, 201, "Red", 40);
  ArtilleryRecord* battery = Battery(1, 254, 0, 0, {}, 0, 1, 1, 1, 3);
  g_isHost = 1;
  g_settingsSerial = 5;
  PasteAdminPin(U, tank, 8);
  EXPECT_EQ(tank->pin, 8);
  EXPECT_EQ(g_settingsSerial, 6);
  PasteAdminPin(U, tank, 40);
  EXPECT_EQ(tank->pin, 8) << "another force colour's PIN is refused";
  EXPECT_EQ(presenter.alerts, std::vector<int>{5575});
  EXPECT_EQ(g_settingsSerial, 6) << "a refused paste changes nothing the players must learn";
  PasteAdminPin(U, tank, 8);
  EXPECT_EQ(g_settingsSerial, 6) << "nor does the PIN the unit has";
  // The same PIN 40 that was refused for the tank is accepted here, and as a real change on the
  // host it raises the serial from 6 to 7.
  PasteAdminPin(A, battery, 40);
  EXPECT_EQ(battery->pin, 40) << "artillery records are not tested";
  EXPECT_EQ(g_settingsSerial, 7);
  g_isHost = 0;
  PasteAdminPin(A, battery, 41);
  EXPECT_EQ(g_settingsSerial, 7) << "a player's paste leaves the serial";
}

}  // namespace
