// Where key codes come from. The console's getch and kbhit read one queue;
// the terminal, the window and scripted runs fill it.
#pragma once

// Appends one key code (0..255) to the queue.
void keyQueuePush(int code);
// Appends a cursor or function key: 0 and then its second code.
void keyQueuePushExtended(int secondCode);
// Marks the end of input: once the queue is empty, getch returns KEY_INPUT_CLOSED.
void keyQueueClose();
int keyQueueEmpty();
// Whether a key with this code waits in the queue (it stays there).
int keyQueueHolds(int code);

// Told of every key getch hands out, whatever source it came from (the
// recorder keeps those read before a race); nullptr: no one.
using KeyTaken = void (*)(int code);
void setKeyTakenListener(KeyTaken listener);

// The key source that kbhit polls without waiting and getch lets wait.
// poll(0) must not block; poll(1) may wait until a key or the end of input
// arrives. The console's keys (consoleKeyPoll of support/console_driver.h)
// are the source until another is installed; nullptr restores them.
using KeyPoll = void (*)(int mayWait);
void setKeySource(KeyPoll poll);
// The source installed now (the console's keys when none is).
KeyPoll currentKeySource();

// Empties the queue, opens it again and restores the console's keys as the source,
// with no listener (tests run several programs' worth of input in one process; the
// page's last wait takes the visitor's keys after a script's have run out).
void keyQueueReset();
