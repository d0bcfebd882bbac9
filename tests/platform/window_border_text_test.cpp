// The title as the borders beside the picture show it: each part between
// " - " on a line of its own, broken between words, in code page 437.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window_border_text.h"

namespace {

struct LinesCase {
  const char* name;
  const char* title;
  int columns;
  std::vector<std::string> lines;
};

void PrintTo(const LinesCase& c, std::ostream* out) { *out << c.name; }

class BorderText : public testing::TestWithParam<LinesCase> {};

TEST_P(BorderText, BreaksTheTitleIntoLines) {
  const LinesCase& c = GetParam();
  EXPECT_EQ(borderTextLines(c.title, c.columns), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Titles, BorderText,
    testing::Values(LinesCase{"PartsOnLinesOfTheirOwn",
                              "tavo - Bahn 1, Rennen 1 - Abgebrochen, kein Sieger",
                              30,
                              {"tavo", "Bahn 1, Rennen 1", "Abgebrochen, kein Sieger"}},
                    LinesCase{"BrokenBetweenWords",
                              "Sieger: links (Spieler), 4.00 s vor rechts nach Runde 9",
                              16,
                              {"Sieger: links", "(Spieler), 4.00", "s vor rechts", "nach Runde 9"}},
                    LinesCase{"ALongWordIsCut",
                              "Bild gespeichert: /home/anna/Bilder/tavo-0001.png",
                              12,
                              {"Bild", "gespeichert:", "/home/anna/B", "ilder/tavo-0", "001.png"}},
                    // UTF-8 as the window takes it, code page 437 as the font draws it.
                    LinesCase{
                        "Umlauts", "Sieger: rechts; links f\xC3\xBChrte", 40, {"Sieger: rechts; links f\x81hrte"}},
                    LinesCase{"NoRoom", "tavo", 0, {}}),
    [](const testing::TestParamInfo<LinesCase>& param) { return std::string(param.param.name); });

}  // namespace
