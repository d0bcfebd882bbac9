/*
 * Checks that a program end requested inside a body comes back to the caller as a value with its
 * status, skipping the rest of that body, also when such runs are nested.
 */
#include "support/exit_seam.h"

#include <gtest/gtest.h>

#include "support/console.h"

namespace {

TEST(ExitSeam, ABodyThatReturnsDidNotEnd) {
  int calls = 0;
  const CaughtEnd end = runCatchingProgramEnd([&calls] { ++calls; });
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(end.ended);
}

TEST(ExitSeam, TheEndComesBackWithItsStatusAndSkipsTheRestOfTheBody) {
  // Status 0 is among them because a successful end must still count as an end.
  for (int status : {0, 1, 3}) {
    bool after = false;
    const CaughtEnd end = runCatchingProgramEnd([&after, status] {
      programExit(status);
      after = true;
    });
    EXPECT_TRUE(end.ended) << status;
    EXPECT_EQ(end.status, status);
    EXPECT_FALSE(after) << status;
  }
}

TEST(ExitSeam, TheInnermostRunCatchesAndTheOuterOneStillCatchesAfterIt) {
  CaughtEnd inner{};
  bool outerWentOn = false;
  const CaughtEnd outer = runCatchingProgramEnd([&] {
    inner = runCatchingProgramEnd([] { programExit(1); });
    outerWentOn = true;
    // A second end after the inner one was caught must reach the outer run with its own status.
    programExit(2);
  });
  EXPECT_TRUE(inner.ended);
  EXPECT_EQ(inner.status, 1);
  EXPECT_TRUE(outerWentOn);
  EXPECT_TRUE(outer.ended);
  EXPECT_EQ(outer.status, 2);
}

}  // namespace
