// Text from a track file is outside input: its name and closing text reach
// a terminal with every control byte but the line feed shown as its code
// page 437 glyph, so that a file cannot move the cursor, retitle or
// reprogram the terminal, in the game's report and in tavo-check. To a file
// or a pipe the bytes go as they are.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "live_program.h"
#include "program_run.h"

namespace {

// A window title, a colour, the screen cleared and the bell, in the name and
// in the closing text of a track that is sound otherwise.
const std::string NAME = "Oval\x1B]0;owned\x07";
const std::string CLOSING = "Rundkurs\x1B[31m\x1B[2J\x0D rot";
// As the terminal shows them: the arrow, the bullet and the note.
const std::string NAME_SHOWN = "Oval\xE2\x86\x90]0;owned\xE2\x80\xA2";
const std::string CLOSING_SHOWN = "Rundkurs\xE2\x86\x90[31m\xE2\x86\x90[2J\xE2\x99\xAA rot";

std::string database() {
  const std::string body =
      "0\n1000\n1000\n0\n1\nM2000\nN4L180\n2\nM2000\nN4L180\n3\nE\n1\n100\nR0\nR0\n" + CLOSING + "\n";
  std::string text;
  for (int digit = 1; digit <= 9; ++digit) text += "@Tr" + std::to_string(digit) + "\n" + NAME + "\n\n" + body;
  std::string crlf;
  for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return crlf;
}

struct OutsideCase {
  const char* name;
  bool checker;     // tavo-check, else the game's report after a scripted race
  bool onTerminal;  // else standard output is a pipe
};

void PrintTo(const OutsideCase& c, std::ostream* os) { *os << c.name; }

class OutsideText : public testing::TestWithParam<OutsideCase> {};

TEST_P(OutsideText, ControlBytesReachATerminalOnlyAsGlyphs) {
  const OutsideCase& c = GetParam();
  ProgramDirectory dir;
  dir.writeDatabase(database());
  writeFile(dir.path + "/s.txt", "keys 1\nend 30\n");
  LiveOptions options;
  options.argv = c.checker ? std::vector<std::string>{TAVO_BINARY_DIR "/tavo-check", dir.databasePath()}
                           : std::vector<std::string>{dir.executable, "--headless", "--script", dir.path + "/s.txt"};
  options.onTerminal = c.onTerminal;
  options.environment = {"TERM=xterm"};
  LiveProgram program;
  ASSERT_TRUE(program.start(options));
  int status = 0;
  ASSERT_TRUE(program.waitForEnd(&status, 30));
  ASSERT_TRUE(WIFEXITED(status)) << describeStatus(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << program.out << program.err;
  const std::string shown = c.checker ? NAME_SHOWN : CLOSING_SHOWN;
  const std::string raw = c.checker ? NAME : CLOSING;
  if (c.onTerminal) {
    EXPECT_NE(program.out.find(shown), std::string::npos) << program.out;
    for (const char* sequence : {"\x1B]", "\x1B[31m", "\x07", "\x0D rot"})
      EXPECT_EQ(program.out.find(sequence), std::string::npos) << "raw on the terminal: " << sequence + 1;
  } else {
    EXPECT_NE(program.out.find(raw), std::string::npos) << program.out;
  }
}

INSTANTIATE_TEST_SUITE_P(Outputs, OutsideText,
                         testing::Values(OutsideCase{"GameOnATerminal", false, true},
                                         OutsideCase{"GameIntoAPipe", false, false},
                                         OutsideCase{"CheckerOnATerminal", true, true},
                                         OutsideCase{"CheckerIntoAPipe", true, false}),
                         [](const testing::TestParamInfo<OutsideCase>& p) { return std::string(p.param.name); });

}  // namespace
