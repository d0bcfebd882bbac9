// tavo-check takes any file a user names: each bad one gets the loader's
// report or the checker's findings and status 1, never a crash or a wait.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "program_run.h"

namespace {

std::string trackCheck() { return std::string(TAVO_BINARY_DIR) + "/tavo-check"; }

ProgramResult checkFile(const std::string& path) {
  ProgramRun run;
  run.executable = trackCheck();
  run.argv = {run.executable, path};
  run.input = StandardInput::Closed;
  return runTavo(run);
}

void expectFailure(const ProgramResult& result, const std::string& text) {
  ASSERT_FALSE(result.timedOut);
  ASSERT_TRUE(result.exited) << "ended by signal " << result.signal << "\n" << result.err;
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.out.find(text), std::string::npos) << result.out;
}

TEST(TrackCheckFile, FilesThatCannotBeLoadedAreReported) {
  ProgramDirectory dir(false);
  expectFailure(checkFile(dir.path + "/missing"), "Tl - open");
  expectFailure(checkFile(dir.path), "Tl - read");
  writeFile(dir.path + "/empty", "");
  expectFailure(checkFile(dir.path + "/empty"), "Tl - z1");
  writeFile(dir.path + "/long-line", "@Tr1\r\n" + std::string(5000, 'x') + "\r\n");
  expectFailure(checkFile(dir.path + "/long-line"), "Tl - z3");
}

// Tracks the fuzzers found faults with, beside an unreadable one and a good
// one: every track is checked, the sound one passes, and the tool ends.
TEST(TrackCheckFile, AbsurdTracksAreCheckedToTheEnd) {
  ProgramDirectory dir(false);
  std::string fuzzed = readFile(std::string(TAVO_SOURCE_DIR) + "/fuzz/corpus/track_section/plate_at_the_32_bit_limit");
  std::string oval = readFile(std::string(TAVO_SOURCE_DIR) + "/fuzz/corpus/track_section/shipped_Tr1");
  writeFile(dir.path + "/tracks", "@Tr1\nx\ny\n" + fuzzed + "@Tr2\n\n\n0\n1000\n90 Grad\n@Tr3\na\nb\n" + oval);
  ProgramResult result = checkFile(dir.path + "/tracks");
  expectFailure(result, "Fehler lesezahl");
  EXPECT_NE(result.out.find("leave the plan"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("Tr3  a\n  b\n  reading ...\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("8 of 9 tracks have problems"), std::string::npos) << result.out;
}

}  // namespace
