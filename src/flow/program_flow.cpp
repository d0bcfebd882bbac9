#include "flow/program_flow.h"

#include <filesystem>
#include <string>

#include "flow/end_report.h"
#include "flow/track_editing.h"
#include "flow/track_notes.h"
#include "plan/display_setup.h"
#include "plan/graphics.h"
#include "plan/plan_coords.h"
#include "plan/text_strip.h"
#include "plan/track_drawing.h"
#include "platform/frame_pacer.h"
#include "platform/window_title.h"
#include "race/race_data.h"
#include "race/race_loop.h"
#include "session/net_play.h"
#include "session/race_records.h"
#include "session/race_results.h"
#include "session/race_session.h"
#include "session/run_timings.h"
#include "support/ascii.h"
#include "support/console.h"
#include "support/error_report.h"
#include "support/key_codes.h"
#include "support/program_exit.h"
#include "support/program_path.h"
#include "support/section_lookup.h"
#include "support/text_database.h"
#include "track/track.h"
#include "track/track_geometry.h"
#include "track/track_section.h"

const char* const INTRODUCTION_TEXT = "\n\n\n-----   Simulation einer Modell-Autorennbahn mit Ma\xE1stab 1:32   -----";

namespace {

const char* const INSTRUCTIONS =
    "\n\n\n\n10-Runden-Rennen f\x81r (l,r) 1 Spieler links,rechts oder  (b) 2 Spieler.\n"
    "Je 3 Reglerstufen:  (q,i) Bremsen,  (w,o) Langsam,  (e,p) Schnell.\n"
    "Die erste Zahl im linken und rechten K\x84stchen zeigt die Sekunden,\n"
    "die zweite Zahl ist die Rundenzahl.  Programm beenden : mit ESC.";
const char* const HARDWARE_HINTS =
    "\n\n\nHardware:    Gut w\x84re AT.\n"
    "Grafikkarten:schlecht ist CGA, besser Hercules-Monochrom, am besten VGA.";
const char* const ADAPTER_HINT = "\nWenn die Grafik nicht geht, mit tavo c, tavo h oder tavo v einstellen.";
const char* const SEPARATOR = "\n----------------------------------------------------";

struct Entry {
  void (*beforeGraphicsClose)();  // the front end's picture before the graphics close
  const char* databaseOverride;   // --database, or nullptr: the shipped one
  bool editing;                   // the run is the track builder's
  char editDigit;
  const char* piecesPath;   // nullptr: the shipped catalogue
  NetPlaySettings netPlay;  // host or join: a race over the network
  char trackDigit;
  char sectionKey[TRACK_KEY_SIZE];
  TextDatabase database;
  bool pictureKept;  // the picture before graphics close has been taken
  bool reportPrinted;
};

Entry entry;

// Only Esc and the digits 1 to 9 are taken; the end of input counts as Esc.
// With tracks of the player's own, E before the digit takes the player's
// track (*own); the screen stays as it was, the window's title tells.
char askForTrack(bool ownTracks, bool* own) {
  conWrite("\n\n\n\nWelche Bahn (1-9) ? ");
  if (ownTracks) setWindowTitleNote("eigene Bahnen: E und die Ziffer");
  bool ownAsked = false;
  for (;;) {
    int key = getch();
    if (key == KEY_INPUT_CLOSED) return KEY_ESC;
    key = upperAscii(key);
    if (key == KEY_ESC || (key >= '1' && key <= '9')) {
      *own = ownAsked && key != KEY_ESC;
      return static_cast<char>(key);
    }
    ownAsked = ownTracks && key == 'E';
  }
}

void printClosingNotice() {
  conWrite("\n");
  conWrite(SEPARATOR);
  conWrite(CLOSING_NOTICE_TEXT);
  // Our own lines: the races of this run and the records they set. The
  // records are kept first, so that a problem with their file is told
  // before the lines of the races.
  const std::string records = raceRecordsNotice();
  conWrite(raceResultsNotice().c_str());
  conWrite(records.c_str());
  conWrite(SEPARATOR);
  conWrite("\n");
}

// The screenshot of the race's last picture, once: at the race's end, or
// as the first clean-up when a signal or a lost display cuts the race off.
void keepPicture() {
  if (entry.pictureKept) return;
  entry.pictureKept = true;
  if (entry.beforeGraphicsClose != nullptr) entry.beforeGraphicsClose();
}

// The report after a race, once: at its normal end, or as a clean-up
// whatever else ends the program after the race began.
void printReport() {
  if (entry.reportPrinted) return;
  entry.reportPrinted = true;
  printEndReport(race.framesPerSecond, entry.trackDigit);
  printClosingNotice();
}

// The track prompt: the digit into entry, the section text (nullptr: Esc).
const char* chooseTrack() {
  // The tracks the builder saved for the player, offered beside the shipped ones.
  const std::string ownPath = entry.databaseOverride == nullptr ? userTracksPath(nullptr) : "";
  std::error_code ownError;
  const bool ownTracks = !ownPath.empty() && std::filesystem::is_regular_file(ownPath, ownError);
  bool own = false;
  entry.trackDigit = askForTrack(ownTracks, &own);
  if (own) entry.database = loadTextDatabase(ownPath.c_str(), DATABASE_SECTION_LIMIT);
  if (entry.trackDigit == KEY_ESC) return nullptr;
  conPutc(entry.trackDigit);
  conWrite("\n\n\n");
  trackSectionKey(entry.trackDigit, entry.sectionKey);
  const char* section = findSection(entry.database, entry.sectionKey);
  if (section == nullptr) {
    conPrintf("\n%s nicht gefunden", entry.sectionKey);
    programExit(EXIT_STATUS_FAILURE);
  }
  if (netPlayActive()) netPlayOfferSection(entry.trackDigit, section);
  return section;
}

}  // namespace

const char* const CLOSING_NOTICE_TEXT = "\ntavo - Modell-Autorennbahn 1:32, ein freier Nachbau. Gute Fahrt!";

void setBeforeGraphicsClose(void (*hook)()) { entry.beforeGraphicsClose = hook; }

void setDatabasePath(const char* path) { entry.databaseOverride = path; }

void setNetPlay(const NetPlaySettings& settings) { entry.netPlay = settings; }

void setTrackEditing(char digit, const char* pieces) {
  entry.editing = true;
  entry.editDigit = digit;
  entry.piecesPath = pieces;
}

int runProgram(int argc, char** argv) {
  if (entry.editing)
    return runTrackEditing(argc, argv, TrackEditingRun{entry.editDigit, entry.databaseOverride, entry.piecesPath},
                           entry.beforeGraphicsClose);
  clrscr();
  conWrite(INTRODUCTION_TEXT);
  setBreakMode(2);
  conWrite(INSTRUCTIONS);
  conWrite(HARDWARE_HINTS);
  conWrite(ADAPTER_HINT);

  const char* databasePath =
      entry.databaseOverride != nullptr ? entry.databaseOverride : shippedFilePath(DATABASE_FILE_NAME, argc, argv);
  entry.database = loadTextDatabase(databasePath, DATABASE_SECTION_LIMIT);
  markRunPhase("database");

  if (entry.netPlay.host || entry.netPlay.joinHost != nullptr) {
    std::string netError;
    if (!beginNetPlay(entry.netPlay, netError)) {
      conPrintf("\ntavo: %s\n", netError.c_str());
      programExit(EXIT_STATUS_FAILURE);
    }
  }
  const char* section = nullptr;
  if (netPlayActive() && !netPlayHosting()) {
    // The guest races the host's track: its text came over the connection.
    section = netPlayAwaitSection(&entry.trackDigit);
    trackSectionKey(entry.trackDigit, entry.sectionKey);
    conWrite("\n\n\nBahn ");
    conPutc(entry.trackDigit);
    conWrite("\n\n\n");
  } else {
    section = chooseTrack();
    if (section == nullptr) {
      printClosingNotice();
      return 0;
    }
  }

  // A guest's recording races the host's track or none.
  if (!sessionTakesTrack(trackHash(section))) {
    conPrintf("\ntavo: the recording is of another track %c (the host's own)\n", entry.trackDigit);
    programExit(EXIT_STATUS_FAILURE);
  }
  raceResultsTrack(entry.trackDigit, section);
  noteSectionChoice(entry.database, entry.sectionKey);
  watchTrackReading();
  readTrackSection(section);
  conWrite("\n\n\n");

  initAngleTable();
  setupGraphics(adapterLetterFromArgs(argc, argv));
  drawStatusLine("Rennbahn");
  // A geometry failure from here on prints its message while the graphics
  // mode is still open, as the original did.
  layOutTrack();
  noteTrackProblems();
  markRunPhase("layout");
  drawPlan();
  markRunPhase("plan");
  // Registered only now: they belong to a race that has begun.
  registerCleanup(EXIT_KEEP_WORK, keepPicture);
  registerCleanup(EXIT_FINAL_WORDS, printReport);
  if (netPlayActive()) netPlayBeforeRace(frameRate());
  runRace();
  keepPicture();
  cleardevice();
  closegraph();
  if (netPlayActive() && !netPlayEndReason().empty())
    conPrintf("\ntavo: network play: %s\n", netPlayEndReason().c_str());
  printReport();
  return 0;
}
