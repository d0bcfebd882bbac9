// Records of races for the records tests: races with given laps, and a
// records folder of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session/race_records.h"
#include "temp_folder.h"

constexpr int32_t RATE = 25;
constexpr uint32_t HASH = 0x92f103a5u;

// A race on whose lanes the cars crossed the counting point every `lap`
// frames from frame 90 (the start signal in frame 75), `laps` times.
inline RaceOfTheRun raceOf(bool computer0, int laps0, int32_t lap0, bool computer1, int laps1, int32_t lap1) {
  RaceOfTheRun r;
  r.startFrame = 75;
  const bool computer[2] = {computer0, computer1};
  const int laps[2] = {laps0, laps1};
  const int32_t lap[2] = {lap0, lap1};
  for (int lane = 0; lane < 2; ++lane) {
    r.lanes[lane].computer = computer[lane];
    for (int k = 0; k <= laps[lane]; ++k) r.lanes[lane].crossings.push_back(90 + k * lap[lane]);
    if (laps[lane] == 10 && r.winner < 0) {
      r.winner = static_cast<int16_t>(lane);
      r.finished = true;
    }
  }
  return r;
}

class RecordsFolder : public testing::Test {
 protected:
  TempFolder temp{"tavo-records-"};
  std::string folder = temp.path + "/data/tavo";
  std::string file = folder + "/records.txt";

  std::string keep(const std::vector<RaceOfTheRun>& races, char digit = '1') {
    return keepRaceRecords(folder, races, digit, HASH, RATE);
  }
  std::vector<TrackRecord> stored() {
    std::vector<TrackRecord> table;
    EXPECT_EQ(parseRecords(readWholeFile(file), table), RecordsText::Good) << readWholeFile(file);
    return table;
  }
};
