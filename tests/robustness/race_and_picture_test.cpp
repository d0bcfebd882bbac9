// The race loop and the picture at its end, from outside: the input may end
// while the race runs, and the picture may have nowhere to go. Neither may
// hang the program or cost the run its report.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "live_program.h"
#include "program_run.h"

namespace {

constexpr char REPORT_START[] = "Computerleistung:";
constexpr char CLOSING_SEPARATOR[] = "----------------------------------------------------\n";

ProgramRun raceRun(const ProgramDirectory& dir, std::initializer_list<std::string> options) {
  ProgramRun run = dir.run(StandardInput::Text, "1");  // track 1, then the input ends
  run.argv.insert(run.argv.end(), options);
  return run;
}

// How a live run ended, in runTavo's terms.
ProgramResult endOf(LiveProgram& tavo, double seconds) {
  ProgramResult result;
  int waitStatus = 0;
  result.timedOut = !tavo.waitForEnd(&waitStatus, seconds);
  if (!result.timedOut && WIFEXITED(waitStatus)) {
    result.exited = true;
    result.status = WEXITSTATUS(waitStatus);
  } else if (!result.timedOut && WIFSIGNALED(waitStatus)) {
    result.signal = WTERMSIG(waitStatus);
  }
  result.out = tavo.out;
  result.err = tavo.err;
  return result;
}

// status: 1 when a picture asked for could not be written.
void expectWholeRun(const ProgramResult& result, int status = 0) {
  ASSERT_FALSE(result.timedOut) << "the race loop did not end with the input";
  ASSERT_TRUE(result.exited) << "ended by signal " << result.signal << "\n" << result.err;
  EXPECT_EQ(result.status, status) << result.err;
  EXPECT_NE(result.out.find(REPORT_START), std::string::npos) << result.out;
  EXPECT_TRUE(endsWith(result.out, CLOSING_SEPARATOR)) << result.out;
}

// The end of input while a race runs leaves it as Esc would, and the menu
// too. The race's key is typed after the track's: the race loop empties the
// keys typed before it began, so the key is typed a few times, which a
// race ignores; the recording shows that one of them was read.
TEST(RaceInput, EndOfInputInTheRaceLeadsToTheReport) {
  ProgramDirectory dir;
  const std::string recording = dir.path + "/race.txt";
  LiveProgram tavo;
  LiveOptions options;
  options.argv = {dir.executable, "--headless", "--record", recording};
  ASSERT_TRUE(tavo.start(options));
  tavo.type("1");
  ASSERT_TRUE(tavo.waitFor("Welche Bahn (1-9) ? ", 30)) << tavo.out;
  for (int i = 0; i < 5; ++i) {
    tavo.drain(0.3);
    tavo.type("b");
  }
  tavo.drain(0.3);
  tavo.closeInput();
  expectWholeRun(endOf(tavo, 30));
  const std::string recorded = readFile(recording);
  EXPECT_NE(recorded.find(" b\n"), std::string::npos) << "no race began:\n" << recorded;
  EXPECT_NE(recorded.find("\nend "), std::string::npos) << recorded;
}

// The track's key and at once the end of input: the race loop begins and
// finds the input ended while it empties the keys typed before it; the keys
// after the track's are among those and never reach the menu.
TEST(RaceInput, ClosedInputAfterTheTrackKeyLeadsToTheReport) {
  ProgramDirectory dir;
  const std::string recording = dir.path + "/race.txt";
  ProgramRun run = dir.run(StandardInput::Text, "1bwwoo\x1b");
  run.argv.insert(run.argv.end(), {"--headless", "--record", recording});
  expectWholeRun(runTavo(run));
  const std::string recorded = readFile(recording);
  EXPECT_EQ(recorded.find("\nat "), std::string::npos) << "a key typed before the race was read:\n" << recorded;
}

TEST(Screenshot, WrittenWhereThePathAllows) {
  ProgramDirectory dir;
  std::string picture = dir.path + "/end.png";
  expectWholeRun(runTavo(raceRun(dir, {"--headless", "--screenshot", picture})));
  EXPECT_EQ(readFile(picture).substr(0, 8), "\x89PNG\r\n\x1a\n");
}

struct BadPicturePath {
  const char* name;
  const char* relativePath;  // below the run's directory
  const char* reason;        // the system's text in the message
};

void PrintTo(const BadPicturePath& c, std::ostream* os) { *os << c.name; }

class ScreenshotPath : public testing::TestWithParam<BadPicturePath> {};

// A clear message on the error stream, and the run goes on to its report;
// its status tells of the failure.
TEST_P(ScreenshotPath, CannotBeWrittenButTheRunIsNotLost) {
  ProgramDirectory dir;
  writeFile(dir.path + "/plain-file", "not a directory");
  std::string picture = dir.path + "/" + GetParam().relativePath;
  ProgramResult result = runTavo(raceRun(dir, {"--headless", "--screenshot", picture}));
  expectWholeRun(result, 1);
  EXPECT_NE(result.err.find("tavo: cannot write the screenshot " + picture + ": " + GetParam().reason),
            std::string::npos)
      << result.err;
  EXPECT_FALSE(std::filesystem::is_regular_file(picture));
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ScreenshotPath,
    testing::Values(BadPicturePath{"missing_directory", "no/such/dir/end.png", "No such file or directory"},
                    BadPicturePath{"below_a_plain_file", "plain-file/end.png", "Not a directory"},
                    BadPicturePath{"a_directory_itself", ".", "Is a directory"}),
    [](const testing::TestParamInfo<BadPicturePath>& param) { return std::string(param.param.name); });

TEST(Screenshot, UnwritableDirectoryIsReported) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into a directory without write permission";
  ProgramDirectory dir;
  std::filesystem::create_directory(dir.path + "/locked");
  std::filesystem::permissions(dir.path + "/locked",
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  std::string picture = dir.path + "/locked/end.png";
  ProgramResult result = runTavo(raceRun(dir, {"--headless", "--screenshot", picture}));
  expectWholeRun(result, 1);
  EXPECT_NE(result.err.find("Permission denied"), std::string::npos) << result.err;
}

// A picture path that names a device which takes no data: the failed
// picture is reported, and the device is left where it is (the writer used
// to remove whatever the path named after a failed write).
TEST(Screenshot, DeviceThatTakesNoDataIsReportedAndKept) {
  ProgramDirectory dir;
  std::string device = dir.path + "/full";
  if (mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0) GTEST_SKIP() << "cannot make a device node here";
  ProgramResult result = runTavo(raceRun(dir, {"--headless", "--screenshot", device}));
  expectWholeRun(result, 1);
  EXPECT_NE(result.err.find("tavo: cannot write the screenshot " + device), std::string::npos) << result.err;
  struct stat after;
  ASSERT_EQ(stat(device.c_str(), &after), 0) << "the device was removed";
  EXPECT_TRUE(S_ISCHR(after.st_mode));
}

}  // namespace
