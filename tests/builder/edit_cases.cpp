/*
 * Supplies the builder's tests with drafts made from short edit lists and with the figures
 * expected of them. Small helpers make parts and settings, applyAll runs a list of edits on an
 * empty draft, and each entry of the case table pairs such a list with the cursor and the report
 * it should end in. The shared parts are set up at program start, the table on its first use, so
 * it can copy them. The draft for saving is filled in directly, without edits.
 */
#include "edit_cases.h"

#include <cstring>

// DraftPart takes the cover flag third; here it comes last so that the header can default it to
// 'N'. For kind 'M' the second field is a length in mm, so straight(2000, 4, 'L', 180) reads M2000
// N4L180.
DraftPart straight(int16_t length, int16_t radiusClass, char turn, int16_t angle, char cover) {
  return DraftPart{'M', length, cover, radiusClass, turn, angle};
}
// The second field is a part number here, not a length: the layout works out the straight from the
// part referred to. Closing RECTANGLE with approach('A', 1, 4, 'L', 90) gives a straight of about
// 1000 mm.
DraftPart approach(char kind, int16_t reference, int16_t radiusClass, char turn, int16_t angle) {
  return DraftPart{kind, reference, 'N', radiusClass, turn, angle};
}

// A straight of 2000 mm and a half circle of radius 610 mm (about 1916 mm) make the 3916 mm
// expected below. It ends 2000 mm along and 1220 mm across from its start, facing back, so a
// second one returns to the start within 2 mm.
const DraftPart OVAL_HALF = straight(2000, 4, 'L', 180);

// Puts both cover edges on the same part without checking that it exists: with two parts,
// coverOnPart(5) brings one finding for each edge. The draft has no parts of its own; settingsEdit
// takes its settings and keeps the parts already laid.
TrackDraft coverOnPart(int16_t part) {
  TrackDraft settings = emptyDraft();
  settings.coverSide[0] = 'L';
  settings.coverSide[1] = 'R';
  settings.coverPart[0] = settings.coverPart[1] = part;
  return settings;
}

// The clockwise oval needs this: a right half circle of class 4 runs 1220 mm towards smaller y,
// which from the default 1000 would reach -220, but from 3000 reaches 1780.
TrackDraft startingAt(int16_t x, int16_t y) {
  TrackDraft settings = emptyDraft();
  settings.startX = x;
  settings.startY = y;
  return settings;
}

EditState applyAll(const std::vector<Edit>& edits) {
  EditState state = startEditing(emptyDraft());
  // Each result goes into the next step, because undo and redo depend on what earlier edits left
  // in the state. An empty list returns the starting state, with the cursor at 0.
  for (const Edit& edit : edits) state = applyEdit(state, edit);
  return state;
}

// Four left turns of 90 degrees bring the heading round to its start. The closing approach must
// stay the last edit, since the case for kind '<' drops the last entry and puts its own there.
const std::vector<Edit> RECTANGLE = {addEdit(straight(2000, 4, 'L', 90)), addEdit(straight(1000, 4, 'L', 90)),
                                     addEdit(straight(2000, 4, 'L', 90)), addEdit(approach('A', 1, 4, 'L', 90))};

// The list is taken by value, so RECTANGLE itself stays as it is for the other cases.
std::vector<Edit> with(std::vector<Edit> edits, std::initializer_list<Edit> more) {
  edits.insert(edits.end(), more);
  return edits;
}

const std::vector<EditCase>& editCases() {
  // Kept until the program ends, so the returned reference stays valid. The first call must come
  // after this file's constants are set up, because the entries copy them.
  static const std::vector<EditCase> cases = {
      {"a new draft has no parts: part 1's start is the end",
       {},
       0,
       "0 parts, 0 mm; plate 0 x 0 mm; closing gap 0.0 mm, 0 degrees\n"
       "problem: start part 1: no part carries this number (no start line, laps never counted)\n"},
      {"one half of the oval",
       {addEdit(OVAL_HALF)},
       1,
       "1 parts, 3916 mm; plate 2758 x 1516 mm; closing gap 2342.7 mm, 180 degrees\n"
       "problem: part 1 (line 8) does not end on the start of part 1 (2342.7 mm, 180 degrees off)\n"},
      {"the oval",
       {addEdit(OVAL_HALF), addEdit(OVAL_HALF)},
       2,
       "2 parts, 7832 mm; plate 3517 x 1516 mm; closing gap 2.0 mm, 0 degrees\n"},
      {"a straight changed opens the oval by its difference",
       {addEdit(OVAL_HALF), addEdit(OVAL_HALF), changeEdit(straight(1801, 4, 'L', 180))},
       2,
       "2 parts, 7633 mm; plate 3317 x 1516 mm; closing gap 199.0 mm, 0 degrees\n"
       "problem: part 2 (line 11) does not end on the start of part 1 (199.0 mm, 0 degrees off)\n"
       "advice: part 1 (line 8): a straight of 1803 mm instead of 2000 mm closes the track (gap 0.0 mm)\n"},
      {"a third part deleted again",
       {addEdit(OVAL_HALF), addEdit(OVAL_HALF), addEdit(straight(500, 4, 'L', 0)), deleteEdit()},
       2,
       "2 parts, 7832 mm; plate 3517 x 1516 mm; closing gap 2.0 mm, 0 degrees\n"},
      {"the delete undone",
       {addEdit(OVAL_HALF), addEdit(OVAL_HALF), addEdit(straight(500, 4, 'L', 0)), deleteEdit(), undoEdit()},
       3,
       // The third part runs on over part 1's straight.
       "3 parts, 8332 mm; plate 3517 x 1517 mm; closing gap 498.0 mm, 0 degrees\n"
       "problem: part 3 (line 14) does not end on the start of part 1 (498.0 mm, 0 degrees off)\n"
       "problem: parts 1 (line 8) and 2 (line 11) touch near (987, 1000), 25 mm apart, outside a crossing under the "
       "cover band\n"
       "problem: parts 1 (line 8) and 3 (line 14) touch near (999, 1000), 2 mm apart, outside a crossing under the "
       "cover band\n"
       "advice: part 1 (line 8): a straight of 1503 mm instead of 2000 mm closes the track (gap 1.0 mm)\n"},
      {"the undo redone",
       {addEdit(OVAL_HALF), addEdit(OVAL_HALF), addEdit(straight(500, 4, 'L', 0)), deleteEdit(), undoEdit(),
        redoEdit()},
       2,
       "2 parts, 7832 mm; plate 3517 x 1516 mm; closing gap 2.0 mm, 0 degrees\n"},
      {"two undos and a new edit: nothing left to redo",
       {addEdit(OVAL_HALF), addEdit(OVAL_HALF), undoEdit(), undoEdit(), addEdit(OVAL_HALF), redoEdit()},
       1,
       "1 parts, 3916 mm; plate 2758 x 1516 mm; closing gap 2342.7 mm, 180 degrees\n"
       "problem: part 1 (line 8) does not end on the start of part 1 (2342.7 mm, 180 degrees off)\n"},
      // Kind A lands on part 1's line; the cuts to whole millimetres leave
      // 3.2 mm along it, which one straight makes up.
      {"kind A brings a rectangle onto part 1's line", RECTANGLE, 4,
       "4 parts, 9832 mm; plate 3518 x 2517 mm; closing gap 3.2 mm, 0 degrees\n"
       "problem: part 4 (line 17) does not end on the start of part 1 (3.2 mm, 0 degrees off)\n"
       "advice: part 1 (line 8): a straight of 2003 mm instead of 2000 mm closes the track (gap 0.0 mm)\n"},
      {"a part added before part 1 moves the references along",
       with(RECTANGLE, {cursorEdit(-9), addEdit(straight(500, 4, 'L', 0))}), 1,
       // A2 still aims at the old part 1: the rectangle ends on the new part 1.
       "5 parts, 10332 mm; plate 3517 x 2517 mm; closing gap 499.0 mm, 0 degrees\n"
       "problem: part 5 (line 20) does not end on the start of part 1 (499.0 mm, 0 degrees off)\n"
       "problem: parts 1 (line 8) and 5 (line 20) touch near (1475, 999), 1 mm apart, outside a crossing under the "
       "cover band\n"
       "problem: parts 2 (line 11) and 5 (line 20) touch near (1487, 999), 25 mm apart, outside a crossing under the "
       "cover band\n"
       "advice: part 1 (line 8): a straight of 3 mm instead of 500 mm closes the track (gap 1.0 mm)\n"},
      {"kind < aims one roadway width nearer: a step across the straight",
       with(std::vector<Edit>(RECTANGLE.begin(), RECTANGLE.end() - 1), {addEdit(approach('<', 1, 4, 'L', 90))}), 4,
       "4 parts, 9675 mm; plate 3518 x 2516 mm; closing gap 156.0 mm, 0 degrees\n"
       "problem: part 4 (line 17) does not end on the start of part 1 (156.0 mm, 0 degrees off)\n"},
      {"kind > cannot aim with a half circle",
       {addEdit(OVAL_HALF), addEdit(approach('>', 1, 4, 'L', 180))},
       2,
       "failure: line 11, part 2: the track cannot be laid out (the program's message says why)\n"},
      {"a reference to a later part",
       {addEdit(approach('A', 2, 4, 'L', 90)), addEdit(OVAL_HALF)},
       2,
       "failure: line 8, part 1: the track cannot be laid out (the program's message says why)\n"},
      {"class 0 is named with its part",
       {addEdit(OVAL_HALF), addEdit(straight(2000, 0, 'L', 0)), addEdit(straight(0, 4, 'L', 180))},
       3,
       "3 parts, 7832 mm; plate 3517 x 1516 mm; closing gap 2.0 mm, 0 degrees\n"
       "problem: part 2 (line 11): class 0 gives lane radii of 21 and -57 mm, which no car can drive; use class 1 "
       "to 4\n"},
      {"a right curve and a covered part: the oval run clockwise from higher up",
       {settingsEdit(startingAt(1000, 3000)), addEdit(straight(2000, 4, 'R', 180, 'J')),
        addEdit(straight(2000, 4, 'R', 180))},
       2,
       "2 parts, 7832 mm; plate 3517 x 1517 mm; closing gap 2.2 mm, 0 degrees\n"},
      {"cover edges on a part that is not there",
       {addEdit(OVAL_HALF), addEdit(OVAL_HALF), settingsEdit(coverOnPart(5))},
       2,
       "2 parts, 7832 mm; plate 3517 x 1516 mm; closing gap 2.0 mm, 0 degrees\n"
       "problem: cover edge 0 names part 5, which no part carries\n"
       "problem: cover edge 1 names part 5, which no part carries\n"},
      {"the cover part deleted: its edges go",
       {addEdit(OVAL_HALF), addEdit(OVAL_HALF), settingsEdit(coverOnPart(2)), deleteEdit(), addEdit(OVAL_HALF)},
       2,
       "2 parts, 7832 mm; plate 3517 x 1516 mm; closing gap 2.0 mm, 0 degrees\n"},
      {"the cursor stays inside the list",
       {addEdit(OVAL_HALF), addEdit(OVAL_HALF), cursorEdit(5), cursorEdit(-1)},
       1,
       "2 parts, 7832 mm; plate 3517 x 1516 mm; closing gap 2.0 mm, 0 degrees\n"},
  };
  return cases;
}

TrackDraft smallDraft() {
  TrackDraft draft = emptyDraft();
  std::strcpy(draft.name, "Neu");
  // The count must match the entries filled in: part 1 is parts[0].
  draft.partCount = 1;
  draft.parts[0] = DraftPart{'M', 500, 'N', 1, 'L', 0};
  return draft;
}
