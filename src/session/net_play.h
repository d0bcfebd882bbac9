// A race between two programs over the network, frame for frame: both run
// the same race, and only the keys travel. The host chooses the track and
// drives the left lane; the guest races the host's section text and drives
// the right lane. Each frame runs only when both sides' keys of it are
// there; each side sends its key an input delay ahead, chosen from the
// measured round trip, grown when the peer's keys come late and shrunk
// again when the link has been calm, so that the race keeps its pace. The
// keys travel unreliably, each message with every frame the peer has not
// acknowledged (session/net_key_window.h). The clock of every
// frame is the host's, so both sides run identical frames; a hash of the
// race state every second shows that they do.
#pragma once

#include <cstdint>
#include <string>

struct NetPlaySettings {
  bool host = false;               // wait for a guest
  const char* joinHost = nullptr;  // connect to this host (name or address)
  uint16_t port = 0;               // the host's port
  const char* version = "";        // this program's version (both must be the same)
  bool scripted = false;           // the keys come from a script
};

// Opens the connection and compares versions. Waits are bounded; the
// host's wait for a guest ends with Esc too. False with the reason.
bool beginNetPlay(const NetPlaySettings& settings, std::string& error);
bool netPlayActive();
bool netPlayHosting();

// The host: sends the chosen track's section (text as the database holds it).
void netPlayOfferSection(char trackDigit, const char* section);
// The guest: waits for the host's track; its digit into *trackDigit. The
// text stays valid for the run. Never returns when the host leaves first.
const char* netPlayAwaitSection(char* trackDigit);
// Both: the track is laid out here; waits for the other side, then the
// host chooses the input delay for framesPerSecond.
void netPlayBeforeRace(int framesPerSecond);

// The race's part, called by the race session. The local player's next
// key (NET_NO_KEY: none) and, on the host, the clock, for a frame ahead.
using NetLocalKey = int16_t (*)(int64_t frame);
using NetLocalSecond = int32_t (*)(int64_t frame);
// Sends the first frames (no keys: the delay's), then waits for the
// peer's first; false: the session is over before the race could begin.
bool netPlayRaceBegins(int64_t framesBefore, NetLocalKey localKey, NetLocalSecond localSecond);
// At the start of frame: sends this side's key of frame + delay, then waits
// for the peer's key of frame. False once the session is over (the peer
// left or went silent, a message that is wrong, the races differ): the
// race then ends as if left with Esc, and the reason has been told.
bool netPlayFrame(int64_t frame);
// Whether netPlayFrame had to wait for the peer's keys: this side runs
// ahead of them, and had better take its next frames later.
bool netPlayWaited();
// The clock of a frame that netPlayFrame let run: the host's.
int32_t netPlaySecond(int64_t frame);
// The key of a frame for a lane step: lane 0 the host's, lane 1 the guest's.
int16_t netPlayKey(int64_t frame, int16_t lane);
void netPlayRaceEnds();
// Why the session ended the race (empty: the race ended by itself or by Esc).
const std::string& netPlayEndReason();

// Figures of the race for the benchmark and the title.
struct NetPlayFigures {
  int16_t inputDelay;
  int roundTripMs;
  int64_t frames;
  int64_t stalls;     // frames that waited for the peer a quarter frame or more
  int64_t stalledMs;  // how long they waited in all
};
NetPlayFigures netPlayFigures();
