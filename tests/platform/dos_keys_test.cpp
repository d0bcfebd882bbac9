// DOS keys into the key queue, as the window and the page put them there,
// and the end of input that closing them gives.
#include <gtest/gtest.h>

#include <vector>

#include "platform/dos_keys.h"
#include "support/console.h"
#include "support/key_input.h"

namespace {

std::vector<int> queued() {
  std::vector<int> codes;
  while (!keyQueueEmpty()) codes.push_back(getch());
  return codes;
}

TEST(DosKeys, AKeyGoesIntoTheQueueAsItsCodeOrAsZeroAndItsSecondCode) {
  keyQueueReset();
  keyQueuePushDos({'q', false});
  keyQueuePushDos({-1, false});  // no key
  keyQueuePushDos({72, true});
  keyQueuePushDos({-1, true});
  keyQueuePushDos({27, false});
  EXPECT_EQ(queued(), (std::vector<int>{'q', 0, 72, 27}));
  keyQueueReset();
}

TEST(DosKeys, ClosingGivesThreeEscThenTheEndOfInput) {
  keyQueueReset();
  keyQueuePush('x');
  keyQueueEndByClosing();
  EXPECT_EQ(getch(), 'x');
  EXPECT_EQ(getch(), 27);
  EXPECT_EQ(getch(), 27);
  EXPECT_EQ(getch(), 27);
  EXPECT_EQ(getch(), KEY_INPUT_CLOSED);  // never waits
  keyQueueReset();
}

}  // namespace
