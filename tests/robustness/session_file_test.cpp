// Scripted runs and recordings are files a user names: a script that
// cannot be read is refused before the run with status 2 and the reason;
// a recording that cannot be written is reported, and the run it records
// still ends with its report.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "program_run.h"

namespace {

constexpr char REPORT_START[] = "Computerleistung:";

ProgramResult runWith(const ProgramDirectory& dir, std::initializer_list<std::string> options) {
  ProgramRun run = dir.run(StandardInput::Closed);
  run.argv.push_back("--headless");
  run.argv.insert(run.argv.end(), options);
  return runTavo(run);
}

// How often piece stands in text, so that a message told twice is caught.
int timesIn(const std::string& text, const std::string& piece) {
  int times = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size())) ++times;
  return times;
}

struct BadScript {
  const char* name;
  const char* option;                           // --script or --replay
  std::string (*make)(const std::string& dir);  // writes the file, returns its path
  const char* message;                          // after "tavo: " and the path
};

void PrintTo(const BadScript& c, std::ostream* os) { *os << c.name; }

std::string missing(const std::string& dir) { return dir + "/missing.txt"; }
std::string directory(const std::string& dir) { return dir; }
std::string unknownWord(const std::string& dir) {
  writeFile(dir + "/s.txt", "keys 1\nfly away\n");
  return dir + "/s.txt";
}
std::string binary(const std::string& dir) {
  std::string bytes;
  for (int i = 0; i < 4096; ++i) bytes += static_cast<char>((i * 37) & 0xFF);
  writeFile(dir + "/s.bin", bytes);
  return dir + "/s.bin";
}
std::string tooLarge(const std::string& dir) {
  writeFile(dir + "/big.txt", std::string(17u << 20, '#'));
  return dir + "/big.txt";
}
std::string frameOutOfRange(const std::string& dir) {
  writeFile(dir + "/s.txt", "at 1000000000000 q\n");
  return dir + "/s.txt";
}

class SessionFile : public testing::TestWithParam<BadScript> {};

TEST_P(SessionFile, IsRefusedBeforeTheRunWithItsReason) {
  ProgramDirectory dir;
  std::string path = GetParam().make(dir.path);
  ProgramResult result = runWith(dir, {GetParam().option, path});
  ASSERT_TRUE(result.exited) << "ended by signal " << result.signal << "\n" << result.err;
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.err.find(GetParam().message), std::string::npos) << result.err;
  EXPECT_EQ(result.out.find("Welche Bahn"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SessionFile,
    testing::Values(BadScript{"missing", "--script", missing, "tavo: cannot open "},
                    BadScript{"directory", "--script", directory, "tavo: cannot read "},
                    BadScript{"unknown_word", "--script", unknownWord, "s.txt: line 2: unknown word 'fly'"},
                    BadScript{"binary_recording", "--replay", binary, "s.bin: line 1: NUL byte"},
                    // 17 MiB without a line break: refused at its first line, never read whole.
                    BadScript{"one_endless_line", "--script", tooLarge, "big.txt: line 1: line longer than 4096 bytes"},
                    BadScript{"frame_out_of_range", "--script", frameOutOfRange, "line 1: at needs a frame"}),
    [](const testing::TestParamInfo<BadScript>& param) { return std::string(param.param.name); });

// Told before the run, so that a played session is not lost for its path.
TEST(Recording, ThatCannotBeCreatedIsRefusedBeforeTheRun) {
  ProgramDirectory dir;
  writeFile(dir.path + "/s.txt", "keys 1\n");
  std::string recording = dir.path + "/no/such/dir/rec.txt";
  ProgramResult result = runWith(dir, {"--script", dir.path + "/s.txt", "--record", recording});
  ASSERT_TRUE(result.exited) << result.err;
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.out.find("Welche Bahn"), std::string::npos);
  EXPECT_EQ(timesIn(result.err, "tavo: cannot write the recording " + recording + ": No such file or directory"), 1)
      << result.err;
}

// A device that takes no data: the recording's first lines are written
// when the run begins, so the path is refused before anything is played,
// and told once.
TEST(Recording, OnADeviceThatTakesNoDataIsRefusedBeforeTheRun) {
  struct stat full;
  if (stat("/dev/full", &full) != 0 || !S_ISCHR(full.st_mode)) GTEST_SKIP() << "no /dev/full here";
  ProgramDirectory dir;
  writeFile(dir.path + "/s.txt", "keys 1\n");
  ProgramResult result = runWith(dir, {"--script", dir.path + "/s.txt", "--record", "/dev/full"});
  ASSERT_TRUE(result.exited) << result.err;
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.out.find("Welche Bahn"), std::string::npos);
  EXPECT_EQ(timesIn(result.err, "tavo: cannot write the recording /dev/full: No space left on device"), 1)
      << result.err;
  struct stat after;
  ASSERT_EQ(stat("/dev/full", &after), 0);
  EXPECT_TRUE(S_ISCHR(after.st_mode)) << "the device is written in place, never replaced";
}

// What was recorded plays back to the same run, also when the race loop's
// frames count past 32 bits (a script starts them there: a run of 251 days
// at 99 frames per second), where the count once overflowed.
TEST(Recording, PlaysBackToTheSameReport) {
  const struct {
    const char* name;
    int64_t start;
  } cases[] = {{"from the first frame", 0}, {"across 2^31", INT32_MAX - 200}, {"past 2^32", (int64_t{1} << 32) + 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramDirectory dir;
    const auto at = [&](int64_t frame) { return std::to_string(c.start + frame); };
    writeFile(dir.path + "/s.txt", "keys 1\nstart " + std::to_string(c.start) + "\nat " + at(2) + " b\nat " + at(180) +
                                       " w\nat " + at(180) + ".1 o\nat " + at(1500) + " Esc\n");
    ProgramResult recorded = runWith(dir, {"--script", dir.path + "/s.txt", "--record", dir.path + "/rec.txt"});
    ASSERT_TRUE(recorded.exited) << recorded.err;
    ASSERT_EQ(recorded.status, 0) << recorded.err;
    EXPECT_NE(recorded.out.find("Runden         2       2"), std::string::npos) << "laps were counted\n"
                                                                                << recorded.out;
    ProgramResult replayed = runWith(dir, {"--replay", dir.path + "/rec.txt"});
    ASSERT_TRUE(replayed.exited) << replayed.err;
    EXPECT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_EQ(replayed.out, recorded.out);
  }
}

// A script is played from its file as the run goes when its lines keep to
// the order of their frames, and held whole when they do not: both give the
// same run, as does the same script read from a pipe.
TEST(Script, OutOfOrderOrOnAPipePlaysAsInOrder) {
  ProgramDirectory dir;
  const std::string ordered = "keys 1\nat 2 b\nat 180 w\nat 180.1 o\nsecond 400 1000006\nat 1500 Esc\n";
  const std::string shuffled = "keys 1\nat 1500 Esc\nat 180.1 o\nsecond 400 1000006\nat 2 b\nat 180 w\n";
  writeFile(dir.path + "/ordered.txt", ordered);
  writeFile(dir.path + "/shuffled.txt", shuffled);
  const ProgramResult inOrder = runWith(dir, {"--script", dir.path + "/ordered.txt"});
  ASSERT_TRUE(inOrder.exited && inOrder.status == 0) << inOrder.err;
  EXPECT_NE(inOrder.out.find("Runden         2       2"), std::string::npos) << inOrder.out;
  const ProgramResult outOfOrder = runWith(dir, {"--script", dir.path + "/shuffled.txt"});
  EXPECT_EQ(outOfOrder.out, inOrder.out);
  const std::string fromAPipe =
      commandOutput("cat '" + dir.path + "/ordered.txt' | '" + dir.executable + "' --headless --script /dev/stdin");
  EXPECT_EQ(fromAPipe, inOrder.out);
}

}  // namespace
