/*
 * Reads a catalogue of track pieces and works out which sizes they add up to. Straights are kept
 * as class 0 with sizes in millimetres, curves as class 1 to 4 with sizes in degrees, so one kind
 * of table of smallest sums serves both. Counting a draft's pieces walks such a table back, and
 * stepping a length or angle searches it for the next size that can be made. Tables are built anew
 * for each request and not kept.
 */
#include "builder/piece_catalogue.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// At most five digits keeps atoi far from overflow, and with no sign allowed the number is never
// negative. value is written only on success.
bool wholeNumber(const std::string& word, int low, int high, int16_t* value) {
  if (word.empty() || word.size() > 5) return false;
  for (char c : word) {
    if (c < '0' || c > '9') return false;
  }
  const int number = std::atoi(word.c_str());
  if (number < low || number > high) return false;
  *value = static_cast<int16_t>(number);
  return true;
}

// The fewest pieces of class that make each size from 0 to limit (-1: no
// sum makes it), and the last piece taken to get there.
struct SizeTable {
  std::vector<int> fewest;
  std::vector<int> lastPiece;
};

// Builds up from size 0, each size extending a smaller one by one piece. Taking the largest piece
// first would not do: with 250, 200 and 50, size 400 would need 250 + 50 + 50 + 50, while the
// table finds 200 + 200.
SizeTable sizeTable(const PieceCatalogue& catalogue, int16_t radiusClass, int limit) {
  SizeTable table{std::vector<int>(static_cast<size_t>(limit + 1), -1),
                  std::vector<int>(static_cast<size_t>(limit + 1), -1)};
  table.fewest[0] = 0;
  for (int size = 1; size <= limit; ++size) {
    for (int p = 0; p < catalogue.count; ++p) {
      const Piece& piece = catalogue.pieces[p];
      if (piece.radiusClass != radiusClass || piece.size > size) continue;
      const int before = table.fewest[static_cast<size_t>(size - piece.size)];
      if (before < 0) continue;
      if (table.fewest[static_cast<size_t>(size)] < 0 || before + 1 < table.fewest[static_cast<size_t>(size)]) {
        table.fewest[static_cast<size_t>(size)] = before + 1;
        table.lastPiece[static_cast<size_t>(size)] = p;
      }
    }
  }
  return table;
}

// The first count words of line, separated by white space; the words not
// there stay empty.
void splitWords(const std::string& line, std::string* words, int count) {
  const char* blanks = " \t\r\n\v\f";
  size_t at = line.find_first_not_of(blanks);
  for (int i = 0; i < count && at != std::string::npos; ++i) {
    const size_t end = std::min(line.find_first_of(blanks, at), line.size());
    words[i] = line.substr(at, end - at);
    at = line.find_first_not_of(blanks, end);
  }
}

int limitOf(int16_t radiusClass) { return radiusClass == 0 ? PIECE_LENGTH_MAX : PIECE_ANGLE_MAX; }

}  // namespace

bool parsePieceCatalogue(const std::string& text, PieceCatalogue* catalogue, std::string& error) {
  // Pieces are collected in a local catalogue, so a faulty line leaves the caller's untouched.
  PieceCatalogue read{};
  int number = 0;
  for (size_t at = 0; at < text.size();) {
    const size_t end = std::min(text.find('\n', at), text.size());
    std::string line = text.substr(at, end - at);
    at = end + 1;
    ++number;
    const size_t comment = line.find('#');
    if (comment != std::string::npos) line.erase(comment);
    // One word more than a curve needs, so that surplus words are noticed and the line refused.
    std::string words[4];
    splitWords(line, words, 4);
    const std::string& kind = words[0];
    const std::string& first = words[1];
    const std::string& second = words[2];
    const std::string& more = words[3];
    if (kind.empty()) continue;
    Piece piece{0, 0};
    bool good = false;
    if (kind == "straight") {
      good = second.empty() && wholeNumber(first, 1, PIECE_LENGTH_MAX, &piece.size);
    } else if (kind == "curve") {
      good = more.empty() && wholeNumber(first, 1, 4, &piece.radiusClass) &&
             wholeNumber(second, 1, PIECE_ANGLE_MAX, &piece.size);
    }
    if (!good) {
      error = "line " + std::to_string(number) +
              ": not \"straight LENGTH\" (1 to 9999 mm) or \"curve CLASS ANGLE\" (class 1 to 4, 1 to 360 degrees)";
      return false;
    }
    if (read.count == MAX_PIECE_KINDS) {
      error = "line " + std::to_string(number) + ": more than " + std::to_string(MAX_PIECE_KINDS) + " pieces";
      return false;
    }
    read.pieces[read.count++] = piece;
  }
  if (read.count == 0) {
    error = "no pieces";
    return false;
  }
  *catalogue = read;
  return true;
}

bool piecesFor(const PieceCatalogue& catalogue, int16_t radiusClass, int16_t size, int counts[MAX_PIECE_KINDS]) {
  for (int p = 0; p < MAX_PIECE_KINDS; ++p) counts[p] = 0;
  if (size < 0 || size > limitOf(radiusClass)) return false;
  const SizeTable table = sizeTable(catalogue, radiusClass, size);
  if (table.fewest[static_cast<size_t>(size)] < 0) return false;
  // Each round takes the piece that last reached this size and goes on with the rest: 400 takes
  // 200, then 200 again, and 0 ends it. Sizes must be at least 1, which the parser ensures, or
  // this would not end.
  for (int left = size; left > 0;) {
    const int p = table.lastPiece[static_cast<size_t>(left)];
    ++counts[p];
    left -= catalogue.pieces[p].size;
  }
  return true;
}

int16_t nextPieceSize(const PieceCatalogue& catalogue, int16_t radiusClass, int16_t size, int step) {
  const int limit = limitOf(radiusClass);
  const SizeTable table = sizeTable(catalogue, radiusClass, limit);
  auto made = [&table](int s) { return table.fewest[static_cast<size_t>(s)] >= 0; };
  if (step > 0) {
    // Starts a full step away and goes on to the first size that can be made: with only a 250 mm
    // straight, 250 stepped by 100 gives 500, since 350 to 499 have no sum. If the limit comes
    // first, size is returned unchanged.
    for (int s = size + step; s <= limit; ++s) {
      if (made(s)) return static_cast<int16_t>(s);
    }
  } else if (step < 0) {
    // A start above the limit is brought down to it. Size 0 needs no pieces and always counts as
    // made, but a step below 0 leaves the loop unentered: 250 stepped by -1000 stays 250.
    for (int s = size + step < limit ? size + step : limit; s >= 0; --s) {
      if (made(s)) return static_cast<int16_t>(s);
    }
  }
  return size;
}

bool hasCurves(const PieceCatalogue& catalogue, int16_t radiusClass) {
  for (int p = 0; p < catalogue.count; ++p) {
    if (catalogue.pieces[p].radiusClass == radiusClass) return true;
  }
  return false;
}

PieceList piecesOfDraft(const PieceCatalogue& catalogue, const TrackDraft& draft, const int32_t* laidOutStraights) {
  PieceList list{};
  for (int i = 0; i < draft.partCount; ++i) {
    const DraftPart& part = draft.parts[i];
    const int32_t straight = part.kind == 'M'              ? part.lengthOrRef
                             : laidOutStraights != nullptr ? laidOutStraights[i]
                                                           : -1;
    int straightCounts[MAX_PIECE_KINDS];
    int arcCounts[MAX_PIECE_KINDS];
    const bool straightMade = straight >= 0 && straight <= PIECE_LENGTH_MAX &&
                              piecesFor(catalogue, 0, static_cast<int16_t>(straight), straightCounts);
    // A part without an arc asks for size 0, which takes no pieces in any class.
    const bool arcMade = piecesFor(catalogue, part.arcAngle == 0 ? 0 : part.radiusClass, part.arcAngle, arcCounts);
    if (!straightMade || !arcMade) {
      // Keeps the first such part, counted from 1; its pieces are left out of the total, even if
      // one half could be made.
      if (list.firstUnbuildable == 0) list.firstUnbuildable = static_cast<int16_t>(i + 1);
      continue;
    }
    for (int p = 0; p < MAX_PIECE_KINDS; ++p) list.counts[p] += straightCounts[p] + arcCounts[p];
  }
  return list;
}

std::string pieceListText(const PieceCatalogue& catalogue, const PieceList& list) {
  std::string text;
  for (int p = 0; p < catalogue.count; ++p) {
    if (list.counts[p] == 0) continue;
    const Piece& piece = catalogue.pieces[p];
    char item[64];
    if (piece.radiusClass == 0) {
      std::snprintf(item, sizeof item, "%d x straight %d mm", list.counts[p], piece.size);
    } else {
      std::snprintf(item, sizeof item, "%d x curve %d/%d deg", list.counts[p], piece.radiusClass, piece.size);
    }
    text += (text.empty() ? "" : ", ") + std::string(item);
  }
  return text.empty() ? "no pieces" : text;
}

DraftPart stepPieceField(const PieceCatalogue& catalogue, const DraftPart& part, int field, int step,
                         int16_t partCount) {
  DraftPart next = part;
  if (field == FIELD_STRAIGHT && part.kind == 'M') {
    next.lengthOrRef = nextPieceSize(catalogue, 0, part.lengthOrRef, step);
  } else if (field == FIELD_ANGLE) {
    next.arcAngle = nextPieceSize(catalogue, part.radiusClass, part.arcAngle, step);
  } else if (field == FIELD_CLASS) {
    // Passes over classes without curves: from 2 upwards, with curves only in 1 and 4, it goes to
    // 4. With none left the part stays as it is.
    for (int c = part.radiusClass + (step > 0 ? 1 : -1); c >= 1 && c <= 4; c += step > 0 ? 1 : -1) {
      if (!hasCurves(catalogue, static_cast<int16_t>(c))) continue;
      // Asking from one degree above with a step of -1 begins at the old angle itself, so that is
      // kept if it can be made: 90 stays with pieces of 45 and becomes 60 with pieces of 60.
      next.radiusClass = static_cast<int16_t>(c);
      // The angle is made again of the new class's pieces, the nearest below.
      if (part.arcAngle != 0) next.arcAngle = nextPieceSize(catalogue, next.radiusClass, part.arcAngle + 1, -1);
      break;
    }
  } else {
    next = stepPartField(part, field, step, partCount);
  }
  return next;
}

DraftPart newPiecePart(const PieceCatalogue& catalogue, bool curve, char turn, int16_t radiusClass) {
  int16_t longest = 0;
  int16_t largestClass = 0;
  for (int p = 0; p < catalogue.count; ++p) {
    const Piece& piece = catalogue.pieces[p];
    if (piece.radiusClass == 0 && piece.size > longest) longest = piece.size;
    if (piece.radiusClass > largestClass) largestClass = piece.radiusClass;
  }
  // largestClass stays 0 when the catalogue has no curves; a curve is then answered with the
  // longest straight.
  const int16_t curveClass = hasCurves(catalogue, radiusClass) ? radiusClass : largestClass;
  if (!curve || curveClass == 0) return DraftPart{'M', longest, 'N', curveClass > 0 ? curveClass : int16_t{4}, 'L', 0};
  int16_t largest = 0;
  for (int p = 0; p < catalogue.count; ++p) {
    const Piece& piece = catalogue.pieces[p];
    if (piece.radiusClass == curveClass && piece.size > largest) largest = piece.size;
  }
  return DraftPart{'M', 0, 'N', curveClass, turn, largest};
}
