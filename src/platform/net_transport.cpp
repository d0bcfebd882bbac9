#include "platform/net_transport.h"

#include <enet/enet.h>

#include <cstdio>
#include <cstring>

namespace {

struct Transport {
  bool initialised = false;
  ENetHost* host = nullptr;
  ENetPeer* peer = nullptr;
  bool connected = false;
  int lastRoundTripMs = 0;
};

Transport net;

// A peer silent this long is gone: ENet's own timeout, below its default
// of half a minute, yet above the pauses of a program that lays out its
// track or opens its window (the race itself notices a silence sooner).
constexpr enet_uint32 GONE_AFTER_MIN_MS = 5000;
constexpr enet_uint32 GONE_AFTER_MAX_MS = 10000;
// Channel 0 reliable and in order, channel 1 unreliable.
constexpr size_t CHANNELS = 2;
constexpr enet_uint8 RELIABLE_CHANNEL = 0;
constexpr enet_uint8 UNRELIABLE_CHANNEL = 1;

bool initialise(std::string& error) {
  if (net.initialised) return true;
  if (enet_initialize() != 0) {
    error = "cannot start the network library";
    return false;
  }
  net.initialised = true;
  return true;
}

void quicken(ENetPeer* peer) { enet_peer_timeout(peer, 0, GONE_AFTER_MIN_MS, GONE_AFTER_MAX_MS); }

// Once connected: ENet drops unreliable packets itself when the round
// trip rises (its throttle), so jitter would cost keys the link carried.
// No slowing down (both ends take this setting).
void keepEveryUnreliablePacket(ENetPeer* peer) {
  enet_peer_throttle_configure(peer, ENET_PEER_PACKET_THROTTLE_INTERVAL, ENET_PEER_PACKET_THROTTLE_SCALE, 0);
}

}  // namespace

bool netListen(uint16_t port, std::string& error) {
  if (!initialise(error)) return false;
  ENetAddress address;
  address.host = ENET_HOST_ANY;
  address.port = port;
  // One peer: a second program that tries to join is not let in.
  net.host = enet_host_create(&address, 1, CHANNELS, 0, 0);
  if (net.host == nullptr) {
    error = "cannot listen on port " + std::to_string(port) + " (is it in use?)";
    return false;
  }
  return true;
}

bool netConnect(const char* hostName, uint16_t port, std::string& error) {
  if (!initialise(error)) return false;
  ENetAddress address;
  if (enet_address_set_host(&address, hostName) != 0) {
    error = std::string("cannot find the host ") + hostName;
    return false;
  }
  address.port = port;
  net.host = enet_host_create(nullptr, 1, CHANNELS, 0, 0);
  if (net.host == nullptr) {
    error = "cannot open a network socket";
    return false;
  }
  net.peer = enet_host_connect(net.host, &address, CHANNELS, 0);
  if (net.peer == nullptr) {
    error = "cannot start connecting";
    return false;
  }
  quicken(net.peer);
  return true;
}

NetEvent netPoll(int timeoutMs, unsigned char* data, size_t capacity, size_t* size) {
  if (net.host == nullptr) return NetEvent::Gone;
  ENetEvent event;
  const int got = enet_host_service(net.host, &event, timeoutMs > 0 ? static_cast<enet_uint32>(timeoutMs) : 0);
  if (got < 0) return NetEvent::Gone;
  if (got == 0) return NetEvent::Nothing;
  switch (event.type) {
    case ENET_EVENT_TYPE_CONNECT:
      net.peer = event.peer;
      net.connected = true;
      quicken(event.peer);
      keepEveryUnreliablePacket(event.peer);
      return NetEvent::Connected;
    case ENET_EVENT_TYPE_RECEIVE: {
      const size_t length = event.packet->dataLength;
      const bool fits = length <= capacity;
      if (fits) {
        std::memcpy(data, event.packet->data, length);
        *size = length;
      }
      enet_packet_destroy(event.packet);
      return fits ? NetEvent::Message : NetEvent::TooLong;
    }
    case ENET_EVENT_TYPE_DISCONNECT:
      net.connected = false;
      net.peer = nullptr;
      return NetEvent::Gone;
    default: return NetEvent::Nothing;
  }
}

namespace {

bool sendOn(enet_uint8 channel, enet_uint32 flags, const unsigned char* data, size_t size) {
  if (net.peer == nullptr || !net.connected) return false;
  ENetPacket* packet = enet_packet_create(data, size, flags);
  if (packet == nullptr) return false;
  if (enet_peer_send(net.peer, channel, packet) != 0) {
    enet_packet_destroy(packet);
    return false;
  }
  enet_host_flush(net.host);
  return true;
}

}  // namespace

bool netSend(const unsigned char* data, size_t size) {
  return sendOn(RELIABLE_CHANNEL, ENET_PACKET_FLAG_RELIABLE, data, size);
}

bool netSendUnreliable(const unsigned char* data, size_t size) { return sendOn(UNRELIABLE_CHANNEL, 0, data, size); }

// The last one measured stays when the peer has gone.
int netRoundTripMs() {
  if (net.peer != nullptr) net.lastRoundTripMs = static_cast<int>(net.peer->roundTripTime);
  return net.lastRoundTripMs;
}

std::string netPeerName() {
  if (net.peer == nullptr) return "";
  char name[64] = "";
  if (enet_address_get_host_ip(&net.peer->address, name, sizeof name) != 0) return "";
  return std::string(name) + ":" + std::to_string(net.peer->address.port);
}

void netClose(int timeoutMs) {
  if (net.host != nullptr && net.peer != nullptr && net.connected) {
    enet_peer_disconnect_later(net.peer, 0);
    ENetEvent event;
    // Bounded: the goodbye is heard or the time is up.
    for (int waited = 0; waited < timeoutMs; waited += 20) {
      const int got = enet_host_service(net.host, &event, 20);
      if (got < 0) break;
      if (got > 0 && event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
      if (got > 0 && event.type == ENET_EVENT_TYPE_DISCONNECT) break;
    }
  }
  if (net.host != nullptr) enet_host_destroy(net.host);
  net.host = nullptr;
  net.peer = nullptr;
  net.connected = false;
  if (net.initialised) enet_deinitialize();
  net.initialised = false;
}
