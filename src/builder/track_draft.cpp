/*
 * Writes a draft as the text of a track section and reads such a section back into a draft. Both
 * written forms come from one routine that builds the lines with LF ends; the file form only adds
 * '@' in front and a CR before each LF. Reading lets the game's reader fill the global track and
 * the section cursor, then copies from there into a fresh draft, which reaches the caller only
 * when the read succeeded. Whatever the global track held before is lost either way.
 */
#include "builder/track_draft.h"

#include <cstdio>
#include <cstring>

#include "support/console.h"
#include "support/exit_seam.h"
#include "support/section_lookup.h"
#include "track/track.h"
#include "track/track_section.h"

namespace {

constexpr int16_t NEW_START_X = 1000;
constexpr int16_t NEW_START_Y = 1000;
constexpr int16_t NEW_START_LINE_OFFSET = 100;

// Cuts the text to size - 1 bytes so that the NUL has room; size must be at least 1.
void copyText(char* to, int size, const char* from, int length) {
  if (length > size - 1) length = size - 1;
  std::memcpy(to, from, static_cast<size_t>(length));
  to[length] = '\0';
}

int lineLength(const char* line) {
  int length = 0;
  while (line[length] != '\0' && line[length] != '\n') ++length;
  return length;
}

// The lines of the section in the loader's form; the file's form adds the
// '@' and a CR before each LF.
std::string sectionLines(const TrackDraft& draft, char digit) {
  std::string text;
  auto line = [&text](const char* s) { text += s, text += '\n'; };
  auto number = [&line](long value) {
    char s[16];
    std::snprintf(s, sizeof s, "%ld", value);
    line(s);
  };
  char key[TRACK_KEY_SIZE];
  trackSectionKey(digit, key);
  // The order of the lines from here on is the section's format: the reader takes them by
  // position, not by name.
  line(key);
  line(draft.name);
  line(draft.description);
  number(0);
  number(draft.startX);
  number(draft.startY);
  number(draft.startHeading);
  for (int i = 0; i < draft.partCount; ++i) {
    const DraftPart& part = draft.parts[i];
    char s[40];
    number(i + 1);
    // Kind 'M' with 350 gives "M350"; kind 'A' that refers to part 3 gives "A3".
    std::snprintf(s, sizeof s, "%c%d", part.kind, part.lengthOrRef);
    line(s);
    // Flag 'N', class 4, turn 'R' and 30 degrees give "N4R30". The class is written as one
    // character, so it has to stay within 0 to 9.
    std::snprintf(s, sizeof s, "%c%c%c%d", part.coverFlag, static_cast<char>('0' + part.radiusClass), part.turn,
                  part.arcAngle);
    line(s);
  }
  number(draft.partCount + 1);
  line("E");
  number(draft.startPart);
  number(draft.startLineOffset);
  for (int edge = 0; edge < 2; ++edge) {
    char s[16];
    std::snprintf(s, sizeof s, "%c%d", draft.coverSide[edge], draft.coverPart[edge]);
    line(s);
  }
  line(draft.closingText);
  return text;
}

// The draft's number of the part that carries number in the read table, 0
// when none of the first count does.
int16_t draftNumberOf(int16_t number, int16_t count) {
  // The index in the read table is the draft's number, whatever number the part carries: with
  // parts numbered 10, 20 and 30, a reference to 20 becomes 2. When a number occurs twice, the
  // first part wins.
  for (int16_t index = 1; index <= count; ++index) {
    if (track.parts[index].number == number) return index;
  }
  return 0;
}

}  // namespace

bool draftsEqual(const TrackDraft& a, const TrackDraft& b) {
  if (std::strcmp(a.name, b.name) != 0 || std::strcmp(a.description, b.description) != 0 ||
      std::strcmp(a.closingText, b.closingText) != 0) {
    return false;
  }
  if (a.startX != b.startX || a.startY != b.startY || a.startHeading != b.startHeading || a.partCount != b.partCount ||
      a.startPart != b.startPart || a.startLineOffset != b.startLineOffset) {
    return false;
  }
  for (int edge = 0; edge < 2; ++edge) {
    if (a.coverSide[edge] != b.coverSide[edge] || a.coverPart[edge] != b.coverPart[edge]) return false;
  }
  // The counts were found equal above, so one bound serves both lists.
  for (int i = 0; i < a.partCount && i < DRAFT_MAX_PARTS; ++i) {
    const DraftPart& p = a.parts[i];
    const DraftPart& q = b.parts[i];
    if (p.kind != q.kind || p.lengthOrRef != q.lengthOrRef || p.coverFlag != q.coverFlag ||
        p.radiusClass != q.radiusClass || p.turn != q.turn || p.arcAngle != q.arcAngle) {
      return false;
    }
  }
  return true;
}

TrackDraft emptyDraft() {
  // Zeroes the rest: empty texts, no parts, heading 0 and no cover edges.
  TrackDraft draft{};
  draft.startX = NEW_START_X;
  draft.startY = NEW_START_Y;
  draft.startPart = 1;
  draft.startLineOffset = NEW_START_LINE_OFFSET;
  draft.coverSide[0] = draft.coverSide[1] = 'R';
  return draft;
}

std::string sectionFileText(const TrackDraft& draft, char digit) {
  const std::string lines = sectionLines(draft, digit);
  std::string text = "@";
  for (char c : lines) {
    if (c == '\n') text += '\r';
    text += c;
  }
  return text;
}

std::string sectionLoadedText(const TrackDraft& draft, char digit) { return sectionLines(draft, digit); }

bool draftFromSection(const char* section, TrackDraft* draft) {
  resetTrack();
  setConsoleQuiet(true);
  const CaughtEnd end = runCatchingProgramEnd([section] { readTrackSection(section); });
  // Comes before the check of end, so that a failed read does not leave the console quiet.
  setConsoleQuiet(false);
  if (end.ended) return false;
  TrackDraft read = emptyDraft();
  // The free lines are taken from the section's own text; this first skip passes over the key
  // line.
  const char* line = skipLine(section);
  copyText(read.name, DRAFT_TEXT_SIZE, line, lineLength(line));
  line = skipLine(line);
  copyText(read.description, DRAFT_TEXT_SIZE, line, lineLength(line));
  read.startX = static_cast<int16_t>(track.parts[1].startX);
  read.startY = static_cast<int16_t>(track.parts[1].startY);
  read.startHeading = track.parts[1].startHeading;
  // Counts the parts before the end record; the table's parts begin at index 1, the draft's at 0.
  int16_t count = 0;
  while (count < DRAFT_MAX_PARTS && track.parts[count + 1].kind != 'E') ++count;
  read.partCount = count;
  for (int16_t i = 0; i < count; ++i) {
    const TrackPart& part = track.parts[i + 1];
    // Any kind but 'M' holds a part number here, which has to follow the new numbering; a length
    // is copied as it is.
    const bool reference = part.kind != 'M';
    read.parts[i] = DraftPart{part.kind,      reference ? draftNumberOf(part.lengthOrRef, count) : part.lengthOrRef,
                              part.coverFlag, part.radiusClass,
                              part.turn,      part.arcAngle};
  }
  read.startPart = draftNumberOf(track.startPartNumber, count);
  read.startLineOffset = track.startLineOffset;
  for (int edge = 0; edge < 2; ++edge) {
    read.coverSide[edge] = track.coverSide[edge];
    read.coverPart[edge] = draftNumberOf(track.coverPartNumber[edge], count);
  }
  // The closing text runs to the section's end; its last line end goes.
  const char* closing = sectionCursor;
  int length = static_cast<int>(std::strlen(closing));
  // Only one LF goes, the one that sectionLines adds, so a closing text that itself ends in an
  // empty line keeps it.
  if (length > 0 && closing[length - 1] == '\n') --length;
  copyText(read.closingText, static_cast<int>(sizeof read.closingText), closing, length);
  *draft = read;
  return true;
}
