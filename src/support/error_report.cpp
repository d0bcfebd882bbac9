#include "support/error_report.h"

#include <cerrno>
#include <cstring>

#include "support/console.h"

namespace {

constexpr int PHRASE_ON_SAME_LINE_MAX = 20;

struct ErrorContext {
  char place[3] = {' ', ' ', '\0'};
  char fileName[ERROR_FILE_NAME_MAX + 1] = {};
  int16_t exitCode = 0;
};

ErrorContext context;

// Short phrases follow on the current line after a blank; long ones start a line.
void printPhrase(const char* phrase) {
  if (std::strlen(phrase) <= PHRASE_ON_SAME_LINE_MAX) {
    conWrite(" ");
  } else {
    clreol();
    conWrite("\n");
  }
  conWrite(phrase);
}

bool keyIsE(int key) { return key == 'E' || key == 'e'; }

}  // namespace

void setErrorPlace(char first, char second) {
  context.place[0] = first;
  context.place[1] = second;
}

void setErrorFile(const char* name) {
  if (name == nullptr) {
    context.fileName[0] = '\0';
    return;
  }
  std::strncpy(context.fileName, name, ERROR_FILE_NAME_MAX);
  context.fileName[ERROR_FILE_NAME_MAX] = '\0';
}

void setBreakMode(int16_t) {}

void errorReport(const char* operation, const char* text, uint16_t kinds) {
  // The system error line shows the error of the failure, not of our printing.
  int failureErrno = errno;
  conWrite("\nFehler bei Programmstelle: ");
  conWrite(context.place);
  conWrite(" - ");
  if (operation != nullptr) conWrite(operation);
  clreol();
  conWrite("\nFehlerart: ");
  if (text != nullptr) {
    conPrintf(">%s<", text);
    clreol();
    conWrite("\n");
  }
  if (kinds & ERR_ENTRY) printPhrase("Eintrag in ");
  if (kinds & ERR_FILE) {
    printPhrase("Datei: ");
    printPhrase(context.fileName);
  }
  if (kinds & ERR_FAULTY) printPhrase("fehlerhaft.");
  if (kinds & ERR_NOT_FOUND) printPhrase("nicht gefunden.");
  if (kinds & ERR_CAPACITY)
    printPhrase(
        "Anzahl \x81"
        "bersteigt die Kapazit\x84t des Programms.");
  conWrite("\n");
  if (kinds & ERR_FILE) {
    errno = failureErrno;
    conPerror("-");
  }
  conWrite(
      "- bitte Taste E dr\x81"
      "cken -");
  // The end of input counts as E, so a closed standard input cannot hang here.
  for (;;) {
    int key = getch();
    if (keyIsE(key) || key == KEY_INPUT_CLOSED) break;
  }
  conWrite("\n");
  context.exitCode = 1;
  programAbort();
}

void programAbort() {
  conWrite("\n* Programm-Abbruch *\n");
  programExit(context.exitCode);
}
