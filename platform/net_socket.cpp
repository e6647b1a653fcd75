/*
 * Runs non-blocking TCP endpoints kept in one registry and reports their events through callbacks.
 * NetListen and NetConnect register endpoints; the program must then call NetLibraryIdle
 * repeatedly, since that is where arriving data, connect requests and lost connections are
 * noticed. A request reaches the callback as a cookie, to be answered with NetAccept, NetDefer or
 * NetReject. A registered endpoint lives until NetClose, even after its connection has died. The
 * registry has no lock, so calls must not run concurrently.
 */
#include "platform/net_socket.h"

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "platform/wait_sources.h"

namespace pf {

// Owns fd and the descriptors in waiting; NetClose closes them all and frees the object.
struct NetSocket {
  int fd = -1;
  bool listener = false;
  bool died = false;             // kNetEventConnectionDied delivered
  NetSocketCallback callback = nullptr;
  void* context = nullptr;
  std::vector<int> waiting;  // listener: connections taken from the system, not yet announced
  bool deferred = false;     // listener: the game put the first waiting request back this pass
};

namespace {

std::vector<NetSocket*>& Sockets() {
  static std::vector<NetSocket*> sockets;
  return sockets;
}

// A taken connection waits for the game's answer under a cookie: its descriptor plus one, so
// that descriptor 0 is never a null cookie.
void* CookieOf(int fd) {
  return reinterpret_cast<void*>(static_cast<std::intptr_t>(fd) + 1);
}
int FdOf(void* cookie) {
  return static_cast<int>(reinterpret_cast<std::intptr_t>(cookie) - 1);
}

// Fails only if non-blocking mode cannot be set. TCP_NODELAY, which sends small writes without
// gathering them, is best effort, so its result is ignored.
bool MakeNonBlocking(int fd) {
  const int flags = fcntl(fd, F_GETFL, 0);
  if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0) return false;
  const int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  return true;
}

sockaddr_in AddressOf(Ipv4 address, std::uint16_t port) {
  sockaddr_in in{};
  in.sin_family = AF_INET;
  in.sin_port = htons(port);
  // The octets lie in memory in dotted order, which is network order.
  in.sin_addr.s_addr = address;
  return in;
}

// Takes over the descriptor, which from here on is released by NetClose, together with its watch.
NetSocket* Register(int fd, bool listener, NetSocketCallback callback, void* context) {
  auto* s = new NetSocket;
  s->fd = fd;
  s->listener = listener;
  s->callback = callback;
  s->context = context;
  Sockets().push_back(s);
  // Data arriving wakes the program's wait for input.
  WatchDescriptor(fd);
  return s;
}

// Compares the address with the registry and does not dereference it, so it may be asked about an
// endpoint that a callback has already freed.
bool Alive(NetSocket* s) {
  return std::find(Sockets().begin(), Sockets().end(), s) != Sockets().end();
}

// A listener takes at most this many connections from the system in one idle pass; the rest
// stay in the system's queue for the next pass, so that each is announced to the game.
constexpr std::size_t kMaxWaiting = 64;

void TakeWaitingConnections(NetSocket* s) {
  while (s->waiting.size() < kMaxWaiting) {
    const int fd = accept(s->fd, nullptr, nullptr);
    // The listener is non-blocking, so an empty system queue ends the loop here instead of
    // stalling.
    if (fd < 0) return;
    if (!MakeNonBlocking(fd)) {
      close(fd);
      continue;
    }
    s->waiting.push_back(fd);
  }
}

bool PeerOf(int fd, Ipv4* address, std::uint16_t* port) {
  sockaddr_in in{};
  socklen_t size = sizeof in;
  if (fd < 0 || getpeername(fd, reinterpret_cast<sockaddr*>(&in), &size) != 0 ||
      in.sin_family != AF_INET)
    return false;
  if (address != nullptr) *address = in.sin_addr.s_addr;
  if (port != nullptr) *port = ntohs(in.sin_port);
  return true;
}

}  // namespace

NetSocket* NetListen(Ipv4 address, std::uint16_t port, NetSocketCallback callback, void* context) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return nullptr;
  const int one = 1;
  // Must come before bind. It lets a restarted program listen on its port again while old
  // connections are still in TIME_WAIT.
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  const sockaddr_in in = AddressOf(address, port);
  if (!MakeNonBlocking(fd) || bind(fd, reinterpret_cast<const sockaddr*>(&in), sizeof in) != 0 ||
      listen(fd, 16) != 0) {
    close(fd);
    return nullptr;
  }
  return Register(fd, true, callback, context);
}

// Blocks for up to timeoutMs while the connection is made. Failure and timeout both return null
// with the descriptor closed.
NetSocket* NetConnect(Ipv4 address, std::uint16_t port, NetSocketCallback callback, void* context,
                      int timeoutMs) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return nullptr;
  if (!MakeNonBlocking(fd)) {
    close(fd);
    return nullptr;
  }
  const sockaddr_in in = AddressOf(address, port);
  if (connect(fd, reinterpret_cast<const sockaddr*>(&in), sizeof in) != 0) {
    if (errno != EINPROGRESS) {
      close(fd);
      return nullptr;
    }
    pollfd p{fd, POLLOUT, 0};
    int error = 0;
    socklen_t size = sizeof error;
    // Writability alone does not mean success, as a refused connection becomes writable too;
    // SO_ERROR tells the outcome. A poll result of 0 is the timeout.
    if (poll(&p, 1, timeoutMs) != 1 || getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 ||
        error != 0) {
      close(fd);
      return nullptr;
    }
  }
  return Register(fd, false, callback, context);
}

void NetLibraryIdle() {
  // Events may close endpoints or open new ones: work on a copy and skip the ones gone.
  const std::vector<NetSocket*> sockets = Sockets();
  std::vector<pollfd> polls;
  polls.reserve(sockets.size());
  for (NetSocket* s : sockets) polls.push_back(pollfd{s->fd, POLLIN, 0});
  // A timeout of 0 makes this a snapshot that does not wait. polls[i] belongs to sockets[i], so
  // the two lists must stay in step.
  if (!polls.empty()) poll(polls.data(), polls.size(), 0);
  for (std::size_t i = 0; i < sockets.size(); ++i) {
    NetSocket* s = sockets[i];
    if (!Alive(s)) continue;
    if (s->listener) {
      if (polls[i].revents & POLLIN) TakeWaitingConnections(s);
      // Every waiting request is announced; the game accepts or refuses each before the next,
      // or puts it back, which ends this pass's announcements: the rest wait behind it.
      s->deferred = false;
      // Alive has to be tested first: the callback may have closed the listener, and then its
      // queue is freed memory.
      while (Alive(s) && !s->waiting.empty() && !s->deferred) {
        const int fd = s->waiting.front();
        // The request leaves the queue before the callback runs, so NetDefer can put it back at
        // the front and NetClose does not close it. The callback has to answer the cookie, or the
        // descriptor stays open.
        s->waiting.erase(s->waiting.begin());
        s->callback(s, s->context, kNetEventConnectRequest, 0, CookieOf(fd));
      }
      continue;
    }
    if (s->died) continue;
    const short r = polls[i].revents;
    if (r & (POLLIN | POLLHUP | POLLERR)) {
      char probe = 0;
      // Peeking leaves the byte for NetReceive. Data still unread raises the event again on the
      // next pass, and a peer's orderly close shows up as 0 only once everything before it has
      // been read.
      const ssize_t n = recv(s->fd, &probe, 1, MSG_PEEK | MSG_DONTWAIT);
      if (n > 0) {
        s->callback(s, s->context, kNetEventData, 0, nullptr);
      } else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
        // Set before the callback, which may close and free the endpoint. It also keeps the event
        // from being sent twice.
        s->died = true;
        s->callback(s, s->context, kNetEventConnectionDied, 0, nullptr);
      }
    }
  }
}

// Nothing is returned: the caller learns of the new endpoint from the callback's first argument,
// before this function returns. The cookie is used up and must not be answered again.
void NetAccept(NetSocket* listener, void* cookie, NetSocketCallback callback, void* context) {
  if (listener == nullptr || cookie == nullptr) return;
  // Called from the listener's connect request, inside NetLibraryIdle: the new connection is
  // ready at once.
  NetSocket* s = Register(FdOf(cookie), false, callback, context);
  callback(s, context, kNetEventAcceptComplete, 0, nullptr);
}

void NetDefer(NetSocket* listener, void* cookie) {
  if (listener == nullptr || cookie == nullptr) return;
  // Going back to the front preserves arrival order: with 7 and 9 waiting, deferring 7 leaves 7,
  // 9. Without the deferred flag, the loop in NetLibraryIdle would announce the same request again
  // at once.
  listener->waiting.insert(listener->waiting.begin(), FdOf(cookie));
  listener->deferred = true;
}

void NetReject(NetSocket*, void* cookie) {
  if (cookie != nullptr) close(FdOf(cookie));
}

bool NetPeerAddress(const NetSocket* endpoint, Ipv4* address, std::uint16_t* port) {
  return endpoint != nullptr && !endpoint->listener && PeerOf(endpoint->fd, address, port);
}

bool NetRequestPeerAddress(void* cookie, Ipv4* address, std::uint16_t* port) {
  return cookie != nullptr && PeerOf(FdOf(cookie), address, port);
}

// Returns the number of bytes taken, which may be less than length; the caller must send the rest
// later. 0 means try again, -1 a failure.
int NetSend(NetSocket* endpoint, const void* data, std::size_t length) {
  if (endpoint == nullptr || endpoint->listener) return -1;
  // MSG_NOSIGNAL turns a write to a closed connection into an error return instead of a SIGPIPE
  // that would end the process.
  const ssize_t n = send(endpoint->fd, data, length, MSG_NOSIGNAL | MSG_DONTWAIT);
  if (n >= 0) return static_cast<int>(n);
  return (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) ? 0 : -1;
}

// count is the buffer size going in and the bytes received coming out. -1 covers nothing to read,
// a closed peer and errors alike; a lost connection is told apart by the event from
// NetLibraryIdle.
int NetReceive(NetSocket* endpoint, void* data, std::size_t* count) {
  if (endpoint == nullptr || endpoint->listener || count == nullptr) return -1;
  const ssize_t n = recv(endpoint->fd, data, *count, MSG_DONTWAIT);
  if (n <= 0) {
    *count = 0;
    return -1;
  }
  *count = static_cast<std::size_t>(n);
  return 0;
}

void NetClose(NetSocket* endpoint) {
  auto& sockets = Sockets();
  const auto it = std::find(sockets.begin(), sockets.end(), endpoint);
  // A null or already closed endpoint is not in the registry and is ignored.
  if (it == sockets.end()) return;
  sockets.erase(it);
  // The watch ends before the descriptor is closed, because the system may hand the same number to
  // the next file or socket.
  UnwatchDescriptor(endpoint->fd);
  for (int fd : endpoint->waiting) close(fd);
  close(endpoint->fd);
  delete endpoint;
}

void NetDescriptors(std::vector<int>* descriptors) {
  descriptors->clear();
  for (NetSocket* s : Sockets())
    if (!s->died) descriptors->push_back(s->fd);
}

bool NetWaitForActivity(int timeoutMs) {
  std::vector<pollfd> polls;
  bool pending = false;
  for (NetSocket* s : Sockets()) {
    if (s->died) continue;
    // These connections have already been taken from the system, so poll would not report them.
    if (!s->waiting.empty()) pending = true;
    polls.push_back(pollfd{s->fd, POLLIN, 0});
  }
  if (pending) return true;
  if (polls.empty()) {
    // With no endpoints this is a plain sleep; a negative timeout returns at once rather than
    // waiting forever.
    if (timeoutMs > 0) poll(nullptr, 0, timeoutMs);
    return false;
  }
  return poll(polls.data(), polls.size(), timeoutMs) > 0;
}

std::vector<Ipv4> LocalIpv4Addresses() {
  std::vector<Ipv4> up;
  std::vector<Ipv4> loopback;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return up;
  for (ifaddrs* a = list; a != nullptr; a = a->ifa_next) {
    // An interface without an address has a null ifa_addr.
    if (a->ifa_addr == nullptr || a->ifa_addr->sa_family != AF_INET) continue;
    if (!(a->ifa_flags & IFF_UP)) continue;
    const Ipv4 address = reinterpret_cast<const sockaddr_in*>(a->ifa_addr)->sin_addr.s_addr;
    if (address == 0) continue;
    auto& into = (a->ifa_flags & IFF_LOOPBACK) ? loopback : up;
    if (std::find(into.begin(), into.end(), address) == into.end()) into.push_back(address);
  }
  freeifaddrs(list);
  // Loopback addresses go last, so the first entry is one other computers might reach, if there is
  // one.
  up.insert(up.end(), loopback.begin(), loopback.end());
  return up;
}

// The count wraps after 2^32 ms, about 49.7 days. Unsigned subtraction of two readings stays right
// across one wrap, while comparing them directly does not.
std::uint32_t NetMilliseconds() {
  using namespace std::chrono;
  return static_cast<std::uint32_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace pf
