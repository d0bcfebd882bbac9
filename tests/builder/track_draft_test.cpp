// A draft's section as a file holds it: every shipped track read into a
// draft and written again gives its section byte for byte, and the written
// text reads back into the same track.
#include "builder/track_draft.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "builder/draft_figures.h"
#include "support/text_database.h"
#include "test_files.h"
#include "track/track_section.h"

namespace {

// The bytes of section key in a database file: from its '@' to the next
// line that begins with '@', or the end of the file.
std::string sectionBytes(const std::string& file, const std::string& key) {
  const std::string mark = "@" + key + "\r\n";
  size_t begin = file.rfind(mark, 0) == 0 ? 0 : file.find("\n" + mark);
  if (begin == std::string::npos) return "";
  if (begin != 0) ++begin;
  size_t end = file.find("\n@", begin);
  return file.substr(begin, end == std::string::npos ? std::string::npos : end + 1 - begin);
}

TEST(TrackDraft, EveryShippedTrackIsWrittenAsItStands) {
  const std::string file = readFile(shippedDatabase());
  TextDatabase database = loadTextDatabase(shippedDatabase().c_str(), DATABASE_SECTION_LIMIT);
  for (char digit = '1'; digit <= '9'; ++digit) {
    const std::string key = std::string("Tr") + digit;
    TrackDraft draft;
    ASSERT_TRUE(draftFromSection(findTrackSection(database, digit), &draft)) << key;
    EXPECT_EQ(sectionFileText(draft, digit), sectionBytes(file, key)) << key;
  }
}

TEST(TrackDraft, TheWrittenTextReadsBackIntoTheSameTrack) {
  TextDatabase database = loadTextDatabase(shippedDatabase().c_str(), DATABASE_SECTION_LIMIT);
  for (char digit = '1'; digit <= '9'; ++digit) {
    TrackDraft draft;
    ASSERT_TRUE(draftFromSection(findTrackSection(database, digit), &draft));
    const DraftFigures first = measureDraft(draft, digit);
    const std::string text = sectionLoadedText(draft, digit);
    TrackDraft again;
    ASSERT_TRUE(draftFromSection(text.c_str(), &again));
    EXPECT_TRUE(draftsEqual(draft, again)) << digit;
    const DraftFigures second = measureDraft(again, digit);
    EXPECT_TRUE(first.laidOut && checksClean(first)) << digit;
    EXPECT_EQ(first.totalLengthMm, second.totalLengthMm);
    EXPECT_EQ(first.gap.dxMm, second.gap.dxMm);
  }
}

TEST(TrackDraft, PartsNumberedOtherwiseAreNumberedAnewWithTheirReferences) {
  const char* section =
      "Tr1\nx\ny\n0\n1000\n1000\n0\n10\nM2000\nN4L90\n20\nM1000\nN4L90\n30\nM2000\nN4L90\n40\nA10\nN4L90\n"
      "50\nE\n40\n100\nL30\nR30\nEnde\nzweite Zeile\n";
  TrackDraft draft;
  ASSERT_TRUE(draftFromSection(section, &draft));
  EXPECT_EQ(draft.partCount, 4);
  EXPECT_EQ(draft.parts[3].lengthOrRef, 1);
  EXPECT_EQ(draft.startPart, 4);
  EXPECT_EQ(draft.coverPart[0], 3);
  EXPECT_EQ(draft.coverSide[0], 'L');
  EXPECT_STREQ(draft.closingText, "Ende\nzweite Zeile");
  const std::string written = sectionFileText(draft, '1');
  EXPECT_EQ(written.substr(0, 40), "@Tr1\r\nx\r\ny\r\n0\r\n1000\r\n1000\r\n0\r\n1\r\nM2000\r\n");
  EXPECT_EQ(written.substr(written.find("4\r\nA")),
            "4\r\nA1\r\nN4L90\r\n5\r\nE\r\n4\r\n100\r\nL3\r\nR3\r\nEnde\r\nzweite Zeile\r\n");
}

// What follows a text's NUL, the parts beyond the list and the padding are
// no part of a draft; every field is.
TEST(TrackDraft, DraftsAreEqualByWhatTheyHold) {
  TrackDraft a = emptyDraft();
  a.partCount = 1;
  a.parts[0] = DraftPart{'M', 500, 'N', 4, 'L', 0};
  TrackDraft b = a;
  b.name[1] = 'x';        // after the name's NUL
  b.parts[5].kind = 'A';  // beyond the list
  EXPECT_TRUE(draftsEqual(a, b));
  const struct {
    const char* what;
    void (*change)(TrackDraft*);
  } changes[] = {
      {"name", [](TrackDraft* d) { d->name[0] = 'N'; }},
      {"closing text", [](TrackDraft* d) { d->closingText[0] = 'E'; }},
      {"start y", [](TrackDraft* d) { d->startY = 1001; }},
      {"part count", [](TrackDraft* d) { d->partCount = 2; }},
      {"a part's angle", [](TrackDraft* d) { d->parts[0].arcAngle = 90; }},
      {"a part's cover flag", [](TrackDraft* d) { d->parts[0].coverFlag = 'J'; }},
      {"the counting point", [](TrackDraft* d) { d->startLineOffset = 0; }},
      {"a cover side", [](TrackDraft* d) { d->coverSide[1] = 'L'; }},
  };
  for (const auto& c : changes) {
    TrackDraft changed = a;
    c.change(&changed);
    EXPECT_FALSE(draftsEqual(a, changed)) << c.what;
  }
}

TEST(TrackDraft, ASectionThatCannotBeReadGivesNoDraft) {
  TrackDraft draft = emptyDraft();
  EXPECT_FALSE(draftFromSection("Tr1\nx\ny\n0\n10x0\n", &draft));
}

}  // namespace
