// The records kept between runs: the file's format, what a run adds and
// announces, a damaged or foreign file set aside without losing what can
// be read (runs side by side: race_records_processes_test.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/data_file.h"
#include "records_fixture.h"
#include "session/race_records.h"
#include "temp_folder.h"

namespace {

// The table goes in with track 3 first and must come out as text with track 1 first, so the order
// in the file does not depend on the order in memory. A race time of -1 stands for none; it is
// written as a dash and has to read back as -1, not as zero.
TEST(RecordsFile, ReadsWhatItWrites) {
  std::vector<TrackRecord> table = {{'3', 0xdeadbeefu, 1, 25, 6280, -1}, {'1', HASH, 0, 40, 4000, 41000}};
  const std::string text = formatRecords(table);
  EXPECT_EQ(text,
            "tavo records 1\n"
            "# track, hash of its section, lane (0 left), frames per second: best lap and 10-lap race in ms\n"
            "Tr1 92f103a5 lane 0 fps 40 lap 4000 race 41000\n"
            "Tr3 deadbeef lane 1 fps 25 lap 6280 race -\n");
  std::vector<TrackRecord> back;
  ASSERT_EQ(parseRecords(text, back), RecordsText::Good);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].trackDigit, '1');
  EXPECT_EQ(back[0].bestRaceMs, 41000);
  EXPECT_EQ(back[1].trackHash, 0xdeadbeefu);
  EXPECT_EQ(back[1].bestRaceMs, -1);
}

TEST(RecordsFile, KeepsTheLinesItCanReadOfADamagedFile) {
  // This record stands before each damaged line, so every case checks both things at once: the
  // verdict on the file and that the good record survives it.
  const std::string good = "Tr2 00000001 lane 0 fps 25 lap 5000 race 52000\n";
  const char* const damage[] = {
      "Tr2 00000001 lane 2 fps 25 lap 5000 race 52000",  // no such lane
      "Tr0 00000001 lane 0 fps 25 lap 5000 race 52000",  // no such track
      "Tr2 00000001 lane 0 fps 25 lap -5 race 52000",    // a negative time
      "Tr2 00000001 lane 0 fps 25 lap 99999999999 race -",
      "Tr2 00000001 lane 0 fps 25 lap 5000 race 52000 x",
      "Tr2 00000001 lane 0 fps 0 lap 5000 race 52000",
      "Tr2 00000001 lane 1 fps 25 lap 50",  // cut short
      "\xFF\xFE garbage",
      "Tr2 00000001 lane 0 fps 25 lap 1 race 1",  // the same key twice
  };
  // The table must hold exactly the good record, lap 5000, after each case. For the repeated key
  // this means the first line wins: the later lap of 1 ms has the same track, hash, lane and rate
  // and must not replace it.
  for (const char* bad : damage) {
    SCOPED_TRACE(bad);
    std::vector<TrackRecord> table;
    EXPECT_EQ(parseRecords(std::string("tavo records 1\n") + good + bad + "\n", table), RecordsText::Damaged);
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0].bestLapMs, 5000);
  }
  std::vector<TrackRecord> table;
  // A number at the end of a cut file can look complete, as "lap 5" may be the start of 5000, so
  // an unfinished last line adds no record.
  EXPECT_EQ(parseRecords("tavo records 1\n" + good + "Tr3 00000001 lane 0 fps 25 lap 5", table), RecordsText::Damaged)
      << "a last line without its line break";
  EXPECT_EQ(table.size(), 1u);
  // Blank lines and lines starting with # are no damage; otherwise the comment line that
  // formatRecords writes itself would make each file count as damaged.
  EXPECT_EQ(parseRecords("tavo records 1\n\n# a comment\n" + good, table), RecordsText::Good);
}

TEST(RecordsFile, TakesNothingFromAFileThatIsNotOurs) {
  std::vector<TrackRecord> table;
  // The first line alone decides whose file it is. The [settings] text holds a well-formed Tr1
  // line, yet it must yield no record, and neither does a header with another number.
  for (const std::string& text :
       {std::string(""), std::string("\n"), std::string("tavo records 2\n"),
        std::string("[settings]\nTr1 00000001 lane 0 fps 25 lap 5000 race -\n"), std::string("\x89PNG\r\n\x1a\n", 8)}) {
    EXPECT_EQ(parseRecords(text, table), RecordsText::Foreign) << text;
    EXPECT_TRUE(table.empty());
  }
}

TEST(RecordsMerge, PlayersSetRecordsTheComputerDoesNot) {
  std::vector<TrackRecord> table;
  // Left: the computer, right: a player with 9 laps of 170 frames (6.8 s).
  const std::vector<NewRecord> news = mergeRaceRecords(table, {raceOf(true, 10, 100, false, 9, 170)}, '1', HASH, RATE);
  ASSERT_EQ(news.size(), 1u);
  EXPECT_EQ(news[0].lane, 1);
  EXPECT_FALSE(news[0].tenLaps) << "the player did not complete ten laps";
  EXPECT_EQ(news[0].ms, 6800);
  EXPECT_EQ(news[0].previousMs, -1);
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table[0].lane, 1);
  EXPECT_EQ(table[0].bestRaceMs, -1);
}

// Lap and ten-lap times are compared separately, though they share one table entry: a race can
// improve one and leave the other as it was.
TEST(RecordsMerge, OnlyABetterTimeIsANewRecord) {
  std::vector<TrackRecord> table = {{'1', HASH, 0, RATE, 6000, 70000}};
  // 160 frames a lap: 6.4 s, 10 laps from the start signal 1615 frames: 64.6 s.
  std::vector<NewRecord> news = mergeRaceRecords(table, {raceOf(false, 10, 160, false, 3, 200)}, '1', HASH, RATE);
  ASSERT_EQ(news.size(), 2u);
  EXPECT_EQ(news[0].lane, 0);
  EXPECT_TRUE(news[0].tenLaps) << "6.4 s is no better than the 6.0 s lap record";
  EXPECT_EQ(news[0].ms, 64600);
  EXPECT_EQ(news[0].previousMs, 70000);
  EXPECT_EQ(news[1].lane, 1);  // the right lane's first record
  EXPECT_EQ(news[1].ms, 8000);
  EXPECT_EQ(table[0].bestLapMs, 6000);
  // The same track at another pace, or an edited track, keeps records of its own.
  news = mergeRaceRecords(table, {raceOf(false, 2, 160, true, 0, 1)}, '1', HASH + 1, RATE);
  EXPECT_EQ(news.size(), 1u);
  EXPECT_EQ(table.size(), 3u);
  EXPECT_EQ(newRecordsText({{0, false, 6280, -1}, {1, true, 64600, 70000}}, '1'),
            "\n"
            "\nNeuer Rekord auf Bahn 1, links: beste Runde 6.28 s (der erste)"
            "\nNeuer Rekord auf Bahn 1, rechts: 10 Runden in 64.60 s (bisher 70.00 s)");
}

TEST(RecordsMerge, FramesBecomeMillisecondsRoundedToTheNearest) {
  struct Case {
    int32_t rate;
    int32_t lapFrames;
    int32_t lapMs;
  };
  const Case cases[] = {
      {60, 157, 2617},  // 2616.67
      {60, 200, 3333},  // 3333.33
      {80, 201, 2513},  // 2512.5: a half goes up
      {25, 160, 6400},  // exact
  };
  // One lap by the left player and a computer on the right leave a single lap record per case. The
  // announced and the stored time are both checked, since they have to be rounded alike.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lapFrames << " frames at " << c.rate);
    std::vector<TrackRecord> table;
    const std::vector<NewRecord> news =
        mergeRaceRecords(table, {raceOf(false, 1, c.lapFrames, true, 0, 1)}, '1', HASH, c.rate);
    ASSERT_EQ(news.size(), 1u);
    EXPECT_EQ(news[0].ms, c.lapMs);
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0].bestLapMs, c.lapMs);
  }
}

TEST_F(RecordsFolder, ARunWithoutPlayersLapsLeavesEverythingAsItIs) {
  // The computer has laps that do not count, and the player on the right has none.
  EXPECT_EQ(keep({raceOf(true, 10, 100, false, 0, 1)}), "");
  EXPECT_FALSE(std::filesystem::exists(temp.path + "/data")) << "not even the folder is made";
}

TEST_F(RecordsFolder, TheFirstRecordsAreAnnouncedAndASlowerRunChangesNothing) {
  testing::internal::CaptureStderr();
  // One race sets both records of the lane: 157 frames are 6.28 s, and 10 * 157 + 15 = 1585 frames
  // are 63.40 s. They share one entry, so the stored table has size 1.
  EXPECT_EQ(keep({raceOf(false, 10, 157, true, 9, 150)}),
            "\n\nNeuer Rekord auf Bahn 1, links: beste Runde 6.28 s (der erste)"
            "\nNeuer Rekord auf Bahn 1, links: 10 Runden in 63.40 s (der erste)");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  const std::string before = readWholeFile(file);
  EXPECT_EQ(stored().size(), 1u);
  // Laps of 160 frames are 6.40 s, slower than 6.28 s, and the race is slower too.
  EXPECT_EQ(keep({raceOf(false, 10, 160, true, 9, 150)}), "");
  EXPECT_EQ(readWholeFile(file), before);
  // Three laps of 150 frames beat the lap record but are no ten-lap race, so the stored 63400 ms
  // must outlive the rewriting of the file.
  EXPECT_EQ(keep({raceOf(false, 3, 150, true, 9, 150)}),
            "\n\nNeuer Rekord auf Bahn 1, links: beste Runde 6.00 s (bisher 6.28 s)");
  EXPECT_EQ(stored()[0].bestLapMs, 6000);
  EXPECT_EQ(stored()[0].bestRaceMs, 63400);
  for (const auto& item : std::filesystem::directory_iterator(folder))
    EXPECT_EQ(item.path().filename().string().find(".tmp"), std::string::npos) << "no temporary file is left";
}

TEST_F(RecordsFolder, ADamagedFileIsSetAsideAndItsReadableRecordsKept) {
  // The readable records are written again whether or not the run beats
  // one of them: they must not stay only in the file set aside.
  const std::string damaged =
      "tavo records 1\nTr1 92f103a5 lane 0 fps 25 lap 5000 race -\nTr5 00000007 lane 1 fps 25 lap 9000 race "
      "95000\nTr5 0000\x01\x02garbage\nTr6 00000007 lane";
  struct Case {
    const char* name;
    int32_t lapFrames;
    const char* notice;
    int32_t bestLapMs;
  };
  const Case cases[] = {
      {"a new record", 100, "\n\nNeuer Rekord auf Bahn 1, links: beste Runde 4.00 s (bisher 5.00 s)", 4000},
      {"no new record", 200, "", 5000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty folder; a file set aside by the case before would take the
    // name ending in .damaged-1.
    std::filesystem::remove_all(folder);
    std::string error;
    ASSERT_TRUE(makeFolders(folder, error)) << error;
    temp.write("data/tavo/records.txt", damaged);
    testing::internal::CaptureStderr();
    const std::string notice = keep({raceOf(false, 1, c.lapFrames, true, 0, 1)});
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(notice, c.notice);
    EXPECT_NE(err.find("tavo: the records file was damaged; its readable records are kept, the file itself is now " +
                       file + ".damaged-1\n"),
              std::string::npos)
        << err;
    EXPECT_EQ(readWholeFile(file + ".damaged-1"), damaged) << "the damaged file is kept as it was";
    const std::vector<TrackRecord> table = stored();
    // Only the Tr1 and Tr5 lines are whole. The garbled line and the last one, cut off after
    // "lane", are dropped from the new file and remain in the one set aside.
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0].bestLapMs, c.bestLapMs);
    EXPECT_EQ(table[1].trackDigit, '5');
    EXPECT_EQ(table[1].bestRaceMs, 95000);
  }
}

TEST_F(RecordsFolder, AForeignFileOrAFolderInItsPlaceIsSetAside) {
  std::string error;
  ASSERT_TRUE(makeFolders(folder, error)) << error;
  // The length is given because the text ends in two NUL bytes, which a plain C string would lose;
  // the size of 10 checked below shows that the file was moved whole.
  temp.write("data/tavo/records.txt", std::string("\x89PNG\r\n\x1a\n\0\0", 10));
  testing::internal::CaptureStderr();
  EXPECT_NE(keep({raceOf(false, 1, 200, true, 0, 1)}), "");
  EXPECT_NE(testing::internal::GetCapturedStderr().find("was not one of tavo's"), std::string::npos);
  EXPECT_EQ(readWholeFile(file + ".foreign-1").size(), 10u);
  EXPECT_EQ(stored().size(), 1u);

  // The records just written go too, so the same race counts as a first record again. The name
  // ending in .foreign-1 is still taken, which is why the folder must get the next number.
  std::filesystem::remove(file);
  std::filesystem::create_directory(file);
  testing::internal::CaptureStderr();
  EXPECT_NE(keep({raceOf(false, 1, 200, true, 0, 1)}), "");
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(std::filesystem::is_directory(file + ".foreign-2"));
  EXPECT_EQ(stored().size(), 1u);
}

// A records file a player keeps elsewhere behind a link (as dotfile
// managers do) or saved by an editor with CR LF line ends is still ours:
// its records count, and the link still leads to the file afterwards.
TEST_F(RecordsFolder, ALinkedFileOrOneWithCrLfIsRead) {
  struct Case {
    const char* name;
    bool linked;
    const char* lineEnd;
  };
  const Case cases[] = {
      {"CR LF", false, "\r\n"},
#ifndef _WIN32  // Windows's runtime knows no symbolic links (the platform takes none for a file)
      {"behind a link", true, "\n"},
      {"both", true, "\r\n"},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removing data deletes only the link, as remove_all does not follow it, so the folder with
    // the linked file is cleared separately.
    std::filesystem::remove_all(temp.path + "/data");
    std::filesystem::remove_all(temp.path + "/dotfiles");
    std::string error;
    ASSERT_TRUE(makeFolders(folder, error)) << error;
    const std::string eol = c.lineEnd;
    const std::string text = "tavo records 1" + eol + "Tr5 00000007 lane 1 fps 25 lap 9000 race 95000" + eol;
    std::string where = file;
    if (c.linked) {
      std::filesystem::create_directory(temp.path + "/dotfiles");
      where = temp.write("dotfiles/records.txt", text);
      std::filesystem::create_symlink(where, file);
    } else {
      temp.write("data/tavo/records.txt", text);
    }
    testing::internal::CaptureStderr();
    EXPECT_NE(keep({raceOf(false, 1, 200, true, 0, 1)}), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // Putting a new file in the place of the link would leave a regular file here and the player's
    // own copy out of date.
    EXPECT_EQ(std::filesystem::is_symlink(file), c.linked);
    std::vector<TrackRecord> table;
    // Read through the real path, not the link, to prove that the new record arrived in the linked
    // file itself.
    ASSERT_EQ(parseRecords(readWholeFile(where), table), RecordsText::Good) << readWholeFile(where);
    ASSERT_EQ(table.size(), 2u) << "the record that was there still counts";
    EXPECT_EQ(table[1].bestRaceMs, 95000);
    // The trailing dot spares records.txt itself and catches whatever was set aside or left over
    // beside it, such as names with .damaged-, .foreign- or .partial.
    for (const auto& item : std::filesystem::directory_iterator(folder))
      EXPECT_EQ(item.path().filename().string().find("records.txt."), std::string::npos) << item.path();
  }
}

// Every run killed while it wrote the records leaves its temporary file;
// holding the lock proves them stale, so they never pile up until no run
// can write its records any more.
TEST_F(RecordsFolder, TemporaryFilesOfKilledRunsAreCleanedUp) {
  std::string error;
  ASSERT_TRUE(makeFolders(folder, error)) << error;
  temp.write("data/tavo/records.txt.partial", "tavo records 1\nTr1 000");
  // With the unnumbered file above, this makes one hundred leftovers, numbered from 2 as the names
  // go on.
  for (int n = 2; n <= 100; ++n) temp.write("data/tavo/records.txt.partial-" + std::to_string(n), "");
  // No number follows the dash, so this is not one of the temporary names and the cleanup must
  // leave it alone.
  temp.write("data/tavo/records.txt.partial-notes", "not ours");
  testing::internal::CaptureStderr();
  EXPECT_NE(keep({raceOf(false, 1, 200, true, 0, 1)}), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(stored().size(), 1u);
  std::vector<std::string> left;
  for (const auto& item : std::filesystem::directory_iterator(folder)) left.push_back(item.path().filename().string());
  // A directory iterator gives no fixed order, so the names are sorted before the comparison. The
  // lock file is expected in the list: it stays after the run.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"records.lock", "records.txt", "records.txt.partial-notes"}));
}

}  // namespace
