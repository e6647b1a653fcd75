// The rules of the orders phase without a window: the clock's rebase, units leaving the map,
// the orders lock, Begin Combat Phase in every mode (the network's services stood in for), the
// host's end of a network phase, the game run-out and the countdown box.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "combat/combat_phase.h"
#include "combat/movement.h"
#include "combat/unit_transport.h"
#include "../gamedata/scenario_module_builder.h"
#include "gamedata/scenario_module.h"
#include "gamedata/game_fixture.h"
#include "gamedata/order_queue.h"
#include "gamedata/reference_fixups.h"
#include "gamedata/saved_games.h"
#include "gamedata/situation_header.h"
#include "gamedata/support_records.h"
#include "gamedata/unit_life.h"
#include "network/net_players.h"
#include "network/net_state.h"
#include "orders/ordering_force.h"
#include "orders/orders_phase.h"
#include "orders/orders_time_limit.h"
#include "orders/run_out.h"
#include "setup/scenario_markers.h"
#include "setup/seat.h"
#include "toolbox/sound_ids.h"
#include "toolbox/texts.h"
#include "tools/combatrun/combat_harness.h"

namespace {

// Unit type ids handed to Place; the Javelin team's id is also the typeId of the tally that must
// count its exits.
constexpr int kTank = 1001;
constexpr int kApc = 1003;
constexpr int kJavelinTeam = 1005;
constexpr int kHelicopter = 1016;

// Stands in for the screen and speaker: each override writes down what it was given or counts the
// call, so a test can check what the player would see and hear without a window.
class RecordingPresenter : public CombatPresenter {
 public:
  std::vector<int> sounds;
  std::vector<std::string> alerts;  // as the player reads them
  std::vector<std::string> flashes;
  int flashCount = 0;
  int refreshes = 0;
  int countdownInvalidations = 0;
  // Starts at -1, which neither 0 nor 1 can be mistaken for, so an expected 0 proves that the
  // phase code really made the call.
  int ownOrdersDone = -1;
  std::string line1;

  void PlaySound(int id) override { sounds.push_back(id); }
  void ShowAlert(int, int, int, int, int soundId, int base, int offset, const char* text) override {
    // One more than the longest text, to leave room for the terminating zero.
    char shown[kMaxTextLength + 1];
    // Alerts may arrive as ids or as ready text; resolving them here lets a test compare the final
    // wording with what Read returns for the same id.
    AlertText(shown, base, offset, text);
    alerts.push_back(shown);
    // A sound id of 0 means a silent alert, so it is not recorded as a sound.
    if (soundId != 0) sounds.push_back(soundId);
  }
  void ShowFlashingMessage(const char* text, int flashes_) override {
    flashes.push_back(text);
    flashCount = flashes_;
  }
  void RefreshPlayerView() override { ++refreshes; }
  void InvalidateCountdownBox(int) override { ++countdownInvalidations; }
  void ShowOwnOrdersDone(int done) override { ownOrdersDone = done; }
  void SetMessageLines(int, int base1, int, int, int, const char* text1, const char*) override {
    // A ready text wins; without one the base id is kept as digits, so a null text with base1
    // 17004 is recorded as "17004".
    line1 = text1 != nullptr ? text1 : std::to_string(base1);
  }
};

// The texts a player reads for the ids, each a text the program has.
std::vector<std::string> Read(const std::vector<int>& ids) {
  std::vector<std::string> texts;
  for (int id : ids) {
    texts.push_back(LoadTextString(id));
    // An id without a text fails the calling test here. Otherwise an empty expected text could
    // match an equally empty alert and the comparison would prove nothing.
    EXPECT_FALSE(texts.back().empty()) << id;
  }
  return texts;
}

// Scripted answers for the questions the phase asks. The defaults agree to everything except a
// single force's password, which is refused unless the test has entered an answer for that force.
class RecordingHost : public combat_harness::ScriptedHost {
 public:
  int yesNo = 1;
  int allPasswords = 1;
  std::map<int, int> passwordAnswers;  // force -> 1 typed, 0 refused
  std::vector<int> asked;
  std::vector<int> questions;
  int setupEnds = 0;

  int AskYesNo(int textId) override {
    questions.push_back(textId);
    return yesNo;
  }
  int CheckAllForcePasswords(int) override { return allPasswords; }
  int AskForcePassword(int force) override {
    asked.push_back(force);
    auto it = passwordAnswers.find(force);
    // A force missing from the map counts as a refusal, so a test that expects a password to be
    // accepted must enter a 1 for it.
    return it == passwordAnswers.end() ? 0 : it->second;
  }
  void EndSetupPhase() override { ++setupEnds; }
};

// What the network stand-ins were asked and answer.
struct FakeNetwork {
  // 0 means the call worked; any other value is handed to the phase code as a network error, as
  // the tests do with 601 and 604.
  int ordersDoneResult = 0;
  int exchangeResult = 0;
  int exchanges = 0;
  std::vector<int> sent;  // message types
  std::vector<NetPlayer*> failing;
  std::vector<NetPlayer*> dropped;
};
FakeNetwork* s_net = nullptr;

// Puts the phase's globals into a known state before each test and swaps the real presenter, host
// and network services for the recorders above. The globals outlive a test, so whatever a test
// changes beyond those reset here it has to put back itself.
class OrdersRules : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    io_ = std::make_unique<combat_harness::ScopedCombatIo>(&presenter_, &host_);
    saved_ = g_ordersPhaseNetwork;
    s_net = &net_;
    g_ordersPhaseNetwork = {
        [] { return s_net->ordersDoneResult; },
        [] {
          ++s_net->exchanges;
          return s_net->exchangeResult;
        },
        [](NetEndpoint*, int type) {
          s_net->sent.push_back(type);
          return 0;
        },
        [](NetPlayer* p, int) { s_net->dropped.push_back(p); },
    };
    g_turn = 3;
    g_orderingForce = NO_FORCE;
    g_requestedOrderingForce = NO_FORCE;
    g_umpireSeat = 0;
    g_umpireTools = 0;
    g_isHost = 0;
    g_isClient = 0;
    // The other computers count as finished with combat; while this is set in a network game,
    // Begin Combat Phase is refused and the orders time stands still.
    g_remoteCombatRunning = 0;
    g_ownOrdersDone = 0;
    g_allOrdersDone = 0;
    g_combatStartMode = 0;
    g_combatRunning = 0;
    g_pbmOrdersSent = 0;
    g_pbmOrdersReceived = 0;
    g_replayState = 0;
    g_runOutActive = 0;
    g_gameOver = 1;  // the victory checks stay out of the run-out tests
    g_markersToConvert = 0;
  }

  void TearDown() override {
    FreePlayers();
    FreeRecordList(g_unitTallies);
    g_ordersPhaseNetwork = saved_;
    s_net = nullptr;
    // Takes the recorders out of use while presenter_ and host_ still exist and before the base
    // fixture clears up.
    io_.reset();
    g_orderingForce = NO_FORCE;
    g_requestedOrderingForce = NO_FORCE;
    g_runOutActive = 0;
    g_remoteCombatRunning = 1;
    g_gameOver = 0;
    g_gameMode = 0;
    GameFixture::TearDown();
  }

  template <typename T>
  static void FreeRecordList(T*& head) {
    while (head != nullptr) {
      // The link must be read before the record that holds it is deleted.
      T* next = head->next;
      delete head;
      head = next;
    }
  }

  // This computer's record first, then one per PIN given.
  void MakePlayers(std::initializer_list<int> pins) {
    // A list from an earlier call is released first, so a test may build a new one at any point.
    FreePlayers();
    // The braces zero the record, so each player starts with ordersDone 0 and null links.
    NetPlayer* own = new NetPlayer{};
    own->pin = 0;
    g_netPlayers = own;
    NetPlayer* last = own;
    for (int pin : pins) {
      NetPlayer* p = new NetPlayer{};
      p->pin = static_cast<std::uint8_t>(pin);
      // Both directions are linked, so a record can also be taken out from the middle of the list.
      p->prev = last;
      last->next = p;
      last = p;
    }
  }
  static void FreePlayers() {
    while (g_netPlayers != nullptr) {
      NetPlayer* next = g_netPlayers->next;
      delete g_netPlayers;
      g_netPlayers = next;
    }
  }

  RecordingPresenter presenter_;
  RecordingHost host_;
  FakeNetwork net_;
  std::unique_ptr<combat_harness::ScopedCombatIo> io_;
  OrdersPhaseNetwork saved_{};
};

// --- The game clock's rebase.

TEST_F(OrdersRules, RebaseMovesEveryStoredTimeBackByTheClock) {
  g_gameClock = 21600;
  UnitRecord* tank = Place(FORCE_BLUE, kTank, 3);
  tank->nextActionTime = 21640.0;  // due 40 s after the clock
  tank->pinnedTimer = 21000;       // already past
  tank->guidingTimer = 21615;
  tank->reloadReadyAt[1][2] = 21630;
  UnitRecord* due = Place(FORCE_RED, kTank, 1);
  // The boundary case: a time equal to the clock gives exactly 0, so the unit is still due at
  // once.
  due->nextActionTime = 21600.0;  // due now
  ArtilleryRecord* ready = new ArtilleryRecord{};
  // A plan lock that has already run out frees the battery as well: the time becomes 0 and the
  // plan slot goes from 3 to -1. The later battery, locked until 21660, keeps slot 2 and has 60
  // seconds left.
  ready->planLockUntil = 21500;  // ready before the clock: free again
  ready->planSlot = 3;
  ready->nextSalvoTime = 21700;
  ArtilleryRecord* later = new ArtilleryRecord{};
  later->planLockUntil = 21660;
  later->planSlot = 2;
  ready->next = later;
  g_forces[FORCE_BLUE].artillery = ready;
  AirSortieRecord* sortie = new AirSortieRecord{};
  sortie->arrivalTime = 21661;
  // The copy has to move together with the arrival time, or the two would disagree by the whole
  // rebase.
  sortie->arrivalCopy = 21661;
  g_forces[FORCE_RED].airSorties = sortie;
  SmokeCloud* cloud = new SmokeCloud{};
  cloud->expiry = 21900;
  g_smokeClouds = cloud;

  RebaseGameClock();

  EXPECT_EQ(g_gameClock, 0);
  EXPECT_EQ(tank->nextActionTime, 40.0);
  EXPECT_EQ(tank->pinnedTimer, 0);
  EXPECT_EQ(tank->guidingTimer, 15);
  EXPECT_EQ(tank->reloadReadyAt[1][2], 30);
  EXPECT_EQ(due->nextActionTime, 0.0);
  EXPECT_EQ(ready->planLockUntil, 0);
  EXPECT_EQ(ready->planSlot, -1);
  EXPECT_EQ(ready->nextSalvoTime, 100);
  EXPECT_EQ(later->planLockUntil, 60);
  EXPECT_EQ(later->planSlot, 2);
  EXPECT_EQ(sortie->arrivalTime, 61);
  EXPECT_EQ(sortie->arrivalCopy, 61);
  EXPECT_EQ(cloud->expiry, 300);
  delete cloud;
  // The global must not keep pointing at the deleted cloud, which lives only as long as this test.
  g_smokeClouds = nullptr;
  delete sortie;
  g_forces[FORCE_RED].airSorties = nullptr;
}

// --- Units leaving the map.

struct ExitCase {
  const char* name;
  int blueMission, redMission;
  int rule, side;
  int h, v;  // where the Blue tank stands
  bool credited;
};

// The rule and side matter only when both forces have a mission; if either is 0, any exit counts.
// The side numbers run clockwise in steps of two, 0 north, 2 east, 4 south and 6 west, while 8
// accepts any edge. With a mission on both sides and the rule off, nothing is credited.
TEST_F(OrdersRules, ExitCreditFollowsTheMissionsAndTheExitSide) {
  const ExitCase cases[] = {
      {"no missions: any exit counts", 0, 0, 0, 0, 500, 5, true},
      {"one mission missing: any exit counts", 3, 0, 1, 2, 500, 5, true},
      {"exit east through the east", 3, 3, 1, 2, 1995, 500, true},
      {"exit east through the north", 3, 3, 1, 2, 500, 5, false},
      {"exit north", 3, 3, 1, 0, 500, 9, true},
      {"any side", 3, 3, 1, 8, 5, 500, true},
      {"rule off", 3, 3, 0, 2, 1995, 500, false},
      {"west", 3, 3, 1, 6, 9, 500, true},
      {"south through the bottom edge", 3, 3, 1, 4, 500, 990, true},
  };
  for (const ExitCase& c : cases) {
    SCOPED_TRACE(c.name);
    g_forces[FORCE_BLUE].missionType = static_cast<std::int16_t>(c.blueMission);
    g_forces[FORCE_RED].missionType = static_cast<std::int16_t>(c.redMission);
    g_forces[FORCE_BLUE].exitSideRule = static_cast<std::int16_t>(c.rule);
    g_forces[FORCE_BLUE].exitSide = static_cast<std::int16_t>(c.side);
    // Credit adds up on the force, so it is cleared for each row; otherwise one credited exit
    // would make all later rows look credited.
    g_forces[FORCE_BLUE].exitedValue = 0;
    UnitRecord* tank = Place(FORCE_BLUE, kTank, 2);
    ASSERT_NE(tank, nullptr);
    // PackedPoint takes the vertical first, the opposite of the order in the table and in Place.
    tank->position = PackedPoint{static_cast<std::int16_t>(c.v), static_cast<std::int16_t>(c.h)};
    // The result counts the tank's two elements, not one record. Tanks from earlier rows are
    // already off the map and are not counted again.
    EXPECT_EQ(RemoveForceUnitsLeavingMap(FORCE_BLUE), 2);
    EXPECT_EQ(tank->state, UNIT_OFF_MAP);
    EXPECT_EQ(g_forces[FORCE_BLUE].exitedValue > 0, c.credited);
  }
}

// The near side is tested at 11 and the far corner at (1989, 989), both still on the map, while
// 1990 is already outside. A unit that is off the map already is neither counted nor moved, so the
// result is 1 even though the waiting unit stands at 5000.
TEST_F(OrdersRules, OnlyUnitsOutsideTheInnerMapLeave) {
  UnitRecord* inside = Place(FORCE_BLUE, kTank, 1, 11, 11);
  UnitRecord* corner = Place(FORCE_BLUE, kTank, 1, 1989, 989);
  UnitRecord* onRight = Place(FORCE_BLUE, kTank, 1, 1990, 500);  // the right edge is outside
  UnitRecord* waiting = Place(FORCE_BLUE, kTank, 1, 5000, 5000, UNIT_OFF_MAP);
  EXPECT_EQ(RemoveForceUnitsLeavingMap(FORCE_BLUE), 1);
  EXPECT_EQ(inside->state, UNIT_ON_MAP);
  EXPECT_EQ(corner->state, UNIT_ON_MAP);
  EXPECT_EQ(onRight->state, UNIT_OFF_MAP);
  EXPECT_EQ(waiting->position.h, 5000);
}

// Passengers leave through their carrier. One APC and two teams of one element each give 3 in the
// message, while the tally for the Javelin type rises by 2 because the APC is of another type.
TEST_F(OrdersRules, ACarrierLeavesWithItsPassengersAndTheTallyCountsThem) {
  UnitRecord* apc = Place(FORCE_BLUE, kApc, 1, 700, 500);
  UnitRecord* teamA = Place(FORCE_BLUE, kJavelinTeam, 1, 700, 500);
  UnitRecord* teamB = Place(FORCE_BLUE, kJavelinTeam, 1, 700, 500);
  // Room for both loads: 3 and 3 personnel make 6 of 9, so neither loading is refused.
  apc->capacity = 9;
  teamA->personnel = 3;
  teamB->personnel = 3;
  ASSERT_EQ(LoadUnitIntoTransport(apc, teamA, 1, 0), 0);
  ASSERT_EQ(LoadUnitIntoTransport(apc, teamB, 1, 0), 0);
  UnitTally* tally = new UnitTally{};
  tally->typeId = kJavelinTeam;
  tally->force = FORCE_BLUE;
  g_unitTallies = tally;
  // The vertical comes first here, so this is h 2100, beyond the right edge at 1990. Only the
  // carrier is moved; the teams must follow because they are aboard.
  apc->position = PackedPoint{500, 2100};  // driven off the east edge
  g_orderingForce = FORCE_BLUE;

  RemoveUnitsLeavingMap();

  EXPECT_EQ(apc->state, UNIT_OFF_MAP);
  EXPECT_EQ(teamA->state, UNIT_OFF_MAP);
  EXPECT_EQ(teamB->state, UNIT_OFF_MAP);
  EXPECT_EQ(tally->elementsExited, 2);
  ASSERT_EQ(presenter_.flashes.size(), 1u);
  EXPECT_EQ(presenter_.flashes[0], "3 Blue units just exited the map.");
  EXPECT_EQ(presenter_.flashCount, 6);
  EXPECT_EQ(presenter_.sounds, std::vector<int>{kSoundNews});
}

// With the computer playing Red, its tank leaves without a message, but its helicopter stays in
// play and is given a move back instead.
TEST_F(OrdersRules, SolitaireTellsBlueExitsOnlyAndSendsRedAircraftBack) {
  g_gameMode = MODE_SOLITAIRE;
  g_computerOpponent = 1;
  g_computerForce = FORCE_RED;
  g_orderingForce = FORCE_BLUE;
  UnitRecord* redTank = Place(FORCE_RED, kTank, 2);
  UnitRecord* redHeli = Place(FORCE_RED, kHelicopter, 1);
  ASSERT_NE(redHeli, nullptr);
  redTank->position = PackedPoint{500, 2100};
  redHeli->position = PackedPoint{500, 2100};
  // Starting from an empty queue makes the new order the only one. It is found at index 1, as the
  // count is also the index of the last order.
  redHeli->orderCount = 0;

  RemoveUnitsLeavingMap();

  EXPECT_EQ(redTank->state, UNIT_OFF_MAP);
  EXPECT_TRUE(presenter_.flashes.empty());  // the opponent's exits are not told
  EXPECT_EQ(redHeli->state, UNIT_ON_MAP);
  ASSERT_EQ(redHeli->orderCount, 1);
  EXPECT_EQ(redHeli->orders[1].kind, ORDER_MOVE);
  // No lead unit: its own point with the vertical clamped to 40..300 and 720 map units east;
  // the queue keeps the computer's moves inside the map.
  EXPECT_EQ(redHeli->orders[1].v, 300);
  EXPECT_EQ(redHeli->orders[1].h, g_mapInnerRect.right - 2);
  g_computerOpponent = 0;
}

// --- The orders lock.

TEST_F(OrdersRules, OrdersLockByModeWithItsMessage) {
  struct Case {
    int mode, ownDone, sent, received, locked, text;
  };
  const Case cases[] = {
      {MODE_SOLITAIRE, 1, 1, 1, 0, 0},
      {MODE_HOT_SEAT, 0, 0, 0, 0, 0},
      {MODE_NETWORK | MODE_TWO_PLAYER_NETWORK, 0, 0, 0, 0, 0},
      {MODE_NETWORK | MODE_TWO_PLAYER_NETWORK, 1, 0, 0, 1, 17004},
      {MODE_PBM, 0, 1, 1, 1, 11028},
      {MODE_PBM, 0, 0, 1, 1, 11027},
      {MODE_PBM, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    g_gameMode = static_cast<std::int16_t>(c.mode);
    g_ownOrdersDone = static_cast<std::int16_t>(c.ownDone);
    g_pbmOrdersSent = static_cast<std::int16_t>(c.sent);
    g_pbmOrdersReceived = static_cast<std::int16_t>(c.received);
    presenter_.alerts.clear();
    // With argument 0 the question is silent; with 1 the same answer also shows the alert. Code
    // that merely checks the lock can therefore ask as often as it likes.
    EXPECT_EQ(OrdersLocked(0), c.locked);
    EXPECT_TRUE(presenter_.alerts.empty());
    EXPECT_EQ(OrdersLocked(1), c.locked);
    EXPECT_EQ(presenter_.alerts, Read(c.text ? std::vector<int>{c.text} : std::vector<int>{}));
  }
}

// --- Begin Combat Phase.

TEST_F(OrdersRules, BeginCombatEndsThePhaseInTheOneComputerModes) {
  struct Case {
    int mode, sent, received, turn;
    bool ends;
    int orderingAfter;
    int setupEnds;
  };
  const Case cases[] = {
      {MODE_SOLITAIRE, 0, 0, 3, true, FORCE_BLUE, 0},
      {MODE_SOLITAIRE, 0, 0, 0, true, FORCE_BLUE, 1},
      {MODE_HOT_SEAT, 0, 0, 3, true, NO_FORCE, 0},
      {MODE_PBM, 1, 0, 3, false, FORCE_BLUE, 0},
      {MODE_PBM, 1, 1, 3, true, FORCE_BLUE, 0},
  };
  for (const Case& c : cases) {
    g_gameMode = static_cast<std::int16_t>(c.mode);
    g_pbmOrdersSent = static_cast<std::int16_t>(c.sent);
    g_pbmOrdersReceived = static_cast<std::int16_t>(c.received);
    g_turn = static_cast<std::int16_t>(c.turn);
    g_orderingForce = FORCE_BLUE;
    // Every row starts in a running phase with combat off, since the previous row may have changed
    // both.
    g_ordersPhaseRunning = 1;
    g_combatRunning = 0;
    host_.setupEnds = 0;
    BeginCombatPhaseCommand();
    EXPECT_EQ(g_ordersPhaseRunning == 0, c.ends) << c.mode;
    EXPECT_EQ(g_combatRunning == 1, c.ends) << c.mode;
    EXPECT_EQ(g_orderingForce, c.orderingAfter) << c.mode;
    EXPECT_EQ(host_.setupEnds, c.setupEnds) << c.mode;
  }
  EXPECT_EQ(g_requestedOrderingForce, NO_FORCE);
}

// Before combat starts, pending markers are converted and units already taken out of play are
// released. RemoveUnitFromPlay only marks and counts the tank; its record leaves the force's list
// when the command runs, which is why the list ends up null.
TEST_F(OrdersRules, BeginCombatMarkersPendingAreConvertedAndRemovedUnitsFreed) {
  g_gameMode = MODE_SOLITAIRE;
  g_markersToConvert = 1;
  UnitRecord* gone = Place(FORCE_BLUE, kTank, 1);
  RemoveUnitFromPlay(gone, 0);
  ASSERT_EQ(g_forces[FORCE_BLUE].unitsRemoved, 1);
  BeginCombatPhaseCommand();
  EXPECT_EQ(g_markersToConvert, 0);
  EXPECT_EQ(g_forces[FORCE_BLUE].units, nullptr);
}

// In a network game the command never starts combat itself: g_ordersPhaseRunning stays 1
// throughout, and ending the phase is left to FinishNetworkOrdersPhase on the host.
TEST_F(OrdersRules, BeginCombatInNetworkGamesOnlyDeclaresTheOrdersDone) {
  g_gameMode = MODE_NETWORK | MODE_TEAMS_NETWORK;
  g_ordersPhaseRunning = 1;
  // Refused while the other computers are still in combat.
  g_remoteCombatRunning = 1;
  BeginCombatPhaseCommand();
  EXPECT_EQ(presenter_.alerts, Read({17005}));
  EXPECT_EQ(g_ownOrdersDone, 0);
  g_remoteCombatRunning = 0;
  // The host marks its own record.
  g_isHost = 1;
  MakePlayers({1, 2});
  BeginCombatPhaseCommand();
  EXPECT_EQ(g_netPlayers->ordersDone, 1);
  EXPECT_EQ(g_ownOrdersDone, 1);
  EXPECT_EQ(presenter_.ownOrdersDone, 1);
  EXPECT_EQ(g_ordersPhaseRunning, 1);
  // The host has no one to report to: it sets the flag in the first player record, its own, and
  // sends nothing.
  EXPECT_TRUE(net_.sent.empty());
  // A client whose message is not answered may try again.
  g_isHost = 0;
  g_isClient = 1;
  g_ownOrdersDone = 0;
  // An error from the service must leave the flag at 0, or the client would count as finished
  // while the host knows nothing of it. The presenter showed 1 from the host's turn above, so the
  // 0 expected below shows that the display was taken back too.
  net_.ordersDoneResult = 601;
  BeginCombatPhaseCommand();
  EXPECT_EQ(g_ownOrdersDone, 0);
  EXPECT_EQ(presenter_.ownOrdersDone, 0);
  net_.ordersDoneResult = 0;
  BeginCombatPhaseCommand();
  EXPECT_EQ(g_ownOrdersDone, 1);
  EXPECT_EQ(presenter_.ownOrdersDone, 1);
  EXPECT_EQ(g_ordersPhaseRunning, 1);
}

// The host's end of the phase waits for g_allOrdersDone, exchanges orders once, sends a message to
// each other player and only then switches from orders to combat.
TEST_F(OrdersRules, HostEndsTheNetworkPhaseOnceEveryoneFinished) {
  g_gameMode = MODE_NETWORK | MODE_TEAMS_NETWORK;
  g_isHost = 1;
  g_ordersPhaseRunning = 1;
  MakePlayers({1, 2});
  // Nothing until every participant has finished.
  EXPECT_EQ(FinishNetworkOrdersPhase(), 0);
  EXPECT_EQ(net_.exchanges, 0);
  EXPECT_EQ(g_ordersPhaseRunning, 1);
  // Then the exchange, and every player is told; one that cannot be told is dropped.
  g_allOrdersDone = 1;
  NetPlayer* second = g_netPlayers->next->next;
  g_ordersPhaseNetwork.sendShortMessage = [](NetEndpoint*, int type) {
    s_net->sent.push_back(type);
    // The type is recorded first, so the size is 1 for the first player, who gets 0, and 2 for the
    // second, who gets 605.
    return s_net->sent.size() == 2 ? 605 : 0;
  };
  // Losing one player does not fail the phase: the result is still 0, only that player is dropped,
  // and combat starts for the rest.
  EXPECT_EQ(FinishNetworkOrdersPhase(), 0);
  EXPECT_EQ(net_.exchanges, 1);
  EXPECT_EQ(net_.sent, (std::vector<int>{16, 16}));
  EXPECT_EQ(net_.dropped, std::vector<NetPlayer*>{second});
  EXPECT_EQ(g_ordersPhaseRunning, 0);
  EXPECT_EQ(g_combatRunning, 1);
}

// Start mode 3 skips the wait, the exchange and the messages: g_allOrdersDone is still 0 here, yet
// the phase ends and combat starts.
TEST_F(OrdersRules, StartModeThreeEndsTheHostsPhaseWithoutAnExchange) {
  g_gameMode = MODE_NETWORK | MODE_TEAMS_NETWORK;
  g_isHost = 1;
  g_ordersPhaseRunning = 1;
  MakePlayers({1});
  g_combatStartMode = 3;
  EXPECT_EQ(FinishNetworkOrdersPhase(), 0);
  EXPECT_EQ(net_.exchanges, 0);
  EXPECT_TRUE(net_.sent.empty());
  EXPECT_EQ(g_ordersPhaseRunning, 0);
  EXPECT_EQ(g_combatRunning, 1);
}

// After a failed exchange the phase goes on and the error is returned. The done flags are cleared
// so that everyone must finish again, except for an observer, who has no orders to give and would
// otherwise hold up the next attempt.
TEST_F(OrdersRules, AFailedExchangeMakesEveryPlayerFinishAgainButObservers) {
  g_gameMode = MODE_NETWORK | MODE_TEAMS_NETWORK;
  g_isHost = 1;
  g_ordersPhaseRunning = 1;
  MakePlayers({1, PIN_OBSERVER_SEAT});
  for (NetPlayer* p = g_netPlayers; p != nullptr; p = p->next) p->ordersDone = 1;
  g_allOrdersDone = 1;
  g_ownOrdersDone = 1;
  net_.exchangeResult = 604;
  // An exchange cut short leaves the links as stable ids.
  UnitRecord* apc = Place(FORCE_BLUE, kApc, 1);
  UnitRecord* team = Place(FORCE_BLUE, kJavelinTeam, 1);
  apc->capacity = 9;
  team->personnel = 3;
  ASSERT_EQ(LoadUnitIntoTransport(apc, team, 1, 0), 0);
  UnitRefsToIds();
  // The state flag must match the form of the links, because the phase uses it to tell whether ids
  // have to be turned back into pointers. Afterwards the team's carrier has to be the APC record
  // again.
  g_refState = REFS_IDENTIFIERS;

  EXPECT_EQ(FinishNetworkOrdersPhase(), 604);

  EXPECT_EQ(g_refState, REFS_POINTERS);
  EXPECT_EQ(team->carrier, apc);
  EXPECT_EQ(g_ownOrdersDone, 0);
  EXPECT_EQ(g_allOrdersDone, 0);
  EXPECT_EQ(g_netPlayers->ordersDone, 0);
  EXPECT_EQ(g_netPlayers->next->ordersDone, 0);
  EXPECT_EQ(g_netPlayers->next->next->ordersDone, 1);
  EXPECT_EQ(presenter_.ownOrdersDone, 0);
  EXPECT_EQ(g_ordersPhaseRunning, 1);
  EXPECT_TRUE(net_.sent.empty());
}

// --- The ordering force.

TEST_F(OrdersRules, PasswordsAskedAtASwitch) {
  struct Case {
    const char* name;
    int mode, force;
    const char* password;
    int answer;
    int result;
    bool asked;
  };
  const Case cases[] = {
      {"hot seat Red asked and typed", MODE_HOT_SEAT, FORCE_RED, "red", 1, 1, true},
      {"hot seat Red refused", MODE_HOT_SEAT, FORCE_RED, "red", 0, 0, true},
      {"no password", MODE_HOT_SEAT, FORCE_RED, "", 0, 1, false},
      {"Blue starred is never asked", MODE_HOT_SEAT, FORCE_BLUE, "*blue", 0, 1, false},
      {"Blue asked in hot seat", MODE_HOT_SEAT, FORCE_BLUE, "blue", 1, 1, true},
      {"solitaire Blue never asked", MODE_SOLITAIRE, FORCE_BLUE, "blue", 0, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_gameMode = static_cast<std::int16_t>(c.mode);
    std::strcpy(g_forces[c.force].password, c.password);
    host_.passwordAnswers[c.force] = c.answer;
    host_.asked.clear();
    g_orderingForce = NO_FORCE;
    // Fog is chosen against both forces, so the check below can show that only the bit of the
    // force giving orders is taken out.
    g_fogChosenForces = 0x3;
    EXPECT_EQ(SelectOrderingForce(NO_FORCE, c.force, 1), c.result);
    EXPECT_EQ(!host_.asked.empty(), c.asked);
    EXPECT_EQ(g_orderingForce, c.result ? c.force : NO_FORCE);
    if (c.result) {
      EXPECT_EQ(g_fogForces, 0x3 & ~g_forceBits[c.force]);
    }
    // Passwords sit in global records; one left here could bring up a question in a later test.
    g_forces[c.force].password[0] = '\0';
  }
  // The same force again changes nothing.
  g_orderingForce = FORCE_RED;
  EXPECT_EQ(SelectOrderingForce(FORCE_RED, FORCE_RED, 1), 0);
}

// Blue was ordering, and after Red's password is refused it does not get the map back. The request
// is cleared as well, so the same switch is not tried again by itself.
TEST_F(OrdersRules, ARefusedSwitchLeavesNoForceOrdering) {
  g_gameMode = MODE_HOT_SEAT;
  std::strcpy(g_forces[FORCE_RED].password, "red");
  host_.passwordAnswers[FORCE_RED] = 0;
  g_orderingForce = FORCE_BLUE;
  g_requestedOrderingForce = FORCE_RED;
  ApplyForceSwitchRequest();
  EXPECT_EQ(g_orderingForce, NO_FORCE);
  EXPECT_EQ(g_requestedOrderingForce, NO_FORCE);
  g_forces[FORCE_RED].password[0] = '\0';
}

// Solitaire always gives Blue and hot seat starts with no one, since players take turns. The other
// modes use the computer's own force, where an own force of 0 yields NO_FORCE.
TEST_F(OrdersRules, OrderingForceByMode) {
  struct Case {
    int mode, client, own, force;
  };
  const Case cases[] = {
      {MODE_SOLITAIRE, 0, 0, FORCE_BLUE},
      {MODE_HOT_SEAT, 0, 0, NO_FORCE},
      {MODE_PBM, 0, FORCE_RED, FORCE_RED},
      {MODE_NETWORK | MODE_TWO_PLAYER_NETWORK, 0, FORCE_RED, FORCE_RED},
      {MODE_NETWORK | MODE_TEAMS_NETWORK, 1, 3, 3},
      {MODE_NETWORK | MODE_TEAMS_NETWORK, 1, 0, NO_FORCE},
      {MODE_NETWORK | MODE_TEAMS_NETWORK, 0, 0, NO_FORCE},
  };
  for (const Case& c : cases) {
    g_gameMode = static_cast<std::int16_t>(c.mode);
    g_isClient = static_cast<std::int16_t>(c.client);
    g_ownForce = static_cast<std::int16_t>(c.own);
    EXPECT_EQ(OrderingForceForMode(), c.force) << c.mode;
  }
  g_ownForce = 0;
}

// --- The game run-out.

TEST_F(OrdersRules, RunOutRefusals) {
  struct Case {
    const char* name;
    int mode, umpire, turn, yes, passwords, result;
    bool active;
    std::vector<int> alerts;
  };
  const Case cases[] = {
      {"network", MODE_NETWORK | MODE_TWO_PLAYER_NETWORK, 1, 3, 1, 1, 0, false, {}},
      {"play by mail", MODE_PBM, 1, 3, 1, 1, 0, false, {}},
      {"hot seat without umpire tools", MODE_HOT_SEAT, 0, 3, 1, 1, 0, false, {}},
      {"turn 0", MODE_SOLITAIRE, 0, 0, 1, 1, 1, false, {8022}},
      {"answered no", MODE_SOLITAIRE, 0, 3, 0, 1, 1, false, {}},
      {"a password refused", MODE_HOT_SEAT, 1, 3, 1, 0, 1, false, {}},
      {"started", MODE_SOLITAIRE, 0, 3, 1, 1, 1, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_gameMode = static_cast<std::int16_t>(c.mode);
    g_umpireTools = static_cast<std::int16_t>(c.umpire);
    g_turn = static_cast<std::int16_t>(c.turn);
    host_.yesNo = c.yes;
    host_.allPasswords = c.passwords;
    presenter_.alerts.clear();
    g_runOutActive = 0;
    g_ordersPhaseRunning = 1;
    EXPECT_EQ(StartGameRunOut(), c.result);
    EXPECT_EQ(g_runOutActive != 0, c.active);
    EXPECT_EQ(g_ordersPhaseRunning == 0, c.active);
    EXPECT_EQ(presenter_.alerts, Read(c.alerts));
  }
}

// Starting a run-out lifts the fog and switches artillery off. Each minute then advances the turn
// by 1 and the clock by 60, moves units with orders and arms minefields, but no one shoots.
TEST_F(OrdersRules, RunOutMovesUnitsWithoutFireAndStopsOnRequest) {
  g_gameMode = MODE_SOLITAIRE;
  g_fogForces = 0x3;
  UnitRecord* mover = Place(FORCE_BLUE, kTank, 3, 500, 500);
  UnitRecord* idle = Place(FORCE_BLUE, kTank, 3, 600, 600);
  // Only 20 map units from the mover, so unchanged ammunition and elements mean that fire is held
  // back rather than out of reach.
  UnitRecord* enemy = Place(FORCE_RED, kTank, 3, 520, 500);
  ASSERT_NE(enemy, nullptr);
  mover->posture = POSTURE_MOVING;
  // The vertical stays 500 and h goes from 500 to 900, a straight move east, so progress shows in
  // position.h alone.
  AddMoveOrder(0, mover, ORDER_MOVE, PackedPoint{500, 900}, 0);
  StepUnitOrder(mover);
  const std::int32_t rounds = enemy->ammunition[0];
  const int elements = mover->elements;
  MinefieldRecord* arming = new MinefieldRecord{};
  // Two minutes to arm: the first run-out minute leaves 1 and the field inactive, the second makes
  // it active.
  arming->armingMinutes = 2;
  g_minefields = arming;
  ArtilleryRecord* battery = new ArtilleryRecord{};
  battery->active = 1;
  battery->missionCode = ARTY_HE;
  g_forces[FORCE_BLUE].artillery = battery;

  ASSERT_EQ(StartGameRunOut(), 1);
  ASSERT_EQ(g_runOutActive, 1);
  EXPECT_EQ(g_fogForces, 0);
  EXPECT_EQ(battery->active, 0);

  const int turn = g_turn;
  const int clock = g_gameClock;
  RunGameRunOutMinute();
  EXPECT_EQ(g_turn, turn + 1);
  EXPECT_EQ(g_gameClock, clock + 60);
  EXPECT_GT(mover->position.h, 500);
  EXPECT_EQ(idle->position.h, 600);
  EXPECT_EQ(enemy->ammunition[0], rounds);  // nobody fires
  EXPECT_EQ(mover->elements, elements);
  EXPECT_EQ(arming->armingMinutes, 1);
  EXPECT_EQ(arming->active, 0);
  RunGameRunOutMinute();
  EXPECT_EQ(arming->active, 1);

  // Stopping: a No keeps it running, a Yes ends it and frees the batteries whose time passed.
  battery->planLockUntil = static_cast<std::int16_t>(g_gameClock - 5);
  battery->planSlot = 4;
  host_.yesNo = 0;
  StopGameRunOut(1);
  EXPECT_EQ(g_runOutActive, 1);
  host_.yesNo = 1;
  StopGameRunOut(1);
  EXPECT_EQ(g_runOutActive, 0);
  EXPECT_EQ(battery->planLockUntil, 0);
  EXPECT_EQ(battery->planSlot, -1);
  g_minefields = nullptr;
  delete arming;
}

// Stopping a run-out brings back the fog of war it lifted, as a load of the game would set it
// for the seat, and shows the player that view; a No to stopping leaves the fog off.
TEST_F(OrdersRules, StoppingARunOutBringsTheFogOfWarBack) {
  const std::uint16_t both = std::uint16_t(g_forceBits[FORCE_BLUE] | g_forceBits[FORCE_RED]);
  struct Case {
    const char* name;
    int mode, umpireTools, stop;
    std::uint16_t fog;
  };
  const Case cases[] = {
      {"solitaire", MODE_SOLITAIRE, 0, 1, std::uint16_t(g_forceBits[FORCE_RED])},
      {"hot seat with umpire tools", MODE_HOT_SEAT, 1, 1, both},
      {"not stopped", MODE_SOLITAIRE, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_gameMode = static_cast<std::int16_t>(c.mode);
    g_umpireTools = static_cast<std::int16_t>(c.umpireTools);
    g_fogChosenForces = both;
    g_fogForces = std::uint16_t(both & ~g_forceBits[FORCE_BLUE]);
    host_.yesNo = 1;
    host_.allPasswords = 1;
    ASSERT_EQ(StartGameRunOut(), 1);
    ASSERT_EQ(g_runOutActive, 1);
    ASSERT_EQ(g_fogForces, 0);
    // Starting may refresh the view as well, so only refreshes after this point count as the work
    // of stopping.
    const int refreshes = presenter_.refreshes;
    host_.yesNo = c.stop;
    StopGameRunOut(1);
    EXPECT_EQ(g_runOutActive, c.stop ? 0 : 1);
    EXPECT_EQ(g_fogForces, c.fog);
    if (c.stop) {
      EXPECT_GT(presenter_.refreshes, refreshes) << "the view was not refreshed";
    } else {
      // This row is still running with the host answering No, so the run-out is stopped with
      // argument 0 instead of 1.
      StopGameRunOut(0);
    }
  }
  g_fogChosenForces = 0;
}

// A run-out minute counts an objective as a combat minute does: a force whose mission is to
// hold the objective counts that alone, any other force each hold goal it holds.
TEST_F(OrdersRules, ARunOutMinuteCountsTheObjectiveAsACombatMinuteDoes) {
  // The objective polygon that goals naming none use: the square (400, 400) - (600, 600).
  const auto module = scntest::ModuleBuilder()
                          .Add("POLY", 4000,
                               scntest::Words({1, 0, 4000, 0, 0, 0, 0, 0, 0, 4, 400, 400, 400,
                                               600, 600, 600, 600, 400}))
                          .Build();
  ASSERT_NE(module, nullptr);
  g_scenarioModule = module.get();
  g_gameMode = MODE_SOLITAIRE;
  Place(FORCE_BLUE, kTank, 1, 500, 500);
  Place(FORCE_RED, kTank, 1, 520, 520);
  ForceRecord& blue = g_forces[FORCE_BLUE];
  blue.missionType = 10;
  blue.missionGoals[0] = MissionGoal{0, 10, 0, {}};
  ForceRecord& red = g_forces[FORCE_RED];
  red.missionGoals[0] = MissionGoal{0, 10, 0, {}};
  red.missionGoals[1] = MissionGoal{0, 10, 0, {}};
  blue.objectiveMinutes = red.objectiveMinutes = 0;

  // Set directly instead of through StartGameRunOut, so the minute is tested without the questions
  // a start involves.
  g_runOutActive = 1;
  RunGameRunOutMinute();
  EXPECT_EQ(blue.objectiveMinutes, 1) << "the mission counts, its goal entries do not";
  EXPECT_EQ(red.objectiveMinutes, 2) << "each hold goal held counts";
  // The global is a plain pointer into a module that this test owns, so it is cleared before the
  // module is destroyed on return.
  g_scenarioModule = nullptr;
}

// The rebase comes before the minute is added: 21610 drops to 0 and then becomes 60. The 10
// seconds beyond the rebase point are not carried over, which would have given 70.
TEST_F(OrdersRules, ARunOutMinutePastTheRebasePointStartsFromZero) {
  g_gameMode = MODE_SOLITAIRE;
  g_runOutActive = 1;
  g_gameClock = 21610;
  RunGameRunOutMinute();
  EXPECT_EQ(g_gameClock, 60);
}

// --- The countdown box.

TEST_F(OrdersRules, CountdownBoxRedrawsOncePerSecondAndNotAtTurnZero) {
  g_ordersPhaseRunning = 1;
  g_ordersTimeLimit = 120;
  host_.tickCount = 1000;
  RestartOrdersDeadline();
  EXPECT_EQ(g_ordersDeadline, 1000u + 120u * 60u);
  g_turn = 0;
  UpdateOrdersTimeLimitBox(0);
  EXPECT_EQ(presenter_.countdownInvalidations, 0);
  g_turn = 2;
  host_.tickCount += 30;  // mid-second
  UpdateOrdersTimeLimitBox(0);
  // The number of redraws so far serves as the baseline, so only changes from here on are judged.
  const int first = presenter_.countdownInvalidations;
  host_.tickCount += 10;  // the same second
  UpdateOrdersTimeLimitBox(0);
  EXPECT_EQ(presenter_.countdownInvalidations, first);
  host_.tickCount += 60;
  UpdateOrdersTimeLimitBox(0);
  EXPECT_EQ(presenter_.countdownInvalidations, first + 1);
  g_ordersTimeLimit = 0;
  g_ordersPhaseRunning = 0;
}

// While other computers are in combat, each check pushes the deadline to a full 60 seconds from
// now, so players get their whole time once combat is over everywhere.
TEST_F(OrdersRules, TheDeadlineRunsOutOnceAndWaitsWhileOthersAreInCombat) {
  g_ordersPhaseRunning = 1;
  g_ordersTimeLimit = 60;
  g_ordersTimeExpired = 0;
  host_.tickCount = 5000;
  RestartOrdersDeadline();
  // At turn 0 no deadline runs.
  g_turn = 0;
  // 61 seconds pass, taking the clock to 8660 against a deadline of 8600. Turn 0 still reports 0,
  // and the same tick counts as expired as soon as the turn is 2.
  host_.tickCount += 61 * 60;
  EXPECT_EQ(OrdersDeadlinePassed(), 0);
  g_turn = 2;
  EXPECT_EQ(OrdersDeadlinePassed(), 1);
  EXPECT_EQ(g_ordersTimeExpired, 1);
  // A network game whose other computers are still in combat: the time does not run.
  g_gameMode = MODE_NETWORK | MODE_TEAMS_NETWORK;
  g_remoteCombatRunning = 1;
  EXPECT_EQ(OrdersDeadlinePassed(), 0);
  EXPECT_EQ(g_ordersDeadline, static_cast<std::uint32_t>(host_.tickCount) + 3600u);
  host_.tickCount += 3000;
  EXPECT_EQ(OrdersDeadlinePassed(), 0);
  EXPECT_EQ(g_ordersDeadline, static_cast<std::uint32_t>(host_.tickCount) + 3600u);
  g_remoteCombatRunning = 0;
  // The last deadline was set at tick 11660 and falls at 15260. Tick 15259 is one short of it and
  // 15261 one past it.
  host_.tickCount += 3599;
  EXPECT_EQ(OrdersDeadlinePassed(), 0);
  host_.tickCount += 2;
  EXPECT_EQ(OrdersDeadlinePassed(), 1);
  g_ordersTimeLimit = 0;
  g_ordersPhaseRunning = 0;
}

// Leaving the phase clears the first targets of artillery and air sorties and turns game source 2
// into 3. Starting combat and resetting the done flags here is expected for network games; in
// solitaire g_combatRunning stays 0.
TEST_F(OrdersRules, LeavingThePhaseClearsFirstTargetsAndClosesASavedGamesSetUp) {
  ArtilleryRecord* battery = new ArtilleryRecord{};
  battery->firstTarget = PackedPoint{300, 400};
  g_forces[FORCE_BLUE].artillery = battery;
  AirSortieRecord* sortie = new AirSortieRecord{};
  sortie->firstTarget = PackedPoint{500, 600};
  g_forces[FORCE_RED].airSorties = sortie;
  g_gameSource = 2;
  g_gameMode = MODE_SOLITAIRE;
  g_combatRunning = 0;
  LeaveOrdersPhase();
  EXPECT_EQ(battery->firstTarget.h, 0);
  EXPECT_EQ(battery->firstTarget.v, 0);
  EXPECT_EQ(sortie->firstTarget.h, 0);
  EXPECT_EQ(g_gameSource, 3);
  EXPECT_EQ(g_combatRunning, 0) << "Begin Combat Phase hands over outside network games";
  // Network games hand over here, and the set-up turn ends here.
  g_gameMode = MODE_NETWORK | MODE_TWO_PLAYER_NETWORK;
  g_ownOrdersDone = 1;
  g_allOrdersDone = 1;
  g_turn = 0;
  LeaveOrdersPhase();
  EXPECT_EQ(g_gameSource, 3);
  EXPECT_EQ(g_combatRunning, 1);
  EXPECT_EQ(g_ownOrdersDone, 0);
  EXPECT_EQ(g_allOrdersDone, 0);
  // The first call was made at turn 3 and did not end the set-up, so the single call counted here
  // comes from the network game at turn 0.
  EXPECT_EQ(host_.setupEnds, 1);
  EXPECT_EQ(presenter_.ownOrdersDone, 0);
  delete sortie;
  g_forces[FORCE_RED].airSorties = nullptr;
  g_gameSource = 0;
}

}  // namespace
