// The database as it may be found on a disk: missing, a directory,
// unreadable, empty, binary, far too long, with a line longer than the read
// window. Every one ends in the error report or loads; none crashes, hangs
// or is read as anything but the database.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "program_run.h"

namespace {

constexpr char ABORT_LINE[] = "\n* Programm-Abbruch *\n";
constexpr char PROMPT[] = "Welche Bahn (1-9) ? ";
constexpr size_t TEN_MB = 10u * 1024u * 1024u;

void expectReport(const ProgramResult& result, const std::string& placeAndOperation) {
  ASSERT_FALSE(result.timedOut);
  ASSERT_TRUE(result.exited) << "ended by signal " << result.signal << "\n" << result.err;
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.out.find("Fehler bei Programmstelle: " + placeAndOperation), std::string::npos) << result.out;
  EXPECT_TRUE(endsWith(result.out, ABORT_LINE)) << result.out;
  EXPECT_EQ(result.out.find(PROMPT), std::string::npos);
}

struct BrokenDatabase {
  const char* name;
  std::string (*bytes)();
  const char* report;  // place and operation of the report
  const char* detail;  // a further text the report shows
};

// Test names in the output instead of bytes.
void PrintTo(const BrokenDatabase& c, std::ostream* os) { *os << c.name; }

class BrokenDatabaseFile : public testing::TestWithParam<BrokenDatabase> {};

TEST_P(BrokenDatabaseFile, EndsInTheErrorReportWithStatusOne) {
  ProgramDirectory dir(false);
  dir.writeDatabase(GetParam().bytes());
  // Standard input closed as well: the report must neither wait for E nor
  // take its keys from anywhere else.
  ProgramResult result = runTavo(dir.run(StandardInput::Closed));
  expectReport(result, GetParam().report);
  EXPECT_NE(result.out.find(GetParam().detail), std::string::npos) << result.out;
}

std::string empty() { return ""; }
std::string lineOf5000Bytes() { return "@Tr1\r\n" + std::string(5000, 'x') + "\r\n"; }
std::string tenMbWithoutMark() { return std::string(TEN_MB, 'x'); }
std::string tenMbInOneLine() { return "@Tr1\r\n" + std::string(TEN_MB, 'e'); }
std::string tenMbOfLines() {
  std::string text = "@Tr1\r\n";
  while (text.size() < TEN_MB) text += "line\r\n";
  return text;
}
std::string tenMbOfSections() {
  std::string text;
  for (int i = 0; text.size() < TEN_MB; ++i) text += "@Key" + std::to_string(i) + "\r\nE\r\n";
  return text;
}
std::string lastLineWithoutLineEnd() { return readFile(shippedDatabase()) + "@Tr2\r\nend"; }

INSTANTIATE_TEST_SUITE_P(
    Contents, BrokenDatabaseFile,
    testing::Values(BrokenDatabase{"empty", empty, "Tl - z1", "fehlerhaft."},
                    BrokenDatabase{"line_of_5000_bytes", lineOf5000Bytes, "Tl - z3", ">Zeile ohne CRLF-Abschl.<"},
                    BrokenDatabase{"ten_mb_without_section_mark", tenMbWithoutMark, "Tl - z1", "fehlerhaft."},
                    BrokenDatabase{"ten_mb_in_one_line", tenMbInOneLine, "Tl - z3", ">Zeile ohne CRLF-Abschl.<"},
                    BrokenDatabase{"ten_mb_of_lines", tenMbOfLines, "Tl - TMAXSTR", "fehlerhaft."},
                    BrokenDatabase{"ten_mb_of_sections", tenMbOfSections, "Tl - maxgrzahl", "Kapazit"},
                    BrokenDatabase{"last_line_without_line_end", lastLineWithoutLineEnd, "Tl - z3",
                                   ">Zeile ohne CRLF-Abschl.<"}),
    [](const testing::TestParamInfo<BrokenDatabase>& param) { return std::string(param.param.name); });

TEST(DatabaseFile, MissingIsReportedAsNotFound) {
  ProgramDirectory dir(false);
  ProgramResult result = runTavo(dir.run(StandardInput::Closed));
  expectReport(result, "Tl - open");
  EXPECT_NE(result.out.find("nicht gefunden."), std::string::npos);
  EXPECT_NE(result.err.find("-: No such file or directory"), std::string::npos) << result.err;
}

TEST(DatabaseFile, DirectoryIsReportedAsAFailedRead) {
  ProgramDirectory dir(false);
  std::filesystem::create_directory(dir.databasePath());
  ProgramResult result = runTavo(dir.run(StandardInput::Closed));
  expectReport(result, "Tl - read");
  EXPECT_NE(result.out.find("fehlerhaft."), std::string::npos);
  EXPECT_NE(result.err.find("-: Is a directory"), std::string::npos) << result.err;
}

// A FIFO is no database (without a writer its open waited for one for
// good): refused at once, in the report of a failed open.
TEST(DatabaseFile, AFifoIsRefusedWithoutWaiting) {
  ProgramDirectory dir(false);
  ASSERT_EQ(mkfifo(dir.databasePath().c_str(), 0600), 0);
  ProgramRun run = dir.run(StandardInput::Closed);
  run.timeLimitSeconds = 10;
  const ProgramResult result = runTavo(run);
  ASSERT_FALSE(result.timedOut) << "the open waited for a writer";
  expectReport(result, "Tl - open");
  EXPECT_NE(result.out.find(">keine Datei<"), std::string::npos) << result.out;
  EXPECT_NE(result.err.find("-: Operation not supported"), std::string::npos) << result.err;
}

TEST(DatabaseFile, UnreadableIsReportedWithTheSystemsReason) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads a file without read permission";
  ProgramDirectory dir;
  ASSERT_EQ(chmod(dir.databasePath().c_str(), 0), 0);
  ProgramResult result = runTavo(dir.run(StandardInput::Closed));
  expectReport(result, "Tl - open");
  EXPECT_NE(result.err.find("-: Permission denied"), std::string::npos) << result.err;
}

// Bytes after a Ctrl-Z at the start of a line are never looked at, however
// many there are.
TEST(DatabaseFile, TenMbBehindTheEndOfDataAreIgnored) {
  ProgramDirectory dir;
  std::string tail(TEN_MB, '\0');
  std::mt19937 random(7);
  for (char& byte : tail) byte = static_cast<char>(random());
  dir.writeDatabase(readFile(shippedDatabase()) + "\x1a" + tail);
  ProgramResult result = runTavo(dir.run(StandardInput::Closed));
  ASSERT_TRUE(result.exited) << result.err;
  EXPECT_EQ(result.status, 0);
  EXPECT_NE(result.out.find(PROMPT), std::string::npos);
}

// Random bytes, with and without section marks and line ends: the load
// either succeeds (and the prompt is reached) or is reported.
TEST(DatabaseFile, BinaryGarbageLoadsOrIsReported) {
  for (unsigned seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::string bytes(1000 + random() % 20000, '\0');
    for (char& byte : bytes) {
      unsigned value = random() % 300;
      // Now and then a line end or a section mark, so that sections form.
      byte = static_cast<char>(value < 256 ? value : (value < 280 ? '\n' : (value < 290 ? '\r' : '@')));
    }
    if (seed % 3 == 0) bytes = "@Tr1\r\n" + bytes;
    ProgramDirectory dir(false);
    dir.writeDatabase(bytes);
    ProgramResult result = runTavo(dir.run(StandardInput::Closed));
    ASSERT_FALSE(result.timedOut);
    ASSERT_TRUE(result.exited) << "ended by signal " << result.signal << "\n" << result.err;
    if (result.status == 1) {
      EXPECT_TRUE(endsWith(result.out, ABORT_LINE)) << result.out;
    } else {
      EXPECT_EQ(result.status, 0);
      EXPECT_NE(result.out.find(PROMPT), std::string::npos);
    }
  }
}

}  // namespace
