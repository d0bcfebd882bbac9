/*
 * Feeds short section texts to the number, character and record readers, then checks the values,
 * the cursor's place and the printed text. The fixture owns the text and points the global
 * sectionCursor at it; the readers advance that cursor and fill the global track, which is reset
 * before each test. Calls that may end the program go through program_end::run, so a failing read
 * comes back as status 1 with its message. Fields stored before such an end stay in track and can
 * still be checked.
 */
#include "track/section_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "program_end.h"
#include "track/track.h"

namespace {

class SectionReaderTest : public testing::Test {
 protected:
  void SetUp() override { resetTrack(); }
  // The reader works on a section text as the loader delivers it: lines
  // ended by LF, then NUL.
  void readFrom(const std::string& text) {
    // The cursor is a raw pointer into this member, so the copy must outlive the reads; a cursor
    // into a caller's temporary string would dangle.
    section = text;
    sectionCursor = section.c_str();
  }
  std::string rest() const { return std::string(sectionCursor); }
  std::string section;
};

// The last member is the text left at the cursor after the read, which shows how much of the line
// the field used up.
struct NumberCase {
  const char* text;
  int16_t value;
  const char* rest;
};

TEST_F(SectionReaderTest, ReadsNumberFields) {
  const NumberCase cases[] = {
      {"2000\nX", 2000, "X"},
      {"-90\n", -90, ""},
      {"12.5\n", 12, ""},
      {"+7\n", 7, ""},
      {"     \n", 0, ""},
      {"\n\n5\nX", 5, "X"},   // empty lines before a number are skipped
      {"\t7\n3\n", 3, ""},    // so is a line that starts with a control character
      {"90 20\n", 90, ""},    // signs below '9' may follow the number
      {"70000\n", 4464, ""},  // only the low 16 bits remain
      {"-32769\n", 32767, ""},
      {"                    5\n", 0, "5\n"},  // 20 characters make a field
      {"99999999999999999999\n", -1, "\n"},   // beyond 32 bits: still the number modulo 65536
      {"4294967297\n", 1, ""},
  };
  for (const NumberCase& c : cases) {
    readFrom(c.text);
    EXPECT_EQ(readNumber(), c.value) << c.text;
    EXPECT_EQ(rest(), c.rest) << c.text;
  }
}

TEST_F(SectionReaderTest, TheRestOfALongLineIsTheNextField) {
  readFrom("                    5\n");
  EXPECT_EQ(readNumber(), 0);
  EXPECT_EQ(readNumber(), 5);
}

TEST_F(SectionReaderTest, NumberFieldValueWrapsInsteadOfOverflowing) {
  // 2147483648 is 2 to the power 31, whose low 16 bits are all 0, so both signs give 0. 65535 has
  // all 16 bits set and reads as -1.
  EXPECT_EQ(numberFieldValue("2147483648"), 0);
  EXPECT_EQ(numberFieldValue("-2147483648"), 0);
  EXPECT_EQ(numberFieldValue("65535"), -1);
  EXPECT_EQ(numberFieldValue("  -12x"), -12);
  EXPECT_EQ(numberFieldValue("x12"), 0);
  EXPECT_EQ(numberFieldValue("-"), 0);
}

TEST_F(SectionReaderTest, LettersAndTheSectionEndInANumberEndTheProgram) {
  // A number needs its LF, so "12" fails at the NUL, and so do two empty lines with nothing after
  // them. ':' directly follows '9' in ASCII and marks where rejection begins.
  const char* cases[] = {"90 Grad\n", "", "12", "\n\n", "\xE1\n", ":\n"};
  for (const char* text : cases) {
    readFrom(text);
    program_end::Outcome outcome = program_end::run([] { readNumber(); });
    EXPECT_EQ(outcome.status, 1) << text;
    EXPECT_EQ(outcome.output, "\nFehler lesezahl") << text;
  }
}

TEST_F(SectionReaderTest, ReadsSignificantCharactersInUpperCase) {
  readFrom("m\n\r\te M");
  EXPECT_EQ(readChar(), 'M');
  EXPECT_EQ(readChar(), 'E');
  EXPECT_EQ(readChar(), ' ');  // a blank is significant
  EXPECT_EQ(readChar(), 'M');
  // The four reads above used up the text, so this one meets the NUL. It ends with the same
  // message as a failed number.
  program_end::Outcome outcome = program_end::run([] { readChar(); });
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.output, "\nFehler lesezahl");
}

TEST_F(SectionReaderTest, CompactAndSpreadRecordsReadAlike) {
  readFrom("7\nM2000\nj3r90\n");
  program_end::run([] { readPart(1); });
  // Record 2 holds the same fields with each on its own line. Line ends before a character are
  // skipped, and a number drops the empty line left by the character before it.
  readFrom("7\nm\n2000\nJ\n3\nR\n90\n");
  program_end::run([] { readPart(2); });
  for (int i : {1, 2}) {
    const TrackPart& part = track.parts[i];
    EXPECT_EQ(part.number, 7);
    EXPECT_EQ(part.kind, 'M');
    EXPECT_EQ(part.lengthOrRef, 2000);
    EXPECT_EQ(part.coverFlag, 'J');
    EXPECT_EQ(part.radiusClass, 3);
    EXPECT_EQ(part.turn, 'R');
    EXPECT_EQ(part.arcAngle, 90);
  }
}

TEST_F(SectionReaderTest, ABlankBeforeTheClassDigitShiftsTheRecord) {
  // The class is a single character minus '0', so the blank gives 32 - 48 = -16. The turn then
  // takes the '4', and the angle field starts at 'R' and ends the program.
  readFrom("1\nM 2000\nN 4R90\n");
  program_end::Outcome outcome = program_end::run([] { readPart(1); });
  EXPECT_EQ(track.parts[1].lengthOrRef, 2000);  // the blank belongs to the number field
  EXPECT_EQ(track.parts[1].radiusClass, ' ' - '0');
  EXPECT_EQ(track.parts[1].turn, '4');
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.output, ".\nFehler lesezahl");
}

TEST_F(SectionReaderTest, ReadsTheOvalSection) {
  // The end record consists of its number and 'E' alone, so the next two numbers are already the
  // start part and the start line offset, followed by the two cover entries. The closing text
  // stays unread at the cursor.
  readFrom("0\n1000\n1000\n0\n1\nM2000\nN4L180\n2\nM2000\nN4L180\n3\nE\n1\n100\nR0\nR0\nRundkurs\n");
  program_end::Outcome outcome = program_end::run([] { readTrack(); });
  EXPECT_EQ(outcome.status, -1);
  EXPECT_EQ(outcome.output, "...");  // one dot per record, the end record included
  EXPECT_EQ(track.parts[1].startX, 1000);
  EXPECT_EQ(track.parts[1].startY, 1000);
  EXPECT_EQ(track.parts[1].startHeading, 0);
  EXPECT_EQ(track.parts[2].kind, 'M');
  EXPECT_EQ(track.parts[2].radiusClass, 4);
  EXPECT_EQ(track.parts[2].turn, 'L');
  EXPECT_EQ(track.parts[3].number, 3);
  EXPECT_EQ(track.parts[3].kind, 'E');
  EXPECT_EQ(track.startPartNumber, 1);
  EXPECT_EQ(track.startLineOffset, 100);
  EXPECT_EQ(track.coverSide[0], 'R');
  EXPECT_EQ(track.coverPartNumber[1], 0);
  EXPECT_EQ(rest(), "Rundkurs\n");
}

TEST_F(SectionReaderTest, TwelvePartsPrintThirteenDots) {
  std::string text = "0\n0\n0\n0\n";
  for (int i = 1; i <= 12; ++i) text += std::to_string(i) + "\nM100\nN1L0\n";
  text += "13\nE\n1\n10\nL2\nR3\n";
  readFrom(text);
  program_end::Outcome outcome = program_end::run([] { readTrack(); });
  EXPECT_EQ(outcome.output, std::string(13, '.'));
  EXPECT_EQ(track.coverSide[0], 'L');
  EXPECT_EQ(track.coverPartNumber[0], 2);
  EXPECT_EQ(track.coverPartNumber[1], 3);
  EXPECT_EQ(rest(), "");
}

TEST_F(SectionReaderTest, WithoutAnEndRecordTheSettingsFollowRecordForty) {
  // Reading stops once MAX_PARTS records are stored, even without an 'E'. What looks like the
  // number of a further record, 41, is therefore taken as the start part and 77 as the offset.
  std::string text = "0\n0\n0\n0\n";
  for (int i = 1; i <= MAX_PARTS; ++i) text += std::to_string(i) + "\nM100\nN1L0\n";
  text += "41\n77\nR0\nR0\nrest\n";
  readFrom(text);
  program_end::Outcome outcome = program_end::run([] { readTrack(); });
  EXPECT_EQ(outcome.status, -1);
  EXPECT_EQ(outcome.output, std::string(MAX_PARTS, '.'));
  EXPECT_EQ(track.startPartNumber, 41);
  EXPECT_EQ(track.startLineOffset, 77);
  EXPECT_EQ(rest(), "rest\n");
}

TEST_F(SectionReaderTest, ASectionThatEndsEarlyEndsTheProgram) {
  // The text stops where the cover flag of part 1 should be. The dot comes before the message
  // because it is printed before the record is complete.
  readFrom("0\n1000\n1000\n0\n1\nM2000\n");
  program_end::Outcome outcome = program_end::run([] { readTrack(); });
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.output, ".\nFehler lesezahl");
}

}  // namespace
