// The display server goes away while tavo shows its window (a crashed X
// server, a cut remote session): the program ends as if the window had
// been closed, never hanging in Xlib or crashing, with its recording
// complete, its report printed, the terminal restored and status 3. Each
// case starts and stops an X server of its own.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "live_program.h"
#include "own_x_server.h"
#include "program_run.h"

namespace {

constexpr int STATUS_DISPLAY_LOST = 3;
// Track 1 and a race under way in the window, long enough to be cut.
constexpr char RACE_SCRIPT[] = "keys 1\nat 2 b\nat 80 w\nat 80.1 o\nend 100000\n";

struct LossCase {
  const char* name;
  // nullptr: the track is typed on the terminal and the race loop waits in
  // its menu; else a script plays in the window (paced, a race under way).
  const char* script;
};

void PrintTo(const LossCase& c, std::ostream* os) { *os << c.name; }

// An X server of the test's own, and a copy of tavo in a folder of its own
// that records its run there.
class OwnDisplay : public testing::Test {
 protected:
  void SetUp() override {
    const std::string xvfb = findXvfb();
    if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_TRUE(server.start(xvfb)) << "Xvfb did not start";
  }

  // The copy on a terminal of its own, its window on the test's server,
  // recording; with script (when not nullptr) played.
  LiveOptions windowRun(const char* script) const {
    LiveOptions options;
    options.argv = {dir.executable, "--record", recording};
    if (script != nullptr) {
      writeFile(dir.path + "/s.txt", script);
      options.argv.insert(options.argv.end(), {"--script", dir.path + "/s.txt"});
    }
    options.onTerminal = true;
    options.environment = {"DISPLAY=" + server.display, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy", "TERM=xterm"};
    return options;
  }

  OwnXServer server;
  ProgramDirectory dir;
  const std::string recording = dir.path + "/rec.txt";
};

class DisplayLost : public OwnDisplay, public testing::WithParamInterface<LossCase> {};

TEST_P(DisplayLost, EndsThroughTheProgramsOwnEnd) {
  LiveProgram tavo;
  ASSERT_TRUE(tavo.start(windowRun(GetParam().script)));
  ASSERT_TRUE(tavo.waitFor("Welche Bahn (1-9) ? ", 20)) << tavo.out;
  const struct termios& before = tavo.initialTerminal;
  if (GetParam().script == nullptr) {
    tavo.drain(0.3);
    tavo.type("1");
  }
  // The parts' dots and three line breaks: then the window opens.
  ASSERT_TRUE(tavo.waitFor(".\r\n\r\n\r\n", 20)) << tavo.out;
  tavo.drain(2.0);
  server.kill9();
  int status = 0;
  ASSERT_TRUE(tavo.waitForEnd(&status, 20)) << "still running after the display went away (a hang in Xlib)";
  ASSERT_TRUE(WIFEXITED(status)) << describeStatus(status) << "\n" << tavo.out;
  EXPECT_EQ(WEXITSTATUS(status), STATUS_DISPLAY_LOST) << tavo.out;
  EXPECT_NE(tavo.out.find("tavo: the connection to the display was lost"), std::string::npos) << tavo.out;
  EXPECT_NE(tavo.out.find("Computerleistung:"), std::string::npos) << "the report\n" << tavo.out;
  struct termios after;
  ASSERT_EQ(tcgetattr(tavo.master, &after), 0);
  EXPECT_EQ(after.c_lflag, before.c_lflag) << "the terminal was left raw";
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  const std::string recorded = readFile(recording);
  EXPECT_NE(recorded.find("\nend "), std::string::npos) << recorded;
  ProgramRun replay = dir.run(StandardInput::Closed);
  replay.argv.insert(replay.argv.end(), {"--headless", "--replay", recording});
  const ProgramResult replayed = runTavo(replay);
  EXPECT_TRUE(replayed.exited && replayed.status == 0) << replayed.err;
  EXPECT_NE(replayed.out.find("Computerleistung:"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Moments, DisplayLost,
                         testing::Values(LossCase{"in_the_menu", nullptr}, LossCase{"in_a_race", RACE_SCRIPT}),
                         [](const testing::TestParamInfo<LossCase>& p) { return std::string(p.param.name); });

// A signal while the window shows a race: the same end, by the signal.
using SignalWithAWindow = OwnDisplay;

TEST_F(SignalWithAWindow, EndsThroughTheProgramsOwnEnd) {
  LiveProgram tavo;
  ASSERT_TRUE(tavo.start(windowRun(RACE_SCRIPT)));
  ASSERT_TRUE(tavo.waitFor(".\r\n\r\n\r\n", 20)) << tavo.out;
  tavo.drain(2.0);
  ASSERT_EQ(kill(tavo.pid, SIGTERM), 0);
  int status = 0;
  ASSERT_TRUE(tavo.waitForEnd(&status, 20)) << "still running after SIGTERM";
  ASSERT_TRUE(WIFSIGNALED(status)) << describeStatus(status) << "\n" << tavo.out;
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  EXPECT_NE(tavo.out.find("Computerleistung:"), std::string::npos) << "the report\n" << tavo.out;
  struct termios after;
  ASSERT_EQ(tcgetattr(tavo.master, &after), 0);
  EXPECT_EQ(after.c_lflag, tavo.initialTerminal.c_lflag) << "the terminal was left raw";
  EXPECT_NE(readFile(recording).find("\nend "), std::string::npos) << readFile(recording);
}

// The whole run in the window (as a desktop launcher starts it) loses its
// display in a race: the report it can no longer show is kept in the data
// folder for the player.
TEST_F(OwnDisplay, TheWindowRunsReportIsKeptWhenTheDisplayGoes) {
  if (!haveTool("xdotool")) GTEST_SKIP() << "xdotool is missing (scripts/install-deps.sh --test)";
  LiveOptions options = windowRun(nullptr);
  options.argv = {dir.executable, "--window"};
  options.environment.push_back("XDG_DATA_HOME=" + dir.path + "/data");
  // The end of an earlier run, not read yet, stays.
  ASSERT_EQ(std::system(("mkdir -p " + dir.path + "/data/tavo").c_str()), 0);
  writeFile(dir.path + "/data/tavo/last-run.txt", "an earlier end\n");
  LiveProgram tavo;
  ASSERT_TRUE(tavo.start(options));
  const std::string x = "DISPLAY=" + server.display + " xdotool ";
  const std::string window =
      commandOutput(x + "search --sync --onlyvisible --pid " + std::to_string(tavo.pid) + " 2>/dev/null | head -n 1");
  ASSERT_FALSE(window.empty()) << "no window appeared";
  tavo.drain(0.5);
  ASSERT_EQ(std::system((x + "key --window " + window.substr(0, window.find('\n')) + " 1").c_str()), 0);
  tavo.drain(3.0);
  server.kill9();
  int status = 0;
  ASSERT_TRUE(tavo.waitForEnd(&status, 20)) << "still running after the display went away";
  ASSERT_TRUE(WIFEXITED(status)) << describeStatus(status) << "\n" << tavo.out;
  EXPECT_EQ(WEXITSTATUS(status), STATUS_DISPLAY_LOST) << tavo.out;
  const std::string kept = readFile(dir.path + "/data/tavo/last-run.txt");
  EXPECT_NE(kept.find("Computerleistung:  "), std::string::npos) << "the report\n" << kept << tavo.out;
  EXPECT_NE(kept.find("Gute Fahrt!"), std::string::npos) << kept;
  EXPECT_EQ(kept.rfind("an earlier end\n", 0), 0u) << kept;
}

}  // namespace
