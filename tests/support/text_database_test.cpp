// The text database loader on files written byte by byte: what it keeps of
// each section, where its limits lie, and how each malformed file is reported.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fatal_guard.h"
#include "support/section_lookup.h"
#include "support/text_database.h"
#include "temp_folder.h"

namespace {

const std::string CRLF = "\r\n";
// "- bitte Taste E drücken -", the abort line, in UTF-8 as the console writes them.
const std::string REPORT_END =
    "- bitte Taste E dr\xC3\xBC"
    "cken -\n\n* Programm-Abbruch *\n";
const std::string CAPACITY =
    "Anzahl \xC3\xBC"
    "bersteigt die Kapazit\xC3\xA4t des Programms.";

struct LoadCall {
  std::string path;
  int16_t limit;
  TextDatabase table;
};

void callLoader(void* context) {
  auto* call = static_cast<LoadCall*>(context);
  call->table = loadTextDatabase(call->path.c_str(), call->limit);
}

std::vector<std::string> sectionTexts(TextDatabase table) {
  std::vector<std::string> texts;
  for (char** entry = table; *entry != nullptr; ++entry) texts.emplace_back(*entry);
  return texts;
}

// A section of one key line and further lines, each ended by CR LF.
std::string section(const std::string& key, const std::vector<std::string>& lines = {}) {
  std::string bytes = "@" + key + CRLF;
  for (const std::string& line : lines) bytes += line + CRLF;
  return bytes;
}

// The loaded form of the same section: lines ended by LF (the NUL is the string's end).
std::string loaded(const std::string& key, const std::vector<std::string>& lines = {}) {
  std::string text = key + "\n";
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

class LoaderTest : public testing::Test {
 protected:
  // "/tmp/tv" and six characters: with "/d.GB1" the path stays within the
  // 20 characters that the report prints on the current line.
  TempFolder folder{"tv"};

  LoadCall runLoader(const std::string& bytes, int16_t limit, GuardedRun* run) {
    LoadCall call{folder.write("d.GB1", bytes), limit, nullptr};
    presetKeys("E");
    *run = runGuarded(callLoader, &call);
    return call;
  }

  std::vector<std::string> load(const std::string& bytes, int16_t limit = 50) {
    GuardedRun run;
    LoadCall call = runLoader(bytes, limit, &run);
    EXPECT_FALSE(run.exited) << run.out;
    if (run.exited || call.table == nullptr) return {"<failed>"};
    EXPECT_EQ(run.out, "");
    return sectionTexts(call.table);
  }

  // The report's screen between its leading line break and the request for E.
  std::string failure(const std::string& bytes, int16_t limit = 50) {
    GuardedRun run;
    runLoader(bytes, limit, &run);
    EXPECT_TRUE(run.exited);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.rfind("-: ", 0), 0u) << run.err;
    const std::string head = "\nFehler bei Programmstelle: ";
    if (run.out.rfind(head, 0) != 0 || run.out.size() < head.size() + REPORT_END.size() ||
        run.out.compare(run.out.size() - REPORT_END.size(), REPORT_END.size(), REPORT_END) != 0) {
      ADD_FAILURE() << "not a whole report: " << run.out;
      return run.out;
    }
    return run.out.substr(head.size(), run.out.size() - head.size() - REPORT_END.size());
  }

  std::string path() const { return folder.path + "/d.GB1"; }
  std::string lineWithoutCrlf() const {
    return "Tl - z3\nFehlerart: >Zeile ohne CRLF-Abschl.<\n Eintrag in  Datei:  " + path() + " fehlerhaft.\n";
  }
};

TEST_F(LoaderTest, SectionTextsAreTheLinesEachEndedByLineFeed) {
  EXPECT_EQ(load(section("Tr1", {"Oval", "", "M2000"}) + section("Tr2", {"x"})),
            (std::vector<std::string>{loaded("Tr1", {"Oval", "", "M2000"}), loaded("Tr2", {"x"})}));
}

TEST_F(LoaderTest, BytesAreKeptAsTheyAreApartFromTheLineEnds) {
  // Code page 437 letters, tabs, '%' and '\' pass unchanged.
  std::string line =
      "Gr\x94\xE1"
      "e\t100% C:\\";
  EXPECT_EQ(load(section("\x99l", {line})), (std::vector<std::string>{loaded("\x99l", {line})}));
}

TEST_F(LoaderTest, PreambleBeforeTheFirstMarkIsIgnored) {
  EXPECT_EQ(load("Kopf\r\nnoch ein Teil" + section("Tr1", {"a"})), (std::vector<std::string>{loaded("Tr1", {"a"})}));
  // The first '@' may stand inside a line: the rest of it is the key line.
  EXPECT_EQ(load("ab@Key\r\nline\r\n"), (std::vector<std::string>{loaded("Key", {"line"})}));
}

TEST_F(LoaderTest, MarkInsideALineIsAnOrdinaryCharacter) {
  EXPECT_EQ(load(section("A", {"x@y", "mail@home"})), (std::vector<std::string>{loaded("A", {"x@y", "mail@home"})}));
}

TEST_F(LoaderTest, MarkAtTheStartOfALineAlwaysStartsASection) {
  EXPECT_EQ(load("@A\r\none\r\n@B\r\ntwo\r\n"), (std::vector<std::string>{loaded("A", {"one"}), loaded("B", {"two"})}));
  // Two marks: the first opens a section that ends at once, without even a
  // key line; the second opens the next one.
  EXPECT_EQ(load("@A\r\n@@C\r\n"), (std::vector<std::string>{loaded("A"), "", loaded("C")}));
}

TEST_F(LoaderTest, MarkAsTheLastByteAddsNoSection) {
  EXPECT_EQ(load(section("A", {"x"}) + "@"), (std::vector<std::string>{loaded("A", {"x"})}));
  EXPECT_EQ(load("@"), std::vector<std::string>{});
}

TEST_F(LoaderTest, EmptyKeyLineGivesATextBeginningWithLineFeed) {
  EXPECT_EQ(load("@\r\nfoo\r\n"), (std::vector<std::string>{"\nfoo\n"}));
}

TEST_F(LoaderTest, CtrlZBeforeAnyMarkGivesAnEmptyDatabase) {
  EXPECT_EQ(load("Kopf\r\n\x1A" + section("A", {"x"})), std::vector<std::string>{});
  EXPECT_EQ(load("\x1A"), std::vector<std::string>{});
}

TEST_F(LoaderTest, CtrlZAtTheStartOfALineEndsTheData) {
  // What follows is never looked at, not even a line without CR LF.
  EXPECT_EQ(load(section("A", {"x"}) + "\x1A" + section("B", {"y"}) + "kaputt"),
            (std::vector<std::string>{loaded("A", {"x"})}));
  // Right after a section's '@' it ends the data too.
  EXPECT_EQ(load(section("A") + "@\x1A"
                                "garbage"),
            (std::vector<std::string>{loaded("A")}));
}

TEST_F(LoaderTest, CtrlZInsideALineIsALineWithoutCrlf) {
  EXPECT_EQ(failure(section("A") + "ab\x1A"
                                   "cd\r\n"),
            lineWithoutCrlf());
  EXPECT_EQ(failure("@Key\x1A\r\n"), lineWithoutCrlf());
}

TEST_F(LoaderTest, LastLineWithoutCrlfFails) {
  EXPECT_EQ(failure(section("Tr1", {"a"}) + "abc"), lineWithoutCrlf());
  EXPECT_EQ(failure("@Tr1"), lineWithoutCrlf());
  // A CR alone is no line end either.
  EXPECT_EQ(failure(section("Tr1") + "abc\r"), lineWithoutCrlf());
}

TEST_F(LoaderTest, LineEndedByLineFeedAloneKeepsItsLastByte) {
  EXPECT_EQ(load("@A\nx\r\nyz\n\n\r\n"), (std::vector<std::string>{loaded("A", {"x", "yz", "", ""})}));
}

struct CountCase {
  int sections;
  int16_t limit;
  bool loads;
};

void PrintTo(const CountCase& c, std::ostream* os) { *os << c.sections << " sections, limit " << c.limit; }

class SectionLimitTest : public LoaderTest, public testing::WithParamInterface<CountCase> {};

TEST_P(SectionLimitTest, LimitCountsSections) {
  const CountCase& c = GetParam();
  std::string bytes;
  std::vector<std::string> expected;
  for (int i = 0; i < c.sections; ++i) {
    std::string key = "S";
    key += std::to_string(i);
    bytes += section(key, {"line"});
    expected.push_back(loaded(key, {"line"}));
  }
  if (c.loads) {
    EXPECT_EQ(load(bytes, c.limit), expected);
  } else {
    EXPECT_EQ(failure(bytes, c.limit), "Tl - maxgrzahl\nFehlerart:  Datei:  " + path() + "\n" + CAPACITY + "\n");
  }
}

INSTANTIATE_TEST_SUITE_P(Counts, SectionLimitTest,
                         testing::Values(CountCase{50, 50, true}, CountCase{51, 50, false}, CountCase{49, 50, true},
                                         CountCase{1, 1, true}, CountCase{2, 1, false}, CountCase{1, 0, false}));

TEST_F(LoaderTest, SectionWithAHundredLinesLoadsAndOneMoreFails) {
  std::vector<std::string> lines;
  for (int i = 1; i < 100; ++i) lines.push_back(std::string("L").append(std::to_string(i)));
  EXPECT_EQ(load(section("K", lines) + section("Next")),
            (std::vector<std::string>{loaded("K", lines), loaded("Next")}));
  lines.push_back("L100");
  EXPECT_EQ(failure(section("K", lines)),
            "Tl - TMAXSTR\nFehlerart:  Eintrag in  Datei:  " + path() + " fehlerhaft.\n" + CAPACITY + "\n");
}

TEST_F(LoaderTest, EmptyFileFailsWithZ1) {
  EXPECT_EQ(failure(""), "Tl - z1\nFehlerart:  Datei:  " + path() + " fehlerhaft.\n");
}

TEST_F(LoaderTest, NoMarkInTheFirstWindowFailsWithZ1) {
  const std::string z1 = "Tl - z1\nFehlerart:  Datei:  " + path() + " fehlerhaft.\n";
  EXPECT_EQ(failure(std::string(WINDOW_DATA, 'x')), z1);
  EXPECT_EQ(failure(std::string(WINDOW_DATA, 'x') + section("A")), z1);
  EXPECT_EQ(failure("only a preamble\r\n"), z1);
  // Within the first window the mark is found.
  EXPECT_EQ(load(std::string(WINDOW_DATA - 10, 'x') + section("A")), (std::vector<std::string>{loaded("A")}));
}

TEST_F(LoaderTest, FolderInsteadOfAFileIsAFailedRead) {
  LoadCall call{folder.path, 50, nullptr};
  presetKeys("E");
  GuardedRun run = runGuarded(callLoader, &call);
  EXPECT_TRUE(run.exited);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "\nFehler bei Programmstelle: Tl - read\nFehlerart:  Datei:  " + folder.path + " fehlerhaft.\n" +
                         REPORT_END);
  EXPECT_EQ(run.err, "-: Is a directory\n");
}

// A section whose bytes from after its '@' to its last LF number exactly `span`.
std::string sectionSpanning(const std::string& key, int span, std::vector<std::string>* lines) {
  std::string bytes = "@" + key + CRLF;
  int left = span - static_cast<int>(key.size()) - 2;
  int n = 0;
  while (left > 0) {
    int length = left >= 66 ? 62 : left - 2;  // never leaves less than a CR LF
    std::string line(static_cast<size_t>(length), static_cast<char>('a' + n++ % 26));
    lines->push_back(line);
    bytes += line + CRLF;
    left -= length + 2;
  }
  return bytes;
}

// Sections of at most 1000 bytes that together take exactly `size` bytes
// (0 or at least 3: the smallest section is "@" and CR LF).
std::string filler(int size, std::vector<std::string>* texts) {
  std::string bytes;
  int n = 0;
  while (size > 0) {
    int part = size > 1003 ? 1000 : size;
    std::string line(static_cast<size_t>(part - 3), static_cast<char>('0' + n++ % 10));
    bytes += "@" + line + CRLF;
    texts->push_back(line + "\n");
    size -= part;
  }
  return bytes;
}

class LongSectionTest : public LoaderTest, public testing::WithParamInterface<int> {};

// The window slides by 512 bytes, so the section's offset in it is its file
// offset modulo 512; the section must load at every one of those.
TEST_P(LongSectionTest, SectionOfTheGuaranteedSpanLoadsAtAnyOffset) {
  std::vector<std::string> expected;
  std::string bytes = filler(GetParam(), &expected);
  std::vector<std::string> lines;
  bytes += sectionSpanning("Big", SECTION_GUARANTEED, &lines);
  ASSERT_EQ(bytes.size(), static_cast<size_t>(GetParam() + 1 + SECTION_GUARANTEED));
  bytes += section("After", {"end"});
  expected.push_back(loaded("Big", lines));
  expected.push_back(loaded("After", {"end"}));
  EXPECT_EQ(load(bytes), expected);
}

INSTANTIATE_TEST_SUITE_P(Offsets, LongSectionTest,
                         testing::Values(0, 3, 4, 100, 511, 512, 513, 1023, 1024, 2047, 2600, 3071, 3072, 3583, 5000,
                                         7679));

TEST_F(LoaderTest, SectionOfTheGuaranteedSpanLastInTheFile) {
  std::vector<std::string> expected;
  std::string bytes = filler(1023, &expected);
  std::vector<std::string> lines;
  bytes += sectionSpanning("Big", SECTION_GUARANTEED, &lines);
  expected.push_back(loaded("Big", lines));
  EXPECT_EQ(load(bytes), expected);
}

TEST_F(LoaderTest, FirstSectionFillingTheWholeWindowLoads) {
  std::vector<std::string> lines;
  std::string bytes = sectionSpanning("First", WINDOW_DATA - 1, &lines);
  ASSERT_EQ(bytes.size(), static_cast<size_t>(WINDOW_DATA));
  EXPECT_EQ(load(bytes + section("Second", {"x"})),
            (std::vector<std::string>{loaded("First", lines), loaded("Second", {"x"})}));
  EXPECT_EQ(load(bytes), (std::vector<std::string>{loaded("First", lines)}));
  EXPECT_EQ(load(bytes + "\x1A"
                         "rest"),
            (std::vector<std::string>{loaded("First", lines)}));
}

TEST_F(LoaderTest, SectionEndingAtTheWindowEndAndGoingOnIsTooLong) {
  std::vector<std::string> lines;
  std::string bytes = sectionSpanning("First", WINDOW_DATA - 1, &lines) + "more\r\n";
  EXPECT_EQ(failure(bytes),
            "Tl - z3\nFehlerart: >Abschnitt zu lang<\n Eintrag in  Datei:  " + path() + " fehlerhaft.\n");
  // A later section: its '@' 100 bytes into the window, its last LF the
  // window's last byte.
  std::vector<std::string> ignored;
  std::string later = filler(100, &ignored) + sectionSpanning("Big", WINDOW_DATA - 101, &lines) + "more\r\n";
  EXPECT_EQ(failure(later),
            "Tl - z3\nFehlerart: >Abschnitt zu lang<\n Eintrag in  Datei:  " + path() + " fehlerhaft.\n");
}

TEST_F(LoaderTest, LineRunningPastTheWindowIsALineWithoutCrlf) {
  std::vector<std::string> lines;
  // The first section one byte too long: its last line crosses the window end.
  EXPECT_EQ(failure(sectionSpanning("First", WINDOW_DATA, &lines) + section("B")), lineWithoutCrlf());
  std::vector<std::string> ignored;
  EXPECT_EQ(failure(filler(511, &ignored) + sectionSpanning("Big", 2562, &lines) + section("B")), lineWithoutCrlf());
}

TEST_F(LoaderTest, SecondLoadReadsItsOwnFile) {
  EXPECT_EQ(load(section("One", {"1"})), (std::vector<std::string>{loaded("One", {"1"})}));
  EXPECT_EQ(load(section("Two")), (std::vector<std::string>{loaded("Two")}));
}

}  // namespace

namespace {

struct ShippedLoad {
  TextDatabase table;
};

void loadShipped(void* context) {
  static_cast<ShippedLoad*>(context)->table =
      loadTextDatabase(TAVO_SOURCE_DIR "/data/TAVO.GB1", DATABASE_SECTION_LIMIT);
}

TEST(ShippedDatabase, LoadsAndItsTrackKeysAreFound) {
  presetKeys("E");
  ShippedLoad load{nullptr};
  GuardedRun run = runGuarded(loadShipped, &load);
  ASSERT_FALSE(run.exited) << run.out;
  char key[] = "TR1";
  normaliseKey(key);
  const char* track = findSection(load.table, key);
  ASSERT_NE(track, nullptr);
  EXPECT_EQ(std::string(track, 4), "Tr1\n");
  // Loaded texts hold no CR, and every section is found under its own key.
  for (char** entry = load.table; *entry != nullptr; ++entry) {
    EXPECT_EQ(std::string(*entry).find('\r'), std::string::npos);
    EXPECT_EQ(findSection(load.table, *entry), *entry) << *entry;
  }
}

}  // namespace
