// Builds without ENet (the page, which has no UDP; Windows): no network
// play. The bridge that would let a page join is described in docs/design.md.
#include "platform/net_transport.h"

namespace {
const char* const NOT_HERE = "network play is not available in the page";
}

bool netListen(uint16_t, std::string& error) {
  error = NOT_HERE;
  return false;
}

bool netConnect(const char*, uint16_t, std::string& error) {
  error = NOT_HERE;
  return false;
}

NetEvent netPoll(int, unsigned char*, size_t, size_t*) { return NetEvent::Gone; }
bool netSend(const unsigned char*, size_t) { return false; }
bool netSendUnreliable(const unsigned char*, size_t) { return false; }
int netRoundTripMs() { return 0; }
std::string netPeerName() { return ""; }
void netClose(int) {}
