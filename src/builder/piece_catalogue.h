// Piece mode: the fixed pieces of a 1:32 track system, read from a small
// text file, and a draft planned with them. A part's straight must be a sum
// of straight pieces and its arc a sum of curve pieces of its class; the
// steps of the builder's keys go from one such sum to the next, and the
// list of pieces says what the layout needs.
#pragma once

#include <cstdint>
#include <string>

#include "builder/field_steps.h"
#include "builder/track_draft.h"

constexpr int MAX_PIECE_KINDS = 24;
constexpr int16_t PIECE_LENGTH_MAX = 9999;  // the longest straight a part takes, mm
constexpr int16_t PIECE_ANGLE_MAX = 360;

struct Piece {
  int16_t radiusClass;  // 0: a straight; 1 to 4: a curve of that class
  int16_t size;         // a straight's length in mm, a curve's angle in degrees
};

struct PieceCatalogue {
  Piece pieces[MAX_PIECE_KINDS];
  int count;
};

// Reads a catalogue: one piece a line, "straight LENGTH" or "curve CLASS
// ANGLE"; '#' begins a comment, empty lines are passed over. False with
// "line N: what" in error.
bool parsePieceCatalogue(const std::string& text, PieceCatalogue* catalogue, std::string& error);

// How many of each piece of the catalogue (in its order) a length or an
// angle of class takes, the fewest pieces that make it exactly; false when
// no sum of the pieces makes it (0 is made of none).
bool piecesFor(const PieceCatalogue& catalogue, int16_t radiusClass, int16_t size, int counts[MAX_PIECE_KINDS]);

// The next size that the pieces of class make (0 straights), beyond size by
// step at least, in the step's direction; size itself when there is none.
int16_t nextPieceSize(const PieceCatalogue& catalogue, int16_t radiusClass, int16_t size, int step);

// Whether the catalogue has curves of class.
bool hasCurves(const PieceCatalogue& catalogue, int16_t radiusClass);

struct PieceList {
  int counts[MAX_PIECE_KINDS];  // of each piece of the catalogue, for the whole draft
  int16_t firstUnbuildable;     // the first part that no sum of pieces makes, 0 when none
};

// The pieces the draft needs. Parts of kind A, < and > have a straight the
// layout computes: it is taken as the layout made it (track.parts, laid out
// from this draft), so that the list holds what the track really needs.
PieceList piecesOfDraft(const PieceCatalogue& catalogue, const TrackDraft& draft, const int32_t* laidOutStraights);

// "6 x straight 350 mm, 12 x curve class 4, 30 deg" and so on.
std::string pieceListText(const PieceCatalogue& catalogue, const PieceList& list);

// The builder's step in piece mode: a straight of kind M, an arc angle and
// a class go to the next size the pieces make (a class to the next one
// that has curves); the other fields step as in field_steps.h.
DraftPart stepPieceField(const PieceCatalogue& catalogue, const DraftPart& part, int field, int step,
                         int16_t partCount);

// A new part of pieces: a straight of the longest straight piece, or a
// curve of the largest piece of radiusClass (of the largest class that has
// curves when radiusClass has none), turning as turn says ('L' or 'R').
DraftPart newPiecePart(const PieceCatalogue& catalogue, bool curve, char turn, int16_t radiusClass);
