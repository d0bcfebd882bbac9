#include "session/net_key_window.h"

namespace {

NetKeyOfFrame& slot(NetKeyOfFrame* ring, int64_t frame) { return ring[frame % NET_KEY_RING]; }

NetFrameKey keyOf(const NetKeyOfFrame* ring, int64_t frame) {
  const NetKeyOfFrame& kept = ring[frame % NET_KEY_RING];
  return kept.frame == frame ? kept.key : NetFrameKey{};
}

}  // namespace

void keyWindowBegin(NetKeyWindow& w, int64_t framesBefore) {
  for (NetKeyOfFrame& k : w.own) k = NetKeyOfFrame{};
  for (NetKeyOfFrame& k : w.peer) k = NetKeyOfFrame{};
  w.ownUpTo = framesBefore;
  w.peerAcked = framesBefore;
  w.peerUpTo = framesBefore;
}

void keyWindowAddOwn(NetKeyWindow& w, NetFrameKey key) {
  ++w.ownUpTo;
  slot(w.own, w.ownUpTo) = {w.ownUpTo, key};
}

void keyWindowMessage(const NetKeyWindow& w, NetMessage& m) {
  m.kind = NetKind::Keys;
  m.acknowledged = w.peerUpTo;
  m.frame = w.peerAcked < w.ownUpTo ? w.peerAcked + 1 : w.ownUpTo;
  const int64_t count = w.ownUpTo - m.frame + 1;
  // Never more than one message holds: the oldest first, the peer takes
  // them in order, and the rest follow once it has acknowledged those.
  m.keyCount = static_cast<int>(count < NET_KEYS_MAX ? count : NET_KEYS_MAX);
  for (int i = 0; i < m.keyCount; ++i) m.keys[i] = keyOf(w.own, m.frame + i);
}

NetKeyWindowError keyWindowTake(NetKeyWindow& w, const NetMessage& m, int64_t* at) {
  if (m.acknowledged > w.ownUpTo) {
    *at = m.acknowledged;
    return NetKeyWindowError::AckedUnsent;
  }
  if (m.frame > w.peerUpTo + 1) {
    *at = m.frame;
    return NetKeyWindowError::Gap;
  }
  const int64_t last = m.frame + m.keyCount - 1;
  // The peer runs at most one frame past this side's keys, and sends at
  // most the greatest delay ahead of the frame it runs.
  if (last > w.ownUpTo + 1 + NET_DELAY_MAX) {
    *at = last;
    return NetKeyWindowError::TooFarAhead;
  }
  for (int i = 0; i < m.keyCount; ++i) {
    const int64_t frame = m.frame + i;
    const NetFrameKey& key = m.keys[i];
    if (frame <= w.peerUpTo) {
      // Sent again: it must be what came before. A frame so old that its
      // slot has been given to a later one was raced long ago.
      const NetKeyOfFrame& kept = slot(w.peer, frame);
      if (kept.frame == frame && (kept.key.key != key.key || kept.key.second != key.second)) {
        *at = frame;
        return NetKeyWindowError::Disagrees;
      }
      continue;
    }
    slot(w.peer, frame) = {frame, key};
    w.peerUpTo = frame;
  }
  if (m.acknowledged > w.peerAcked) w.peerAcked = m.acknowledged;
  return NetKeyWindowError::None;
}

const char* netKeyWindowErrorText(NetKeyWindowError error) {
  switch (error) {
    case NetKeyWindowError::None: return "no error";
    case NetKeyWindowError::Gap: return "keys that leave out the frames before";
    case NetKeyWindowError::TooFarAhead: return "keys further ahead than the race lets it run, up to";
    case NetKeyWindowError::Disagrees: return "another key than before for";
    case NetKeyWindowError::AckedUnsent: return "an acknowledgement of a frame never sent,";
  }
  return "an unknown error";
}

NetFrameKey keyWindowOwn(const NetKeyWindow& w, int64_t frame) { return keyOf(w.own, frame); }
NetFrameKey keyWindowPeer(const NetKeyWindow& w, int64_t frame) { return keyOf(w.peer, frame); }

int16_t netDelayForRoundTrip(int roundTripMs, int framesPerSecond) {
  const int frameMs = 1000 / (framesPerSecond > 0 ? framesPerSecond : 1);
  int delay = (roundTripMs / 2 + frameMs - 1) / frameMs + 1;
  if (delay < 2) delay = 2;
  if (delay > NET_DELAY_MAX) delay = NET_DELAY_MAX;
  return static_cast<int16_t>(delay);
}

int16_t netNextDelay(int16_t delay, int64_t stallsInTheLastSecond, bool calm, int16_t needed) {
  if (stallsInTheLastSecond >= 2) return delay < NET_DELAY_MAX ? static_cast<int16_t>(delay + 1) : delay;
  if (calm && delay > needed && delay > NET_DELAY_MIN) return static_cast<int16_t>(delay - 1);
  return delay;
}
