#include "track/section_reader.h"

#include "support/ascii.h"
#include "support/console.h"
#include "support/program_exit.h"
#include "track/read_place.h"
#include "track/track.h"

namespace {

constexpr int NUMBER_FIELD_SIZE = 20;
constexpr unsigned char HIGHEST_NUMBER_CODE = '9';  // every sign from ':' on ends the program
constexpr unsigned char FIRST_SIGNIFICANT_CODE = 32;

[[noreturn]] void failReading() {
  conWrite("\nFehler lesezahl");
  programExit(EXIT_STATUS_FAILURE);
}

unsigned char cursorByte() { return static_cast<unsigned char>(*sectionCursor); }

// Takes one field: up to and including the line feed, or 20 characters.
int takeNumberField(char* field) {
  int length = 0;
  while (length < NUMBER_FIELD_SIZE) {
    unsigned char ch = cursorByte();
    if (ch == 0 || ch > HIGHEST_NUMBER_CODE) failReading();
    field[length++] = static_cast<char>(ch);
    ++sectionCursor;
    if (ch == '\n') break;
  }
  field[length] = '\0';
  return length;
}

}  // namespace

int16_t numberFieldValue(const char* text) {
  while (*text == ' ') ++text;
  bool negative = false;
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  // Unsigned arithmetic: a field of 20 digits wraps instead of overflowing.
  uint32_t value = 0;
  while (*text >= '0' && *text <= '9') value = value * 10u + static_cast<uint32_t>(*text++ - '0');
  if (negative) value = 0u - value;
  // Only the low 16 bits remain: larger numbers wrap around on purpose.
  return static_cast<int16_t>(static_cast<uint16_t>(value));
}

int16_t readNumber() {
  char field[NUMBER_FIELD_SIZE + 1];
  int length = 0;
  do {
    length = takeNumberField(field);
  } while (static_cast<unsigned char>(field[0]) < FIRST_SIGNIFICANT_CODE);  // empty lines are skipped
  for (int i = 0; i < length; ++i) {
    if (static_cast<unsigned char>(field[i]) < FIRST_SIGNIFICANT_CODE) {
      field[i] = '\0';
      break;
    }
  }
  return numberFieldValue(field);
}

char readChar() {
  for (;;) {
    unsigned char ch = cursorByte();
    if (ch == 0) failReading();
    ++sectionCursor;
    if (ch >= FIRST_SIGNIFICANT_CODE) return upperAscii(static_cast<char>(ch));
  }
}

void readTrackHeader() {
  (void)readNumber();
  TrackPart& first = track.parts[1];
  first.startX = readNumber();
  first.startY = readNumber();
  first.startHeading = readNumber();
}

void readPart(int16_t index) {
  TrackPart& part = track.parts[index];
  readPlace.record = index;
  readPlace.recordStart[index] = sectionCursor;
  part.number = readNumber();
  conWrite(".");
  part.kind = readChar();
  if (part.kind == 'E') return;
  part.lengthOrRef = readNumber();
  part.coverFlag = readChar();
  // The digit is taken as a signed byte, as the DOS compiler did, so every
  // platform gets the same class from the same file.
  part.radiusClass = static_cast<int16_t>(static_cast<signed char>(readChar()) - '0');
  part.turn = readChar();
  part.arcAngle = readNumber();
}

void readTrackSettings() {
  track.startPartNumber = readNumber();
  track.startLineOffset = readNumber();
  for (int edge = 0; edge < 2; ++edge) {
    track.coverSide[edge] = readChar();
    track.coverPartNumber[edge] = readNumber();
  }
}

void readTrack() {
  readPlace.phase = READ_HEADER;
  readTrackHeader();
  readPlace.phase = READ_PARTS;
  // Without an 'E' record the settings follow record 40 all the same.
  for (int16_t index = 1; index <= MAX_PARTS; ++index) {
    readPart(index);
    if (track.parts[index].kind == 'E') break;
  }
  readPlace.phase = READ_SETTINGS;
  readTrackSettings();
  readPlace.phase = READ_DONE;
}
