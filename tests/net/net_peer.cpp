// One computer of a network game for the process tests: the game's network code over real
// sockets, its orders-phase duties played by a small script, a real-time clock, everything it
// shows written to standard output one line each, and a bounded run.
//
//   net_peer role=host|join mode=teams|two port=N [call=NAME] [pin=N] [force=N]
//            [scenario=NAME] [expect=N] [script=ping-pause|combat|wait] [seconds=N]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <thread>

#include "combat/combat_presenter.h"
#include "gamedata/game_globals.h"
#include "gamedata/preferences.h"
#include "gamedata/saved_games.h"
#include "gamedata/situation_header.h"
#include "network/deferred_messages.h"
#include "network/net_messages.h"
#include "network/net_players.h"
#include "network/net_state.h"
#include "network/net_waits.h"
#include "network/transport.h"
#include "platform/net_socket.h"
#include "toolbox/resources.h"
#include "toolbox/texts.h"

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
                       const char*) override {
    const std::string line = base1 != 0 ? LoadTextString(base1 + offset1) : (text1 ? text1 : "");
    if (!line.empty()) Say("status: " + line);
    if (line == LoadTextString(7577)) updateAnnounced = true;
    if (line == LoadTextString(5540)) allCombatOver = true;
  }
  bool updateAnnounced = false;
  bool allCombatOver = false;
  void SetMapBlanked(int blanked) override { Say("blanked " + std::to_string(blanked)); }
  void ShowTimedAlert(int textId, int, int) override { Say("alert: " + LoadTextString(textId)); }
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

// The host's part of the orders-phase loop: pending connections become pending records and are
// identified one at a time.
void HostPass() {
  TransportIdle();
  if (g_pendingEndpoint != nullptr) AddPendingConnection(g_pendingEndpoint);
  if (g_pendingPlayers != nullptr && g_remoteCombatRunning == 0) ProcessPendingJoin();
  if (g_pendingMessageType != 0) HandlePendingMessage();
  if (g_playerNodePool != nullptr) FreePlayerNodePool();
}

int RunHost(Clock::time_point deadline) {
  if (!OpenNetworkEndpoint(true, PackIPv4(127, 0, 0, 1), std::atoi(Arg("port").c_str()),
                           NetReceiveMessage, NetConnectionLost)) {
    Say("listen-failed");
    return 1;
  }
  Say("listening");
  const int expect = std::atoi(Arg("expect", "1").c_str());
  const std::string script = Arg("script", "wait");
  bool scripted = false;
  bool combatOver = false;
  while (Clock::now() < deadline) {
    HostPass();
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
        // The host's own combat phase has ended; it lets the others run theirs (announcing
        // and ending an update stands in for the exchange before combat), and they report.
        g_combatStartMode = 1;
        MarkCombatPhaseEnded();
        if (g_netPlayers != nullptr) g_netPlayers->combatDone = 1;
        Say("combat-over-here");
        for (NetPlayer* p = g_netPlayers->next; p != nullptr; p = p->next) {
          SendShortMessage(p->endpoint, NET_MSG_SITUATION_UPDATE_COMING);
          SendShortMessage(p->endpoint, NET_MSG_SITUATION_UPDATE_DONE);
        }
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
  while (Clock::now() < deadline) {
    NetIdleAndHandle();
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
    if (script == "combat" && !combatSent && g_presenter.updateAnnounced && g_gamePaused == 0) {
      // The host let this computer run its combat phase, which ends.
      // The host waits for no observer: its "every combat is over" may come before this
      // computer's own phase ends, and is not sent again.
      const bool allOverAlready = g_presenter.allCombatOver;
      g_remoteCombatRunning = 0;
      g_combatStartMode = 1;
      MarkCombatPhaseEnded();
      Say(std::string("combat-done-sent ") + std::to_string(SendCombatDone()));
      combatSent = true;
      if (allOverAlready) g_remoteCombatRunning = 0;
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
  g_combatPresenter = &g_presenter;
  g_combatHost = &g_host;
  const bool teams = Arg("mode", "teams") == "teams";
  g_gameMode = std::int16_t(MODE_NETWORK | (teams ? MODE_TEAMS_NETWORK : MODE_TWO_PLAYER_NETWORK));
  std::strncpy(g_scenarioName, Arg("scenario", "Sample").c_str(), sizeof g_scenarioName - 1);
  std::strncpy(g_prefs.callSign, Arg("call", "Peer").c_str(), 15);
  g_netTimeout = 5;
  g_remoteCombatRunning = 0;
  const int pin = std::atoi(Arg("pin", "0").c_str());
  const int force = std::atoi(Arg("force", "0").c_str());
  g_ownPin = std::uint8_t(pin);
  g_ownForce = std::int16_t(force);
  g_prefs.pinPreference = std::uint8_t(pin);
  g_prefs.forcePreference = std::uint8_t(force);
  const auto deadline = Clock::now() + std::chrono::seconds(std::atoi(Arg("seconds", "20").c_str()));
  if (Arg("role") == "host") {
    g_isHost = 1;
    return RunHost(deadline);
  }
  return RunJoiner(deadline);
}
