// The turn's data exchange in one process: data blocks built, checked, received and appended,
// the host's merge of received orders, the clean-ups of failed and cancelled flows, the start
// modes of Begin Combat w Options and the mirrored unit operations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "gamedata/le_bytes.h"
#include "gamedata/list_appenders.h"
#include "gamedata/record_lists.h"
#include "gamedata/reference_fixups.h"
#include "gamedata/situation_header.h"
#include "gamedata/support_records.h"
#include "gamedata/terrain_grid.h"
#include "gamedata/units.h"
#include "net_test_support.h"
#include "network/combat_start_options.h"
#include "network/net_chat.h"
#include "network/net_blocks.h"
#include "network/net_exchange.h"
#include "network/net_messages.h"
#include "network/net_state.h"
#include "network/seat_orders.h"
#include "network/situation_lists.h"
#include "network/unit_mirror.h"
#include "orders/orders_phase.h"
#include "orders/unit_operations.h"
#include "toolbox/random.h"
#include "toolbox/texts.h"

using namespace net_test;

namespace {

// Records the two message lines and the alerts.
class LinesPresenter : public RecordingPresenter {
 public:
  void SetMessageLines(int, int base1, int offset1, int, int, const char* text1,
                       const char* text2) override {
    line1 = base1 != 0 ? LoadTextString(base1 + offset1) : (text1 ? text1 : "");
    line2 = text2 ? text2 : "";
    shown.emplace_back(line1, line2);
  }
  void SetMessageLine2(int, const char* text) override {
    line2 = text ? text : "";
    shown.emplace_back(line1, line2);
  }
  void ClearMessageLines() override {
    line1.clear();
    line2.clear();
  }
  // Both lines each time either was set, in order.
  std::vector<std::pair<std::string, std::string>> shown;
  void ShowAlert(int, int, int width, int height, int sound, int, int,
                 const char* text) override {
    alertText = text ? text : "";
    alertWidth = width;
    alertHeight = height;
    sounds.push_back(sound);
  }
  std::string line2;
  std::string alertText;
  int alertWidth = 0;
  int alertHeight = 0;
};

UnitRecord* AddUnit(int force, std::uint32_t id, int pin, int originPin = -1) {
  auto* u = new UnitRecord{};
  u->force = std::uint8_t(force);
  u->unitId = id;
  u->pin = std::uint8_t(pin);
  u->originPin = std::uint8_t(originPin < 0 ? pin : originPin);
  u->state = UNIT_ON_MAP;
  u->elements = 1;
  u->position = PackedPoint{std::int16_t(100 + id), std::int16_t(200 + id)};
  *ListTail(&g_forces[force].units) = u;
  return u;
}

ArtilleryRecord* AddBattery(int force, int id, int pin, UnitRecord* owner) {
  auto* r = new ArtilleryRecord{};
  r->force = std::uint8_t(force);
  r->id = id;
  r->pin = std::uint8_t(pin);
  r->unit = owner;
  if (owner != nullptr) owner->artilleryRecord = r;
  *ListTail(&g_forces[force].artillery) = r;
  return r;
}

AirSortieRecord* AddSortie(int force, int pin) {
  auto* a = new AirSortieRecord{};
  a->force = std::uint8_t(force);
  a->pin = std::uint8_t(pin);
  *ListTail(&g_forces[force].airSorties) = a;
  return a;
}

TrpRecord* AddTrp(TrpRecord*& list, int pin) {
  auto* t = new TrpRecord{};
  t->pin = std::uint8_t(pin);
  t->point = PackedPoint{50, std::int16_t(60 + pin)};
  *ListTail(&list) = t;
  return t;
}

NetPlayer* AddPlayer(int pin, int force, NetEndpoint* endpoint = nullptr) {
  auto* p = new NetPlayer{};
  p->pin = std::uint8_t(pin);
  p->force = std::uint8_t(force);
  p->endpoint = endpoint;
  std::snprintf(p->callSign, sizeof p->callSign, "P%d", pin);
  if (g_netPlayers == nullptr) {
    g_netPlayers = p;
  } else {
    NetPlayer* last = g_netPlayers;
    while (last->next != nullptr) last = last->next;
    last->next = p;
    p->prev = last;
  }
  return p;
}

UnitRecord* FindUnit(int force, std::uint32_t id) {
  for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next)
    if (u->unitId == id) return u;
  return nullptr;
}

std::vector<std::uint32_t> Ids(int force) {
  std::vector<std::uint32_t> ids;
  for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) ids.push_back(u->unitId);
  return ids;
}

// The message of one block as this computer would send it.
std::vector<std::uint8_t> Block(int kind, int force, int last) {
  std::vector<std::uint8_t> raw, message;
  EXPECT_TRUE(BuildBlockRecords(kind, force, &raw));
  EXPECT_TRUE(BuildBlockMessage(kind, force, last, raw, &message));
  return message;
}

// Hands a message to the receiver as if it came on the endpoint.
void Deliver(NetEndpoint* from, const std::vector<std::uint8_t>& message) {
  g_currentEndpoint = from;
  NetReceiveMessage(message.data(), std::uint32_t(message.size()));
  g_currentEndpoint = nullptr;
}

// The host's situation: carried, towed and battery-owning units, a missile in flight between
// two forces, a TRP, a minefield and the random table.
void BuildHostSituation() {
  UnitRecord* truck = AddUnit(1, 11, 10);
  UnitRecord* squad = AddUnit(1, 12, 10);
  UnitRecord* gun = AddUnit(1, 13, 10);
  UnitRecord* mortar = AddUnit(1, 14, 10);
  UnitRecord* tank = AddUnit(3, 31, 20);
  squad->carrier = truck;
  squad->carryState = CARRY_CARRIED;
  truck->carryState = CARRY_CARRYING;
  gun->tower = truck;
  gun->carryState = CARRY_TOWED;
  AddBattery(1, 7, 10, mortar);
  auto* m = new MissileInFlight{};
  m->firer = tank;
  m->target = truck;
  m->force = 3;
  m->pin = 20;
  m->weaponIndex = 3;
  m->secondsToImpact = 4;
  g_missilesInFlight = m;
  AddTrp(g_trps, 10);
  g_minefields = new MinefieldRecord{};
  for (int i = 0; i < kGameRandomTableSize; ++i) g_gameRandomTable[i] = std::int16_t(i * 7);
}

// One record of the force and PIN as a block holds it, for each value the orders reader refuses
// in another computer's unit, battery or air sortie: the block kind and its records.
std::vector<std::pair<std::string, std::pair<int, std::vector<std::uint8_t>>>> UnsoundRecords(
    int force, int pin) {
  std::vector<std::pair<std::string, std::pair<int, std::vector<std::uint8_t>>>> out;
  const auto unit = [&](const char* what, auto change) {
    UnitRecord u{};
    u.force = std::uint8_t(force);
    u.pin = u.originPin = std::uint8_t(pin);
    u.unitId = 7;
    u.elements = 1;
    u.state = UNIT_ON_MAP;
    u.position = PackedPoint{100, 100};
    change(u);
    std::vector<std::uint8_t> raw(UNIT_RECORD_SIZE);
    EncodeUnitRecord(u, raw.data());
    out.push_back({what, {NET_BLOCK_UNITS, raw}});
  };
  unit("a unit of more elements than a unit holds", [](UnitRecord& u) { u.elements = MAX_ELEMENTS + 1; });
  unit("a unit of no elements still in play", [](UnitRecord& u) { u.elements = 0; });
  unit("a unit of no known type", [](UnitRecord& u) { u.typeId = 500; });
  unit("a unit of no known state", [](UnitRecord& u) { u.state = 4; });
  unit("a unit of more orders than it holds", [](UnitRecord& u) { u.orderCount = MAX_ORDERS + 1; });
  unit("a unit facing no direction", [](UnitRecord& u) { u.facing = 8; });
  unit("a unit on the map outside it", [](UnitRecord& u) { u.position = PackedPoint{100, 2000}; });
  ArtilleryRecord a{};
  a.force = std::uint8_t(force);
  a.pin = std::uint8_t(pin);
  a.active = 2;
  std::vector<std::uint8_t> battery(ARTILLERY_RECORD_SIZE);
  EncodeArtilleryRecord(a, battery.data());
  out.push_back({"a battery of no mission mark", {NET_BLOCK_ARTILLERY, battery}});
  const auto sortie = [&](const char* what, auto change) {
    AirSortieRecord s{};
    s.force = std::uint8_t(force);
    s.pin = std::uint8_t(pin);
    change(s);
    std::vector<std::uint8_t> raw(AIR_SORTIE_RECORD_SIZE);
    EncodeAirSortieRecord(s, raw.data());
    out.push_back({what, {NET_BLOCK_AIR, raw}});
  };
  sortie("an air sortie of no mission mark", [](AirSortieRecord& s) { s.active = 2; });
  sortie("an air sortie of no alert state", [](AirSortieRecord& s) { s.alertState = AIR_ALERT_DELAYED + 1; });
  return out;
}

// A unit of the force and PIN that left play: off the map, no elements left.
std::vector<std::uint8_t> LeftPlay(int force, int pin) {
  UnitRecord u{};
  u.force = std::uint8_t(force);
  u.pin = u.originPin = std::uint8_t(pin);
  u.unitId = 8;
  u.state = UNIT_OFF_MAP;
  u.position = PackedPoint{-999, -999};
  std::vector<std::uint8_t> raw(UNIT_RECORD_SIZE);
  EncodeUnitRecord(u, raw.data());
  return raw;
}

class Exchange : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = g_combatPresenter;
    g_combatPresenter = &presenter;
    g_gameMode = MODE_NETWORK | MODE_TEAMS_NETWORK;
    g_isHost = 1;
    g_isClient = 0;
    g_ownPin = 0;
    g_ownForce = 0;
    g_refState = REFS_POINTERS;
    savedMapRect_ = g_mapRect;
    g_mapRect = ShortRect{0, 0, 1000, 1000};
  }
  void TearDown() override {
    g_mapRect = savedMapRect_;
    ClearSituationLists(0);
    ForgetLinkKeys();
    FreePlayerList(g_netPlayers);
    g_blockSource = nullptr;
    g_blockSourcePlayer = nullptr;
    g_combatPresenter = saved_;
    g_isHost = g_isClient = 0;
    g_gameMode = 0;
    g_fogForces = 0;
    g_refState = REFS_POINTERS;
  }
  // This computer becomes a joined player pulling from the endpoint.
  void BecomePullingPlayer(NetEndpoint* host, int pin, int force) {
    g_isHost = 0;
    g_isClient = 1;
    g_ownPin = std::uint8_t(pin);
    g_ownForce = std::int16_t(force);
    g_blockSource = host;
  }

  LinesPresenter presenter;

 private:
  CombatPresenter* saved_ = nullptr;
  ShortRect savedMapRect_{};
};

}  // namespace

TEST_F(Exchange, EveryKindOfBlockTravelsAndItsLinksResolve) {
  BuildHostSituation();
  // The host builds every block of a situation pull...
  std::vector<std::vector<std::uint8_t>> blocks;
  for (int f = 1; f <= 3; ++f) blocks.push_back(Block(NET_BLOCK_UNITS, f, f == 3));
  blocks.push_back(Block(NET_BLOCK_ARTILLERY, 1, 1));
  blocks.push_back(Block(NET_BLOCK_TRPS, 0, 1));
  MissileRefsToIds();
  blocks.push_back(Block(NET_BLOCK_MISSILES, 0, 1));
  MissileIdsToRefs();
  blocks.push_back(Block(NET_BLOCK_MAP_OBJECTS, 0, 1));
  // ...and a player with nothing receives them during its pull.
  ClearSituationLists(0);
  for (int i = 0; i < kGameRandomTableSize; ++i) g_gameRandomTable[i] = 0;
  NetEndpoint host;
  BecomePullingPlayer(&host, 20, 3);
  g_refState = REFS_IDENTIFIERS;
  for (const auto& b : blocks) Deliver(&host, b);
  EXPECT_FALSE(host.violated);
  for (int f = 1; f < FORCE_SLOTS; ++f) {
    std::swap(g_forces[f].units, g_forces[f].receivedUnits);
    std::swap(g_forces[f].artillery, g_forces[f].receivedArtillery);
  }
  std::swap(g_trps, g_incomingTrps);
  std::swap(g_missilesInFlight, g_incomingMissiles);
  UnitIdsToRefs();
  EXPECT_EQ(Ids(1), (std::vector<std::uint32_t>{11, 12, 13, 14}));
  EXPECT_EQ(Ids(3), (std::vector<std::uint32_t>{31}));
  EXPECT_EQ(FindUnit(1, 12)->carrier, FindUnit(1, 11));
  EXPECT_EQ(FindUnit(1, 13)->tower, FindUnit(1, 11));
  ASSERT_NE(g_forces[1].artillery, nullptr);
  EXPECT_EQ(g_forces[1].artillery->unit, FindUnit(1, 14));
  EXPECT_EQ(FindUnit(1, 14)->artilleryRecord, g_forces[1].artillery);
  ASSERT_NE(g_missilesInFlight, nullptr);
  EXPECT_EQ(g_missilesInFlight->firer, FindUnit(3, 31));
  EXPECT_EQ(g_missilesInFlight->target, FindUnit(1, 11));
  ASSERT_NE(g_trps, nullptr);
  EXPECT_EQ(g_trps->point.h, 70);
  EXPECT_EQ(g_trps->next, nullptr);
  EXPECT_EQ(CountRecords(g_minefields), 1u);
  EXPECT_EQ(g_gameRandomTable[149], 149 * 7);
}

TEST_F(Exchange, TheRecordsEachSideSelects) {
  BuildHostSituation();
  AddUnit(1, 15, 11);
  std::vector<std::uint8_t> raw;
  // The host: every unit of the force; an empty force gives R = 0.
  ASSERT_TRUE(BuildBlockRecords(NET_BLOCK_UNITS, 1, &raw));
  EXPECT_EQ(raw.size(), 5 * UNIT_RECORD_SIZE);
  ASSERT_TRUE(BuildBlockRecords(NET_BLOCK_UNITS, 2, &raw));
  EXPECT_EQ(raw.size(), 0u);
  // A map-objects block with its eight lists empty has R = 332.
  FreeRecordList(g_minefields);
  ASSERT_TRUE(BuildBlockRecords(NET_BLOCK_MAP_OBJECTS, 0, &raw));
  EXPECT_EQ(raw.size(), MAP_OBJECTS_FIXED_SIZE);
  // A joined player: only its own PIN.
  g_isHost = 0;
  g_isClient = 1;
  g_ownPin = 11;
  ASSERT_TRUE(BuildBlockRecords(NET_BLOCK_UNITS, 1, &raw));
  EXPECT_EQ(raw.size(), UNIT_RECORD_SIZE);
  ASSERT_TRUE(BuildBlockRecords(NET_BLOCK_TRPS, 0, &raw));
  EXPECT_EQ(raw.size(), 0u);
  // Neither host nor player: nothing.
  g_isClient = 0;
  ASSERT_TRUE(BuildBlockRecords(NET_BLOCK_UNITS, 1, &raw));
  EXPECT_EQ(raw.size(), 0u);
  // Heads: force, last flag, C and R.
  g_isHost = 1;
  const std::vector<std::uint8_t> m = Block(NET_BLOCK_UNITS, 1, 0);
  EXPECT_EQ(m[0], NET_BLOCK_UNITS);
  EXPECT_EQ(m[2], 1);
  EXPECT_EQ(m[3], 0);
  EXPECT_EQ(GetU32(m.data() + 8), m.size() - 16);
  EXPECT_EQ(GetU32(m.data() + 12), 5 * UNIT_RECORD_SIZE);
  EXPECT_EQ(Block(NET_BLOCK_TRPS, 0, 0)[3], 1);
}

TEST_F(Exchange, TheVisibleBitFollowsTheSeatsFog) {
  struct Case {
    int host, pin, ownForce;
    std::uint16_t fog, spottedBy;
    bool visible;
  } cases[] = {
      // The units are Red's (bit 0x0002); this seat plays Blue (bit 0x0001).
      {1, 0, 0, 0x0002, 0, true},          // a teams host sees everything
      {0, 201, 0, 0x0002, 0, true},        // so does an observer
      {0, 10, 1, 0x0004, 0, true},         // Red is not under fog
      {0, 10, 1, 0x0002, 0x0001, true},    // spotted by this seat's force
      {0, 10, 1, 0x0002, 0x0004, false},   // spotted by someone else only
  };
  for (const Case& c : cases) {
    g_isHost = std::int16_t(c.host);
    g_ownPin = std::uint8_t(c.pin);
    g_ownForce = std::int16_t(c.ownForce);
    g_fogForces = c.fog;
    UnitRecord unit{};
    unit.force = 2;
    unit.spottedByMask = c.spottedBy;
    unit.flags2 = c.visible ? 0 : FLAGS2_VISIBLE;
    std::uint8_t image[UNIT_RECORD_SIZE];
    EncodeUnitRecord(unit, image);
    ASSERT_EQ(AppendUnitRecords(2, 1, image), 1);
    EXPECT_EQ((g_forces[2].receivedUnits->flags2 & FLAGS2_VISIBLE) != 0, c.visible)
        << c.host << " " << c.pin << " " << c.fog << " " << c.spottedBy;
    FreeRecordList(g_forces[2].receivedUnits);
    ForgetLinkKeys();
  }
}

TEST_F(Exchange, ABlockThatBreaksARuleClosesItsConnectionAndAppendsNothing) {
  AddUnit(2, 21, 10);
  AddUnit(2, 22, 11);  // another player's unit
  std::vector<std::uint8_t> one, mixed;
  one.resize(UNIT_RECORD_SIZE);
  EncodeUnitRecord(*g_forces[2].units, one.data());
  ASSERT_TRUE(BuildBlockRecords(NET_BLOCK_UNITS, 2, &mixed));
  auto block = [](int kind, int force, int last, const std::vector<std::uint8_t>& raw) {
    std::vector<std::uint8_t> m;
    EXPECT_TRUE(BuildBlockMessage(kind, force, last, raw, &m));
    m[2] = std::uint8_t(force);
    m[3] = std::uint8_t(last);
    return m;
  };
  struct Case {
    std::string what;
    std::vector<std::uint8_t> message;
    bool pulling;
    bool refused = true;  // the connection is closed
  };
  std::vector<Case> cases;
  cases.push_back({"a good block", block(NET_BLOCK_UNITS, 2, 1, one), true, false});
  // A block still on its way when its pull ended is left unread; its sender stays.
  cases.push_back({"no pull under way", block(NET_BLOCK_UNITS, 2, 1, one), false, false});
  cases.push_back({"no pull under way, malformed", block(NET_BLOCK_UNITS, 9, 1, one), false});
  cases.push_back({"force 0 on a unit block", block(NET_BLOCK_UNITS, 0, 1, one), true});
  cases.push_back({"force 9", block(NET_BLOCK_UNITS, 9, 1, one), true});
  cases.push_back({"a force on a TRP block", block(NET_BLOCK_TRPS, 2, 1, {}), true});
  cases.push_back({"last flag 2", block(NET_BLOCK_UNITS, 2, 2, one), true});
  cases.push_back({"a TRP block not last", block(NET_BLOCK_TRPS, 0, 0, {}), true});
  auto wrongC = block(NET_BLOCK_UNITS, 2, 1, one);
  PutU32(wrongC.data() + 8, GetU32(wrongC.data() + 8) + 1);
  cases.push_back({"C not the message length", wrongC, true});
  auto partial = one;
  partial.resize(UNIT_RECORD_SIZE - 8);
  cases.push_back({"R not whole records", block(NET_BLOCK_UNITS, 2, 1, partial), true});
  auto shortStream = block(NET_BLOCK_UNITS, 2, 1, one);
  PutU32(shortStream.data() + 12, 2 * UNIT_RECORD_SIZE);
  cases.push_back({"inflates short of R", shortStream, true});
  auto junk = block(NET_BLOCK_UNITS, 2, 1, one);
  for (std::size_t i = 16; i < junk.size(); ++i) junk[i] = 0xA5;
  cases.push_back({"does not inflate", junk, true});
  cases.push_back({"another force than the player's", block(NET_BLOCK_UNITS, 1, 1, one), true});
  cases.push_back({"another player's unit", block(NET_BLOCK_UNITS, 2, 1, mixed), true});
  std::vector<std::uint8_t> objects(MAP_OBJECTS_FIXED_SIZE, 0);
  cases.push_back({"map objects from a player", block(NET_BLOCK_MAP_OBJECTS, 0, 1, objects), true});
  // The player's own records, each with a value the orders reader refuses in another computer's.
  for (const auto& [what, bad] : UnsoundRecords(2, 10))
    cases.push_back({what, block(bad.first, 2, 1, bad.second), true});
  // A unit that left play in this phase (its list not yet purged) is an honest player's.
  cases.push_back({"a unit that left play", block(NET_BLOCK_UNITS, 2, 1, LeftPlay(2, 10)), true,
                   false});
  FreeForceLists(2);
  // The host pulls from player PIN 10 of force 2.
  NetEndpoint endpoints[32];
  int n = 0;
  for (Case& c : cases) {
    NetEndpoint* from = &endpoints[n++];
    from->admission = NetAdmission::kPlayer;
    NetPlayer player{};
    player.pin = 10;
    player.force = 2;
    player.endpoint = from;
    g_blockSource = c.pulling ? from : nullptr;
    g_blockSourcePlayer = &player;
    // The pull's request waits for the run's last block from that player.
    ++from->repliesAwaited[int(NetReply::kPullData)];
    Deliver(from, c.message);
    const bool good = c.pulling && !c.refused;
    EXPECT_EQ(from->violated, c.refused) << c.what;
    EXPECT_EQ(CountRecords(g_forces[2].receivedUnits), good ? 1u : 0u) << c.what;
    EXPECT_EQ(g_forces[2].receivedArtillery, nullptr) << c.what;
    EXPECT_EQ(g_forces[2].receivedAirSorties, nullptr) << c.what;
    EXPECT_EQ(ReplyKept(from, NetReply::kPullData), good) << c.what;
    --from->repliesAwaited[int(NetReply::kPullData)];
    ForgetUnawaitedReplies(from);
    EXPECT_EQ(g_incomingTrps, nullptr) << c.what;
    FreeRecordList(g_forces[2].receivedUnits);
    ForgetLinkKeys();
  }
  // A player refuses map objects whose counts do not fill the block, and the host's records
  // that the orders reader refuses.
  NetEndpoint host;
  BecomePullingPlayer(&host, 10, 2);
  PutU32(objects.data() + 300, 1);  // one unit tally that is not there
  Deliver(&host, block(NET_BLOCK_MAP_OBJECTS, 0, 1, objects));
  EXPECT_TRUE(host.violated);
  EXPECT_EQ(g_unitTallies, nullptr);
  for (const auto& [what, bad] : UnsoundRecords(3, 20)) {
    NetEndpoint from;
    g_blockSource = &from;
    Deliver(&from, block(bad.first, 3, 1, bad.second));
    EXPECT_TRUE(from.violated) << what;
    EXPECT_EQ(g_forces[3].receivedUnits, nullptr) << what;
    EXPECT_EQ(g_forces[3].receivedArtillery, nullptr) << what;
    EXPECT_EQ(g_forces[3].receivedAirSorties, nullptr) << what;
  }
  NetEndpoint honest;
  g_blockSource = &honest;
  Deliver(&honest, block(NET_BLOCK_UNITS, 3, 1, LeftPlay(3, 20)));
  EXPECT_FALSE(honest.violated);
  EXPECT_EQ(CountRecords(g_forces[3].receivedUnits), 1u);
}

// The host takes from the player it pulls from only records of that player's own force, of every
// kind the player sends: a unit, battery, air sortie, TRP or missile in flight that names another
// force, no force or a force past the last is refused with its whole block, and the connection is
// closed. Player PIN 10 of force 2.
TEST_F(Exchange, APulledPlayersRecordsOfEveryKindAreHeldToItsForce) {
  const auto records = [](int kind, int force) {
    std::vector<std::uint8_t> raw;
    switch (kind) {
      case NET_BLOCK_UNITS: {
        UnitRecord u{};
        u.force = std::uint8_t(force);
        u.pin = u.originPin = 10;
        u.unitId = 7;
        u.elements = 1;
        u.state = UNIT_ON_MAP;
        u.position = PackedPoint{100, 100};
        raw.resize(UNIT_RECORD_SIZE);
        EncodeUnitRecord(u, raw.data());
        break;
      }
      case NET_BLOCK_ARTILLERY: {
        ArtilleryRecord a{};
        a.force = std::uint8_t(force);
        a.pin = 10;
        raw.resize(ARTILLERY_RECORD_SIZE);
        EncodeArtilleryRecord(a, raw.data());
        break;
      }
      case NET_BLOCK_AIR: {
        AirSortieRecord a{};
        a.force = std::uint8_t(force);
        a.pin = 10;
        raw.resize(AIR_SORTIE_RECORD_SIZE);
        EncodeAirSortieRecord(a, raw.data());
        break;
      }
      case NET_BLOCK_TRPS: {
        TrpRecord t{};
        t.force = std::uint8_t(force);
        t.pin = 10;
        t.point = PackedPoint{50, 60};
        raw.resize(TRP_RECORD_SIZE);
        EncodeTrpRecord(t, raw.data());
        break;
      }
      default: {
        MissileInFlight m{};
        m.force = std::int16_t(force);
        m.pin = 10;
        m.weaponIndex = 3;
        m.secondsToImpact = 4;
        raw.resize(MISSILE_IN_FLIGHT_SIZE);
        EncodeMissileInFlight(m, raw.data());
        break;
      }
    }
    return raw;
  };
  const auto taken = [](int kind) -> std::size_t {
    switch (kind) {
      case NET_BLOCK_UNITS: return CountRecords(g_forces[2].receivedUnits);
      case NET_BLOCK_ARTILLERY: return CountRecords(g_forces[2].receivedArtillery);
      case NET_BLOCK_AIR: return CountRecords(g_forces[2].receivedAirSorties);
      case NET_BLOCK_TRPS: return CountRecords(g_incomingTrps);
      default: return CountRecords(g_incomingMissiles);
    }
  };
  const struct Kind {
    const char* name;
    int kind;
  } kinds[] = {{"a unit", NET_BLOCK_UNITS},
               {"a battery", NET_BLOCK_ARTILLERY},
               {"an air sortie", NET_BLOCK_AIR},
               {"a TRP", NET_BLOCK_TRPS},
               {"a missile in flight", NET_BLOCK_MISSILES}};
  const struct Force {
    const char* name;
    int force;
  } forces[] = {{"of its own force", 2}, {"of another force", 3}, {"of no force", 0},
                {"of force 200", 200}};
  NetEndpoint endpoints[20];
  int n = 0;
  for (const Kind& k : kinds) {
    for (const Force& f : forces) {
      const std::string what = std::string(k.name) + " " + f.name;
      const bool forceKind =
          k.kind == NET_BLOCK_UNITS || k.kind == NET_BLOCK_ARTILLERY || k.kind == NET_BLOCK_AIR;
      std::vector<std::uint8_t> message;
      // A force's list travels in that force's block; TRPs and missiles in one block of no force.
      ASSERT_TRUE(BuildBlockMessage(k.kind, forceKind ? 2 : 0, 1, records(k.kind, f.force),
                                    &message));
      NetEndpoint* from = &endpoints[n++];
      from->admission = NetAdmission::kPlayer;
      NetPlayer player{};
      player.pin = 10;
      player.force = 2;
      player.endpoint = from;
      g_blockSource = from;
      g_blockSourcePlayer = &player;
      ++from->repliesAwaited[int(NetReply::kPullData)];
      Deliver(from, message);
      const bool own = f.force == 2;
      EXPECT_EQ(from->violated, !own) << what;
      EXPECT_EQ(taken(k.kind), own ? 1u : 0u) << what;
      --from->repliesAwaited[int(NetReply::kPullData)];
      ForgetUnawaitedReplies(from);
      FreeIncomingLists();
      ForgetLinkKeys();
    }
  }
}

// A unit's item name that fills its 16 bytes without an end (no game sends one) is taken as its
// first 15 characters, the most the naming dialog gives, as the file readers take it: the item
// windows read the name up to its end. So on the host pulling a player's units and on a player
// pulling the host's.
TEST_F(Exchange, AnItemNameFromAPeerThatFillsItsFieldIsCutToFifteenCharacters) {
  for (const bool host : {true, false}) {
    SCOPED_TRACE(host ? "the host pulls" : "a player pulls");
    UnitRecord* item = AddUnit(2, 21, 10);
    std::memset(item->itemName, 'I', sizeof item->itemName);
    const std::vector<std::uint8_t> block = Block(NET_BLOCK_UNITS, 2, 1);
    FreeForceLists(2);
    NetEndpoint from;
    from.admission = NetAdmission::kPlayer;
    NetPlayer player{};
    player.pin = 10;
    player.force = 2;
    player.endpoint = &from;
    if (host) {
      g_blockSource = &from;
      g_blockSourcePlayer = &player;
    } else {
      BecomePullingPlayer(&from, 20, 3);
    }
    Deliver(&from, block);
    EXPECT_FALSE(from.violated);
    ASSERT_NE(g_forces[2].receivedUnits, nullptr);
    EXPECT_EQ(std::string(g_forces[2].receivedUnits->itemName), std::string(15, 'I'));
    ClearSituationLists(0);
    ForgetLinkKeys();
    g_blockSource = nullptr;
    g_blockSourcePlayer = nullptr;
    g_isHost = 1;
    g_isClient = 0;
  }
}

// Over a real connection: a player whose block was on its way when the host's pull ended gets
// its acknowledgement and stays; nothing of the block is taken.
TEST_F(Exchange, ABlockAfterItsPullEndedIsAcknowledgedAndItsSenderStays) {
  HostFixture f;
  ASSERT_TRUE(f.opened);
  RawPeer peer(f.port);
  NetPlayer* player = f.Admit(peer, 10, 2, "Late");
  ASSERT_NE(player, nullptr);
  AddUnit(2, 21, 10);
  const std::vector<std::uint8_t> late = Block(NET_BLOCK_UNITS, 2, 1);
  std::vector<std::uint8_t> answers;
  peer.Send(DataFrame(late));
  ASSERT_TRUE(f.IdleUntil([&] {
    peer.ForEachMessage([&](const std::vector<std::uint8_t>& m) { answers.push_back(m[0]); });
    return std::count(answers.begin(), answers.end(), NET_MSG_ACK) != 0 || !peer.Pump();
  }));
  EXPECT_EQ(std::count(answers.begin(), answers.end(), NET_MSG_ACK), 1);
  EXPECT_EQ(f.Players(), 1);
  EXPECT_EQ(g_forces[2].receivedUnits, nullptr);
  EXPECT_FALSE(ReplyKept(player->endpoint, NetReply::kPullData));
}

TEST_F(Exchange, AFailedPullContributesNothing) {
  // A pull through a connection that cannot send fails at its first request; what was received
  // before for another player stays, the player's pull flags are cleared.
  NetEndpoint closed;
  AddPlayer(0, 0);
  NetPlayer* p = AddPlayer(10, 1, &closed);
  p->pullFlags = SECTION_UNITS;
  AddUnit(1, 1, 10);
  std::uint8_t image[UNIT_RECORD_SIZE];
  EncodeUnitRecord(*g_forces[1].units, image);
  AppendUnitRecords(1, 1, image);
  EXPECT_NE(PullSession(p, 2), 0);
  EXPECT_EQ(CountRecords(g_forces[1].receivedUnits), 1u);
  EXPECT_EQ(p->pullFlags & SECTION_BITS, 0);
  EXPECT_EQ(g_blockSource, nullptr);
}

TEST_F(Exchange, TheMergeOfEveryPlayer) {
  AddPlayer(0, 0);                      // the host, umpire
  NetPlayer* a = AddPlayer(10, 1);      // pulled, announced units, artillery, TRPs
  NetPlayer* b = AddPlayer(11, 1);      // pulled, announced nothing
  AddPlayer(201, 0);                    // observer
  a->pullFlags = SECTION_UNITS | SECTION_ARTILLERY | SECTION_TRPS | SECTION_MISSILES;
  b->pullFlags = 0;
  AddUnit(1, 1, 0);    // the umpire's own
  AddUnit(1, 2, 10);   // a's old copy
  AddUnit(1, 3, 11);   // b's, kept
  AddUnit(1, 4, 10);   // a's old copy
  AddUnit(2, 5, 10);   // PIN 10 in another force: a's force is 1, so kept
  AddBattery(2, 1, 10, nullptr);  // artillery is removed whatever its force
  AddBattery(1, 2, 11, nullptr);
  AddTrp(g_trps, 10);
  AddTrp(g_trps, 11);
  auto* missile = new MissileInFlight{};
  missile->pin = 10;
  missile->force = 1;
  g_missilesInFlight = missile;
  // What a's pull brought.
  auto* incoming = new UnitRecord{};
  incoming->force = 1;
  incoming->unitId = 2;
  incoming->pin = 10;
  incoming->originPin = 10;
  g_forces[1].receivedUnits = incoming;
  AddTrp(g_incomingTrps, 10);
  MergeReceivedOrders(nullptr);
  EXPECT_EQ(Ids(1), (std::vector<std::uint32_t>{1, 3, 2}));
  EXPECT_EQ(Ids(2), (std::vector<std::uint32_t>{5}));
  EXPECT_EQ(g_forces[2].artillery, nullptr);
  ASSERT_NE(g_forces[1].artillery, nullptr);
  EXPECT_EQ(g_forces[1].artillery->pin, 11);
  ASSERT_EQ(CountRecords(g_trps), 2u);
  EXPECT_EQ(g_trps->pin, 11);
  EXPECT_EQ(g_missilesInFlight, nullptr);
  EXPECT_EQ(g_forces[1].receivedUnits, nullptr);
  EXPECT_EQ(g_incomingTrps, nullptr);
  EXPECT_EQ(g_refState, REFS_POINTERS);
}

TEST_F(Exchange, AUnitThatChangedHandsWinsOverItsStaleCopy) {
  AddPlayer(0, 0);
  AddUnit(1, 7, 10);       // stale: still of its PIN of origin
  AddUnit(1, 7, 12, 10);   // boarded another player's transport: PIN changed
  AddUnit(1, 7, 13, 10);   // a second changed copy loses to the first
  AddUnit(1, 8, 10);
  MergeReceivedOrders(nullptr);
  ASSERT_EQ(Ids(1), (std::vector<std::uint32_t>{7, 8}));
  EXPECT_EQ(g_forces[1].units->pin, 12);
}

TEST_F(Exchange, TheMergeOfOnePlayer) {
  AddPlayer(5, 0);  // the host plays PIN 5
  NetPlayer* a = AddPlayer(10, 1);
  a->pullFlags = 0;  // announced nothing: its units still go, its TRPs stay
  AddUnit(1, 1, 5);
  AddUnit(1, 2, 10);
  AddUnit(1, 3, 11);
  AddSortie(1, 10);
  AddTrp(g_trps, 10);
  MergeReceivedOrders(a);
  EXPECT_EQ(Ids(1), (std::vector<std::uint32_t>{1, 3}));
  EXPECT_EQ(g_forces[1].airSorties, nullptr);
  EXPECT_EQ(CountRecords(g_trps), 1u);
  a->pullFlags = SECTION_TRPS;
  MergeReceivedOrders(a);
  EXPECT_EQ(g_trps, nullptr);
}

TEST_F(Exchange, CancelPathsTheirTextsAndSerials) {
  g_settingsSerial = 9;
  NetPlayer* own = AddPlayer(0, 0);
  NetPlayer* a = AddPlayer(10, 1);
  NetPlayer* o = AddPlayer(201, 0);
  a->settingsSerialSent = o->settingsSerialSent = 9;
  a->combatDone = 0;
  g_umpireMustStartCombat = 0;
  g_remoteCombatRunning = 1;
  g_ownOrdersDone = g_allOrdersDone = 1;
  g_gamePaused = 1;
  CancelSituationUpdate(nullptr);
  EXPECT_EQ(a->settingsSerialSent, 0);
  EXPECT_EQ(o->settingsSerialSent, 9);  // an observer keeps its serial
  EXPECT_EQ(a->combatDone, 1);
  EXPECT_EQ(a->ordersDone, 0);
  EXPECT_EQ(o->ordersDone, 1);
  EXPECT_EQ(own->ordersDone, 1);  // automatic turns: the host counts as done
  EXPECT_EQ(g_remoteCombatRunning + g_ownOrdersDone + g_allOrdersDone + g_gamePaused, 0);
  EXPECT_EQ(presenter.line1, LoadTextString(9012));
  EXPECT_EQ(presenter.line2, LoadTextString(9015));

  // A cancelled exchange without a backup of its own keeps the host's lists.
  AddUnit(1, 1, 10);
  g_exchangeBackupWritten = 0;
  g_umpireMustStartCombat = 1;
  o->settingsSerialSent = 9;
  AddTrp(g_incomingTrps, 10);
  CancelOrdersExchange();
  EXPECT_EQ(o->settingsSerialSent, 0);  // every player after the host
  EXPECT_EQ(own->ordersDone, 0);        // the umpire controls the turns
  EXPECT_EQ(Ids(1), (std::vector<std::uint32_t>{1}));
  EXPECT_EQ(g_incomingTrps, nullptr);
  EXPECT_EQ(presenter.line1, LoadTextString(9013));
  EXPECT_EQ(presenter.line2, LoadTextString(9015));
  g_umpireMustStartCombat = 0;
}

// When every computer has ended its combat phase, a player is invited to give orders only while
// the game goes on.
TEST_F(Exchange, TheEndOfEveryonesCombatInvitesOrdersOnlyWhileTheGameGoesOn) {
  g_isClient = 1;
  g_ownPin = 3;
  g_ownForce = 1;
  const std::uint8_t allOver[2] = {NET_MSG_ALL_COMBAT_DONE, 0};
  for (int over : {0, 1}) {
    g_gameOver = std::int16_t(over);
    NetReceiveMessage(allOver, 2);
    EXPECT_EQ(presenter.line1, LoadTextString(5540));
    EXPECT_EQ(presenter.line2.find("You may now issue or change orders.") != std::string::npos,
              over == 0)
        << "game over " << over << ": " << presenter.line2;
  }
  g_gameOver = 0;
  g_ownForce = 0;
}

TEST_F(Exchange, APlayersFailedPullKeepsItsGameWithTheNumber) {
  BecomePullingPlayer(nullptr, 10, 1);
  AddPlayer(10, 1);
  AddUnit(1, 1, 10);
  g_ownOrdersDone = 1;
  ShowExchangeFailed(2, NET_RESULT_TIMEOUT);
  EXPECT_EQ(presenter.line1, LoadTextString(5569) + LoadTextString(5571) + "601.");
  EXPECT_EQ(presenter.line2, LoadTextString(9014));
  EXPECT_EQ(Ids(1), (std::vector<std::uint32_t>{1}));  // to be updated again, nothing lost
  EXPECT_EQ(g_ownOrdersDone, 0);
  EXPECT_EQ(presenter.sounds.back(), 13071);
  ShowExchangeFailed(1, 0);
  EXPECT_EQ(presenter.line1, LoadTextString(5570));
  g_ownPin = 201;
  ShowExchangeFailed(1, 0);
  EXPECT_EQ(g_ownOrdersDone, 1);  // an observer never holds the phase up
}

// A pull tells its progress on the second line only: a player's first line keeps the host's
// announcement, whatever an earlier failure showed there.
TEST_F(Exchange, APullLeavesTheFirstLineToTheAnnouncement) {
  NetEndpoint closed;
  BecomePullingPlayer(&closed, 10, 1);
  NetPlayer* own = AddPlayer(10, 1, &closed);
  ShowExchangeFailed(1, NET_ERR_NO_ENDPOINT);
  const std::uint8_t coming[2] = {NET_MSG_SITUATION_UPDATE_COMING, 0};
  NetReceiveMessage(coming, 2);
  ASSERT_EQ(presenter.line1, LoadTextString(7577));
  EXPECT_NE(PullSession(own, 1), 0);
  EXPECT_EQ(presenter.line1, LoadTextString(7577));
  EXPECT_EQ(presenter.line2, LoadTextString(5566));
  g_gamePaused = 0;
}

// While the host serves one player after another, a player dropped on the way stays told on the
// first line as the next one is served.
TEST_F(Exchange, TheHostNamesTheNextPlayerBelowTheOneThatDropped) {
  HostFixture f;
  ASSERT_TRUE(f.opened);
  g_combatPresenter = &presenter;
  std::vector<std::unique_ptr<RawPeer>> peers;
  for (const char* name : {"Able", "Baker"}) {
    peers.push_back(std::make_unique<RawPeer>(f.port));
    ASSERT_NE(f.Admit(*peers.back(), peers.size() == 1 ? 10 : 11, 1, name), nullptr);
  }
  // Each player leaves as it is asked to pull.
  f.host.onWait = [&] {
    for (auto& peer : peers)
      peer->ForEachMessage([&](const std::vector<std::uint8_t>& m) {
        if (m[0] == NET_MSG_FETCH_SITUATION) peer->Close();
      });
  };
  g_netState = NET_STATE_CONNECTED;
  SendSituationUpdate(nullptr);
  f.host.onWait = nullptr;
  const std::string toBaker = LoadTextString(7583) + "Baker";
  const auto baker = std::find_if(presenter.shown.begin(), presenter.shown.end(), [&](auto& s) {
    return s.second.rfind(toBaker, 0) == 0;
  });
  ASSERT_NE(baker, presenter.shown.end());
  EXPECT_EQ(baker->first.rfind("Able ", 0), 0u) << baker->first;
  g_netState = NET_STATE_IDLE;
}

TEST_F(Exchange, PlayersOutOfStepAreToldInOneOrManyWords) {
  WarnPlayersNeedUpdate(1);
  EXPECT_EQ(presenter.alertText, "1 " + LoadTextString(16020) + "\n\n" + LoadTextString(16022) +
                                     "\n\n" + LoadTextString(16023));
  EXPECT_EQ(presenter.alertWidth, 300);
  EXPECT_EQ(presenter.alertHeight, 200);
  WarnPlayersNeedUpdate(3);
  EXPECT_EQ(presenter.alertText.rfind("3 " + LoadTextString(16021), 0), 0u);
}

TEST_F(Exchange, TheThreeStartModes) {
  g_settingsSerial = 4;
  NetPlayer* own = AddPlayer(0, 0);
  NetPlayer* a = AddPlayer(10, 1);
  a->settingsSerialSent = 4;
  // Host only: every player falls out of step, no record changes.
  StartCombatWithOption(COMBAT_OPTION_HOST_ONLY);
  EXPECT_EQ(g_combatStartMode, 3);
  EXPECT_EQ(g_settingsSerial, 5);
  EXPECT_EQ(a->ordersDone + a->combatDone + own->ordersDone, 0);
  // Immediately, with a player out of step: the warning and nothing else.
  g_combatStartMode = 0;
  StartCombatWithOption(COMBAT_OPTION_IMMEDIATELY);
  EXPECT_EQ(g_combatStartMode, 0);
  EXPECT_EQ(presenter.alertText.rfind("1 ", 0), 0u);
  // Without collecting orders: every record is done.
  g_remoteCombatRunning = 0;
  StartCombatWithOption(COMBAT_OPTION_WITHOUT_ORDERS);
  EXPECT_EQ(g_combatStartMode, 2);
  EXPECT_EQ(a->ordersDone + a->combatDone + own->ordersDone + own->combatDone, 4);
  // In step: immediately.
  a->settingsSerialSent = g_settingsSerial;
  g_remoteCombatRunning = 0;
  StartCombatWithOption(COMBAT_OPTION_IMMEDIATELY);
  EXPECT_EQ(g_combatStartMode, 1);
  // The length box opens at 1 for a length out of range.
  for (int minutes : {0, 7}) {
    g_minutesPerPhase = std::int16_t(minutes);
    EXPECT_EQ(CombatLengthAtOpening(), 1);
  }
  g_minutesPerPhase = 3;
  EXPECT_EQ(CombatLengthAtOpening(), 3);
  g_minutesPerPhase = 1;
  g_combatStartMode = 0;
}

TEST_F(Exchange, TheHostTakesAUnitOperationOnlyFromAPlayerWhoseUnitsItMoves) {
  NetEndpoint own, sender;
  sender.admission = NetAdmission::kPlayer;
  AddPlayer(0, 0, &own);
  AddPlayer(10, 1, &sender);
  UnitRecord* truck = AddUnit(1, 1, 11);
  UnitRecord* squad = AddUnit(1, 2, 12);
  auto operate = [&](std::uint32_t transport, std::uint32_t unit) {
    std::uint8_t message[NET_UNIT_OP_SIZE] = {NET_MSG_UNIT_OPERATION, UNIT_OP_LOAD, 10, 12};
    PutU32(message + 8, transport);
    PutU32(message + 12, unit);
    std::memcpy(g_unitOperation, message, NET_UNIT_OP_SIZE);
    g_pendingMessageType = NET_MSG_UNIT_OPERATION;
    g_deferredEndpoint = &sender;
    HandlePendingMessage();
  };
  // Neither unit is the sender's (PIN 10): nothing changes.
  operate(1, 2);
  EXPECT_EQ(squad->carrier, nullptr);
  // Units the host does not have: nothing to apply, nothing refused.
  operate(98, 99);
  EXPECT_EQ(squad->carrier, nullptr);
  (void)truck;
}

namespace {

// A raw player that answers the host: acknowledges every block and header, and serves the
// host's requests of an orders pull with the blocks given.
struct ScriptedPlayer {
  RawPeer& peer;
  std::vector<std::uint8_t> header;
  std::vector<std::uint8_t> unitBlock;
  std::vector<std::vector<std::uint8_t>> blocks;  // the blocks received (heads and streams)
  std::vector<std::uint8_t> types;
  void Serve() {
    peer.ForEachMessage([&](const std::vector<std::uint8_t>& payload) {
      const std::uint8_t type = payload[0];
      types.push_back(type);
      const bool block = type == NET_MSG_UNITS_BLOCK || type == NET_MSG_AIR_BLOCK ||
                         type == NET_MSG_ARTILLERY_BLOCK || type == NET_MSG_TRPS_BLOCK ||
                         type == NET_MSG_MISSILES_BLOCK || type == NET_MSG_MAP_OBJECTS_BLOCK;
      if (block) {
        blocks.push_back(payload);
        peer.Send(Short(NET_MSG_ACK));
      }
      if (type == NET_MSG_REQUEST_HEADER) peer.Send(DataFrame(header));
      if (type == NET_MSG_REQUEST_UNITS) peer.Send(DataFrame(unitBlock));
    });
  }
};

}  // namespace

TEST_F(Exchange, TheHostSendsOneBlockPerForceUpToTheLastThatHasRecords) {
  HostFixture f;
  ASSERT_TRUE(f.opened);
  RawPeer peer(f.port);
  NetPlayer* p = f.Admit(peer, 3, 1, "Run");
  ASSERT_NE(p, nullptr);
  ScriptedPlayer player{peer, {}, {}, {}, {}};
  f.host.onWait = [&] { player.Serve(); };
  AddUnit(1, 1, 3);
  AddUnit(3, 2, 3);
  EXPECT_EQ(SendUnitBlocks(p->endpoint), 0);
  auto heads = [&] {
    std::vector<std::vector<std::uint32_t>> h;
    for (const auto& b : player.blocks) h.push_back({b[0], b[2], b[3], GetU32(b.data() + 12)});
    player.blocks.clear();
    return h;
  };
  using Heads = std::vector<std::vector<std::uint32_t>>;
  EXPECT_EQ(heads(), (Heads{{53, 1, 0, 832}, {53, 2, 0, 0}, {53, 3, 1, 832}}));
  // Asked for a kind no force has: one empty block of force 1, marked last.
  EXPECT_EQ(SendAirBlocks(p->endpoint), 0);
  EXPECT_EQ(heads(), (Heads{{54, 1, 1, 0}}));
  EXPECT_EQ(SendCompressedLists(p->endpoint, 'U'), 0);
  EXPECT_EQ(heads(), (Heads{{85, 0, 1, 332}}));
  f.host.onWait = nullptr;
}

TEST_F(Exchange, TheHostCollectsOnePlayersOrdersAndMergesThem) {
  HostFixture f;
  ASSERT_TRUE(f.opened);
  RawPeer peer(f.port);
  NetPlayer* p = f.Admit(peer, 3, 2, "Red");
  ASSERT_NE(p, nullptr);
  AddUnit(2, 40, 3);  // the host's old copy of the player's unit
  AddUnit(2, 41, 0);  // the umpire's
  // The player's header announces units; its block holds its unit with new orders.
  SituationHeader h{};
  FillSituationHeader(&h);
  h.sectionFlags = SECTION_UNITS;
  h.netTimeout = 15;
  ScriptedPlayer player{peer, std::vector<std::uint8_t>(NET_HEADER_SIZE), {}, {}, {}};
  EncodeSituationHeader(h, player.header.data());
  player.header[0] = NET_MSG_HEADER;
  UnitRecord fresh{};
  fresh.force = 2;
  fresh.pin = 3;
  fresh.originPin = 3;
  fresh.unitId = 40;
  fresh.facing = 5;
  fresh.elements = 1;
  std::vector<std::uint8_t> raw(UNIT_RECORD_SIZE);
  EncodeUnitRecord(fresh, raw.data());
  ASSERT_TRUE(BuildBlockMessage(NET_BLOCK_UNITS, 2, 1, raw, &player.unitBlock));
  f.host.onWait = [&] { player.Serve(); };
  g_gameRandomIndex = 17;
  EXPECT_EQ(ReceivePlayerOrders(p), 0);
  f.host.onWait = nullptr;
  EXPECT_EQ(Ids(2), (std::vector<std::uint32_t>{41, 40}));
  EXPECT_EQ(FindUnit(2, 40)->facing, 5);
  EXPECT_EQ(g_gameRandomIndex, 0);  // the next draw starts at the table's first entry
  for (int i = 0; i < 20; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    player.Serve();
  }
  const auto& t = player.types;
  for (std::uint8_t type : {NET_MSG_SEND_ORDERS_COMING, NET_MSG_REQUEST_HEADER,
                            NET_MSG_REQUEST_UNITS, NET_MSG_ORDERS_PULL_DONE,
                            NET_MSG_ORDERS_EXCHANGE_DONE})
    EXPECT_NE(std::find(t.begin(), t.end(), type), t.end()) << int(type);
  EXPECT_EQ(std::find(t.begin(), t.end(), NET_MSG_REQUEST_MAP_OBJECTS), t.end());
  EXPECT_FALSE(peer.closed());
}

// In a two-player game the host takes Red's supply, support chances and exit goal from Red's
// header. A header with a value the saved-game reader refuses is a breach: Red's connection
// closes, nothing of it is taken, and the host's own header (what every save writes) stays
// readable. The same values at their limits are taken. A player holds the host's header to the
// same checks.
TEST_F(Exchange, AHeaderThatTheSaveReaderRefusesClosesItsConnectionAndChangesNothing) {
  const struct Case {
    const char* what;
    std::function<void(SituationHeader&)> change;
    bool refused;
  } cases[] = {
      {"an exit percentage of 101", [](SituationHeader& h) { h.forces[2].exitPercent = 101; }, true},
      {"a chance of new ammunition of -1",
       [](SituationHeader& h) { h.forces[2].resupplyChance = -1; }, true},
      {"a first air support chance of 101",
       [](SituationHeader& h) { h.forces[2].randomSortieChanceA = 101; }, true},
      {"a second air support chance of 200",
       [](SituationHeader& h) { h.forces[2].randomSortieChanceB = 200; }, true},
      {"a negative supply level", [](SituationHeader& h) { h.forces[2].supplyLevel = -0.5; }, true},
      {"a supply level that is no number",
       [](SituationHeader& h) { h.forces[2].supplyLevel = std::nan(""); }, true},
      {"another force's exit percentage of 101",
       [](SituationHeader& h) { h.forces[1].exitPercent = 101; }, true},
      {"a clock hour of 24", [](SituationHeader& h) { h.clockHour = 24; }, true},
      {"a preference item of 2", [](SituationHeader& h) { h.prefs.opforTankThermal = 2; }, true},
      {"every value at its limit",
       [](SituationHeader& h) {
         ForceRecord& red = h.forces[2];
         red.exitPercent = 100;
         red.resupplyChance = 100;
         red.randomSortieChanceA = 100;
         red.randomSortieChanceB = 0;
         red.supplyLevel = 0.0;
       },
       false},
  };
  const int timeout = g_netTimeout;
  const ForceRecord savedRed = g_forces[FORCE_RED];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HostFixture f;
    ASSERT_TRUE(f.opened);
    RawPeer peer(f.port);
    NetPlayer* p = f.Admit(peer, 2, 2, "Red");
    ASSERT_NE(p, nullptr);
    g_gameMode = MODE_NETWORK | MODE_TWO_PLAYER_NETWORK;
    g_ownPin = 1;
    g_ownForce = FORCE_BLUE;
    ForceRecord& red = g_forces[FORCE_RED];
    red.exitPercent = 40;
    red.resupplyChance = 50;
    red.randomSortieChanceA = 60;
    red.randomSortieChanceB = 70;
    red.supplyLevel = 0.8;
    SituationHeader h{};
    FillSituationHeader(&h);
    h.ownPin = 2;
    h.ownForce = FORCE_RED;
    c.change(h);
    ScriptedPlayer player{peer, std::vector<std::uint8_t>(NET_HEADER_SIZE), {}, {}, {}};
    EncodeSituationHeader(h, player.header.data());
    player.header[0] = NET_MSG_HEADER;
    f.host.onWait = [&] { player.Serve(); };
    EXPECT_EQ(ReceivePlayerOrders(p), 0);
    f.host.onWait = nullptr;
    for (int i = 0; i < 20 && !peer.closed(); ++i) player.Serve(), peer.Pump(5);
    EXPECT_EQ(peer.closed(), c.refused);
    EXPECT_EQ(f.Players(), c.refused ? 0 : 1);
    if (c.refused) {
      EXPECT_EQ(red.exitPercent, 40);
      EXPECT_EQ(red.resupplyChance, 50);
      EXPECT_EQ(red.randomSortieChanceA, 60);
      EXPECT_EQ(red.randomSortieChanceB, 70);
      EXPECT_EQ(red.supplyLevel, 0.8);
    } else {
      EXPECT_EQ(red.exitPercent, 100);
      EXPECT_EQ(red.supplyLevel, 0.0);
    }
    SituationHeader own{};
    FillSituationHeader(&own);
    EXPECT_EQ(SituationHeaderRangeProblem(own), "");
    // A player pulling from the host takes the host's header under the same checks.
    g_isClient = 1;
    NetEndpoint host;
    g_blockSource = &host;
    h.netTimeout = 15;
    std::vector<std::uint8_t> bytes(NET_HEADER_SIZE);
    EncodeSituationHeader(h, bytes.data());
    bytes[0] = NET_MSG_HEADER;
    ++host.repliesAwaited[int(NetReply::kPullData)];
    Deliver(&host, bytes);
    EXPECT_EQ(host.violated, c.refused);
    EXPECT_EQ(ReplyKept(&host, NetReply::kPullData), !c.refused);
    --host.repliesAwaited[int(NetReply::kPullData)];
    ForgetUnawaitedReplies(&host);
    g_isClient = 0;
    g_blockSource = nullptr;
    g_netTimeout = timeout;
    red = savedRed;
  }
}

TEST_F(Exchange, TheOptionsAreOfferedOnlyWhenTheyCanBeTaken) {
  g_settingsSerial = 4;
  AddPlayer(0, 0);
  NetPlayer* a = AddPlayer(10, 1);
  a->settingsSerialSent = 3;  // out of step
  g_remoteCombatRunning = 0;
  // Opened by the time limit with a player out of step: the warning, no dialog.
  EXPECT_FALSE(CombatOptionsAllowed(1));
  EXPECT_EQ(presenter.alertText.rfind("1 " + LoadTextString(16020), 0), 0u);
  // Opened from the menu the host may still choose (option 1 warns again, 2 and 3 go).
  EXPECT_TRUE(CombatOptionsAllowed(0));
  // Not while the others are still in combat, and never on a player.
  g_remoteCombatRunning = 1;
  EXPECT_FALSE(CombatOptionsAllowed(0));
  EXPECT_EQ(presenter.alertText, LoadTextString(17005));
  g_remoteCombatRunning = 0;
  g_isHost = 0;
  EXPECT_FALSE(CombatOptionsAllowed(0));
}

namespace {

// A raw player that answers every unit operation as done and keeps what it received.
struct OperationAnswerer {
  RawPeer& peer;
  std::vector<std::vector<std::uint8_t>> operations;  // the unit operations, as received
  std::vector<std::uint8_t> types;
  void Serve() {
    peer.ForEachMessage([&](const std::vector<std::uint8_t>& payload) {
      types.push_back(payload[0]);
      if (payload[0] != NET_MSG_UNIT_OPERATION) return;
      operations.push_back(payload);
      peer.Send(Short(NET_MSG_UNIT_OPERATION_DONE));
    });
  }
};

std::vector<std::uint8_t> OperationBytes(int op, int pin, int argument, std::uint32_t id,
                                         std::uint32_t other) {
  std::vector<std::uint8_t> m(NET_UNIT_OP_SIZE, 0);
  m[0] = NET_MSG_UNIT_OPERATION;
  m[1] = std::uint8_t(op);
  m[2] = std::uint8_t(pin);
  m[3] = std::uint8_t(argument);
  PutU32(m.data() + 8, id);
  PutU32(m.data() + 12, other);
  return m;
}

}  // namespace

TEST_F(Exchange, APlayersUnitOperationIsSentOnceBeforeItIsMadeAndAPeersIsNotSentBack) {
  HostFixture f;
  ASSERT_TRUE(f.opened);
  RawPeer peer(f.port);
  NetPlayer* p = f.Admit(peer, 3, 1, "Run");
  ASSERT_NE(p, nullptr);
  OperationAnswerer player{peer, {}, {}};
  f.host.onWait = [&] { player.Serve(); };
  UnitRecord* truck = AddUnit(1, 11, 0);
  UnitRecord* squad = AddUnit(1, 12, 3);
  UnitRecord* jeep = AddUnit(1, 13, 0);
  UnitRecord* gun = AddUnit(1, 14, 3);
  UnitRecord* rifles = AddUnit(1, 15, 0);
  UnitRecord* crowd = AddUnit(1, 16, 3);
  truck->capacity = 20;
  squad->personnel = 9;
  rifles->personnel = 9;
  crowd->personnel = 40;
  auto operate = [](UnitOperation op, UnitRecord* unit, UnitRecord* other) {
    return RunUnitOperation(op, unit, other, UnitOpFrom::kOwnPlayer);
  };
  // Loads: the other player's squad (sent), an own unit (same PIN: nothing sent), one without
  // room (refused before anything is sent).
  EXPECT_EQ(operate(UNIT_OP_LOAD, truck, squad), 0);
  EXPECT_EQ(operate(UNIT_OP_LOAD, truck, rifles), 0);
  EXPECT_EQ(operate(UNIT_OP_LOAD, truck, crowd), 60);
  operate(UNIT_OP_TOW, jeep, gun);
  EXPECT_EQ(squad->pin, 0);
  // The squad now rides under the truck's PIN: its PIN of origin names the other player.
  EXPECT_NE(operate(UNIT_OP_UNLOAD, truck, nullptr), 0);
  EXPECT_NE(operate(UNIT_OP_RELEASE_TOW, jeep, nullptr), 0);
  EXPECT_EQ(squad->carrier, nullptr);
  EXPECT_EQ(gun->tower, nullptr);
  using Messages = std::vector<std::vector<std::uint8_t>>;
  EXPECT_EQ(player.operations, (Messages{OperationBytes(UNIT_OP_LOAD, 0, 3, 11, 12),
                                         OperationBytes(UNIT_OP_TOW, 0, 3, 13, 14),
                                         OperationBytes(UNIT_OP_UNLOAD, 0, 3, 11, 0),
                                         OperationBytes(UNIT_OP_RELEASE_TOW, 0, 3, 13, 0)}));
  // The player boards one of the host's squads into its own truck: the host makes the change
  // and only answers; nothing goes back to the player that sent it.
  UnitRecord* playerTruck = AddUnit(1, 21, 3);
  UnitRecord* hostSquad = AddUnit(1, 22, 0);
  playerTruck->capacity = 20;
  hostSquad->personnel = 9;
  player.operations.clear();
  player.types.clear();
  const std::vector<std::uint8_t> board = OperationBytes(UNIT_OP_LOAD, 3, 0, 21, 22);
  std::memcpy(g_unitOperation, board.data(), NET_UNIT_OP_SIZE);
  g_pendingMessageType = NET_MSG_UNIT_OPERATION;
  g_deferredEndpoint = p->endpoint;
  HandlePendingMessage();
  EXPECT_EQ(hostSquad->carrier, playerTruck);
  ASSERT_TRUE(f.IdleUntil([&] { return !player.types.empty(); }));
  f.IdleFor(20);
  EXPECT_EQ(player.types, (std::vector<std::uint8_t>{NET_MSG_UNIT_OPERATION_DONE}));
  f.host.onWait = nullptr;
}

// A truck that carries two players' squads, a jeep that tows two players' guns: setting them all
// down, or releasing them, is one message for the whole carrier, which names the first of them.
TEST_F(Exchange, AnUnloadOrAReleaseIsOneMessageHoweverManyPlayersItSetsDown) {
  HostFixture f;
  ASSERT_TRUE(f.opened);
  RawPeer peer(f.port);
  ASSERT_NE(f.Admit(peer, 3, 1, "Run"), nullptr);
  OperationAnswerer player{peer, {}, {}};
  f.host.onWait = [&] { player.Serve(); };
  UnitRecord* truck = AddUnit(1, 11, 0);
  UnitRecord* squads[2] = {AddUnit(1, 12, 3), AddUnit(1, 13, 4)};
  UnitRecord* jeep = AddUnit(1, 21, 0);
  UnitRecord* guns[2] = {AddUnit(1, 22, 3), AddUnit(1, 23, 4)};
  truck->capacity = 20;
  for (UnitRecord* squad : squads) {
    squad->personnel = 9;
    ASSERT_EQ(RunUnitOperation(UNIT_OP_LOAD, truck, squad, UnitOpFrom::kOwnPlayer), 0);
  }
  for (UnitRecord* gun : guns) RunUnitOperation(UNIT_OP_TOW, jeep, gun, UnitOpFrom::kOwnPlayer);
  ASSERT_EQ(guns[0]->tower, jeep);
  ASSERT_EQ(guns[1]->tower, jeep);
  const struct Case {
    UnitOperation op;
    UnitRecord* holder;
    UnitRecord* const* held;
  } cases[] = {{UNIT_OP_UNLOAD, truck, squads}, {UNIT_OP_RELEASE_TOW, jeep, guns}};
  for (const Case& c : cases) {
    player.operations.clear();
    EXPECT_NE(RunUnitOperation(c.op, c.holder, nullptr, UnitOpFrom::kOwnPlayer), 0);
    EXPECT_EQ(player.operations, (std::vector<std::vector<std::uint8_t>>{
                                     OperationBytes(c.op, 0, 3, c.holder->unitId, 0)}))
        << "operation " << c.op;
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(c.held[i]->carrier, nullptr);
      EXPECT_EQ(c.held[i]->tower, nullptr);
    }
  }
  f.host.onWait = nullptr;
}

// Every host loop that sends to the players: a player that drops while the host waits in it
// (the one sent to, or the one after it) makes no player behind it miss the message.
TEST_F(Exchange, APlayerThatDropsDuringASendMakesNoOneBehindItMissIt) {
  const struct Case {
    const char* name;
    std::uint8_t type;  // what every player still there receives
    std::function<void()> send;
  } cases[] = {
      {"chat to all", NET_MSG_CHAT, [] { SendChatFromSeat(CHAT_TO_ALL, "Ump: go"); }},
      {"chat forwarded", NET_MSG_CHAT,
       [] {
         g_deferredEndpoint = g_currentEndpoint = nullptr;
         std::memset(g_chatRecord, 0, sizeof g_chatRecord);
         FillChatRecord(g_chatRecord, NET_MSG_CHAT, 1, CHAT_TO_ALL, "A: go");
         ForwardChat();
       }},
      {"sound", NET_MSG_PLAY_SOUND, [] { SendSoundToPlayers(nullptr, "horn.wav"); }},
      {"stop sound", NET_MSG_STOP_SOUND, [] { SendStopSoundToAll(); }},
      {"pause", NET_MSG_PAUSE, [] { TogglePause(); }},
      {"all combat done", NET_MSG_ALL_COMBAT_DONE,
       [] { TellAllPlayers(NET_MSG_ALL_COMBAT_DONE); }},
      {"unit operation", NET_MSG_UNIT_OPERATION,
       [] { MirrorUnitOperation(0, UNIT_OP_TOW, 0, 3, 13, 14); }},
      {"exchange cancelled", NET_MSG_ORDERS_EXCHANGE_CANCELLED,
       [] {
         g_exchangeBackupWritten = 0;
         CancelOrdersExchange();
       }},
      {"update cancelled", NET_MSG_SITUATION_UPDATE_CANCELLED,
       [] { CancelSituationUpdate(nullptr); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HostFixture f;
    ASSERT_TRUE(f.opened);
    g_netState = NET_STATE_CONNECTED;
    std::vector<std::unique_ptr<RawPeer>> peers;
    std::vector<NetPlayer*> players;
    for (int i = 0; i < 4; ++i) {
      peers.push_back(std::make_unique<RawPeer>(f.port));
      const std::string name = "P" + std::to_string(i + 1);
      players.push_back(f.Admit(*peers.back(), i + 1, 1, name.c_str()));
      ASSERT_NE(players.back(), nullptr);
    }
    for (auto& peer : peers) peer->Serve();
    // The second player gives the host no room to send: the host waits on it, and meanwhile it
    // and the third leave.
    peers[1]->Send(Frame(FRAME_CREDIT, 0));
    NetEndpoint* stalled = players[1]->endpoint;
    ASSERT_TRUE(f.IdleUntil([&] { return stalled->sendCredit == 0; }));
    std::vector<std::vector<std::uint8_t>> got(4);
    const auto serve = [&] {
      for (std::size_t i = 0; i < peers.size(); ++i) {
        if (i == 1 || i == 2) continue;
        peers[i]->ForEachMessage([&](const std::vector<std::uint8_t>& payload) {
          got[i].push_back(payload[0]);
          if (payload[0] == NET_MSG_UNIT_OPERATION) peers[i]->Send(Short(NET_MSG_UNIT_OPERATION_DONE));
        });
      }
    };
    f.host.onWait = [&] {
      peers[1]->Close();
      peers[2]->Close();
      serve();
    };
    c.send();
    f.host.onWait = nullptr;
    for (int i = 0; i < 20; ++i) {
      f.IdleFor(1);
      serve();
    }
    EXPECT_EQ(std::count(got[0].begin(), got[0].end(), c.type), 1);
    EXPECT_EQ(std::count(got[3].begin(), got[3].end(), c.type), 1) << "the player behind the drop";
    EXPECT_EQ(f.Players(), 2);
    g_gamePaused = 0;
    g_netState = NET_STATE_IDLE;
  }
}

namespace {

void GiveOrders(UnitRecord* u, int count) {
  u->orderCount = std::uint8_t(count);
  for (int i = 1; i <= count; ++i)
    u->orders[i] = OrderEntry{std::int16_t(300 + i), std::int16_t(400 + i), 0, 1, 2};
  u->sop.word0 = 0x55;
}

// A copy of the unit as its player holds it, in the received list of its force.
UnitRecord* Received(const UnitRecord& as) {
  auto* r = new UnitRecord(as);
  r->next = nullptr;
  *ListTail(&g_forces[as.force].receivedUnits) = r;
  return r;
}

}  // namespace

// A collection brings the player's orders, fire missions and reference points to the host. A unit
// the umpire changed after the player last received the host's lists keeps the umpire's change
// (PIN, type, position, elements) with the player's orders added; one the umpire took out stays
// out; one the umpire gave the player since stays though the player had none to send. Before
// anything was handed to a player the received records stand as they came.
TEST_F(Exchange, ACollectionKeepsTheUmpiresChangesAndAddsThePlayersOrders) {
  struct Case {
    const char* what;
    std::function<void(UnitRecord*)> umpire;  // null: the unit is left alone
    bool deleted;
    std::uint8_t pin;
    std::int16_t typeId;
    std::int16_t h;
    std::uint8_t elements;
  };
  const std::vector<Case> cases = {
      {"left alone", nullptr, false, 10, 100, 201, 3},
      {"PIN changed", [](UnitRecord* u) { u->pin = u->originPin = 12; }, false, 12, 100, 202, 3},
      {"type changed", [](UnitRecord* u) { u->typeId = 150; }, false, 10, 150, 203, 3},
      {"moved", [](UnitRecord* u) { u->position.h = 900; }, false, 10, 100, 900, 3},
      {"elements changed", [](UnitRecord* u) { u->elements = 1; }, false, 10, 100, 205, 1},
      {"taken out", nullptr, true, 0, 0, 0, 0},
  };
  for (bool onePlayer : {false, true}) {
    SCOPED_TRACE(onePlayer ? "one player" : "every player");
    AddPlayer(0, 0);
    NetPlayer* a = AddPlayer(10, 1);
    std::vector<UnitRecord*> units;
    for (std::size_t i = 0; i < cases.size(); ++i) {
      units.push_back(AddUnit(1, std::uint32_t(1 + i), 10));
      units.back()->typeId = 100;
      units.back()->elements = 3;
    }
    UnitRecord* given = AddUnit(1, 20, 12);  // the umpire's, given to the player below
    NoteUnitsHandedTo(a);
    EXPECT_TRUE(OrdersUncollected(nullptr));
    // The player gives orders to every unit it holds, a fire mission and a reference point.
    std::vector<UnitRecord> held;
    for (UnitRecord* u : units) {
      held.push_back(*u);
      GiveOrders(&held.back(), 2);
    }
    // The umpire's changes.
    for (std::size_t i = 0; i < cases.size(); ++i)
      if (cases[i].umpire) cases[i].umpire(units[i]);
    given->pin = given->originPin = 10;
    UnitRecord* gone = g_forces[1].units;
    while (gone->next->unitId != 6) gone = gone->next;
    UnitRecord* six = gone->next;
    gone->next = six->next;
    FreeRecord(six);
    // What the collection brought.
    a->pullFlags = SECTION_UNITS | SECTION_ARTILLERY | SECTION_TRPS;
    for (const UnitRecord& u : held) Received(u);
    auto* mission = new ArtilleryRecord{};
    mission->force = 1;
    mission->pin = 10;
    mission->active = 1;
    mission->target = PackedPoint{77, 88};
    g_forces[1].receivedArtillery = mission;
    AddTrp(g_incomingTrps, 10);
    MergeReceivedOrders(onePlayer ? a : nullptr);
    for (std::size_t i = 0; i < cases.size(); ++i) {
      const Case& c = cases[i];
      SCOPED_TRACE(c.what);
      const UnitRecord* u = FindUnit(1, std::uint32_t(1 + i));
      if (c.deleted) {
        EXPECT_EQ(u, nullptr);
        continue;
      }
      ASSERT_NE(u, nullptr);
      EXPECT_EQ(u->pin, c.pin);
      EXPECT_EQ(u->typeId, c.typeId);
      EXPECT_EQ(u->position.h, c.h);
      EXPECT_EQ(u->elements, c.elements);
      EXPECT_EQ(u->orderCount, 2);
      EXPECT_EQ(u->orders[2].h, 402);
      EXPECT_EQ(u->sop.word0, 0x55);
    }
    EXPECT_EQ(Ids(1), (std::vector<std::uint32_t>{2, 3, 4, 5, 20, 1}));
    ASSERT_NE(FindUnit(1, 20), nullptr);
    EXPECT_EQ(FindUnit(1, 20)->pin, 10);
    ASSERT_NE(g_forces[1].artillery, nullptr);
    EXPECT_EQ(g_forces[1].artillery->target.h, 88);
    ASSERT_EQ(CountRecords(g_trps), 1u);
    EXPECT_EQ(g_trps->pin, 10);
    ClearSituationLists(0);
    FreePlayerList(g_netPlayers);
  }
}

// A player that pulls notes what it had given; a pull whose lists do not hold it all says so on
// the seat until its next pull, and the end of the host's operation does not wipe the note. A
// pull that fails leaves the player's own lists as they were.
TEST_F(Exchange, APlayerIsToldWhenAPullReplacedItsOrdersAndAFailedPullKeepsThem) {
  NetEndpoint closed;
  BecomePullingPlayer(&closed, 10, 1);
  NetPlayer* own = AddPlayer(10, 1, &closed);
  UnitRecord* tank = AddUnit(1, 1, 10);
  GiveOrders(tank, 3);
  AddUnit(1, 2, 11);
  AddTrp(g_trps, 10);
  GivenOrders given;
  NoteGivenOrders(10, &given);
  EXPECT_TRUE(GivenOrdersKept(given));
  EXPECT_NE(PullSession(own, 1), 0);
  EXPECT_EQ(Ids(1), (std::vector<std::uint32_t>{1, 2}));
  EXPECT_EQ(FindUnit(1, 1)->orderCount, 3);
  EXPECT_EQ(CountRecords(g_trps), 1u);
  EXPECT_EQ(g_refState, REFS_POINTERS);
  EXPECT_TRUE(GivenOrdersKept(given));
  EXPECT_EQ(g_ordersReplacedNote, 0);

  struct Case {
    const char* what;
    std::function<void()> change;
    bool kept;
  };
  const std::vector<Case> cases = {
      {"the orders came back", [] {}, true},
      {"the unit's orders gone", [] { FindUnit(1, 1)->orderCount = 0; }, false},
      {"another waypoint", [] { FindUnit(1, 1)->orders[3].h = 1; }, false},
      {"the reference point gone", [] { FreeRecordList(g_trps); }, false},
      {"another player's unit changed", [] { FindUnit(1, 2)->orderCount = 0; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NoteGivenOrders(10, &given);
    c.change();
    EXPECT_EQ(GivenOrdersKept(given), c.kept);
    GiveOrders(FindUnit(1, 1), 3);
    if (g_trps == nullptr) AddTrp(g_trps, 10);
  }

  // The note outlasts the host's end of the operation.
  g_ordersReplacedNote = 1;
  const std::uint8_t done[2] = {NET_MSG_SITUATION_UPDATE_DONE, 0};
  NetReceiveMessage(done, 2);
  EXPECT_EQ(presenter.line1, OrdersReplacedText());
  g_ordersReplacedNote = 0;
  g_gamePaused = 0;
}
