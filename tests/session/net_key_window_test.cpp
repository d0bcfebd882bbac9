// The keys of a race over the network travel unreliably: every message
// carries all of a side's frames the peer has not acknowledged. Two
// windows over a link of our own that loses messages must still give both
// sides every key at its frame, and nothing a peer sends may make a window
// take a frame it cannot use.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "session/net_key_window.h"

namespace {

NetFrameKey keyOf(int16_t key, int32_t second = 0) { return NetFrameKey{key, second}; }

NetMessage messageOf(const NetKeyWindow& w) {
  NetMessage m;
  keyWindowMessage(w, m);
  return m;
}

NetKeyWindowError take(NetKeyWindow& w, const NetMessage& m) {
  int64_t at = 0;
  return keyWindowTake(w, m, &at);
}

TEST(NetKeyWindow, ALostMessagesKeysComeWithTheNextOneAndAcknowledgedOnesNoMore) {
  static NetKeyWindow a, b;
  keyWindowBegin(a, 0);
  keyWindowBegin(b, 0);
  for (int16_t key : {int16_t{'w'}, NET_NO_KEY, int16_t{'e'}}) keyWindowAddOwn(a, keyOf(key, 7));
  const NetMessage lost = messageOf(a);
  EXPECT_EQ(lost.frame, 1);
  EXPECT_EQ(lost.keyCount, 3);
  keyWindowAddOwn(a, keyOf('q', 8));
  // Never a resend: the next message of its own carries frames 1 to 4.
  ASSERT_EQ(take(b, messageOf(a)), NetKeyWindowError::None);
  EXPECT_EQ(b.peerUpTo, 4);
  EXPECT_EQ(keyWindowPeer(b, 1).key, 'w');
  EXPECT_EQ(keyWindowPeer(b, 2).key, NET_NO_KEY);
  EXPECT_EQ(keyWindowPeer(b, 3).key, 'e');
  EXPECT_EQ(keyWindowPeer(b, 4).key, 'q');
  EXPECT_EQ(keyWindowPeer(b, 4).second, 8);
  // The same message again (a copy, or one that came late) changes nothing.
  ASSERT_EQ(take(b, messageOf(a)), NetKeyWindowError::None);
  EXPECT_EQ(b.peerUpTo, 4);
  // B acknowledges up to 4 with its own first frame.
  keyWindowAddOwn(b, keyOf('o'));
  const NetMessage fromB = messageOf(b);
  EXPECT_EQ(fromB.acknowledged, 4);
  ASSERT_EQ(take(a, fromB), NetKeyWindowError::None);
  EXPECT_EQ(a.peerAcked, 4);
  EXPECT_EQ(keyWindowPeer(a, 1).key, 'o');
  // Nothing new: the last frame alone, for the acknowledgement.
  const NetMessage idle = messageOf(a);
  EXPECT_EQ(idle.frame, 4);
  EXPECT_EQ(idle.keyCount, 1);
  EXPECT_EQ(idle.acknowledged, 1);
  keyWindowAddOwn(a, keyOf('e'));
  EXPECT_EQ(messageOf(a).frame, 5);
  EXPECT_EQ(messageOf(a).keyCount, 1);
}

TEST(NetKeyWindow, AMessageHoldsTheOldestFramesWhenMoreAreOpen) {
  static NetKeyWindow a, b;
  keyWindowBegin(a, 1000);
  keyWindowBegin(b, 1000);
  // Both far ahead (B's keys let A run so far).
  for (int i = 0; i < NET_KEYS_MAX + 5; ++i) {
    keyWindowAddOwn(a, keyOf(static_cast<int16_t>(i)));
    keyWindowAddOwn(b, keyOf(NET_NO_KEY));
  }
  const NetMessage first = messageOf(a);
  EXPECT_EQ(first.frame, 1001);
  EXPECT_EQ(first.keyCount, NET_KEYS_MAX);
  ASSERT_EQ(take(b, first), NetKeyWindowError::None);
  ASSERT_EQ(take(a, messageOf(b)), NetKeyWindowError::None);
  const NetMessage rest = messageOf(a);
  EXPECT_EQ(rest.frame, 1001 + NET_KEYS_MAX);
  EXPECT_EQ(rest.keyCount, 5);
  ASSERT_EQ(take(b, rest), NetKeyWindowError::None);
  EXPECT_EQ(b.peerUpTo, 1000 + NET_KEYS_MAX + 5);
  EXPECT_EQ(keyWindowPeer(b, 1000 + NET_KEYS_MAX + 5).key, NET_KEYS_MAX + 4);
}

// What a peer may send, against a window that has the peer's frames 1 to
// 10 (frame 5: 'w' at second 3) and has sent its own 1 to 12.
struct Refused {
  const char* what;
  int64_t acknowledged;
  int64_t first;
  std::vector<NetFrameKey> keys;
  NetKeyWindowError expected;
  int64_t at;
};

TEST(NetKeyWindow, TakesOnlyWhatTheRaceCanUse) {
  const int64_t furthest = 12 + 1 + NET_DELAY_MAX;
  const std::vector<NetFrameKey> none(5, keyOf(NET_NO_KEY, 3));
  const Refused cases[] = {
      {"the next frames", 12, 11, none, NetKeyWindowError::None, 0},
      {"frames it has, and new ones",
       0,
       4,
       {keyOf(NET_NO_KEY, 3), keyOf('w', 3), keyOf(NET_NO_KEY, 3)},
       NetKeyWindowError::None,
       0},
      {"up to the furthest frame it may run to", 12, 11, std::vector<NetFrameKey>(furthest - 10, keyOf(NET_NO_KEY, 3)),
       NetKeyWindowError::None, 0},
      {"one frame beyond it", 12, 11, std::vector<NetFrameKey>(furthest - 9, keyOf(NET_NO_KEY, 3)),
       NetKeyWindowError::TooFarAhead, furthest + 1},
      {"a frame left out", 12, 12, none, NetKeyWindowError::Gap, 12},
      {"another key for a frame it has", 12, 5, {keyOf('e', 3)}, NetKeyWindowError::Disagrees, 5},
      {"another second for a frame it has",
       12,
       4,
       {keyOf(NET_NO_KEY, 3), keyOf('w', 4)},
       NetKeyWindowError::Disagrees,
       5},
      {"an acknowledgement of a frame never sent", 13, 11, none, NetKeyWindowError::AckedUnsent, 13},
  };
  for (const Refused& c : cases) {
    static NetKeyWindow w;
    keyWindowBegin(w, 0);
    for (int i = 0; i < 12; ++i) keyWindowAddOwn(w, keyOf(NET_NO_KEY));
    NetMessage setUp;
    setUp.kind = NetKind::Keys;
    setUp.frame = 1;
    setUp.keyCount = 10;
    for (int i = 0; i < 10; ++i) setUp.keys[i] = keyOf(i == 4 ? 'w' : NET_NO_KEY, 3);
    ASSERT_EQ(take(w, setUp), NetKeyWindowError::None);
    NetMessage m;
    m.kind = NetKind::Keys;
    m.acknowledged = c.acknowledged;
    m.frame = c.first;
    m.keyCount = static_cast<int>(c.keys.size());
    for (size_t i = 0; i < c.keys.size(); ++i) m.keys[i] = c.keys[i];
    int64_t at = 0;
    EXPECT_EQ(keyWindowTake(w, m, &at), c.expected) << c.what;
    if (c.expected != NetKeyWindowError::None) {
      EXPECT_EQ(at, c.at) << c.what;
      continue;
    }
    EXPECT_EQ(w.peerUpTo, c.first + m.keyCount - 1 > 10 ? c.first + m.keyCount - 1 : 10) << c.what;
    EXPECT_EQ(w.peerAcked, c.acknowledged) << c.what;
    EXPECT_EQ(keyWindowPeer(w, 5).key, 'w') << c.what;
  }
}

// Two sides in lockstep over a link that loses messages both ways: each
// tick a side takes its player's keys up to its delay ahead, sends its
// window and runs its next frame once the peer's keys of it are there.
// The delays grow and shrink (by several frames at once, more than the
// program ever does). Nothing is ever sent again but what a window holds.
struct Side {
  NetKeyWindow window;
  int64_t frame = 1;                 // the next frame it runs
  std::vector<int16_t> typed;        // the player's keys in the order pressed
  size_t taken = 0;                  // how many of them are taken for a frame
  std::vector<int16_t> lane[2];      // the keys each lane used, frame by frame
  std::vector<NetMessage> inFlight;  // sent this tick, arriving at the next
};

int16_t delayOf(int side, int64_t frame) {
  return static_cast<int16_t>(side == 0 ? 2 + (frame / 40) % 6 : NET_DELAY_MAX - (frame / 30) % 20);
}

TEST(NetKeyWindow, LockstepOverALossyLinkUsesEveryKeyAtItsFrameOnBothSides) {
  static Side sides[2];
  for (Side& s : sides) s = Side{};
  keyWindowBegin(sides[0].window, 0);
  keyWindowBegin(sides[1].window, 0);
  std::mt19937 random(32);
  std::uniform_real_distribution<double> chance(0.0, 1.0);
  const int64_t frames = 600;
  int lost = 0;
  for (int tick = 0; tick < 100000 && (sides[0].frame <= frames || sides[1].frame <= frames); ++tick) {
    for (int i = 0; i < 2; ++i) {
      Side& s = sides[i];
      if (tick % 5 == i) s.typed.push_back(static_cast<int16_t>('a' + tick % 26));
      while (s.window.ownUpTo < s.frame + delayOf(i, s.frame)) {
        const bool typedOne = s.taken < s.typed.size();
        keyWindowAddOwn(s.window, keyOf(typedOne ? s.typed[s.taken] : NET_NO_KEY, i == 0 ? tick / 25 : 0));
        if (typedOne) ++s.taken;
      }
      s.inFlight.push_back(messageOf(s.window));
      if (s.frame <= frames && s.window.peerUpTo >= s.frame) {
        s.lane[i].push_back(keyWindowOwn(s.window, s.frame).key);
        s.lane[1 - i].push_back(keyWindowPeer(s.window, s.frame).key);
        ++s.frame;
      }
    }
    for (int i = 0; i < 2; ++i) {
      // A third of the messages lost, and now and then ten in a row.
      const bool burst = tick % 97 < 10;
      for (const NetMessage& m : sides[i].inFlight) {
        if (burst || chance(random) < 0.33) {
          ++lost;
          continue;
        }
        ASSERT_EQ(take(sides[1 - i].window, m), NetKeyWindowError::None) << "tick " << tick;
      }
      sides[i].inFlight.clear();
    }
  }
  ASSERT_GT(sides[0].frame, frames);
  ASSERT_GT(sides[1].frame, frames);
  EXPECT_GT(lost, 300);
  for (int lane = 0; lane < 2; ++lane) {
    // Both sides ran the same keys...
    EXPECT_EQ(sides[0].lane[lane], sides[1].lane[lane]) << "lane " << lane;
    // ...and the lane's player's keys all, in the order pressed.
    std::vector<int16_t> used;
    for (int16_t key : sides[0].lane[lane]) {
      if (key != NET_NO_KEY) used.push_back(key);
    }
    const std::vector<int16_t>& typed = sides[lane].typed;
    ASSERT_GT(used.size(), 50u);
    ASSERT_LE(used.size(), typed.size());
    EXPECT_EQ(used, std::vector<int16_t>(typed.begin(), typed.begin() + static_cast<long>(used.size())))
        << "lane " << lane;
  }
}

TEST(NetKeyWindow, TheDelayFollowsTheLink) {
  struct Case {
    int roundTripMs, framesPerSecond;
    int16_t delay;
  };
  for (const Case& c : std::vector<Case>{{0, 25, 2},
                                         {40, 25, 2},
                                         {90, 25, 3},
                                         {150, 25, 3},
                                         {170, 25, 4},
                                         {150, 99, 9},
                                         {5000, 25, NET_DELAY_MAX},
                                         {80, 2, 2}}) {
    EXPECT_EQ(netDelayForRoundTrip(c.roundTripMs, c.framesPerSecond), c.delay)
        << c.roundTripMs << " ms at " << c.framesPerSecond;
  }
  struct Step {
    int16_t delay;
    int64_t stalls;
    bool calm;
    int16_t needed, next;
  };
  for (const Step& c : std::vector<Step>{
           {3, 2, false, 3, 4},                          // waited twice: further ahead
           {3, 9, true, 2, 4},                           // a calm spell does not outweigh waits
           {NET_DELAY_MAX, 5, false, 2, NET_DELAY_MAX},  // no further than the greatest
           {3, 1, false, 3, 3},                          // one wait: as it was
           {6, 0, true, 3, 5},                           // calm, more than needed: one frame less
           {3, 0, true, 3, 3},                           // never below what the round trip needs
           {6, 0, false, 3, 6},                          // not calm long enough
       }) {
    EXPECT_EQ(netNextDelay(c.delay, c.stalls, c.calm, c.needed), c.next)
        << c.delay << " " << c.stalls << " " << c.calm << " " << c.needed;
  }
}

}  // namespace
