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

// The key source that kbhit polls without waiting and getch lets wait.
// poll(0) must not block; poll(1) may wait until a key or the end of input
// arrives. The terminal is the source until another is installed.
using KeyPoll = void (*)(int mayWait);
void setKeySource(KeyPoll poll);
// Reads keys from the terminal or standard input (the default source).
void terminalKeyPoll(int mayWait);

// Empties the queue, opens it again and restores the terminal as the source
// (tests run several programs' worth of input in one process).
void keyQueueReset();
