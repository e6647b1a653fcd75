// A loopback link for the network targets: this computer's endpoint, opened as a player's link
// to its host, connected to a plain socket of the run's own that plays the peer and writes the
// fuzz input onto the wire. The listening socket is made once; each input opens and closes its
// own connection.
#pragma once
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "network/net_players.h"
#include "network/transport.h"

class LoopbackLink {
 public:
  // Opens the endpoint with the handlers given; false when it cannot be opened.
  bool Open(NetMessageHandler handler, NetLostHandler lost) {
    if (!Listen()) return false;
    if (!OpenNetworkEndpoint(false, PackIPv4(127, 0, 0, 1), port_, handler, lost)) return false;
    peer_ = ::accept(listen_, nullptr, nullptr);
    if (peer_ < 0) {
      CloseAllConnections();
      return false;
    }
    ::fcntl(peer_, F_SETFL, ::fcntl(peer_, F_GETFL, 0) | O_NONBLOCK);
    // Each piece goes onto the wire at once, not held back until the last one is acknowledged.
    const int one = 1;
    ::setsockopt(peer_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return true;
  }

  // Closes the peer's socket with a reset (no connection lingers in its closing states, so a
  // long run does not use up the ports) and every connection of this computer.
  void Close() {
    if (peer_ >= 0) {
      const linger reset = {1, 0};
      ::setsockopt(peer_, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
      ::close(peer_);
    }
    peer_ = -1;
    CloseAllConnections();
  }

  NetEndpoint* Endpoint() const { return g_netPlayers != nullptr ? g_netPlayers->endpoint : nullptr; }

  // Writes the bytes as the peer; false when the connection is gone.
  bool Send(const std::uint8_t* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
      const ssize_t n = ::send(peer_, data + done, size - done, MSG_NOSIGNAL);
      if (n <= 0) return false;
      done += std::size_t(n);
    }
    return true;
  }

  // A data frame as the peer sends it, in one piece.
  bool SendMessage(const std::uint8_t* payload, std::uint32_t length) {
    std::vector<std::uint8_t> frame = {FRAME_DATA, std::uint8_t(length >> 24),
                                       std::uint8_t(length >> 16), std::uint8_t(length >> 8),
                                       std::uint8_t(length)};
    frame.insert(frame.end(), payload, payload + length);
    return Send(frame.data(), frame.size());
  }

  // Reads and drops what this computer sent the peer.
  void Drain() {
    std::uint8_t buffer[65536];
    while (::recv(peer_, buffer, sizeof buffer, MSG_DONTWAIT) > 0) {
    }
  }

 private:
  bool Listen() {
    if (listen_ >= 0) return true;
    listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listen_ < 0) return false;
    sockaddr_in in{};
    in.sin_family = AF_INET;
    in.sin_addr.s_addr = PackIPv4(127, 0, 0, 1);
    socklen_t size = sizeof in;
    if (::bind(listen_, reinterpret_cast<sockaddr*>(&in), sizeof in) != 0 ||
        ::listen(listen_, 4) != 0 ||
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&in), &size) != 0) {
      ::close(listen_);
      listen_ = -1;
      return false;
    }
    port_ = ntohs(in.sin_port);
    return true;
  }

  int listen_ = -1;
  int port_ = 0;
  int peer_ = -1;
};
