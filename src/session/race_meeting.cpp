/*
 * Adds up two heats by driver instead of by lane and words the outcome in German for the closing
 * notice and the window title. meetingTotals finds each lane's driver through driverOfLane and
 * sums laps and frames; meetingVerdict compares those sums, and meetingText sets them in a table
 * with the verdict beneath. Times stay whole frames until they are printed, so rounding cannot
 * decide a winner.
 */
#include "session/race_meeting.h"

#include <cstdio>

namespace {

const char* const DRIVER_NAME[2] = {"Spieler 1", "Spieler 2"};

std::string row(const char* label, const std::string& first, const std::string& second) {
  char text[64];
  std::snprintf(text, sizeof text, "\n%-8s%11s%11s", label, first.c_str(), second.c_str());
  return text;
}

std::string lapsText(int laps) { return laps == 1 ? "1 Runde" : std::to_string(laps) + " Runden"; }

}  // namespace

// Heats count from 1: lane 0 in heat 2 gives (0 + 2 - 1) % 2 = 1. Heat 0 would give -1 for lane 0,
// so callers check for a heat first.
int driverOfLane(int16_t lane, int heat) { return (lane + heat - 1) % 2; }

const char* meetingDriverName(int driver) { return DRIVER_NAME[driver == 0 ? 0 : 1]; }

MeetingTotals meetingTotals(const RaceOfTheRun& firstHeat, const RaceOfTheRun& secondHeat, int firstRace) {
  MeetingTotals totals;
  totals.closed = true;
  totals.firstRace = firstRace;
  const RaceOfTheRun* heats[2] = {&firstHeat, &secondHeat};
  for (int h = 0; h < 2; ++h) {
    const RaceOfTheRun& run = *heats[h];
    for (int16_t lane = 0; lane < 2; ++lane) {
      const RaceLaneTimes& times = run.lanes[lane];
      const int d = driverOfLane(lane, h + 1);
      const int laps = times.completedLaps();
      if (laps == 0 || run.startFrame < 0) continue;
      totals.laps[d] += laps;
      totals.frames[d] += times.crossings.back() - run.startFrame;
      // The first crossing only opens lap 1: crossings at 10, 160 and 300 make laps of 150 and 140
      // frames.
      for (size_t k = 1; k < times.crossings.size(); ++k) {
        const int64_t lap = times.crossings[k] - times.crossings[k - 1];
        if (totals.bestLapFrames[d] < 0 || lap < totals.bestLapFrames[d]) totals.bestLapFrames[d] = lap;
      }
    }
  }
  return totals;
}

std::string meetingVerdict(const MeetingTotals& t, int32_t rate) {
  char text[128];
  if (t.laps[0] == t.laps[1] && t.frames[0] == t.frames[1]) {
    std::snprintf(text, sizeof text, "Unentschieden: %s und %s gleichauf", DRIVER_NAME[0], DRIVER_NAME[1]);
    return text;
  }
  // With equal laps the frames must differ here, since the full tie has returned above.
  const bool firstWins = t.laps[0] != t.laps[1] ? t.laps[0] > t.laps[1] : t.frames[0] < t.frames[1];
  const int w = firstWins ? 0 : 1;
  const int o = 1 - w;
  if (t.laps[w] != t.laps[o]) {
    std::snprintf(text, sizeof text, "Sieger: %s, %s vor %s", DRIVER_NAME[w], lapsText(t.laps[w] - t.laps[o]).c_str(),
                  DRIVER_NAME[o]);
  } else {
    // One frame at rate 25 is 40 ms, shown as 0.04.
    std::snprintf(text, sizeof text, "Sieger: %s, %s s vor %s", DRIVER_NAME[w],
                  hundredthsText(framesToHundredths(t.frames[o] - t.frames[w], rate)).c_str(), DRIVER_NAME[o]);
  }
  return text;
}

std::string meetingText(const MeetingTotals& t, int secondRace, int32_t rate) {
  char head[96];
  std::snprintf(head, sizeof head, "\n\nWertung der Rennen %d und %d:  jeder Spieler einmal auf jeder Bahn",
                t.firstRace, secondRace);
  std::string text = head;
  text += row("", DRIVER_NAME[0], DRIVER_NAME[1]);
  text += row("Runden", std::to_string(t.laps[0]), std::to_string(t.laps[1]));
  // Without a lap the sum is 0 frames, which would print as 0.00; -1 prints "-".
  text += row("Gesamt", hundredthsText(t.laps[0] > 0 ? framesToHundredths(t.frames[0], rate) : -1),
              hundredthsText(t.laps[1] > 0 ? framesToHundredths(t.frames[1], rate) : -1));
  text += row("Beste", hundredthsText(framesToHundredths(t.bestLapFrames[0], rate)),
              hundredthsText(framesToHundredths(t.bestLapFrames[1], rate)));
  text += '\n';
  text += meetingVerdict(t, rate);
  return text;
}
