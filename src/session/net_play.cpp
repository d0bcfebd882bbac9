#include "session/net_play.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "platform/net_transport.h"
#include "platform/window_title.h"
#include "race/race_data.h"
#include "session/net_key_window.h"
#include "session/net_messages.h"
#include "session/race_results.h"
#include "session/race_session.h"
#include "support/console.h"
#include "support/key_codes.h"
#include "support/key_input.h"
#include "support/program_exit.h"

namespace {

// Waits, each bounded. A peer that sends nothing for PEER_SILENCE_MS
// during the race is gone (the race sends every frame, and a side that
// waits sends again every RESEND_MS).
constexpr int CONNECT_MS = 10000;
constexpr int HELLO_MS = 5000;
constexpr int GUEST_WAIT_SECONDS = 600;  // the host waits this long for a friend
constexpr int CHOOSING_SECONDS = 600;    // the guest waits this long for the host's track
constexpr int LAYING_OUT_MS = 30000;
constexpr int PEER_SILENCE_MS = 4000;
constexpr int GOODBYE_MS = 1000;
// A side that waits for the peer's keys sends its own again this often:
// its last message may have been lost, and both sides may be waiting.
constexpr int RESEND_MS = 25;
// After the race, how long a side goes on sending its last keys to a peer
// that has not acknowledged them (it may still be waiting for them).
constexpr int LAST_KEYS_MS = 3000;
// The race state is compared this often: every second at the default pace.
constexpr int64_t HASH_EVERY = 25;
// A link without a stall this long may take one frame of delay back.
constexpr int CALM_SECONDS = 5;

struct StateHash {
  int64_t frame = 0;
  uint64_t hash = 0;
};

enum class Phase { Off, Connected, LayingOut, Racing, Over };

struct NetPlay {
  Phase phase = Phase::Off;
  bool host = false;
  const char* version = "";
  char sectionDigit = 0;
  uint32_t sectionHash = 0;  // the guest's: the host's section
  int16_t delay = 0;
  NetLocalKey localKey = nullptr;
  NetLocalSecond localSecond = nullptr;
  NetKeyWindow keys;  // both sides' keys by frame, what each has of the other's
  int64_t lastSentMs = 0;
  int64_t lastFrame = 0;  // the frame netPlayFrame let run last
  StateHash ownHashes[4];
  StateHash peerHashes[4];
  int16_t startDelay = 0;  // the delay agreed at the start
  int16_t leastDelay = 0;  // the least and the greatest this side sent with
  int16_t greatestDelay = 0;
  int64_t stallsBefore = 0;  // stalls until the last look at the delay
  int64_t calmSince = 0;     // the frame of the last stall, or of the last change of the delay
  int64_t frames = 0;
  bool waited = false;  // the last frame waited for the peer's keys
  int64_t stalls = 0;
  int64_t stalledMs = 0;
  int rate = 25;
  bool peerGone = false;
  std::string titleShown;
  std::string endReason;         // why the race ended early (empty: it did not)
  KeyPoll keysBefore = nullptr;  // the host's keys while the guest waits for the track
  // The message being read and its bytes: large (a section), so kept
  // here, out of the stack.
  NetMessage incoming;
  unsigned char wire[NET_MESSAGE_MAX];
};

NetPlay play;

int64_t nowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void tell(const char* what) { conPrintf("\ntavo: network play: %s\n", what); }

// Keys travel unreliably (the next message carries them again), all else
// reliably and in order.
void send(const NetMessage& m) {
  const size_t length = encodeNetMessage(m, play.wire);
  if (length == 0) return;
  if (m.kind == NetKind::Keys)
    netSendUnreliable(play.wire, length);
  else
    netSend(play.wire, length);
}

void sendRefusal(NetRefusal why) {
  NetMessage m;
  m.kind = NetKind::Refuse;
  m.refusal = why;
  send(m);
}

// The program's end for the network: a refusal the peer can tell, then a
// goodbye. A clean-up, so that every end says it (laying out a track that
// fails ends the program from deep in the reader).
void closeNetPlay() {
  if (play.phase == Phase::Off) return;
  if (play.phase == Phase::LayingOut) sendRefusal(play.host ? NetRefusal::Left : NetRefusal::Section);
  if (play.phase == Phase::Connected) sendRefusal(NetRefusal::Left);
  play.phase = Phase::Off;
  netClose(GOODBYE_MS);
}

// Whether the local player pressed Esc while the program waits for its
// peer. The keys stay waiting in their order (a script's track choice).
bool escPressed() {
  kbhit();  // the keys the source has now
  return keyQueueHolds(KEY_ESC) != 0;
}

// The host's keys while its player chooses the track: the connection is
// kept alive between them (a peer that hears nothing for seconds leaves).
// Waiting, it returns every 20 ms; the key queue asks again.
void keysWhileChoosing(int mayWait) {
  play.keysBefore(0);
  if (!keyQueueEmpty() || !mayWait) return;
  size_t size = 0;
  const NetEvent event = netPoll(20, play.wire, sizeof play.wire, &size);
  // Whatever the guest says now (it can only be leaving) ends the session.
  if (event == NetEvent::Gone || event == NetEvent::TooLong || event == NetEvent::Message) play.peerGone = true;
}

[[noreturn]] void endBeforeRace(const std::string& why) {
  tell(why.c_str());
  programExit(EXIT_STATUS_FAILURE);
}

// Waits at most timeoutMs for the next message; Esc from the local
// player ends the wait when escapable. The message is in play.incoming.
bool awaitMessage(int timeoutMs, bool escapable, std::string& why) {
  const int64_t until = nowMs() + timeoutMs;
  for (;;) {
    const int64_t left = until - nowMs();
    if (left <= 0) {
      why = "the other program did not answer in time";
      return false;
    }
    if (escapable && escPressed()) {
      why = "left with Esc";
      return false;
    }
    size_t size = 0;
    const NetEvent event = netPoll(static_cast<int>(left < 50 ? left : 50), play.wire, sizeof play.wire, &size);
    if (event == NetEvent::Gone) {
      why = "the other program has gone";
      return false;
    }
    if (event == NetEvent::TooLong) {
      why = "the other program sent a message too long to be one";
      return false;
    }
    if (event != NetEvent::Message) continue;
    const NetDecodeError error = decodeNetMessage(play.wire, size, play.incoming);
    if (error != NetDecodeError::None) {
      why = std::string("the other program sent ") + netDecodeErrorText(error);
      return false;
    }
    if (play.incoming.kind == NetKind::Refuse) {
      why = std::string("refused: ") + netRefusalText(play.incoming.refusal);
      return false;
    }
    return true;
  }
}

NetMessage awaitKind(NetKind kind, int timeoutMs, bool escapable) {
  std::string why;
  const int64_t until = nowMs() + timeoutMs;
  for (;;) {
    if (!awaitMessage(static_cast<int>(until - nowMs()), escapable, why)) endBeforeRace(why);
    // The host's first keys may overtake its Start on their own channel:
    // they come again until the guest acknowledges them.
    if (kind != NetKind::Start || play.incoming.kind != NetKind::Keys) break;
  }
  if (play.incoming.kind != kind) {
    sendRefusal(NetRefusal::Protocol);
    endBeforeRace("the other program sent a message that does not belong here");
  }
  return play.incoming;
}

bool awaitConnection(int timeoutMs, bool escapable, std::string& why) {
  const int64_t until = nowMs() + timeoutMs;
  while (nowMs() < until) {
    if (escapable && escPressed()) {
      why = "left with Esc";
      return false;
    }
    size_t size = 0;
    const NetEvent event = netPoll(50, play.wire, sizeof play.wire, &size);
    if (event == NetEvent::Connected) return true;
    if (event == NetEvent::Gone) break;
  }
  why = "no connection";
  return false;
}

void exchangeVersions() {
  NetMessage hello;
  hello.kind = NetKind::Hello;
  hello.protocol = NET_PROTOCOL;
  std::snprintf(hello.version, sizeof hello.version, "%s", play.version);
  send(hello);
  const NetMessage theirs = awaitKind(NetKind::Hello, HELLO_MS, false);
  if (theirs.protocol != NET_PROTOCOL) {
    sendRefusal(NetRefusal::Version);
    endBeforeRace("the other program speaks protocol " + std::to_string(theirs.protocol) + ", this one " +
                  std::to_string(NET_PROTOCOL));
  }
  if (std::strcmp(theirs.version, play.version) != 0) {
    sendRefusal(NetRefusal::Version);
    endBeforeRace(std::string("the other program is tavo ") + theirs.version + ", this one is " + play.version);
  }
}

// FNV-1a over the values that make the race: where the cars are and how
// they go, laps, state and the times of the lanes.
uint64_t raceStateHash() {
  uint64_t hash = 14695981039346656037ull;
  auto mix = [&hash](int64_t value) {
    for (int i = 0; i < 8; ++i) {
      hash ^= static_cast<uint64_t>(value >> (8 * i)) & 0xFF;
      hash *= 1099511628211ull;
    }
  };
  for (int lane = 0; lane < LANE_COUNT; ++lane) {
    const Car& c = race.cars[lane];
    for (int64_t v : {int64_t{c.partIndex}, int64_t{c.inCurve}, int64_t{c.position}, int64_t{c.speed}, int64_t{c.level},
                      int64_t{c.drift}, int64_t{c.driftRate}, int64_t{c.lateralAccel}, int64_t{c.turnSign},
                      int64_t{race.startTime[lane]}, int64_t{race.laps[lane]}, int64_t{race.computerDrives[lane]}})
      mix(v);
  }
  for (int64_t v : {int64_t{race.state}, int64_t{race.raceFinished}, int64_t{race.lastActivity},
                    int64_t{race.raceStart}, int64_t{race.secondCount}})
    mix(v);
  return hash;
}

bool over(const std::string& why) {
  if (play.phase == Phase::Racing) play.endReason = why;
  play.phase = Phase::Over;
  return false;
}

bool compareHashes() {
  for (const StateHash& mine : play.ownHashes) {
    for (const StateHash& theirs : play.peerHashes) {
      if (mine.frame == 0 || mine.frame != theirs.frame || mine.hash == theirs.hash) continue;
      sendRefusal(NetRefusal::Desync);
      return over("the two races differ at frame " + std::to_string(mine.frame) + "; the race ends here");
    }
  }
  return true;
}

void keepHash(StateHash* hashes, int64_t frame, uint64_t hash) { hashes[(frame / HASH_EVERY) % 4] = {frame, hash}; }

// One message of the peer during the race; false ends the session.
bool takeRaceMessage(size_t size, int64_t frame) {
  const NetDecodeError error = decodeNetMessage(play.wire, size, play.incoming);
  if (error != NetDecodeError::None) return over(std::string("the other program sent ") + netDecodeErrorText(error));
  switch (play.incoming.kind) {
    case NetKind::Keys: {
      int64_t at = 0;
      const NetKeyWindowError wrong = keyWindowTake(play.keys, play.incoming, &at);
      if (wrong == NetKeyWindowError::None) return true;
      sendRefusal(NetRefusal::Protocol);
      return over(std::string("the other program sent ") + netKeyWindowErrorText(wrong) + " frame " +
                  std::to_string(at));
    }
    case NetKind::Hash:
      if (play.incoming.frame > frame + 2 * NET_DELAY_MAX + 1 || play.incoming.frame % HASH_EVERY != 0)
        return over("the other program sent a state of frame " + std::to_string(play.incoming.frame));
      keepHash(play.peerHashes, play.incoming.frame, play.incoming.stateHash);
      return compareHashes();
    case NetKind::Refuse:
      return over(std::string("the other program ended the race: ") + netRefusalText(play.incoming.refusal));
    default:
      sendRefusal(NetRefusal::Protocol);
      return over("the other program sent a message that does not belong in a race");
  }
}

// This side's keys the peer has not acknowledged, with its own acknowledgement.
void sendKeys() {
  NetMessage m;
  keyWindowMessage(play.keys, m);
  send(m);
  play.lastSentMs = nowMs();
}

// Takes the local player's key (and the host's clock) of this side's next
// frame: once, for good; whatever is sent again is this very key.
void takeOwnFrame() {
  const int64_t frame = play.keys.ownUpTo + 1;
  NetFrameKey key;
  key.key = play.localKey != nullptr ? play.localKey(frame) : NET_NO_KEY;
  key.second = play.host && play.localSecond != nullptr ? play.localSecond(frame) : 0;
  keyWindowAddOwn(play.keys, key);
}

// What the transport said during the race (a message of size bytes in
// play.wire); false once the session is over.
bool takeRaceEvent(NetEvent event, size_t size, int64_t frame) {
  if (event == NetEvent::Gone) play.peerGone = true;
  if (event == NetEvent::TooLong) return over("the other program sent a message too long to be one");
  return event != NetEvent::Message || takeRaceMessage(size, frame);
}

// Takes what has come without waiting; false once the session is over.
bool takeWhatCame(int64_t frame) {
  for (;;) {
    size_t size = 0;
    const NetEvent event = netPoll(0, play.wire, sizeof play.wire, &size);
    if (!takeRaceEvent(event, size, frame)) return false;
    if (event != NetEvent::Message) return true;
  }
}

// Waits at most 20 ms for a message, sending this side's keys again when
// RESEND_MS have passed since the last time; true when one was taken,
// false in *alive once the session is over.
bool pollWhileWaiting(int64_t frame, bool* alive) {
  if (nowMs() - play.lastSentMs >= RESEND_MS) sendKeys();
  const int64_t untilResend = RESEND_MS - (nowMs() - play.lastSentMs);
  size_t size = 0;
  const NetEvent event =
      netPoll(static_cast<int>(std::clamp<int64_t>(untilResend, 1, 20)), play.wire, sizeof play.wire, &size);
  *alive = takeRaceEvent(event, size, frame);
  return event == NetEvent::Message;
}

void showConnection() {
  char note[160];
  const std::string peer = netPeerName();
  std::snprintf(note, sizeof note, "%s %s · %d ms · Verzögerung %d Bilder", play.host ? "Gast" : "Gastgeber",
                peer.c_str(), netRoundTripMs(), play.delay);
  if (play.titleShown == note) return;
  play.titleShown = note;
  setWindowTitleNote(note);
}

// Waits until the peer's key of frame is there, taking whatever else has
// come on the way; false once the session is over.
bool awaitPeerFrame(int64_t frame) {
  if (play.phase != Phase::Racing) return false;
  const int64_t began = nowMs();
  int64_t heard = began;
  // What came while this side slept first: only a frame still missing then
  // is waited for.
  if (!takeWhatCame(frame)) return false;
  const bool stalled = play.keys.peerUpTo < frame;
  // Bounded: each poll waits at most 20 ms, and silence ends it.
  while (play.keys.peerUpTo < frame) {
    if (play.peerGone) return over("the other program has gone; the race ends here");
    if (nowMs() - heard > PEER_SILENCE_MS) return over("the other program stopped answering; the race ends here");
    bool alive = true;
    if (pollWhileWaiting(frame, &alive)) heard = nowMs();
    if (!alive) return false;
  }
  play.waited = stalled;
  // What else has come on the way: the next frames, hashes.
  if (stalled && !takeWhatCame(frame)) return false;
  // A wait shorter than a quarter frame only takes from the pacer's sleep.
  const int64_t waited = nowMs() - began;
  if (stalled && waited * 4 * play.rate >= 1000) {
    ++play.stalls;
    play.stalledMs += waited;
    play.calmSince = frame;
  }
  return true;
}

// Each side decides how far ahead it sends, and may change it in the
// middle of a race: the peer only needs every frame, in order. Waiting for
// the peer twice in a second, this side sends one frame further ahead (a
// link that delays the peer's keys delays its own too); after CALM_SECONDS
// without a wait, one frame less while that is still more than the round
// trip needs. Sending less far ahead only means that the next frames take
// no new key until the race has caught up with those sent: no key taken is
// ever dropped or moved to another frame.
void chooseDelay(int64_t frame) {
  if (frame % HASH_EVERY != 0) return;
  const bool calm = frame - play.calmSince >= int64_t{CALM_SECONDS} * play.rate;
  const int16_t next = netNextDelay(play.delay, play.stalls - play.stallsBefore, calm,
                                    netDelayForRoundTrip(netRoundTripMs(), play.rate));
  if (next != play.delay) play.calmSince = frame;
  play.delay = next;
  play.stallsBefore = play.stalls;
  if (play.delay < play.leastDelay) play.leastDelay = play.delay;
  if (play.delay > play.greatestDelay) play.greatestDelay = play.delay;
}

// After the race: the peer may still wait for the last keys (the message
// that carried them lost), so they go on being sent until it acknowledges
// them, it leaves or the time is up.
void sendLastKeys() {
  const int64_t until = nowMs() + LAST_KEYS_MS;
  while (play.phase == Phase::Racing && play.keys.peerAcked < play.lastFrame && !play.peerGone && nowMs() < until) {
    bool alive = true;
    pollWhileWaiting(play.lastFrame, &alive);
  }
  // Its acknowledgement of the peer's keys, for a peer that waits for it.
  if (play.phase == Phase::Racing && !play.peerGone) sendKeys();
}

}  // namespace

bool beginNetPlay(const NetPlaySettings& settings, std::string& error) {
  static const NetPlay fresh{};  // copied from, not built on the stack: it is large
  play = fresh;
  play.host = settings.host;
  play.version = settings.version;
  registerCleanup(EXIT_KEEP_WORK, closeNetPlay);
  if (settings.host) {
    if (!netListen(settings.port, error)) return false;
    conPrintf("\nNetzspiel: warte an Port %u auf den Mitspieler (Esc: Ende) ...", settings.port);
    conFlush();
    if (!awaitConnection(GUEST_WAIT_SECONDS * 1000, true, error)) {
      error = "no friend came: " + error;
      return false;
    }
  } else {
    if (!netConnect(settings.joinHost, settings.port, error)) return false;
    if (!awaitConnection(CONNECT_MS, false, error)) {
      error = std::string("cannot reach ") + settings.joinHost + ":" + std::to_string(settings.port);
      return false;
    }
  }
  play.phase = Phase::Connected;
  exchangeVersions();
  // A script's track choice is in the queue already, and its end closes it.
  if (settings.host && !settings.scripted) {
    play.keysBefore = currentKeySource();
    setKeySource(keysWhileChoosing);
  }
  conPrintf("\nNetzspiel mit %s: %s.", netPeerName().c_str(),
            settings.host ? "Sie fahren links (q, w, e), der Gast rechts"
                          : "Sie fahren rechts (i, o, p), der Gastgeber links und w\x84hlt die Bahn");
  return true;
}

bool netPlayActive() { return play.phase != Phase::Off; }
bool netPlayHosting() { return play.host; }

void netPlayOfferSection(char trackDigit, const char* section) {
  if (play.keysBefore != nullptr) setKeySource(play.keysBefore);
  play.keysBefore = nullptr;
  if (play.peerGone) endBeforeRace("the other program has gone");
  NetMessage& m = play.incoming;
  m = NetMessage{};
  m.kind = NetKind::Section;
  m.trackDigit = trackDigit;
  std::snprintf(m.section, sizeof m.section, "%s", section);
  if (std::strlen(section) > NET_SECTION_MAX) endBeforeRace("the track's section is too long to send");
  send(m);
  play.phase = Phase::LayingOut;
}

const char* netPlayAwaitSection(char* trackDigit) {
  static char text[NET_SECTION_MAX + 1];
  conWrite("\nNetzspiel: der Gastgeber w\x84hlt die Bahn ...");
  conFlush();
  const NetMessage m = awaitKind(NetKind::Section, CHOOSING_SECONDS * 1000, true);
  std::memcpy(text, m.section, m.sectionLength + 1);
  *trackDigit = m.trackDigit;
  play.sectionDigit = m.trackDigit;
  play.sectionHash = m.sectionHash;
  play.phase = Phase::LayingOut;
  return text;
}

void netPlayBeforeRace(int framesPerSecond) {
  play.rate = framesPerSecond > 0 ? framesPerSecond : 25;
  if (play.host) {
    awaitKind(NetKind::Ready, LAYING_OUT_MS, false);
    play.delay = netDelayForRoundTrip(netRoundTripMs(), play.rate);
    NetMessage start;
    start.kind = NetKind::Start;
    start.inputDelay = play.delay;
    start.rate = raceResultsRate();
    send(start);
  } else {
    NetMessage ready;
    ready.kind = NetKind::Ready;
    send(ready);
    const NetMessage start = awaitKind(NetKind::Start, LAYING_OUT_MS, false);
    play.delay = start.inputDelay;
    // The race's times count as the host's do, and the recording says so.
    setRaceResultsRate(start.rate);
    recordHostsChoice(play.sectionDigit, play.sectionHash, start.rate);
  }
  play.phase = Phase::Racing;
  showConnection();
}

bool netPlayRaceBegins(int64_t framesBefore, NetLocalKey localKey, NetLocalSecond localSecond) {
  play.localKey = localKey;
  play.localSecond = localSecond;
  keyWindowBegin(play.keys, framesBefore);
  play.startDelay = play.delay;
  play.leastDelay = play.delay;
  play.greatestDelay = play.delay;
  play.calmSince = framesBefore;
  play.lastFrame = framesBefore;
  while (play.keys.ownUpTo < framesBefore + play.delay) takeOwnFrame();
  sendKeys();
  return awaitPeerFrame(framesBefore + 1);
}

bool netPlayFrame(int64_t frame) {
  if (play.phase != Phase::Racing) return false;
  ++play.frames;
  play.lastFrame = frame;
  if (frame % HASH_EVERY == 0) {
    const uint64_t hash = raceStateHash();
    keepHash(play.ownHashes, frame, hash);
    NetMessage m;
    m.kind = NetKind::Hash;
    m.frame = frame;
    m.stateHash = hash;
    send(m);
    if (!compareHashes()) return false;
    showConnection();
  }
  chooseDelay(frame);
  while (play.keys.ownUpTo < frame + play.delay) takeOwnFrame();
  // Every frame, new keys or not: the acknowledgement, and a sign of life.
  sendKeys();
  return awaitPeerFrame(frame);
}

bool netPlayWaited() { return play.waited; }

int32_t netPlaySecond(int64_t frame) {
  return (play.host ? keyWindowOwn(play.keys, frame) : keyWindowPeer(play.keys, frame)).second;
}

int16_t netPlayKey(int64_t frame, int16_t lane) {
  const bool mine = (lane == 0) == play.host;
  return (mine ? keyWindowOwn(play.keys, frame) : keyWindowPeer(play.keys, frame)).key;
}

void netPlayRaceEnds() {
  sendLastKeys();
  if (play.phase == Phase::Racing) play.phase = Phase::Over;
  // The connection's figures, for the player and scripts/net-bench.sh.
  const double minutes = static_cast<double>(play.frames) / (60.0 * play.rate);
  const double perMinute = minutes > 0 ? 1.0 / minutes : 0.0;
  std::fprintf(stderr,
               "tavo: network play: %lld frames, input delay %d to %d (%d to %d on the way), round trip %d ms, "
               "%.1f stalls a minute (%.0f ms a minute)\n",
               static_cast<long long>(play.frames), play.startDelay, play.delay, play.leastDelay, play.greatestDelay,
               netRoundTripMs(), play.stalls * perMinute, play.stalledMs * perMinute);
}

const std::string& netPlayEndReason() { return play.endReason; }

NetPlayFigures netPlayFigures() { return {play.delay, netRoundTripMs(), play.frames, play.stalls, play.stalledMs}; }
