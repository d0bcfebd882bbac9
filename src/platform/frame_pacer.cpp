#include "platform/frame_pacer.h"

#include <chrono>

#include "platform/frame_sleep.h"
#include "platform/wall_clock.h"
#include "raster/presenter.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Pacer {
  int rate = DEFAULT_FRAME_RATE;
  bool started = false;
  Clock::time_point due{};
  Clock::time_point nextPicture{};  // the display's next beat, while the cars glide
  int64_t owed = 0;                 // frames slept through, still to run at once
  bool catchingUp = false;          // the frame under way is one of them
};

// The still frames end this long before the clock's next second at the
// latest, so that a wake a little late still runs them in their second.
constexpr auto SECOND_MARGIN = std::chrono::milliseconds(5);

Pacer pacer;

Clock::duration interval() {
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / pacer.rate));
}

}  // namespace

void setFrameRate(int framesPerSecond) {
  pacer.rate = framesPerSecond >= 1 ? framesPerSecond : DEFAULT_FRAME_RATE;
  pacer.started = false;
}

int frameRate() { return pacer.rate; }

void restartPacing() {
  pacer.started = false;
  pacer.owed = 0;
  pacer.catchingUp = false;
}

bool pacerCatchingUp() { return pacer.catchingUp; }

Clock::time_point lastStillFrameDue(Clock::time_point first, Clock::duration interval, int64_t count,
                                    Clock::time_point secondEnds, Clock::duration margin) {
  if (count < 1 || interval <= Clock::duration::zero()) return first;
  Clock::time_point last = first + interval * (count - 1);
  if (secondEnds != Clock::time_point::max() && last > secondEnds - margin) {
    if (first > secondEnds - margin) return first;
    last = first + interval * ((secondEnds - margin - first) / interval);
  }
  return last;
}

int64_t framesDueBy(Clock::time_point first, Clock::duration interval, int64_t count, Clock::time_point woke) {
  if (woke < first || count < 1) return 0;
  if (interval <= Clock::duration::zero()) return count;
  const int64_t due = (woke - first) / interval + 1;
  return due < count ? due : count;
}

void paceFromNow() {
  pacer.started = true;
  pacer.due = Clock::now() + interval();
}

namespace {

// Whether the display is faster than the race: then it shows the cars in
// between two race frames.
bool glidesBetweenFrames() { return presenterDisplayRate() > pacer.rate; }

// Sleeps until the frame is due; a display faster than the race is shown
// the cars in between at its own steady beat meanwhile, each picture at the
// part of the frame's interval that has passed.
void sleepShowingBetween() {
  if (!glidesBetweenFrames()) {
    sleepUntil(pacer.due);
    return;
  }
  const auto beat =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / presenterDisplayRate()));
  const Clock::time_point frameStart = pacer.due - interval();
  // A beat missed (a slow frame, a pause) is not made up for.
  const Clock::time_point now = Clock::now();
  if (pacer.nextPicture < now - beat || pacer.nextPicture > now + beat) pacer.nextPicture = now;
  while (pacer.nextPicture < pacer.due) {
    sleepUntil(pacer.nextPicture);
    const std::chrono::duration<double> passed = pacer.nextPicture - frameStart;
    pacer.nextPicture += beat;
    // No car moving: nothing to show until the frame.
    if (!presenterShowBetween(passed.count() * pacer.rate)) break;
  }
  sleepUntil(pacer.due);
}

// Sleeps through the still frames from the one due now on, or until a key
// comes; the frames that fell due meanwhile run at once. False when there
// is nothing to sleep through.
bool sleepThroughStillFrames(StillFrames still) {
  if (still.count < 2 || !sleepWakesForKeys()) return false;
  const Clock::time_point secondEnds = still.untilNextSecond
                                           ? Clock::now() + std::chrono::nanoseconds(nanosecondsToNextClockSecond())
                                           : Clock::time_point::max();
  const Clock::time_point last = lastStillFrameDue(pacer.due, interval(), still.count, secondEnds, SECOND_MARGIN);
  if (last <= pacer.due) return false;
  const int64_t due = framesDueBy(pacer.due, interval(), still.count, sleepUntilKeyOr(last));
  // A key before this frame was due is this frame's, as when it sleeps alone.
  if (due == 0) return false;
  pacer.owed = due - 1;
  pacer.catchingUp = true;
  pacer.due += interval();
  return true;
}

}  // namespace

void paceFrame(StillFrames still) {
  if (pacer.owed > 0) {
    --pacer.owed;
    pacer.due += interval();
    return;
  }
  pacer.catchingUp = false;
  const Clock::time_point now = Clock::now();
  if (!pacer.started || now > pacer.due + interval()) {
    // Late: the frame before is shown as the race drew it before this one
    // is drawn.
    if (pacer.started && glidesBetweenFrames()) presenterShowBetween(1);
    pacer.started = true;
    pacer.due = now + interval();
  } else if (!sleepThroughStillFrames(still)) {
    sleepShowingBetween();
    pacer.due += interval();
  }
  presenterGlideBetweenFrames(glidesBetweenFrames());
}
