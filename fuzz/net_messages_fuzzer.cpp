// The decoder of the peer's messages on any bytes: it must give a message
// or an error, never more than its limits; a message it takes must encode
// again to the very same bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "session/net_messages.h"

namespace {

NetMessage message;
unsigned char again[NET_MESSAGE_MAX];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (decodeNetMessage(data, size, message) != NetDecodeError::None) return 0;
  if ((message.kind == NetKind::Keys || message.kind == NetKind::Hash) &&
      (message.frame < 1 || message.frame > NET_FRAME_MAX))
    std::abort();
  if (message.kind == NetKind::Keys) {
    if (message.keyCount < 1 || message.keyCount > NET_KEYS_MAX) std::abort();
    if (message.frame + message.keyCount - 1 > NET_FRAME_MAX) std::abort();
    if (message.acknowledged < 0 || message.acknowledged > NET_FRAME_MAX) std::abort();
    for (int i = 0; i < message.keyCount; ++i) {
      if (message.keys[i].key < NET_NO_KEY || message.keys[i].key > 255) std::abort();
    }
  }
  const size_t length = encodeNetMessage(message, again);
  if (length != size || std::memcmp(again, data, size) != 0) std::abort();
  return 0;
}
