// The waits the tests shorten: only a whole number within the real wait
// counts, so a variable left set by mistake can never lengthen one.
#include "platform/real_time_waits.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "test_environment.h"

namespace {

TEST(RealTimeWaits, OnlyAWholeNumberUpToTheRealWaitShortensIt) {
  constexpr const char* VARIABLE = "TAVO_TEST_WAIT_FOR_THIS_TEST";
  struct Case {
    const char* value;  // nullptr: unset
    int wait;
  } cases[] = {
      {nullptr, 3000},
      {"100", 100},
      {"0", 0},
      {"3000", 3000},
      {"3001", 3000},
      {"", 3000},
      {"-5", 3000},
      {"+5", 3000},
      {"12x", 3000},
      {" 5", 3000},
      {"99999999999999999999", 3000},
  };
  for (const Case& c : cases) {
    if (c.value != nullptr)
      setenv(VARIABLE, c.value, 1);
    else
      unsetenv(VARIABLE);
    EXPECT_EQ(realTimeWait(VARIABLE, 3000), c.wait) << (c.value != nullptr ? c.value : "unset");
  }
  unsetenv(VARIABLE);
}

}  // namespace
