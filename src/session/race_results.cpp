/*
 * Logs the races of a run as frame numbers and turns them into the closing notice, the window
 * title and the times the records are made from. beginRaceResults empties the log,
 * raceResultsCarsReset opens a race, raceResultsLapCounted adds line crossings to it, and
 * raceResultsFrameEnded notes its start and closes it once the race state leaves Racing. These
 * share the one log below and read the live race state. Times are worked out from the stored
 * frames only when asked for, so rounding never builds up.
 */
#include "session/race_results.h"

#include <cstdio>

#include "platform/window_title.h"
#include "race/laps_timing.h"
#include "race/race_data.h"
#include "session/race_session.h"
#include "support/cp437.h"

namespace {

// A run that goes on for days (a kiosk, 30,000 restarts) must not grow: the
// notice shows the last races in full, and of the earlier ones only those
// that hold a best lap or a best race of their lane stay, for the records.
constexpr size_t RACES_SHOWN = 100;

// The run has had racesBefore + races.size() races. While open is true, races must not be empty,
// since the hooks write to its last entry. section is borrowed, not copied.
struct ResultsLog {
  int32_t rate = 25;
  char trackDigit = '?';
  const char* section = nullptr;
  std::vector<RaceOfTheRun> races;          // the last RACES_SHOWN races, oldest first
  int32_t racesBefore = 0;                  // earlier races, no longer shown
  std::vector<RaceOfTheRun> recordHolders;  // the earlier races that hold a best, oldest first
  bool open = false;                        // the last race is still being driven
};

ResultsLog results;

const char* driverName(bool computer) { return computer ? "Computer" : "Spieler"; }

std::string line(const char* format, const char* a, const std::string& b, const std::string& c) {
  char text[96];
  std::snprintf(text, sizeof text, format, a, b.c_str(), c.c_str());
  return text;
}

// lap counts from 1; a lane that drove fewer laps than the other shows a dash.
std::string lapCell(const LaneSummary& lane, int lap) {
  return lap <= lane.laps ? tenthsText(lane.lapTenths[static_cast<size_t>(lap - 1)]) : "-";
}

// "Sieger: rechts (Computer), 2.3 s vor links nach Runde 9"
std::string verdict(const RaceOfTheRun& run, const RaceSummary& s) {
  if (s.winner < 0) return "Abgebrochen, kein Sieger";
  const int w = s.winner;
  const int o = 1 - w;
  char text[128];
  // A gap in seconds is given up to one lap apart, where both lanes crossed the line after the
  // same lap: 10 laps against 9 are compared after lap 9. With 8 laps the text says 2 Runden
  // instead.
  if (s.lapsAhead <= 1 && s.gapLap >= 0) {
    std::snprintf(text, sizeof text, "Sieger: %s (%s), %s s vor %s nach Runde %d", LANE_NAME[w],
                  driverName(run.lanes[w].computer), tenthsText(s.gapTenths).c_str(), LANE_NAME[o], s.gapLap);
  } else {
    std::snprintf(text, sizeof text, "Sieger: %s (%s), %d Runden vor %s", LANE_NAME[w],
                  driverName(run.lanes[w].computer), s.lapsAhead, LANE_NAME[o]);
  }
  return text;
}

void setTitle(const std::string& cp437) { setWindowTitle(cp437TextToUtf8(cp437.c_str())); }

}  // namespace

// Rounds to the nearest tenth in whole numbers: 157 frames at 25 a second give (3140 + 25) / 50 =
// 63, or 6.3 s. The product is taken in 64 bits so that a long run cannot overflow it.
int32_t framesToTenths(int32_t frames, int32_t rate) {
  if (rate <= 0 || frames < 0) return -1;
  const int64_t twice = static_cast<int64_t>(frames) * 20 + rate;
  return static_cast<int32_t>(twice / (2 * static_cast<int64_t>(rate)));
}

std::string tenthsText(int32_t tenths) {
  if (tenths < 0) return "-";
  char text[24];
  std::snprintf(text, sizeof text, "%d.%d", tenths / 10, tenths % 10);
  return text;
}

RaceSummary summariseRace(const RaceOfTheRun& run, int32_t rate) {
  RaceSummary s;
  for (int lane = 0; lane < 2; ++lane) {
    const std::vector<int32_t>& c = run.lanes[lane].crossings;
    LaneSummary& out = s.lanes[lane];
    out.laps = run.lanes[lane].completedLaps();
    // Crossing 0 only starts the first lap; lap k runs from crossing k - 1 to crossing k.
    for (int k = 1; k <= out.laps; ++k) {
      const int32_t tenths = framesToTenths(c[static_cast<size_t>(k)] - c[static_cast<size_t>(k - 1)], rate);
      out.lapTenths.push_back(tenths);
      if (out.bestLapTenths < 0 || tenths < out.bestLapTenths) out.bestLapTenths = tenths;
    }
    // Counted from the start signal, not from the first crossing, so the total also holds the way
    // to the line and can differ from the sum of the laps.
    if (out.laps > 0 && run.startFrame >= 0) out.timeTenths = framesToTenths(c.back() - run.startFrame, rate);
  }
  s.winner = run.finished ? run.winner : -1;
  if (s.winner >= 0) {
    const RaceLaneTimes& w = run.lanes[s.winner];
    const RaceLaneTimes& o = run.lanes[1 - s.winner];
    s.lapsAhead = w.completedLaps() - o.completedLaps();
    if (!o.crossings.empty()) {
      // The last lap both lanes completed, so the index below exists in both crossing lists.
      s.gapLap = o.completedLaps() < w.completedLaps() ? o.completedLaps() : w.completedLaps();
      const size_t k = static_cast<size_t>(s.gapLap);
      s.gapTenths = framesToTenths(o.crossings[k] - w.crossings[k], rate);
    }
  }
  return s;
}

std::string raceResultsText(const std::vector<RaceOfTheRun>& races, char trackDigit, int32_t rate, int firstNumber) {
  std::string text;
  int number = firstNumber - 1;
  for (const RaceOfTheRun& run : races) {
    const RaceSummary s = summariseRace(run, rate);
    char head[96];
    std::snprintf(head, sizeof head, "\n\nRennen %d auf Bahn %c:  links %s, rechts %s", ++number, trackDigit,
                  driverName(run.lanes[0].computer), driverName(run.lanes[1].computer));
    text += head;
    text += line("\n%-8s%8s%8s", "Runde", LANE_NAME[0], LANE_NAME[1]);
    const int rows = s.lanes[0].laps > s.lanes[1].laps ? s.lanes[0].laps : s.lanes[1].laps;
    for (int lap = 1; lap <= rows; ++lap)
      text += line("\n%-8s%8s%8s", std::to_string(lap).c_str(), lapCell(s.lanes[0], lap), lapCell(s.lanes[1], lap));
    text += line("\n%-8s%8s%8s", "Runden", std::to_string(s.lanes[0].laps), std::to_string(s.lanes[1].laps));
    text += line("\n%-8s%8s%8s", "Gesamt", tenthsText(s.lanes[0].timeTenths), tenthsText(s.lanes[1].timeTenths));
    text += line("\n%-8s%8s%8s", "Beste", tenthsText(s.lanes[0].bestLapTenths), tenthsText(s.lanes[1].bestLapTenths));
    // Appended piece by piece: "\n" + a temporary string makes GCC 12 warn
    // falsely of overlapping copies (-Wrestrict) in an optimised build.
    text += '\n';
    text += verdict(run, s);
  }
  return text;
}

std::string raceTitleText(const RaceOfTheRun& run, int number, char trackDigit, int32_t rate) {
  char text[160];
  std::snprintf(text, sizeof text, "tavo - Bahn %c, Rennen %d - %s", trackDigit, number,
                verdict(run, summariseRace(run, rate)).c_str());
  return text;
}

// Works in frames, not rounded tenths, so that the records can be more exact than the notice. A
// computer lane returns with no times set. The race time needs all RACE_LAPS laps of this lane,
// but not its victory: a loser who also completed them gets one.
LaneBest playersBest(const RaceOfTheRun& run, int16_t lane) {
  LaneBest best;
  const RaceLaneTimes& times = run.lanes[lane];
  if (times.computer) return best;
  for (size_t k = 1; k < times.crossings.size(); ++k) {
    const int32_t lap = times.crossings[k] - times.crossings[k - 1];
    if (best.lapFrames < 0 || lap < best.lapFrames) best.lapFrames = lap;
  }
  if (run.finished && times.completedLaps() >= RACE_LAPS && run.startFrame >= 0)
    best.raceFrames = times.crossings[RACE_LAPS] - run.startFrame;
  return best;
}

namespace {

// The oldest shown race leaves the notice; it stays only while it holds the
// first of a lane's best laps or best races among the races that left.
void retireOldestRace() {
  results.recordHolders.push_back(results.races.front());
  results.races.erase(results.races.begin());
  ++results.racesBefore;
  std::vector<bool> holds(results.recordHolders.size(), false);
  // Each lane marks at most two races, so no more than four stay however long the run lasts. The
  // strict comparisons let the earlier of two equal times win.
  for (int16_t lane = 0; lane < 2; ++lane) {
    int32_t bestLap = -1, bestRace = -1;
    size_t lapAt = 0, raceAt = 0;
    for (size_t i = 0; i < results.recordHolders.size(); ++i) {
      const LaneBest best = playersBest(results.recordHolders[i], lane);
      if (best.lapFrames >= 0 && (bestLap < 0 || best.lapFrames < bestLap)) bestLap = best.lapFrames, lapAt = i;
      if (best.raceFrames >= 0 && (bestRace < 0 || best.raceFrames < bestRace)) bestRace = best.raceFrames, raceAt = i;
    }
    // Without this check a lane that has no time would mark entry 0, where the index starts.
    if (bestLap >= 0) holds[lapAt] = true;
    if (bestRace >= 0) holds[raceAt] = true;
  }
  std::vector<RaceOfTheRun> kept;
  for (size_t i = 0; i < holds.size(); ++i)
    if (holds[i]) kept.push_back(results.recordHolders[i]);
  results.recordHolders.swap(kept);
}

// The number of the last race of the run, counted from 1.
int raceNumber() { return results.racesBefore + static_cast<int>(results.races.size()); }

}  // namespace

// Leaves the track and its section as they are. A rate of 0 or less becomes 25, so the later
// conversions have a usable divisor.
void beginRaceResults(int32_t rate) {
  results.races.clear();
  results.racesBefore = 0;
  results.recordHolders.clear();
  results.open = false;
  results.rate = rate > 0 ? rate : 25;
}

// Keeps only the pointer: the text must stay alive and unchanged until the records are made, when
// it is hashed.
void raceResultsTrack(char trackDigit, const char* sectionText) {
  results.trackDigit = trackDigit;
  results.section = sectionText;
}

// Ends the open race first if its state has left Racing. A race restarted while still Racing stays
// in the list as it stands, without a winner unless one was already set, and a new entry follows
// it.
void raceResultsCarsReset() {
  raceResultsFrameEnded();
  if (race.state != Racing) return;
  // Done before the append, so the list never passes RACES_SHOWN: race 101 retires race 1, and its
  // number is then 1 + 100.
  if (results.races.size() >= RACES_SHOWN) retireOldestRace();
  results.races.emplace_back();
  RaceOfTheRun& r = results.races.back();
  for (int lane = 0; lane < 2; ++lane) r.lanes[lane].computer = race.computerDrives[lane] != 0;
  results.open = true;
  char text[64];
  std::snprintf(text, sizeof text, "tavo - Bahn %c, Rennen %d", results.trackDigit, raceNumber());
  setTitle(text);
}

// A crossing is taken only when the shown count equals the number already stored, which makes the
// lap count the index: count 0 goes to entry 0. Repeated or skipped counts and those past
// RACE_LAPS are ignored.
void raceResultsLapCounted(int16_t lane) {
  if (!results.open || lane < 0 || lane > 1) return;
  RaceOfTheRun& r = results.races.back();
  RaceLaneTimes& times = r.lanes[lane];
  // The crossings follow the count the race shows: the first gives 0 laps.
  if (race.laps[lane] != static_cast<int16_t>(times.crossings.size()) || race.laps[lane] > RACE_LAPS) return;
  times.crossings.push_back(sessionFrame());
  // Only the first lane to get here wins; the other may still complete its laps while the race is
  // open.
  if (race.laps[lane] == RACE_LAPS && r.winner < 0) {
    r.winner = lane;
    r.finished = true;
  }
}

void raceResultsFrameEnded() {
  if (!results.open) return;
  RaceOfTheRun& r = results.races.back();
  // The start signal: the first frame whose second reached the race's start.
  const int32_t sinceStart =
      static_cast<int32_t>(static_cast<uint32_t>(race.lastSecond) - static_cast<uint32_t>(race.raceStart));
  // The difference is read as signed, so a start still ahead is negative: second 100 against a
  // start at 103 gives -3, and 103 gives 0. Later frames leave the noted start alone.
  if (r.startFrame < 0 && sinceStart >= 0) r.startFrame = sessionFrame();
  if (race.state == Racing) return;
  // Closing makes later frames return at the top, so the final title is set once per race.
  results.open = false;
  setTitle(raceTitleText(r, raceNumber(), results.trackDigit, results.rate));
}

const std::vector<RaceOfTheRun>& racesOfTheRun() { return results.races; }

// Oldest first, as the holders all left the list before the shown races. Retired races that were
// dropped held no best, so the records come out as they would from the full run.
std::vector<RaceOfTheRun> racesForRecords() {
  std::vector<RaceOfTheRun> all = results.recordHolders;
  all.insert(all.end(), results.races.begin(), results.races.end());
  return all;
}

std::string raceResultsNotice() {
  std::string text;
  if (results.racesBefore > 0) {
    char earlier[96];
    if (results.racesBefore == 1)
      std::snprintf(earlier, sizeof earlier, "\n\n(Rennen 1 dieses Laufs ist hier nicht aufgef\x81hrt.)");
    else
      std::snprintf(earlier, sizeof earlier, "\n\n(Rennen 1 bis %d dieses Laufs sind hier nicht aufgef\x81hrt.)",
                    static_cast<int>(results.racesBefore));
    text += earlier;
  }
  // Numbering goes on after the races left out: with 3 retired, the first one shown is race 4.
  text += raceResultsText(results.races, results.trackDigit, results.rate, results.racesBefore + 1);
  return text;
}
int32_t raceResultsRate() { return results.rate; }
char raceResultsTrackDigit() { return results.trackDigit; }
const char* raceResultsSection() { return results.section; }
