#include "track/read_place.h"

#include <cstring>

ReadPlace readPlace;

void beginReadPlace(const char* section) {
  readPlace = ReadPlace{};
  readPlace.section = section;
}

int sectionLineAt(const char* section, const char* text) {
  if (section == nullptr || text == nullptr) return 0;
  while (*text != '\0' && static_cast<unsigned char>(*text) < 32) ++text;
  int line = 1;
  for (const char* p = section; p < text; ++p) line += *p == '\n';
  // The section's end is told on its last line.
  if (*text == '\0' && text > section && text[-1] == '\n') --line;
  return line;
}

int recordLine(int16_t index) {
  if (index < 1 || index > MAX_PARTS) return 0;
  return sectionLineAt(readPlace.section, readPlace.recordStart[index]);
}

int partLine(int16_t number) {
  for (int16_t index = MAX_PARTS; index >= 1; --index) {
    if (readPlace.recordStart[index] != nullptr && track.parts[index].number == number) return recordLine(index);
  }
  return 0;
}

void sectionKeyOf(const char* section, char* key, int size) {
  int length = 0;
  if (section != nullptr) {
    while (length + 1 < size && section[length] != '\0' && section[length] != '\n') ++length;
    std::memcpy(key, section, static_cast<size_t>(length));
  }
  key[length] = '\0';
}

namespace {

bool isPartKind(char kind) { return kind == 'M' || kind == 'A' || kind == '<' || kind == '>'; }

}  // namespace

int16_t missingEndAfter() {
  const int16_t read = readPlace.phase == READ_PARTS ? readPlace.record : MAX_PARTS;
  for (int16_t index = 1; index <= read; ++index) {
    if (track.parts[index].kind == 'E') return 0;
  }
  for (int16_t index = 1; index <= read; ++index) {
    const char kind = track.parts[index].kind;
    // The record the reading failed in: cut off by the section's end, the
    // end record is missing; a letter in one of its numbers is a fault of
    // its own (a kind not yet read is still 0).
    if (index == read && readPlace.phase == READ_PARTS) {
      if (*sectionCursor == '\0') return static_cast<int16_t>(index - 1);
      if (kind == 0) return 0;
    }
    if (!isPartKind(kind)) return static_cast<int16_t>(index - 1);
  }
  return 0;
}
