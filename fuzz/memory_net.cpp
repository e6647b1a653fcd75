/*
 * Keeps one static connection record and one byte queue in place of sockets. NetConnect resets
 * both, Arrive appends to the queue, NetLibraryIdle announces waiting bytes through the callback,
 * and NetReceive takes them from the front. NetClose drops what is left. Nothing is locked, so
 * these calls belong on one thread.
 */
#include "fuzz/memory_net.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "platform/net_socket.h"

namespace pf {

// The one connection; a listener is never made.
struct NetSocket {
  bool open = false;
  NetSocketCallback callback = nullptr;
  void* context = nullptr;
};

namespace {

NetSocket g_connection;
// What arrived: the reads take it from `g_read` on; emptied whenever all of it is taken.
std::vector<std::uint8_t> g_incoming;
std::size_t g_read = 0;

}  // namespace

NetSocket* NetListen(Ipv4, std::uint16_t, NetSocketCallback, void*) { return nullptr; }

NetSocket* NetConnect(Ipv4, std::uint16_t, NetSocketCallback callback, void* context, int) {
  // Refused until NetClose, because a second connection would share the same record and queue.
  if (g_connection.open) return nullptr;
  g_connection.open = true;
  g_connection.callback = callback;
  g_connection.context = context;
  g_incoming.clear();
  g_read = 0;
  return &g_connection;
}

void NetLibraryIdle() {
  // One event per call, however much waits; bytes the callback leaves unread are announced again
  // next time.
  if (g_connection.open && g_read < g_incoming.size())
    g_connection.callback(&g_connection, g_connection.context, kNetEventData, 0, nullptr);
}

void NetAccept(NetSocket*, void*, NetSocketCallback, void*) {}
void NetReject(NetSocket*, void*) {}
void NetDefer(NetSocket*, void*) {}

bool NetPeerAddress(const NetSocket*, Ipv4*, std::uint16_t*) { return false; }
bool NetRequestPeerAddress(void*, Ipv4*, std::uint16_t*) { return false; }

int NetSend(NetSocket* endpoint, const void*, std::size_t length) {
  if (endpoint != &g_connection || !g_connection.open) return -1;
  return static_cast<int>(length);
}

int NetReceive(NetSocket* endpoint, void* data, std::size_t* count) {
  // Closing empties the queue, so a read after NetClose also ends here, with a zero count.
  if (endpoint != &g_connection || count == nullptr || g_read == g_incoming.size()) {
    if (count != nullptr) *count = 0;
    return -1;
  }
  // With 10 bytes queued and 4 taken, a request for 8 yields 6 and then empties the queue.
  const std::size_t n = std::min(*count, g_incoming.size() - g_read);
  std::memcpy(data, g_incoming.data() + g_read, n);
  g_read += n;
  if (g_read == g_incoming.size()) {
    g_incoming.clear();
    g_read = 0;
  }
  *count = n;
  return 0;
}

void NetClose(NetSocket* endpoint) {
  if (endpoint != &g_connection) return;
  g_connection.open = false;
  g_incoming.clear();
  g_read = 0;
}

void NetDescriptors(std::vector<int>*) {}
bool NetWaitForActivity(int) { return g_connection.open && g_read < g_incoming.size(); }
std::vector<Ipv4> LocalIpv4Addresses() { return {}; }
std::uint32_t NetMilliseconds() {
  return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
}

}  // namespace pf

namespace memory_net {

void Arrive(const std::uint8_t* data, std::size_t size) {
  // Bytes arriving after a close are dropped, so they cannot leak into the next connection.
  if (pf::g_connection.open) pf::g_incoming.insert(pf::g_incoming.end(), data, data + size);
}

std::size_t Unread() { return pf::g_incoming.size() - pf::g_read; }

}  // namespace memory_net
