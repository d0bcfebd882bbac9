#include "session/net_play.h"

#include <chrono>
#include <cstdio>
#include <cstring>

#include "platform/net_transport.h"
#include "platform/window_title.h"
#include "race/race_data.h"
#include "session/net_messages.h"
#include "session/race_results.h"
#include "session/race_session.h"
#include "support/console.h"
#include "support/key_codes.h"
#include "support/key_input.h"
#include "support/program_exit.h"

namespace {

// Waits, each bounded. A peer that sends nothing for PEER_SILENCE_MS
// during the race is gone (the race sends every frame).
constexpr int CONNECT_MS = 10000;
constexpr int HELLO_MS = 5000;
constexpr int GUEST_WAIT_SECONDS = 600;  // the host waits this long for a friend
constexpr int CHOOSING_SECONDS = 600;    // the guest waits this long for the host's track
constexpr int LAYING_OUT_MS = 30000;
constexpr int PEER_SILENCE_MS = 4000;
constexpr int GOODBYE_MS = 1000;
// Own keys and the peer's, by frame: far more than the delay can hold.
constexpr int RING = 2 * NET_DELAY_MAX + 4;
// The race state is compared this often: every second at the default pace.
constexpr int64_t HASH_EVERY = 25;

struct FrameKey {
  int64_t frame = 0;
  int16_t key = NET_NO_KEY;
  int32_t second = 0;
};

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
  FrameKey own[RING];
  FrameKey peer[RING];
  int64_t peerLast = 0;  // the peer's last frame received
  StateHash ownHashes[4];
  StateHash peerHashes[4];
  int64_t sentUpTo = 0;      // this side's last frame sent
  int16_t startDelay = 0;    // the delay agreed at the start
  int64_t stallsBefore = 0;  // stalls until the last look at the delay
  int64_t frames = 0;
  int64_t stalls = 0;
  int64_t stalledMs = 0;
  int rate = 25;
  bool peerGone = false;
  std::string titleShown;
  std::string endReason;         // why the race ended early (empty: it did not)
  KeyPoll keysBefore = nullptr;  // the host's keys while the guest waits for the track
};

NetPlay play;
NetMessage incoming;  // large (a section): kept out of the stack
unsigned char wire[NET_MESSAGE_MAX];

int64_t nowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void tell(const char* what) { conPrintf("\ntavo: network play: %s\n", what); }

void send(const NetMessage& m) {
  const size_t length = encodeNetMessage(m, wire);
  if (length > 0) netSend(wire, length);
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
// peer. Other keys stay waiting in their order (a script's track choice).
bool escPressed() {
  kbhit();  // the keys the source has now
  int16_t kept[64];
  int count = 0;
  bool esc = false;
  while (!keyQueueEmpty()) {
    const int code = getch();
    if (code == KEY_ESC) esc = true;
    if (code >= 0 && code <= 255 && count < 64) kept[count++] = static_cast<int16_t>(code);
  }
  for (int i = 0; i < count; ++i) keyQueuePush(kept[i]);
  return esc;
}

// The host's keys while its player chooses the track: the connection is
// kept alive between them (a peer that hears nothing for seconds leaves).
// Waiting, it returns every 20 ms; the key queue asks again.
void keysWhileChoosing(int mayWait) {
  play.keysBefore(0);
  if (!keyQueueEmpty() || !mayWait) return;
  size_t size = 0;
  const NetEvent event = netPoll(20, wire, sizeof wire, &size);
  // Whatever the guest says now (it can only be leaving) ends the session.
  if (event == NetEvent::Gone || event == NetEvent::TooLong || event == NetEvent::Message) play.peerGone = true;
}

[[noreturn]] void endBeforeRace(const std::string& why) {
  tell(why.c_str());
  programExit(EXIT_STATUS_FAILURE);
}

// Waits at most timeoutMs for the next message; Esc from the local
// player ends the wait when escapable. The message is in `incoming`.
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
    const NetEvent event = netPoll(static_cast<int>(left < 50 ? left : 50), wire, sizeof wire, &size);
    if (event == NetEvent::Gone) {
      why = "the other program has gone";
      return false;
    }
    if (event == NetEvent::TooLong) {
      why = "the other program sent a message too long to be one";
      return false;
    }
    if (event != NetEvent::Message) continue;
    const NetDecodeError error = decodeNetMessage(wire, size, incoming);
    if (error != NetDecodeError::None) {
      why = std::string("the other program sent ") + netDecodeErrorText(error);
      return false;
    }
    if (incoming.kind == NetKind::Refuse) {
      why = std::string("refused: ") + netRefusalText(incoming.refusal);
      return false;
    }
    return true;
  }
}

NetMessage awaitKind(NetKind kind, int timeoutMs, bool escapable) {
  std::string why;
  if (!awaitMessage(timeoutMs, escapable, why)) endBeforeRace(why);
  if (incoming.kind != kind) {
    sendRefusal(NetRefusal::Protocol);
    endBeforeRace("the other program sent a message that does not belong here");
  }
  return incoming;
}

bool awaitConnection(int timeoutMs, bool escapable, std::string& why) {
  const int64_t until = nowMs() + timeoutMs;
  while (nowMs() < until) {
    if (escapable && escPressed()) {
      why = "left with Esc";
      return false;
    }
    size_t size = 0;
    const NetEvent event = netPoll(50, wire, sizeof wire, &size);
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
  const NetDecodeError error = decodeNetMessage(wire, size, incoming);
  if (error != NetDecodeError::None) return over(std::string("the other program sent ") + netDecodeErrorText(error));
  switch (incoming.kind) {
    case NetKind::Frame:
      // In order, and never further ahead than the delay lets it run.
      if (incoming.frame != play.peerLast + 1 || incoming.frame > frame + 2 * NET_DELAY_MAX + 1)
        return over("the other program sent frame " + std::to_string(incoming.frame) + " out of order");
      play.peerLast = incoming.frame;
      play.peer[incoming.frame % RING] = {incoming.frame, incoming.key, incoming.second};
      return true;
    case NetKind::Hash:
      if (incoming.frame > frame + 2 * NET_DELAY_MAX + 1 || incoming.frame % HASH_EVERY != 0)
        return over("the other program sent a state of frame " + std::to_string(incoming.frame));
      keepHash(play.peerHashes, incoming.frame, incoming.stateHash);
      return compareHashes();
    case NetKind::Refuse:
      return over(std::string("the other program ended the race: ") + netRefusalText(incoming.refusal));
    default:
      sendRefusal(NetRefusal::Protocol);
      return over("the other program sent a message that does not belong in a race");
  }
}

void sendOwnFrame(int64_t frame) {
  FrameKey& slot = play.own[frame % RING];
  slot.frame = frame;
  slot.key = play.localKey != nullptr ? play.localKey(frame) : NET_NO_KEY;
  slot.second = play.host && play.localSecond != nullptr ? play.localSecond(frame) : 0;
  NetMessage m;
  m.kind = NetKind::Frame;
  m.frame = frame;
  m.key = slot.key;
  m.second = slot.second;
  send(m);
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
  bool stalled = false;
  // Bounded: each poll waits at most 20 ms, and silence ends it.
  while (play.peerLast < frame) {
    if (play.peerGone) return over("the other program has gone; the race ends here");
    if (nowMs() - heard > PEER_SILENCE_MS) return over("the other program stopped answering; the race ends here");
    stalled = true;
    size_t size = 0;
    const NetEvent event = netPoll(20, wire, sizeof wire, &size);
    if (event == NetEvent::Gone) play.peerGone = true;
    if (event == NetEvent::TooLong) return over("the other program sent a message too long to be one");
    if (event == NetEvent::Message) {
      heard = nowMs();
      if (!takeRaceMessage(size, frame)) return false;
    }
  }
  // What else has come: the next frames, hashes (without waiting).
  for (;;) {
    size_t size = 0;
    const NetEvent event = netPoll(0, wire, sizeof wire, &size);
    if (event == NetEvent::Gone) play.peerGone = true;
    if (event == NetEvent::TooLong) return over("the other program sent a message too long to be one");
    if (event != NetEvent::Message) break;
    if (!takeRaceMessage(size, frame)) return false;
  }
  // A wait shorter than a quarter frame only takes from the pacer's sleep.
  const int64_t waited = nowMs() - began;
  if (stalled && waited * 4 * play.rate >= 1000) {
    ++play.stalls;
    play.stalledMs += waited;
  }
  return true;
}

}  // namespace

bool beginNetPlay(const NetPlaySettings& settings, std::string& error) {
  play = NetPlay{};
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
  NetMessage& m = incoming;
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
    // Half the round trip a key needs to arrive, one frame to spare.
    const int frameMs = 1000 / play.rate;
    int delay = (netRoundTripMs() / 2 + frameMs - 1) / frameMs + 1;
    if (delay < 2) delay = 2;
    if (delay > NET_DELAY_MAX) delay = NET_DELAY_MAX;
    play.delay = static_cast<int16_t>(delay);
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
  play.peerLast = framesBefore;
  play.startDelay = play.delay;
  play.sentUpTo = framesBefore;
  while (play.sentUpTo < framesBefore + play.delay) sendOwnFrame(++play.sentUpTo);
  return awaitPeerFrame(framesBefore + 1);
}

bool netPlayFrame(int64_t frame) {
  if (play.phase != Phase::Racing) return false;
  ++play.frames;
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
  // Each side decides how far ahead it sends, and may send further ahead
  // in the middle of a race: the peer only needs every frame, in order.
  // Waiting for the peer twice in a second, this side sends one frame
  // further ahead: a link that delays the peer's keys delays its own too.
  if (frame % HASH_EVERY == 0) {
    if (play.stalls - play.stallsBefore >= 2 && play.delay < NET_DELAY_MAX) ++play.delay;
    play.stallsBefore = play.stalls;
  }
  while (play.sentUpTo < frame + play.delay) sendOwnFrame(++play.sentUpTo);
  return awaitPeerFrame(frame);
}

int32_t netPlaySecond(int64_t frame) {
  const FrameKey& k = play.host ? play.own[frame % RING] : play.peer[frame % RING];
  return k.second;
}

int16_t netPlayKey(int64_t frame, int16_t lane) {
  const bool mine = (lane == 0) == play.host;
  const FrameKey& k = mine ? play.own[frame % RING] : play.peer[frame % RING];
  return k.frame == frame ? k.key : NET_NO_KEY;
}

void netPlayRaceEnds() {
  if (play.phase == Phase::Racing) play.phase = Phase::Over;
  // The connection's figures, for the player and scripts/net-bench.sh.
  const double minutes = static_cast<double>(play.frames) / (60.0 * play.rate);
  const double perMinute = minutes > 0 ? 1.0 / minutes : 0.0;
  std::fprintf(stderr,
               "tavo: network play: %lld frames, input delay %d to %d, round trip %d ms, %.1f stalls a minute "
               "(%.0f ms a minute)\n",
               static_cast<long long>(play.frames), play.startDelay, play.delay, netRoundTripMs(),
               play.stalls * perMinute, play.stalledMs * perMinute);
}

const std::string& netPlayEndReason() { return play.endReason; }

NetPlayFigures netPlayFigures() { return {play.delay, netRoundTripMs(), play.frames, play.stalls, play.stalledMs}; }
