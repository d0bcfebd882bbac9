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
  std::vector<int64_t> crossings;
  int completedLaps() const { return crossings.empty() ? 0 : static_cast<int>(crossings.size()) - 1; }
};

// A meeting's figures per driver (0: "Spieler 1") over both its heats.
struct MeetingTotals {
  bool closed = false;  // this race was the second heat: the figures are its meeting's
  int firstRace = 0;    // the number of the first heat's race in the run
  int laps[2] = {0, 0};
  int64_t frames[2] = {0, 0};           // each heat from its start signal to the driver's last completed lap
  int64_t bestLapFrames[2] = {-1, -1};  // -1: no lap completed
};

struct RaceOfTheRun {
  int64_t startFrame = -1;  // the frame of the start signal; -1 before it
  RaceLaneTimes lanes[2];
  bool finished = false;  // a car completed its tenth lap
  int16_t winner = -1;    // the lane whose tenth lap ended the race
  int heat = 0;           // 1 or 2: a heat of a meeting (session/race_meeting.h); 0: a race of its own
  MeetingTotals meeting;
};

// What the players read: laps and times in hundredths of a second, the
// precision of the records too. A frame lasts at least 1/99 s at every
// pace the program takes, so two times a frame apart never read the same,
// and a gap of "0.00 s" cannot hide a winner.
struct LaneSummary {
  int laps = 0;
  std::vector<int32_t> lapHundredths;  // lap 1 first
  int32_t bestLapHundredths = -1;      // -1: no lap completed
  int32_t timeHundredths = -1;         // from the start signal to the last completed lap
};

struct RaceSummary {
  LaneSummary lanes[2];
  int16_t winner = -1;         // -1: given up, or a dead heat
  bool deadHeat = false;       // both cars completed their tenth lap in the same frame
  int lapsAhead = 0;           // the winner's laps minus the other's
  int gapLap = -1;             // the last lap both completed (0: only the first crossing)
  int64_t gapFrames = 0;       // how much later the other car completed gapLap; negative: it was there first
  int32_t gapHundredths = -1;  // the size of that gap
};

// frames / rate seconds in milliseconds, rounded to the nearest; -1 for a
// negative count or no rate. The records file keeps these.
int32_t framesToMs(int64_t frames, int32_t rate);
// Milliseconds in hundredths, rounded to the nearest; -1 stays -1. Every
// time shown goes through milliseconds first, so that a record and the
// table beside it always show the same figure.
int32_t msToHundredths(int32_t ms);
int32_t framesToHundredths(int64_t frames, int32_t rate);
// "6.28", "63.00", "-" for a negative value (no time).
std::string hundredthsText(int32_t hundredths);

RaceSummary summariseRace(const RaceOfTheRun& run, int32_t rate);

// The lanes as the texts name them: 0 left, 1 right.
constexpr const char* LANE_NAME[2] = {"links", "rechts"};

// The verdict of a race: "Sieger: links (Spieler), 4.00 s vor rechts nach
// Runde 9", its dead heat and its other cases; driver names each lane's
// driver (code page 437).
std::string raceVerdict(const RaceSummary& s, const char* const driver[2]);

// What a player set on a lane in one race, in frames: the fastest lap, and
// the 10 laps from the start signal of a finished race; -1 for none, and
// for the computer, which sets no records.
struct LaneBest {
  int64_t lapFrames = -1;
  int64_t raceFrames = -1;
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
// The rate race times count in, from now on (a guest takes the host's).
void setRaceResultsRate(int32_t rate);
// Whether the races for two players are the heats of meetings (--meeting).
void setRaceMeeting(bool on);
bool raceMeeting();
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
