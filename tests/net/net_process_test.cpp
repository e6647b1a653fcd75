// Network games between separate processes on the loopback address: each computer is a net_peer
// process; the tests read what each showed. Every run is bounded: a process still alive after
// its time is killed.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

int FreePort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in in{};
  in.sin_family = AF_INET;
  in.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&in), sizeof in);
  socklen_t size = sizeof in;
  getsockname(fd, reinterpret_cast<sockaddr*>(&in), &size);
  close(fd);
  return ntohs(in.sin_port);
}

class Peer {
 public:
  Peer(const std::string& name, std::vector<std::string> args) {
    out_ = (std::filesystem::temp_directory_path() /
            ("net_peer_" + std::to_string(getpid()) + "_" + name + ".txt"))
               .string();
    pid_ = fork();
    if (pid_ == 0) {
      FILE* f = std::freopen(out_.c_str(), "w", stdout);
      (void)f;
      std::vector<char*> argv;
      std::string path = NET_PEER_PATH;
      argv.push_back(path.data());
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(path.c_str(), argv.data());
      _exit(127);
    }
  }
  ~Peer() {
    Kill();
    std::filesystem::remove(out_);
  }
  std::string Output() const {
    std::ifstream in(out_);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Waits until the output holds the text (or the seconds passed).
  bool WaitFor(const std::string& text, int seconds = 15) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
      if (Output().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  bool Has(const std::string& text) const { return Output().find(text) != std::string::npos; }
  // Waits for the process to end by itself (bounded), then kills it.
  void Finish(int seconds = 25) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (pid_ > 0 && std::chrono::steady_clock::now() < end) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    Kill();
  }
  void Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  std::string out_;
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
  ASSERT_TRUE(host.WaitFor("resumed 0", 25)) << host.Output();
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
  ASSERT_TRUE(host.WaitFor("all-combat-done", 25)) << host.Output();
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

TEST(NetProcesses, AJoinerWithAnotherScenarioIsRefused) {
  const int port = FreePort();
  Peer host("refuse_host", {"role=host", "mode=teams", PortArg(port), "call=Ump", "expect=1",
                            "script=wait", "seconds=10"});
  ASSERT_TRUE(host.WaitFor("listening"));
  Peer fox("fox", {"role=join", "mode=teams", PortArg(port), "call=Fox", "force=1",
                   "scenario=Other", "seconds=10"});
  ASSERT_TRUE(fox.WaitFor("lost"));
  host.Kill();
  fox.Finish();
  EXPECT_TRUE(host.Has("status: Fox tried to join with a different scenario - Fox: Other - "
                       "Host: Sample"))
      << host.Output();
  EXPECT_FALSE(host.Has("joined Fox"));
  EXPECT_TRUE(fox.Has("alert: You are using a different scenario than the host.  Host: Sample - "
                      "You: Other"))
      << fox.Output();
  EXPECT_TRUE(fox.Has("status: The connection to the host has been lost."));
}

TEST(NetProcesses, AKilledPlayerAndAKilledHostAreReported) {
  const int port = FreePort();
  Peer host("kill_host", {"role=host", "mode=teams", PortArg(port), "call=Ump", "expect=9",
                          "script=wait", "seconds=20"});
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

}  // namespace
