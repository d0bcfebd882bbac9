/*
 * Sends network messages through the encoder and back through the decoder, then gives both of them
 * input they must refuse. Small builders fill a NetMessage, encoded() turns it into bytes, and
 * decode() reads bytes into a message that the tests compare field by field. An encoder refusal
 * shows as an empty byte vector. The decoder's bad input is mostly made by patching, cutting or
 * extending valid encodings at fixed offsets, so a change of the wire layout means changing those
 * offsets too.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "session/net_messages.h"
#include "session/race_records.h"

namespace {

using Bytes = std::vector<unsigned char>;

// The buffer is static and overwritten by each call, so the result is a copy that stays valid
// while further messages are encoded. A returned length of 0 gives an empty vector, which the
// refusal tests look for.
Bytes encoded(const NetMessage& m) {
  static unsigned char buffer[NET_MESSAGE_MAX];
  const size_t length = encodeNetMessage(m, buffer);
  return Bytes(buffer, buffer + length);
}

NetMessage hello(const char* version) {
  NetMessage m;
  m.kind = NetKind::Hello;
  m.protocol = NET_PROTOCOL;
  // Longer text would be cut to the field and still end in a NUL, so keep test versions short
  // enough to arrive whole.
  std::snprintf(m.version, sizeof m.version, "%s", version);
  return m;
}

// Leaves sectionHash unset: the round trip expects the decoded message to hold trackHash of the
// text all the same.
NetMessage section(char digit, const char* text) {
  NetMessage m;
  m.kind = NetKind::Section;
  m.trackDigit = digit;
  std::snprintf(m.section, sizeof m.section, "%s", text);
  return m;
}

NetMessage keys(int64_t acknowledged, int64_t first, const std::vector<NetFrameKey>& frames) {
  NetMessage m;
  m.kind = NetKind::Keys;
  m.acknowledged = acknowledged;
  m.frame = first;
  m.keyCount = static_cast<int>(frames.size());
  // keyCount above takes the full number of frames, but the copy stops at NET_KEYS_MAX so that a
  // longer list cannot write past the array.
  for (size_t i = 0; i < frames.size() && i < NET_KEYS_MAX; ++i) m.keys[i] = frames[i];
  return m;
}

std::vector<NetFrameKey> frames(int count, int16_t key, int32_t second) {
  return std::vector<NetFrameKey>(static_cast<size_t>(count), NetFrameKey{key, second});
}

// For an empty vector data() may be null, with a size of 0; the "nothing" case expects Empty from
// just that.
NetDecodeError decode(const Bytes& bytes, NetMessage& m) { return decodeNetMessage(bytes.data(), bytes.size(), m); }

TEST(NetMessages, EachKindComesBackAsItWent) {
  NetMessage m;
  ASSERT_EQ(decode(encoded(hello("1.0.0")), m), NetDecodeError::None);
  EXPECT_EQ(m.protocol, NET_PROTOCOL);
  EXPECT_STREQ(m.version, "1.0.0");

  // The byte 0x81 shows that section text is not limited to ASCII, and the newlines that it may
  // span lines.
  ASSERT_EQ(decode(encoded(section('9', "1 2 3\n\x81\n")), m), NetDecodeError::None);
  EXPECT_EQ(m.trackDigit, '9');
  EXPECT_STREQ(m.section, "1 2 3\n\x81\n");
  EXPECT_EQ(m.sectionHash, trackHash("1 2 3\n\x81\n"));

  // The last permitted frame is valid as long as it is the only one: with a count of 1 no frame
  // goes past NET_FRAME_MAX.
  ASSERT_EQ(decode(encoded(keys(NET_FRAME_MAX - 1, NET_FRAME_MAX, {{255, -7}})), m), NetDecodeError::None);
  EXPECT_EQ(m.acknowledged, NET_FRAME_MAX - 1);
  EXPECT_EQ(m.frame, NET_FRAME_MAX);
  ASSERT_EQ(m.keyCount, 1);
  EXPECT_EQ(m.keys[0].key, 255);
  EXPECT_EQ(m.keys[0].second, -7);
  std::vector<NetFrameKey> many = frames(NET_KEYS_MAX, NET_NO_KEY, 1000000);
  // Only the last frame differs, so an entry lost or shifted at the end of a full message would
  // show.
  many.back() = {'w', 1000001};
  ASSERT_EQ(decode(encoded(keys(0, 1, many)), m), NetDecodeError::None);
  // m still held NET_FRAME_MAX - 1 from the message before, so this also shows that decoding
  // overwrites an old value with 0.
  EXPECT_EQ(m.acknowledged, 0);
  ASSERT_EQ(m.keyCount, NET_KEYS_MAX);
  EXPECT_EQ(m.keys[0].key, NET_NO_KEY);
  EXPECT_EQ(m.keys[NET_KEYS_MAX - 2].second, 1000000);
  EXPECT_EQ(m.keys[NET_KEYS_MAX - 1].key, 'w');
  EXPECT_EQ(m.keys[NET_KEYS_MAX - 1].second, 1000001);

  NetMessage start;
  start.kind = NetKind::Start;
  start.inputDelay = NET_DELAY_MAX;
  start.rate = NET_RATE_MAX;
  ASSERT_EQ(decode(encoded(start), m), NetDecodeError::None);
  EXPECT_EQ(m.inputDelay, NET_DELAY_MAX);
  EXPECT_EQ(m.rate, NET_RATE_MAX);

  NetMessage hash;
  hash.kind = NetKind::Hash;
  hash.frame = 250;
  // Eight different bytes, so a swapped, repeated or dropped byte changes the value.
  hash.stateHash = 0x0123456789ABCDEFull;
  ASSERT_EQ(decode(encoded(hash), m), NetDecodeError::None);
  EXPECT_EQ(m.frame, 250);
  EXPECT_EQ(m.stateHash, 0x0123456789ABCDEFull);

  NetMessage refuse;
  refuse.kind = NetKind::Refuse;
  refuse.refusal = NetRefusal::Desync;
  ASSERT_EQ(decode(encoded(refuse), m), NetDecodeError::None);
  EXPECT_EQ(m.refusal, NetRefusal::Desync);
}

TEST(NetMessages, TheEncoderWritesNothingTheDecoderWouldRefuse) {
  EXPECT_TRUE(encoded(hello("")).empty());
  EXPECT_TRUE(encoded(hello("1.0 beta")).empty());  // a space
  EXPECT_TRUE(encoded(section('0', "x")).empty());
  EXPECT_TRUE(encoded(section('1', "")).empty());
  EXPECT_TRUE(encoded(keys(0, 0, frames(1, 1, 0))).empty());
  // One bad key refuses the whole message, even when the frame before it is good.
  EXPECT_TRUE(encoded(keys(0, 5, {{1, 0}, {256, 0}})).empty());
  EXPECT_TRUE(encoded(keys(0, 5, frames(1, -2, 0))).empty());
  EXPECT_TRUE(encoded(keys(0, 5, {})).empty());
  EXPECT_TRUE(encoded(keys(-1, 5, frames(1, 1, 0))).empty());
  // Two frames from NET_FRAME_MAX would end at NET_FRAME_MAX + 1; the limit holds for the last
  // frame, not just the first.
  EXPECT_TRUE(encoded(keys(0, NET_FRAME_MAX, frames(2, 1, 0))).empty());
}

// A valid message of each kind, then changed into what a broken or hostile
// peer could send.
struct Rejection {
  const char* what;
  Bytes bytes;
  // The exact error matters: where input is wrong in two ways, it fixes which check comes first.
  NetDecodeError expected;
};

// Takes its bytes by value, so the valid message it starts from stays whole for other cases and
// calls can be nested. An offset outside the message throws instead of writing past the end.
Bytes with(Bytes bytes, size_t at, unsigned char value) {
  bytes.at(at) = value;
  return bytes;
}

// `less` must not exceed the message's size, or the unsigned subtraction wraps to a huge length.
Bytes cut(Bytes bytes, size_t less) {
  bytes.resize(bytes.size() - less);
  return bytes;
}

Bytes longer(Bytes bytes) {
  bytes.push_back(0);
  return bytes;
}

TEST(NetMessages, TheDecoderRefusesWhatTheRaceCannotUse) {
  const Bytes h = encoded(hello("1.0.0"));
  const Bytes s = encoded(section('3', "abc\n"));
  // Keys: kind, acknowledged (bytes 1..8), first frame (9..16), count
  // (17), then each frame's key (2 bytes) and second (4).
  const Bytes k = encoded(keys(38, 40, {{'w', 1000001}, {NET_NO_KEY, 1000001}}));
  NetMessage startMessage;
  startMessage.kind = NetKind::Start;
  startMessage.inputDelay = 3;
  startMessage.rate = 25;
  const Bytes st = encoded(startMessage);
  NetMessage hashMessage;
  hashMessage.kind = NetKind::Hash;
  hashMessage.frame = 25;
  const Bytes hs = encoded(hashMessage);
  Bytes hugeLength = s;
  // The length 4 becomes 0xFF0000FF, just under 4 GiB; the decoder must compare it with the bytes
  // that came, not read that far.
  hugeLength[6] = 0xFF;  // the length field's bytes 6..9: says 4 GiB
  hugeLength[9] = 0xFF;
  Bytes nulInside = encoded(section('3', "abcd"));
  // The text starts at byte 10, so this replaces the 'b'. The length still fits, and the NUL must
  // be named rather than a hash mismatch.
  nulInside[11] = 0;
  // Numbers travel lowest byte first, so byte 16 holds the sign bit of the 64-bit first frame and
  // 0x80 makes it negative.
  Bytes negativeFrame = with(k, 16, 0x80);  // the first frame's top byte
  Bytes negativeAck = with(k, 8, 0x80);
  // NET_FRAME_MAX as the first of two frames: the second is beyond it.
  Bytes pastTheLast = k;
  for (int i = 0; i < 8; ++i) pastTheLast[9 + i] = static_cast<unsigned char>(NET_FRAME_MAX >> (8 * i));
  Bytes ackPastTheLast = k;
  for (int i = 0; i < 8; ++i) ackPastTheLast[1 + i] = static_cast<unsigned char>((NET_FRAME_MAX + 1) >> (8 * i));
  // Each frame takes 6 bytes from byte 18 on, so the second key is at 18 + 6 = 24.
  const Bytes keyTooBig = with(with(k, 24, 0x00), 25, 0x01);     // the second key: 0x100
  const Bytes keyBelowNone = with(with(k, 18, 0xFE), 19, 0xFF);  // the first key: -2
  Bytes overTheCap = encoded(keys(0, 1, frames(NET_KEYS_MAX, 'q', 0)));
  // The encoder cannot be asked for this, so the count is raised by hand and one more 6-byte frame
  // appended. Size and count then agree, leaving the count itself as the only fault.
  overTheCap[17] = NET_KEYS_MAX + 1;
  overTheCap.insert(overTheCap.end(), {'q', 0, 0, 0, 0, 0});
  // A count is judged before the size: 255 with 2 frames is BadKeyCount, while 3 with 2 frames is
  // an allowed count and so WrongSize. For a count of 0 both frames are cut off (12 bytes), so
  // that the size fits it. Rate 1001 is 0x03E9, written as 0xE9 and then 0x03.
  const std::vector<Rejection> cases = {
      {"nothing", {}, NetDecodeError::Empty},
      {"kind 0", {0}, NetDecodeError::UnknownKind},
      {"kind 6, one frame's key of protocol 1",
       {6, 1, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0},
       NetDecodeError::UnknownKind},
      {"kind 9", {9, 0, 0}, NetDecodeError::UnknownKind},
      {"hello cut short", cut(h, 1), NetDecodeError::WrongSize},
      {"hello with a byte more", longer(h), NetDecodeError::WrongSize},
      {"hello without its length", {1, 1, 0}, NetDecodeError::WrongSize},
      {"hello of an empty version", {1, 1, 0, 0}, NetDecodeError::BadProtocolText},
      {"hello with a control byte", with(h, 4, '\n'), NetDecodeError::BadProtocolText},
      {"section of a longer length than came", cut(s, 1), NetDecodeError::WrongSize},
      {"section of 4 GiB", hugeLength, NetDecodeError::WrongSize},
      {"section of track 0", with(s, 1, '0'), NetDecodeError::BadDigit},
      {"section with a NUL", nulInside, NetDecodeError::BadSectionText},
      {"section changed on the way", with(s, 10, 'x'), NetDecodeError::HashMismatch},
      {"ready with a payload", {3, 0}, NetDecodeError::WrongSize},
      {"start with delay 0", with(st, 1, 0), NetDecodeError::BadDelay},
      {"start with delay 26", with(st, 1, 26), NetDecodeError::BadDelay},
      {"start cut short", cut(st, 1), NetDecodeError::WrongSize},
      {"start at rate 0", with(st, 3, 0), NetDecodeError::BadRate},
      {"start at rate 1001", with(with(st, 3, 0xE9), 4, 0x03), NetDecodeError::BadRate},
      {"refusal 0", {5, 0}, NetDecodeError::BadRefusal},
      {"refusal 6", {5, 6}, NetDecodeError::BadRefusal},
      {"keys from frame 0", with(k, 9, 0), NetDecodeError::FrameOutOfRange},
      {"keys from below frame 0", negativeFrame, NetDecodeError::FrameOutOfRange},
      {"keys beyond the last frame", pastTheLast, NetDecodeError::FrameOutOfRange},
      {"keys acknowledging below frame 0", negativeAck, NetDecodeError::FrameOutOfRange},
      {"keys acknowledging beyond the last frame", ackPastTheLast, NetDecodeError::FrameOutOfRange},
      {"keys of no frame", cut(with(k, 17, 0), 12), NetDecodeError::BadKeyCount},
      {"keys of more frames than a message holds", overTheCap, NetDecodeError::BadKeyCount},
      {"keys of a count of 255 with 2 frames", with(k, 17, 255), NetDecodeError::BadKeyCount},
      {"keys without their count", cut(k, 12 + 1), NetDecodeError::WrongSize},
      {"keys of fewer frames than counted", cut(k, 6), NetDecodeError::WrongSize},
      {"keys of a frame cut short", cut(k, 1), NetDecodeError::WrongSize},
      {"keys with a byte more", longer(k), NetDecodeError::WrongSize},
      {"keys counting more than came", with(k, 17, 3), NetDecodeError::WrongSize},
      {"key 256", keyTooBig, NetDecodeError::NoSuchKey},
      {"key -2", keyBelowNone, NetDecodeError::NoSuchKey},
      {"hash of frame 0", with(hs, 1, 0), NetDecodeError::FrameOutOfRange},
      {"hash cut short", cut(hs, 1), NetDecodeError::WrongSize},
  };
  for (const Rejection& c : cases) {
    // A fresh message for each case, so nothing decoded earlier can affect the next result.
    NetMessage m;
    EXPECT_EQ(decode(c.bytes, m), c.expected) << c.what;
  }
}

}  // namespace
