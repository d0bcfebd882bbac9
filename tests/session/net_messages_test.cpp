#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "session/net_messages.h"
#include "session/race_records.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes encoded(const NetMessage& m) {
  static unsigned char buffer[NET_MESSAGE_MAX];
  const size_t length = encodeNetMessage(m, buffer);
  return Bytes(buffer, buffer + length);
}

NetMessage hello(const char* version) {
  NetMessage m;
  m.kind = NetKind::Hello;
  m.protocol = NET_PROTOCOL;
  std::snprintf(m.version, sizeof m.version, "%s", version);
  return m;
}

NetMessage section(char digit, const char* text) {
  NetMessage m;
  m.kind = NetKind::Section;
  m.trackDigit = digit;
  std::snprintf(m.section, sizeof m.section, "%s", text);
  return m;
}

NetMessage frame(int64_t number, int16_t key, int32_t second) {
  NetMessage m;
  m.kind = NetKind::Frame;
  m.frame = number;
  m.key = key;
  m.second = second;
  return m;
}

NetDecodeError decode(const Bytes& bytes, NetMessage& m) { return decodeNetMessage(bytes.data(), bytes.size(), m); }

TEST(NetMessages, EachKindComesBackAsItWent) {
  NetMessage m;
  ASSERT_EQ(decode(encoded(hello("1.0.0")), m), NetDecodeError::None);
  EXPECT_EQ(m.protocol, NET_PROTOCOL);
  EXPECT_STREQ(m.version, "1.0.0");

  ASSERT_EQ(decode(encoded(section('9', "1 2 3\n\x81\n")), m), NetDecodeError::None);
  EXPECT_EQ(m.trackDigit, '9');
  EXPECT_STREQ(m.section, "1 2 3\n\x81\n");
  EXPECT_EQ(m.sectionHash, trackHash("1 2 3\n\x81\n"));

  ASSERT_EQ(decode(encoded(frame(NET_FRAME_MAX, 255, -7)), m), NetDecodeError::None);
  EXPECT_EQ(m.frame, NET_FRAME_MAX);
  EXPECT_EQ(m.key, 255);
  EXPECT_EQ(m.second, -7);
  ASSERT_EQ(decode(encoded(frame(1, NET_NO_KEY, 1000000)), m), NetDecodeError::None);
  EXPECT_EQ(m.key, NET_NO_KEY);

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
  EXPECT_TRUE(encoded(frame(0, 1, 0)).empty());
  EXPECT_TRUE(encoded(frame(5, 256, 0)).empty());
  EXPECT_TRUE(encoded(frame(5, -2, 0)).empty());
}

// A valid message of each kind, then changed into what a broken or hostile
// peer could send.
struct Rejection {
  const char* what;
  Bytes bytes;
  NetDecodeError expected;
};

Bytes with(Bytes bytes, size_t at, unsigned char value) {
  bytes.at(at) = value;
  return bytes;
}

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
  const Bytes f = encoded(frame(40, 'w', 1000001));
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
  hugeLength[6] = 0xFF;  // the length field's bytes 6..9: says 4 GiB
  hugeLength[9] = 0xFF;
  Bytes nulInside = encoded(section('3', "abcd"));
  nulInside[11] = 0;
  Bytes negativeFrame = f;
  negativeFrame[8] = 0x80;  // the frame's top byte
  Bytes keyTooBig = f;
  keyTooBig[9] = 0x00;  // the key's low byte (0x100)
  keyTooBig[10] = 0x01;
  Bytes keyBelowNone = f;
  keyBelowNone[9] = 0xFE;
  keyBelowNone[10] = 0xFF;  // -2
  const std::vector<Rejection> cases = {
      {"nothing", {}, NetDecodeError::Empty},
      {"kind 0", {0}, NetDecodeError::UnknownKind},
      {"kind 8", {8, 0, 0}, NetDecodeError::UnknownKind},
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
      {"frame 0", with(with(f, 1, 0), 2, 0), NetDecodeError::FrameOutOfRange},
      {"frame below 0", negativeFrame, NetDecodeError::FrameOutOfRange},
      {"frame cut short", cut(f, 1), NetDecodeError::WrongSize},
      {"frame with a byte more", longer(f), NetDecodeError::WrongSize},
      {"key 256", keyTooBig, NetDecodeError::NoSuchKey},
      {"key -2", keyBelowNone, NetDecodeError::NoSuchKey},
      {"hash of frame 0", with(hs, 1, 0), NetDecodeError::FrameOutOfRange},
      {"hash cut short", cut(hs, 1), NetDecodeError::WrongSize},
  };
  for (const Rejection& c : cases) {
    NetMessage m;
    EXPECT_EQ(decode(c.bytes, m), c.expected) << c.what;
  }
}

}  // namespace
