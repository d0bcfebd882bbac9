// The track checker as users run it: on the shipped database and on files
// with faulty tracks.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <fstream>
#include <string>

#include "program_run.h"

namespace {

// What one run of the checker left behind: status is its exit status, or -1 when the process did
// not exit by itself, and output is all it printed.
struct ToolRun {
  int status;
  std::string output;
};

// The arguments go into the command line as they stand, so a path with a space in it would arrive
// as two arguments.
ToolRun runChecker(const std::string& arguments) {
  int raw = -1;
  // Error output joins standard output so that one search covers both, and a read from standard
  // input meets its end at once instead of waiting for a key.
  ToolRun run{-1, commandOutput(std::string(TAVO_BINARY_DIR "/tavo-check ") + arguments + " 2>&1 </dev/null", &raw)};
  // raw is a wait status, from which the exit status must be unpacked; a run ended by a signal
  // gives -1, which matches neither 0 nor 1.
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

// Binary mode keeps the CR LF bytes unchanged. The stream is closed on return, so the file is
// complete before the checker starts.
std::string writeDatabase(const std::string& name, const std::string& lines) {
  std::string path = testing::TempDir() + name;
  std::ofstream file(path, std::ios::binary);
  file << lines;
  return path;
}

// CR LF line ends, as the database has them.
std::string crlf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// What follows the key, name and description lines: four header numbers, two parts that each turn
// left by 180 degrees and so close the oval, the end record, the settings and the closing text.
const char* const OVAL_BODY = "0\n1000\n1000\n0\n1\nM2000\nN4L180\n2\nM2000\nN4L180\n3\nE\n1\n100\nR0\nR0\nRundkurs\n";

TEST(TavoCheckTool, TheShippedDatabaseIsSound) {
  ToolRun run = runChecker("");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("all 9 tracks ok"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("7832 mm"), std::string::npos) << run.output;
}

TEST(TavoCheckTool, ReportsEachFaultyTrackAndGoesOn) {
  std::string text = "@Tr1\nOval\n\n" + std::string(OVAL_BODY);
  text += "@Tr2\nBroken\n\n0\n1000\n1000\n0\n1\nM2000\nN4L180\n2\nM20x0\n";  // a letter in a number
  text += "@Tr3\nBad class\n\n0\n1000\n1000\n0\n1\nM2000\nN7L180\n2\nE\n1\n100\nR0\nR0\n";
  text += "@Tr4\nOpen\n\n0\n1000\n1000\n0\n1\nM2000\nN4L90\n2\nE\n1\n100\nR0\nR0\n";
  // Sound ovals fill the other keys, so that only Tr2, Tr3 and Tr4 count as faulty.
  for (int digit = 5; digit <= 9; ++digit) text += "@Tr" + std::to_string(digit) + "\nOval\n\n" + OVAL_BODY;
  ToolRun run = runChecker(writeDatabase("faulty.gb1", crlf(text)));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("Fehler lesezahl"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("problem: line 12, record 2 of the part list"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Fehler Kurvenklasse 7 bei Teil 1"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("part 1 (line 8) does not end on the start of part 1"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("3 of 9 tracks have problems"), std::string::npos) << run.output;
  // A faulty database is not worth racing: no command for it.
  EXPECT_EQ(run.output.find("race them with"), std::string::npos) << run.output;
}

TEST(TavoCheckTool, OnlyASoundDatabaseGetsTheCommandThatRacesIt) {
  std::string text;
  for (int digit = 1; digit <= 9; ++digit) text += "@Tr" + std::to_string(digit) + "\nOval\n\n" + OVAL_BODY;
  ToolRun run = runChecker(writeDatabase("sound.gb1", crlf(text)));
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("race them with:"), std::string::npos) << run.output;
  // A second section of a key is a problem, though the first one is sound.
  run = runChecker(writeDatabase("twice.gb1", crlf(text + "@Tr5\nOval\n\n" + OVAL_BODY)));
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("problem: 2 sections carry the key Tr5"), std::string::npos) << run.output;
  // The count is of tracks, not sections: ten sections still make nine tracks.
  EXPECT_NE(run.output.find("1 of 9 tracks have problems"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("race them with"), std::string::npos) << run.output;
}

TEST(TavoCheckTool, AMissingTrackIsAProblem) {
  // Tr2 to Tr9 are absent; asking for the last one shows that the search does not stop at the
  // first gap.
  std::string text = "@Tr1\nOval\n\n" + std::string(OVAL_BODY);
  ToolRun run = runChecker(writeDatabase("one.gb1", crlf(text)));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("Tr9 nicht gefunden"), std::string::npos) << run.output;
}

TEST(TavoCheckTool, AFileThatCannotBeLoadedEndsWithStatusOne) {
  ToolRun run = runChecker(testing::TempDir() + "no-such-file.gb1");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("cannot be loaded"), std::string::npos) << run.output;
}

}  // namespace
