// The error report's screens, its phrase rule and its wait for the key E.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "fatal_guard.h"
#include "support/error_report.h"
#include "support/text_database.h"

namespace {

// The literal is split because a hex escape takes in every hex digit that follows, and the "c" of
// "cken" is one. The same holds for the "b" of "bersteigt" below.
const std::string PLEASE_PRESS_E =
    "- bitte Taste E dr\xC3\xBC"
    "cken -";
const std::string ABORT = "\n\n* Programm-Abbruch *\n";
const std::string CAPACITY =
    "Anzahl \xC3\xBC"
    "bersteigt die Kapazit\xC3\xA4t des Programms.";

// Bundles the arguments of one report, since runGuarded hands its callback only a single untyped
// pointer.
struct ReportCall {
  const char* operation;
  const char* text;
  uint16_t kinds;
};

void callReport(void* context) {
  auto* call = static_cast<ReportCall*>(context);
  // The system error line depends on errno, so a value left over from earlier code must not reach
  // the report.
  errno = 0;
  errorReport(call->operation, call->text, call->kinds);
}

// Sets the place, the file and the waiting keys before the report runs, so a case does not depend
// on what another one left behind. The default key E ends the wait at once.
GuardedRun report(const char* operation, const char* text, uint16_t kinds, const char* file,
                  const std::string& keys = "E") {
  setErrorPlace('T', 'l');
  setErrorFile(file);
  presetKeys(keys);
  ReportCall call{operation, text, kinds};
  return runGuarded(callReport, &call);
}

// Reaches the report through a real failure, the opening of a database that is not there, instead
// of calling it directly.
void openMissingFile(void*) { loadTextDatabase("C:\\SPIELE\\TAVO.GB1", 50); }

TEST(ErrorReport, MissingFileScreen) {
  presetKeys("E");
  GuardedRun run = runGuarded(openMissingFile, nullptr);
  EXPECT_TRUE(run.exited);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out,
            "\nFehler bei Programmstelle: Tl - open\n"
            "Fehlerart:  Datei:  C:\\SPIELE\\TAVO.GB1 nicht gefunden.\n" +
                PLEASE_PRESS_E + ABORT);
  // Here errno comes from the failed open, unlike in callReport, where it is cleared first.
  EXPECT_EQ(run.err, "-: No such file or directory\n");
}

TEST(ErrorReport, CapacityScreenPutsTheLongPhraseOnALineOfItsOwn) {
  GuardedRun run = report("alloc1", nullptr, ERR_CAPACITY, "C:\\SPIELE\\TAVO.GB1");
  EXPECT_EQ(run.out,
            "\nFehler bei Programmstelle: Tl - alloc1\nFehlerart: \n" + CAPACITY + "\n" + PLEASE_PRESS_E + ABORT);
  // No file kind: no system error line.
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 1);
}

TEST(ErrorReport, TextStandsBetweenMarksOnALineOfItsOwn) {
  // The text comes first between its marks, then the phrases of the three kinds on the next line,
  // with the file name inside its own phrase.
  GuardedRun run = report("z3", "Zeile ohne CRLF-Abschl.", ERR_ENTRY | ERR_FILE | ERR_FAULTY, "C:\\SPIELE\\TAVO.GB1");
  EXPECT_EQ(run.out,
            "\nFehler bei Programmstelle: Tl - z3\n"
            "Fehlerart: >Zeile ohne CRLF-Abschl.<\n"
            " Eintrag in  Datei:  C:\\SPIELE\\TAVO.GB1 fehlerhaft.\n" +
                PLEASE_PRESS_E + ABORT);
  // The line is printed even when no system error was recorded.
  EXPECT_EQ(run.err, std::string("-: ") + std::strerror(0) + "\n");
}

TEST(ErrorReport, PhrasesFollowTheOrderOfTheKindsNotOfTheCaller) {
  // Joined with OR, the kinds keep no trace of the order they were written in. The long capacity
  // phrase comes last and on its own line, although it is named first here.
  GuardedRun run = report("op", nullptr, ERR_CAPACITY | ERR_NOT_FOUND | ERR_FAULTY | ERR_ENTRY, "X");
  EXPECT_EQ(run.out,
            "\nFehler bei Programmstelle: Tl - op\nFehlerart:  Eintrag in  fehlerhaft. "
            "nicht gefunden.\n" +
                CAPACITY + "\n" + PLEASE_PRESS_E + ABORT);
}

TEST(ErrorReport, WithoutOperationTheFirstLineEndsWithTheDash) {
  // The text goes in with the single byte 0x81 for the ü and comes out as the two bytes C3 BC of
  // UTF-8.
  GuardedRun run = report(nullptr, "Geb\x81hrenordnungen zu lang", ERR_FAULTY, "X");
  EXPECT_EQ(run.out,
            "\nFehler bei Programmstelle: Tl - \nFehlerart: >Geb\xC3\xBChrenordnungen zu "
            "lang<\n fehlerhaft.\n" +
                PLEASE_PRESS_E + ABORT);
}

TEST(ErrorReport, OperationIsPlainTextNotAFormat) {
  // Percent signs must come out as they went in, and so must the backslash and the n, which are
  // two characters here and not a line break. With no kinds set, the line after the text stays
  // empty.
  GuardedRun run = report("100%s\\n", "50%d", 0, "X");
  EXPECT_EQ(run.out, "\nFehler bei Programmstelle: Tl - 100%s\\n\nFehlerart: >50%d<\n\n" + PLEASE_PRESS_E + ABORT);
}

struct PhraseCase {
  std::string fileName;
  std::string shown;  // the file name phrase as it follows "Datei: "
};

// GoogleTest prints the parameter with this function. The length alone tells the cases apart and
// keeps backslashes and slashes out of the printed value.
void PrintTo(const PhraseCase& c, std::ostream* os) { *os << c.fileName.size() << " characters"; }

class FileNamePhrase : public testing::TestWithParam<PhraseCase> {};

TEST_P(FileNamePhrase, ShortNamesStayOnTheLineLongOnesStartOne) {
  GuardedRun run = report("open", nullptr, ERR_FILE, GetParam().fileName.c_str());
  EXPECT_EQ(run.out, "\nFehler bei Programmstelle: Tl - open\nFehlerart:  Datei: " + GetParam().shown + "\n" +
                         PLEASE_PRESS_E + ABORT);
}

// The names sit on both sides of two limits. Up to 20 characters stay on the line and 21 start a
// new one; 40 are shown whole, while 41 lose the last and so print the same as 40.
const std::string NAME_20 = "C:\\SPIELE\\TAVO12.GB1";
const std::string NAME_21 = "C:\\SPIELE\\TAVO123.GB1";
const std::string NAME_40 = "/home/spieler/rennbahnen/1zu32/TAVO.GB1x";
const std::string NAME_41 = NAME_40 + "y";

INSTANTIATE_TEST_SUITE_P(Lengths, FileNamePhrase,
                         testing::Values(PhraseCase{NAME_20, " " + NAME_20}, PhraseCase{NAME_21, "\n" + NAME_21},
                                         PhraseCase{NAME_40, "\n" + NAME_40}, PhraseCase{NAME_41, "\n" + NAME_40},
                                         PhraseCase{NAME_40 + "/and/much/more/TAVO.GB1", "\n" + NAME_40},
                                         PhraseCase{"", " "}));

TEST(ErrorReport, AbsentFileNameEmptiesTheField) {
  setErrorFile("C:\\SPIELE\\TAVO.GB1");
  // The null name passed on by report must replace the one set just before, leaving only the
  // blanks around the field.
  GuardedRun run = report("open", nullptr, ERR_FILE, nullptr);
  EXPECT_EQ(run.out, "\nFehler bei Programmstelle: Tl - open\nFehlerart:  Datei:  \n" + PLEASE_PRESS_E + ABORT);
}

TEST(ErrorReport, ProgramPlaceIsTheLastOneSet) {
  setErrorFile("X");
  setErrorPlace('A', 'b');
  presetKeys("E");
  // Does not go through report(), which would set the place back to "Tl".
  ReportCall call{"op", nullptr, 0};
  GuardedRun run = runGuarded(callReport, &call);
  EXPECT_EQ(run.out.rfind("\nFehler bei Programmstelle: Ab - op\n", 0), 0u) << run.out;
}

TEST(ErrorReport, OnlyEOrSmallEEndsTheWait) {
  // Whatever comes after the E stays for later: the report took the E and stopped.
  GuardedRun run = report("op", nullptr, 0, "X",
                          "a\x1B\r\n 0Q\x08"
                          "EZ");
  EXPECT_TRUE(run.exited);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(remainingKeys(), "Z");
  // The small e ends the wait too: the x is skipped and the "!" is left over.
  run = report("op", nullptr, 0, "X", "xe!");
  EXPECT_EQ(remainingKeys(), "!");
  EXPECT_EQ(run.out, "\nFehler bei Programmstelle: Tl - op\nFehlerart: \n" + PLEASE_PRESS_E + ABORT);
}

TEST(ErrorReport, EndOfInputCountsAsE) {
  // None of these keys is an E, so only the end of the input can stop the wait.
  GuardedRun run = report("op", nullptr, 0, "X", "abc");
  EXPECT_TRUE(run.exited);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "\nFehler bei Programmstelle: Tl - op\nFehlerart: \n" + PLEASE_PRESS_E + ABORT);
}

}  // namespace
