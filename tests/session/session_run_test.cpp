/*
 * Runs the program named by SESSION_PACED_RUN without a window and judges it from outside, by exit
 * status, output, error text and the files it leaves. Each case writes a script into the build
 * folder, passes its path on the command line and looks for known lines in the result. The later
 * cases run the program twice and compare the runs: a recording against its replay, and a first
 * run with records against a second one that finds them already kept.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "program_run.h"

namespace {

const std::string TOOL = SESSION_PACED_RUN;
const std::string FOLDER = TAVO_BINARY_DIR;

// Overwrites a script left by an earlier run. The cases use different names because they share one
// folder and may run side by side.
std::string writeScript(const std::string& name, const std::string& text) {
  const std::string path = FOLDER + "/" + name;
  writeFile(path, text);
  return path;
}

// Nothing on its standard input; a minute to end.
ProgramResult runTool(const std::vector<std::string>& args) {
  ProgramRun run = programRun(TOOL, args);
  run.timeLimitSeconds = 60;
  return runTavo(run);
}

// The race is chosen in frame 2, and both players press their speed keys around frame 180, when
// the start signal is due. The end at frame 4500 leaves room for ten laps.
const char* const TWO_PLAYER_RACE =
    "keys 1\n"
    "at 2 B\n"
    "at 180 W\n"
    "at 180.1 O\n"
    "end 4500\n"
    "log lanes\n";

TEST(SessionRun, AScriptedTwoPlayerRaceEndsAfterTenLapsAndTheReportFollows) {
  const std::string script = writeScript("session_two_players.txt", TWO_PLAYER_RACE);
  const ProgramResult run = runTool({"--headless", "--script", script});
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.err.find("lane 0 colour 11: Runde 9\n"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("lane 0 colour 1 ends the race: "), std::string::npos) << run.err;
  // Lane 0 wins, so the other lane must not report an end of the race as well.
  EXPECT_EQ(run.err.find("lane 1 colour 1 ends the race"), std::string::npos);
  EXPECT_NE(run.out.find("Computerleistung:  60 Bilder pro Sekunde"), std::string::npos);
  EXPECT_NE(run.out.find("Bahn 1:  Rundkurs"), std::string::npos);
}

TEST(SessionRun, AScriptThatIsNotInTheFormatStopsTheProgramBeforeItStarts) {
  const std::string script = writeScript("session_bad.txt", "keys 1\nat 10 WW\n");
  const ProgramResult run = runTool({"--headless", "--script", script});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("line 2: unknown key 'WW'"), std::string::npos) << run.err;
  EXPECT_EQ(run.out.find("Welche Bahn"), std::string::npos);
}

TEST(SessionRun, ARecordedRacePlaysBackToTheSamePictureAndReport) {
  const std::string script = writeScript(
      "session_record_me.txt", "keys 1\nat 2 B\nat 180 E\nat 180.1 O\nat 400 Q\nat 700 W\nat 900.1 P\nend 2400\n");
  const std::string recording = FOLDER + "/session_recording.txt";
  const std::string live = FOLDER + "/session_live.png";
  const std::string replayed = FOLDER + "/session_replayed.png";
  // Files from an earlier run would let the checks below pass even if this run wrote nothing.
  std::remove(recording.c_str());
  std::remove(live.c_str());
  std::remove(replayed.c_str());
  const ProgramResult first = runTool({"--headless", "--script", script, "--record", recording, "--screenshot", live});
  ASSERT_EQ(first.status, 0) << first.err;
  const std::string recorded = readFile(recording);
  // The recording uses the script's own notation, including the ".1" that marks a later key within
  // the same frame.
  EXPECT_NE(recorded.find("keys 1\n"), std::string::npos) << recorded;
  EXPECT_NE(recorded.find("at 900.1 P\n"), std::string::npos) << recorded;
  const ProgramResult second = runTool({"--headless", "--replay", recording, "--screenshot", replayed});
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(second.out, first.out);
  // Two empty pictures would compare equal, so the first must have content. The comparison is a
  // plain true or false to keep the bytes of a PNG out of the failure message.
  const std::string a = readFile(live);
  ASSERT_FALSE(a.empty());
  EXPECT_TRUE(a == readFile(replayed)) << "the pictures differ";
}

// A run that keeps records (here a scripted one, which the game itself
// would not let keep any) announces its new records in the closing notice,
// and the next run with the same laps announces none.
TEST(SessionRun, ARunThatKeepsRecordsAnnouncesItsNewOnes) {
  const std::string script = writeScript("session_records.txt", "clock 25\nkeys 1\nat 2 L\nat 76 W\nend 1000\n");
  const std::string data = FOLDER + "/session-records-data";
  // With no records on disk the first run's best lap has nothing to beat, which is why the notice
  // calls it the first.
  std::filesystem::remove_all(data);
  ProgramRun run = programRun(TOOL, {"--headless", "--script", script, "--keep-records"});
  run.timeLimitSeconds = 60;
  run.environment = {{"XDG_DATA_HOME", data}};
  const ProgramResult first = runTavo(run);
  ASSERT_EQ(first.status, 0) << first.err;
  const std::string separator = "\n" + std::string(52, '-') + "\n";
  ASSERT_TRUE(endsWith(first.out, separator)) << first.out;
  const size_t records = first.out.find("\n\nNeuer Rekord");
  ASSERT_NE(records, std::string::npos) << first.out;
  // Taking everything from the first announcement to the end of the output proves there is exactly
  // one. At 25 frames per second a frame lasts 40 ms, so 157 frames make the 6280 ms shown as 6.28
  // s.
  EXPECT_EQ(first.out.substr(records),
            "\n\nNeuer Rekord auf Bahn 1, links: beste Runde 6.28 s (der erste)" + separator);
  EXPECT_NE(readFile(data + "/tavo/records.txt").find("\nTr1 92f103a5 lane 0 fps 25 lap 6280 race -\n"),
            std::string::npos);
  // The same settings again, with the same data folder: an equal lap is not a new record.
  const ProgramResult second = runTavo(run);
  EXPECT_EQ(second.out.find("Rekord"), std::string::npos) << second.out;
  std::filesystem::remove_all(data);
}

}  // namespace
