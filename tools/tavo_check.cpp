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

#include "plan/plan_fit.h"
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
// Room for every problem a track can have: one per part and a few more.
constexpr int ALL_PROBLEMS = MAX_PARTS + 8 + PLAN_MODE_COUNT;

int lineOf(const char* section, const char* cursor) {
  int line = 1;
  for (const char* p = section; p < cursor; ++p) line += *p == '\n';
  return line;
}

void printFreeLine(const char* prefix, const char* line) {
  conWrite(prefix);
  char text[128];
  size_t length = 0;
  while (line[length] != '\0' && line[length] != '\n' && length + 1 < sizeof text) ++length;
  std::memcpy(text, line, length);
  text[length] = '\0';
  conWrite(text);
}

void printCutSides(unsigned cut) {
  const char* names[] = {"left", "right", "bottom", "top"};
  const char* separator = "";
  for (int side = 0; side < 4; ++side) {
    if (cut & (1u << side)) {
      conPrintf("%s%s", separator, names[side]);
      separator = ", ";
    }
  }
}

void printProblem(const TrackProblem& problem) {
  conWrite("\n  problem: ");
  switch (problem.kind) {
    case PROBLEM_NO_END_RECORD:
      conWrite("no 'E' record among the first 40 records; the settings were read from what follows");
      break;
    case PROBLEM_START_PART_MISSING:
      conPrintf("start part %d: no part carries this number (no start line, laps never counted)", problem.partNumber);
      break;
    case PROBLEM_START_LINE_OFF_STRAIGHT:
      conPrintf("part %d: the counting point %d mm is not inside the part's straight of %d mm", problem.partNumber,
                track.startLineOffset, track.parts[track.startPartIndex].straightLength);
      break;
    case PROBLEM_CLASS_ZERO:
      conPrintf("part %d: class 0 gives lane radii of 21 and -57 mm, which no car can drive; use class 1 to 4",
                problem.partNumber);
      break;
    case PROBLEM_COVER_PART_MISSING:
      conPrintf("cover edge %d names part %d, which no part carries", problem.detail, problem.partNumber);
      break;
    case PROBLEM_DOES_NOT_FIT:
      conPrintf("the plate or its 1 m marks leave the plan in %s at the ", PLAN_MODES[problem.detail].name);
      printCutSides(problem.cutSides);
      break;
    case PROBLEM_DOES_NOT_CLOSE: {
      ClosingGap gap = closingGap();
      conPrintf("part %d does not end on the start of part 1 (%.1f mm, %d degrees off)", problem.partNumber,
                gap.distanceMm, gap.headingDeg);
      break;
    }
  }
}

// volatile: it survives the jump back from a failure.
volatile int checkPhase = 0;  // 0 reading, 1 laying out, 2 done

// Returns the number of problems found in one track section.
int checkTrack(const char* key, const char* section) {
  conPrintf("\n%s", key);
  printFreeLine("  ", skipLine(section));
  printFreeLine("\n  ", skipLine(skipLine(section)));
  conWrite("\n  reading ");
  resetTrack();
  checkPhase = 0;
  // The reader and the geometry end the program on a faulty track; the seam
  // brings the checker back here so that the next track is checked.
  const CaughtEnd end = runCatchingProgramEnd([section] {
    readTrackSection(section);
    checkPhase = 1;
    layOutTrack();
    checkPhase = 2;
  });
  if (end.ended) {
    if (checkPhase == 0) {
      conPrintf("\n  problem: the section cannot be read (line %d of the section, key line = 1)",
                lineOf(section, sectionCursor));
    } else {
      conWrite("\n  problem: the track cannot be laid out (see the message above)");
    }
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

  // The track's problems and the plan's fit, in the order of their kinds.
  TrackProblem problems[ALL_PROBLEMS];
  const int trackCount = std::min(findTrackProblems(problems, ALL_PROBLEMS), ALL_PROBLEMS);
  const int fitCount = findPlanFitProblems(problems + trackCount, ALL_PROBLEMS - trackCount);
  int count = trackCount + fitCount;
  std::stable_sort(problems, problems + std::min(count, ALL_PROBLEMS),
                   [](const TrackProblem& a, const TrackProblem& b) { return a.kind < b.kind; });
  for (int i = 0; i < count && i < MAX_REPORTED_PROBLEMS; ++i) printProblem(problems[i]);
  TrackOverlap overlaps[MAX_REPORTED_PROBLEMS];
  int overlapCount = findTrackOverlaps(overlaps, MAX_REPORTED_PROBLEMS);
  for (int i = 0; i < overlapCount && i < MAX_REPORTED_PROBLEMS; ++i) {
    const TrackOverlap& o = overlaps[i];
    if (o.firstPart == o.secondPart) {
      conPrintf("\n  problem: part %d runs into itself near (%ld, %ld)", o.firstPart, static_cast<long>(o.near.x),
                static_cast<long>(o.near.y));
    } else {
      conPrintf(
          "\n  problem: parts %d and %d touch near (%ld, %ld), %ld mm apart, outside a crossing under the cover band",
          o.firstPart, o.secondPart, static_cast<long>(o.near.x), static_cast<long>(o.near.y),
          static_cast<long>(o.distanceMm));
    }
  }
  count += overlapCount;
  if (count == 0) conWrite("\n  ok");
  conWrite("\n");
  return count;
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
  if (argc > 2 || (argc == 2 && (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0))) {
    std::printf(
        "usage: tavo-check [FILE]\n"
        "Reads and lays out the tracks Tr1 to Tr9 of a track database (default: the\n"
        "TAVO.GB1 beside this program) and reports every problem; status 1 if any.\n");
    return argc > 2 ? 2 : 0;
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
    programExit(1);
  }
  std::printf("%s", path);

  int faultyTracks = 0;
  for (int digit = 1; digit <= TRACK_COUNT; ++digit) {
    char key[TRACK_KEY_SIZE];
    trackSectionKey(static_cast<char>('0' + digit), key);
    const char* section = findSection(database, key);
    if (section == nullptr) {
      conPrintf("\n%s\n  problem: no such section (the game says \"%s nicht gefunden\")\n", key, key);
      ++faultyTracks;
      continue;
    }
    if (checkTrack(key, section) != 0) ++faultyTracks;
  }
  if (faultyTracks == 0) {
    conPrintf("\nall %d tracks ok\n", TRACK_COUNT);
  } else {
    conPrintf("\n%d of %d tracks have problems\n", faultyTracks, TRACK_COUNT);
  }
  if (argc == 2) std::printf("\nrace them with:  %s\n", raceCommand(argv[0], path).c_str());
  programExit(faultyTracks == 0 ? 0 : 1);
}
