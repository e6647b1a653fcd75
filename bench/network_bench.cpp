// The transport over the loopback address: one largest message out (bytes per second, the peer
// granting credit as a player's computer does) and ten thousand short messages in (messages per
// second).
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

#include "gamedata/situation_header.h"
#include "network/net_players.h"
#include "network/transport.h"

namespace {

// Runs the transport as host against a raw loopback socket that writes and parses frames by hand.
// Link opens the endpoint and connects the peer; each benchmark then drives the transport with
// TransportIdle on its own thread while a second thread works the peer's end. Messages that arrive
// go to Count, and g_received tells the receive benchmark when a burst is complete.
std::uint32_t g_received = 0;
void Count(const std::uint8_t*, std::uint32_t) {
  ++g_received;
}

// Binds to port zero so that the system picks an unused port, reads the choice back, and closes
// the socket so that the endpoint can listen there.
int FreePort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in in{};
  in.sin_family = AF_INET;
  in.sin_addr.s_addr = PackIPv4(127, 0, 0, 1);
  bind(fd, reinterpret_cast<sockaddr*>(&in), sizeof in);
  socklen_t size = sizeof in;
  getsockname(fd, reinterpret_cast<sockaddr*>(&in), &size);
  close(fd);
  return ntohs(in.sin_port);
}

int Connect(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in in{};
  in.sin_family = AF_INET;
  in.sin_port = htons(std::uint16_t(port));
  in.sin_addr.s_addr = PackIPv4(127, 0, 0, 1);
  connect(fd, reinterpret_cast<sockaddr*>(&in), sizeof in);
  return fd;
}

// A host with one raw peer connected and accepted.
struct Link {
  Link() {
    g_isHost = 1;
    const int port = FreePort();
    OpenNetworkEndpoint(true, PackIPv4(127, 0, 0, 1), port, Count, nullptr);
    // The endpoint must be listening first, or the connection is refused. connect can return
    // before the host accepts, so the loop below idles until the player is pending.
    peer = Connect(port);
    while (g_pendingPlayers == nullptr) TransportIdle();
    endpoint = g_pendingPlayers->endpoint;
    ReleasePlayerNode(g_pendingPlayers);
    endpoint->admission = NetAdmission::kAnyone;
  }
  ~Link() {
    close(peer);
    CloseAllConnections();
    g_isHost = 0;
  }
  int peer = -1;
  NetEndpoint* endpoint = nullptr;
};

void BM_SendLargestMessage(benchmark::State& state) {
  Link link;
  std::atomic<bool> stop{false};
  // The peer reads everything and answers each credit request with its whole ring.
  std::thread reader([&] {
    std::vector<std::uint8_t> buffer(1 << 16);
    // A type byte and a big-endian value, as in the heads parsed below: 0x0004000a is 262,154.
    const std::uint8_t credit[5] = {FRAME_CREDIT, 0x00, 0x04, 0x00, 0x0a};
    // Payload bytes still to pass over, kept between reads because one message can span many of
    // them.
    std::uint32_t skip = 0;
    while (!stop) {
      pollfd p{link.peer, POLLIN, 0};
      // The 10 ms limit lets the loop check stop again when nothing arrives.
      if (poll(&p, 1, 10) != 1) continue;
      const ssize_t n = recv(link.peer, buffer.data(), buffer.size(), 0);
      if (n <= 0) break;
      for (ssize_t i = 0; i < n;) {
        if (skip > 0) {
          const std::uint32_t step = std::min<std::uint32_t>(skip, std::uint32_t(n - i));
          skip -= step;
          i += step;
          continue;
        }
        if (n - i < 5) break;  // frame heads are never split here in practice
        const std::uint32_t value = (std::uint32_t(buffer[i + 1]) << 24) |
                                    (std::uint32_t(buffer[i + 2]) << 16) |
                                    (std::uint32_t(buffer[i + 3]) << 8) | buffer[i + 4];
        if (buffer[i] == FRAME_CREDIT_REQUEST) send(link.peer, credit, 5, MSG_NOSIGNAL);
        skip = buffer[i] == FRAME_DATA ? value : 0;
        i += 5;
      }
    }
  });
  std::vector<std::uint8_t> message(NET_MAX_MESSAGE, 1);
  for (auto _ : state) {
    while (SendNetMessage(link.endpoint, message.data(), NET_MAX_MESSAGE) != 0) TransportIdle();
    while (link.endpoint->sendUsed != 0) TransportIdle();
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * NET_MAX_MESSAGE);
  // The reader must end before link is destroyed and closes the socket it polls.
  stop = true;
  reader.join();
}
BENCHMARK(BM_SendLargestMessage)->Unit(benchmark::kMillisecond);

void BM_ReceiveShortMessages(benchmark::State& state) {
  Link link;
  std::vector<std::uint8_t> burst;
  for (int i = 0; i < 10000; ++i) {
    // Five head bytes giving length 2, then two payload bytes: 7 bytes a message, 70,000 a burst.
    const std::uint8_t frame[7] = {FRAME_DATA, 0, 0, 0, 2, 200, 0};
    burst.insert(burst.end(), frame, frame + 7);
  }
  for (auto _ : state) {
    g_received = 0;
    // A blocking send of the whole burst can wait for room, so this thread must stay free to drain
    // it.
    std::thread writer([&] { send(link.peer, burst.data(), burst.size(), MSG_NOSIGNAL); });
    while (g_received < 10000) TransportIdle();
    writer.join();
  }
  state.SetItemsProcessed(std::int64_t(state.iterations()) * 10000);
}
BENCHMARK(BM_ReceiveShortMessages)->Unit(benchmark::kMillisecond);

}  // namespace
