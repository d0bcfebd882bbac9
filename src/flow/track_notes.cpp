#include "flow/track_notes.h"

#include <cstdio>
#include <string>

#include "plan/track_findings.h"
#include "platform/window_title.h"
#include "support/program_exit.h"
#include "support/section_lookup.h"
#include "track/read_place.h"
#include "track/track.h"

namespace {

constexpr int MAX_TOLD_PROBLEMS = 8;

struct TrackNotes {
  std::string lines;  // each "tavo: KEY: note\n"
  bool titled;        // the first note is in the window's title
  bool printRegistered;
};

TrackNotes notes;

void printNotes() {
  if (!notes.lines.empty()) std::fputs(notes.lines.c_str(), stderr);
  notes.lines.clear();
}

void addNote(const char* text) {
  char key[16];
  sectionKeyOf(readPlace.section, key, sizeof key);
  const std::string note = std::string(key) + ": " + text;
  notes.lines += "tavo: " + note + "\n";
  // The first note says the most: a failure, or the first problem.
  if (!notes.titled) setWindowTitle("tavo - " + note);
  notes.titled = true;
  if (!notes.printRegistered) registerCleanup(EXIT_FINAL_WORDS, printNotes);
  notes.printRegistered = true;
}

void tellFailure() {
  TrackFinding finding;
  if (describeTrackFailure(&finding)) addNote(finding.text);
}

}  // namespace

void noteSectionChoice(TextDatabase database, const char* key) {
  const int sameKey = countSections(database, key);
  if (sameKey <= 1) return;
  TrackFinding finding;
  formatCheckMessage(&finding, MSG_SECTION_TWICE, sameKey, key);
  beginReadPlace(findSection(database, key));
  addNote(finding.text);
}

void watchTrackReading() {
  // Kept with the work: the title is set before the window closes.
  registerCleanup(EXIT_KEEP_WORK, tellFailure);
}

void noteTrackProblems() {
  TrackFinding findings[MAX_TOLD_PROBLEMS];
  const int count = collectTrackFindings(findings, MAX_TOLD_PROBLEMS);
  for (int i = 0; i < count && i < MAX_TOLD_PROBLEMS; ++i) addNote(findings[i].text);
  TrackFinding advice;
  if (count > 0 && describeClosingStraight(&advice)) addNote(advice.text);
}
