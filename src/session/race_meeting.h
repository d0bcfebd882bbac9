// A meeting of two players: two heats, and between them the drivers change
// lanes, so that each drives each lane once and the lanes' differences
// cancel out. The keys stay with the lanes (Q, W, E left, I, O, P right), as
// the screen's key line says; the drivers change places. A driver's figures
// over the meeting are the sums of the two heats: the laps completed, the
// time from each start signal to the last completed lap, and the best lap.
// More laps win; on equal laps the shorter time wins, to the frame.
#pragma once

#include <cstdint>
#include <string>

#include "session/race_results.h"

// The driver of a lane in heat 1 or 2: 0 for "Spieler 1", 1 for "Spieler 2".
// In the first heat Spieler 1 drives the left lane.
int driverOfLane(int16_t lane, int heat);
// "Spieler 1" or "Spieler 2".
const char* meetingDriverName(int driver);

// Both drivers' figures over the two finished heats of one meeting.
MeetingTotals meetingTotals(const RaceOfTheRun& firstHeat, const RaceOfTheRun& secondHeat, int firstRace);

// The closing notice's lines for a closed meeting (code page 437), each
// beginning with a line break: the drivers' sums and the verdict.
std::string meetingText(const MeetingTotals& totals, int secondRace, int32_t rate);
// "Sieger: Spieler 1, 0.04 s vor Spieler 2", or the meeting's dead heat.
std::string meetingVerdict(const MeetingTotals& totals, int32_t rate);
