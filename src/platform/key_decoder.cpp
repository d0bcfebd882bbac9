#include "platform/key_decoder.h"

#include "support/cp437.h"
#include "support/key_codes.h"
#include "support/key_input.h"
#include "support/utf8.h"

namespace {

enum State { NORMAL, ESCAPE, CSI, SS3, CSI_BRACKET };

int letterKey(unsigned char letter) {
  switch (letter) {
    case 'A': return KEY_UP;
    case 'B': return KEY_DOWN;
    case 'C': return KEY_RIGHT;
    case 'D': return KEY_LEFT;
    case 'H': return KEY_HOME;
    case 'F': return KEY_END;
    case 'P': return KEY_F1;
    case 'Q': return KEY_F2;
    case 'R': return KEY_F3;
    case 'S': return KEY_F4;
    default: return 0;
  }
}

int tildeKey(int param) {
  switch (param) {
    case 1:
    case 7: return KEY_HOME;
    case 2: return KEY_INSERT;
    case 3: return KEY_DELETE;
    case 4:
    case 8: return KEY_END;
    case 5: return KEY_PAGE_UP;
    case 6: return KEY_PAGE_DOWN;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15: return KEY_F1 + (param - 11);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21: return KEY_F6 + (param - 17);
    case 23: return KEY_F11;
    case 24: return KEY_F12;
    default: return 0;
  }
}

void emitExtended(int code) {
  if (code != 0) keyQueuePushExtended(code);
}

void feedNormal(KeyDecoder* d, unsigned char byte) {
  const int32_t character = utf8Feed(&d->utf8, byte);
  if (character < 0) return;
  if (character >= 0x80) {
    const int code = unicodeToCp437(static_cast<uint32_t>(character));
    if (code >= 0) keyQueuePush(code);
  } else if (character == KEY_ESC) {
    d->state = ESCAPE;
  } else if (character == 0) {
    keyQueuePushExtended(KEY_CTRL_AT);  // Ctrl-@ gave 0 and 3 on DOS, never a lone 0
  } else if (character == 0x7F) {
    keyQueuePush(KEY_BACKSPACE);  // the Backspace key of a terminal sends DEL
  } else {
    keyQueuePush(character);
  }
}

}  // namespace

void keyDecoderReset(KeyDecoder* d) { *d = KeyDecoder{NORMAL, 0, 0, Utf8Decoder{}}; }

bool keyDecoderWaiting(const KeyDecoder* d) { return d->state != NORMAL; }

void keyDecoderTimeout(KeyDecoder* d) {
  // Only a bare Esc is a key; a sequence cut off in its middle is dropped.
  if (d->state == ESCAPE) keyQueuePush(KEY_ESC);
  d->state = NORMAL;
}

void keyDecoderFeed(KeyDecoder* d, unsigned char byte) {
  switch (d->state) {
    case NORMAL: feedNormal(d, byte); return;
    case ESCAPE:
      if (byte == '[') {
        d->state = CSI;
        d->param = 0;
        d->paramDigits = 0;
      } else if (byte == 'O') {
        d->state = SS3;
      } else {
        // Esc followed by another key (Alt held, or two keys in a row).
        keyQueuePush(KEY_ESC);
        d->state = NORMAL;
        feedNormal(d, byte);
      }
      return;
    case SS3:
      d->state = NORMAL;
      emitExtended(letterKey(byte));
      return;
    case CSI_BRACKET:  // the Linux console's F1..F5: Esc [ [ A..E
      d->state = NORMAL;
      if (byte >= 'A' && byte <= 'E') emitExtended(KEY_F1 + (byte - 'A'));
      return;
    case CSI:
      if (byte == '[' && d->paramDigits == 0) {
        d->state = CSI_BRACKET;
      } else if (byte >= '0' && byte <= '9') {
        if (d->paramDigits >= 0 && d->paramDigits < 4) {
          d->param = d->param * 10 + (byte - '0');
          ++d->paramDigits;
        }
      } else if (byte == ';') {
        d->paramDigits = -1;  // modifiers after the first parameter are ignored
      } else if (byte >= 0x40 && byte <= 0x7E) {
        d->state = NORMAL;
        emitExtended(byte == '~' ? tildeKey(d->param) : letterKey(byte));
      } else if (byte < 0x20 || byte > 0x7E) {
        d->state = NORMAL;  // not a sequence after all; drop it
      }
      return;
    default: d->state = NORMAL; return;
  }
}
