// The program on a real terminal (a pseudo-terminal): while it reads keys
// the terminal is in raw mode; however it ends, by its own exit, by Ctrl-C
// or by a signal, the terminal must be left exactly as it was found.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "program_run.h"

namespace {

using Clock = std::chrono::steady_clock;

struct TerminalRun {
  int master = -1;
  int output = -1;  // where the program's standard output is read: the terminal, or a pipe
  pid_t child = -1;
  std::string screen;

  ~TerminalRun() {
    if (child > 0) {
      kill(child, SIGKILL);
      waitpid(child, nullptr, 0);
    }
    if (master >= 0) close(master);
    if (output >= 0 && output != master) close(output);
  }

  // The reader of a pipe on standard output goes away (as "tavo | head"
  // does); the program's next output meets a closed pipe.
  void closeOutputPipe() {
    if (output >= 0 && output != master) close(output);
    output = -1;
  }

  // Starts tavo with the pseudo-terminal as its controlling terminal and
  // as all three standard streams.
  bool start(const ProgramDirectory& dir, struct termios* before, bool headless, bool outputToPipe) {
    int slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return false;
    if (tcgetattr(master, before) != 0) return false;
    int pipeEnds[2] = {-1, -1};
    if (outputToPipe && pipe(pipeEnds) != 0) return false;
    output = outputToPipe ? pipeEnds[0] : master;
    child = fork();
    if (child < 0) return false;
    if (child == 0) {
      setsid();
      ioctl(slave, TIOCSCTTY, 0);
      signal(SIGPIPE, SIG_DFL);
      for (int fd = 0; fd <= 2; ++fd) dup2(slave, fd);
      if (outputToPipe) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
      }
      if (slave > 2) close(slave);
      close(master);
      char headlessOption[] = "--headless";
      char* argv[] = {const_cast<char*>(dir.executable.c_str()), headless ? headlessOption : nullptr, nullptr};
      execv(dir.executable.c_str(), argv);
      _exit(127);
    }
    close(slave);
    if (outputToPipe) close(pipeEnds[1]);
    return true;
  }

  // Reads what the program shows until text appears; false after seconds.
  bool readUntil(const std::string& text, int seconds) {
    auto deadline = Clock::now() + std::chrono::seconds(seconds);
    while (screen.find(text) == std::string::npos) {
      if (Clock::now() > deadline) return false;
      struct pollfd fd = {output, POLLIN, 0};
      if (poll(&fd, 1, 100) > 0) {
        char buffer[4096];
        ssize_t n = read(output, buffer, sizeof buffer);
        if (n <= 0) return false;
        screen.append(buffer, static_cast<size_t>(n));
      }
    }
    return true;
  }

  bool waitForRawMode(int seconds) {
    auto deadline = Clock::now() + std::chrono::seconds(seconds);
    for (;;) {
      struct termios now;
      if (tcgetattr(master, &now) == 0 && (now.c_lflag & ICANON) == 0) return true;
      if (Clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  // Waits for the end while draining the screen, so that the program can
  // never block on a full terminal; false after seconds.
  // When keys are given they are typed again every half second: a key that
  // arrives while the program empties the keyboard buffer (at the start of
  // the race) is dropped on purpose.
  bool waitForEnd(int* waitStatus, int seconds, const char* keys = nullptr) {
    auto deadline = Clock::now() + std::chrono::seconds(seconds);
    auto nextTyping = Clock::now() + std::chrono::milliseconds(500);
    for (;;) {
      if (keys != nullptr && Clock::now() > nextTyping) {
        ssize_t ignored = write(master, keys, std::strlen(keys));
        (void)ignored;
        nextTyping = Clock::now() + std::chrono::milliseconds(500);
      }
      pid_t done = waitpid(child, waitStatus, WNOHANG);
      if (done == child) {
        child = -1;
        return true;
      }
      if (Clock::now() > deadline) return false;
      struct pollfd fd = {master, POLLIN, 0};
      if (poll(&fd, 1, 20) > 0) {
        char buffer[4096];
        ssize_t n = read(master, buffer, sizeof buffer);
        if (n > 0) screen.append(buffer, static_cast<size_t>(n));
      }
    }
  }
};

void expectSameSettings(const struct termios& before, const struct termios& after) {
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
  EXPECT_EQ(after.c_cflag, before.c_cflag);
  EXPECT_EQ(after.c_lflag, before.c_lflag) << "ICANON/ECHO left switched off";
  EXPECT_EQ(std::memcmp(after.c_cc, before.c_cc, sizeof before.c_cc), 0);
}

enum class Ending { Signal, Bytes };

struct TerminalEnding {
  const char* name;
  bool withDatabase;  // false: the program waits in the error report
  Ending how;
  int signal;                   // sent with kill, or expected from the bytes
  const char* bytes;            // written to the terminal as keys
  int expectedExit;             // when it ends by exit; -1: ends by the signal
  const char* track = nullptr;  // a track digit typed first: the ending comes in the race
  bool outputGoes = false;      // standard output is a pipe whose reader leaves at the prompt
};

void PrintTo(const TerminalEnding& c, std::ostream* os) { *os << c.name; }

class TerminalEndsWhileReadingKeys : public testing::TestWithParam<TerminalEnding> {};

TEST_P(TerminalEndsWhileReadingKeys, LeavesTheTerminalAsItWas) {
  const TerminalEnding& c = GetParam();
  ProgramDirectory dir(c.withDatabase);
  TerminalRun run;
  struct termios before;
  ASSERT_TRUE(run.start(dir, &before, c.track != nullptr, c.outputGoes));
  const char* waitingText = c.withDatabase ? "Welche Bahn (1-9) ? " : "- bitte Taste E dr";
  ASSERT_TRUE(run.readUntil(waitingText, 20)) << run.screen;
  ASSERT_TRUE(run.waitForRawMode(10)) << "the program reads keys without raw mode";
  if (c.outputGoes) {
    run.closeOutputPipe();
    ASSERT_EQ(write(run.master, c.track, 1), 1);
  } else if (c.track != nullptr) {
    ASSERT_EQ(write(run.master, c.track, 1), 1);
    // The dots of the parts read, and the three line breaks before the
    // graphics open; the race loop follows at once.
    ASSERT_TRUE(run.readUntil(".\r\n\r\n\r\n", 20)) << run.screen;
  }

  if (c.how == Ending::Signal) {
    ASSERT_EQ(kill(run.child, c.signal), 0);
  } else {
    ASSERT_EQ(write(run.master, c.bytes, std::strlen(c.bytes)), static_cast<ssize_t>(std::strlen(c.bytes)));
  }
  int waitStatus = 0;
  ASSERT_TRUE(run.waitForEnd(&waitStatus, 20, c.how == Ending::Bytes ? c.bytes : nullptr)) << "still running:\n"
                                                                                           << run.screen;
  if (c.expectedExit >= 0) {
    ASSERT_TRUE(WIFEXITED(waitStatus));
    EXPECT_EQ(WEXITSTATUS(waitStatus), c.expectedExit);
  } else {
    ASSERT_TRUE(WIFSIGNALED(waitStatus)) << "status " << waitStatus;
    EXPECT_EQ(WTERMSIG(waitStatus), c.signal);
  }

  struct termios after;
  ASSERT_EQ(tcgetattr(run.master, &after), 0);
  expectSameSettings(before, after);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, TerminalEndsWhileReadingKeys,
    testing::Values(TerminalEnding{"sigterm_at_track_prompt", true, Ending::Signal, SIGTERM, "", -1},
                    TerminalEnding{"ctrl_c_at_track_prompt", true, Ending::Bytes, SIGINT, "\x03", -1},
                    TerminalEnding{"sighup_at_track_prompt", true, Ending::Signal, SIGHUP, "", -1},
                    TerminalEnding{"esc_at_track_prompt", true, Ending::Bytes, 0, "\x1b", 0},
                    TerminalEnding{"sigterm_in_error_report", false, Ending::Signal, SIGTERM, "", -1},
                    TerminalEnding{"ctrl_c_in_error_report", false, Ending::Bytes, SIGINT, "\x03", -1},
                    TerminalEnding{"key_e_in_error_report", false, Ending::Bytes, 0, "xE", 1},
                    TerminalEnding{"sigterm_in_race", true, Ending::Signal, SIGTERM, "", -1, "1"},
                    TerminalEnding{"ctrl_c_in_race", true, Ending::Bytes, SIGINT, "\x03", -1, "1"},
                    TerminalEnding{"esc_in_race", true, Ending::Bytes, 0, "\x1b", 0, "1"},
                    // The report meets the closed pipe: SIGPIPE, while keys come raw.
                    TerminalEnding{"output_pipe_closed", true, Ending::Bytes, SIGPIPE, "\x1b", -1, "1", true}),
    [](const testing::TestParamInfo<TerminalEnding>& param) { return std::string(param.param.name); });

}  // namespace
