/*
 * Turns a NetMessage into the bytes that go to the peer and back again, one kind byte followed by
 * that kind's payload. Encoder and decoder walk the same fields in the same order through put and
 * take, so a change to one layout must be made in both, and in the size constants the decoder
 * checks against. Both share the helpers for version text, frame ranges and keys. The two text
 * functions at the end turn error and refusal codes into words for the player.
 */
#include "session/net_messages.h"

#include <cstring>

#include "session/race_records.h"

namespace {

// Little-endian on the wire, whatever the machine.
void put(unsigned char*& out, uint64_t value, int bytes) {
  // Advances the caller's pointer, so successive calls append. The low byte goes first: 0x0102 in
  // two bytes is written 02 01.
  for (int i = 0; i < bytes; ++i) *out++ = static_cast<unsigned char>(value >> (8 * i));
}

// Reads without any bounds check and moves the caller's pointer on, so the size must be compared
// before each call. The cast to 64 bits comes before the shift because a byte promoted to int
// could not be shifted by 32 or more.
uint64_t take(const unsigned char*& in, int bytes) {
  uint64_t value = 0;
  for (int i = 0; i < bytes; ++i) value |= static_cast<uint64_t>(*in++) << (8 * i);
  return value;
}

// The length is tested before any character is read. The range 0x21 to 0x7E shuts out the space as
// well as control characters and bytes above ASCII.
bool printableVersion(const unsigned char* text, size_t length) {
  if (length == 0 || length > NET_VERSION_MAX) return false;
  for (size_t i = 0; i < length; ++i) {
    if (text[i] < 0x21 || text[i] > 0x7E) return false;
  }
  return true;
}

bool frameInRange(int64_t frame) { return frame >= 1 && frame <= NET_FRAME_MAX; }
bool keyExists(int16_t key) { return key >= NET_NO_KEY && key <= 255; }

// The payload of each kind after its kind byte: fixed, or the least
// (Hello and Section carry a length of their own).
constexpr size_t HELLO_FIXED = 2 + 1;
// Track digit, hash and text length: 9 bytes before the text itself.
constexpr size_t SECTION_FIXED = 1 + 4 + 4;
constexpr size_t HASH_SIZE = 8 + 8;
constexpr size_t KEYS_FIXED = 8 + 8 + 1;  // acknowledged, first frame, count
constexpr size_t KEY_SIZE = 2 + 4;        // each frame's key and second

// Keys: a count the message can hold; its frames and the acknowledgement in range.
NetDecodeError checkKeysRange(const NetMessage& m) {
  // Tested first, as the next line calculates with the count.
  if (m.keyCount < 1 || m.keyCount > NET_KEYS_MAX) return NetDecodeError::BadKeyCount;
  // The last frame is frame + keyCount - 1. Subtracting from the maximum instead of adding to
  // frame avoids overflow on a huge decoded number. With 64 keys the first frame may be at most
  // 999999999936.
  if (!frameInRange(m.frame) || m.frame > NET_FRAME_MAX - (m.keyCount - 1)) return NetDecodeError::FrameOutOfRange;
  // Unlike a frame number, 0 is allowed here: nothing has been acknowledged yet.
  if (m.acknowledged < 0 || m.acknowledged > NET_FRAME_MAX) return NetDecodeError::FrameOutOfRange;
  return NetDecodeError::None;
}

}  // namespace

// A return of 0 can come after some bytes were already written, so out holds nothing usable then.
size_t encodeNetMessage(const NetMessage& m, unsigned char* out) {
  unsigned char* p = out;
  put(p, static_cast<uint8_t>(m.kind), 1);
  switch (m.kind) {
    case NetKind::Hello: {
      // The limit is the whole array, so a text without its ending 0 gives 33, which
      // printableVersion rejects.
      const size_t length = strnlen(m.version, NET_VERSION_MAX + 1);
      if (!printableVersion(reinterpret_cast<const unsigned char*>(m.version), length)) return 0;
      put(p, m.protocol, 2);
      put(p, length, 1);
      std::memcpy(p, m.version, length);
      p += length;
      break;
    }
    case NetKind::Section: {
      const size_t length = strnlen(m.section, NET_SECTION_MAX + 1);
      if (length == 0 || length > NET_SECTION_MAX || m.trackDigit < '1' || m.trackDigit > '9') return 0;
      put(p, static_cast<unsigned char>(m.trackDigit), 1);
      // Hash and length are worked out from the text; the message's own sectionHash and
      // sectionLength are not read.
      put(p, trackHash(m.section), 4);
      put(p, length, 4);
      std::memcpy(p, m.section, length);
      p += length;
      break;
    }
    case NetKind::Ready: break;
    case NetKind::Start:
      if (m.inputDelay < NET_DELAY_MIN || m.inputDelay > NET_DELAY_MAX || m.rate < 1 || m.rate > NET_RATE_MAX) return 0;
      put(p, static_cast<uint16_t>(m.inputDelay), 2);
      // At most 1000 after the check above, so two bytes hold it.
      put(p, static_cast<uint16_t>(m.rate), 2);
      break;
    case NetKind::Refuse: put(p, static_cast<uint8_t>(m.refusal), 1); break;
    case NetKind::Keys:
      if (checkKeysRange(m) != NetDecodeError::None) return 0;
      put(p, static_cast<uint64_t>(m.acknowledged), 8);
      put(p, static_cast<uint64_t>(m.frame), 8);
      put(p, static_cast<uint8_t>(m.keyCount), 1);
      for (int i = 0; i < m.keyCount; ++i) {
        if (!keyExists(m.keys[i].key)) return 0;
        // NET_NO_KEY, -1, travels as FF FF and becomes -1 again through the decoder's int16_t
        // cast.
        put(p, static_cast<uint16_t>(m.keys[i].key), 2);
        put(p, static_cast<uint32_t>(m.keys[i].second), 4);
      }
      break;
    case NetKind::Hash:
      if (!frameInRange(m.frame)) return 0;
      put(p, static_cast<uint64_t>(m.frame), 8);
      put(p, m.stateHash, 8);
      break;
    default: return 0;
  }
  return static_cast<size_t>(p - out);
}

// Fields are stored as they are read, before some of the checks, so a failed decode can leave m
// half changed. Fields of other kinds keep what they held before.
NetDecodeError decodeNetMessage(const unsigned char* data, size_t size, NetMessage& m) {
  if (data == nullptr || size == 0) return NetDecodeError::Empty;
  const unsigned char* p = data + 1;
  const size_t rest = size - 1;
  // Any byte may be cast, as the enum has a fixed underlying type; one that matches no case falls
  // through to UnknownKind.
  m.kind = static_cast<NetKind>(data[0]);
  switch (m.kind) {
    case NetKind::Hello: {
      if (rest < HELLO_FIXED) return NetDecodeError::WrongSize;
      m.protocol = static_cast<uint16_t>(take(p, 2));
      const size_t length = take(p, 1);
      // Exact, so trailing bytes are refused too: a version of 3 characters needs rest to be 6.
      if (rest != HELLO_FIXED + length) return NetDecodeError::WrongSize;
      // This also limits length to NET_VERSION_MAX, which the copy and the ending 0 below rely on
      // to fit in m.version.
      if (!printableVersion(p, length)) return NetDecodeError::BadProtocolText;
      std::memcpy(m.version, p, length);
      m.version[length] = '\0';
      return NetDecodeError::None;
    }
    case NetKind::Section: {
      if (rest < SECTION_FIXED) return NetDecodeError::WrongSize;
      m.trackDigit = static_cast<char>(take(p, 1));
      m.sectionHash = static_cast<uint32_t>(take(p, 4));
      const uint64_t length = take(p, 4);
      // The length is compared with what came, never used to size anything.
      if (length > NET_SECTION_MAX || rest != SECTION_FIXED + length) return NetDecodeError::WrongSize;
      if (m.trackDigit < '1' || m.trackDigit > '9') return NetDecodeError::BadDigit;
      // A 0 inside would end the text early for whatever reads it as a C string, while
      // sectionLength still counted the bytes behind it.
      if (length == 0 || std::memchr(p, 0, length) != nullptr) return NetDecodeError::BadSectionText;
      std::memcpy(m.section, p, length);
      m.section[length] = '\0';
      m.sectionLength = static_cast<uint32_t>(length);
      // trackHash gets no length, so the ending 0 must be in place before this call.
      if (trackHash(m.section) != m.sectionHash) return NetDecodeError::HashMismatch;
      return NetDecodeError::None;
    }
    case NetKind::Ready: return rest == 0 ? NetDecodeError::None : NetDecodeError::WrongSize;
    case NetKind::Start:
      if (rest != 4) return NetDecodeError::WrongSize;
      m.inputDelay = static_cast<int16_t>(take(p, 2));
      m.rate = static_cast<int32_t>(take(p, 2));
      if (m.inputDelay < NET_DELAY_MIN || m.inputDelay > NET_DELAY_MAX) return NetDecodeError::BadDelay;
      if (m.rate < 1 || m.rate > NET_RATE_MAX) return NetDecodeError::BadRate;
      return NetDecodeError::None;
    case NetKind::Refuse: {
      if (rest != 1) return NetDecodeError::WrongSize;
      const uint8_t code = static_cast<uint8_t>(take(p, 1));
      // Relies on the refusals being numbered from 1 without gaps; a new one must raise
      // NET_REFUSAL_LAST.
      if (code < 1 || code > NET_REFUSAL_LAST) return NetDecodeError::BadRefusal;
      m.refusal = static_cast<NetRefusal>(code);
      return NetDecodeError::None;
    }
    case NetKind::Keys: {
      if (rest < KEYS_FIXED) return NetDecodeError::WrongSize;
      m.acknowledged = static_cast<int64_t>(take(p, 8));
      m.frame = static_cast<int64_t>(take(p, 8));
      m.keyCount = static_cast<int>(take(p, 1));
      // The count is checked before it says how much to read.
      const NetDecodeError range = checkKeysRange(m);
      // A bad count is reported at once, since the size expected below depends on it; a range
      // error waits until the size is known to fit. Two keys, for example, need rest to be 17 + 2
      // * 6 = 29.
      if (range == NetDecodeError::BadKeyCount) return range;
      if (rest != KEYS_FIXED + KEY_SIZE * static_cast<size_t>(m.keyCount)) return NetDecodeError::WrongSize;
      if (range != NetDecodeError::None) return range;
      for (int i = 0; i < m.keyCount; ++i) {
        m.keys[i].key = static_cast<int16_t>(take(p, 2));
        m.keys[i].second = static_cast<int32_t>(take(p, 4));
        if (!keyExists(m.keys[i].key)) return NetDecodeError::NoSuchKey;
      }
      return NetDecodeError::None;
    }
    case NetKind::Hash:
      if (rest != HASH_SIZE) return NetDecodeError::WrongSize;
      m.frame = static_cast<int64_t>(take(p, 8));
      m.stateHash = take(p, 8);
      if (!frameInRange(m.frame)) return NetDecodeError::FrameOutOfRange;
      return NetDecodeError::None;
  }
  return NetDecodeError::UnknownKind;
}

// Callers put the phrase after "the other program sent", so each one has to read on from there.
const char* netDecodeErrorText(NetDecodeError error) {
  switch (error) {
    case NetDecodeError::None: return "no error";
    case NetDecodeError::Empty: return "an empty message";
    case NetDecodeError::UnknownKind: return "a message of unknown kind";
    case NetDecodeError::WrongSize: return "a message of the wrong size";
    case NetDecodeError::BadProtocolText: return "a version that is no printable text";
    case NetDecodeError::BadDigit: return "a track that is no digit 1 to 9";
    case NetDecodeError::BadSectionText: return "a section text that is empty or holds a NUL";
    case NetDecodeError::HashMismatch: return "a section whose hash is not its own";
    case NetDecodeError::BadDelay: return "an input delay out of range";
    case NetDecodeError::BadRate: return "a rate of race times out of range";
    case NetDecodeError::BadRefusal: return "a refusal of unknown reason";
    case NetDecodeError::FrameOutOfRange: return "a frame number out of range";
    case NetDecodeError::NoSuchKey: return "a key that does not exist";
    case NetDecodeError::BadKeyCount: return "keys of no frame or of more frames than a message holds";
  }
  return "an unknown error";
}

const char* netRefusalText(NetRefusal refusal) {
  switch (refusal) {
    case NetRefusal::Version: return "the other program is of another version";
    case NetRefusal::Section: return "the host's track does not lay out here";
    case NetRefusal::Left: return "the other player left";
    case NetRefusal::Desync: return "the two races differ";
    case NetRefusal::Protocol: return "a message came that does not belong there";
  }
  // Reached only by a value outside the enum, since each named refusal returns above.
  return "an unknown reason";
}
