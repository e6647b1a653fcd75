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

#include "peer_process.h"

namespace {

using net_test::FreePort;

// Runs one net_chat_peer program; the args are its key=value settings, and what it prints is the
// only thing the tests judge it by.
class Peer : public net_test::PeerProcess {
 public:
  Peer(const std::string& name, std::vector<std::string> args)
      : PeerProcess(NET_CHAT_PEER_PATH, name, std::move(args)) {}
};

TEST(NetChatProcesses, MessagesGoWhereTheyAreAddressedAndTheHostsSoundPlaysUntilStopped) {
  const int port = FreePort();
  const std::string portArg = "port=" + std::to_string(port);
  // With expect=3 the host holds back its "go" until three participants are in, so the players
  // below can be started one after another without missing a line.
  Peer host("host", {"role=host", portArg, "call=Ump", "expect=3"});
  ASSERT_TRUE(host.WaitFor("listening"));
  // A joiner sends its say= text only after it has been shown a first line, here the host's "go",
  // so this line can't leave before Owl has joined.
  Peer blue("blue", {"role=join", portArg, "call=Anna", "pin=5", "force=1", "say=to all", "to=all"});
  ASSERT_TRUE(host.WaitFor("joined Anna 5")) << host.Output();
  // to=1 addresses force 1 alone, which is Anna's; neither the host nor Owl may show it.
  Peer red("red", {"role=join", portArg, "call=Boris", "pin=7", "force=2", "say=to blue", "to=1"});
  ASSERT_TRUE(host.WaitFor("joined Boris 7")) << host.Output();
  Peer owl("owl", {"role=join", portArg, "call=Owl", "pin=201", "say=hello all", "to=all"});
  ASSERT_TRUE(host.WaitFor("stop-sent")) << host.Output();
  host.Finish();
  for (Peer* p : {&blue, &red, &owl}) p->Finish();

  // A sender's own line isn't shown back to it, so "Anna: to all" is in blue's notShown list
  // although it goes to everyone.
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
    // The search begins at the start line, so an earlier stop doesn't count. The 1 is
    // g_soundStopRequested: the sound was stopped on request.
    const std::size_t stop = out.find("sound-stop 1\n", start);
    EXPECT_NE(stop, std::string::npos) << "the sound plays until the host stops it\n" << out;
  }
  EXPECT_FALSE(host.Has("alert")) << host.Output();
}

TEST(NetChatProcesses, NetworkStatusAfterAnUpdateAndDisconnectingAPlayer) {
  const int port = FreePort();
  const std::string portArg = "port=" + std::to_string(port);
  // script=status takes the host straight from the full table to its last step, so no chat or
  // sound is sent in this run.
  Peer host("status_host", {"role=host", portArg, "call=Ump", "expect=3", "script=status"});
  ASSERT_TRUE(host.WaitFor("listening"));
  Peer blue("status_blue", {"role=join", portArg, "call=Anna", "pin=5", "force=1"});
  ASSERT_TRUE(host.WaitFor("joined Anna 5")) << host.Output();
  Peer red("status_red", {"role=join", portArg, "call=Boris", "pin=7", "force=2"});
  ASSERT_TRUE(host.WaitFor("joined Boris 7")) << host.Output();
  Peer owl("status_owl", {"role=join", portArg, "call=Owl", "pin=201"});
  // The host prints this after its status rows, so they are all in its output by now.
  ASSERT_TRUE(host.WaitFor("disconnected Boris")) << host.Output();
  EXPECT_TRUE(red.WaitFor("lost")) << red.Output();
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
    // "(red)" marks a row with a nonzero colour; Boris's force, "Red", doesn't match it.
    EXPECT_EQ(row.find("(red)"), std::string::npos) << "brought up to date: " << row;
    EXPECT_NE(row.find(" ["), std::string::npos) << row;
  }
  // Three joined and one was cut off, which leaves 2. The lines must be adjacent, so the host
  // printed nothing between them.
  EXPECT_NE(out.find("disconnected Boris\nplayers 2\n"), std::string::npos)
      << "only that connection ended\n" << out;
}

}  // namespace
