// The tavo executable run as a whole: copied into a fresh folder with a
// database beside it, keys on its standard input, its output compared byte
// for byte (UTF-8, no screen control: standard output is a pipe).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "flow/program_flow.h"
#include "program_run.h"
#include "support/cp437.h"
#include "temp_folder.h"

namespace {

const std::string INTRODUCTION =
    "\n\n\n-----   Simulation einer Modell-Autorennbahn mit Ma\xC3\x9Fstab 1:32   -----"
    "\n\n\n\n10-Runden-Rennen f\xC3\xBCr (l,r) 1 Spieler links,rechts oder  (b) 2 Spieler.\n"
    "Je 3 Reglerstufen:  (q,i) Bremsen,  (w,o) Langsam,  (e,p) Schnell.\n"
    "Die erste Zahl im linken und rechten K\xC3\xA4stchen zeigt die Sekunden,\n"
    "die zweite Zahl ist die Rundenzahl.  Programm beenden : mit ESC."
    "\n\n\nHardware:    Gut w\xC3\xA4re AT.\n"
    "Grafikkarten:schlecht ist CGA, besser Hercules-Monochrom, am besten VGA."
    "\nWenn die Grafik nicht geht, mit tavo c, tavo h oder tavo v einstellen.";
const std::string PROMPT = "\n\n\n\nWelche Bahn (1-9) ? ";
const std::string PRESS_E_AND_ABORT =
    "- bitte Taste E dr\xC3\xBC"
    "cken -\n\n* Programm-Abbruch *\n";
const std::string ESC = "\x1B";

// The closing notice: its text between the separators is the program's own.
std::string closingNotice() {
  const std::string separator = "\n" + std::string(52, '-');
  return "\n" + separator + cp437TextToUtf8(CLOSING_NOTICE_TEXT) + separator + "\n";
}

// A database of one track section, Tr1, and a few other sections.
const std::string SMALL_DATABASE = "Kopf\r\n@Info\r\nirgendwas\r\n@Tr1\r\nOval\r\nfrei\r\n0\r\n@Tr10\r\nzehn\r\n";

class EndToEnd : public testing::Test {
 protected:
  // "/tmp/tavo-e2e-" and six characters: the database path is longer than
  // the 20 characters the error report keeps on the current line.
  TempFolder folder{"tavo-e2e-"};

  std::string install(const std::string& subFolder = "") {
    std::string where = folder.path + subFolder;
    std::filesystem::create_directories(where);
    std::string executable = where + "/tavo";
    std::filesystem::copy_file(TAVO_BINARY_DIR "/tavo", executable, std::filesystem::copy_options::overwrite_existing);
    return executable;
  }

  void writeDatabase(const std::string& bytes, const std::string& subFolder = "") {
    folder.write(subFolder.empty() ? "TAVO.GB1" : subFolder.substr(1) + "/TAVO.GB1", bytes);
  }

  ProgramResult run(const std::string& keys, const std::vector<std::string>& args = {}) {
    return runWithinAMinute(programRun(install(), args, keys));
  }

  static ProgramResult runWithinAMinute(ProgramRun run) {
    run.timeLimitSeconds = 60;
    return runTavo(run);
  }
};

TEST_F(EndToEnd, EscAtThePromptEndsWithTheClosingNotice) {
  writeDatabase(SMALL_DATABASE);
  ProgramResult r = run(ESC);
  EXPECT_EQ(r.out, INTRODUCTION + PROMPT + closingNotice());
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

TEST_F(EndToEnd, OtherKeysAtThePromptAreIgnoredSilently) {
  writeDatabase(SMALL_DATABASE);
  ProgramResult r = run("aZq0 \r\n\t-+" + ESC + "1");
  EXPECT_EQ(r.out, INTRODUCTION + PROMPT + closingNotice());
  EXPECT_EQ(r.status, 0);
}

TEST_F(EndToEnd, EndOfInputAtThePromptActsAsEsc) {
  writeDatabase(SMALL_DATABASE);
  ProgramResult r = run("x0");
  EXPECT_EQ(r.out, INTRODUCTION + PROMPT + closingNotice());
  EXPECT_EQ(r.status, 0);
  r = run("");
  EXPECT_EQ(r.out, INTRODUCTION + PROMPT + closingNotice());
  EXPECT_EQ(r.status, 0);
}

TEST_F(EndToEnd, ArgumentsOtherThanOptionsDoNotChangeTheTextScreen) {
  writeDatabase(SMALL_DATABASE);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"c", "v"}, {"v"}, {"--headless", "h"}, {"x", "y", "z"}}) {
    ProgramResult r = run(ESC, args);
    EXPECT_EQ(r.out, INTRODUCTION + PROMPT + closingNotice()) << args.size() << " arguments";
    EXPECT_EQ(r.status, 0);
  }
}

TEST_F(EndToEnd, DatabaseBesideTheProgramIsFoundFromAnyFolder) {
  writeDatabase(SMALL_DATABASE);
  std::string executable = install();
  TempFolder elsewhere{"tavo-cwd-"};
  // Started through PATH: argv[0] names no folder.
  ProgramRun fromPath = programRun(executable, {}, ESC);
  fromPath.argv[0] = "tavo";
  fromPath.workingDirectory = elsewhere.path;
  ProgramResult r = runWithinAMinute(fromPath);
  EXPECT_EQ(r.out, INTRODUCTION + PROMPT + closingNotice());
  EXPECT_EQ(r.status, 0);
  ProgramRun fromItsFolder = programRun(executable, {}, ESC);
  fromItsFolder.argv[0] = "./tavo";
  fromItsFolder.workingDirectory = folder.path;
  r = runWithinAMinute(fromItsFolder);
  EXPECT_EQ(r.out, INTRODUCTION + PROMPT + closingNotice());
  EXPECT_EQ(r.status, 0);
}

TEST_F(EndToEnd, MissingDatabaseShowsTheReportWithTheRealPath) {
  ProgramResult r = run("xE");
  std::string path = folder.path + "/TAVO.GB1";
  ASSERT_GT(path.size(), 20u);
  ASSERT_LE(path.size(), 40u);
  EXPECT_EQ(r.out, INTRODUCTION + "\nFehler bei Programmstelle: Tl - open\nFehlerart:  Datei: \n" + path +
                       " nicht gefunden.\n" + PRESS_E_AND_ABORT);
  EXPECT_EQ(r.err, "-: No such file or directory\n");
  EXPECT_EQ(r.status, 1);
}

TEST_F(EndToEnd, LongDatabasePathIsShownCutTo40Characters) {
  const std::string deep = "/ein-recht-langer-ordnername";
  std::string executable = install(deep);
  std::string path = folder.path + deep + "/TAVO.GB1";
  ASSERT_GT(path.size(), 40u);
  // No key at all: the end of input counts as E.
  ProgramResult r = runWithinAMinute(programRun(executable, {}));
  EXPECT_EQ(r.out, INTRODUCTION + "\nFehler bei Programmstelle: Tl - open\nFehlerart:  Datei: \n" + path.substr(0, 40) +
                       " nicht gefunden.\n" + PRESS_E_AND_ABORT);
  EXPECT_EQ(r.err, "-: No such file or directory\n");
  EXPECT_EQ(r.status, 1);
}

TEST_F(EndToEnd, DatabaseWithoutFinalCrlfShowsTheZ3Report) {
  writeDatabase("@Tr1\r\nOval\r\nohne Ende");
  ProgramResult r = run("E");
  std::string path = folder.path + "/TAVO.GB1";
  EXPECT_EQ(r.out, INTRODUCTION +
                       "\nFehler bei Programmstelle: Tl - z3\nFehlerart: >Zeile ohne "
                       "CRLF-Abschl.<\n Eintrag in  Datei: \n" +
                       path + " fehlerhaft.\n" + PRESS_E_AND_ABORT);
  EXPECT_EQ(r.err.rfind("-: ", 0), 0u) << r.err;
  EXPECT_EQ(r.status, 1);
}

TEST_F(EndToEnd, DigitWithoutItsSectionEndsWithNotFound) {
  writeDatabase(SMALL_DATABASE);
  ProgramResult r = run("a7");
  // The message as it stands, and the line ended only at the very end.
  EXPECT_EQ(r.out, INTRODUCTION + PROMPT + "7\n\n\n\nTr7 nicht gefunden\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 1);
}

struct EndInsideALine {
  const char* name;
  std::string database;
  std::string keys;
  std::string lastLine;  // the line the run ends in, without its line break
};
void PrintTo(const EndInsideALine& c, std::ostream* out) { *out << c.name; }

class RunEndingInsideALine : public EndToEnd, public testing::WithParamInterface<EndInsideALine> {};

TEST_P(RunEndingInsideALine, EndsTheLineOnceBeforeItExits) {
  writeDatabase(GetParam().database);
  ProgramResult r = run(GetParam().keys, {"--headless"});
  EXPECT_EQ(r.status, 1) << r.out;
  const std::string tail = "\n" + GetParam().lastLine + "\n";
  ASSERT_GE(r.out.size(), tail.size()) << r.out;
  EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail) << r.out;
  // The message itself is unchanged: nothing was put between its bytes.
  EXPECT_EQ(r.out.find(GetParam().lastLine + "\n"), r.out.size() - tail.size() + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, RunEndingInsideALine,
    testing::Values(EndInsideALine{"MissingSection", SMALL_DATABASE, "5", "Tr5 nicht gefunden"},
                    EndInsideALine{"NumberMissing", "@Tr1\r\nOval\r\nfrei\r\n", "1", "Fehler lesezahl"},
                    // A part of an unknown kind fails while the graphics are open.
                    EndInsideALine{"UnknownPartKind",
                                   "@Tr1\r\nOval\r\nfrei\r\n0\r\n1000\r\n1000\r\n0\r\n1\r\nX100\r\nN4L90\r\n"
                                   "2\r\nE\r\n1\r\n0\r\nR0\r\nR0\r\nEnde\r\n",
                                   "1" + ESC, "Fehler glen 1"}),
    [](const testing::TestParamInfo<EndInsideALine>& p) { return std::string(p.param.name); });

// Beside its own short messages the game tells on standard error what the
// track checker would say: the place of a failure, the problems of a track
// it races all the same, the section it takes of two with the same key.
TEST_F(EndToEnd, TheGameSaysWhereATrackIsWrong) {
  const std::string head = "Oval\r\nfrei\r\n0\r\n1000\r\n1000\r\n0\r\n1\r\nM2000\r\nN4L180\r\n2\r\n";
  const std::string settings = "1\r\n100\r\nR0\r\nR0\r\nEnde\r\n";
  struct Case {
    const char* what;
    std::string database;
    int status;
    std::string err;
  } cases[] = {
      {"no end record", "@Tr1\r\n" + head + "M2000\r\nN4L180\r\n" + settings, 1,
       "tavo: Tr1: line 14: no end record 'E' after part 2: the settings and the closing text were read as parts\n"},
      {"a letter in a number", "@Tr1\r\n" + head + "M20x0\r\n", 1,
       "tavo: Tr1: line 12, record 2 of the part list: the record cannot be read\n"},
      {"an open track races", "@Tr1\r\n" + head + "M1801\r\nN4L180\r\n3\r\nE\r\n" + settings, 0,
       "tavo: Tr1: part 2 (line 11) does not end on the start of part 1 (199.0 mm, 0 degrees off)\n"
       "tavo: Tr1: part 1 (line 8): a straight of 1803 mm instead of 2000 mm closes the track (gap 0.0 mm)\n"},
      {"two sections Tr1",
       "@Tr1\r\n" + head + "M2000\r\nN4L180\r\n3\r\nE\r\n" + settings + "@Tr1\r\n" + head +
           "M1801\r\nN4L180\r\n3\r\nE\r\n" + settings,
       0, "tavo: Tr1: 2 sections carry the key Tr1: the game races the first, the others are never read\n"},
  };
  for (const Case& c : cases) {
    writeDatabase(c.database);
    ProgramResult r = run("1" + std::string(8, '\x1B'), {"--headless"});
    EXPECT_EQ(r.status, c.status) << c.what << r.out;
    EXPECT_EQ(r.err, c.err) << c.what;
  }
}

TEST_F(EndToEnd, FoundTrackEchoesItsDigit) {
  // What follows the choice grows with the program; only the echo is fixed.
  folder.write("TAVO.GB1", readWholeFile(TAVO_SOURCE_DIR "/data/TAVO.GB1"));
  ProgramResult r = run("x1" + std::string(8, '\x1B'), {"--headless"});
  EXPECT_EQ(r.out.substr(0, INTRODUCTION.size() + PROMPT.size() + 1), INTRODUCTION + PROMPT + "1");
  EXPECT_FALSE(r.timedOut);
}

TEST_F(EndToEnd, UnknownOptionIsRefusedBeforeAnythingRuns) {
  // With one dash or two, and also beside an adapter letter: the message,
  // then the usage, on the error stream; nothing of the program runs.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--bogus"}, {"-x"}, {"v", "-"}, {"-v"}}) {
    ProgramResult r = run(ESC, args);
    EXPECT_EQ(r.out, "") << args.back();
    const std::string message = "tavo: unknown option '" + args.back() + "' (see tavo --help)\n";
    EXPECT_EQ(r.err.rfind(message, 0), 0u) << r.err;
    EXPECT_NE(r.err.find("Usage: tavo [OPTIONS] [c|h|v]"), std::string::npos) << r.err;
    EXPECT_EQ(r.status, 2);
  }
  ProgramResult r = run(ESC, {"--fps", "0"});
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.status, 2);
}

// Without any display the video drivers' libraries have their say while
// SDL tries them (Wayland's "XDG_RUNTIME_DIR is invalid or not set", once
// per try); none of it may stand before the program's own message.
TEST_F(EndToEnd, NoDisplayGivesOnlyTheProgramsMessage) {
  folder.write("TAVO.GB1", readWholeFile(TAVO_SOURCE_DIR "/data/TAVO.GB1"));
  const char* names[] = {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "SDL_VIDEODRIVER"};
  std::vector<std::pair<std::string, std::string>> saved;
  for (const char* name : names) {
    if (const char* value = std::getenv(name)) saved.emplace_back(name, value);
    unsetenv(name);
  }
  ProgramResult r = run("1");
  for (const auto& [name, value] : saved) setenv(name.c_str(), value.c_str(), 1);
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_EQ(r.err.find("XDG_RUNTIME_DIR"), std::string::npos) << r.err;
  EXPECT_EQ(r.err, "") << r.err;
  EXPECT_NE(r.out.find("Cannot open a graphics screen"), std::string::npos) << r.out;
}

TEST_F(EndToEnd, VersionAndHelpPrintOnlyThemselves) {
  ProgramResult r = run(ESC, {"--version"});
  EXPECT_EQ(r.out.rfind("tavo ", 0), 0u) << r.out;
  EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << r.out;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
  r = run(ESC, {"--help"});
  EXPECT_EQ(r.out.rfind("Usage: tavo", 0), 0u) << r.out;
  EXPECT_EQ(r.out.find("Welche Bahn"), std::string::npos);
  EXPECT_EQ(r.status, 0);
}

// SDL and the libraries it brings are loaded when a window is opened, so
// a headless run does not pay for loading them.
TEST_F(EndToEnd, TheProgramDoesNotLoadSdlWhenItStarts) {
  int status = -1;
  const std::string dynamic =
      commandOutput("readelf -d '" + std::string(TAVO_BINARY_DIR "/tavo") + "' 2>/dev/null", &status);
  if (status != 0 || dynamic.find("NEEDED") == std::string::npos) GTEST_SKIP() << "no readelf here";
  EXPECT_NE(dynamic.find("libc.so"), std::string::npos) << dynamic;
  EXPECT_EQ(dynamic.find("libSDL2"), std::string::npos) << dynamic;
}

}  // namespace
