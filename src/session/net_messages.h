// The messages two programs racing each other exchange, and their bytes on
// the wire. The decoder takes any bytes from the peer: it gives a message
// only when every field is one the race can use (its size, its kind, frame
// numbers in range, keys that exist, a section whose hash is its own), and
// it never sizes anything by what the peer says.
#pragma once

#include <cstddef>
#include <cstdint>

// Raised whenever a message changes its meaning.
constexpr uint16_t NET_PROTOCOL = 2;
constexpr size_t NET_VERSION_MAX = 32;
// Above any section the database reader takes (its window is 3 KiB).
constexpr size_t NET_SECTION_MAX = 8192;
// The input delay in frames: at the slowest pace of 2 frames a second,
// 25 frames are 12.5 s; at 25 frames a second, 1 s.
constexpr int16_t NET_DELAY_MIN = 1;
constexpr int16_t NET_DELAY_MAX = 25;
constexpr int64_t NET_FRAME_MAX = 999999999999;
// The frames a second that race times count in (a recording's pace).
constexpr int32_t NET_RATE_MAX = 1000;
constexpr int16_t NET_NO_KEY = -1;
// The most frames one Keys message carries: more than both sides' delays
// together, which is as far as a side's keys can run ahead of the
// peer's acknowledgement.
constexpr int NET_KEYS_MAX = 64;

enum class NetKind : uint8_t {
  Hello = 1,    // both ways, first: protocol and program version
  Section = 2,  // host to guest: the track to race
  Ready = 3,    // guest to host: the section laid out
  Start = 4,    // host to guest: the input delay and the rate of times; the race begins
  Refuse = 5,   // either way: why the session cannot go on
  // 6 was one frame's key, sent reliably (protocol 1).
  Hash = 7,  // either way: the race state at a frame
  Keys = 8,  // either way, unreliably: the sender's keys of a run of frames and its acknowledgement
};

enum class NetRefusal : uint8_t {
  Version = 1,   // another program version or protocol
  Section = 2,   // the section does not lay out here
  Left = 3,      // the player left before the race
  Desync = 4,    // the state hashes differ
  Protocol = 5,  // a message that must not come now
};
constexpr uint8_t NET_REFUSAL_LAST = 5;

// One frame's key and, from the host, its clock second.
struct NetFrameKey {
  int16_t key = NET_NO_KEY;  // NET_NO_KEY or a getch code 0..255
  int32_t second = 0;        // the clock of that frame (the guest's: 0)
};

struct NetMessage {
  NetKind kind = NetKind::Hello;
  uint16_t protocol = 0;                     // Hello
  char version[NET_VERSION_MAX + 1];         // Hello: printable ASCII, ended by 0
  char trackDigit = 0;                       // Section: '1'..'9'
  uint32_t sectionHash = 0;                  // Section: FNV-1a of the text
  uint32_t sectionLength = 0;                // Section
  char section[NET_SECTION_MAX + 1];         // Section: the text, ended by 0 (no 0 inside)
  int16_t inputDelay = 0;                    // Start
  int32_t rate = 0;                          // Start: 1..NET_RATE_MAX
  NetRefusal refusal = NetRefusal::Version;  // Refuse
  int64_t frame = 0;                         // Hash; Keys: the first frame; 1..NET_FRAME_MAX
  uint64_t stateHash = 0;                    // Hash
  int64_t acknowledged = 0;                  // Keys: the sender has every frame of ours up to this one
  int keyCount = 0;                          // Keys: 1..NET_KEYS_MAX frames, the last within NET_FRAME_MAX
  NetFrameKey keys[NET_KEYS_MAX];            // Keys: those of frame, frame + 1, ...
};

// The largest message on the wire (a Section with the longest text).
constexpr size_t NET_MESSAGE_MAX = 1 + 1 + 4 + 4 + NET_SECTION_MAX;

// Writes message into out (at least NET_MESSAGE_MAX bytes); returns the
// length, or 0 when the message itself is not one the decoder takes.
size_t encodeNetMessage(const NetMessage& message, unsigned char* out);

enum class NetDecodeError {
  None,
  Empty,
  UnknownKind,
  WrongSize,
  BadProtocolText,
  BadDigit,
  BadSectionText,
  HashMismatch,
  BadDelay,
  BadRate,
  BadRefusal,
  FrameOutOfRange,
  NoSuchKey,
  BadKeyCount,
};

// Decodes size bytes into message; anything but None leaves message unusable.
NetDecodeError decodeNetMessage(const unsigned char* data, size_t size, NetMessage& message);

// A short English phrase for the error (told when the session ends for it).
const char* netDecodeErrorText(NetDecodeError error);
// The message told to the player for a refusal (English, ours).
const char* netRefusalText(NetRefusal refusal);
