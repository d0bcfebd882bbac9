// Edits of a draft, each kind of part and each kind of edit, measured with
// the checker's own figures: the part count, the total length, the plate,
// the closing gap and every problem, named with its part (tavo-check on
// the saved drafts: track_edit_check_test.cpp).
#include "builder/track_edit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "builder/draft_figures.h"
#include "builder/track_draft.h"
#include "edit_cases.h"

namespace {

// The figures as one text, in the words and the order of tavo-check.
std::string figuresText(const DraftFigures& f) {
  if (!f.laidOut) return std::string("failure: ") + f.failure.text + "\n";
  char line[200];
  std::snprintf(line, sizeof line, "%d parts, %ld mm; plate %ld x %ld mm; closing gap %.1f mm, %d degrees\n",
                f.partCount, static_cast<long>(f.totalLengthMm), static_cast<long>(f.plateWidthMm),
                static_cast<long>(f.plateHeightMm), f.gap.distanceMm, f.gap.headingDeg);
  std::string text = line;
  for (int i = 0; i < f.findingCount && i < FIGURE_FINDINGS; ++i)
    text += std::string("problem: ") + f.findings[i].text + "\n";
  if (f.advised) text += std::string("advice: ") + f.advice.text + "\n";
  return text;
}

TEST(TrackEdit, EachEditGivesTheCheckersFigures) {
  for (const EditCase& c : editCases()) {
    const EditState state = applyAll(c.edits);
    EXPECT_EQ(state.cursor, c.cursor) << c.what;
    EXPECT_EQ(figuresText(measureDraft(state.draft, '1')), c.figures) << c.what;
  }
}

TEST(TrackEdit, ReferencesFollowTheirParts) {
  EditState state = applyAll(with(RECTANGLE, {settingsEdit(coverOnPart(3))}));
  TrackDraft settings = state.draft;
  settings.startPart = 4;
  state = applyEdit(state, settingsEdit(settings));
  state = applyEdit(applyEdit(state, cursorEdit(-9)), addEdit(OVAL_HALF));
  EXPECT_EQ(state.draft.parts[4].lengthOrRef, 2);  // A1 became A2
  EXPECT_EQ(state.draft.startPart, 5);
  EXPECT_EQ(state.draft.coverPart[0], 4);
  // Part 2, the old part 1, deleted: the reference moves to the part before.
  state = applyEdit(applyEdit(state, cursorEdit(1)), deleteEdit());
  EXPECT_EQ(state.draft.parts[3].lengthOrRef, 1);
  EXPECT_EQ(state.draft.startPart, 4);
  EXPECT_EQ(state.draft.coverPart[1], 3);
  EXPECT_EQ(state.cursor, 1);
}

TEST(TrackEdit, EditsThatCannotBeMadeLeaveTheStateAsItWas) {
  EditState empty = startEditing(emptyDraft());
  for (const Edit& edit : {deleteEdit(), changeEdit(OVAL_HALF), undoEdit(), redoEdit()}) {
    const EditState after = applyEdit(empty, edit);
    EXPECT_EQ(after.draft.partCount, 0);
    EXPECT_EQ(after.undo.count, 0);
    EXPECT_EQ(after.redo.count, 0);
  }
  EditState full = empty;
  for (int i = 0; i < DRAFT_MAX_PARTS; ++i) full = applyEdit(full, addEdit(OVAL_HALF));
  EXPECT_EQ(full.draft.partCount, DRAFT_MAX_PARTS);
  EXPECT_EQ(applyEdit(full, addEdit(OVAL_HALF)).draft.partCount, DRAFT_MAX_PARTS);
  // Only the last edits can be undone; the oldest fall off.
  for (int i = 0; i < DRAFT_MAX_PARTS; ++i) full = applyEdit(full, undoEdit());
  EXPECT_EQ(full.draft.partCount, DRAFT_MAX_PARTS - UNDO_DEPTH);
}

}  // namespace
