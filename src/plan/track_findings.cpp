/*
 * Turns the results of the track checks into finished sentences, with values filled into one table
 * of printf formats. One path explains a reading or layout that stopped, from the recorded phase
 * and section cursor; another gathers the problems and overlaps of a track into the caller's
 * array; a third words the advice on a closing straight. They all write through formatCheckMessage
 * and take line and part numbers from the global track and reading place, so these must still
 * describe the track in question.
 */
#include "plan/track_findings.h"

#include <algorithm>
#include <cstdio>

#include "plan/plan_fit.h"
#include "track/read_place.h"
#include "track/track.h"
#include "track/track_check.h"

// Indexed by CheckMessage, so an entry moved here must move in the enumeration too. The
// conversions fix the number, order and types of the values at the call sites; %ld is why
// coordinates are cast to long there.
const char* const CHECK_MESSAGES[CHECK_MESSAGE_COUNT] = {
    "no such section (the game says \"%s nicht gefunden\")",
    "%d sections carry the key %s: the game races the first, the others are never read",
    "line %d: the header cannot be read (a number, start x, start y, start heading)",
    "line %d, record %d of the part list: the record cannot be read",
    "line %d: the settings after the parts cannot be read (start part, counting point, two cover edges)",
    "line %d: no end record 'E' after part %d: the settings and the closing text were read as parts",
    "line %d, part %d: the track cannot be laid out (the program's message says why)",
    "no 'E' record among the first 40 records; the settings were read from what follows",
    "start part %d: no part carries this number (no start line, laps never counted)",
    "part %d (line %d): the counting point %d mm is not inside the part's straight of %ld mm",
    "part %d (line %d): class 0 gives lane radii of 21 and -57 mm, which no car can drive; use class 1 to 4",
    "cover edge %d names part %d, which no part carries",
    "the plate or its 1 m marks leave the plan in %s at the %s",
    "part %d (line %d) does not end on the start of part 1 (%.1f mm, %d degrees off)",
    "part %d (line %d) runs into itself near (%ld, %ld)",
    ("parts %d (line %d) and %d (line %d) touch near (%ld, %ld), %ld mm apart, outside a crossing under the cover "
     "band"),
    "part %d (line %d): a straight of %d mm instead of %d mm closes the track (gap %.1f mm)",
};

// The format is picked at run time, so the values must be matched to it by hand. Text beyond 199
// characters is cut, and the terminator still fits.
void formatCheckMessage(TrackFinding* finding, int message, ...) {
  va_list values;
  va_start(values, message);
  std::vsnprintf(finding->text, sizeof finding->text, CHECK_MESSAGES[message], values);
  va_end(values);
}

// The phase in which the reading stopped picks the message. Cases that break rather than return
// have a nonzero lastPart and share the missing end record message at the bottom.
bool describeTrackFailure(TrackFinding* finding) {
  const int line = sectionLineAt(readPlace.section, sectionCursor);
  const int16_t lastPart = missingEndAfter();
  switch (readPlace.phase) {
    case READ_NOT_BEGUN:
    case READ_DONE:
    case LAID_OUT:
      // Even a reading that ran to its end is reported if the end record was missing, because
      // later lines were then taken as parts.
      if (readPlace.phase == READ_NOT_BEGUN || lastPart == 0) return false;
      break;
    case READ_HEADER: formatCheckMessage(finding, MSG_READ_HEADER, line); return true;
    case READ_SETTINGS: formatCheckMessage(finding, MSG_READ_SETTINGS, line); return true;
    case READ_PARTS:
      // With a missing end record the unreadable record is only a consequence, so the missing 'E'
      // is told instead.
      if (lastPart == 0) {
        formatCheckMessage(finding, MSG_READ_RECORD, line, readPlace.record);
        return true;
      }
      break;
    case LAYING_OUT:
      if (lastPart == 0) {
        const int16_t index = readPlace.record;
        formatCheckMessage(finding, MSG_CANNOT_LAY_OUT, recordLine(index), track.parts[index].number);
        return true;
      }
      break;
  }
  // The line is that of the record following the last real part: for lastPart 5, the line of
  // record 6 with the number of part 5.
  formatCheckMessage(finding, MSG_NO_END_AFTER, recordLine(static_cast<int16_t>(lastPart + 1)),
                     track.parts[lastPart].number);
  return true;
}

namespace {

// Room for every problem a track can have: one per part and a few more.
constexpr int ALL_PROBLEMS = MAX_PARTS + 8 + PLAN_MODE_COUNT;
constexpr int MAX_OVERLAPS = 16;

// Bits 0 to 3 of cut stand for the names in array order: cut 5 (bits 0 and 2) gives "left,
// bottom".
void cutSidesText(unsigned cut, char* text, int size) {
  const char* names[] = {"left", "right", "bottom", "top"};
  int used = 0;
  text[0] = '\0';
  for (int side = 0; side < 4; ++side) {
    if ((cut & (1u << side)) == 0) continue;
    used += std::snprintf(text + used, static_cast<size_t>(size - used), "%s%s", used == 0 ? "" : ", ", names[side]);
    // snprintf returns the length it wanted, so used can pass size; going on would make size -
    // used negative and, once cast, huge.
    if (used >= size) return;
  }
}

// The meaning of problem.detail depends on the kind: the cover edge's number for a missing cover
// part, an index into PLAN_MODES for a plan that does not fit.
void describeProblem(TrackFinding* finding, const TrackProblem& problem) {
  const int16_t part = problem.partNumber;
  switch (problem.kind) {
    case PROBLEM_NO_END_RECORD: formatCheckMessage(finding, MSG_NO_END_RECORD); break;
    case PROBLEM_START_PART_MISSING: formatCheckMessage(finding, MSG_START_PART_MISSING, part); break;
    case PROBLEM_START_LINE_OFF_STRAIGHT:
      formatCheckMessage(finding, MSG_START_LINE_OFF_STRAIGHT, part, partLine(part), track.startLineOffset,
                         static_cast<long>(track.parts[track.startPartIndex].straightLength));
      break;
    case PROBLEM_CLASS_ZERO: formatCheckMessage(finding, MSG_CLASS_ZERO, part, partLine(part)); break;
    case PROBLEM_COVER_PART_MISSING: formatCheckMessage(finding, MSG_COVER_PART_MISSING, problem.detail, part); break;
    case PROBLEM_DOES_NOT_FIT: {
      char sides[40];
      cutSidesText(problem.cutSides, sides, sizeof sides);
      formatCheckMessage(finding, MSG_DOES_NOT_FIT, PLAN_MODES[problem.detail].name, sides);
      break;
    }
    case PROBLEM_DOES_NOT_CLOSE: {
      const ClosingGap gap = closingGap();
      formatCheckMessage(finding, MSG_DOES_NOT_CLOSE, part, partLine(part), gap.distanceMm, gap.headingDeg);
      break;
    }
  }
}

void describeOverlap(TrackFinding* finding, const TrackOverlap& o) {
  if (o.firstPart == o.secondPart) {
    formatCheckMessage(finding, MSG_RUNS_INTO_ITSELF, o.firstPart, partLine(o.firstPart), static_cast<long>(o.near.x),
                       static_cast<long>(o.near.y));
  } else {
    formatCheckMessage(finding, MSG_PARTS_TOUCH, o.firstPart, partLine(o.firstPart), o.secondPart,
                       partLine(o.secondPart), static_cast<long>(o.near.x), static_cast<long>(o.near.y),
                       static_cast<long>(o.distanceMm));
  }
}

}  // namespace

// The result may exceed capacity, so a caller must not read that many entries without capping it.
int collectTrackFindings(TrackFinding* findings, int capacity) {
  TrackProblem problems[ALL_PROBLEMS];
  // The finder's count is capped at the array's size, so the plan's problems are appended right
  // behind the stored ones.
  const int trackCount = std::min(findTrackProblems(problems, ALL_PROBLEMS), ALL_PROBLEMS);
  const int fitCount = findPlanFitProblems(problems + trackCount, ALL_PROBLEMS - trackCount);
  const int problemCount = std::min(trackCount + fitCount, ALL_PROBLEMS);
  // The order of the problem kinds decides the order of the messages; being stable, the sort keeps
  // problems of one kind as they were found.
  std::stable_sort(problems, problems + problemCount,
                   [](const TrackProblem& a, const TrackProblem& b) { return a.kind < b.kind; });
  int count = 0;
  for (int i = 0; i < problemCount; ++i, ++count) {
    if (count < capacity) describeProblem(&findings[count], problems[i]);
  }
  TrackOverlap overlaps[MAX_OVERLAPS];
  const int overlapCount = findTrackOverlaps(overlaps, MAX_OVERLAPS);
  for (int i = 0; i < overlapCount && i < MAX_OVERLAPS; ++i, ++count) {
    if (count < capacity) describeOverlap(&findings[count], overlaps[i]);
  }
  // Overlaps that had no room are still counted: with 3 problems and 20 overlaps the loops reach
  // 19 and the remaining 4 make 23.
  return count + std::max(0, overlapCount - MAX_OVERLAPS);
}

bool describeClosingStraight(TrackFinding* finding) {
  const ClosingStraight fix = findClosingStraight();
  // Part number 0 means that there is no advice to give; finding is then left untouched.
  if (fix.partNumber == 0) return false;
  formatCheckMessage(finding, MSG_CLOSING_STRAIGHT, fix.partNumber, partLine(fix.partNumber), fix.lengthMm,
                     fix.oldLengthMm, fix.gapMm);
  return true;
}
