// Drafts built edit by edit, each with the figures the checker gives it:
// the cases of the builder's edit tests and of tavo-check's agreement,
// and the small draft its saving tests save.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "builder/track_draft.h"
#include "builder/track_edit.h"

DraftPart straight(int16_t length, int16_t radiusClass, char turn, int16_t angle, char cover = 'N');
DraftPart approach(char kind, int16_t reference, int16_t radiusClass, char turn, int16_t angle);
extern const DraftPart OVAL_HALF;
extern const std::vector<Edit> RECTANGLE;

// The draft with its settings changed: cover edges on a part, a start point.
TrackDraft coverOnPart(int16_t part);
TrackDraft startingAt(int16_t x, int16_t y);

// One straight named "Neu": the draft the saving tests save.
TrackDraft smallDraft();

EditState applyAll(const std::vector<Edit>& edits);
std::vector<Edit> with(std::vector<Edit> edits, std::initializer_list<Edit> more);

struct EditCase {
  const char* what;
  std::vector<Edit> edits;
  int16_t cursor;
  std::string figures;
};

const std::vector<EditCase>& editCases();
