// Both sides' keys of a race over the network, by frame, and what each side
// has of the other's. The keys travel unreliably: each Keys message carries
// every frame of this side's that the peer has not acknowledged yet (its
// window), so a lost message costs nothing once the next one arrives, and
// no side waits for a resend. Plain values in, plain values out: the window
// is tested without a socket.
#pragma once

#include <cstdint>

#include "session/net_messages.h"

// Frames kept of each side: more than the frames between the oldest one a
// peer may still send and the furthest one it may run ahead to.
constexpr int NET_KEY_RING = 4 * NET_KEYS_MAX;

struct NetKeyOfFrame {
  int64_t frame = 0;  // 0: no frame kept in this slot
  NetFrameKey key;
};

struct NetKeyWindow {
  NetKeyOfFrame own[NET_KEY_RING];
  NetKeyOfFrame peer[NET_KEY_RING];
  int64_t ownUpTo = 0;    // this side's last frame taken (and sent)
  int64_t peerAcked = 0;  // the peer has every frame of this side's up to here
  int64_t peerUpTo = 0;   // the peer's frames received, without a gap
};

// A race that begins after framesBefore frames: nothing kept, nothing sent.
void keyWindowBegin(NetKeyWindow& window, int64_t framesBefore);
// Keeps this side's key of its next frame (ownUpTo + 1), once and for all.
void keyWindowAddOwn(NetKeyWindow& window, NetFrameKey key);
// The Keys message for the peer: this side's frames it has not
// acknowledged, oldest first, at most NET_KEYS_MAX; at least the last one
// (a peer that has everything still hears the acknowledgement).
void keyWindowMessage(const NetKeyWindow& window, NetMessage& message);

enum class NetKeyWindowError {
  None,
  Gap,          // its first frame lies beyond the next one this side lacks
  TooFarAhead,  // frames further ahead than this side's keys let the peer run
  Disagrees,    // a frame this side has, with another key or second
  AckedUnsent,  // an acknowledgement of a frame this side never sent
};

// Takes a decoded Keys message from the peer: the frames this side lacks
// in order, the others compared with what it has. *at: the frame that was
// wrong. Anything but None leaves the race unable to go on.
NetKeyWindowError keyWindowTake(NetKeyWindow& window, const NetMessage& message, int64_t* at);
const char* netKeyWindowErrorText(NetKeyWindowError error);

// The keys of a frame that has come (frame at most ownUpTo or peerUpTo).
NetFrameKey keyWindowOwn(const NetKeyWindow& window, int64_t frame);
NetFrameKey keyWindowPeer(const NetKeyWindow& window, int64_t frame);

// How far ahead of the race this side's keys go (the input delay, in
// frames). What a round trip needs: half of it in frames, one frame to
// spare, at least 2, at most NET_DELAY_MAX.
int16_t netDelayForRoundTrip(int roundTripMs, int framesPerSecond);
// The delay after a look at the last second: one frame more after two
// stalls or more (a link that delays the peer's keys delays this side's
// too), one frame less when the link has been calm for a while and the
// delay is above what the round trip needs; else the same.
int16_t netNextDelay(int16_t delay, int64_t stallsInTheLastSecond, bool calm, int16_t needed);
