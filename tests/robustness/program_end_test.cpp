// However the program ends, what the player made is kept: the recording is
// complete and replays (or an earlier one at its path is left whole), a
// picture replaces an earlier one only when it is whole, every failure
// says the system's reason, and the status says what happened.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "live_program.h"
#include "program_run.h"

namespace {

constexpr char REPORT_START[] = "Computerleistung:";

bool exists(const std::string& path) {
  struct stat s;
  return stat(path.c_str(), &s) == 0;
}

// From the report to the end of the output.
std::string reportOf(const std::string& out) {
  const size_t at = out.find(REPORT_START);
  return at == std::string::npos ? std::string() : out.substr(at);
}

// A replay of the recording, headless, as fast as it can.
ProgramResult replay(const ProgramDirectory& dir, const std::string& recording) {
  ProgramRun run = dir.run(StandardInput::Closed);
  run.argv.push_back("--headless");
  run.argv.push_back("--replay");
  run.argv.push_back(recording);
  return runTavo(run);
}

// A race played from the keyboard (keys on a pipe that stays open), paced
// in real time and recorded: track 1, then a race for two players.
void startRecordedRace(LiveProgram& tavo, const ProgramDirectory& dir, const std::string& recording) {
  LiveOptions options;
  options.argv = {dir.executable, "--headless", "--record", recording};
  ASSERT_TRUE(tavo.start(options));
  ASSERT_TRUE(tavo.waitFor("Welche Bahn (1-9) ? ", 20)) << tavo.out << tavo.err;
  tavo.type("1");
  tavo.drain(0.5);  // keys typed before the race loop are not for the race
  tavo.type("bwo");
}

class SignalInTheRace : public testing::TestWithParam<int> {};

TEST_P(SignalInTheRace, LeavesACompleteRecordingThatReplaysToTheSameReport) {
  const int sig = GetParam();
  ProgramDirectory dir;
  const std::string recording = dir.path + "/rec.txt";
  LiveProgram tavo;
  startRecordedRace(tavo, dir, recording);
  tavo.drain(2.0);
  ASSERT_EQ(kill(tavo.pid, sig), 0);
  int status = 0;
  ASSERT_TRUE(tavo.waitForEnd(&status, 20)) << "still running after the signal";
  ASSERT_TRUE(WIFSIGNALED(status)) << describeStatus(status) << "\n" << tavo.err;
  EXPECT_EQ(WTERMSIG(status), sig) << "the status tells which signal ended it";
  EXPECT_FALSE(exists(recording + ".partial")) << "the temporary file was left";
  const std::string recorded = readFile(recording);
  EXPECT_NE(recorded.find("\nat "), std::string::npos) << recorded;
  EXPECT_NE(recorded.find("\nend "), std::string::npos) << "where the input ended\n" << recorded;
  const std::string report = reportOf(tavo.out);
  EXPECT_FALSE(report.empty()) << "the report of the race\n" << tavo.out;
  const ProgramResult replayed = replay(dir, recording);
  EXPECT_TRUE(replayed.exited && replayed.status == 0) << replayed.err;
  EXPECT_EQ(reportOf(replayed.out), report);
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalInTheRace, testing::Values(SIGTERM, SIGHUP, SIGINT, SIGQUIT),
                         [](const testing::TestParamInfo<int>& p) { return std::string(sigabbrev_np(p.param)); });

TEST(KilledInTheRace, LosesAtMostTheLastSecondAndLeavesTheEarlierRecording) {
  ProgramDirectory dir;
  const std::string recording = dir.path + "/rec.txt";
  writeFile(recording, "earlier recording\n");
  LiveProgram tavo;
  startRecordedRace(tavo, dir, recording);
  tavo.drain(3.0);
  ASSERT_EQ(kill(tavo.pid, SIGKILL), 0);
  int status = 0;
  ASSERT_TRUE(tavo.waitForEnd(&status, 20));
  EXPECT_EQ(readFile(recording), "earlier recording\n") << "a recording that was not finished replaced it";
  const std::string partial = readFile(recording + ".partial");
  // About three seconds of the race were played: their clock lines and
  // keys are on disk, all but the last second.
  size_t seconds = 0;
  for (size_t at = partial.find("\nsecond "); at != std::string::npos; at = partial.find("\nsecond ", at + 1))
    ++seconds;
  EXPECT_GE(seconds, 2u) << partial;
  EXPECT_NE(partial.find("\nat "), std::string::npos) << partial;
  const ProgramResult replayed = replay(dir, recording + ".partial");
  EXPECT_TRUE(replayed.exited && replayed.status == 0) << replayed.err;
  EXPECT_NE(replayed.out.find(REPORT_START), std::string::npos);
}

// The reader of standard output leaves (tavo ... | head -c 10): the
// program ends by SIGPIPE at its next output, with the recording complete.
TEST(ClosedOutputPipe, LeavesACompleteRecording) {
  ProgramDirectory dir;
  writeFile(dir.path + "/s.txt", "keys 1\nat 5 b\nat 30 w\nat 400 Esc\n");
  const std::string recording = dir.path + "/rec.txt";
  ProgramRun run = programRun("/bin/sh", {"-c", "\"$0\" --headless --script \"$1\" --record \"$2\" | head -c 10",
                                          dir.executable, dir.path + "/s.txt", recording});
  run.input = StandardInput::Closed;
  const ProgramResult piped = runTavo(run);
  ASSERT_TRUE(piped.exited) << piped.err;
  EXPECT_EQ(piped.out.size(), 10u);
  const std::string recorded = readFile(recording);
  EXPECT_NE(recorded.find("\nend "), std::string::npos) << recorded;
  const ProgramResult replayed = replay(dir, recording);
  EXPECT_TRUE(replayed.exited && replayed.status == 0) << replayed.err;
  EXPECT_NE(replayed.out.find(REPORT_START), std::string::npos);
}

// A file of the run that the disk cannot take whole.
struct FullDiskCase {
  const char* name;
  const char* script;  // played with --script; nullptr: none
  const char* keys;    // typed before the input ends
  const char* option;  // the file's option
  const char* file;    // in the run's folder
  const char* earlier;
  long fileSizeLimit;
  const char* what;    // the message: "tavo: cannot write the <what> <path><reason>"
  const char* reason;  // from the colon on
};

void PrintTo(const FullDiskCase& c, std::ostream* os) { *os << c.name; }

class FullDiskMidFile : public testing::TestWithParam<FullDiskCase> {};

// A disk that fills up (here: the file-size limit) while a file of the run
// is written: the failure is told with the system's reason, the run goes on
// to its report, the status says it failed, and the earlier file at the
// path is left whole.
TEST_P(FullDiskMidFile, KeepsTheEarlierFileAndSaysWhy) {
  const FullDiskCase& c = GetParam();
  ProgramDirectory dir;
  const std::string path = dir.path + "/" + c.file;
  writeFile(path, c.earlier);
  LiveProgram tavo;
  LiveOptions options;
  options.argv = {dir.executable, "--headless"};
  if (c.script != nullptr) {
    writeFile(dir.path + "/s.txt", c.script);
    options.argv.insert(options.argv.end(), {"--script", dir.path + "/s.txt"});
  }
  options.argv.insert(options.argv.end(), {c.option, path});
  options.fileSizeLimit = c.fileSizeLimit;
  ASSERT_TRUE(tavo.start(options));
  tavo.type(c.keys);
  tavo.closeInput();
  int status = 0;
  ASSERT_TRUE(tavo.waitForEnd(&status, 60));
  ASSERT_TRUE(WIFEXITED(status)) << describeStatus(status) << "\n" << tavo.err;
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_NE(tavo.err.find(std::string("tavo: cannot write the ") + c.what + " " + path + c.reason), std::string::npos)
      << tavo.err;
  EXPECT_NE(tavo.out.find(REPORT_START), std::string::npos);
  EXPECT_EQ(readFile(path), c.earlier);
  EXPECT_FALSE(exists(path + ".partial"));
}

INSTANTIATE_TEST_SUITE_P(Files, FullDiskMidFile,
                         testing::Values(
                             // Ten thousand virtual seconds of the menu and the demonstration: a
                             // clock line for each, far more than the limit takes.
                             FullDiskCase{"recording", "keys 1\nclock 2\nend 20000\n", "", "--record", "rec.txt",
                                          "earlier recording\n", 4096, "recording",
                                          ": File too large; an earlier file there stays as it was"},
                             // The race's end picture, after track 1 and the end of input.
                             FullDiskCase{"picture", nullptr, "1", "--screenshot", "end.png", "earlier picture", 200,
                                          "screenshot", ": File too large"}),
                         [](const testing::TestParamInfo<FullDiskCase>& p) { return std::string(p.param.name); });

TEST(FullDisk, AWholePictureReplacesTheEarlierOne) {
  ProgramDirectory dir;
  const std::string picture = dir.path + "/end.png";
  writeFile(picture, "earlier picture");
  ProgramRun run = dir.run(StandardInput::Text, "1");
  run.argv.insert(run.argv.end(), {"--headless", "--screenshot", picture});
  const ProgramResult result = runTavo(run);
  EXPECT_TRUE(result.exited && result.status == 0) << result.err;
  EXPECT_EQ(readFile(picture).substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_FALSE(exists(picture + ".partial"));
}

// A recording path that names a FIFO is written in place, as a stream for
// the reader at its other end; the FIFO stays a FIFO.
TEST(RecordingIntoAFifo, GoesToItsReaderInPlace) {
  ProgramDirectory dir;
  const std::string fifo = dir.path + "/rec.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  writeFile(dir.path + "/s.txt", "keys 1\nat 5 b\nat 30 w\nat 400 Esc\n");
  LiveProgram reader;
  LiveOptions readerOptions;
  readerOptions.argv = {"/bin/cat", fifo};
  ASSERT_TRUE(reader.start(readerOptions));
  ProgramRun run = dir.run(StandardInput::Closed);
  run.argv.insert(run.argv.end(), {"--headless", "--script", dir.path + "/s.txt", "--record", fifo});
  const ProgramResult recorded = runTavo(run);
  EXPECT_TRUE(recorded.exited && recorded.status == 0) << recorded.err;
  int status = 0;
  ASSERT_TRUE(reader.waitForEnd(&status, 20));
  EXPECT_NE(reader.out.find("\nend "), std::string::npos) << reader.out;
  struct stat after;
  ASSERT_EQ(stat(fifo.c_str(), &after), 0);
  EXPECT_TRUE(S_ISFIFO(after.st_mode)) << "the FIFO was replaced by a file";
}

// Nobody reads the FIFO: the program waits for a reader at its start, and a
// signal still ends it (within the grace of its clean-ups), never a hang.
TEST(RecordingIntoAFifo, WithoutAReaderASignalStillEndsTheProgram) {
  ProgramDirectory dir;
  const std::string fifo = dir.path + "/rec.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  LiveProgram tavo;
  LiveOptions options;
  options.argv = {dir.executable, "--headless", "--record", fifo};
  // The grace of the clean-ups shortened from its 5 s to 1 s.
  options.environment = {"TAVO_END_GRACE_SECONDS=1"};
  ASSERT_TRUE(tavo.start(options));
  tavo.drain(0.5);
  ASSERT_EQ(kill(tavo.pid, SIGTERM), 0);
  const auto signalled = std::chrono::steady_clock::now();
  int status = 0;
  ASSERT_TRUE(tavo.waitForEnd(&status, 20)) << "waits for ever for a reader";
  const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - signalled;
  ASSERT_TRUE(WIFSIGNALED(status)) << describeStatus(status);
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  EXPECT_LT(waited.count(), 4.0) << "the grace was not shortened";
}

struct OutputCase {
  const char* name;
  std::vector<std::string> options;
  const char* keys;
};

void PrintTo(const OutputCase& c, std::ostream* os) { *os << c.name; }

class StandardOutputOnAFullDevice : public testing::TestWithParam<OutputCase> {};

// > /dev/full: nothing the program printed arrived; it must say so.
TEST_P(StandardOutputOnAFullDevice, IsReportedWithANonZeroStatus) {
  ProgramDirectory dir;
  LiveProgram tavo;
  LiveOptions options;
  options.argv = {dir.executable};
  options.argv.insert(options.argv.end(), GetParam().options.begin(), GetParam().options.end());
  options.outputToDevFull = true;
  ASSERT_TRUE(tavo.start(options));
  tavo.type(GetParam().keys);
  tavo.closeInput();
  int status = 0;
  ASSERT_TRUE(tavo.waitForEnd(&status, 60));
  ASSERT_TRUE(WIFEXITED(status)) << describeStatus(status);
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_NE(tavo.err.find("tavo: cannot write the standard output: No space left on device"), std::string::npos)
      << tavo.err;
}

INSTANTIATE_TEST_SUITE_P(Outputs, StandardOutputOnAFullDevice,
                         testing::Values(OutputCase{"help", {"--help"}, ""}, OutputCase{"version", {"--version"}, ""},
                                         OutputCase{"whole_run", {"--headless"}, "1"},
                                         OutputCase{"left_at_the_prompt", {"--headless"}, "\x1b"}),
                         [](const testing::TestParamInfo<OutputCase>& p) { return std::string(p.param.name); });

struct TermCase {
  const char* name;
  const char* term;  // "" unsets TERM
  bool screenCodes;
};

void PrintTo(const TermCase& c, std::ostream* os) { *os << c.name; }

class TerminalType : public testing::TestWithParam<TermCase> {};

// Screen codes go only to a terminal that the terminal database describes;
// a "dumb" or unknown one gets the plain text.
TEST_P(TerminalType, GetsScreenCodesOnlyWhenItKnowsThem) {
  ProgramDirectory dir(false);  // no database: the error report uses clreol too
  LiveProgram tavo;
  LiveOptions options;
  options.argv = {dir.executable};
  options.onTerminal = true;
  options.environment = {std::string("TERM=") + GetParam().term};
  ASSERT_TRUE(tavo.start(options));
  ASSERT_TRUE(tavo.waitFor("- bitte Taste E", 20)) << tavo.out;
  tavo.drain(0.2);
  tavo.type("E");
  int status = 0;
  ASSERT_TRUE(tavo.waitForEnd(&status, 20));
  EXPECT_EQ(tavo.out.find("\x1b[") != std::string::npos, GetParam().screenCodes) << tavo.out;
}

INSTANTIATE_TEST_SUITE_P(Terminals, TerminalType,
                         testing::Values(TermCase{"dumb", "dumb", false},
                                         TermCase{"unknown", "no-such-terminal", false}, TermCase{"unset", "", false},
                                         TermCase{"xterm", "xterm", true}),
                         [](const testing::TestParamInfo<TermCase>& p) { return std::string(p.param.name); });

// A shell's job control, as small as it can be: tavo runs as the
// foreground job of a terminal; Ctrl-Z stops it; the shell takes the
// terminal back and continues tavo in the background (bg). The job must go
// on running there: taking the terminal back into its key-by-key mode from
// the background stopped it again (SIGTTOU), and its window froze.
enum JobOutcome { RAN_ON = 0, STOPPED_AGAIN = 1, NEVER_STOPPED = 2, SHELL_FAILED = 3 };

[[noreturn]] void runShell(int slave, const std::string& executable) {
  setsid();
  ioctl(slave, TIOCSCTTY, 0);
  for (int fd = 0; fd <= 2; ++fd) dup2(slave, fd);
  if (slave > 2) close(slave);
  signal(SIGTTOU, SIG_IGN);  // the shell hands the terminal over and takes it back
  const pid_t job = fork();
  if (job == 0) {
    setpgid(0, 0);
    signal(SIGTTOU, SIG_DFL);
    execl(executable.c_str(), executable.c_str(), "--headless", static_cast<char*>(nullptr));
    _exit(127);
  }
  setpgid(job, job);
  tcsetpgrp(STDIN_FILENO, job);
  int status = 0;
  // Ctrl-Z, typed by the test once the race loop runs.
  if (waitpid(job, &status, WUNTRACED) != job || !WIFSTOPPED(status)) _exit(NEVER_STOPPED);
  tcsetpgrp(STDIN_FILENO, getpgrp());
  kill(-job, SIGCONT);  // bg
  int outcome = RAN_ON;
  for (int i = 0; i < 150; ++i) {
    const pid_t changed = waitpid(job, &status, WUNTRACED | WNOHANG);
    if (changed == job && WIFSTOPPED(status)) {
      outcome = STOPPED_AGAIN;
      break;
    }
    if (changed == job) _exit(SHELL_FAILED);  // it ended
    usleep(10000);
  }
  kill(-job, SIGKILL);
  kill(-job, SIGCONT);
  waitpid(job, &status, 0);
  _exit(outcome);
}

TEST(BackgroundJob, GoesOnRunningAfterCtrlZAndBg) {
  ProgramDirectory dir;
  int master = -1, slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  struct termios initial;
  ASSERT_EQ(tcgetattr(master, &initial), 0);
  const pid_t shell = fork();
  ASSERT_GE(shell, 0);
  if (shell == 0) {
    close(master);
    runShell(slave, dir.executable);
  }
  close(slave);
  fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  std::string screen;
  auto drain = [&](int ms) {
    for (int waited = 0; waited < ms; waited += 20) {
      struct pollfd fd = {master, POLLIN, 0};
      if (poll(&fd, 1, 20) > 0) {
        char buffer[4096];
        const ssize_t n = read(master, buffer, sizeof buffer);
        if (n > 0) screen.append(buffer, static_cast<size_t>(n));
      }
    }
  };
  for (int i = 0; i < 1000 && screen.find("Welche Bahn (1-9) ? ") == std::string::npos; ++i) drain(20);
  ASSERT_NE(screen.find("Welche Bahn (1-9) ? "), std::string::npos) << screen;
  drain(300);
  ASSERT_EQ(write(master, "1", 1), 1);
  drain(1000);                             // the race loop runs, reading keys key by key
  ASSERT_EQ(write(master, "\x1a", 1), 1);  // Ctrl-Z
  int status = 0;
  for (int i = 0; i < 500 && waitpid(shell, &status, WNOHANG) != shell; ++i) drain(20);
  ASSERT_TRUE(WIFEXITED(status)) << "the shell did not finish\n" << screen;
  EXPECT_EQ(WEXITSTATUS(status), RAN_ON) << "1: stopped again in the background, 2: Ctrl-Z did not stop it";
  struct termios after;
  ASSERT_EQ(tcgetattr(master, &after), 0);
  EXPECT_EQ(after.c_lflag, initial.c_lflag) << "the terminal was left in the job's key-by-key mode";
  close(master);
}

}  // namespace

// The builder: a signal while a change is unsaved still keeps the track.
TEST(SignalInTheBuilder, KeepsTheTrackThatWasNotSaved) {
  const ProgramDirectory dir;
  const std::string database = dir.path + "/mine.gb1";
  LiveProgram tavo;
  LiveOptions options;
  options.argv = {dir.executable, "--edit", "--headless", "--database", database};
  ASSERT_TRUE(tavo.start(options));
  tavo.type("sl");
  tavo.drain(1.0);  // the builder takes both keys and waits for more
  ASSERT_FALSE(exists(database)) << "saved before the signal";
  ASSERT_EQ(kill(tavo.pid, SIGTERM), 0);
  int status = 0;
  ASSERT_TRUE(tavo.waitForEnd(&status, 20)) << tavo.out << tavo.err;
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << describeStatus(status);
  const std::string saved = readFile(database);
  EXPECT_NE(saved.find("\r\n1\r\nM1000\r\nN4L0\r\n2\r\nM0\r\nN4L90\r\n3\r\nE\r\n"), std::string::npos) << saved;
}
