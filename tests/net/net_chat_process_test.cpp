// Chat and sounds between separate processes on the loopback address: a host, two players and an
// observer, each a net_chat_peer process; the test reads what each showed and played.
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
            ("net_chat_peer_" + std::to_string(getpid()) + "_" + name + ".txt"))
               .string();
    pid_ = fork();
    if (pid_ == 0) {
      FILE* f = std::freopen(out_.c_str(), "w", stdout);
      (void)f;
      std::vector<char*> argv;
      std::string path = NET_CHAT_PEER_PATH;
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
  bool WaitFor(const std::string& text, int seconds = 15) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
      if (Has(text)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  bool Has(const std::string& text) const { return Output().find(text) != std::string::npos; }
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

TEST(NetChatProcesses, MessagesGoWhereTheyAreAddressedAndTheHostsSoundPlaysUntilStopped) {
  const int port = FreePort();
  const std::string portArg = "port=" + std::to_string(port);
  Peer host("host", {"role=host", portArg, "call=Ump", "expect=3"});
  ASSERT_TRUE(host.WaitFor("listening"));
  Peer blue("blue", {"role=join", portArg, "call=Anna", "pin=5", "force=1", "say=to all", "to=all"});
  ASSERT_TRUE(host.WaitFor("joined Anna 5")) << host.Output();
  Peer red("red", {"role=join", portArg, "call=Boris", "pin=7", "force=2", "say=to blue", "to=1"});
  ASSERT_TRUE(host.WaitFor("joined Boris 7")) << host.Output();
  Peer owl("owl", {"role=join", portArg, "call=Owl", "pin=201", "say=hello all", "to=all"});
  ASSERT_TRUE(host.WaitFor("stop-sent", 30)) << host.Output();
  host.Finish();
  for (Peer* p : {&blue, &red, &owl}) p->Finish();

  const struct {
    const Peer* peer;
    std::vector<std::string> shown, notShown;
  } want[] = {
      {&host, {"Anna: to all", "Owl: hello all"}, {"Boris: to blue", "Ump: go"}},
      {&blue,
       {"Ump: go", "Boris: to blue", "Owl: hello all"},
       {"Anna: to all", "Ump: to red"}},
      {&red,
       {"Ump: go", "Anna: to all", "Owl: hello all", "Ump: to red"},
       {"Boris: to blue"}},
      {&owl, {"Ump: go", "Anna: to all"}, {"Boris: to blue", "Ump: to red", "Owl: hello all"}},
  };
  for (const auto& w : want) {
    const std::string out = w.peer->Output();
    for (const std::string& line : w.shown)
      EXPECT_NE(out.find("shown: " + line + "\n"), std::string::npos) << line << "\n" << out;
    for (const std::string& line : w.notShown)
      EXPECT_EQ(out.find("shown: " + line + "\n"), std::string::npos) << line << "\n" << out;
  }
  for (Peer* p : {&blue, &red, &owl}) {
    const std::string out = p->Output();
    const std::size_t start = out.find("sound-start zSounds\\Drum Roll.wav");
    ASSERT_NE(start, std::string::npos) << out;
    const std::size_t stop = out.find("sound-stop 1\n", start);
    EXPECT_NE(stop, std::string::npos) << "the sound plays until the host stops it\n" << out;
  }
  EXPECT_FALSE(host.Has("alert")) << host.Output();
}

TEST(NetChatProcesses, NetworkStatusAfterAnUpdateAndDisconnectingAPlayer) {
  const int port = FreePort();
  const std::string portArg = "port=" + std::to_string(port);
  Peer host("status_host", {"role=host", portArg, "call=Ump", "expect=3", "script=status"});
  ASSERT_TRUE(host.WaitFor("listening"));
  Peer blue("status_blue", {"role=join", portArg, "call=Anna", "pin=5", "force=1"});
  ASSERT_TRUE(host.WaitFor("joined Anna 5")) << host.Output();
  Peer red("status_red", {"role=join", portArg, "call=Boris", "pin=7", "force=2"});
  ASSERT_TRUE(host.WaitFor("joined Boris 7")) << host.Output();
  Peer owl("status_owl", {"role=join", portArg, "call=Owl", "pin=201"});
  ASSERT_TRUE(host.WaitFor("disconnected Boris", 40)) << host.Output();
  EXPECT_TRUE(red.WaitFor("lost", 10)) << red.Output();
  host.Finish();
  for (Peer* p : {&blue, &red, &owl}) p->Finish();
  const std::string out = host.Output();
  EXPECT_NE(out.find("update 0"), std::string::npos) << out;
  EXPECT_NE(out.find("row PIN 000, "), std::string::npos) << out;
  for (const char* who : {"row PIN 005, Anna, Blue, ", "row PIN 007, Boris, Red, ",
                          "row PIN 201, Owl, Observer ["}) {
    const std::size_t at = out.find(who);
    ASSERT_NE(at, std::string::npos) << who << "\n" << out;
    const std::string row = out.substr(at, out.find('\n', at) - at);
    EXPECT_EQ(row.find("(red)"), std::string::npos) << "brought up to date: " << row;
    EXPECT_NE(row.find(" ["), std::string::npos) << row;
  }
  EXPECT_NE(out.find("disconnected Boris\nplayers 2\n"), std::string::npos)
      << "only that connection ended\n" << out;
}

}  // namespace
