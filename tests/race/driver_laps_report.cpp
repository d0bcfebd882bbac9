// Prints how the computer drives the shipped tracks: lap times, cars flown
// off and where, fresh and after learning, with and without the learned
// exit limits. A measurement for the track designer, not a test.
#include <cstdio>
#include <cstdlib>

#include "driven_race.h"

namespace {

void printLane(const char* what, int lane, const LaneLog& log) {
  std::printf("  %-22s lane %d: laps %2d", what, lane, log.completedLaps());
  if (log.completedLaps() >= 1) std::printf("  lap1 %6.2f s", log.lapSeconds(1));
  if (log.completedLaps() >= 2) {
    double best = 1e9;
    double worst = 0;
    for (int k = 2; k <= log.completedLaps(); ++k) {
      best = log.lapSeconds(k) < best ? log.lapSeconds(k) : best;
      worst = log.lapSeconds(k) > worst ? log.lapSeconds(k) : worst;
    }
    const int last = log.completedLaps();
    std::printf("  last(%d) %6.2f s  laps2+ %6.2f..%6.2f", last, log.lapSeconds(last), best, worst);
  }
  std::printf("  drift %2d  off %zu", log.maxDrift, log.flights.size());
  for (const FlightOff& f : log.flights)
    std::printf(" [lap %d part %d %s %d]", f.lap, f.partNumber, f.inCurve ? "arc" : "str", f.position);
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  // Optional: frames per virtual second (default 60, the game's pace).
  const int32_t rate = argc > 1 ? std::atoi(argv[1]) : DRIVEN_FRAME_RATE;
  std::printf("%d frames per second\n", rate);
  for (int digit = 1; digit <= 9; ++digit) {
    std::printf("\nTr%d\n", digit);
    for (int lane = 0; lane < 2; ++lane) {
      DrivenSettings s;
      s.framesPerSecond = rate;
      s.driving = lane == 0 ? Driving::ComputerLeft : Driving::ComputerRight;
      DrivenRun fresh = driveShippedTrack(digit, s);
      printLane("race, fresh", lane, fresh.lanes[lane]);
      std::printf("    learned:");
      for (const DrivenRun::Learned& l : fresh.learned)
        std::printf(" entry %d (part %d) lane %d: %d", l.index, l.partNumber, l.lane, l.exitLimit);
      std::printf("\n");
      s.runs = 2;
      DrivenRun second = driveShippedTrack(digit, s);
      printLane("race, second", lane, second.lanes[lane]);
      s.runs = 1;
      s.playerLaps = 3;
      DrivenRun bold = driveShippedTrack(digit, s);
      printLane("race, bold", lane, bold.lanes[lane]);
      s.playerLaps = -1;
      s.forgetExitLimits = true;
      DrivenRun unlearned = driveShippedTrack(digit, s);
      printLane("race, never learning", lane, unlearned.lanes[lane]);
    }
    DrivenSettings d;
    d.framesPerSecond = rate;
    DrivenRun demo = driveShippedTrack(digit, d);
    printLane("demonstration", 0, demo.lanes[0]);
    printLane("demonstration", 1, demo.lanes[1]);
  }
  return 0;
}
