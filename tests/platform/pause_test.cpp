// The clock the game reads leaves out the time the program stood paused.
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/pause.h"
#include "platform/wall_clock.h"

namespace {

TEST(Pause, TheSecondsStandStillWhilePausedAndGoOnAfter) {
  const int32_t before = monotonicSeconds();
  pauseBegin();
  pauseBegin();  // a second begin changes nothing
  usleep(2300 * 1000);
  EXPECT_LE(monotonicSeconds() - before, 1) << "the seconds went on during the pause";
  pauseEnd();
  pauseEnd();
  const int64_t paused = pausedNanoseconds();
  EXPECT_GE(paused, 2300LL * 1000 * 1000);
  EXPECT_LE(monotonicSeconds() - before, 1) << "the pause's time came back after it";
  usleep(1100 * 1000);
  EXPECT_GE(monotonicSeconds() - before, 1) << "the clock stands still after the pause";
  EXPECT_EQ(pausedNanoseconds(), paused) << "the time after the pause counts as paused";
}

}  // namespace
