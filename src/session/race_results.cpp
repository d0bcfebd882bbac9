#include "session/race_results.h"

#include <cstdio>

#include "platform/window_title.h"
#include "race/laps_timing.h"
#include "race/race_data.h"
#include "session/race_meeting.h"
#include "session/race_session.h"
#include "session/records_view.h"
#include "support/cp437.h"

namespace {

// A run that goes on for days (a kiosk, 30,000 restarts) must not grow: the
// notice shows the last races in full, and of the earlier ones only those
// that hold a best lap or a best race of their lane stay, for the records.
constexpr size_t RACES_SHOWN = 100;

struct ResultsLog {
  int32_t rate = 25;
  char trackDigit = '?';
  const char* section = nullptr;
  std::vector<RaceOfTheRun> races;          // the last RACES_SHOWN races, oldest first
  int32_t racesBefore = 0;                  // earlier races, no longer shown
  std::vector<RaceOfTheRun> recordHolders;  // the earlier races that hold a best, oldest first
  bool open = false;                        // the last race is still being driven
  bool meeting = false;                     // B starts the heats of meetings
  int nextHeat = 1;                         // the heat the next race for two players is
  RaceOfTheRun firstHeat;                   // the finished first heat of the meeting under way
  int firstHeatRace = 0;                    // its race's number
};

ResultsLog results;

const char* driverName(bool computer) { return computer ? "Computer" : "Spieler"; }

// Who drove each lane: the player or the computer, in a meeting's heat the
// player's name there.
void laneDrivers(const RaceOfTheRun& run, const char* driver[2]) {
  for (int16_t lane = 0; lane < 2; ++lane)
    driver[lane] =
        run.heat > 0 ? meetingDriverName(driverOfLane(lane, run.heat)) : driverName(run.lanes[lane].computer);
}

std::string line(const char* format, const char* a, const std::string& b, const std::string& c) {
  char text[96];
  std::snprintf(text, sizeof text, format, a, b.c_str(), c.c_str());
  return text;
}

std::string lapCell(const LaneSummary& lane, int lap) {
  return lap <= lane.laps ? hundredthsText(lane.lapHundredths[static_cast<size_t>(lap - 1)]) : "-";
}

void setTitle(const std::string& cp437) { setWindowTitle(cp437TextToUtf8(cp437.c_str())); }

}  // namespace

int32_t framesToMs(int64_t frames, int32_t rate) {
  if (rate <= 0 || frames < 0) return -1;
  const int64_t ms = (frames * 2000 + rate) / (2 * static_cast<int64_t>(rate));
  return ms > INT32_MAX ? INT32_MAX : static_cast<int32_t>(ms);
}

int32_t msToHundredths(int32_t ms) { return ms < 0 ? -1 : ms / 10 + (ms % 10 >= 5 ? 1 : 0); }

int32_t framesToHundredths(int64_t frames, int32_t rate) { return msToHundredths(framesToMs(frames, rate)); }

std::string hundredthsText(int32_t hundredths) {
  if (hundredths < 0) return "-";
  char text[24];
  std::snprintf(text, sizeof text, "%d.%02d", hundredths / 100, hundredths % 100);
  return text;
}

RaceSummary summariseRace(const RaceOfTheRun& run, int32_t rate) {
  RaceSummary s;
  for (int lane = 0; lane < 2; ++lane) {
    const std::vector<int64_t>& c = run.lanes[lane].crossings;
    LaneSummary& out = s.lanes[lane];
    out.laps = run.lanes[lane].completedLaps();
    int64_t bestFrames = -1;
    for (int k = 1; k <= out.laps; ++k) {
      const int64_t frames = c[static_cast<size_t>(k)] - c[static_cast<size_t>(k - 1)];
      out.lapHundredths.push_back(framesToHundredths(frames, rate));
      if (bestFrames < 0 || frames < bestFrames) bestFrames = frames;
    }
    out.bestLapHundredths = framesToHundredths(bestFrames, rate);
    if (out.laps > 0 && run.startFrame >= 0) out.timeHundredths = framesToHundredths(c.back() - run.startFrame, rate);
  }
  if (!run.finished || run.winner < 0) return s;
  const RaceLaneTimes& w = run.lanes[run.winner];
  const RaceLaneTimes& o = run.lanes[1 - run.winner];
  s.lapsAhead = w.completedLaps() - o.completedLaps();
  if (!o.crossings.empty()) {
    s.gapLap = o.completedLaps() < w.completedLaps() ? o.completedLaps() : w.completedLaps();
    const size_t k = static_cast<size_t>(s.gapLap);
    s.gapFrames = o.crossings[k] - w.crossings[k];
    s.gapHundredths = framesToHundredths(s.gapFrames < 0 ? -s.gapFrames : s.gapFrames, rate);
  }
  // Both tenth laps in one frame: the race loop counts the left lane's
  // first, but neither car was ahead of the other by a frame.
  s.deadHeat = s.lapsAhead == 0 && s.gapFrames == 0;
  s.winner = s.deadHeat ? -1 : run.winner;
  return s;
}

std::string raceVerdict(const RaceSummary& s, const char* const driver[2]) {
  char text[160];
  if (s.deadHeat) {
    std::snprintf(text, sizeof text, "Unentschieden: %s (%s) und %s (%s) gleichzeitig nach Runde %d", LANE_NAME[0],
                  driver[0], LANE_NAME[1], driver[1], s.gapLap);
    return text;
  }
  if (s.winner < 0) return "Abgebrochen, kein Sieger";
  const int w = s.winner;
  const int o = 1 - w;
  if (s.lapsAhead > 1 || s.gapLap < 0) {
    std::snprintf(text, sizeof text, "Sieger: %s (%s), %d Runden vor %s", LANE_NAME[w], driver[w], s.lapsAhead,
                  LANE_NAME[o]);
  } else if (s.gapFrames > 0) {
    std::snprintf(text, sizeof text, "Sieger: %s (%s), %s s vor %s nach Runde %d", LANE_NAME[w], driver[w],
                  hundredthsText(s.gapHundredths).c_str(), LANE_NAME[o], s.gapLap);
  } else if (s.gapFrames == 0) {
    std::snprintf(text, sizeof text, "Sieger: %s (%s), gleichauf mit %s nach Runde %d", LANE_NAME[w], driver[w],
                  LANE_NAME[o], s.gapLap);
  } else {
    // The other car completed that lap first and then lost its lead (it
    // flew off or braked): the gap says how far it led.
    std::snprintf(text, sizeof text, "Sieger: %s (%s); %s f\x81hrte nach Runde %d um %s s", LANE_NAME[w], driver[w],
                  LANE_NAME[o], s.gapLap, hundredthsText(s.gapHundredths).c_str());
  }
  return text;
}

std::string raceResultsText(const std::vector<RaceOfTheRun>& races, char trackDigit, int32_t rate, int firstNumber) {
  std::string text;
  int number = firstNumber - 1;
  for (const RaceOfTheRun& run : races) {
    const RaceSummary s = summariseRace(run, rate);
    const char* driver[2];
    laneDrivers(run, driver);
    char head[96];
    ++number;
    if (run.heat > 0)
      std::snprintf(head, sizeof head, "\n\nRennen %d auf Bahn %c, Lauf %d:  links %s, rechts %s", number, trackDigit,
                    run.heat, driver[0], driver[1]);
    else
      std::snprintf(head, sizeof head, "\n\nRennen %d auf Bahn %c:  links %s, rechts %s", number, trackDigit, driver[0],
                    driver[1]);
    text += head;
    text += line("\n%-8s%8s%8s", "Runde", LANE_NAME[0], LANE_NAME[1]);
    const int rows = s.lanes[0].laps > s.lanes[1].laps ? s.lanes[0].laps : s.lanes[1].laps;
    for (int lap = 1; lap <= rows; ++lap)
      text += line("\n%-8s%8s%8s", std::to_string(lap).c_str(), lapCell(s.lanes[0], lap), lapCell(s.lanes[1], lap));
    text += line("\n%-8s%8s%8s", "Runden", std::to_string(s.lanes[0].laps), std::to_string(s.lanes[1].laps));
    text += line("\n%-8s%8s%8s", "Gesamt", hundredthsText(s.lanes[0].timeHundredths),
                 hundredthsText(s.lanes[1].timeHundredths));
    text += line("\n%-8s%8s%8s", "Beste", hundredthsText(s.lanes[0].bestLapHundredths),
                 hundredthsText(s.lanes[1].bestLapHundredths));
    // Appended piece by piece: "\n" + a temporary string makes GCC 12 warn
    // falsely of overlapping copies (-Wrestrict) in an optimised build.
    text += '\n';
    text += raceVerdict(s, driver);
    if (run.meeting.closed) text += meetingText(run.meeting, number, rate);
  }
  return text;
}

std::string raceTitleText(const RaceOfTheRun& run, int number, char trackDigit, int32_t rate) {
  const char* driver[2];
  laneDrivers(run, driver);
  char text[256];
  std::snprintf(text, sizeof text, "tavo - Bahn %c, Rennen %d - %s", trackDigit, number,
                raceVerdict(summariseRace(run, rate), driver).c_str());
  std::string title = text;
  if (run.meeting.closed) {
    title += " - Wertung: ";
    title += meetingVerdict(run.meeting, rate);
  }
  return title;
}

LaneBest playersBest(const RaceOfTheRun& run, int16_t lane) {
  LaneBest best;
  const RaceLaneTimes& times = run.lanes[lane];
  if (times.computer) return best;
  for (size_t k = 1; k < times.crossings.size(); ++k) {
    const int64_t lap = times.crossings[k] - times.crossings[k - 1];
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
  for (int16_t lane = 0; lane < 2; ++lane) {
    int64_t bestLap = -1, bestRace = -1;
    size_t lapAt = 0, raceAt = 0;
    for (size_t i = 0; i < results.recordHolders.size(); ++i) {
      const LaneBest best = playersBest(results.recordHolders[i], lane);
      if (best.lapFrames >= 0 && (bestLap < 0 || best.lapFrames < bestLap)) bestLap = best.lapFrames, lapAt = i;
      if (best.raceFrames >= 0 && (bestRace < 0 || best.raceFrames < bestRace)) bestRace = best.raceFrames, raceAt = i;
    }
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

// "Lauf 2 mit B: links Spieler 2, rechts Spieler 1"
std::string nextHeatText() {
  char text[96];
  std::snprintf(text, sizeof text, "Lauf %d mit B: links %s, rechts %s", results.nextHeat,
                meetingDriverName(driverOfLane(0, results.nextHeat)),
                meetingDriverName(driverOfLane(1, results.nextHeat)));
  return text;
}

// A finished heat: the first waits for the second, the second closes the
// meeting. A heat given up is driven again.
void heatEnded(RaceOfTheRun& r) {
  if (r.heat == 0 || !r.finished) return;
  if (r.heat == 1) {
    results.firstHeat = r;
    results.firstHeatRace = raceNumber();
    results.nextHeat = 2;
    return;
  }
  r.meeting = meetingTotals(results.firstHeat, r, results.firstHeatRace);
  results.nextHeat = 1;
}

}  // namespace

void setRaceMeeting(bool on) {
  results.meeting = on;
  results.nextHeat = 1;
}

bool raceMeeting() { return results.meeting; }

void beginRaceResults(int32_t rate) {
  results.nextHeat = 1;
  results.races.clear();
  results.racesBefore = 0;
  results.recordHolders.clear();
  results.open = false;
  results.rate = rate > 0 ? rate : 25;
}

void raceResultsTrack(char trackDigit, const char* sectionText) {
  results.trackDigit = trackDigit;
  results.section = sectionText;
  std::string title = std::string("tavo - Bahn ") + trackDigit;
  if (results.meeting) title += " - Rennabend: " + nextHeatText();
  const bool bothLanes[2] = {true, true};
  const std::string records = recordsToBeatText(bothLanes);
  if (!records.empty()) title += " - " + records;
  if (results.meeting || !records.empty()) setTitle(title);
}

void raceResultsCarsReset() {
  raceResultsFrameEnded();
  if (race.state != Racing) return;
  if (results.races.size() >= RACES_SHOWN) retireOldestRace();
  results.races.emplace_back();
  RaceOfTheRun& r = results.races.back();
  for (int lane = 0; lane < 2; ++lane) r.lanes[lane].computer = race.computerDrives[lane] != 0;
  if (results.meeting && !r.lanes[0].computer && !r.lanes[1].computer) r.heat = results.nextHeat;
  results.open = true;
  char text[160];
  if (r.heat > 0)
    std::snprintf(text, sizeof text, "tavo - Bahn %c, Rennen %d, Lauf %d: links %s, rechts %s", results.trackDigit,
                  raceNumber(), r.heat, meetingDriverName(driverOfLane(0, r.heat)),
                  meetingDriverName(driverOfLane(1, r.heat)));
  else
    std::snprintf(text, sizeof text, "tavo - Bahn %c, Rennen %d", results.trackDigit, raceNumber());
  // The record to beat on the players' lanes, for the seconds before the
  // start signal and the race itself.
  const bool playerLanes[2] = {!r.lanes[0].computer, !r.lanes[1].computer};
  const std::string records = recordsToBeatText(playerLanes);
  setTitle(records.empty() ? std::string(text) : std::string(text) + " - " + records);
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
  if (r.startFrame < 0 && sinceStart >= 0) r.startFrame = sessionFrame();
  if (race.state == Racing) return;
  results.open = false;
  heatEnded(r);
  std::string title = raceTitleText(r, raceNumber(), results.trackDigit, results.rate);
  if (results.meeting && results.nextHeat == 2) title += " - " + nextHeatText();
  setTitle(title);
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
  text += raceResultsText(results.races, results.trackDigit, results.rate, results.racesBefore + 1);
  return text;
}
int32_t raceResultsRate() { return results.rate; }

void setRaceResultsRate(int32_t rate) { results.rate = rate > 0 ? rate : results.rate; }
char raceResultsTrackDigit() { return results.trackDigit; }
const char* raceResultsSection() { return results.section; }
