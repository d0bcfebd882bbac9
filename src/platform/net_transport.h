// The connection to the other program of a race over the network: one
// peer, reliable and sequenced messages, and beside them unreliable ones
// that may be lost (ENet over UDP, a channel each). Nothing of ENet shows
// here. Every wait is bounded by the timeout its caller gives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr uint16_t NET_DEFAULT_PORT = 31532;

// Listens on port (every address) for one peer; false with the reason.
bool netListen(uint16_t port, std::string& error);
// Starts connecting to host:port (a name or an address); false with the reason.
bool netConnect(const char* host, uint16_t port, std::string& error);

enum class NetEvent {
  Nothing,    // the timeout passed
  Connected,  // the peer is there (the host: a guest came; the guest: the host answered)
  Message,    // a message is in the buffer
  TooLong,    // a message longer than the buffer came (the session ends for it)
  Gone,       // the peer disconnected or stopped answering
};

// Services the connection for at most timeoutMs (0: only what is there).
// A message is copied into data (capacity bytes), its length in *size.
NetEvent netPoll(int timeoutMs, unsigned char* data, size_t capacity, size_t* size);
// Queues a message for the peer and sends it at once; false without a peer.
bool netSend(const unsigned char* data, size_t size);
// The same, unreliably: the message may be lost, and of those that arrive
// none comes after a later one (ENet drops it); for what the next message
// says again.
bool netSendUnreliable(const unsigned char* data, size_t size);
// The round trip the transport measures, in ms (0 before any; the last
// one measured once the peer has gone).
int netRoundTripMs();
// The peer as "address:port" (empty without one).
std::string netPeerName();
// Says goodbye to the peer (waiting at most timeoutMs for it to hear) and
// closes everything. Safe to call at any time, also twice.
void netClose(int timeoutMs);
