// tavo --edit run as a player runs it, with keys from a script: track 1's
// oval built from nothing, closed to the millimetre, saved, checked clean
// and raced from the builder, which comes back after the race.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "program_run.h"
#include "temp_folder.h"

namespace {

// Twenty steps of 100 mm: a straight of 2000 mm.
std::string twentyPageUps() {
  std::string keys;
  for (int i = 0; i < 20; ++i) keys += " ext:73";
  return keys;
}

// A left curve of class 4 (the new part), its angle from 90 to 180 degrees
// (Tab to the angle, +100, -10), Tab round to the straight, 2000 mm; a copy
// of it as part 2, which is 2 mm too long (the cuts to whole millimetres):
// two steps of -1 close the oval. Then its name, and G saves and races.
const std::string BUILD_THE_OVAL =
    "keys l Tab Tab Tab Tab ext:73 ext:75 Tab Tab" + twentyPageUps() + " c - - ext:60 O v a l Space 1 Enter g\n";

const std::string SAVED_OVAL =
    "@Tr1\r\nOval "
    "1\r\n\r\n0\r\n1000\r\n1000\r\n0\r\n1\r\nM2000\r\nN4L180\r\n2\r\nM1998\r\nN4L180\r\n3\r\nE\r\n1\r\n100\r\n"
    "R0\r\nR0\r\n\r\n";

struct EditRun {
  ProgramResult result;
  std::string saved;
  std::string timings;
};

EditRun runEditing(const TempFolder& folder, const std::string& script, const std::vector<std::string>& more = {}) {
  const std::string database = folder.path + "/mine.gb1";
  std::vector<std::string> args = {"--edit",
                                   "--database",
                                   database,
                                   "--headless",
                                   "--no-records",
                                   "--script",
                                   folder.write("run.script", script),
                                   "--timings",
                                   folder.path + "/t"};
  args.insert(args.end(), more.begin(), more.end());
  ProgramRun run = programRun(builtExecutable(), args);
  EditRun out{runTavo(run), readWholeFile(database), readWholeFile(folder.path + "/t")};
  return out;
}

int raceFrames(const std::string& timings) {
  int frames = 0;
  for (size_t at = timings.find("\nframe "); at != std::string::npos; at = timings.find("\nframe ", at + 1)) ++frames;
  return frames;
}

TEST(TrackEditing, TheOvalBuiltFromNothingClosesChecksCleanAndRaces) {
  TempFolder folder{"tavo-edit-"};
  // The race's menu is left with Esc at its third frame; the input ends in
  // the builder, which then leaves.
  const EditRun run = runEditing(folder, BUILD_THE_OVAL + "at 3 Esc\n");
  EXPECT_EQ(run.result.status, 0) << run.result.err;
  EXPECT_EQ(run.saved, SAVED_OVAL);
  EXPECT_GT(raceFrames(run.timings), 0) << run.timings;
  EXPECT_NE(run.result.out.find("race it with:  tavo --database " + folder.path + "/mine.gb1"), std::string::npos)
      << run.result.out;
  const std::string report = commandOutput(std::string(TAVO_BINARY_DIR "/tavo-check ") + folder.path + "/mine.gb1");
  EXPECT_NE(report.find("Tr1  Oval 1\n  \n  reading ...\n  2 parts, 7830 mm (about 8 m)\n"
                        "  plate 3515 x 1516 mm, x 243..3758, y 852..2368\n"
                        "  closing gap 0.0 mm (x +0, y +0), 0 degrees\n  ok\n"),
            std::string::npos)
      << report;
}

TEST(TrackEditing, WhatWasBuiltIsKeptWhenTheInputEnds) {
  TempFolder folder{"tavo-edit-"};
  // A straight and undo, redo: the input ends with the change unsaved.
  const EditRun run = runEditing(folder, "keys s u y ext:77\n");
  EXPECT_EQ(run.result.status, 0) << run.result.err;
  EXPECT_NE(run.saved.find("\r\n1\r\nM1010\r\nN4L0\r\n2\r\nE\r\n"), std::string::npos) << run.saved;
  EXPECT_EQ(raceFrames(run.timings), 0);
}

TEST(TrackEditing, TheShippedTracksAreNeverWritten) {
  TempFolder folder{"tavo-edit-"};
  const std::string shipped = folder.write("TAVO.GB1", readWholeFile(shippedDatabase()));
  const std::string executable = folder.path + "/tavo";
  std::filesystem::copy_file(builtExecutable(), executable);
  ProgramRun run = programRun(executable, {"--edit", "1", "--database", shipped, "--headless", "--script",
                                           folder.write("w.script", "keys s w\n")});
  const ProgramResult result = runTavo(run);
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.err.find("does not write the shipped tracks"), std::string::npos) << result.err;
  EXPECT_EQ(readWholeFile(shipped), readWholeFile(shippedDatabase()));
}

TEST(TrackEditing, ATrackNamedOpensTheShippedOneToBeginWith) {
  TempFolder folder{"tavo-edit-"};
  // Esc leaves at once: nothing was changed, nothing is saved.
  EditRun run = runEditing(folder, "keys Esc\n", {});
  EXPECT_EQ(run.saved, "");
  ProgramRun second = programRun(builtExecutable(), {"--edit", "9", "--database", folder.path + "/mine.gb1",
                                                     "--headless", "--script", folder.write("w.script", "keys w\n")});
  run.result = runTavo(second);
  EXPECT_EQ(run.result.status, 0) << run.result.err;
  const std::string shipped = readWholeFile(shippedDatabase());
  const std::string saved = readWholeFile(folder.path + "/mine.gb1");
  ASSERT_FALSE(saved.empty());
  EXPECT_EQ(saved.rfind("@Tr9\r\n", 0), 0u) << saved;
  EXPECT_NE(shipped.find(saved), std::string::npos) << "Tr9 saved unchanged as the shipped file has it";
}

}  // namespace

// Piece mode with the shipped catalogue: P, then a standard straight, one
// step up (to the next length the pieces make), and the largest
// curve piece of class 4 after it; the input ends and the layout is kept.
// (The next length the pieces make after 350 mm is 5 x 87 = 435 mm.)
TEST(TrackEditing, PieceModeLaysOutOnlyTheCataloguesPieces) {
  TempFolder folder{"tavo-edit-"};
  const EditRun run = runEditing(folder, "keys p s ext:77 l l ext:77\n");
  EXPECT_EQ(run.result.status, 0) << run.result.err;
  EXPECT_NE(run.saved.find("\r\n1\r\nM435\r\nN4L0\r\n2\r\nM0\r\nN4L30\r\n3\r\nM87\r\nN4L30\r\n4\r\nE\r\n"),
            std::string::npos)
      << run.saved;
  // A catalogue of the player's own, and one that cannot be read: P says so.
  const std::string own = folder.write("own.txt", "straight 500\ncurve 3 60\n");
  const EditRun mine = runEditing(folder, "keys p s l\n", {"--pieces", own});
  EXPECT_NE(mine.saved.find("\r\n1\r\nM500\r\nN3L0\r\n2\r\nM0\r\nN3L60\r\n"), std::string::npos) << mine.saved;
}

// The tracks the builder saved in the data folder are offered beside the
// shipped ones: E and the digit at the track prompt race the player's own.
TEST(TrackEditing, TheGameOffersTheTracksOfTheDataFolder) {
  TempFolder home{"tavo-data-"};
  std::filesystem::create_directories(home.path + "/tavo");
  home.write("tavo/tracks.gb1",
             "@Tr1\r\nMeins\r\n\r\n0\r\n1000\r\n1000\r\n0\r\n1\r\nM2000\r\nN4L180\r\n2\r\nM1998\r\n"
             "N4L180\r\n3\r\nE\r\n1\r\n100\r\nR0\r\nR0\r\nEigene Bahn\r\n");
  for (const auto& [keys, closing] :
       {std::pair<std::string, std::string>{"e1", "Eigene Bahn"}, {"1", "Rundkurs"}, {"ex1", "Rundkurs"}}) {
    ProgramRun run = programRun(builtExecutable(), {"--headless", "--no-records"}, keys + std::string(8, '\x1B'));
    run.environment.emplace_back("XDG_DATA_HOME", home.path);
    const ProgramResult result = runTavo(run);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("Bahn 1:  " + closing), std::string::npos) << keys << "\n" << result.out;
  }
}
