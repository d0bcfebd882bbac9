// The races of one run as the players saw them: who drove each lane, the
// frame of every crossing of the counting point, who won and by how much.
// Times are frames of the race loop divided by the rate the run counts its
// time in (the pace, or a script's virtual clock), so a scripted run gives
// exact figures. Shown in the window's title when a race ends and in the
// closing notice of the program.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct RaceLaneTimes {
  bool computer = false;
  // Frames in which the car crossed the counting point; the first (0 laps)
  // comes just after the start signal, each later one completes a lap.
  std::vector<int32_t> crossings;
  int completedLaps() const { return crossings.empty() ? 0 : static_cast<int>(crossings.size()) - 1; }
};

struct RaceOfTheRun {
  int32_t startFrame = -1;  // the frame of the start signal; -1 before it
  RaceLaneTimes lanes[2];
  bool finished = false;  // a car completed its tenth lap
  int16_t winner = -1;    // the lane whose tenth lap ended the race
};

// What the players read: laps and times in tenths of a second.
struct LaneSummary {
  int laps = 0;
  std::vector<int32_t> lapTenths;  // lap 1 first
  int32_t bestLapTenths = -1;      // -1: no lap completed
  int32_t timeTenths = -1;         // from the start signal to the last completed lap
};

struct RaceSummary {
  LaneSummary lanes[2];
  int16_t winner = -1;
  int lapsAhead = 0;       // the winner's laps minus the other's
  int gapLap = -1;         // the last lap both completed (0: only the first crossing)
  int32_t gapTenths = -1;  // how much later the other car completed gapLap
};

// frames / rate seconds in tenths, rounded to the nearest.
int32_t framesToTenths(int32_t frames, int32_t rate);
// "6.3", "63.0", "-" for a negative value.
std::string tenthsText(int32_t tenths);

RaceSummary summariseRace(const RaceOfTheRun& run, int32_t rate);

// The lanes as the texts name them: 0 left, 1 right.
constexpr const char* LANE_NAME[2] = {"links", "rechts"};

// What a player set on a lane in one race, in frames: the fastest lap, and
// the 10 laps from the start signal of a finished race; -1 for none, and
// for the computer, which sets no records.
struct LaneBest {
  int32_t lapFrames = -1;
  int32_t raceFrames = -1;
};
LaneBest playersBest(const RaceOfTheRun& run, int16_t lane);

// The lines of the closing notice for these races on track digit, code
// page 437, each beginning with a line break; "" when there was no race.
// firstNumber: the number of the first of races in the run.
std::string raceResultsText(const std::vector<RaceOfTheRun>& races, char trackDigit, int32_t rate, int firstNumber = 1);
// The window's title after race number (1 for the first), code page 437.
std::string raceTitleText(const RaceOfTheRun& run, int number, char trackDigit, int32_t rate);

// The log of this run. The session begins it with the rate its time is
// counted in and feeds it from the race hooks; the program flow names the
// track and prints the notice.
void beginRaceResults(int32_t rate);
void raceResultsTrack(char trackDigit, const char* sectionText);
void raceResultsCarsReset();
void raceResultsLapCounted(int16_t lane);
void raceResultsFrameEnded();  // called before each frame but the first, and after the last
// The races the closing notice shows: the last 100 of the run.
const std::vector<RaceOfTheRun>& racesOfTheRun();
// What the records are taken from: the shown races and, of the earlier ones,
// those that hold a lane's best lap or best race (a few, however long the run).
std::vector<RaceOfTheRun> racesForRecords();
// The closing notice's lines for this run's races (code page 437); the
// records they set are session/race_records.h's.
std::string raceResultsNotice();
int32_t raceResultsRate();
char raceResultsTrackDigit();
const char* raceResultsSection();
