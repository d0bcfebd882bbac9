// Prints how the computer drives the shipped tracks: lap times, cars flown
// off and where, fresh and after learning, with and without the learned
// exit limits. A measurement for the track designer, not a test.
//   driver_laps_report [RATE]          the computer at RATE frames per second
//   driver_laps_report --pace RATE...  lap times per track and lane at each rate:
//                                      slow level, the computer, the bold computer
//   driver_laps_report --freeze A B    the rates from A to B where a car stands
//                                      still in an arc at some level
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

// Mean of laps 2 to the last (the first starts from a standstill).
double meanLap(const LaneLog& log) {
  const int laps = log.completedLaps();
  if (laps < 2) return 0.0;
  return static_cast<double>(log.crossings[laps] - log.crossings[1]) / (laps - 1) / log.framesPerSecond;
}

void printCell(const LaneLog& log) {
  if (log.frozen) {
    std::printf(" %10s", "frozen");
    return;
  }
  if (log.completedLaps() < 2) {
    std::printf(" %10s", "-");
    return;
  }
  std::printf(" %6.2f", meanLap(log));
  if (log.flights.empty())
    std::printf("    ");
  else
    std::printf(" x%-2zu", log.flights.size());
}

double difference(const LaneLog& a, const LaneLog& b) {
  const double x = meanLap(a);
  const double y = meanLap(b);
  if (x <= 0.0 || y <= 0.0) return 0.0;
  return (x > y ? x / y : y / x) * 100.0 - 100.0;
}

// Per track: slow level (both players), the computer, the bold computer,
// each per lane, and the lanes' difference at the slow level.
int paceTable(int count, char** rates) {
  std::printf("mean lap of laps 2-10 in s; xN: flew off N times; frozen: stood still in an arc\n");
  std::printf("%-4s %-5s %17s %6s %17s %17s\n", "fps", "track", "slow L / R", "diff", "computer L / R", "bold L / R");
  for (int i = 0; i < count; ++i) {
    const int32_t rate = std::atoi(rates[i]);
    double worst = 0.0;
    DrivenRun slow[9];
    DrivenRun computer[9][2];
    DrivenRun bold[9][2];
    // All runs first: reading a track prints its dots.
    for (int digit = 1; digit <= 9; ++digit) {
      DrivenSettings s;
      s.framesPerSecond = rate;
      s.frameLimit = 400 * rate;
      s.driving = Driving::SlowPlayers;
      slow[digit - 1] = driveShippedTrack(digit, s);
      for (int lane = 0; lane < 2; ++lane) {
        s.driving = lane == 0 ? Driving::ComputerLeft : Driving::ComputerRight;
        s.playerLaps = -1;
        computer[digit - 1][lane] = driveShippedTrack(digit, s);
        s.playerLaps = 3;
        bold[digit - 1][lane] = driveShippedTrack(digit, s);
      }
    }
    std::printf("\n");
    for (int t = 0; t < 9; ++t) {
      const double diff = difference(slow[t].lanes[0], slow[t].lanes[1]);
      worst = diff > worst ? diff : worst;
      std::printf("%-4d Tr%-3d", rate, t + 1);
      printCell(slow[t].lanes[0]);
      printCell(slow[t].lanes[1]);
      std::printf(" %5.1f%%", diff);
      printCell(computer[t][0].lanes[0]);
      printCell(computer[t][1].lanes[1]);
      printCell(bold[t][0].lanes[0]);
      printCell(bold[t][1].lanes[1]);
      std::printf("\n");
    }
    std::printf("%-4d worst difference at the slow level: %.1f%%\n", rate, worst);
  }
  return 0;
}

// Every rate from..to where some car, at the slow or fast level or driven
// by the computer, stands still in an arc of a shipped track.
int freezeScan(int32_t from, int32_t to) {
  for (int32_t rate = from; rate <= to; ++rate) {
    std::printf("%d:", rate);
    bool any = false;
    for (int digit = 1; digit <= 9; ++digit) {
      const Driving modes[] = {Driving::SlowPlayers, Driving::FastPlayers, Driving::ComputerLeft,
                               Driving::ComputerRight};
      const char* names[] = {"slow", "fast", "computer", "computer"};
      for (int m = 0; m < 4; ++m) {
        DrivenSettings s;
        s.framesPerSecond = rate;
        s.frameLimit = 200 * rate;
        s.stopAfterLaps = 2;
        s.driving = modes[m];
        const DrivenRun run = driveShippedTrack(digit, s);
        for (int lane = 0; lane < 2; ++lane) {
          const LaneLog& log = run.lanes[lane];
          if (!log.frozen) continue;
          std::printf(" Tr%d %s lane %d (part %d, %d deg)", digit, names[m], lane, log.frozenPart, log.frozenPosition);
          any = true;
        }
      }
    }
    std::printf("%s\n", any ? "" : " none");
    std::fflush(stdout);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--pace") == 0) return paceTable(argc - 2, argv + 2);
  if (argc > 3 && std::strcmp(argv[1], "--freeze") == 0) return freezeScan(std::atoi(argv[2]), std::atoi(argv[3]));
  // Optional: frames per virtual second (default: the game's pace).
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
