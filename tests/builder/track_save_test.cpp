// Saving a draft into the user's own database: the other sections stay,
// the track's own section is replaced or added, and the saved file loads
// back into the same draft.
#include "builder/track_save.h"

#include <gtest/gtest.h>

#include <string>

#include "builder/draft_figures.h"
#include "builder/track_draft.h"
#include "edit_cases.h"
#include "support/console.h"
#include "support/text_database.h"
#include "track/track_section.h"

namespace {

TEST(TrackSave, TheTracksSectionTakesItsPlaceAndTheRestStays) {
  const std::string mine = sectionFileText(smallDraft(), '5');
  const std::string tr1 = "@Tr1\r\neins\r\n";
  const std::string tr5 = "@Tr5\r\nalt\r\n0\r\n";
  struct Case {
    const char* what;
    std::string file;
    std::string saved;
  } cases[] = {
      {"a new file", "", mine},
      {"added at the end", "Kopf\r\n" + tr1, "Kopf\r\n" + tr1 + mine},
      {"replaced between others", "Kopf\r\n" + tr1 + tr5 + "@Tr9\r\nneun\r\n",
       "Kopf\r\n" + tr1 + mine + "@Tr9\r\nneun\r\n"},
      {"the key found as the game finds it", "@tR5\r\nalt\r\n" + tr1, mine + tr1},
      {"the first of two", tr5 + tr5, mine + tr5},
      {"a last line without its end", "@Tr1\r\neins", "@Tr1\r\neins\r\n" + mine},
      {"a longer key is another section", "@Tr51\r\nx\r\n", "@Tr51\r\nx\r\n" + mine},
  };
  for (const Case& c : cases) EXPECT_EQ(databaseWithDraft(c.file, smallDraft(), '5'), c.saved) << c.what;
}

TEST(TrackSave, TheSavedFileLoadsBackIntoTheDraft) {
  const std::string path = testing::TempDir() + "mine.gb1";
  std::remove(path.c_str());
  std::string error;
  ASSERT_TRUE(saveDraft(path.c_str(), smallDraft(), '3', error)) << error;
  TrackDraft second = smallDraft();
  second.parts[0].lengthOrRef = 700;
  ASSERT_TRUE(saveDraft(path.c_str(), second, '4', error)) << error;
  TextDatabase database = loadTextDatabase(path.c_str(), DATABASE_SECTION_LIMIT);
  TrackDraft read;
  ASSERT_TRUE(draftFromSection(findTrackSection(database, '3'), &read));
  const TrackDraft first = smallDraft();
  EXPECT_TRUE(draftsEqual(read, first));
  ASSERT_TRUE(draftFromSection(findTrackSection(database, '4'), &read));
  EXPECT_EQ(read.parts[0].lengthOrRef, 700);
}

// The draft is read and laid out with the game's reader, whose dots and
// messages belong to the game's screen: the builder's measuring prints none.
TEST(TrackSave, MeasuringADraftPrintsNothing) {
  TrackDraft faulty = smallDraft();
  faulty.parts[0] = DraftPart{'A', 1, 'N', 4, 'L', 180};
  testing::internal::CaptureStdout();
  const DraftFigures figures = measureDraft(faulty, '1');
  conFlush();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_FALSE(figures.laidOut);
}

}  // namespace
