#include "session/race_records.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <tuple>

#include "platform/data_file.h"
#include "platform/real_time_waits.h"
#include "support/replacing_file.h"

namespace {

const char* const HEADER = "tavo records 1";

struct RecordsSettings {
  bool kept = false;
  bool done = false;
};

RecordsSettings settings;

// A time as the notice shows a record: seconds with hundredths, as the
// races' tables show theirs.
std::string msText(int32_t ms) { return hundredthsText(msToHundredths(ms)) + " s"; }

// "-" or a whole number of milliseconds from 0 to 2^31 - 1.
bool parseMs(const char* word, int32_t& out) {
  if (std::strcmp(word, "-") == 0) {
    out = -1;
    return true;
  }
  // strtoll would skip blanks and accept a sign, so the first character must be a digit; at most
  // 10 characters cannot overflow its result.
  if (*word < '0' || *word > '9' || std::strlen(word) > 10) return false;
  char* end = nullptr;
  const long long value = std::strtoll(word, &end, 10);
  if (*end != '\0' || value > INT32_MAX) return false;
  out = static_cast<int32_t>(value);
  return true;
}

// "Tr1 3f2a91c0 lane 0 fps 25 lap 6280 race 65480"
bool parseLine(const std::string& line, TrackRecord& r) {
  char digit = 0;
  unsigned hash = 0;
  int lane = -1;
  int pace = 0;
  char lap[16] = {};
  char ten[16] = {};
  int used = 0;
  if (std::sscanf(line.c_str(), "Tr%c %8x lane %d fps %d lap %15s race %15s%n", &digit, &hash, &lane, &pace, lap, ten,
                  &used) != 6)
    return false;
  // used must reach the end of the line, since sscanf itself ignores text left over after the
  // sixth field.
  if (static_cast<size_t>(used) != line.size() || digit < '1' || digit > '9' || (lane != 0 && lane != 1) || pace < 1 ||
      pace > 1000)
    return false;
  r.trackDigit = digit;
  r.trackHash = hash;
  r.lane = static_cast<int16_t>(lane);
  r.pace = pace;
  return parseMs(lap, r.bestLapMs) && parseMs(ten, r.bestRaceMs);
}

std::string msField(int32_t ms) { return ms < 0 ? "-" : std::to_string(ms); }

auto keyOf(const TrackRecord& r) { return std::make_tuple(r.trackDigit, r.trackHash, r.lane, r.pace); }

// Finds the record or appends one without times. The reference points into table and holds only
// until the next append, so it must be used up before another call.
TrackRecord& recordFor(std::vector<TrackRecord>& table, char digit, uint32_t hash, int16_t lane, int32_t pace) {
  for (TrackRecord& r : table)
    if (r.trackDigit == digit && r.trackHash == hash && r.lane == lane && r.pace == pace) return r;
  TrackRecord fresh;
  fresh.trackDigit = digit;
  fresh.trackHash = hash;
  fresh.lane = lane;
  fresh.pace = pace;
  table.push_back(fresh);
  return table.back();
}

// Lowers best to ms; records the improvement (once per lane and kind: the
// best of the run is what is announced, against the record before it).
void offer(int32_t& best, int32_t ms, int16_t lane, bool tenLaps, std::vector<NewRecord>& news) {
  // An equal time is no improvement; a best of -1 yields to any time.
  if (ms < 0 || (best >= 0 && ms >= best)) return;
  for (NewRecord& n : news) {
    if (n.lane == lane && n.tenLaps == tenLaps) {
      // previousMs stays as first noted: with 6400 on file, laps of 6360 and then 6280 leave one
      // entry, 6280 against 6400.
      n.ms = ms;
      best = ms;
      return;
    }
  }
  news.push_back({lane, tenLaps, ms, best});
  best = ms;
}

// Whether races hold a player's lap with a time: in a table of no records
// that alone sets one, so without it there is nothing to keep.
bool holdsAPlayersLap(const std::vector<RaceOfTheRun>& races, int32_t rate) {
  for (const RaceOfTheRun& run : races)
    for (int16_t lane = 0; lane < 2; ++lane)
      if (framesToMs(playersBest(run, lane).lapFrames, rate) >= 0) return true;
  return false;
}

void warn(const std::string& text) { std::fprintf(stderr, "tavo: %s\n", text.c_str()); }

// Moves a damaged or foreign file out of the way of the new one; false,
// told, when it cannot be.
bool setAside(const std::string& path, const char* suffix, std::string& aside) {
  std::string error;
  aside = setFileAside(path, suffix, error);
  if (aside.empty()) warn(error + "; the records of this run are not kept");
  return !aside.empty();
}

}  // namespace

RecordsText parseRecords(const std::string& text, std::vector<TrackRecord>& table) {
  table.clear();
  size_t at = 0;
  bool first = true;
  bool damaged = false;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    // A last line without its line break was cut short.
    if (end == std::string::npos) {
      damaged = true;
      end = text.size();
    }
    // A line saved with CR LF (an editor's) reads as the same line.
    const size_t length = end > at && text[end - 1] == '\r' ? end - at - 1 : end - at;
    const std::string line = text.substr(at, length);
    at = end + 1;
    if (first) {
      if (line != HEADER) {
        table.clear();
        return RecordsText::Foreign;
      }
      first = false;
      continue;
    }
    if (line.empty() || line[0] == '#') continue;
    TrackRecord r;
    if (!parseLine(line, r)) {
      damaged = true;
      continue;
    }
    bool twice = false;
    for (const TrackRecord& other : table) twice = twice || keyOf(other) == keyOf(r);
    if (twice) {
      damaged = true;
      continue;
    }
    table.push_back(r);
  }
  if (first) return RecordsText::Foreign;
  return damaged ? RecordsText::Damaged : RecordsText::Good;
}

// Sorts a copy, so the caller's table keeps its order and the same records give the same text in
// whatever order they were added.
std::string formatRecords(const std::vector<TrackRecord>& table) {
  std::vector<TrackRecord> sorted = table;
  std::sort(sorted.begin(), sorted.end(),
            [](const TrackRecord& a, const TrackRecord& b) { return keyOf(a) < keyOf(b); });
  std::string text = HEADER;
  text += "\n# track, hash of its section, lane (0 left), frames per second: best lap and 10-lap race in ms\n";
  for (const TrackRecord& r : sorted) {
    char line[128];
    std::snprintf(line, sizeof line, "Tr%c %08x lane %d fps %d lap %s race %s\n", r.trackDigit,
                  static_cast<unsigned>(r.trackHash), r.lane, r.pace, msField(r.bestLapMs).c_str(),
                  msField(r.bestRaceMs).c_str());
    text += line;
  }
  return text;
}

uint32_t trackHash(const char* sectionText) {
  uint32_t hash = 2166136261u;
  for (const char* p = sectionText; p != nullptr && *p != '\0'; ++p) {
    // Where char is signed, a byte above 127 would without the cast be negative and flip the upper
    // bits of the hash as well.
    hash ^= static_cast<unsigned char>(*p);
    hash *= 16777619u;
  }
  return hash;
}

std::vector<NewRecord> mergeRaceRecords(std::vector<TrackRecord>& table, const std::vector<RaceOfTheRun>& races,
                                        char trackDigit, uint32_t hash, int32_t rate) {
  std::vector<NewRecord> news;
  for (const RaceOfTheRun& run : races) {
    for (int16_t lane = 0; lane < 2; ++lane) {
      // The race's fastest lap stands for all its laps: a slower one
      // lowers no record the fastest does not.
      const LaneBest best = playersBest(run, lane);
      // Leaving here for computer lanes and lanes without a lap keeps recordFor from adding an
      // empty record.
      if (best.lapFrames < 0) continue;
      TrackRecord& record = recordFor(table, trackDigit, hash, lane, rate);
      offer(record.bestLapMs, framesToMs(best.lapFrames, rate), lane, false, news);
      offer(record.bestRaceMs, framesToMs(best.raceFrames, rate), lane, true, news);
    }
  }
  return news;
}

std::string newRecordsText(const std::vector<NewRecord>& records, char trackDigit) {
  std::string text;
  for (const NewRecord& r : records) {
    char line[160];
    const std::string before = r.previousMs < 0 ? "" : msText(r.previousMs);
    std::snprintf(line, sizeof line, "\nNeuer Rekord auf Bahn %c, %s: %s %s (%s%s)", trackDigit, LANE_NAME[r.lane],
                  r.tenLaps ? "10 Runden in" : "beste Runde", msText(r.ms).c_str(),
                  r.previousMs < 0 ? "der erste" : "bisher ", before.c_str());
    if (text.empty()) text += '\n';  // a blank line after the races
    text += line;
  }
  return text;
}

void setRaceRecordsKept(bool kept) {
  settings.kept = kept;
  settings.done = false;
}

bool raceRecordsKept() { return settings.kept; }

std::string keepRaceRecords(const std::string& folder, const std::vector<RaceOfTheRun>& races, char trackDigit,
                            uint32_t hash, int32_t rate) {
  // Nothing to keep: the file stays as it is, not even the folder is made.
  if (!holdsAPlayersLap(races, rate)) return "";
  std::string error;
  if (folder.empty()) {
    warn("no folder for the records (neither XDG_DATA_HOME nor HOME is set); they are not kept");
    return "";
  }
  if (!makeFolders(folder, error)) {
    warn(error + "; the records are not kept");
    return "";
  }
  const std::string path = folder + "/records.txt";
  const int lock =
      lockFile(folder + "/records.lock", realTimeWait("TAVO_RECORDS_LOCK_WAIT_MS", RECORDS_LOCK_WAIT_MS), error);
  if (lock < 0) {
    warn(error + "; the records of this run are not kept");
    return "";
  }
  // Holding the lock proves that the temporary files of earlier runs are
  // stale: a run killed while writing left them.
  replacingFileRemoveLeftovers(path.c_str());
  std::vector<TrackRecord> table;
  std::string bytes;
  const FileRead read = readSmallFile(path, RECORDS_MAX_BYTES, bytes, error);
  RecordsText state = RecordsText::Good;
  if (read == FileRead::Read) state = parseRecords(bytes, table);
  if (read == FileRead::TooLarge || read == FileRead::Failed) state = RecordsText::Foreign;
  const char* const asideSuffix = state == RecordsText::Damaged ? ".damaged" : ".foreign";
  std::string aside;
  // What cannot be read (a folder in its place) is moved away first, since
  // nothing can be written over it; a file that could be read stays until
  // the new one is whole, so that a full disk loses none of its records.
  if (read == FileRead::Failed && !setAside(path, asideSuffix, aside)) {
    unlockFile(lock);
    return "";
  }
  const std::vector<NewRecord> news = mergeRaceRecords(table, races, trackDigit, hash, rate);
  if (news.empty() && state == RecordsText::Good) {
    unlockFile(lock);
    return "";
  }
  // Written whole or not at all: a reader finds the old file or the new one.
  ReplacingFile out;
  const bool written = replacingFileOpen(out, path.c_str(), false) && replacingFileWrite(out, formatRecords(table)) &&
                       replacingFileComplete(out);
  if (!written) warn(replacingFileReason(out) + "; the records of this run are not kept");
  // A damaged or foreign file behind a link is set aside where it is, so
  // that the link leads to the new file.
  const bool asideNow = written && state != RecordsText::Good && aside.empty();
  bool saved = written && (!asideNow || setAside(out.target, asideSuffix, aside));
  if (saved && !replacingFileCommit(out)) {
    warn(replacingFileReason(out) + "; the records of this run are not kept");
    // The file set aside for it goes back to its place.
    if (asideNow && std::rename(aside.c_str(), out.target.c_str()) == 0) aside.clear();
    saved = false;
  }
  replacingFileAbandon(out);
  unlockFile(lock);
  if (!aside.empty())
    warn(std::string(state == RecordsText::Damaged ? "the records file was damaged; its readable records are kept"
                                                   : "the records file was not one of tavo's") +
         ", the file itself is now " + aside);
  if (!saved) return "";
  return newRecordsText(news, trackDigit);
}

std::string raceRecordsNotice() {
  if (!settings.kept || settings.done) return "";
  // Set before the attempt, so a failed one is not repeated by a second call.
  settings.done = true;
  return keepRaceRecords(userDataFolder(), racesForRecords(), raceResultsTrackDigit(), trackHash(raceResultsSection()),
                         raceResultsRate());
}
