// What the players see of their records before they are beaten: the
// record to beat in the window title before a race, and the whole table
// (tavo --records). The records are the file's, lowered by what this run
// has driven so far, so a record set in the last race is the next one to
// beat.
#pragma once

#include <string>
#include <vector>

#include "session/race_records.h"

// The table as the file holds it: true when it could be read (a missing
// file is an empty table), false with the reason for a file that is not
// ours or cannot be read. A damaged file gives the lines it could read.
bool readRecordsTable(const std::string& folder, std::vector<TrackRecord>& table, std::string& error);

// "Rekord links: Runde 6.28 s, 10 Runden 65.48 s" for each lane that
// wants (code page 437), the lanes joined by " - "; "" when the run keeps
// no records.
std::string recordsToBeatText(const bool lanes[2]);

// The text of tavo --records for the table (UTF-8), sorted by track.
std::string recordsTableText(const std::vector<TrackRecord>& table, const std::string& path);

// tavo --records: prints the table of the user's records file; returns
// the exit status (1 when the file cannot be read).
int printRecordsTable();
