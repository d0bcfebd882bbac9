// Editing a draft: the part list, the cursor and the undo and redo stacks
// in one state, and every edit a plain function from a state and an edit to
// the next state. The cursor stands on a part (1 to partCount), or on 0
// when the track has no parts yet; a part is added after the cursor.
#pragma once

#include <cstdint>

#include "builder/track_draft.h"

constexpr int UNDO_DEPTH = 16;

// Drafts with their cursors, oldest first.
struct EditHistory {
  TrackDraft drafts[UNDO_DEPTH];
  int16_t cursors[UNDO_DEPTH];
  int16_t count;
};

struct EditState {
  TrackDraft draft;
  int16_t cursor;
  EditHistory undo;  // the drafts before the last edits
  EditHistory redo;  // the drafts the last undos left
};

enum EditKind {
  EDIT_ADD,       // part after the cursor; the cursor moves onto it
  EDIT_CHANGE,    // the part under the cursor becomes part
  EDIT_DELETE,    // the part under the cursor; the cursor moves to the one before
  EDIT_CURSOR,    // the cursor moves by step, kept inside the part list
  EDIT_SETTINGS,  // start pose, start part, counting point, cover edges, texts from settings
  EDIT_UNDO,
  EDIT_REDO,
};

struct Edit {
  EditKind kind;
  DraftPart part;       // EDIT_ADD, EDIT_CHANGE
  int16_t step;         // EDIT_CURSOR
  TrackDraft settings;  // EDIT_SETTINGS: everything but the parts is taken
};

EditState startEditing(const TrackDraft& draft);

// Adding, changing and deleting keep the references (kinds A, < and >, the
// start part, the cover parts) on the parts they named: numbers after an
// added part grow by one, numbers after a deleted part shrink by one, and a
// reference to the deleted part moves to the part before it (a cover edge
// on it is dropped). An edit that cannot be made (a 40th part, a delete on
// an empty list, an undo with nothing to undo) gives the state unchanged.
EditState applyEdit(const EditState& state, const Edit& edit);

// Shorthands for the edits.
Edit addEdit(const DraftPart& part);
Edit changeEdit(const DraftPart& part);
Edit deleteEdit();
Edit cursorEdit(int16_t step);
Edit settingsEdit(const TrackDraft& settings);
Edit undoEdit();
Edit redoEdit();
