// One computer of a network game for the process tests: the game's network code over real
// sockets, its orders-phase duties played by a small script, a real-time clock, everything it
// shows written to standard output one line each, and a bounded run.
//
//   net_peer role=host|join mode=teams|two port=N [call=NAME] [pin=N] [force=N]
//            [scenario=NAME] [expect=N] [seconds=N] [game=sample [scenario-version=NNNN]]
//            [script=ping-pause|combat|wait|update|update2|exchange|mode2|cancel|board|tow|die|
//                    chat-tow|rejoin|orders|reupdate|collect-reupdate]
//            [save=FILE] [behind=1]
// With game=sample the host plays the sample scenario grown to 400 units (force 1's units shared
// by PINs 11 and 13; in a two-player game each force's units are its player's; with
// scenario-version a copy of the sample revised to that version), and every
// computer prints "dump <hash>" of the game state it holds after each update or exchange, and
// "sim <sha256>" of the simulation state as combatrun hashes it. With save=FILE a computer that
// may save writes its saved game there each time, and says "saved". Every chat a computer shows
// is printed as "chat: <text>". The host with script=update2 updates every player twice; a player
// with script=chat-tow, told that the second update comes, chats to all and has the other
// player's tower take its gun in tow at once. A player with behind=1 comes back from a save a
// minute older (its clock and its own force's units set back); with script=rejoin the host sends
// no update of its own but runs an orders exchange once the players are done, and a player gives
// its orders as soon as it may. Every computer prints "red-held <hash>" of where Red's units
// stand with their elements after each update or exchange, just before its "dump" line (the host
// also "red-held-at-start"). A player with script=orders, once updated, gives its first unit two
// waypoints and plots a reference point, finishes its orders, and after each later pull prints "queue <unit id> <orders>" of that unit. The host with script=reupdate or
// collect-reupdate, once the players are done, moves the first unit of PIN 11 as the umpire and
// updates every player again (collecting their orders first with collect-reupdate); it prints
// "moved <unit id> <h>" after the move and "host-queue <unit id> <orders> <h>" at the end.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <tuple>
#include <sodium.h>
#include <unistd.h>

#include "combat/cargo.h"
#include "combat/unit_transport.h"
#include "gamedata/auto_saves.h"
#include "gamedata/combat_presenter.h"
#include "gamedata/game_globals.h"
#include "gamedata/net_situation_file.h"
#include "gamedata/preferences.h"
#include "gamedata/record_lists.h"
#include "gamedata/saved_games.h"
#include "gamedata/scenario_module.h"
#include "gamedata/situation_header.h"
#include "gamedata/support_records.h"
#include "gamedata/terrain_map.h"
#include "gamedata/unit_types.h"
#include "network/deferred_messages.h"
#include "network/net_blocks.h"
#include "network/net_chat.h"
#include "network/net_exchange.h"
#include "network/net_messages.h"
#include "network/net_players.h"
#include "network/net_state.h"
#include "network/net_waits.h"
#include "network/transport.h"
#include "network/unit_mirror.h"
#include "orders/towing.h"
#include "orders/unit_operations.h"
#include "platform/files.h"
#include "platform/net_socket.h"
#include "platform/pe_module.h"
#include "toolbox/random.h"
#include "toolbox/resources.h"
#include "toolbox/texts.h"
#include "tools/combatrun/combat_dump.h"

namespace {

std::map<std::string, std::string> g_args;

std::string Arg(const std::string& key, const std::string& fallback = "") {
  const auto it = g_args.find(key);
  return it == g_args.end() ? fallback : it->second;
}

void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

class PrintingPresenter : public CombatPresenter {
 public:
  void SetMessageLines(int, int base1, int offset1, int, int, const char* text1,
                       const char* text2) override {
    const std::string line = base1 != 0 ? LoadTextString(base1 + offset1) : (text1 ? text1 : "");
    if (!line.empty()) Say("status: " + line);
    if (text2 != nullptr && text2[0] != 0) Say("status2: " + std::string(text2));
    // The end of every complete pull on a player.
    if (text2 != nullptr && (text2 == LoadTextString(7506) || text2 == LoadTextString(7507))) ++pulls;
    if (line == LoadTextString(7577)) {
      updateAnnounced = true;
      ++updatesAnnounced;
    }
    if (line == LoadTextString(5540)) allCombatOver = true;
  }
  void SetMessageLine2(int, const char* text) override {
    SetMessageLines(0, 0, 0, 0, 0, nullptr, text);
  }
  bool updateAnnounced = false;
  int updatesAnnounced = 0;
  bool allCombatOver = false;
  bool ordersEnded = false;
  void SetMapBlanked(int blanked) override { Say("blanked " + std::to_string(blanked)); }
  void ShowTimedAlert(int textId, int, int) override { Say("alert: " + LoadTextString(textId)); }
  void CloseCommsWindow() override { ordersEnded = g_ordersPhaseRunning == 0; }
  void ShowCommsWindow(const char* received) override {
    if (received != nullptr) Say(std::string("chat: ") + received);
  }
  void AddChatLine(const char* text) override { Say(std::string("chat: ") + text); }
  int pulls = 0;
};

class ScriptHost : public NullCombatHost {
 public:
  int JoinRequestDialog(int, NetPlayer* player, const JoinRecord&, const JoinRecord& other,
                        int* sendUpdate) override {
    *sendUpdate = 0;
    // A teams host gives a player without a PIN the next free one.
    if ((g_gameMode & MODE_TEAMS_NETWORK) && other.pin == 0) player->pin = std::uint8_t(++nextPin);
    Say(std::string("joined ") + player->callSign + " " + std::to_string(player->pin));
    return 1;
  }
  void NetworkErrorsWindow(int, int) override {
    std::string names;
    for (NetErrorEntry* e = g_netErrorList; e != nullptr; e = e->next)
      names += std::string(" ") + e->callSign;
    Say("errors:" + names);
  }
  std::int32_t TickCount() override {
    return std::int32_t(pf::NetMilliseconds() * 60 / 1000);
  }
  bool ServeNetworkWaitEvent() override {
    if (onWait) onWait();
    return false;
  }
  std::function<void()> onWait;
  int nextPin = 10;
};

PrintingPresenter g_presenter;
ScriptHost g_host;

int Players(bool withObservers = true) {
  int n = 0;
  for (NetPlayer* p = g_netPlayers ? g_netPlayers->next : nullptr; p != nullptr; p = p->next)
    if (withObservers || p->pin != NET_PIN_OBSERVER) ++n;
  return n;
}

void Sleep(int ms) {
  pf::NetWaitForActivity(ms);
}

using Clock = std::chrono::steady_clock;

// The game state that every computer must hold alike after a pull: what the rules read of each
// unit and record (what a seat shows, its fog and its own visibility sums, is left out).
std::string StateText() {
  std::string t;
  auto add = [&t](long long v) { t += std::to_string(v) + ","; };
  for (int f = 1; f < FORCE_SLOTS; ++f) {
    for (UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next) {
      for (long long v : {(long long)u->unitId, (long long)u->force, (long long)u->pin,
                          (long long)u->originPin, (long long)u->state, (long long)u->typeId,
                          (long long)u->position.v, (long long)u->position.h,
                          (long long)u->facing, (long long)u->elements,
                          (long long)u->orderCount, (long long)u->carryState,
                          (long long)(u->carrier ? u->carrier->unitId : 0),
                          (long long)(u->tower ? u->tower->unitId : 0)})
        add(v);
      for (const OrderEntry& o : u->orders) add(o.v * 65536LL + o.h + o.kind * 7LL);
      t += ";";
    }
    add((long long)CountRecords(g_forces[f].artillery));
    add((long long)CountRecords(g_forces[f].airSorties));
    t += "|";
  }
  for (long long v : {(long long)CountRecords(g_trps), (long long)CountRecords(g_missilesInFlight),
                      (long long)CountRecords(g_minefields), (long long)CountRecords(g_wrecks),
                      (long long)CountRecords(g_unitTallies)})
    add(v);
  for (int i = 0; i < kGameRandomTableSize; ++i) add(g_gameRandomTable[i]);
  return t;
}

// The simulation state as combatrun hashes a saved game (what a seat shows is left out).
std::string SimHash() {
  const std::string dump = combat_dump::DumpSavedState();
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(dump.data()), dump.size());
  std::string hex;
  char two[3];
  for (unsigned char b : digest) {
    std::snprintf(two, sizeof two, "%02x", b);
    hex += two;
  }
  return hex;
}

std::filesystem::path s_ownFolder;  // this computer's own files, its program folder

// The game as this computer holds it, saved where the test asked (a seat that may not save, a
// teams player, writes nothing).
void SaveCopy() {
  const std::string to = Arg("save");
  if (to.empty()) return;
  if (SaveGame(SAVE_LOW_MEMORY) != 0) {
    Say("save-failed");
    return;
  }
  const std::filesystem::path written = s_ownFolder / LowMemorySaveName();
  std::error_code ec;
  if (!std::filesystem::exists(written, ec)) return;
  std::filesystem::copy_file(written, to, std::filesystem::copy_options::overwrite_existing, ec);
  Say(ec ? "save-failed " + ec.message() : "saved");
}

// Where every unit of Red (a two-player joiner's force) stands and how many elements it has, as
// this computer holds it.
std::string RedHeld() {
  std::uint64_t h = 1469598103934665603ull;
  const auto add = [&h](long long v) {
    for (char c : std::to_string(v) + ",") h = (h ^ std::uint8_t(c)) * 1099511628211ull;
  };
  for (const UnitRecord* u = g_forces[2].units; u != nullptr; u = u->next)
    for (long long v : {(long long)u->unitId, (long long)u->force, (long long)u->state,
                        (long long)u->position.v, (long long)u->position.h,
                        (long long)u->elements})
      add(v);
  return std::to_string(h);
}

// This computer comes back from a save a minute older than the game: the clock a minute back,
// its own force's units where they stood then, with the elements they have lost since.
void SetBackAMinute() {
  if (g_clockMinute > 0) {
    --g_clockMinute;
  } else {
    g_clockMinute = 59;
    --g_clockHour;
  }
  for (UnitRecord* u = g_forces[g_ownForce].units; u != nullptr; u = u->next) {
    if (u->state != UNIT_ON_MAP) continue;
    for (int step : {3, -3}) {
      const PackedPoint before{u->position.v, std::int16_t(u->position.h + step)};
      if (!PointInRect(before, g_mapRect)) continue;
      u->position = before;
      break;
    }
    if (u->elements < MAX_ELEMENTS) ++u->elements;
  }
  Say("red-held-behind " + RedHeld());
}

void Dump(const char* what) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : StateText()) h = (h ^ c) * 1099511628211ull;
  std::size_t units = 0;
  for (int f = 1; f < FORCE_SLOTS; ++f) units += CountRecords(g_forces[f].units);
  Say("red-held " + RedHeld());
  Say(std::string(what) + " " + std::to_string(h) + " units " + std::to_string(units) +
      " random-index " + std::to_string(g_gameRandomIndex));
  if (std::strcmp(what, "dump") == 0) {
    Say("sim " + SimHash());
    SaveCopy();
  }
}

UnitRecord* Named(const char* name) {
  for (int f = 1; f < FORCE_SLOTS; ++f)
    for (UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next)
      if (std::strncmp(u->itemName, name, sizeof u->itemName) == 0) return u;
  return nullptr;
}

void SetName(UnitRecord* u, const char* name) {
  std::memset(u->itemName, 0, sizeof u->itemName);
  std::strncpy(u->itemName, name, sizeof u->itemName - 1);
}

// The sample scenario file, or with scenario-version=NNNN a copy of it in this computer's own
// folder revised to that version (the four digits of its version string changed).
std::filesystem::path SampleScenarioFile(const std::filesystem::path& samples) {
  const std::filesystem::path shipped = samples / "_Battles" / "Sample.sce";
  const std::string version = Arg("scenario-version");
  if (version.empty()) return shipped;
  std::ifstream in(shipped, std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // The string table's entry: its length, 4, then "9001" in UTF-16.
  const std::string shippedEntry("\x04\0" "9\0" "0\0" "0\0" "1\0", 10);
  const std::size_t at = bytes.find(shippedEntry);
  if (version.size() != 4 || at == std::string::npos) return {};
  for (std::size_t i = 0; i < 4; ++i) bytes[at + 2 + 2 * i] = version[i];
  const std::filesystem::path revised = s_ownFolder / "Sample.sce";
  std::ofstream(revised, std::ios::binary) << bytes;
  return revised;
}

// The sample scenario, grown to 400 units by copies of its own; force 1's units are shared by
// the players of PINs 11 and 13, a transport and a tower of PIN 11 are marked for the mirrored
// operations, with a squad and a unit to tow of PIN 13.
bool LoadSampleGame() {
  LoadUnitTypes();
  LoadWeaponTables();
  ResetForces();
  const std::filesystem::path samples = std::filesystem::path(KORVAN_BINARY_DIR) / "samples";
  const std::filesystem::path file = SampleScenarioFile(samples);
  if (file.empty()) {
    Say("no-scenario the sample's version string was not found");
    return false;
  }
  std::string why;
  auto module = pf::PeModule::FromFile(file.string(), &why);
  if (module == nullptr) {
    Say("no-scenario " + why);
    return false;
  }
  const std::string program = pf::GamePath(samples.string()) + "\\";
  std::string error;
  if (LoadScenarioFromModule(std::move(module), MapLookupFolders(0, "", program + "_Battles\\", program),
                             {0, 0, 1024, 768}, &error) != 0) {
    Say("no-scenario " + error);
    return false;
  }
  std::uint32_t nextId = 1;
  std::size_t count = 0;
  for (int f = 1; f < FORCE_SLOTS; ++f)
    for (UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next) {
      nextId = std::max(nextId, u->unitId + 1);
      ++count;
    }
  for (int round = 0; count < 400 && count > 0; ++round) {
    for (int f = 1; f < FORCE_SLOTS && count < 400; ++f) {
      UnitRecord* last = g_forces[f].units;
      if (last == nullptr) continue;
      std::size_t n = CountRecords(g_forces[f].units);
      UnitRecord* u = g_forces[f].units;
      for (std::size_t i = 0; i < n && count < 400; ++i, u = u->next) {
        if (u->typeId <= LAST_MARKER_KIND) continue;
        auto* copy = new UnitRecord(*u);
        copy->next = nullptr;
        copy->unitId = nextId++;
        copy->carrier = copy->tower = copy->target = copy->priorityTarget = nullptr;
        copy->artilleryRecord = nullptr;
        copy->group = nullptr;
        copy->carryState = 0;
        copy->load = 0;
        copy->position.h = std::int16_t(copy->position.h + 7 * (round + 1));
        *ListTail(&g_forces[f].units) = copy;
        ++count;
      }
    }
  }
  bool odd = false;
  UnitRecord *transport = nullptr, *squad = nullptr, *tower = nullptr, *towed = nullptr;
  for (UnitRecord* u = g_forces[1].units; u != nullptr; u = u->next) {
    u->pin = u->originPin = std::uint8_t(odd ? 13 : 11);
    odd = !odd;
    const bool free = u->carrier == nullptr && u->tower == nullptr && u->carryState == 0 &&
                      u->typeId > LAST_MARKER_KIND;
    if (!free) continue;
    if (transport == nullptr && u->capacity - u->load > 0 && (u->classFlags & CLASS_INFANTRY) == 0) {
      transport = u;
    } else if (squad == nullptr && (u->classFlags & CLASS_INFANTRY) != 0 && u->personnel > 0) {
      squad = u;
    } else if (tower == nullptr && (u->classFlags & CLASS_INFANTRY) == 0) {
      tower = u;
    } else if (towed == nullptr && (u->classFlags & CLASS_INFANTRY) == 0) {
      towed = u;
    }
  }
  for (int f = 2; f < FORCE_SLOTS; ++f)
    for (UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next) u->pin = u->originPin = 0;
  // In a two-player game the player of each force gives all of its orders.
  if ((g_gameMode & MODE_TWO_PLAYER_NETWORK) != 0)
    for (int f = 1; f <= 2; ++f)
      for (UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next)
        u->pin = u->originPin = std::uint8_t(f);
  // The squad is made small enough for the transport's room.
  if (transport != nullptr && squad != nullptr && squad->personnel > transport->capacity - transport->load)
    squad->personnel = std::int16_t(transport->capacity - transport->load);
  for (auto [u, name, pin] : {std::tuple{transport, "BOARD-T", 11}, std::tuple{squad, "BOARD-P", 13},
                              std::tuple{tower, "TOW-W", 11}, std::tuple{towed, "TOW-G", 13}}) {
    if (u == nullptr) continue;
    SetName(u, name);
    u->pin = u->originPin = std::uint8_t(pin);
  }
  for (int f = 1; f < FORCE_SLOTS; ++f)
    for (ArtilleryRecord* r = g_forces[f].artillery; r != nullptr; r = r->next)
      r->pin = r->unit != nullptr ? r->unit->pin : 0;
  Say("game " + std::to_string(count) + " units" + (transport && squad ? " board" : "") +
      (tower && towed ? " tow" : ""));
  return true;
}

// Where each marked unit rides or is towed, as this computer holds it (printed when it changes).
std::string s_lastLinks;
void SayLinks() {
  UnitRecord* squad = Named("BOARD-P");
  UnitRecord* towed = Named("TOW-G");
  const std::string links =
      "links carrier " + std::to_string(squad && squad->carrier ? squad->carrier->unitId : 0) +
      (squad && squad->carrier && std::strcmp(squad->carrier->itemName, "BOARD-T") == 0 ? " BOARD-T" : "") +
      " tower " + std::to_string(towed && towed->tower ? towed->tower->unitId : 0) +
      (towed && towed->tower && std::strcmp(towed->tower->itemName, "TOW-W") == 0 ? " TOW-W" : "");
  if (links != s_lastLinks) Say(links);
  s_lastLinks = links;
}

// The host's part of the orders-phase loop: pending connections are asked who they are, and
// the identified ones are decided on one at a time.
void HostPass() {
  TransportIdle();
  ServePendingConnections();
  if (g_pendingPlayers != nullptr && g_remoteCombatRunning == 0) ProcessPendingJoin();
  if (g_pendingMessageType != 0) HandlePendingMessage();
  RunAskedOperations();
  if (g_playerNodePool != nullptr) FreePlayerNodePool();
}

std::string Serials() {
  std::string s = "serials";
  for (NetPlayer* p = g_netPlayers ? g_netPlayers->next : nullptr; p != nullptr; p = p->next)
    s += " " + std::string(p->callSign) + "=" + std::to_string(p->settingsSerialSent);
  return s;
}

bool AllPlayersDone() {
  for (NetPlayer* p = g_netPlayers ? g_netPlayers->next : nullptr; p != nullptr; p = p->next)
    if (p->pin != NET_PIN_OBSERVER && p->ordersDone == 0) return false;
  return true;
}

// The first unit of the PIN in play.
UnitRecord* FirstUnitOf(int pin) {
  for (int f = 1; f < FORCE_SLOTS; ++f)
    for (UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next)
      if (u->pin == pin && u->state != UNIT_OFF_MAP) return u;
  return nullptr;
}

// The host's data flows: an update, then (by the script) an exchange once the players are done.
void HostDataScript(const std::string& script, Clock::time_point deadline) {
  g_settingsSerial = 7;
  // A save places the units still awaiting set-up, as the game's saves do: the players are sent
  // the state the save holds.
  SaveCopy();
  // With rejoin the players go on from the join, as a two-player game does.
  if (script != "rejoin") {
    if (script == "update2") Say("first-update " + std::to_string(SendSituationUpdate(nullptr)));
    const int updated = SendSituationUpdate(nullptr);
    Dump("dump");
    Say("update " + std::to_string(updated));
    Say(Serials());
  }
  if (script == "update" || script == "update2" || script == "board" || script == "tow") return;
  while (Clock::now() < deadline && !AllPlayersDone()) {
    HostPass();
    Sleep(5);
  }
  if (script == "reupdate" || script == "collect-reupdate") {
    UnitRecord* moved = FirstUnitOf(11);
    moved->position.h = std::int16_t(moved->position.h + 1);
    AdvanceSettingsSerial();
    Say("moved " + std::to_string(moved->unitId) + " " + std::to_string(moved->position.h));
    const std::uint32_t id = moved->unitId;
    const int force = moved->force;
    if (script == "collect-reupdate") Say("collected " + std::to_string(ReceivePlayerOrders(nullptr)));
    Say("update2 " + std::to_string(SendSituationUpdate(nullptr)));
    // The merge may have replaced the record: the unit is looked up again.
    for (moved = g_forces[force].units; moved != nullptr && moved->unitId != id;) moved = moved->next;
    Say("host-queue " + std::to_string(moved->unitId) + " " + std::to_string(moved->orderCount) +
        " " + std::to_string(moved->position.h));
    return;
  }
  g_combatStartMode = std::int16_t(script == "mode2" ? 2 : 1);
  if (script == "mode2" || script == "cancel") {
    // Writing the backup places the units still awaiting set-up, as every save does; the state
    // after that is what a cancel restores and what mode 2 hands out.
    WriteNetSituationFile();
    Dump("dump-before");
  }
  if (script == "cancel") {
    // The host cancels while it pulls the second player's orders.
    g_host.onWait = [] {
      if (g_blockSourcePlayer != nullptr && std::strcmp(g_blockSourcePlayer->callSign, "Cara") == 0)
        g_netCancel = 1;
    };
  }
  const int result = RunOrdersExchange();
  g_host.onWait = nullptr;
  Dump("dump");
  std::string done = "combat-done";
  for (NetPlayer* p = g_netPlayers ? g_netPlayers->next : nullptr; p != nullptr; p = p->next)
    done += " " + std::to_string(p->combatDone);
  Say(done);
  Say(Serials());
  Say("exchange " + std::to_string(result));
}

int RunHost(Clock::time_point deadline) {
  if (!OpenNetworkEndpoint(true, PackIPv4(127, 0, 0, 1), std::atoi(Arg("port").c_str()),
                           NetReceiveMessage, NetConnectionLost)) {
    Say("listen-failed");
    return 1;
  }
  Say("listening");
  Say("red-held-at-start " + RedHeld());
  const int expect = std::atoi(Arg("expect", "1").c_str());
  const std::string script = Arg("script", "wait");
  bool scripted = false;
  bool combatOver = false;
  while (Clock::now() < deadline) {
    HostPass();
    if (Arg("game") == "sample") SayLinks();
    if (!scripted && Players() >= expect) {
      scripted = true;
      if (script == "ping-pause") {
        for (NetPlayer* p = g_netPlayers->next; p != nullptr; p = p->next)
          Say(std::string("pong ") + p->callSign + " " +
              (PingPlayer(p->endpoint) ? "1" : "0"));
        TogglePause();
        Say(std::string("paused ") + std::to_string(g_gamePaused));
        for (int i = 0; i < 50; ++i) {
          HostPass();
          Sleep(10);
        }
        TogglePause();
        Say(std::string("resumed ") + std::to_string(g_gamePaused));
      } else if (script == "combat") {
        // The host hands the phase out (its players' reports are awaited anew), ends the orders
        // phase on every computer and ends its own phase; the others report.
        for (NetPlayer* p = g_netPlayers->next; p != nullptr; p = p->next) p->combatDone = 0;
        for (NetPlayer* p = g_netPlayers->next; p != nullptr; p = p->next)
          SendShortMessage(p->endpoint, NET_MSG_END_ORDERS_PHASE);
        g_combatStartMode = 1;
        MarkCombatPhaseEnded();
        if (g_netPlayers != nullptr) g_netPlayers->combatDone = 1;
        Say("combat-over-here");
      } else if (script != "wait") {
        HostDataScript(script, deadline);
      }
    }
    if (scripted && script == "combat" && !combatOver && g_remoteCombatRunning != 0) {
      bool all = true;
      for (NetPlayer* p = g_netPlayers->next; p != nullptr; p = p->next)
        if (p->pin < NET_PIN_OBSERVER && p->combatDone == 0) all = false;
      if (all) {
        g_remoteCombatRunning = 0;
        for (NetPlayer* p = g_netPlayers->next; p != nullptr; p = p->next)
          SendShortMessage(p->endpoint, NET_MSG_ALL_COMBAT_DONE);
        combatOver = true;
        Say("all-combat-done");
      }
    }
    if (scripted && Players() == 0) break;
    Sleep(10);
  }
  Say("players " + std::to_string(Players()));
  CloseAllConnections();
  return 0;
}

// A player changes the orders of its own units: each faces one step further.
void ChangeOwnOrders() {
  for (int f = 1; f < FORCE_SLOTS; ++f)
    for (UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next)
      if (u->pin == g_ownPin) u->facing = std::uint8_t((u->facing + 1) % 8);
}

int RunJoiner(Clock::time_point deadline) {
  g_isClient = 1;
  if (!OpenNetworkEndpoint(false, PackIPv4(127, 0, 0, 1), std::atoi(Arg("port").c_str()),
                           NetReceiveMessage, NetConnectionLost)) {
    Say("connect-failed");
    return 1;
  }
  Say("connected");
  const std::string script = Arg("script", "wait");
  bool combatSent = false;
  bool paused = false;
  int updates = 0;
  bool changed = false;
  bool operated = false;
  bool ordersOpen = false;
  const UnitRecord* given = nullptr;
  while (Clock::now() < deadline) {
    TransportIdle();
    if (!ordersOpen && g_remoteCombatRunning == 0) {
      ordersOpen = true;
      Say("orders-open");
    }
    // A player that dies in the middle of the host's pull of its orders.
    if (script == "die" && g_pendingMessageType == NET_MSG_REQUEST_UNITS) {
      Say("dying");
      std::_Exit(0);
    }
    if (g_pendingMessageType != 0) HandlePendingMessage();
    if (g_presenter.pulls != updates) {
      updates = g_presenter.pulls;
      Dump("dump");
      if (given != nullptr) {
        const UnitRecord* u = FirstUnitOf(g_ownPin);
        Say("queue " + std::to_string(u->unitId) + " " + std::to_string(u->orderCount));
      }
    }
    if (g_presenter.updateAnnounced || updates > 0) SayLinks();
    if (g_joinProblemText[0] != 0) {
      Say(std::string("alert: ") + g_joinProblemText);
      g_joinProblemText[0] = 0;
    }
    if (g_netState == NET_STATE_IDLE) {
      Say("lost");
      break;
    }
    if (g_gamePaused != 0) paused = true;
    if (script == "pause" && paused && g_gamePaused == 0) {
      Say("resumed-here");
      break;
    }
    if ((script == "exchange" || script == "die") && updates == 1 && !changed && g_gamePaused == 0) {
      ChangeOwnOrders();
      changed = true;
      Say("changed " + std::to_string(SendOrdersDone()));
    }
    if (script == "rejoin" && ordersOpen && !changed && g_gamePaused == 0 &&
        g_remoteCombatRunning == 0) {
      // Back in the game: its orders are given as soon as it may give them.
      ChangeOwnOrders();
      changed = true;
      Say("changed " + std::to_string(SendOrdersDone()));
    }
    if (script == "orders" && updates == 1 && given == nullptr && g_gamePaused == 0) {
      // As the orders window: two waypoints for the first unit, and a reference point.
      UnitRecord* u = FirstUnitOf(g_ownPin);
      u->orderCount = 2;
      for (int i = 1; i <= 2; ++i)
        u->orders[i] = OrderEntry{std::int16_t(u->position.v + 10 * i),
                                  std::int16_t(u->position.h + 10 * i), 0, 1, 0};
      auto* trp = new TrpRecord{};
      trp->pin = g_ownPin;
      trp->force = std::uint8_t(g_ownForce);
      trp->point = u->position;
      *ListTail(&g_trps) = trp;
      given = u;
      Say("given " + std::to_string(u->unitId) + " " + std::to_string(SendOrdersDone()));
    }
    if (script == "board" && updates == 1 && !operated && g_gamePaused == 0) {
      operated = true;
      Say("board " + std::to_string(RunUnitOperation(UNIT_OP_LOAD, Named("BOARD-T"),
                                                     Named("BOARD-P"), UnitOpFrom::kOwnPlayer)));
    }
    if (script == "chat-tow" && g_presenter.updatesAnnounced == 2 && !operated) {
      // While another player is updated: a chat to all, then a tow mirrored to everyone.
      operated = true;
      SendChatFromSeat(CHAT_TO_ALL, (std::string(g_prefs.callSign) + ": hello").c_str());
      Say("tow " + std::to_string(RunUnitOperation(UNIT_OP_TOW, Named("TOW-W"), Named("TOW-G"),
                                                   UnitOpFrom::kOwnPlayer)));
    }
    if (script == "tow" && updates == 1 && !operated && g_gamePaused == 0) {
      // As the orders window's tow command: mirrored first, then made here.
      operated = true;
      Say("tow " + std::to_string(RunUnitOperation(UNIT_OP_TOW, Named("TOW-W"), Named("TOW-G"),
                                                   UnitOpFrom::kOwnPlayer)));
    }
    if (script == "combat" && !combatSent && g_presenter.ordersEnded) {
      // The host ended the orders phase; this computer's combat phase runs and ends. The host's
      // report that every phase is over may come before this end: it is not lost.
      g_combatStartMode = 1;
      MarkCombatPhaseEnded();
      Say(std::string("combat-done-sent ") + std::to_string(SendCombatDone()));
      combatSent = true;
    }
    if (script == "combat" && combatSent && g_remoteCombatRunning == 0) {
      Say("all-combat-done");
      break;
    }
    Sleep(10);
  }
  CloseAllConnections();
  Say("end");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const char* eq = std::strchr(argv[i], '=');
    if (eq != nullptr) g_args[std::string(argv[i], std::size_t(eq - argv[i]))] = eq + 1;
  }
  std::string error;
  if (!OpenProgramModule(&error, KORVAN_PROGRAM_MODULE)) {
    Say("no-texts " + error);
    return 1;
  }
  // Each computer keeps its own files (the exchange's backup) in a folder of its own.
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("net_peer_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  s_ownFolder = folder;
  pf::SetProgramPath(pf::GamePath((folder / "korvan4").string()));
  g_combatPresenter = &g_presenter;
  g_combatHost = &g_host;
  const bool teams = Arg("mode", "teams") == "teams";
  g_gameMode = std::int16_t(MODE_NETWORK | (teams ? MODE_TEAMS_NETWORK : MODE_TWO_PLAYER_NETWORK));
  std::strncpy(g_scenarioName, Arg("scenario", "Sample").c_str(), sizeof g_scenarioName - 1);
  std::strncpy(g_prefs.callSign, Arg("call", "Peer").c_str(), 15);
  g_netTimeout = 10;
  // As the game starts: a joiner waits, as if a combat phase ran elsewhere, until the host
  // releases it; the host finds no one in combat at its first pass.
  g_remoteCombatRunning = Arg("role") == "host" ? 0 : 1;
  const int pin = std::atoi(Arg("pin", "0").c_str());
  const int force = std::atoi(Arg("force", "0").c_str());
  g_ownPin = std::uint8_t(pin);
  g_ownForce = std::int16_t(force);
  g_prefs.pinPreference = std::uint8_t(pin);
  g_prefs.forcePreference = std::uint8_t(force);
  const auto deadline = Clock::now() + std::chrono::seconds(std::atoi(Arg("seconds", "20").c_str()));
  int result = 0;
  if (Arg("role") == "host") {
    g_isHost = 1;
    if (Arg("game") == "sample" && !LoadSampleGame()) return 1;
    std::strncpy(g_scenarioName, Arg("scenario", "Sample").c_str(), sizeof g_scenarioName - 1);
    result = RunHost(deadline);
  } else {
    // A player opens the same scenario; the host's updates then replace what it holds.
    if (Arg("game") == "sample" && !LoadSampleGame()) return 1;
    if (Arg("behind") == "1") SetBackAMinute();
    std::strncpy(g_scenarioName, Arg("scenario", "Sample").c_str(), sizeof g_scenarioName - 1);
    result = RunJoiner(deadline);
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return result;
}
