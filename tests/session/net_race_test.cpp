// Two programs racing each other over the loopback, both scripted: the
// host's script chooses the track and drives the left lane, the guest's
// the right. Both must show the very race that one program shows with
// both players' keys on one keyboard (the reviewed golden run), frame for
// frame, through a relay that delays, reorders and drops too; each side's
// recording must replay it alone; a peer that vanishes ends the race in
// seconds with the report. A peer of our own speaks wrong messages to show
// the refusals.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "golden.h"
#include "platform/net_transport.h"
#include "program_run.h"
#include "session/net_key_window.h"
#include "session/net_messages.h"

namespace {

// The golden race for two players (tests/session/golden/tr1-two-players),
// its keys shared out: the left lane's to the host, the right's to the guest.
// The guest's own clock runs at another rate: the race runs by the host's.
const char* const HOST_SCRIPT = "keys 1\nat 2 B\nat 180 E\nat 500 W\nat 2000 Q\nat 2600 E\nat 6000 Esc\nlog lanes\n";
const char* const GUEST_SCRIPT = "clock 7\nat 180 O\nlog lanes\n";

int freeUdpPort() {
  const int s = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t length = sizeof a;
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &length);
  close(s);
  return ntohs(a.sin_port);
}

// The lane messages of a run's error stream ("log lanes").
std::string laneLines(const std::string& errors) {
  std::istringstream in(errors);
  std::string line, lanes;
  while (std::getline(in, line)) {
    if (line.rfind("frame ", 0) == 0) lanes += line + "\n";
  }
  return lanes;
}

// From the closing notice on: the races of the run and their times.
std::string closingNotice(const std::string& out) {
  const size_t at = out.find("tavo - Modell-Autorennbahn");
  return at == std::string::npos ? "" : out.substr(at);
}

struct Folder {
  std::string path;
  Folder() {
    char pattern[] = "/tmp/tavo-net-XXXXXX";
    path = mkdtemp(pattern);
  }
  ~Folder() { std::system(("rm -rf '" + path + "'").c_str()); }
  std::string file(const std::string& name) const { return path + "/" + name; }
};

ProgramRun side(const std::vector<std::string>& args, int seconds) {
  ProgramRun run = programRun(builtExecutable(), args);
  run.input = StandardInput::DevNull;
  run.timeLimitSeconds = seconds;
  return run;
}

struct Pair {
  ProgramResult host, guest;
};

// Both programs at once; the guest joins at joinPort (the host's, or a relay's).
Pair race(const Folder& f, int hostPort, int joinPort, const char* hostScript = HOST_SCRIPT,
          const char* guestScript = GUEST_SCRIPT, int guestSeconds = 60) {
  writeFile(f.file("host.script"), hostScript);
  writeFile(f.file("guest.script"), guestScript);
  Pair pair;
  std::thread host([&] {
    // --fps: the input delay is counted in frames of this pace.
    pair.host = runTavo(side({"--headless", "--fps", "99", "--host", std::to_string(hostPort), "--script",
                              f.file("host.script"), "--record", f.file("host.rec"), "v"},
                             60));
  });
  std::thread guest([&] {
    pair.guest = runTavo(side({"--headless", "--join", "127.0.0.1:" + std::to_string(joinPort), "--script",
                               f.file("guest.script"), "--record", f.file("guest.rec"), "v"},
                              guestSeconds));
  });
  host.join();
  guest.join();
  return pair;
}

std::string goldenLanes() { return laneLines(readFile(goldenPath("session", "tr1-two-players.err"))); }

// A recording played alone, its lane messages logged.
ProgramResult replay(const Folder& f, const std::string& recording) {
  writeFile(f.file("replayed"), readFile(recording) + "log lanes\n");
  return runTavo(side({"--headless", "--replay", f.file("replayed"), "v"}, 60));
}

void expectSameRaceAsOneKeyboard(const Pair& pair, const std::string& oneKeyboard) {
  ASSERT_TRUE(pair.host.exited && pair.guest.exited) << pair.host.err << pair.guest.err;
  EXPECT_EQ(pair.host.status, 0) << pair.host.out << pair.host.err;
  EXPECT_EQ(pair.guest.status, 0) << pair.guest.out << pair.guest.err;
  ASSERT_FALSE(oneKeyboard.empty());
  EXPECT_EQ(laneLines(pair.host.err), oneKeyboard);
  EXPECT_EQ(laneLines(pair.guest.err), oneKeyboard);
  EXPECT_FALSE(closingNotice(pair.host.out).empty());
  EXPECT_EQ(closingNotice(pair.host.out), closingNotice(pair.guest.out));
}

TEST(NetRace, TwoProgramsRaceTheRaceOfOneKeyboardAndEachRecordingReplaysIt) {
  Folder f;
  const int port = freeUdpPort();
  const Pair pair = race(f, port, port);
  expectSameRaceAsOneKeyboard(pair, goldenLanes());
  for (const char* name : {"host.rec", "guest.rec"}) {
    const ProgramResult played = replay(f, f.file(name));
    EXPECT_EQ(played.status, 0) << name << played.err;
    EXPECT_EQ(laneLines(played.err), goldenLanes()) << name;
    EXPECT_EQ(closingNotice(played.out), closingNotice(pair.host.out)) << name;
  }
  // The guest's recording names the host's track: where its digit chooses
  // another (the host raced a track of its own), the replay is refused.
  std::string recording = readFile(f.file("guest.rec"));
  const size_t line = recording.find("\ntrack ");
  ASSERT_NE(line, std::string::npos) << recording.substr(0, 300);
  const size_t end = recording.find('\n', line + 1);
  const unsigned long hash = std::stoul(recording.substr(line + 7, end - line - 7));
  recording.replace(line + 7, end - line - 7, std::to_string(hash ^ 1));
  writeFile(f.file("guest.rec"), recording);
  const ProgramResult other = replay(f, f.file("guest.rec"));
  EXPECT_EQ(other.status, 1) << other.out;
  EXPECT_NE(other.out.find("the recording is of another track 1"), std::string::npos) << other.out;
  EXPECT_TRUE(laneLines(other.err).empty());
}

std::string relayExecutable() { return std::string(TAVO_BINARY_DIR) + "/tavo-udp-relay"; }

// A link of the relay: its round trip, the share of datagrams it drops, its
// jitter (datagrams overtake each other), and an outage, datagrams dropped
// in a row (both sides come to wait for keys lost in it; only a side that
// sends again while it waits gets the race going).
struct Link {
  const char* what;
  int roundTripMs, lossPercent, jitterMs;
  int outageAfter = 0, outageCount = 0;  // in datagrams
};

void PrintTo(const Link& c, std::ostream* out) { *out << c.what; }

class LossyLink : public testing::TestWithParam<Link> {};

TEST_P(LossyLink, DelaysTheRaceButChangesNothingAndEachRecordingReplaysIt) {
  const Link& c = GetParam();
  Folder f;
  const int hostPort = freeUdpPort();
  const int relayPort = freeUdpPort();
  ProgramResult relayed;
  std::thread relay([&] {
    ProgramRun run = programRun(relayExecutable(),
                                {std::to_string(relayPort), std::to_string(hostPort), std::to_string(c.roundTripMs),
                                 std::to_string(c.lossPercent), "50", std::to_string(c.jitterMs),
                                 std::to_string(c.outageAfter), std::to_string(c.outageCount)});
    run.timeLimitSeconds = 60;
    relayed = runTavo(run);
  });
  // A shorter race (each frame waits for the link): its first flights and
  // laps, then Esc to the menu and Esc out.
  const char* const hostScript = "keys 1\nat 2 B\nat 180 E\nat 500 W\nat 700 Esc\nat 702 Esc\nlog lanes\n";
  const Pair pair = race(f, hostPort, relayPort, hostScript, GUEST_SCRIPT);
  relay.join();
  // The same keys on one keyboard, the guest's at the right lane's step.
  writeFile(f.file("both.script"), std::string(hostScript) + "at 180.1 O\n");
  const ProgramResult alone = runTavo(side({"--headless", "--script", f.file("both.script"), "v"}, 60));
  expectSameRaceAsOneKeyboard(pair, laneLines(alone.err));
  // No side's session ended early: the race ran to its Esc on both.
  for (const ProgramResult* run : {&pair.host, &pair.guest})
    EXPECT_EQ(run->out.find("tavo: network play:"), std::string::npos) << run->out;
  long forwarded = 0, dropped = 0;
  ASSERT_EQ(std::sscanf(relayed.err.c_str(), "tavo-udp-relay: %ld forwarded, %ld dropped", &forwarded, &dropped), 2)
      << relayed.err;
  EXPECT_GT(dropped, 0) << relayed.err;
  for (const char* name : {"host.rec", "guest.rec"}) {
    const ProgramResult played = replay(f, f.file(name));
    EXPECT_EQ(played.status, 0) << name << played.err;
    EXPECT_EQ(laneLines(played.err), laneLines(alone.err)) << name;
    EXPECT_EQ(closingNotice(played.out), closingNotice(pair.host.out)) << name;
  }
}

const Link LINKS[] = {
    {"a_round_trip_of_40_ms_5_percent_lost", 40, 5, 10},
    {"a_round_trip_of_100_ms_10_percent_lost", 100, 10, 20},
    // 40 datagrams lost in a row in the middle of the race (of some 1500).
    {"an_outage", 20, 0, 0, 600, 40},
};

INSTANTIATE_TEST_SUITE_P(Links, LossyLink, testing::ValuesIn(LINKS),
                         [](const testing::TestParamInfo<Link>& p) { return std::string(p.param.what); });

TEST(NetRace, AGuestKilledMidRaceEndsTheHostsRaceWithItsReportAndRecording) {
  Folder f;
  const int port = freeUdpPort();
  // No Esc: the race would go on; the guest is killed after two seconds.
  writeFile(f.file("host.script"), "keys 1\nat 2 B\nat 180 E\nlog lanes\n");
  writeFile(f.file("guest.script"), "at 180 O\nlog lanes\n");
  ProgramResult host, guest;
  const auto began = std::chrono::steady_clock::now();
  std::thread hostRun([&] {
    host = runTavo(side({"--headless", "--fps", "25", "--host", std::to_string(port), "--script", f.file("host.script"),
                         "--record", f.file("host.rec"), "v"},
                        30));
  });
  std::thread guestRun([&] {
    guest = runTavo(side(
        {"--headless", "--join", "127.0.0.1:" + std::to_string(port), "--script", f.file("guest.script"), "v"}, 2));
  });
  guestRun.join();
  hostRun.join();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  EXPECT_TRUE(guest.timedOut);
  ASSERT_TRUE(host.exited) << host.err;
  EXPECT_EQ(host.status, 0) << host.out << host.err;
  EXPECT_LT(seconds, 2 + 10) << "the host noticed the end too late";
  EXPECT_NE(host.out.find("tavo: network play: the other program"), std::string::npos) << host.out;
  EXPECT_FALSE(closingNotice(host.out).empty()) << host.out;
  // The recording keeps the race up to its end, and replays it alone.
  const ProgramResult played = replay(f, f.file("host.rec"));
  EXPECT_EQ(played.status, 0) << played.err;
  EXPECT_FALSE(laneLines(host.err).empty());
  EXPECT_EQ(laneLines(played.err), laneLines(host.err));
}

// A peer of our own, on the connection opened by the caller: it polls for
// at most 15 s, hands every event and each message the program sends to
// `act`, and stops when the program refuses or leaves.
struct PeerHeard {
  bool connected = false;
  bool refused = false;
  NetRefusal refusal = NetRefusal::Protocol;
};

PeerHeard actAsPeer(int pollMs, const std::function<void(NetEvent, const NetMessage&)>& act) {
  unsigned char buffer[NET_MESSAGE_MAX];
  static NetMessage m;
  PeerHeard heard;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (!heard.refused && std::chrono::steady_clock::now() < until) {
    size_t size = 0;
    const NetEvent event = netPoll(pollMs, buffer, sizeof buffer, &size);
    if (event == NetEvent::Gone) break;
    if (event == NetEvent::Connected) heard.connected = true;
    if (event == NetEvent::Message) {
      // The program sends nothing its own decoder would refuse.
      EXPECT_EQ(decodeNetMessage(buffer, size, m), NetDecodeError::None);
      if (m.kind == NetKind::Refuse) {
        heard.refused = true;
        heard.refusal = m.refusal;
        continue;
      }
    }
    act(event, m);
  }
  netClose(200);
  return heard;
}

// What the peer heard back (Protocol: nothing looked for).
void expectRefusedAs(const PeerHeard& heard, NetRefusal refusedAs) {
  if (refusedAs == NetRefusal::Protocol) return;
  EXPECT_TRUE(heard.refused);
  EXPECT_EQ(heard.refusal, refusedAs);
}

// A peer of our own: what it sends, and what the program must say of it.
struct Refusal {
  const char* what;
  bool peerHosts;  // the fake peer hosts, the program joins; else the reverse
  std::vector<std::vector<unsigned char>> sent;
  const char* told;      // in the program's output
  NetRefusal refusedAs;  // what the fake peer hears back (Protocol: nothing looked for)
};

std::vector<unsigned char> bytesOf(const NetMessage& m) {
  static unsigned char buffer[NET_MESSAGE_MAX];
  const size_t length = encodeNetMessage(m, buffer);
  return std::vector<unsigned char>(buffer, buffer + length);
}

std::vector<unsigned char> helloOf(const char* version) {
  NetMessage m;
  m.kind = NetKind::Hello;
  m.protocol = NET_PROTOCOL;
  std::snprintf(m.version, sizeof m.version, "%s", version);
  return bytesOf(m);
}

std::vector<unsigned char> keysOf(int64_t acknowledged, int64_t first, int16_t key) {
  static NetMessage m;
  m = NetMessage{};
  m.kind = NetKind::Keys;
  m.acknowledged = acknowledged;
  m.frame = first;
  m.keyCount = 1;
  m.keys[0].key = key;
  return bytesOf(m);
}

std::vector<unsigned char> sectionOf(const char* text) {
  static NetMessage m;
  m = NetMessage{};
  m.kind = NetKind::Section;
  m.trackDigit = '1';
  std::snprintf(m.section, sizeof m.section, "%s", text);
  return bytesOf(m);
}

void PrintTo(const Refusal& c, std::ostream* out) { *out << c.what; }

class HandshakeRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(HandshakeRefusal, EndsTheProgramWithAMessageAndTellsThePeer) {
  const Refusal& c = GetParam();
  const int port = freeUdpPort();
  std::string error;
  if (c.peerHosts) {
    ASSERT_TRUE(netListen(static_cast<uint16_t>(port), error)) << error;
  }
  ProgramResult program;
  std::thread run([&] {
    program = runTavo(side({"--headless", c.peerHosts ? "--join" : "--host",
                            c.peerHosts ? "127.0.0.1:" + std::to_string(port) : std::to_string(port), "v"},
                           30));
  });
  if (!c.peerHosts) {
    // Until the program listens.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(netConnect("127.0.0.1", static_cast<uint16_t>(port), error)) << error;
  }
  size_t next = 0;
  bool connected = false;
  const PeerHeard heard = actAsPeer(50, [&](NetEvent event, const NetMessage&) {
    if (event == NetEvent::Connected) connected = true;
    if (connected && next < c.sent.size()) {
      netSend(c.sent[next].data(), c.sent[next].size());
      ++next;
    }
  });
  run.join();
  EXPECT_TRUE(heard.connected);
  ASSERT_TRUE(program.exited) << program.err;
  EXPECT_EQ(program.status, 1) << program.out << program.err;
  EXPECT_NE((program.out + program.err).find(c.told), std::string::npos) << program.out << program.err;
  expectRefusedAs(heard, c.refusedAs);
}

const Refusal REFUSALS[] = {
    {"another_version", false, {helloOf("0.0.1")}, "the other program is tavo 0.0.1", NetRefusal::Version},
    {"another_protocol",
     false,
     {{1, 0x7F, 0x00, 5, 'x', '.', 'y', '.', 'z'}},
     "the other program speaks protocol 127",
     NetRefusal::Version},
    {"no_message_at_all", false, {{0x42}}, "a message of unknown kind", NetRefusal::Protocol},
    {"keys_before_the_hello", false, {keysOf(0, 1, NET_NO_KEY)}, "does not belong here", NetRefusal::Protocol},
    {"one_frame_of_protocol_1",
     false,
     {{6, 1, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0}},
     "a message of unknown kind",
     NetRefusal::Protocol},
    {"a_track_that_does_not_lay_out",
     true,
     {helloOf(TAVO_VERSION_TEXT), sectionOf("not a track\n")},
     "",
     NetRefusal::Section},
};

INSTANTIATE_TEST_SUITE_P(Cases, HandshakeRefusal, testing::ValuesIn(REFUSALS),
                         [](const testing::TestParamInfo<Refusal>& p) { return std::string(p.param.what); });

// A guest of our own that plays the race's protocol with the host, then
// breaks it one way: the host's race must end with the reason named, its
// report printed, and the program end as after Esc.
enum class Breach { WrongHash, SkippedFrames, AnotherKey, Garbage };

struct RaceFault {
  const char* what;
  Breach breach;
  const char* told;
  NetRefusal refusedAs;  // Protocol: nothing looked for
};

void PrintTo(const RaceFault& c, std::ostream* out) { *out << c.what; }

class RaceFaults : public testing::TestWithParam<RaceFault> {};

void sendMessage(const NetMessage& m) {
  const std::vector<unsigned char> bytes = bytesOf(m);
  if (m.kind == NetKind::Keys)
    netSendUnreliable(bytes.data(), bytes.size());
  else
    netSend(bytes.data(), bytes.size());
}

TEST_P(RaceFaults, EndTheHostsRaceWithTheReasonAndTheReport) {
  const RaceFault& c = GetParam();
  Folder f;
  const int port = freeUdpPort();
  writeFile(f.file("host.script"), "keys 1\nat 2 B\nat 30 E\nlog lanes\n");
  ProgramResult host;
  std::thread run([&] {
    host = runTavo(side({"--headless", "--host", std::to_string(port), "--script", f.file("host.script"), "v"}, 30));
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  std::string error;
  ASSERT_TRUE(netConnect("127.0.0.1", static_cast<uint16_t>(port), error)) << error;
  // The guest's keys: none, each frame as far ahead as the host's.
  static NetKeyWindow window;
  keyWindowBegin(window, 0);
  bool broken = false;
  const PeerHeard heard = actAsPeer(5, [&](NetEvent event, const NetMessage& m) {
    static NetMessage reply;
    reply = NetMessage{};
    if (event == NetEvent::Connected) {
      const std::vector<unsigned char> hello = helloOf(TAVO_VERSION_TEXT);
      netSend(hello.data(), hello.size());
      return;
    }
    if (event != NetEvent::Message || broken) return;
    if (m.kind == NetKind::Section) {
      reply.kind = NetKind::Ready;
    } else if (m.kind == NetKind::Keys) {
      int64_t at = 0;
      ASSERT_EQ(keyWindowTake(window, m, &at), NetKeyWindowError::None) << at;
      while (window.ownUpTo < window.peerUpTo) keyWindowAddOwn(window, NetFrameKey{});
      keyWindowMessage(window, reply);
      if (window.ownUpTo >= 40 && c.breach == Breach::SkippedFrames) {
        reply.frame = window.ownUpTo + 2;  // beyond every frame the host can have
        broken = true;
      }
      if (window.ownUpTo >= 40 && c.breach == Breach::AnotherKey) {
        reply.frame = window.peerAcked;  // one the host has had for a while
        reply.keyCount = 1;
        reply.keys[0].key = 'p';
        broken = true;
      }
      if (window.ownUpTo >= 40 && c.breach == Breach::Garbage) {
        const unsigned char garbage[] = {8, 1, 2};
        netSendUnreliable(garbage, sizeof garbage);
        broken = true;
        return;
      }
    } else if (m.kind == NetKind::Hash && c.breach == Breach::WrongHash) {
      reply = m;
      reply.stateHash = m.stateHash ^ 1;
      broken = true;
    } else {
      return;
    }
    sendMessage(reply);
  });
  run.join();
  ASSERT_TRUE(host.exited) << host.err;
  EXPECT_EQ(host.status, 0) << host.out << host.err;
  EXPECT_NE(host.out.find(c.told), std::string::npos) << host.out;
  EXPECT_FALSE(closingNotice(host.out).empty()) << host.out;
  expectRefusedAs(heard, c.refusedAs);
}

const RaceFault RACE_FAULTS[] = {
    {"a_desync", Breach::WrongHash, "the two races differ at frame 25", NetRefusal::Desync},
    {"frames_left_out", Breach::SkippedFrames, "keys that leave out the frames before frame", NetRefusal::Protocol},
    {"another_key_for_a_frame_sent", Breach::AnotherKey, "another key than before for frame", NetRefusal::Protocol},
    {"a_malformed_message", Breach::Garbage, "a message of the wrong size", NetRefusal::Protocol},
};

INSTANTIATE_TEST_SUITE_P(Cases, RaceFaults, testing::ValuesIn(RACE_FAULTS),
                         [](const testing::TestParamInfo<RaceFault>& p) { return std::string(p.param.what); });

}  // namespace
