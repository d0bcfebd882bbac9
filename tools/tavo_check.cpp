// tavo-check [FILE]: reads every track section Tr1 to Tr9 of a track
// database with the game's own reader and geometry, and reports for each its
// name, size, closing gap and every problem found. Exit status 0 when all
// tracks are sound, 1 otherwise. Without FILE it checks the TAVO.GB1 that
// the game loads (beside the executable, or the installed one); with FILE
// the report ends with the command that races its tracks.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "plan/track_findings.h"
#include "platform/platform_doors.h"
#include "support/console.h"
#include "support/exit_seam.h"
#include "support/key_input.h"
#include "support/program_exit.h"
#include "support/program_path.h"
#include "support/section_lookup.h"
#include "support/text_database.h"
#include "track/section_reader.h"
#include "track/track.h"
#include "track/track_check.h"
#include "track/track_geometry.h"
#include "track/track_section.h"

namespace {

constexpr int TRACK_COUNT = 9;
constexpr int MAX_REPORTED_PROBLEMS = 16;

void printFreeLine(const char* prefix, const char* line) {
  conWrite(prefix);
  char text[128];
  size_t length = 0;
  while (line[length] != '\0' && line[length] != '\n' && length + 1 < sizeof text) ++length;
  std::memcpy(text, line, length);
  text[length] = '\0';
  conWriteOutside(text);
}

void printProblem(const TrackFinding& finding) { conPrintf("\n  problem: %s", finding.text); }

// Returns the number of problems found in one track section.
int checkTrack(const char* key, const char* section, int sameKey) {
  conPrintf("\n%s", key);
  printFreeLine("  ", skipLine(section));
  printFreeLine("\n  ", skipLine(skipLine(section)));
  TrackFinding finding;
  if (sameKey > 1) {
    formatCheckMessage(&finding, MSG_SECTION_TWICE, sameKey, key);
    printProblem(finding);
  }
  conWrite("\n  reading ");
  resetTrack();
  // The reader and the geometry end the program on a faulty track; the seam
  // brings the checker back here so that the next track is checked.
  const CaughtEnd end = runCatchingProgramEnd([section] {
    readTrackSection(section);
    layOutTrack();
  });
  if (end.ended) {
    if (describeTrackFailure(&finding)) printProblem(finding);
    conWrite("\n");
    return 1;
  }

  ClosingGap gap = closingGap();
  // Widened before the arithmetic: an absurd track's bounds may span more than 32 bits.
  conPrintf("\n  %d parts, %ld mm (about %ld m)", partCount(), static_cast<long>(track.totalLength),
            (static_cast<long>(track.totalLength) + 500) / 1000);
  conPrintf("\n  plate %ld x %ld mm, x %ld..%ld, y %ld..%ld",
            static_cast<long>(track.plateMaxX) - static_cast<long>(track.plateMinX),
            static_cast<long>(track.plateMaxY) - static_cast<long>(track.plateMinY), static_cast<long>(track.plateMinX),
            static_cast<long>(track.plateMaxX), static_cast<long>(track.plateMinY), static_cast<long>(track.plateMaxY));
  conPrintf("\n  closing gap %.1f mm (x %+ld, y %+ld), %d degrees", gap.distanceMm, static_cast<long>(gap.dxMm),
            static_cast<long>(gap.dyMm), gap.headingDeg);

  TrackFinding findings[MAX_REPORTED_PROBLEMS];
  const int count = collectTrackFindings(findings, MAX_REPORTED_PROBLEMS);
  for (int i = 0; i < count && i < MAX_REPORTED_PROBLEMS; ++i) printProblem(findings[i]);
  if (describeClosingStraight(&finding)) conPrintf("\n  advice: %s", finding.text);
  if (count == 0 && sameKey <= 1) conWrite("\n  ok");
  conWrite("\n");
  return count + (sameKey > 1 ? 1 : 0);
}

// A word as the shell reads it back: as it is when it holds only safe
// characters, otherwise in single quotes.
std::string shellWord(const std::string& word) {
  bool plain = !word.empty();
  for (char c : word)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || std::strchr("/._-+,:=@%", c) != nullptr)) plain = false;
  if (plain) return word;
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The game beside this tool when the tool was started by its path (a build
// folder, an install's bin), otherwise the one the shell finds.
std::string raceCommand(const char* self, const char* file) {
  std::string game = "tavo";
  const char* directory = programDirectory(self != nullptr ? self : "");
  if (directory[0] != '\0') game = std::string(directory) + "tavo";
  return shellWord(game) + " --database " + shellWord(file);
}

}  // namespace

int main(int argc, char** argv) {
  installPlatformDoors();
  if (argc > 2 || (argc == 2 && (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0))) {
    std::printf(
        "usage: tavo-check [FILE]\n"
        "Reads and lays out the tracks Tr1 to Tr9 of a track database (default: the\n"
        "TAVO.GB1 beside this program) and reports every problem; status 1 if any.\n");
    return argc > 2 ? EXIT_STATUS_USAGE : 0;
  }
  const char* path = argc == 2 ? argv[1] : shippedFilePath(DATABASE_FILE_NAME, argc, argv);
  // The tool never asks for keys: an error report of the loader must not
  // wait for the key E.
  keyQueueClose();

  static TextDatabase database = nullptr;
  const CaughtEnd load = runCatchingProgramEnd([path] { database = loadTextDatabase(path, DATABASE_SECTION_LIMIT); });
  if (load.ended) {
    // The path is the system's text, not code page 437.
    std::printf("\n%s: cannot be loaded as a track database\n", path);
    programExit(EXIT_STATUS_FAILURE);
  }
  std::printf("%s", path);

  int faultyTracks = 0;
  for (int digit = 1; digit <= TRACK_COUNT; ++digit) {
    char key[TRACK_KEY_SIZE];
    trackSectionKey(static_cast<char>('0' + digit), key);
    const char* section = findSection(database, key);
    if (section == nullptr) {
      TrackFinding finding;
      formatCheckMessage(&finding, MSG_NO_SECTION, key);
      conPrintf("\n%s\n  problem: %s\n", key, finding.text);
      ++faultyTracks;
      continue;
    }
    if (checkTrack(key, section, countSections(database, key)) != 0) ++faultyTracks;
  }
  if (faultyTracks == 0) {
    conPrintf("\nall %d tracks ok\n", TRACK_COUNT);
  } else {
    conPrintf("\n%d of %d tracks have problems\n", faultyTracks, TRACK_COUNT);
  }
  // Only sound tracks are worth the command: a faulty one races wrongly or not at all.
  if (argc == 2 && faultyTracks == 0) std::printf("\nrace them with:  %s\n", raceCommand(argv[0], path).c_str());
  programExit(faultyTracks == 0 ? 0 : 1);
}
