// Level keys held down: given again whenever the key queue runs empty while
// a race is on the screen, at most once a repeat time; never once let go.
#include "platform/held_keys.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/console.h"
#include "support/key_input.h"

namespace {

// One step: a key down ('+w'), up ('-w'), everything let go ('0'), a key
// already waiting in the queue ('q'), or a look for keys at a time while
// racing ('@40') or not ('~40'); each look takes what the queue holds.
struct HeldCase {
  const char* name;
  std::vector<std::string> steps;
  std::string given;  // the keys the looks found, in order
};
void PrintTo(const HeldCase& c, std::ostream* out) { *out << c.name; }

class HeldKeys : public ::testing::TestWithParam<HeldCase> {
 protected:
  void SetUp() override {
    keyQueueReset();
    heldKeysForget();
  }
  void TearDown() override {
    heldKeysDuringRace(false);
    heldKeysForget();
    keyQueueReset();
  }
};

TEST_P(HeldKeys, AreGivenAgainWhileHeldAndRacing) {
  std::string given;
  for (const std::string& step : GetParam().steps) {
    const char kind = step[0];
    if (kind == '+') heldKeyDown(step[1]);
    if (kind == '-') heldKeyUp(step[1]);
    if (kind == '0') heldKeysForget();
    if (kind == 'q') keyQueuePush(step[1]);
    if (kind == '@' || kind == '~') {
      heldKeysDuringRace(kind == '@');
      heldKeysRepeat(std::stoull(step.substr(1)));
      while (!keyQueueEmpty()) given += static_cast<char>(getch());
      given += '|';
    }
  }
  EXPECT_EQ(given, GetParam().given);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HeldKeys,
    ::testing::Values(HeldCase{"HeldThroughTheWaitEveryRepeatTime", {"+w", "@100", "@120", "@140", "@200"}, "W||W|W|"},
                      HeldCase{"LetGoBeforeTheStartGivesNothing", {"+w", "@100", "-w", "@200", "@300"}, "W|||"},
                      HeldCase{"BothLanesHeldBothGiven", {"+W", "+p", "@100", "-W", "@200"}, "WP|P|"},
                      HeldCase{"OnlyTheSlowAndFastKeys", {"+q", "+i", "+x", "+o", "@100"}, "O|"},
                      HeldCase{"NotIntoAQueueThatHoldsAKey", {"+e", "q1", "@100", "@100", "@120"}, "1|E||"},
                      HeldCase{"NotOutsideTheRace", {"+e", "~100", "~200", "@300"}, "||E|"},
                      HeldCase{"AllLetGoAtOnce", {"+e", "+o", "0", "@100"}, "|"}),
    [](const ::testing::TestParamInfo<HeldCase>& p) { return std::string(p.param.name); });

}  // namespace
