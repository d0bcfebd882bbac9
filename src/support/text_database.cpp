#include "support/text_database.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "support/error_report.h"
#include "support/system_compat.h"

namespace {

constexpr char SECTION_MARK = '@';
constexpr char END_OF_DATA = 0x1A;  // Ctrl-Z, also the marker behind the valid data
constexpr char LINE_FEED = '\n';
constexpr char CARRIAGE_RETURN = '\r';
constexpr char LINE_WITHOUT_CRLF[] = "Zeile ohne CRLF-Abschl.";
constexpr char NO_FILE[] = "keine Datei";

struct Loader {
  int fd;
  int valid;   // bytes of file data in the window
  int cursor;  // next byte to look at
  int lineStart[MAX_SECTION_LINES];
  int lineLength[MAX_SECTION_LINES];
  int lineCount;
  int32_t lengthSum;
  bool endedAtWindowEnd;
};

struct DatabaseLoading {
  char* window = nullptr;  // survives a load so that a second load reuses it
  Loader loader;
};

DatabaseLoading loading;

// Fills the window up to its size. A failed read is reported, never counted.
void fillWindow(Loader* ld) {
  while (ld->valid < WINDOW_DATA) {
    ssize_t got = read(ld->fd, loading.window + ld->valid, static_cast<size_t>(WINDOW_DATA - ld->valid));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) errorReport("read", nullptr, ERR_FILE | ERR_FAULTY);
    if (got == 0) break;
    ld->valid += static_cast<int>(got);
  }
  loading.window[ld->valid] = END_OF_DATA;
}

// Opened without waiting: a FIFO without a writer would block the open for
// good. Only a file or a device is read: a FIFO or a socket is refused (a
// directory fails at its first read).
int openDatabase(const char* path) {
  const int fd = open(path, O_RDONLY | O_BINARY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
#ifdef _WIN32
  // Windows opens no directory at all: the same failed read as elsewhere.
  struct stat folder;
  if (fd < 0 && stat(path, &folder) == 0 && S_ISDIR(folder.st_mode)) {
    errno = EISDIR;
    errorReport("read", nullptr, ERR_FILE | ERR_FAULTY);
  }
#endif
  if (fd < 0) errorReport("open", nullptr, ERR_FILE | ERR_NOT_FOUND);
  struct stat file;
  if (fstat(fd, &file) == 0 && (S_ISFIFO(file.st_mode) || S_ISSOCK(file.st_mode))) {
    close(fd);
    errno = ENOTSUP;
    errorReport("open", NO_FILE, ERR_FILE);
  }
#ifndef _WIN32
  const int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
#endif
  return fd;
}

void skipPreamble(Loader* ld) {
  while (loading.window[ld->cursor] != SECTION_MARK) {
    if (ld->cursor >= ld->valid) errorReport("z1", nullptr, ERR_FILE | ERR_FAULTY);
    if (loading.window[ld->cursor] == END_OF_DATA) break;
    ++ld->cursor;
  }
  if (loading.window[ld->cursor] != END_OF_DATA) ++ld->cursor;
}

void collectLine(Loader* ld) {
  int start = ld->cursor;
  for (;;) {
    char byte = loading.window[ld->cursor++];
    if (byte == LINE_FEED) break;
    if (loading.window[ld->cursor] == END_OF_DATA) {
      errorReport("z3", LINE_WITHOUT_CRLF, ERR_ENTRY | ERR_FILE | ERR_FAULTY);
    }
  }
  // The LF goes, and the CR before it; a line ended by a bare LF keeps its
  // last byte instead of getting a negative length.
  int length = ld->cursor - start - 1;
  if (length > 0 && loading.window[ld->cursor - 2] == CARRIAGE_RETURN) --length;
  ld->lineStart[ld->lineCount] = start;
  ld->lineLength[ld->lineCount] = length;
  ++ld->lineCount;
  ld->lengthSum += length;
}

// A section whose last line ends exactly at the end of a full window may go
// on in the file. Reading on would split it into a further section without
// its '@', so what follows must be a new section or the end of data.
void checkSectionContinues(const Loader* ld) {
  if (!ld->endedAtWindowEnd) return;
  char next = loading.window[ld->cursor];
  if (next != SECTION_MARK && next != END_OF_DATA) {
    errorReport("z3", "Abschnitt zu lang", ERR_ENTRY | ERR_FILE | ERR_FAULTY);
  }
}

char* copySection(const Loader* ld) {
  size_t size = static_cast<size_t>(ld->lengthSum) + static_cast<size_t>(ld->lineCount) + 1;
  char* text = static_cast<char*>(std::malloc(size));
  if (text == nullptr) {
    errorReport(nullptr, "Geb\x81hrenordnungen zu lang", ERR_FILE | ERR_FAULTY | ERR_CAPACITY);
  }
  char* out = text;
  for (int i = 0; i < ld->lineCount; ++i) {
    std::memcpy(out, loading.window + ld->lineStart[i], static_cast<size_t>(ld->lineLength[i]));
    out += ld->lineLength[i];
    *out++ = LINE_FEED;
  }
  *out = '\0';
  return text;
}

void slideWindow(Loader* ld) {
  while (ld->cursor >= WINDOW_STEP) {
    std::memmove(loading.window, loading.window + WINDOW_STEP, WINDOW_DATA - WINDOW_STEP + 1);
    ld->cursor -= WINDOW_STEP;
    ld->valid -= WINDOW_STEP;
  }
}

}  // namespace

TextDatabase loadTextDatabase(const char* path, int16_t maxSections) {
  setErrorFile(path);
  setErrorPlace('T', 'l');
  if (loading.window == nullptr) {
    loading.window = static_cast<char*>(std::malloc(WINDOW_DATA + 3));
    if (loading.window == nullptr) errorReport("alloc0", nullptr, ERR_CAPACITY);
  }
  int limit = maxSections < 0 ? 0 : maxSections;
  TextDatabase table = static_cast<TextDatabase>(std::malloc(sizeof(char*) * static_cast<size_t>(limit + 3)));
  if (table == nullptr) errorReport("alloc1", nullptr, ERR_CAPACITY);

  Loader& ld = loading.loader;
  ld = Loader{};
  ld.fd = openDatabase(path);

  fillWindow(&ld);
  skipPreamble(&ld);
  for (int k = 0;; ++k) {
    if (k > limit) errorReport("maxgrzahl", nullptr, ERR_FILE | ERR_CAPACITY);
    fillWindow(&ld);
    checkSectionContinues(&ld);
    if (loading.window[ld.cursor] == SECTION_MARK) ++ld.cursor;
    if (loading.window[ld.cursor] == END_OF_DATA) {
      table[k] = nullptr;
      close(ld.fd);
      return table;
    }
    ld.lineCount = 0;
    ld.lengthSum = 0;
    while (loading.window[ld.cursor] != END_OF_DATA && loading.window[ld.cursor] != SECTION_MARK) {
      if (ld.lineCount == MAX_SECTION_LINES) {
        errorReport("TMAXSTR", nullptr, ERR_ENTRY | ERR_FILE | ERR_FAULTY | ERR_CAPACITY);
      }
      collectLine(&ld);
    }
    ld.endedAtWindowEnd = ld.cursor == WINDOW_DATA;
    table[k] = copySection(&ld);
    slideWindow(&ld);
  }
}
