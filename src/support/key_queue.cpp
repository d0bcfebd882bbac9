#include "support/console.h"
#include "support/console_driver.h"
#include "support/key_input.h"
#include "support/program_exit.h"

#include "support/key_codes.h"

namespace {

// A DOS keyboard buffer held 15 keys; ours holds more so that a script or a
// paste is not cut, and drops keys beyond that rather than growing.
constexpr int QUEUE_SIZE = 256;

struct KeyQueue {
  int codes[QUEUE_SIZE] = {};
  int head = 0;
  int count = 0;
  bool closed = false;
  KeyPoll poll = consoleKeyPoll;
  KeyTaken taken = nullptr;
};

KeyQueue queue;

int takeKey() {
  int code = queue.codes[queue.head];
  queue.head = (queue.head + 1) % QUEUE_SIZE;
  --queue.count;
  return code;
}

}  // namespace

void keyQueuePush(int code) {
  if (queue.count == QUEUE_SIZE) return;
  queue.codes[(queue.head + queue.count) % QUEUE_SIZE] = code & 0xFF;
  ++queue.count;
}

void keyQueuePushExtended(int secondCode) {
  // Both codes or none: a lone 0 would swallow the next real key.
  if (queue.count > QUEUE_SIZE - 2) return;
  keyQueuePush(KEY_EXTENDED);
  keyQueuePush(secondCode);
}

void keyQueueClose() { queue.closed = true; }

int keyQueueEmpty() { return queue.count == 0; }

int keyQueueHolds(int code) {
  for (int i = 0; i < queue.count; ++i) {
    if (queue.codes[(queue.head + i) % QUEUE_SIZE] == (code & 0xFF)) return 1;
  }
  return 0;
}

void setKeyTakenListener(KeyTaken listener) { queue.taken = listener; }

void setKeySource(KeyPoll poll) { queue.poll = poll != nullptr ? poll : consoleKeyPoll; }

KeyPoll currentKeySource() { return queue.poll; }

// Every look for keys is a safe point where a signal that asked the program
// to end takes it out through its clean-ups: every phase looks for keys
// often (the race every frame), and every wait for keys is one.
int kbhit() {
  leaveIfEndRequested();
  if (queue.count == 0 && !queue.closed) queue.poll(0);
  leaveIfEndRequested();
  return queue.count > 0 || queue.closed;
}

int getch() {
  conFlush();
  for (;;) {
    leaveIfEndRequested();
    // A signal that comes while the clean-ups run (one of them waits for
    // the last key) ends the wait as the end of input does.
    if (queue.count > 0 || queue.closed || endSignal() != 0) break;
    queue.poll(1);
  }
  if (queue.count == 0 || endSignal() != 0) return KEY_INPUT_CLOSED;
  const int code = takeKey();
  if (queue.taken != nullptr) queue.taken(code);
  return code;
}

void keyQueueReset() {
  queue.head = 0;
  queue.count = 0;
  queue.closed = false;
  queue.poll = consoleKeyPoll;
  queue.taken = nullptr;
}
