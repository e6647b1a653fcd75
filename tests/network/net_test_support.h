// What the network tests share: a host opened on the loopback address, raw peers that speak the
// wire format byte by byte, and a host and presenter that record what the network shows.
#pragma once

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "gamedata/combat_presenter.h"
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
#include "toolbox/resources.h"

namespace net_test {

// The program's texts, which the network's messages are made of.
class ProgramTexts : public ::testing::Environment {
 public:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(OpenProgramModule(&error, KORVAN_PROGRAM_MODULE)) << error;
  }
};
inline ::testing::Environment* const kProgramTexts =
    ::testing::AddGlobalTestEnvironment(new ProgramTexts);

inline std::uint32_t Loopback() {
  return PackIPv4(127, 0, 0, 1);
}

// A port nobody listens on now.
inline int FreePort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in in{};
  in.sin_family = AF_INET;
  in.sin_addr.s_addr = Loopback();
  bind(fd, reinterpret_cast<sockaddr*>(&in), sizeof in);
  socklen_t size = sizeof in;
  getsockname(fd, reinterpret_cast<sockaddr*>(&in), &size);
  close(fd);
  return ntohs(in.sin_port);
}

inline std::vector<std::uint8_t> Frame(std::uint8_t tag, std::uint32_t value,
                                       const std::vector<std::uint8_t>& payload = {}) {
  std::vector<std::uint8_t> f = {tag, std::uint8_t(value >> 24), std::uint8_t(value >> 16),
                                 std::uint8_t(value >> 8), std::uint8_t(value)};
  f.insert(f.end(), payload.begin(), payload.end());
  return f;
}

inline std::vector<std::uint8_t> DataFrame(const std::vector<std::uint8_t>& payload) {
  return Frame(FRAME_DATA, std::uint32_t(payload.size()), payload);
}

inline std::vector<std::uint8_t> Short(std::uint8_t type) {
  return DataFrame({type, 0});
}

// A peer on a plain blocking socket that writes and reads the wire format itself.
class RawPeer {
 public:
  // With wait false the connection is only started (a crowd connecting at once must not wait
  // for the host, which runs on the same thread).
  explicit RawPeer(int port, bool wait = true) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in in{};
    in.sin_family = AF_INET;
    in.sin_port = htons(std::uint16_t(port));
    in.sin_addr.s_addr = Loopback();
    const int flags = fcntl(fd_, F_GETFL, 0);
    if (!wait) fcntl(fd_, F_SETFL, flags | O_NONBLOCK);
    connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&in), sizeof in) == 0 ||
                 (!wait && errno == EINPROGRESS);
    if (!wait) fcntl(fd_, F_SETFL, flags);
  }
  ~RawPeer() { Close(); }
  RawPeer(const RawPeer&) = delete;
  RawPeer& operator=(const RawPeer&) = delete;

  bool connected() const { return connected_; }
  void Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }
  bool Send(const std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
      if (n <= 0) return false;
      done += std::size_t(n);
    }
    return true;
  }
  // Takes what has arrived (waiting up to ms for the first bytes); false once the host closed.
  bool Pump(int ms = 0) {
    pollfd p{fd_, POLLIN, 0};
    while (poll(&p, 1, ms) == 1) {
      std::uint8_t buffer[65536];
      const ssize_t n = recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
      if (n == 0) {
        closed_ = true;
        return false;
      }
      if (n < 0) break;
      in_.insert(in_.end(), buffer, buffer + n);
      ms = 0;
    }
    return !closed_;
  }
  bool closed() const { return closed_; }
  // The next complete frame (tag, value, payload); false when none is complete yet.
  bool NextFrame(std::uint8_t* tag, std::uint32_t* value, std::vector<std::uint8_t>* payload) {
    if (in_.size() < 5) return false;
    const std::uint32_t v = (std::uint32_t(in_[1]) << 24) | (std::uint32_t(in_[2]) << 16) |
                            (std::uint32_t(in_[3]) << 8) | in_[4];
    const std::size_t size = in_[0] == FRAME_DATA ? 5 + std::size_t(v) : 5;
    if (in_.size() < size) return false;
    *tag = in_[0];
    *value = v;
    payload->assign(in_.begin() + 5, in_.begin() + std::ptrdiff_t(size));
    in_.erase(in_.begin(), in_.begin() + std::ptrdiff_t(size));
    return true;
  }
  // Takes what has arrived (waiting up to ms for the first bytes) and hands each whole message
  // to the routine, in order, after answering it if it is a ping.
  template <typename Routine>
  void ForEachMessage(Routine routine, int ms = 0) {
    Pump(ms);
    std::uint8_t tag;
    std::uint32_t value;
    std::vector<std::uint8_t> payload;
    while (NextFrame(&tag, &value, &payload)) {
      if (tag != FRAME_DATA || payload.empty()) continue;
      if (payload[0] == NET_MSG_PING) Send(Short(NET_MSG_PONG));
      routine(payload);
    }
  }
  // Answers pings and the host's identify request (with the join record given) as a player.
  void Serve(const std::vector<std::uint8_t>& joinRecord = {}) {
    ForEachMessage([&](const std::vector<std::uint8_t>& payload) {
      received.push_back(payload[0]);
      if (payload[0] == NET_MSG_IDENTIFY && !joinRecord.empty()) Send(DataFrame(joinRecord));
    });
  }
  std::vector<std::uint8_t> received;  // types of the messages served

 private:
  int fd_ = -1;
  bool connected_ = false;
  bool closed_ = false;
  std::vector<std::uint8_t> in_;
};

// The host's end of a player seat's connection, spoken byte by byte.
class RawHost {
 public:
  RawHost() {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in in{};
    in.sin_family = AF_INET;
    in.sin_addr.s_addr = Loopback();
    bind(listener_, reinterpret_cast<sockaddr*>(&in), sizeof in);
    socklen_t size = sizeof in;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&in), &size);
    port_ = ntohs(in.sin_port);
    listen(listener_, 1);
  }
  ~RawHost() {
    if (fd_ >= 0) close(fd_);
    close(listener_);
  }
  int Port() const { return port_; }
  bool Accept() { return (fd_ = accept(listener_, nullptr, nullptr)) >= 0; }
  bool Send(const std::vector<std::uint8_t>& bytes) {
    return send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size());
  }
  // Takes what has come: the type of each whole message, a header acknowledged; each message is
  // also handed to the routine given, when one is.
  void Serve(const std::function<void(const std::vector<std::uint8_t>&)>& routine = nullptr) {
    std::uint8_t buffer[65536];
    ssize_t n;
    while ((n = recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT)) > 0)
      in_.insert(in_.end(), buffer, buffer + n);
    while (in_.size() >= 5) {
      const std::uint32_t value = (std::uint32_t(in_[1]) << 24) | (std::uint32_t(in_[2]) << 16) |
                                  (std::uint32_t(in_[3]) << 8) | in_[4];
      const std::size_t size = in_[0] == FRAME_DATA ? 5 + std::size_t(value) : 5;
      if (in_.size() < size) return;
      if (in_[0] == FRAME_DATA && size > 5) {
        received.push_back(in_[5]);
        if (in_[5] == NET_MSG_HEADER) Send(Short(NET_MSG_ACK));
        if (routine)
          routine(std::vector<std::uint8_t>(in_.begin() + 5, in_.begin() + std::ptrdiff_t(size)));
      }
      in_.erase(in_.begin(), in_.begin() + std::ptrdiff_t(size));
    }
  }
  std::vector<std::uint8_t> received;

 private:
  int listener_ = -1;
  int fd_ = -1;
  int port_ = 0;
  std::vector<std::uint8_t> in_;
};

// Records what the network shows.
class RecordingPresenter : public CombatPresenter {
 public:
  void SetMessageLines(int, int base1, int offset1, int, int, const char* text1,
                       const char*) override {
    line1 = base1 != 0 ? "#" + std::to_string(base1 + offset1) : (text1 ? text1 : "");
  }
  void ClearMessageLines() override { line1.clear(); }
  void PlaySound(int id) override { sounds.push_back(id); }
  void SetMapBlanked(int blanked) override { mapBlanked = blanked; }
  void ShowTimedAlert(int textId, int, int) override { alerts.push_back(textId); }
  std::string line1;
  std::vector<int> sounds;
  std::vector<int> alerts;
  int mapBlanked = 0;
};

// A host whose wait steps serve the raw peers, and whose accept dialog answers as told.
class ScriptedHost : public NullCombatHost {
 public:
  // A step whose onWait sets umpireEvent served an event of the umpire's (a question he left
  // open): its time is his, not a player's.
  bool ServeNetworkWaitEvent() override {
    umpireEvent = false;
    if (onWait) onWait();
    return umpireEvent;
  }
  bool umpireEvent = false;
  int JoinRequestDialog(int mask, NetPlayer* player, const JoinRecord&, const JoinRecord&,
                        int* sendUpdate) override {
    asked.push_back(mask);
    if (onAsk) onAsk();
    *sendUpdate = 0;
    if (acceptPin != 0) player->pin = std::uint8_t(acceptPin);
    if (acceptForce >= 0) player->force = std::uint8_t(acceptForce);
    return accept;
  }
  void NetworkErrorsWindow(int, int) override {
    for (const NetErrorEntry* e = g_netErrorList; e != nullptr; e = e->next)
      listed.push_back(e->callSign);
  }
  std::function<void()> onWait;
  std::function<void()> onAsk;  // called when the accept dialog would show
  std::vector<int> asked;
  std::vector<std::string> listed;  // the call signs each Network Errors window listed
  int accept = 1;
  int acceptPin = 0;
  int acceptForce = -1;
};

// A join record of this game as a newcomer would send it.
inline std::vector<std::uint8_t> JoinBytes(int pin, int force, const char* callSign,
                                           std::uint8_t type = NET_MSG_JOIN_RECORD) {
  JoinRecord r;
  FillJoinRecord(&r, type);
  r.pin = std::uint8_t(pin);
  r.pinPreference = std::uint8_t(pin);
  r.force = std::int16_t(force);
  std::memset(r.callSign, 0, sizeof r.callSign);
  std::strncpy(r.callSign, callSign, 15);
  std::vector<std::uint8_t> bytes(NET_JOIN_SIZE);
  EncodeJoinRecord(r, bytes.data());
  return bytes;
}

// The header a player sends when the host pulls its orders, announcing the lists given.
inline std::vector<std::uint8_t> PlayerHeader(std::uint16_t sections) {
  SituationHeader h{};
  FillSituationHeader(&h);
  h.sectionFlags = sections;
  std::vector<std::uint8_t> bytes(NET_HEADER_SIZE);
  EncodeSituationHeader(h, bytes.data());
  bytes[0] = NET_MSG_HEADER;
  return bytes;
}

// Opens a teams host on the loopback address with the recording presenter and scripted host.
class HostFixture {
 public:
  HostFixture() {
    savedPresenter_ = g_combatPresenter;
    savedHost_ = g_combatHost;
    g_combatPresenter = &presenter;
    g_combatHost = &host;
    g_isHost = 1;
    g_isClient = 0;
    g_gameMode = MODE_NETWORK | MODE_TEAMS_NETWORK;
    g_ownPin = 0;
    g_netTimeout = 3;
    g_remoteCombatRunning = 0;
    g_pendingMessageType = 0;
    std::strcpy(g_scenarioName, "Sample");
    port = FreePort();
    opened = OpenNetworkEndpoint(true, Loopback(), port, NetReceiveMessage, NetConnectionLost);
  }
  ~HostFixture() {
    CloseAllConnections();
    g_combatPresenter = savedPresenter_;
    g_combatHost = savedHost_;
    g_isHost = 0;
    g_gameMode = 0;
    g_netTimeout = NET_TIMEOUT_DEFAULT;
  }
  // Idle passes until the condition holds or about two seconds passed.
  template <typename Condition>
  bool IdleUntil(Condition condition) {
    for (int i = 0; i < 400; ++i) {
      TransportIdle();
      if (host.onWait) host.onWait();
      if (condition()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  void IdleFor(int passes) {
    for (int i = 0; i < passes; ++i) {
      TransportIdle();
      if (host.onWait) host.onWait();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  // The first accepted connection, waiting as a pending record, that no earlier call gave.
  NetEndpoint* AcceptPending() {
    NetEndpoint* found = nullptr;
    IdleUntil([&] {
      for (NetPlayer* p = g_pendingPlayers; p != nullptr && found == nullptr; p = p->next)
        if (std::find(given_.begin(), given_.end(), p->endpoint) == given_.end())
          found = p->endpoint;
      return found != nullptr;
    });
    if (found != nullptr) given_.push_back(found);
    return found;
  }
  // A raw player admitted through the handshake as the orders loop runs it: asked who it is,
  // its answer awaited by idle passes, then decided on. It answers pings meanwhile.
  NetPlayer* Admit(RawPeer& peer, int pin, int force, const char* callSign) {
    NetEndpoint* endpoint = AcceptPending();
    const std::vector<std::uint8_t> record = JoinBytes(pin, force, callSign);
    host.onWait = [&peer, record] { peer.Serve(record); };
    IdleUntil([endpoint] {
      ServePendingConnections();
      const NetPlayer* p = FindConnection(endpoint);
      return p == nullptr || p->joinRecordArrived != 0;
    });
    ProcessPendingJoin();
    host.onWait = nullptr;
    for (NetPlayer* p = g_netPlayers; p != nullptr; p = p->next)
      if (p->endpoint == endpoint) return p;
    return nullptr;
  }
  int Players() const {
    int n = 0;
    for (NetPlayer* p = g_netPlayers ? g_netPlayers->next : nullptr; p != nullptr; p = p->next) ++n;
    return n;
  }

  RecordingPresenter presenter;
  ScriptedHost host;
  int port = 0;
  bool opened = false;

 private:
  std::vector<NetEndpoint*> given_;  // endpoints AcceptPending handed out
  CombatPresenter* savedPresenter_;
  CombatHost* savedHost_;
};

}  // namespace net_test
