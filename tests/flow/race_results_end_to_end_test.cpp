// The closing notice of whole runs of the built tavo: the races of the run
// with every lap's time, the best lap, the time and the winner, compared
// byte for byte. A scripted run counts its time by the script's clock, so
// the figures are exact: 25 frames are one second here.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "program_run.h"
#include "temp_folder.h"

namespace {

const std::string SEPARATOR = "\n" + std::string(52, '-');
const std::string MAKERS_NOTICE = "\ntavo - Modell-Autorennbahn 1:32, ein freier Nachbau. Gute Fahrt!";

ProgramResult runScript(const TempFolder& folder, const std::string& script,
                        const std::vector<std::string>& options = {}) {
  std::vector<std::string> args = {"--headless", "--script", folder.write("race.txt", script)};
  args.insert(args.end(), options.begin(), options.end());
  ProgramRun run = programRun(builtExecutable(), args);
  run.input = StandardInput::DevNull;
  run.timeLimitSeconds = 60;
  run.environment = {{"XDG_DATA_HOME", folder.path + "/data"}};
  return runTavo(run);
}

std::string closingNotice(const std::string& out) {
  const size_t at = out.find(SEPARATOR);
  return at == std::string::npos ? "" : out.substr(at);
}

// Two players at the slow level on the oval of track 1, at the game's pace.
// The start signal comes in frame 75; the left car crosses the counting
// point in frames 90, 297, 456, 613, ... 1712, the right one in 90, 307,
// 476, ... 1655 (its ninth lap): the lap messages of the same run show them.
TEST(RaceResultsNotice, ATwoPlayerRaceShowsEveryLapTheWinnerAndTheGap) {
  TempFolder folder("tavo-results-");
  const ProgramResult r = runScript(folder,
                                    "clock 25\n"
                                    "keys 1\n"
                                    "at 2 B\n"
                                    "at 76 W\n"
                                    "at 76.1 O\n"
                                    "end 2000\n");
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(closingNotice(r.out), SEPARATOR + MAKERS_NOTICE +
                                      "\n"
                                      "\nRennen 1 auf Bahn 1:  links Spieler, rechts Spieler"
                                      "\nRunde      links  rechts"
                                      "\n1           8.28    8.68"
                                      "\n2           6.36    6.76"
                                      "\n3           6.28    6.72"
                                      "\n4           6.28    6.76"
                                      "\n5           6.28    6.72"
                                      "\n6           6.28    6.76"
                                      "\n7           6.28    6.72"
                                      "\n8           6.28    6.76"
                                      "\n9           6.28    6.72"
                                      "\n10          6.28       -"
                                      "\nRunden        10       9"
                                      "\nGesamt     65.48   63.20"
                                      "\nBeste       6.28    6.72"
                                      "\nSieger: links (Spieler), 4.00 s vor rechts nach Runde 9" +
                                      SEPARATOR + "\n");
  EXPECT_FALSE(std::filesystem::exists(folder.path + "/data")) << "a scripted run keeps no records";
}

// Records are the players' own: a script or a replay repeats a race and
// leaves the records as they are, however good its laps.
TEST(RaceResultsNotice, AReplayLeavesTheRecordsAsTheyAre) {
  TempFolder folder("tavo-results-");
  std::filesystem::create_directories(folder.path + "/data/tavo");
  const std::string records = folder.write("data/tavo/records.txt", "tavo records 1\n");
  ProgramRun recorded = programRun(
      builtExecutable(), {"--headless", "--script", folder.write("race.txt", "keys 1\nat 2 L\nat 180 E\nend 900\n"),
                          "--record", folder.path + "/race.rec"});
  recorded.input = StandardInput::DevNull;
  recorded.environment = {{"XDG_DATA_HOME", folder.path + "/data"}};
  ASSERT_EQ(runTavo(recorded).status, 0);
  ProgramRun replayed = programRun(builtExecutable(), {"--headless", "--replay", folder.path + "/race.rec"});
  replayed.input = StandardInput::DevNull;
  replayed.environment = recorded.environment;
  const ProgramResult r = runTavo(replayed);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("\nRennen 1 auf Bahn 1:  links Spieler, rechts Computer\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("Rekord"), std::string::npos);
  EXPECT_EQ(readWholeFile(records), "tavo records 1\n");
  size_t files = 0;
  for (const auto& item : std::filesystem::directory_iterator(folder.path + "/data/tavo")) files += item.exists();
  EXPECT_EQ(files, 1u) << "no lock file, no temporary file";
}

// A race given up with Esc, then one against the computer that it wins; a
// run without a race (Esc at the prompt) keeps the maker's notice alone.
TEST(RaceResultsNotice, EveryRaceOfTheRunIsListedInItsOrder) {
  TempFolder folder("tavo-results-");
  const ProgramResult r = runScript(folder,
                                    "clock 25\n"
                                    "keys 1\n"
                                    "at 2 B\n"
                                    "at 76 E\n"
                                    "at 200 Esc\n"
                                    "at 210 R\n"
                                    "end 2500\n");
  ASSERT_FALSE(r.timedOut);
  const std::string notice = closingNotice(r.out);
  const size_t first = notice.find("\nRennen 1 auf Bahn 1:  links Spieler, rechts Spieler\n");
  const size_t second = notice.find("\nRennen 2 auf Bahn 1:  links Computer, rechts Spieler\n");
  ASSERT_NE(first, std::string::npos) << notice;
  ASSERT_NE(second, std::string::npos) << notice;
  EXPECT_LT(first, second);
  EXPECT_NE(notice.find("\nAbgebrochen, kein Sieger\n\nRennen 2"), std::string::npos) << notice;
  EXPECT_NE(notice.find("\nSieger: links (Computer), 10 Runden vor rechts" + SEPARATOR + "\n"), std::string::npos)
      << notice;

  const ProgramResult none = runScript(folder, "keys Esc\n");
  EXPECT_EQ(closingNotice(none.out), SEPARATOR + MAKERS_NOTICE + SEPARATOR + "\n");
}

// A meeting with the same keys on both lanes in both heats: each driver
// drives each lane once, so the lanes' differences (4 s over ten laps on
// track 1) cancel out and the drivers' totals come out equal on every
// shipped track. The second heat starts at the same point of its second as
// the first, as players pressing B at any moment would (the start signal
// always comes on a whole second).
class MeetingOnEveryTrack : public testing::TestWithParam<char> {};

TEST_P(MeetingOnEveryTrack, SameKeysGiveBothDriversTheSameTotal) {
  TempFolder folder("tavo-meeting-");
  const std::string script = std::string("clock 25\nkeys ") + GetParam() +
                             "\nat 2 B\nat 75 W\nat 75.1 O\n"
                             // The longest heat (track 4) ends before frame 4800.
                             "at 5013 B\nat 5075 W\nat 5075.1 O\nend 11000\n";
  const ProgramResult r = runScript(folder, script, {"--meeting"});
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string notice = closingNotice(r.out);
  ASSERT_NE(notice.find("Lauf 1:  links Spieler 1, rechts Spieler 2\n"), std::string::npos) << notice;
  ASSERT_NE(notice.find("Lauf 2:  links Spieler 2, rechts Spieler 1\n"), std::string::npos) << notice;
  const size_t table = notice.find("\nWertung der Rennen 1 und 2:");
  ASSERT_NE(table, std::string::npos) << notice;
  int laps[2] = {0, 0};
  double total[2] = {0, 0};
  const std::string sums = notice.substr(table);
  ASSERT_EQ(std::sscanf(sums.c_str() + sums.find("\nRunden"), "\nRunden %d %d", &laps[0], &laps[1]), 2) << sums;
  ASSERT_EQ(std::sscanf(sums.c_str() + sums.find("\nGesamt"), "\nGesamt %lf %lf", &total[0], &total[1]), 2) << sums;
  EXPECT_EQ(laps[0], 19) << "each driver won one heat (10 laps) and lost the other (9)";
  EXPECT_EQ(laps[1], 19);
  EXPECT_NEAR(total[0], total[1], 0.1) << sums;
  std::printf("track %c: Spieler 1 %.2f s, Spieler 2 %.2f s\n", GetParam(), total[0], total[1]);
}

INSTANTIATE_TEST_SUITE_P(ShippedTracks, MeetingOnEveryTrack,
                         testing::Values('1', '2', '3', '4', '5', '6', '7', '8', '9'),
                         [](const testing::TestParamInfo<char>& param) { return std::string("Track") + param.param; });

// A race night's recording says it was one: its replay, without
// --meeting, drives the races as heats again and adds them up.
TEST(RaceResultsNotice, AMeetingsReplayIsAMeetingAgain) {
  TempFolder folder("tavo-meeting-replay-");
  const std::string script =
      "clock 25\nkeys 1\nat 2 B\nat 75 W\nat 75.1 O\nat 1800 B\nat 1875 W\nat 1875.1 O\nend 3700\n";
  const ProgramResult recorded = runScript(folder, script, {"--meeting", "--record", folder.path + "/night.rec"});
  ASSERT_EQ(recorded.status, 0) << recorded.err;
  EXPECT_NE(readWholeFile(folder.path + "/night.rec").find("\nmeeting\n"), std::string::npos);
  ProgramRun replay = programRun(builtExecutable(), {"--headless", "--replay", folder.path + "/night.rec"});
  replay.input = StandardInput::DevNull;
  replay.environment = {{"XDG_DATA_HOME", folder.path + "/data"}};
  const ProgramResult replayed = runTavo(replay);
  EXPECT_EQ(replayed.status, 0) << replayed.err;
  const std::string notice = closingNotice(replayed.out);
  EXPECT_NE(notice.find("\nRennen 2 auf Bahn 1, Lauf 2:  links Spieler 2, rechts Spieler 1\n"), std::string::npos)
      << notice;
  EXPECT_EQ(notice, closingNotice(recorded.out));
}

// tavo --records prints the records file as a table, sorted by track and
// pace, and leaves the file as it is; a file that is not one of ours is
// refused with status 1.
struct RecordsCase {
  const char* name;
  const char* file;  // the records file's bytes; null: there is none
  int status;
  const char* out;  // after the line that names the file
  const char* err;
};

void PrintTo(const RecordsCase& c, std::ostream* out) { *out << c.name; }

class RecordsTable : public testing::TestWithParam<RecordsCase> {};

TEST_P(RecordsTable, PrintsTheFileSortedByTrack) {
  const RecordsCase& c = GetParam();
  TempFolder folder("tavo-records-");
  const std::string path = folder.path + "/data/tavo/records.txt";
  if (c.file != nullptr) {
    std::filesystem::create_directories(folder.path + "/data/tavo");
    folder.write("data/tavo/records.txt", c.file);
  }
  ProgramRun run = programRun(builtExecutable(), {"--records"});
  run.input = StandardInput::DevNull;
  run.environment = {{"XDG_DATA_HOME", folder.path + "/data"}};
  const ProgramResult r = runTavo(run);
  EXPECT_EQ(r.status, c.status) << r.err;
  std::string out = c.out;
  const size_t at = out.find("PATH");
  if (at != std::string::npos) out.replace(at, 4, path);
  EXPECT_EQ(r.out, out);
  std::string err = c.err;
  const size_t errAt = err.find("PATH");
  if (errAt != std::string::npos) err.replace(errAt, 4, path);
  EXPECT_EQ(r.err, err);
  if (c.file != nullptr) {
    EXPECT_EQ(readWholeFile(path), c.file);
  }
  EXPECT_EQ(c.file != nullptr, std::filesystem::exists(folder.path + "/data/tavo")) << "no folder made";
}

INSTANTIATE_TEST_SUITE_P(
    Files, RecordsTable,
    testing::Values(RecordsCase{"None", nullptr, 0, "Noch keine Rekorde (PATH).\n", ""},
                    RecordsCase{"TwoTracks",
                                "tavo records 1\n"
                                "Tr3 0000abcd lane 1 fps 25 lap 9996 race -\n"
                                "Tr1 92f103a5 lane 0 fps 60 lap 6150 race 63005\n"
                                "Tr1 92f103a5 lane 1 fps 25 lap 6720 race 70000\n",
                                0,
                                "Rekorde aus PATH\n"
                                "Bahn  Kennung   Spur    Bilder/s        Runde   10 Runden\n"
                                "1     92f103a5  rechts  25             6.72 s     70.00 s\n"
                                "1     92f103a5  links   60             6.15 s     63.01 s\n"
                                "3     0000abcd  rechts  25            10.00 s           -\n"
                                "(Kennung: der Text der Bahn; eine ge\xC3\xA4nderte Bahn hat eigene Rekorde)\n",
                                ""},
                    RecordsCase{"NotOurs", "some other file\n", 1, "", "tavo: PATH is not a records file of tavo\n"}),
    [](const testing::TestParamInfo<RecordsCase>& param) { return std::string(param.param.name); });

}  // namespace
