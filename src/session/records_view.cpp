/*
 * Loads the saved records and puts them into words, as a short text of the times to beat and as a
 * printable table. Both start from readRecordsTable, which empties the caller's table and fills it
 * from records.txt in the given folder. The text to beat also merges this run's races into its own
 * copy in memory, while the printed table shows what the file holds.
 */
#include "session/records_view.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

#include "platform/data_file.h"
#include "session/race_results.h"

namespace {

// A negative time means none; zero still counts as a time.
std::string msOrNone(int32_t ms) { return ms < 0 ? "-" : hundredthsText(msToHundredths(ms)) + " s"; }

std::string recordsPath(const std::string& folder) { return folder + "/records.txt"; }

}  // namespace

bool readRecordsTable(const std::string& folder, std::vector<TrackRecord>& table, std::string& error) {
  table.clear();
  if (folder.empty()) {
    error = "no folder for the records (neither XDG_DATA_HOME nor HOME is set)";
    return false;
  }
  std::string bytes;
  // A missing file leaves the emptied table and is a success. For Failed the reason is left to
  // readSmallFile, which was handed error.
  switch (readSmallFile(recordsPath(folder), RECORDS_MAX_BYTES, bytes, error)) {
    case FileRead::Missing: return true;
    case FileRead::TooLarge: error = recordsPath(folder) + " is too large to be a records file"; return false;
    case FileRead::Failed: return false;
    case FileRead::Read: break;
  }
  // Only Foreign is refused; after any other result the rows parsed so far are kept.
  if (parseRecords(bytes, table) == RecordsText::Foreign) {
    error = recordsPath(folder) + " is not a records file of tavo";
    return false;
  }
  return true;
}

std::string recordsToBeatText(const bool lanes[2]) {
  if (!raceRecordsKept()) return "";
  std::vector<TrackRecord> table;
  std::string error;
  // A file that cannot be read has nothing to beat; the end of the run says why.
  readRecordsTable(userDataFolder(), table, error);
  const char digit = raceResultsTrackDigit();
  const uint32_t hash = trackHash(raceResultsSection());
  mergeRaceRecords(table, racesForRecords(), digit, hash, raceResultsRate());
  std::string text;
  for (int16_t lane = 0; lane < 2; ++lane) {
    if (!lanes[lane]) continue;
    TrackRecord current;
    current.lane = lane;
    // Digit, hash, lane and rate must all agree, so a time driven at another rate is not offered
    // as the one to beat. Without a match current keeps its defaults.
    for (const TrackRecord& r : table)
      if (r.trackDigit == digit && r.trackHash == hash && r.lane == lane && r.pace == raceResultsRate()) current = r;
    std::string part = std::string("Rekord ") + LANE_NAME[lane] + ": ";
    if (current.bestLapMs < 0 && current.bestRaceMs < 0) part += "noch keiner";
    if (current.bestLapMs >= 0) part += "Runde " + msOrNone(current.bestLapMs);
    if (current.bestLapMs >= 0 && current.bestRaceMs >= 0) part += ", ";
    if (current.bestRaceMs >= 0) part += "10 Runden " + msOrNone(current.bestRaceMs);
    if (!text.empty()) text += " - ";
    text += part;
  }
  return text;
}

std::string recordsTableText(const std::vector<TrackRecord>& table, const std::string& path) {
  if (table.empty()) return "Noch keine Rekorde (" + path + ").\n";
  // The caller's table is const, so a copy is sorted. Lane comes last in the order, which puts
  // both lanes of a track at one pace next to each other.
  std::vector<TrackRecord> sorted = table;
  std::sort(sorted.begin(), sorted.end(), [](const TrackRecord& a, const TrackRecord& b) {
    return std::make_tuple(a.trackDigit, a.pace, a.trackHash, a.lane) <
           std::make_tuple(b.trackDigit, b.pace, b.trackHash, b.lane);
  });
  std::string text = "Rekorde aus " + path + "\n";
  char line[160];
  // Heading and rows share the same column widths; change them together.
  std::snprintf(line, sizeof line, "%-6s%-10s%-8s%-9s%12s%12s\n", "Bahn", "Kennung", "Spur", "Bilder/s", "Runde",
                "10 Runden");
  text += line;
  for (const TrackRecord& r : sorted) {
    char hash[16];
    std::snprintf(hash, sizeof hash, "%08x", static_cast<unsigned>(r.trackHash));
    std::snprintf(line, sizeof line, "%-6c%-10s%-8s%-9d%12s%12s\n", r.trackDigit, hash, LANE_NAME[r.lane], r.pace,
                  msOrNone(r.bestLapMs).c_str(), msOrNone(r.bestRaceMs).c_str());
    text += line;
  }
  text += "(Kennung: der Text der Bahn; eine ge\xC3\xA4nderte Bahn hat eigene Rekorde)\n";
  return text;
}

// A missing file is no failure here: it prints the "Noch keine Rekorde" line and returns 0.
int printRecordsTable() {
  const std::string folder = userDataFolder();
  std::vector<TrackRecord> table;
  std::string error;
  if (!readRecordsTable(folder, table, error)) {
    std::fprintf(stderr, "tavo: %s\n", error.c_str());
    return 1;
  }
  std::fputs(recordsTableText(table, recordsPath(folder)).c_str(), stdout);
  return 0;
}
