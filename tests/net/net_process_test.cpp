// Network games between separate processes on the loopback address: each computer is a net_peer
// process; the tests read what each showed. Every run is bounded: a process still alive after
// its time is killed.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "peer_process.h"

namespace {

using net_test::FreePort;

class Peer : public net_test::PeerProcess {
 public:
  Peer(const std::string& name, std::vector<std::string> args)
      : PeerProcess(NET_PEER_PATH, name, std::move(args)) {}
};

std::string PortArg(int port) {
  return "port=" + std::to_string(port);
}

TEST(NetProcesses, ATeamsHostAdmitsTwoPlayersAndAnObserverPingsAndPauses) {
  const int port = FreePort();
  Peer host("teams_host", {"role=host", "mode=teams", PortArg(port), "call=Ump", "expect=3",
                           "script=ping-pause"});
  ASSERT_TRUE(host.WaitFor("listening"));
  Peer blue("blue", {"role=join", "mode=teams", PortArg(port), "call=Anna", "force=1",
                     "script=pause"});
  ASSERT_TRUE(host.WaitFor("joined Anna"));
  Peer red("red", {"role=join", "mode=teams", PortArg(port), "call=Boris", "pin=4", "force=2",
                   "script=pause"});
  ASSERT_TRUE(host.WaitFor("joined Boris 4"));
  Peer owl("owl", {"role=join", "mode=teams", PortArg(port), "call=Owl", "pin=201",
                   "script=pause"});
  ASSERT_TRUE(host.WaitFor("resumed 0")) << host.Output();
  for (Peer* p : {&blue, &red, &owl}) p->Finish();
  host.Finish();
  EXPECT_TRUE(host.Has("pong Boris 1")) << host.Output();
  EXPECT_TRUE(host.Has("pong Anna 1"));
  EXPECT_TRUE(host.Has("pong Owl 1"));
  EXPECT_TRUE(host.Has("paused 1"));
  for (Peer* p : {&blue, &red, &owl}) {
    EXPECT_TRUE(p->Has("status: ...Game paused. The umpire has blocked all player access..."))
        << p->Output();
    EXPECT_TRUE(p->Has("blanked 1"));
    EXPECT_TRUE(p->Has("blanked 0"));
    EXPECT_TRUE(p->Has("resumed-here"));
  }
}

TEST(NetProcesses, ATwoPlayerCombatPhaseEndsOnEveryComputer) {
  const int port = FreePort();
  Peer host("two_host", {"role=host", "mode=two", PortArg(port), "call=Blue", "pin=1", "force=1",
                         "expect=2", "script=combat"});
  ASSERT_TRUE(host.WaitFor("listening"));
  Peer red("two_red", {"role=join", "mode=two", PortArg(port), "call=Red", "pin=2", "force=2",
                       "script=combat"});
  ASSERT_TRUE(host.WaitFor("joined Red"));
  Peer owl("two_owl", {"role=join", "mode=two", PortArg(port), "call=Owl", "pin=201",
                       "script=combat"});
  ASSERT_TRUE(host.WaitFor("all-combat-done")) << host.Output();
  red.Finish();
  owl.Finish();
  host.Finish();
  EXPECT_TRUE(host.Has("status: Red combat phase is over.")) << host.Output();
  EXPECT_FALSE(host.Has("status: Owl combat phase is over."));
  for (Peer* p : {&red, &owl}) {
    EXPECT_TRUE(p->Has("combat-done-sent 0")) << p->Output();
    EXPECT_TRUE(p->Has("status: Combat phase is over for all players."));
    EXPECT_TRUE(p->Has("all-combat-done"));
  }
}

// A two-player joiner starts waiting as if a combat phase ran elsewhere; the host's accept lets it
// give its orders, without any situation update.
TEST(NetProcesses, ATwoPlayerJoinerMayGiveOrdersOnceAccepted) {
  const int port = FreePort();
  Peer host("open_host", {"role=host", "mode=two", PortArg(port), "call=Blue", "pin=1", "force=1",
                          "expect=1", "script=wait"});
  ASSERT_TRUE(host.WaitFor("listening"));
  Peer red("open_red", {"role=join", "mode=two", PortArg(port), "call=Red", "pin=2", "force=2"});
  ASSERT_TRUE(host.WaitFor("joined Red"));
  EXPECT_TRUE(red.WaitFor("orders-open")) << red.Output();
  net_test::KillTogether({&host, &red});
  EXPECT_TRUE(red.Has("status: Combat phase is over for all players.")) << red.Output();
}

TEST(NetProcesses, AJoinerWithAnotherScenarioIsRefused) {
  const int port = FreePort();
  Peer host("refuse_host", {"role=host", "mode=teams", PortArg(port), "call=Ump", "expect=1",
                            "script=wait"});
  ASSERT_TRUE(host.WaitFor("listening"));
  Peer fox("fox", {"role=join", "mode=teams", PortArg(port), "call=Fox", "force=1",
                   "scenario=Other"});
  ASSERT_TRUE(fox.WaitFor("lost"));
  net_test::KillTogether({&host, &fox});
  EXPECT_TRUE(host.Has("status: Fox tried to join with a different scenario - Fox: Other - "
                       "Host: Sample"))
      << host.Output();
  EXPECT_FALSE(host.Has("joined Fox"));
  EXPECT_TRUE(fox.Has("alert: You are using a different scenario than the host.  Host: Sample - "
                      "You: Other"))
      << fox.Output();
  EXPECT_TRUE(fox.Has("status: The connection to the host has been lost."));
}

// Both computers open the sample scenario, the joiner's copy of it revised to another version:
// the host refuses the joiner and says why on its status line, and the joiner is told so in an
// alert, each with both versions.
TEST(NetProcesses, AJoinerWithAnotherVersionOfTheScenarioIsRefused) {
  const int port = FreePort();
  Peer host("version_host", {"role=host", "mode=teams", PortArg(port), "call=Ump", "expect=1",
                             "script=wait", "game=sample"});
  ASSERT_TRUE(host.WaitFor("listening")) << host.Output();
  Peer fox("version_fox", {"role=join", "mode=teams", PortArg(port), "call=Fox", "force=1",
                           "game=sample", "scenario-version=9002"});
  ASSERT_TRUE(fox.WaitFor("lost")) << fox.Output();
  net_test::KillTogether({&host, &fox});
  EXPECT_TRUE(host.Has("status: Fox tried to join with a different scenario version number - "
                       "Fox: v9002 - Host: v9001"))
      << host.Output();
  EXPECT_FALSE(host.Has("joined Fox"));
  EXPECT_TRUE(fox.Has("alert: You are using a different scenario version number than the host.  "
                      "Host: v9001 - You: v9002"))
      << fox.Output();
  EXPECT_TRUE(fox.Has("status: The connection to the host has been lost."));
}

TEST(NetProcesses, AKilledPlayerAndAKilledHostAreReported) {
  const int port = FreePort();
  Peer host("kill_host", {"role=host", "mode=teams", PortArg(port), "call=Ump", "expect=9",
                          "script=wait"});
  ASSERT_TRUE(host.WaitFor("listening"));
  {
    Peer doomed("doomed", {"role=join", "mode=teams", PortArg(port), "call=Gone", "force=3"});
    ASSERT_TRUE(host.WaitFor("joined Gone"));
    doomed.Kill();
  }
  ASSERT_TRUE(host.WaitFor("status: Gone Green PIN 11 has left the network.")) << host.Output();
  Peer survivor("survivor", {"role=join", "mode=teams", PortArg(port), "call=Stay", "force=1"});
  ASSERT_TRUE(host.WaitFor("joined Stay"));
  host.Kill();
  ASSERT_TRUE(survivor.WaitFor("lost"));
  survivor.Finish();
  EXPECT_TRUE(survivor.Has("status: The connection to the host has been lost."))
      << survivor.Output();
}

// A plain connection to the host that never says a word; false once the host closed it.
class SilentConnection {
 public:
  // With wait false the connection is only started (a flood does not wait for the host).
  explicit SilentConnection(int port, bool wait = true) {
    fd_ = socket(AF_INET, SOCK_STREAM | (wait ? 0 : SOCK_NONBLOCK), 0);
    sockaddr_in in{};
    in.sin_family = AF_INET;
    in.sin_port = htons(std::uint16_t(port));
    in.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connect(fd_, reinterpret_cast<sockaddr*>(&in), sizeof in);
  }
  ~SilentConnection() { close(fd_); }
  SilentConnection(const SilentConnection&) = delete;
  SilentConnection& operator=(const SilentConnection&) = delete;
  // Reads what came (the host's question) and waits up to ms for the close.
  bool Open(int ms = 0) {
    pollfd p{fd_, POLLIN, 0};
    while (poll(&p, 1, ms) == 1) {
      char buffer[256];
      if (recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT) <= 0) return false;
    }
    return true;
  }

 private:
  int fd_ = -1;
};

// Silent connections ahead of a real joiner: the joiner is taken in while they still wait for
// their time to run out; each is then closed and shown with its address.
TEST(NetProcesses, SilentConnectionsDoNotKeepARealJoinerOut) {
  const int port = FreePort();
  Peer host("silent_host", {"role=host", "mode=teams", PortArg(port), "call=Ump", "expect=9",
                            "script=wait"});
  ASSERT_TRUE(host.WaitFor("listening"));
  std::vector<std::unique_ptr<SilentConnection>> silent;
  for (int i = 0; i < 4; ++i) silent.push_back(std::make_unique<SilentConnection>(port));
  Peer anna("silent_anna", {"role=join", "mode=teams", PortArg(port), "call=Anna", "force=1"});
  ASSERT_TRUE(host.WaitFor("joined Anna")) << host.Output();
  int openAtJoin = 0;
  for (auto& c : silent) openAtJoin += c->Open() ? 1 : 0;
  EXPECT_EQ(openAtJoin, 4) << "the joiner did not wait for the silent connections";
  for (auto& c : silent) EXPECT_FALSE(c->Open(40000)) << "closed when its time ran out";
  ASSERT_TRUE(host.WaitFor("status: Unknown Player (127.0.0.1:")) << host.Output();
  net_test::KillTogether({&host, &anna});
  EXPECT_TRUE(host.Has(") was disconnected.")) << host.Output();
  EXPECT_FALSE(host.Has("status:  has left the network.")) << host.Output();
  EXPECT_FALSE(anna.Has("lost")) << anna.Output();
}

// A flood of two hundred silent connections at once, more than may wait: a real joiner that
// comes during it is taken in all the same.
TEST(NetProcesses, AFloodOfSilentConnectionsDoesNotKeepARealJoinerOut) {
  const int port = FreePort();
  Peer host("flood_host", {"role=host", "mode=teams", PortArg(port), "call=Ump", "expect=9",
                           "script=wait"});
  ASSERT_TRUE(host.WaitFor("listening"));
  std::vector<std::unique_ptr<SilentConnection>> flood;
  for (int i = 0; i < 200; ++i) flood.push_back(std::make_unique<SilentConnection>(port, false));
  ASSERT_TRUE(host.WaitFor("status: Unknown Player (127.0.0.1:")) << host.Output();
  Peer anna("flood_anna", {"role=join", "mode=teams", PortArg(port), "call=Anna", "force=1"});
  EXPECT_TRUE(host.WaitFor("joined Anna")) << host.Output();
  net_test::KillTogether({&host, &anna});
  EXPECT_FALSE(anna.Has("lost")) << anna.Output();
}

// The last "dump <hash>" line a computer printed.
std::string LastDump(const Peer& p) {
  const std::string out = p.Output();
  const std::size_t at = out.rfind("\ndump ");
  if (at == std::string::npos) return "none";
  return out.substr(at + 1, out.find('\n', at + 1) - at - 1);
}

// The "dump-before <hash>" line, as a "dump <hash>" line.
std::string Before(const Peer& p) {
  const std::string out = p.Output();
  const std::size_t at = out.find("dump-before ");
  if (at == std::string::npos) return "none";
  return "dump " + out.substr(at + 12, out.find('\n', at) - at - 12);
}

// A teams game on the sample grown to 400 units: the host, two players of Blue (PINs 11 and 13)
// and an observer, each with its script.
struct SampleGame {
  SampleGame(const std::string& name, const std::string& hostScript, const std::string& anna,
             const std::string& cara, const std::string& hostSave = "save=")
      : port(FreePort()),
        host(name + "_host", {"role=host", "mode=teams", PortArg(port), "call=Ump", "expect=3",
                              "game=sample", "script=" + hostScript, hostSave}) {
    ok = host.WaitFor("listening");
    if (!ok) return;
    players.emplace_back(new Peer(name + "_anna", {"role=join", "mode=teams", PortArg(port),
                                                   "call=Anna", "pin=11", "force=1", "game=sample",
                                                   "script=" + anna}));
    ok = host.WaitFor("joined Anna");
    players.emplace_back(new Peer(name + "_cara", {"role=join", "mode=teams", PortArg(port),
                                                   "call=Cara", "pin=13", "force=1", "game=sample",
                                                   "script=" + cara}));
    ok = ok && host.WaitFor("joined Cara");
    players.emplace_back(new Peer(name + "_owl", {"role=join", "mode=teams", PortArg(port),
                                                  "call=Owl", "pin=201", "game=sample"}));
    ok = ok && host.WaitFor("joined Owl");
  }
  int port;
  Peer host;
  std::vector<std::unique_ptr<Peer>> players;
  bool ok = false;
};

}  // namespace

TEST(NetDataFlows, AnUpdateLeavesEveryComputerWithTheHostsState) {
  SampleGame game("update", "update", "wait", "wait");
  ASSERT_TRUE(game.ok) << game.host.Output();
  ASSERT_TRUE(game.host.WaitFor("serials Anna=7 Cara=7 Owl=7")) << game.host.Output();
  EXPECT_TRUE(game.host.Has("update 0"));
  EXPECT_TRUE(game.host.Has("units 400"));
  for (auto& p : game.players) {
    ASSERT_TRUE(p->WaitFor("dump ")) << p->Output();
    EXPECT_EQ(LastDump(*p), LastDump(game.host)) << p->Output();
  }
}

TEST(NetDataFlows, AnOrdersExchangeMergesEveryPlayersOwnOrders) {
  SampleGame game("exchange", "exchange", "exchange", "exchange");
  ASSERT_TRUE(game.ok) << game.host.Output();
  ASSERT_TRUE(game.host.WaitFor("exchange 0")) << game.host.Output();
  const std::string out = game.host.Output();
  const std::size_t first = out.find("dump ");
  const std::string updated = out.substr(first, out.find('\n', first) - first);
  for (auto& p : game.players) {
    ASSERT_TRUE(p->WaitFor(LastDump(game.host))) << p->Output();
  }
  // The players' changes are in: the state is not the one the update gave.
  EXPECT_EQ(updated.find(LastDump(game.host)), std::string::npos);
  EXPECT_TRUE(game.host.Has("serials Anna=7 Cara=7 Owl=7")) << game.host.Output();
  // The players now run the combat phase: their reports of its end are awaited.
  EXPECT_TRUE(game.host.Has("combat-done 0 0 0")) << game.host.Output();
}

TEST(NetDataFlows, StartMode2HandsOutTheHostsStateWithoutCollecting) {
  SampleGame game("mode2", "mode2", "exchange", "exchange");
  ASSERT_TRUE(game.ok) << game.host.Output();
  ASSERT_TRUE(game.host.WaitFor("exchange 0")) << game.host.Output();
  // The host's state is the one it had before: the players' changes were not taken.
  EXPECT_EQ(Before(game.host), LastDump(game.host));
  EXPECT_FALSE(game.host.Has("...Asking for Orders..."));
  for (auto& p : game.players) ASSERT_TRUE(p->WaitFor(LastDump(game.host))) << p->Output();
}

// The last "queue <id> <orders>" line a player printed: the unit it gave orders to, after its
// last pull.
std::string LastQueue(const Peer& p) {
  const std::string out = p.Output();
  const std::size_t at = out.rfind("\nqueue ");
  if (at == std::string::npos) return "none";
  return out.substr(at + 1, out.find('\n', at + 1) - at - 1);
}

// Both players give their first unit waypoints and plot a reference point, and finish their
// orders; the umpire moves Anna's unit and updates everyone, with and without collecting their
// orders first; start mode 2 hands out the host's state without collecting. What each seat holds
// and says afterwards.
TEST(NetDataFlows, AnUmpiresUpdateKeepsThePlayersOrdersOnlyWhenCollectedAndTellsThemOtherwise) {
  const std::string note =
      "status: The host's situation replaced orders you had given. Give them again.";
  struct Case {
    const char* host;
    bool kept;
  };
  for (const Case& c : {Case{"collect-reupdate", true}, Case{"reupdate", false},
                        Case{"mode2", false}}) {
    SCOPED_TRACE(c.host);
    SampleGame game(std::string("orders_") + c.host, c.host, "orders", "orders");
    ASSERT_TRUE(game.ok) << game.host.Output();
    ASSERT_TRUE(game.host.WaitFor(c.kept || std::string(c.host) == "reupdate" ? "host-queue"
                                                                               : "exchange 0"))
        << game.host.Output() << game.players[0]->Output();
    for (int i = 0; i < 2; ++i) {
      Peer& p = *game.players[std::size_t(i)];
      ASSERT_TRUE(p.WaitFor(LastDump(game.host))) << p.Output();
      const std::string out = p.Output();
      const std::size_t at = out.find("given ");
      ASSERT_NE(at, std::string::npos) << out;
      const std::string id = out.substr(at + 6, out.find(' ', at + 6) - at - 6);
      EXPECT_EQ(LastQueue(p), "queue " + id + (c.kept ? " 2" : " 0")) << out;
      EXPECT_EQ(p.Has(note), !c.kept) << out;
    }
    if (std::string(c.host) != "mode2") {
      // The umpire's move stands in every case; the orders with it only when collected.
      const std::string out = game.host.Output();
      const std::size_t at = out.find("host-queue ");
      ASSERT_NE(at, std::string::npos);
      std::istringstream line(out.substr(at + 11));
      std::string id, h;
      int orders = -1;
      line >> id >> orders >> h;
      EXPECT_EQ(orders, c.kept ? 2 : 0) << out;
      EXPECT_TRUE(game.host.Has("moved " + id + " " + h + "\n")) << out;
      EXPECT_TRUE(game.players[0]->Has("queue " + id)) << game.players[0]->Output();
    }
  }
}

TEST(NetDataFlows, ACancelledExchangeRestoresTheHostFromItsBackup) {
  SampleGame game("cancel", "cancel", "exchange", "exchange");
  ASSERT_TRUE(game.ok) << game.host.Output();
  ASSERT_TRUE(game.host.WaitFor("exchange 604")) << game.host.Output();
  EXPECT_TRUE(game.host.Has("serials Anna=0 Cara=0 Owl=0")) << game.host.Output();
  EXPECT_EQ(Before(game.host), LastDump(game.host));
  EXPECT_TRUE(game.host.Has("status: Orders exchange cancelled by host."));
  for (auto& p : game.players)
    EXPECT_TRUE(p->WaitFor("status: Orders exchange failed or was cancelled by the host."))
        << p->Output();
}

TEST(NetDataFlows, APlayerKilledMidPullIsListedAndTheOthersFinish) {
  SampleGame game("die", "exchange", "die", "exchange");
  ASSERT_TRUE(game.ok) << game.host.Output();
  ASSERT_TRUE(game.host.WaitFor("exchange 0")) << game.host.Output();
  EXPECT_TRUE(game.host.Has("errors: Anna")) << game.host.Output();
  EXPECT_TRUE(game.players[0]->Has("dying"));
  for (std::size_t i = 1; i < game.players.size(); ++i)
    ASSERT_TRUE(game.players[i]->WaitFor(LastDump(game.host))) << game.players[i]->Output();
  EXPECT_TRUE(game.host.Has("serials Cara=7 Owl=7"));
}

// A folder where combatrun finds a saved game's scenario and map, as in the samples folder.
struct SaveFolder {
  SaveFolder() {
    const std::filesystem::path samples = std::filesystem::path(KORVAN_BINARY_DIR) / "samples";
    path = std::filesystem::temp_directory_path() / ("net_saves_" + std::to_string(getpid()));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    for (const char* sub : {"_Battles", "Maps"})
      std::filesystem::copy(samples / sub, path / sub, std::filesystem::copy_options::recursive);
  }
  ~SaveFolder() { std::filesystem::remove_all(path); }
  std::string File(const std::string& name) const { return (path / name).string(); }
  std::filesystem::path path;
};

// The "sha256 ..." line combatrun prints for a saved game after `phases` phases.
std::string CombatRunHash(const std::string& save, int phases) {
  const std::string command = std::string(COMBATRUN_PATH) + " '" + save + "' --phases " +
                              std::to_string(phases) + " --seed 7 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return "no combatrun";
  std::string out;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
  pclose(pipe);
  const std::size_t at = out.find("sha256 ");
  return at == std::string::npos ? out : out.substr(at + 7, 64);
}

// The last "sim <sha256>" line a computer printed.
std::string LastSim(const Peer& p) {
  const std::string out = p.Output();
  const std::size_t at = out.rfind("\nsim ");
  return at == std::string::npos ? "none" : out.substr(at + 5, 64);
}

// After the same orders exchange, the two players' saved games hold the same game: the hash of
// the shared simulation state agrees as loaded and after a combat phase played from each. What a
// seat keeps of its own (its force, PIN and host role, the fog it sees, its window places) is
// not part of that state.
TEST(NetSaves, TwoPlayersSavesAfterAnExchangeHoldTheSameGame) {
  SaveFolder folder;
  const int port = FreePort();
  Peer host("saves_blue", {"role=host", "mode=two", PortArg(port), "call=Blue", "pin=1",
                           "force=1", "expect=1", "game=sample", "script=exchange",
                           "save=" + folder.File("blue.kvn")});
  ASSERT_TRUE(host.WaitFor("listening")) << host.Output();
  Peer red("saves_red", {"role=join", "mode=two", PortArg(port), "call=Red", "pin=2", "force=2",
                         "game=sample", "script=exchange",
                         "save=" + folder.File("red.kvn")});
  ASSERT_TRUE(host.WaitFor("exchange 0")) << host.Output();
  ASSERT_TRUE(red.WaitFor(LastDump(host))) << red.Output();
  ASSERT_TRUE(red.WaitFor(LastDump(host) + "\nsim " + LastSim(host) + "\nsaved"))
      << red.Output();
  ASSERT_TRUE(host.Has("saved")) << host.Output();
  net_test::KillTogether({&host, &red});
  const std::string blueLoaded = CombatRunHash(folder.File("blue.kvn"), 0);
  EXPECT_EQ(blueLoaded, LastSim(host)) << "the save holds what the computer held";
  EXPECT_EQ(CombatRunHash(folder.File("red.kvn"), 0), blueLoaded);
  EXPECT_EQ(LastSim(red), blueLoaded);
  const std::string bluePlayed = CombatRunHash(folder.File("blue.kvn"), 1);
  ASSERT_EQ(bluePlayed.size(), 64u) << bluePlayed;
  EXPECT_EQ(CombatRunHash(folder.File("red.kvn"), 1), bluePlayed);
}

// The value of the last "<key> <value>" line a computer printed.
std::string LastValue(const Peer& p, const std::string& key) {
  const std::string out = "\n" + p.Output();
  const std::size_t at = out.rfind("\n" + key + " ");
  if (at == std::string::npos) return "none";
  const std::size_t from = at + key.size() + 2;
  return out.substr(from, out.find('\n', from) - from);
}

// A two-player joiner that comes back from its save of a minute ago is sent the host's situation
// as it joins: after the next orders exchange, which takes Red's units from the joiner, both
// computers hold them where the host had them, with the elements it had, not the older ones the
// joiner came back with.
TEST(NetSaves, ATwoPlayerJoinerBackFromAnOlderSaveGoesOnFromTheHostsSituation) {
  const int port = FreePort();
  Peer host("rejoin_blue", {"role=host", "mode=two", PortArg(port), "call=Blue", "pin=1",
                            "force=1", "expect=1", "game=sample", "script=rejoin"});
  ASSERT_TRUE(host.WaitFor("listening")) << host.Output();
  Peer red("rejoin_red", {"role=join", "mode=two", PortArg(port), "call=Red", "pin=2", "force=2",
                          "game=sample", "script=rejoin", "behind=1"});
  ASSERT_TRUE(host.WaitFor("\nexchange ")) << host.Output();
  const std::string start = LastValue(host, "red-held-at-start");
  ASSERT_NE(start, "none") << host.Output();
  EXPECT_NE(LastValue(red, "red-held-behind"), start)
      << "the joiner comes back with its older picture";
  EXPECT_TRUE(host.Has("\nexchange 0")) << host.Output();
  EXPECT_EQ(LastValue(host, "red-held"), start) << host.Output();
  ASSERT_TRUE(red.WaitFor(LastDump(host))) << red.Output();
  EXPECT_EQ(LastValue(red, "red-held"), start) << red.Output();
  net_test::KillTogether({&host, &red});
}

// In a teams game only the umpire saves; after its update every player and the observer hold
// the situation of the umpire's save.
TEST(NetSaves, EveryTeamsPlayerHoldsTheUmpiresSavedSituation) {
  SaveFolder folder;
  SampleGame game("saves_teams", "update", "wait", "wait", "save=" + folder.File("umpire.kvn"));
  ASSERT_TRUE(game.ok) << game.host.Output();
  ASSERT_TRUE(game.host.WaitFor("serials Anna=7 Cara=7 Owl=7")) << game.host.Output();
  ASSERT_TRUE(game.host.Has("saved")) << game.host.Output();
  const std::string umpire = CombatRunHash(folder.File("umpire.kvn"), 0);
  EXPECT_EQ(umpire, LastSim(game.host));
  for (auto& p : game.players) {
    ASSERT_TRUE(p->WaitFor(LastDump(game.host))) << p->Output();
    ASSERT_TRUE(p->WaitFor("sim " + umpire)) << p->Output();
  }
}

TEST(NetDataFlows, ABoardingAndATowBetweenTwoPlayersReachEveryComputer) {
  {
    SampleGame game("board", "board", "board", "wait");
    ASSERT_TRUE(game.ok) << game.host.Output();
    ASSERT_TRUE(game.players[0]->WaitFor("board 0")) << game.players[0]->Output();
    for (Peer* p : {&game.host, game.players[1].get(), game.players[2].get()})
      EXPECT_TRUE(p->WaitFor(" BOARD-T tower")) << p->Output();
  }
  {
    SampleGame game("tow", "tow", "tow", "wait");
    ASSERT_TRUE(game.ok) << game.host.Output();
    ASSERT_TRUE(game.players[0]->WaitFor("tow 0")) << game.players[0]->Output();
    for (Peer* p : {&game.host, game.players[1].get(), game.players[2].get()})
      EXPECT_TRUE(p->WaitFor(" TOW-W")) << p->Output();
  }
}

namespace {

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

}  // namespace

// Cara chats to all and has Anna's tower take her gun in tow as soon as she hears that the host
// updates every player (a second time: the first gave every seat the host's units), Anna first.
// Neither reaches Anna while she is updated: every seat's update completes, each other seat shows
// the chat once (Anna after her update), the tow is made on every seat, and the seats updated
// after it hold the host's game.
TEST(NetDataFlows, AChatAndATowDuringAnotherPlayersUpdateReachEverySeatOnce) {
  SampleGame game("crossing", "update2", "wait", "chat-tow");
  ASSERT_TRUE(game.ok) << game.host.Output();
  ASSERT_TRUE(game.host.WaitFor("serials Anna=7 Cara=7 Owl=7")) << game.host.Output();
  Peer& anna = *game.players[0];
  Peer& cara = *game.players[1];
  Peer& owl = *game.players[2];
  EXPECT_TRUE(cara.WaitFor("tow 0")) << cara.Output();
  for (Peer* p : {&game.host, &anna, &cara, &owl})
    EXPECT_TRUE(p->WaitFor(" TOW-W")) << p->Output();
  for (Peer* p : {&game.host, &anna, &owl}) {
    ASSERT_TRUE(p->WaitFor("chat: Cara: hello")) << p->Output();
    EXPECT_EQ(Count(p->Output(), "chat: "), 1u) << p->Output();
  }
  EXPECT_EQ(Count(cara.Output(), "chat: "), 0u) << "never back to its sender";
  const std::string annaSaw = anna.Output();
  EXPECT_LT(annaSaw.rfind("\ndump "), annaSaw.find("chat: Cara: hello")) << annaSaw;
  for (Peer* p : {&cara, &owl}) EXPECT_TRUE(p->WaitFor(LastDump(game.host))) << p->Output();
  for (Peer* p : {&anna, &cara, &owl})
    EXPECT_FALSE(p->Has("Situation update failed")) << p->Output();
  EXPECT_FALSE(game.host.Has("was disconnected")) << game.host.Output();
}
