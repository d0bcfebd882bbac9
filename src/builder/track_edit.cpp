#include "builder/track_edit.h"

#include <cstring>

namespace {

// The number a reference holds after part at was added (grow) or deleted;
// count is the number of parts before the edit. A reference to no part (0,
// or a number beyond the list, as the start part of a new track) stays.
int16_t shiftedReference(int16_t number, int16_t at, bool added, int16_t count) {
  if (number <= 0 || number > count) return number;
  if (added) return number > at ? static_cast<int16_t>(number + 1) : number;
  if (number > at) return static_cast<int16_t>(number - 1);
  if (number == at) return at > 1 ? static_cast<int16_t>(at - 1) : static_cast<int16_t>(1);
  return number;
}

// Before the part list changes: the references of its parts and settings.
void shiftReferences(TrackDraft* draft, int16_t at, bool added) {
  const int16_t count = draft->partCount;
  for (int i = 0; i < count; ++i) {
    DraftPart& part = draft->parts[i];
    if (part.kind != 'M') part.lengthOrRef = shiftedReference(part.lengthOrRef, at, added, count);
  }
  draft->startPart = shiftedReference(draft->startPart, at, added, count);
  for (int edge = 0; edge < 2; ++edge) {
    if (!added && draft->coverPart[edge] == at) {
      draft->coverPart[edge] = 0;
    } else {
      draft->coverPart[edge] = shiftedReference(draft->coverPart[edge], at, added, count);
    }
  }
}

// The draft and cursor of state on top of history; the oldest falls off
// when it is full.
void push(EditHistory* history, const EditState& state) {
  if (history->count == UNDO_DEPTH) {
    std::memmove(history->drafts, history->drafts + 1, sizeof history->drafts[0] * (UNDO_DEPTH - 1));
    std::memmove(history->cursors, history->cursors + 1, sizeof history->cursors[0] * (UNDO_DEPTH - 1));
    --history->count;
  }
  history->drafts[history->count] = state.draft;
  history->cursors[history->count] = state.cursor;
  ++history->count;
}

// The state before an edit can be undone; a new edit forgets what could be
// redone.
void remember(EditState* next, const EditState& before) {
  push(&next->undo, before);
  next->redo.count = 0;
}

// Undo and redo: the present goes onto one history, the top of the other
// becomes the present.
EditState stepBack(const EditState& state, bool undo) {
  const EditHistory& from = undo ? state.undo : state.redo;
  if (from.count == 0) return state;
  EditState next = state;
  push(undo ? &next.redo : &next.undo, state);
  EditHistory& taken = undo ? next.undo : next.redo;
  --taken.count;
  next.draft = from.drafts[taken.count];
  next.cursor = from.cursors[taken.count];
  return next;
}

int16_t clampedCursor(int cursor, int16_t partCount) {
  if (cursor > partCount) cursor = partCount;
  if (cursor < 0) cursor = 0;
  return static_cast<int16_t>(cursor);
}

}  // namespace

EditState startEditing(const TrackDraft& draft) {
  EditState state{};
  state.draft = draft;
  state.cursor = clampedCursor(draft.partCount, draft.partCount);
  return state;
}

EditState applyEdit(const EditState& state, const Edit& edit) {
  EditState next = state;
  TrackDraft& draft = next.draft;
  switch (edit.kind) {
    case EDIT_ADD: {
      if (draft.partCount >= DRAFT_MAX_PARTS) return state;
      remember(&next, state);
      const int16_t at = state.cursor;  // the new part becomes part at + 1
      shiftReferences(&draft, at, true);
      std::memmove(draft.parts + at + 1, draft.parts + at, sizeof draft.parts[0] * (draft.partCount - at));
      draft.parts[at] = edit.part;
      ++draft.partCount;
      next.cursor = static_cast<int16_t>(at + 1);
      return next;
    }
    case EDIT_CHANGE:
      if (state.cursor == 0) return state;
      remember(&next, state);
      draft.parts[state.cursor - 1] = edit.part;
      return next;
    case EDIT_DELETE: {
      if (state.cursor == 0) return state;
      remember(&next, state);
      const int16_t at = state.cursor;
      shiftReferences(&draft, at, false);
      std::memmove(draft.parts + at - 1, draft.parts + at, sizeof draft.parts[0] * (draft.partCount - at));
      --draft.partCount;
      next.cursor = clampedCursor(at - 1, draft.partCount);
      return next;
    }
    case EDIT_CURSOR: next.cursor = clampedCursor(state.cursor + edit.step, draft.partCount); return next;
    case EDIT_SETTINGS: {
      remember(&next, state);
      const int16_t partCount = draft.partCount;
      DraftPart parts[DRAFT_MAX_PARTS];
      std::memcpy(parts, draft.parts, sizeof parts);
      draft = edit.settings;
      draft.partCount = partCount;
      std::memcpy(draft.parts, parts, sizeof parts);
      return next;
    }
    case EDIT_UNDO: return stepBack(state, true);
    case EDIT_REDO: return stepBack(state, false);
  }
  return state;
}

Edit addEdit(const DraftPart& part) { return Edit{EDIT_ADD, part, 0, {}}; }
Edit changeEdit(const DraftPart& part) { return Edit{EDIT_CHANGE, part, 0, {}}; }
Edit deleteEdit() { return Edit{EDIT_DELETE, {}, 0, {}}; }
Edit cursorEdit(int16_t step) { return Edit{EDIT_CURSOR, {}, step, {}}; }
Edit settingsEdit(const TrackDraft& settings) { return Edit{EDIT_SETTINGS, {}, 0, settings}; }
Edit undoEdit() { return Edit{EDIT_UNDO, {}, 0, {}}; }
Edit redoEdit() { return Edit{EDIT_REDO, {}, 0, {}}; }
