// The connection library the network play is written against: TCP over IPv4, non-blocking, no
// threads. A listening endpoint takes connections; an active endpoint connects to a host. Events
// (a connection asks to be taken, data waits, an accepted connection is ready, a connection
// died) are delivered only from NetLibraryIdle, on the caller's thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pf {

struct NetSocket;  // one endpoint of the library

// The event codes of the callback.
enum NetSocketEvent : int {
  kNetEventConnectRequest = 1,  // a listener has a connection to take or refuse (cookie)
  kNetEventData = 3,            // bytes can be read from the endpoint
  kNetEventAcceptComplete = 5,  // a taken connection is ready (the endpoint is the new one)
  kNetEventConnectionDied = 7,  // the peer closed or the connection failed
  kNetEventCloseComplete = 8,
};

using NetSocketCallback = void (*)(NetSocket* endpoint, void* context, int event, int error,
                                   void* cookie);

// An IPv4 address whose lowest byte is the first octet.
using Ipv4 = std::uint32_t;

// Called by the log-on: binds to the address (this computer's) and the port and listens. Null
// when the address cannot be bound.
NetSocket* NetListen(Ipv4 address, std::uint16_t port, NetSocketCallback callback, void* context);
// Called by the log-on of a joining computer: connects to the host, giving up after timeoutMs.
// Null when no connection came.
NetSocket* NetConnect(Ipv4 address, std::uint16_t port, NetSocketCallback callback, void* context,
                      int timeoutMs);
// Gives the library time: every endpoint's pending events go to its callback. Called only by the
// transport's idle pass.
void NetLibraryIdle();
// Takes the connection a connect request announced (called from that event); its events go to
// the callback given here, starting at once with kNetEventAcceptComplete.
void NetAccept(NetSocket* listener, void* cookie, NetSocketCallback callback, void* context);
// Refuses it: the connection is closed at once.
void NetReject(NetSocket* listener, void* cookie);
// Neither: the request goes back to the head of the listener's line and is announced again at
// the next idle; the requests behind it wait with it.
void NetDefer(NetSocket* listener, void* cookie);
// The address and port of the computer at the other end: of an open connection, or of the
// connection a connect request announced (its cookie). False when the system cannot tell.
bool NetPeerAddress(const NetSocket* endpoint, Ipv4* address, std::uint16_t* port);
bool NetRequestPeerAddress(void* cookie, Ipv4* address, std::uint16_t* port);
// Hands bytes to the system; the number taken (0 when none could be), -1 on a dead connection.
int NetSend(NetSocket* endpoint, const void* data, std::size_t length);
// Reads at most *count bytes; *count becomes the number read. -1 when nothing could be read.
int NetReceive(NetSocket* endpoint, void* data, std::size_t* count);
// Closes an endpoint; the handle is invalid afterwards.
void NetClose(NetSocket* endpoint);
// The open endpoints' descriptors, for an event wait that must wake when the network has work.
void NetDescriptors(std::vector<int>* descriptors);
// Waits at most timeoutMs (real time) until some endpoint has work; true when one has.
bool NetWaitForActivity(int timeoutMs);
// This computer's IPv4 addresses of interfaces that are up, the loopback address last.
std::vector<Ipv4> LocalIpv4Addresses();
// Milliseconds of a steady real clock (network time-outs are real time, whatever the display).
std::uint32_t NetMilliseconds();

}  // namespace pf
