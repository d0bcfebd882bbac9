#include "flow/track_editing.h"

#include <cstdio>
#include <filesystem>

#include "builder/builder_screen.h"
#include "builder/piece_catalogue.h"
#include "builder/track_draft.h"
#include "builder/track_edit.h"
#include "plan/display_setup.h"
#include "plan/graphics.h"
#include "plan/plan_coords.h"
#include "plan/text_strip.h"
#include "plan/track_drawing.h"
#include "platform/data_file.h"
#include "platform/window_title.h"
#include "race/race_data.h"
#include "race/race_loop.h"
#include "session/race_results.h"
#include "support/console.h"
#include "support/program_exit.h"
#include "support/program_path.h"
#include "support/text_database.h"
#include "support/whole_file.h"
#include "track/track.h"
#include "track/track_geometry.h"
#include "track/track_section.h"

namespace {

constexpr const char* USER_TRACKS_FILE = "tracks.gb1";
constexpr const char* PIECES_FILE = "pieces.txt";

// The builder's state lives as long as the run: it comes back after every
// race.
struct Editing {
  EditState state;
  std::string savePath;
  PieceCatalogue pieces;
  std::string piecesError;  // why there are no pieces; empty when they were read
};

Editing editing;

bool isPlainAscii(const std::string& text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

bool fileExists(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

// The section of digit in the database at path, nullptr when there is none
// (or no such file).
const char* sectionIn(const std::string& path, char digit) {
  if (!fileExists(path)) return nullptr;
  return findTrackSection(loadTextDatabase(path.c_str(), DATABASE_SECTION_LIMIT), digit);
}

char firstFreeDigit(const std::string& path) {
  for (char digit = '1'; digit <= '9'; ++digit) {
    if (sectionIn(path, digit) == nullptr) return digit;
  }
  return '1';
}

// The track the builder opens: the user's own section, or the shipped one
// to start from, or a new track.
TrackDraft openedDraft(const std::string& savePath, char digit, int argc, char** argv) {
  TrackDraft draft = emptyDraft();
  const char* section = sectionIn(savePath, digit);
  if (section == nullptr) section = sectionIn(shippedFilePath(DATABASE_FILE_NAME, argc, argv), digit);
  if (section != nullptr && draftFromSection(section, &draft)) return draft;
  return emptyDraft();
}

// The saved track raced as the game races it; the builder's screen comes
// back after the race is left.
void raceSavedTrack(const std::string& savePath, char digit) {
  const char* section = sectionIn(savePath, digit);
  if (section == nullptr) return;
  raceResultsTrack(digit, section);
  resetTrack();
  setConsoleQuiet(true);  // the reader's dots belong to the text screen
  readTrackSection(section);
  setConsoleQuiet(false);
  layOutTrack();
  resetRaceData();
  cleardevice();
  drawStatusLine("Rennbahn");
  drawPlan();
  runRace();
}

// The catalogue at path into editing.pieces, or the reason into piecesError.
void readPieces(const std::string& path) {
  std::string text;
  if (!readWholeFile(path.c_str(), text)) {
    editing.piecesError = path + ": cannot be read";
    return;
  }
  std::string error;
  if (!parsePieceCatalogue(text, &editing.pieces, error)) editing.piecesError = path + ": " + error;
}

}  // namespace

std::string userTracksPath(const char* path) {
  if (path != nullptr) return path;
  const std::string folder = userDataFolder();
  return folder.empty() ? "" : folder + "/" + USER_TRACKS_FILE;
}

int runTrackEditing(int argc, char** argv, const TrackEditingRun& run, void (*beforeClose)()) {
  char digit = run.digit;
  const char* databasePath = run.databasePath;
  readPieces(run.piecesPath != nullptr ? run.piecesPath : shippedFilePath(PIECES_FILE, argc, argv));
  editing.savePath = userTracksPath(databasePath);
  if (editing.savePath.empty()) {
    std::fprintf(stderr, "tavo: no folder for your own tracks (HOME is not set): use --database FILE\n");
    return 2;
  }
  // The shipped tracks stay as they were shipped: the builder saves only
  // into a database of the player's own.
  std::error_code same;
  if (std::filesystem::equivalent(editing.savePath, shippedFilePath(DATABASE_FILE_NAME, argc, argv), same)) {
    std::fprintf(stderr,
                 "tavo: the builder does not write the shipped tracks (%s): give --database a file of your own\n",
                 editing.savePath.c_str());
    return 2;
  }
  std::string error;
  if (databasePath == nullptr && !makeFolders(userDataFolder(), error)) {
    std::fprintf(stderr, "tavo: %s\n", error.c_str());
    return 1;
  }
  // Without a track named the builder begins a new one, on the first key
  // the user's database does not have yet.
  const bool named = digit != 0;
  if (!named) digit = firstFreeDigit(editing.savePath);
  editing.state = startEditing(named ? openedDraft(editing.savePath, digit, argc, argv) : emptyDraft());
  initAngleTable();
  setWindowTitle(std::string("tavo - Bahn bauen: Tr") + digit);
  setupGraphics(adapterLetterFromArgs(argc, argv));
  // What the player made is kept, whatever ends the program.
  registerCleanup(EXIT_KEEP_WORK, keepUnsavedDraft);
  const BuilderPlace place{digit, editing.savePath.c_str(), editing.piecesError.empty() ? &editing.pieces : nullptr,
                           editing.piecesError.c_str()};
  while (runBuilder(&editing.state, place) == BUILDER_RACE) raceSavedTrack(editing.savePath, digit);
  if (beforeClose != nullptr) beforeClose();
  cleardevice();
  closegraph();
  // Where the track is, and how to race it. The path is the system's text:
  // on the console (the window's text screen too) when it is plain ASCII.
  if (sectionIn(editing.savePath, digit) != nullptr) {
    conPrintf("\nTr%c: %s\n", digit, editing.state.draft.name);
    const std::string lines = editing.savePath + "\nrace it with:  tavo --database " + editing.savePath + "\n";
    if (isPlainAscii(lines)) {
      conWrite(lines.c_str());
    } else {
      conFlush();
      std::fputs(lines.c_str(), stdout);
    }
  }
  return 0;
}
