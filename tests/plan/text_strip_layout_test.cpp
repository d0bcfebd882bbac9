/*
 * Checks the numbers and texts of the strip without opening a screen. stripLayout is given plain
 * screen limits and a text height, while the line formatters write into a buffer of
 * STRIP_TEXT_SIZE characters. One test joins the two halves by measuring the longest key line
 * against the lane boxes of the layout.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "plan/text_strip.h"

namespace {

TEST(StripLayout, FollowsTheScreenSizeInEveryMode) {
  struct Case {
    int32_t maxX, maxY;
    int16_t top, textRow;
    int16_t box0Right, box0Text, box1Left, box1Text;
    int16_t statusText;
    int16_t viewRight, viewBottom;
  };
  // All three rows fit the same sums. The strip starts maxY >> 4 rows above the last one, 479 - 29
  // = 450, and the text row is maxY less half the text height and half of that shift, 479 - 4 - 14
  // = 461. CGA gives 199 - 12 = 187 and 199 - 4 - 6 = 189.
  const Case cases[] = {
      {639, 479, 450, 461, 81, 40, 560, 600, 319, 638, 449},
      {639, 199, 187, 189, 81, 40, 560, 600, 319, 638, 186},
      {719, 347, 326, 333, 91, 45, 630, 675, 359, 718, 325},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.maxX + 1 << " x " << c.maxY + 1);
    const StripLayout s = stripLayout(c.maxX, c.maxY, 8);
    EXPECT_EQ(s.top, c.top);
    EXPECT_EQ(s.textRow, c.textRow);
    EXPECT_EQ(s.boxLeft[0], 0);
    EXPECT_EQ(s.boxRight[0], c.box0Right);
    EXPECT_EQ(s.boxTextX[0], c.box0Text);
    EXPECT_EQ(s.boxLeft[1], c.box1Left);
    EXPECT_EQ(s.boxRight[1], c.maxX);
    EXPECT_EQ(s.boxTextX[1], c.box1Text);
    EXPECT_EQ(s.statusTextX, c.statusText);
    EXPECT_EQ(s.viewLeft, 1);
    EXPECT_EQ(s.viewTop, 5);
    EXPECT_EQ(s.viewRight, c.viewRight);
    EXPECT_EQ(s.viewBottom, c.viewBottom);
  }
}

TEST(StripLayout, TextRowFollowsTheTextHeight) {
  EXPECT_EQ(stripLayout(639, 479, 16).textRow, 479 - 8 - 14);
  // Half the height is cut to a whole pixel: 9 / 2 = 4.
  EXPECT_EQ(stripLayout(639, 479, 9).textRow, 479 - 4 - 14);
}

TEST(MenuLine, OffersThePlayersAndTheWayOut) {
  char text[STRIP_TEXT_SIZE];
  formatMenuLine(text, 0);
  EXPECT_STREQ(text, "Men\x81 :  L oder R = 1 Spieler, B = 2 Spieler.  Esc=DOS");
  // Compared as unsigned because char may be signed, and the byte would then read as -127.
  EXPECT_EQ(static_cast<unsigned char>(text[3]), 0x81);
  formatMenuLine(text, 1);
  EXPECT_STREQ(text, "Men\x81 :  L oder R = 1 Spieler, B = 2 Spieler.  Esc=Neu");
}

TEST(KeyLine, ShowsTheKeysOfTheHumanLanes) {
  struct Case {
    int16_t computer0, computer1;
    const char* expected;
  };
  // A 0 marks a lane driven by a player, whose keys are shown.
  const Case cases[] = {
      {0, 1, "Tasten :   Q, W, E.  Esc=Neu"},
      {1, 0, "Tasten :   I, O, P.  Esc=Neu"},
      {0, 0, "Tasten : Spieler L: Q, W, E, Spieler R: I, O, P. Esc=Neu"},
      // Both computer-driven never happens in a race; lane 0's keys are taken first.
      {1, 1, "Tasten :   Q, W, E.  Esc=Neu"},
  };
  for (const Case& c : cases) {
    char text[STRIP_TEXT_SIZE];
    formatKeyLine(text, " Q, W, E", " I, O, P", c.computer0, c.computer1);
    EXPECT_STREQ(text, c.expected) << c.computer0 << c.computer1;
  }
  char text[STRIP_TEXT_SIZE];
  formatKeyLine(text, " Q, W, E", " I, O, P", 0, 0);
  // The longest line, 8 pixels a character and centred, still clears both lane boxes.
  const StripLayout s = stripLayout(639, 479, 8);
  // 56 characters make 448 pixels, 224 on each side of 319: columns 95 to 543, between the box
  // edges at 81 and 560.
  const int halfWidth = static_cast<int>(std::strlen(text)) * 8 / 2;
  EXPECT_GT(s.statusTextX - halfWidth, s.boxRight[0]);
  EXPECT_LT(s.statusTextX + halfWidth, s.boxLeft[1]);
}

TEST(KeyLine, OverlongKeyTextsAreCutToTheBuffer) {
  char keys[300];
  std::memset(keys, 'K', sizeof keys - 1);
  keys[sizeof keys - 1] = 0;
  char text[STRIP_TEXT_SIZE];
  formatKeyLine(text, keys, keys, 0, 0);
  // The cut must leave one byte for the terminator, so the length stops at STRIP_TEXT_SIZE - 1.
  EXPECT_EQ(std::strlen(text), static_cast<size_t>(STRIP_TEXT_SIZE - 1));
}

}  // namespace
