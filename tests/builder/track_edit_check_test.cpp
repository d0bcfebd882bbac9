// tavo-check, run on a draft saved edit by edit, prints the figures and
// problems the builder measured: one checker behind both. (It starts
// tavo-check as a child process.)
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "builder/draft_figures.h"
#include "builder/track_draft.h"
#include "edit_cases.h"
#include "program_run.h"

namespace {

// Each case's draft is saved under all nine keys, Tr1 to Tr9, but measured only as '1'. A line
// counts as found wherever it stands in the report, so a match does not tell which of the nine
// tracks printed it.
TEST(TrackEdit, TavoCheckAgreesWithTheFigures) {
  for (const EditCase& c : editCases()) {
    const TrackDraft draft = applyAll(c.edits).draft;
    std::string database;
    for (char digit = '1'; digit <= '9'; ++digit) database += sectionFileText(draft, digit);
    const std::string path = testing::TempDir() + "edit-case.gb1";
    writeFile(path, database);
    // commandOutput reads standard output alone; the redirection brings error messages into the
    // searched text too.
    const std::string report = commandOutput(std::string(TAVO_BINARY_DIR "/tavo-check ") + path + " 2>&1");
    const DraftFigures f = measureDraft(draft, '1');
    std::vector<std::string> lines;
    char line[200];
    if (f.laidOut) {
      std::snprintf(line, sizeof line, "  %d parts, %ld mm", f.partCount, static_cast<long>(f.totalLengthMm));
      lines.push_back(line);
      std::snprintf(line, sizeof line, "  plate %ld x %ld mm", static_cast<long>(f.plateWidthMm),
                    static_cast<long>(f.plateHeightMm));
      lines.push_back(line);
      std::snprintf(line, sizeof line, "  closing gap %.1f mm", f.gap.distanceMm);
      lines.push_back(line);
      // Both bounds are needed: a count above FIGURE_FINDINGS must not index past the stored
      // texts.
      for (int i = 0; i < f.findingCount && i < FIGURE_FINDINGS; ++i) lines.push_back(f.findings[i].text);
      if (f.advised) lines.push_back(std::string("advice: ") + f.advice.text);
    } else {
      // A draft that could not be laid out is expected to give its failure text alone, with no
      // figures.
      lines.push_back(std::string("problem: ") + f.failure.text);
    }
    // Substring searches leave order and additional lines unchecked; a failure shows the whole
    // report.
    for (const std::string& expected : lines) {
      EXPECT_NE(report.find(expected), std::string::npos) << c.what << ": " << expected << "\n" << report;
    }
  }
}

}  // namespace
