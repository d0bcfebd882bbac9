// The words the checker, the game and the builder share: where a reading or
// a layout failed, the straight that closes a track, and the list of
// messages that docs/tracks.md shows.
#include "plan/track_findings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "program_end.h"
#include "support/program_exit.h"
#include "track/read_place.h"
#include "track/track.h"
#include "track/track_check.h"
#include "track/track_geometry.h"
#include "track/track_section.h"

namespace {

// Reads and lays out a section given as text (LF line ends, as the loader
// delivers it) and returns what the findings say: the failure, or the
// problems and the advice.
std::string findingsOf(const std::string& section) {
  // Being static, it also needs no capture in the lambda below, which must hold nothing with a
  // destructor.
  static std::string text;  // the section outlives the jump of a failure
  text = section;
  // The track is shared by all cases, so parts left by the one before must go first.
  resetTrack();
  const program_end::Outcome outcome = program_end::run([] {
    readTrackSection(text.c_str());
    layOutTrack();
  });
  TrackFinding finding;
  // A status of 0 or more means that the reader or the layout ended the program, so the track is
  // incomplete and only the failure is told; -1 means that both calls returned.
  if (outcome.status >= 0) return describeTrackFailure(&finding) ? finding.text : "(no failure told)";
  std::string said;
  TrackFinding findings[8];
  const int count = collectTrackFindings(findings, 8);
  // The second bound keeps the loop inside the array should count be larger than 8.
  for (int i = 0; i < count && i < 8; ++i) said += std::string(findings[i].text) + "\n";
  if (describeClosingStraight(&finding)) said += std::string("advice: ") + finding.text + "\n";
  return said;
}

const std::string HEAD = "Tr5\nname\ndescription\n0\n1000\n1000\n0\n";  // lines 1 to 7
const std::string OVAL_PARTS = "1\nM2000\nN4L180\n2\nM2000\nN4L180\n";  // lines 8 to 13
// Start part, counting point, two cover edges and the closing text.
const std::string SETTINGS = "1\n100\nR0\nR0\nRundkurs\n";

// said is compared whole, so an empty one demands that neither a problem nor advice is reported.
struct FindingCase {
  const char* what;
  std::string section;
  std::string said;
};

TEST(TrackFindings, TellTheLineAndThePartOfEachFault) {
  const FindingCase cases[] = {
      {"a sound oval", HEAD + OVAL_PARTS + "3\nE\n" + SETTINGS, ""},
      {"a letter in the header", "Tr5\nn\nd\n0\n10x0\n",
       "line 5: the header cannot be read (a number, start x, "
       "start y, start heading)"},
      {"a letter in part 2's length", HEAD + "1\nM2000\nN4L180\n2\nM20x0\n",
       "line 12, record 2 of the part list: the record cannot be read"},
      {"an empty line before the faulty record is passed over", HEAD + "1\nM2000\nN4L180\n\n\n2x\n",
       "line 13, record 2 of the part list: the record cannot be read"},
      {"no end record: the settings become a part", HEAD + OVAL_PARTS + SETTINGS,
       "line 14: no end record 'E' after part 2: the settings and the closing text were read as parts"},
      {"no end record: the section ends inside the part list", HEAD + OVAL_PARTS,
       "line 13: no end record 'E' after part 2: the settings and the closing text were read as parts"},
      {"the settings cut off", HEAD + OVAL_PARTS + "3\nE\n1\n100\nR0\n",
       "line 18: the settings after the parts cannot be read (start part, counting point, two cover edges)"},
      {"a class the layout refuses", HEAD + "1\nM2000\nN7L180\n2\nE\n" + SETTINGS,
       "line 8, part 1: the track cannot be laid out (the program's message says why)"},
      {"a kind the layout refuses, part 2", HEAD + "1\nM2000\nN4L180\n2\nX2000\nN4L180\n3\nE\n" + SETTINGS,
       "line 11, part 2: the track cannot be laid out (the program's message says why)"},
      {"a gap of one straight's length", HEAD + "1\nM2000\nN4L180\n2\nM1801\nN4L180\n3\nE\n" + SETTINGS,
       "part 2 (line 11) does not end on the start of part 1 (199.0 mm, 0 degrees off)\n"
       "advice: part 1 (line 8): a straight of 1803 mm instead of 2000 mm closes the track (gap 0.0 mm)\n"},
      // The gap lies across every straight: no length closes it.
      {"a gap no straight closes", HEAD + "1\nM2000\nN4L180\n2\nM2000\nN3L180\n3\nE\n" + SETTINGS,
       "part 2 (line 11) does not end on the start of part 1 (314.0 mm, 0 degrees off)\n"},
      {"class 0 on part 2", HEAD + "1\nM2000\nN4L180\n2\nM2000\nN0L0\n3\nM0\nN4L180\n4\nE\n" + SETTINGS,
       "part 2 (line 11): class 0 gives lane radii of 21 and -57 mm, which no car can drive; use class 1 to 4\n"},
  };
  // EXPECT rather than ASSERT lets the remaining cases run after a mismatch.
  for (const FindingCase& c : cases) EXPECT_EQ(findingsOf(c.section), c.said) << c.what;
}

TEST(TrackFindings, TheClosingStraightLeavesTheTrackAsItWas) {
  // Called only to leave an open track laid out; the text it returns is dropped.
  findingsOf(HEAD + "1\nM2000\nN4L180\n2\nM1801\nN4L180\n3\nE\n" + SETTINGS);
  const ClosingGap before = closingGap();
  const ClosingStraight fix = findClosingStraight();
  EXPECT_EQ(fix.partNumber, 1);
  // The straight keeps its 2000 mm although the advice for this same track is 1803 mm: the search
  // may propose a length but must not leave it in the part table.
  EXPECT_EQ(track.parts[1].lengthOrRef, 2000);
  EXPECT_EQ(closingGap().dxMm, before.dxMm);
  EXPECT_EQ(readPlace.phase, LAID_OUT);
}

// The list between the marks of docs/tracks.md, each message in backquotes.
std::set<std::string> documentedMessages() {
  std::ifstream file(TAVO_SOURCE_DIR "/docs/tracks.md");
  std::stringstream all;
  all << file.rdbuf();
  const std::string text = all.str();
  const size_t begin = text.find("<!-- messages -->");
  const size_t end = text.find("<!-- end of messages -->");
  std::set<std::string> messages;
  // A file that cannot be read ends here too, as its text is empty. The empty set then differs
  // from the program's messages, and substr is never given a missing position.
  if (begin == std::string::npos || end == std::string::npos) return messages;
  std::istringstream lines(text.substr(begin, end - begin));
  for (std::string line; std::getline(lines, line);) {
    // The length check rules out a line with nothing between the backquotes, and one whose only
    // backquote is the opening one. For a message of three letters the line has 7 characters, and
    // substr(3, 3) takes just the message. A line with anything after the closing backquote is
    // passed over.
    if (line.rfind("- `", 0) == 0 && line.size() > 4 && line.back() == '`') {
      messages.insert(line.substr(3, line.size() - 4));
    }
  }
  return messages;
}

TEST(TrackFindings, TheDocumentListsExactlyTheMessages) {
  // As sets, the two lists may differ in order, but a message found in only one of them fails the
  // test.
  const std::set<std::string> programs(CHECK_MESSAGES, CHECK_MESSAGES + CHECK_MESSAGE_COUNT);
  EXPECT_EQ(documentedMessages(), programs);
}

}  // namespace
