// One computer of a network game for the chat and sound process tests: the game's network code
// over real sockets, what the Communications window would show and the sounds it plays written
// to standard output one line each, and a bounded run.
//
//   net_chat_peer role=host|join port=N call=NAME [pin=N] [force=N] [expect=N] [seconds=N]
//                 [say=TEXT] [to=all|host|N (a force)] [script=chat|status]
// The host, once `expect` participants are in, says "<call>: go" to all; a joined computer with
// say= sends its line when it has seen its first line. A second later the host sends
// "<call>: to red" to the Red players and a sound to everyone, and stops it on all computers a
// second after that. With script=status the host instead sends a situation update to all,
// prints its Network Status rows and disconnects the player called Boris.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

#include "gamedata/combat_presenter.h"
#include "gamedata/game_globals.h"
#include "gamedata/preferences.h"
#include "gamedata/saved_games.h"
#include "gamedata/situation_header.h"
#include "network/admin_rows.h"
#include "network/deferred_messages.h"
#include "network/net_chat.h"
#include "network/net_messages.h"
#include "network/net_players.h"
#include "network/net_state.h"
#include "network/transport.h"
#include "platform/files.h"
#include "platform/net_socket.h"
#include "toolbox/resources.h"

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

class ChatPresenter : public CombatPresenter {
 public:
  bool CommsWindowOpen() override { return open_; }
  void ShowCommsWindow(const char* received) override {
    open_ = true;
    if (received != nullptr) Say(std::string("shown: ") + received);
  }
  void AddChatLine(const char* text) override { Say(std::string("shown: ") + text); }
  bool SawALine() const { return open_; }
  bool StartSoundFile(const char* path) override {
    Say(std::string("sound-start ") + path);
    return true;
  }
  // The sound plays until it is stopped.
  bool SoundStillPlaying() override { return true; }
  // With 1 when a stop was asked for (a stop message, a click, a key).
  void StopSounds() override { Say("sound-stop " + std::to_string(g_soundStopRequested)); }
  void ShowTimedAlert(int textId, int, int) override { Say("alert " + std::to_string(textId)); }

 private:
  bool open_ = false;
};

class ChatHost : public NullCombatHost {
 public:
  int JoinRequestDialog(int, NetPlayer* player, const JoinRecord&, const JoinRecord&,
                        int* sendUpdate) override {
    *sendUpdate = 0;
    Say(std::string("joined ") + player->callSign + " " + std::to_string(player->pin));
    return 1;
  }
};

ChatPresenter g_presenter;
ChatHost g_host;
using Clock = std::chrono::steady_clock;

int Participants() {
  int n = 0;
  for (NetPlayer* p = g_netPlayers ? g_netPlayers->next : nullptr; p != nullptr; p = p->next) ++n;
  return n;
}

void Sleep(int ms) {
  pf::NetWaitForActivity(ms);
}

void HostPass() {
  TransportIdle();
  ServePendingConnections();
  if (g_pendingPlayers != nullptr) ProcessPendingJoin();
  if (g_pendingMessageType != 0) HandlePendingMessage();
  if (g_playerNodePool != nullptr) FreePlayerNodePool();
}

std::uint16_t MaskArg() {
  const std::string to = Arg("to", "all");
  if (to == "all") return CHAT_TO_ALL;
  if (to == "host") return CHAT_TO_HOST;
  return ChatForceBit(std::atoi(to.c_str()));
}

int RunHost(Clock::time_point deadline) {
  if (!OpenNetworkEndpoint(true, PackIPv4(127, 0, 0, 1), std::atoi(Arg("port").c_str()),
                           NetReceiveMessage, NetConnectionLost)) {
    Say("listen-failed");
    return 1;
  }
  g_netState = NET_STATE_CONNECTED;
  Say("listening");
  const int expect = std::atoi(Arg("expect", "1").c_str());
  Clock::time_point all{};
  int step = 0;
  while (Clock::now() < deadline) {
    HostPass();
    if (step == 0 && Participants() >= expect && Arg("script") == "status") {
      Say("update " + std::to_string(SendSituationUpdate(nullptr)));
      ReportLines rows;
      BuildNetworkStatusRows(&rows);
      for (const ReportLine& row : rows)
        Say("row " + row.text + (row.color != 0 ? " (red)" : ""));
      for (NetPlayer* p = g_netPlayers->next; p != nullptr; p = p->next)
        if (std::strcmp(p->callSign, "Boris") == 0) {
          CloseConnection(p, nullptr);
          Say("disconnected Boris");
          break;
        }
      all = Clock::now();
      step = 4;
    }
    if (step == 4) {
      if (Clock::now() - all > std::chrono::milliseconds(1000)) break;
      Sleep(10);
      continue;
    }
    if (step == 0 && Participants() >= expect) {
      all = Clock::now();
      Say("go " + std::to_string(SendChatFromSeat(CHAT_TO_ALL, (Arg("call") + ": go").c_str())));
      step = 1;
    }
    // Once everyone is in and the players' own lines went round, the host's turn.
    if (step == 1 && Clock::now() - all > std::chrono::milliseconds(1000)) {
      Say("sent " + std::to_string(SendChatFromSeat(ChatForceBit(2), (Arg("call") + ": to red").c_str())));
      SendSoundToPlayers(nullptr, "Drum Roll.wav");
      Say("sound-sent");
      step = 2;
    }
    if (step == 2 && Clock::now() - all > std::chrono::milliseconds(2000)) {
      SendStopSoundToAll();
      Say("stop-sent");
      step = 3;
    }
    if (step == 3 && Clock::now() - all > std::chrono::milliseconds(3000)) break;
    Sleep(10);
  }
  Say("players " + std::to_string(Participants()));
  CloseAllConnections();
  return 0;
}

int RunJoiner(Clock::time_point deadline) {
  g_isClient = 1;
  if (!OpenNetworkEndpoint(false, PackIPv4(127, 0, 0, 1), std::atoi(Arg("port").c_str()),
                           NetReceiveMessage, NetConnectionLost)) {
    Say("connect-failed");
    return 1;
  }
  Say("connected");
  bool said = Arg("say").empty();
  const auto start = Clock::now();
  while (Clock::now() < deadline) {
    NetIdleAndHandle();
    if (g_netState == NET_STATE_IDLE && Clock::now() - start > std::chrono::milliseconds(500)) {
      Say("lost");
      break;
    }
    if (!said && g_presenter.SawALine()) {
      said = true;
      const std::string text = Arg("call") + ": " + Arg("say");
      Say("said " + std::to_string(SendChatFromSeat(MaskArg(), text.c_str())));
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
  // Each computer has its own program folder with the sound it may be sent.
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("net_chat_peer_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder / "zSounds");
  std::ofstream(folder / "zSounds" / "Drum Roll.wav") << "RIFF";
  pf::SetProgramPath(pf::GamePath((folder / "korvan4").string()));
  g_combatPresenter = &g_presenter;
  g_combatHost = &g_host;
  g_gameMode = std::int16_t(MODE_NETWORK | MODE_TEAMS_NETWORK);
  std::strncpy(g_scenarioName, "Sample", sizeof g_scenarioName - 1);
  std::strncpy(g_prefs.callSign, Arg("call", "Peer").c_str(), 15);
  g_netTimeout = 10;
  const int pin = std::atoi(Arg("pin", "0").c_str());
  const int force = std::atoi(Arg("force", "0").c_str());
  g_ownPin = std::uint8_t(pin);
  g_ownForce = std::int16_t(force);
  g_prefs.pinPreference = std::uint8_t(pin);
  g_prefs.forcePreference = std::uint8_t(force);
  const auto deadline = Clock::now() + std::chrono::seconds(std::atoi(Arg("seconds", "15").c_str()));
  int result = 0;
  if (Arg("role") == "host") {
    g_isHost = 1;
    result = RunHost(deadline);
  } else {
    result = RunJoiner(deadline);
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return result;
}
