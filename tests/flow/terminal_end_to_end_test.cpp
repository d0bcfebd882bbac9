// The executable on a terminal: screen control, keys through the decoder,
// and the terminal given back as it was, on a normal end and after a report.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "flow/program_flow.h"
#include "support/cp437.h"
#include "temp_folder.h"
#include "terminal_run.h"

namespace {

const std::string CLEAR_SCREEN = "\x1B[2J\x1B[H";
const std::string PROMPT = "Welche Bahn (1-9) ? ";

class OnTerminal : public testing::Test {
 protected:
  TempFolder folder{"tavo-tty-"};

  std::string install() {
    std::string executable = folder.path + "/tavo";
    std::filesystem::copy_file(TAVO_BINARY_DIR "/tavo", executable);
    return executable;
  }
};

TEST_F(OnTerminal, CursorKeysAndLettersAreIgnoredAndALoneEscEnds) {
  folder.write("TAVO.GB1", "@Tr1\r\nfrei\r\nfrei\r\n");
  // Cursor up, F5, ä, a letter and '0': none of them chooses a track.
  TerminalRun run = runOnTerminal(install(), PROMPT, "\x1B[A\x1B[15~\xC3\xA4x0\x1B");
  ASSERT_TRUE(run.sawPrompt) << run.out;
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.out.rfind(CLEAR_SCREEN, 0), 0u) << run.out;
  const std::string tail = PROMPT + "\n\n" + std::string(52, '-') + cp437TextToUtf8(CLOSING_NOTICE_TEXT) + "\n" +
                           std::string(52, '-') + "\n";
  ASSERT_GE(run.out.size(), tail.size());
  EXPECT_EQ(run.out.substr(run.out.size() - tail.size()), tail);
  EXPECT_TRUE(run.restored);
}

TEST_F(OnTerminal, ReportClearsToTheLineEndAndGivesTheTerminalBack) {
  // No database: the report waits for E; Esc and Enter do not end it.
  TerminalRun run = runOnTerminal(install(), "- bitte Taste E", "\x1B\rE");
  ASSERT_TRUE(run.sawPrompt) << run.out;
  EXPECT_EQ(run.status, 1) << run.out;
  EXPECT_NE(run.out.find("Fehler bei Programmstelle: Tl - open\x1B[K\nFehlerart:  Datei: \x1B[K\n"), std::string::npos)
      << run.out;
  const std::string end = "\n\n* Programm-Abbruch *\n";
  ASSERT_GE(run.out.size(), end.size());
  EXPECT_EQ(run.out.substr(run.out.size() - end.size()), end);
  EXPECT_TRUE(run.restored);
}

}  // namespace
