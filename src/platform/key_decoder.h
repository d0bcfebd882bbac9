// Turns the bytes a terminal sends into the key codes a DOS keyboard gave:
// characters as code page 437 bytes, cursor and function keys as 0 and a
// second code. Pure apart from the key queue it fills.
#pragma once

#include "support/utf8.h"

struct KeyDecoder {
  int state;  // see key_decoder.cpp
  int param;  // first numeric parameter of an escape sequence
  int paramDigits;
  Utf8Decoder utf8;  // characters outside escape sequences
};

void keyDecoderReset(KeyDecoder* decoder);
// Feeds one byte; complete keys go to the key queue.
void keyDecoderFeed(KeyDecoder* decoder, unsigned char byte);
// True while a lone Esc may still turn out to start a sequence.
bool keyDecoderWaiting(const KeyDecoder* decoder);
// Called when no further byte came in time: a pending Esc is a key of its own.
void keyDecoderTimeout(KeyDecoder* decoder);
