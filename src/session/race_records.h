// The players' records per track and lane, kept between runs: the best lap
// and the best 10-lap race, in milliseconds counted from the frames of the
// race loop. A small text file in the user's data folder (records.txt),
// changed under a lock file and replaced whole, so that runs side by side
// lose nothing; a damaged or foreign file is set aside, not lost.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "session/race_results.h"

// One line of the file. A track is its digit and the hash of its section
// text, so an edited track has records of its own; the pace too, since
// the frame rate changes what the cut to whole degrees costs.
struct TrackRecord {
  char trackDigit = '1';
  uint32_t trackHash = 0;
  int16_t lane = 0;
  int32_t pace = 25;
  int32_t bestLapMs = -1;   // -1: none yet
  int32_t bestRaceMs = -1;  // -1: none yet
};

enum class RecordsText {
  Good,     // every line read
  Damaged,  // our file, but some lines could not be read (the others are in the table)
  Foreign,  // not a records file of ours: nothing taken from it
};

constexpr size_t RECORDS_MAX_BYTES = 1u << 20;
constexpr int RECORDS_LOCK_WAIT_MS = 3000;

RecordsText parseRecords(const std::string& text, std::vector<TrackRecord>& table);
std::string formatRecords(const std::vector<TrackRecord>& table);

// FNV-1a of the section text, up to its end.
uint32_t trackHash(const char* sectionText);

struct NewRecord {
  int16_t lane;
  bool tenLaps;  // the 10-lap race, else the best lap
  int32_t ms;
  int32_t previousMs;  // -1: the first record there
};

// Takes the players' laps and finished races of races into table (the
// computer sets no records) and returns every record they improved.
std::vector<NewRecord> mergeRaceRecords(std::vector<TrackRecord>& table, const std::vector<RaceOfTheRun>& races,
                                        char trackDigit, uint32_t hash, int32_t rate);

// The closing notice's lines for them (code page 437), "" for none.
std::string newRecordsText(const std::vector<NewRecord>& records, char trackDigit);

// Whether this run keeps records: not with --no-records, nor in scripted
// runs and replays. Off until the front end says so.
void setRaceRecordsKept(bool kept);
bool raceRecordsKept();

// Merges this run's races into the records file of folder under its lock
// and returns the notice's lines for the new records. Problems with the
// file are told on the error stream; they never end the program.
std::string keepRaceRecords(const std::string& folder, const std::vector<RaceOfTheRun>& races, char trackDigit,
                            uint32_t hash, int32_t rate);

// The records of this run, once: kept in the user's data folder when the
// run keeps records, else "".
std::string raceRecordsNotice();
