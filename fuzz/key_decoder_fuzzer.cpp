// The key decoder on any byte stream from a terminal: the input's bytes at
// even positions are the terminal's, the lowest bit of each byte after one
// says whether the wait for the next byte timed out. What comes out must be what a DOS keyboard
// gave: codes 0 to 255, a 0 always followed by a nonzero second code, and no
// Esc left pending after a timeout.
#include <cstdint>
#include <cstdlib>

#include "platform/key_decoder.h"
#include "support/console.h"
#include "support/key_input.h"

namespace {

struct Drain {
  bool expectSecond = false;
};

void drainQueue(Drain* drain) {
  while (!keyQueueEmpty()) {
    int code = getch();
    if (code < 0 || code > 255) std::abort();
    if (drain->expectSecond) {
      if (code == 0) std::abort();
      drain->expectSecond = false;
      continue;
    }
    if (code == 0) drain->expectSecond = true;
  }
}

void noKeySource(int) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  keyQueueReset();
  setKeySource(noKeySource);  // getch only ever takes what the decoder queued
  KeyDecoder decoder;
  keyDecoderReset(&decoder);
  Drain drain;
  for (size_t i = 0; i < size; i += 2) {
    uint8_t byte = data[i];
    bool timeout = i + 1 < size && (data[i + 1] & 1) != 0;
    keyDecoderFeed(&decoder, byte);
    if (timeout) {
      keyDecoderTimeout(&decoder);
      if (keyDecoderWaiting(&decoder)) std::abort();
    }
    drainQueue(&drain);
  }
  keyDecoderTimeout(&decoder);
  if (keyDecoderWaiting(&decoder)) std::abort();
  drainQueue(&drain);
  if (drain.expectSecond) std::abort();  // a 0 without its second code
  return 0;
}
