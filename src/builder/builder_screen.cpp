/*
 * Runs the interactive loop that edits a track draft. Each turn redraws everything, reads a key,
 * translates it with builderKey and lets applyKey change the caller's EditState, mostly through
 * applyEdit. Drawing starts by measuring the draft, which refills both screen.figures and the
 * global track; the marks, the panel and the race command then read those. What must outlast a
 * single key, and also a race, sits in the file-wide screen object, while the draft stays with the
 * caller. Unsaved work is found by comparing the draft before and after each key.
 */
#include "builder/builder_screen.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "builder/builder_keys.h"
#include "builder/draft_figures.h"
#include "builder/field_steps.h"
#include "builder/track_save.h"
#include "plan/display_info.h"
#include "plan/display_setup.h"
#include "plan/graphics.h"
#include "plan/plan_coords.h"
#include "plan/text_strip.h"
#include "plan/track_drawing.h"
#include "support/console.h"
#include "support/key_codes.h"
#include "track/track.h"
#include "track/track_check.h"

namespace {

constexpr int LINE_HEIGHT = 10;  // pixels per text line: the 8 x 8 font and a gap
constexpr int PANEL_LINES = 7;
constexpr int HELP_LINES = 4;
constexpr int COLUMNS = 79;  // of the 8 pixel wide font on the narrowest screen
constexpr int16_t CURSOR_COLOUR = 14;
constexpr int16_t GAP_COLOUR = 12;
constexpr int16_t TEXT_COLOUR = 15;
constexpr int16_t PANEL_COLOUR = 0;
constexpr int32_t MARK_HALF_WIDTH = 60;  // mm: the cursor's band inside the roadway (filled from 6 pixels on)
constexpr int32_t START_MARK_LENGTH = 250;
constexpr int32_t HEADING_STUB = 300;

// New parts: a straight of a metre, curves of a quarter turn, in the class
// of the part under the cursor (the largest class on an empty track).
constexpr int16_t NEW_STRAIGHT_MM = 1000;
constexpr int16_t NEW_CURVE_DEGREES = 90;
constexpr int16_t NEW_CLASS = 4;

// One instance lives as long as the program, so the chosen field, the hidden panel, piece mode and
// the unsaved flag carry over from one run of the builder to the next. runBuilderKeys starts by
// resetting just leaveAsked and a field out of range.
struct BuilderScreen {
  int field;  // PartField on a part, SettingField on the start
  bool panelHidden;
  bool unsaved;
  bool leaveAsked;  // Esc was pressed with unsaved changes
  bool pieceMode;   // only the catalogue's pieces
  std::string message;
  DraftFigures figures;
  // The builder that runs, for keepUnsavedDraft; nullptr between runs.
  const EditState* running;
  // A copy, but its paths and catalogue are still the caller's pointers and must stay valid while
  // running is set.
  BuilderPlace place;
};

BuilderScreen screen;

void planLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  line(planToScreenX(static_cast<int16_t>(x1)), planToScreenY(static_cast<int16_t>(y1)),
       planToScreenX(static_cast<int16_t>(x2)), planToScreenY(static_cast<int16_t>(y2)));
}

void drawCursorMark(const EditState& state) {
  // The cursor counts from 1 and 0 is the start, so it indexes track.parts directly but
  // draft.parts with one less. When the layout failed, the mark falls back to the start, even with
  // the cursor on a part.
  if (state.cursor > 0 && screen.figures.laidOut) {
    const TrackPart& part = track.parts[state.cursor];
    drawStraightBand(part.startX, part.startY, part.startHeading, part.straightLength, MARK_HALF_WIDTH, CURSOR_COLOUR);
    if (part.arcAngle != 0) {
      // The centre lies square to the heading, so the arc starts a quarter turn off it: heading 0
      // gives -90 for L and -90 + 180 = 90 for R.
      const int16_t a0 = static_cast<int16_t>(part.startHeading - 90 + (part.turn == 'R' ? 180 : 0));
      drawCurveBand(part.arcCentreX, part.arcCentreY, a0, part.arcAngle, part.radius[1], MARK_HALF_WIDTH, part.turn,
                    CURSOR_COLOUR);
    }
    return;
  }
  // On the start: a short band along the start heading.
  const TrackDraft& d = state.draft;
  drawStraightBand(d.startX, d.startY, d.startHeading, START_MARK_LENGTH, MARK_HALF_WIDTH, CURSOR_COLOUR);
}

// Where the open track ends, its heading there, and the gap back to part 1.
void drawOpenEnd() {
  const DraftFigures& f = screen.figures;
  if (!f.laidOut || closes(f.gap) || f.partCount == 0) return;
  // The entry after the last part holds the position and heading at which that part ends: with 12
  // parts this is parts[13].
  const TrackPart& end = track.parts[f.partCount + 1];
  const TrackPart& first = track.parts[1];
  useColour(GAP_COLOUR);
  setlinestyle(LINE_SOLID, 0, THICKNESS_THICK);
  planLine(end.startX, end.startY, first.startX, first.startY);
  setlinestyle(LINE_SOLID, 0, THICKNESS_NORMAL);
  planLine(end.startX, end.startY, static_cast<int32_t>(end.startX + HEADING_STUB * cosDeg(end.startHeading)),
           static_cast<int32_t>(end.startY + HEADING_STUB * sinDeg(end.startHeading)));
}

// Adds text to lines, cut into pieces of at most COLUMNS characters.
void addWrapped(std::string* lines, int* count, int most, const std::string& text) {
  // count is the next free line and is shared between calls. A text of 100 characters takes two
  // lines, 79 and 21; an empty one takes none, and whatever doesn't fit below most is dropped.
  for (size_t at = 0; at < text.size() && *count < most; at += COLUMNS) lines[(*count)++] = text.substr(at, COLUMNS);
}

std::string figuresLine() {
  const DraftFigures& f = screen.figures;
  if (!f.laidOut) return "the track cannot be laid out";
  char text[160];
  std::snprintf(text, sizeof text,
                "%d parts, %ld mm   plate %ld x %ld mm   closing gap %.1f mm (x %+ld, y %+ld), %d deg", f.partCount,
                static_cast<long>(f.totalLengthMm), static_cast<long>(f.plateWidthMm),
                static_cast<long>(f.plateHeightMm), f.gap.distanceMm, static_cast<long>(f.gap.dxMm),
                static_cast<long>(f.gap.dyMm), f.gap.headingDeg);
  return text;
}

std::string cursorLine(const EditState& state) {
  char text[200];
  const TrackDraft& d = state.draft;
  if (state.cursor == 0) {
    std::snprintf(text, sizeof text, "start: x %d y %d heading %d, start part %d at %d mm, cover %c%d %c%d   [%s]",
                  d.startX, d.startY, d.startHeading, d.startPart, d.startLineOffset, d.coverSide[0], d.coverPart[0],
                  d.coverSide[1], d.coverPart[1], settingFieldName(screen.field));
  } else {
    char part[40];
    partText(d.parts[state.cursor - 1], part, sizeof part);
    std::snprintf(text, sizeof text, "part %d of %d: %s   [%s]", state.cursor, d.partCount, part,
                  partFieldName(screen.field));
  }
  return text;
}

void drawTextLines(const std::string* lines, int count, int top) {
  // The text is placed in whole-screen coordinates, so the plan's viewport can't stay in force
  // here; drawScreen goes back to planViewport afterwards.
  setviewport(0, 0, displayInfo.maxX, displayInfo.maxY, 1);
  setfillstyle(FILL_SOLID, useColour(PANEL_COLOUR));
  bar(0, top, displayInfo.maxX, top + count * LINE_HEIGHT + 2);
  useColour(TEXT_COLOUR);
  settextjustify(JUSTIFY_LEFT, JUSTIFY_TOP);
  for (int i = 0; i < count; ++i) outtextxy(4, top + 2 + i * LINE_HEIGHT, lines[i].c_str());
}

// What the layout needs of the catalogue's pieces; a part that no sum of
// pieces makes is named instead.
std::string piecesLine(const EditState& state, const BuilderPlace& place) {
  // Only the first partCount entries are filled, shifted by one because track.parts starts at 1.
  // With no layout they are -1, which makes piecesOfDraft count parts whose straight is a
  // reference as unbuildable, while kind M still uses its own length.
  int32_t straights[DRAFT_MAX_PARTS];
  for (int i = 0; i < state.draft.partCount; ++i) {
    straights[i] = screen.figures.laidOut ? track.parts[i + 1].straightLength : -1;
  }
  // Dereferences the catalogue, so piece mode must be off when place.pieces is nullptr.
  const PieceList list = piecesOfDraft(*place.pieces, state.draft, straights);
  if (list.firstUnbuildable != 0) {
    return "pieces: part " + std::to_string(list.firstUnbuildable) + " is made of no sum of the catalogue's pieces";
  }
  return "pieces: " + pieceListText(*place.pieces, list);
}

void drawPanel(const EditState& state, const BuilderPlace& place) {
  std::string lines[PANEL_LINES];
  int count = 0;
  char title[200];
  std::snprintf(title, sizeof title, "tavo builder%s  Tr%c \"%s\"%s -> %s", screen.pieceMode ? " [pieces]" : "",
                place.digit, state.draft.name, screen.unsaved ? " (changed)" : "", place.savePath);
  addWrapped(lines, &count, PANEL_LINES, title);
  addWrapped(lines, &count, PANEL_LINES, figuresLine());
  addWrapped(lines, &count, PANEL_LINES, cursorLine(state));
  const DraftFigures& f = screen.figures;
  // The message keeps the last line.
  const int most = screen.message.empty() ? PANEL_LINES : PANEL_LINES - 1;
  if (!f.laidOut) addWrapped(lines, &count, most, std::string("problem: ") + f.failure.text);
  // findingCount may exceed the stored findings, hence the second bound.
  for (int i = 0; f.laidOut && i < f.findingCount && i < FIGURE_FINDINGS; ++i) {
    addWrapped(lines, &count, most, std::string("problem: ") + f.findings[i].text);
  }
  if (f.advised) addWrapped(lines, &count, most, std::string("advice: ") + f.advice.text);
  if (checksClean(f)) addWrapped(lines, &count, most, "ok: tavo-check finds no problem");
  if (screen.pieceMode) addWrapped(lines, &count, most, piecesLine(state, place));
  if (!screen.message.empty()) addWrapped(lines, &count, PANEL_LINES, screen.message);
  drawTextLines(lines, count, 0);
}

void drawHelp() {
  std::string lines[HELP_LINES];
  int count = 0;
  std::string current;
  for (int i = 0; i < builderKeyHelpCount(); ++i) {
    const std::string item = builderKeyHelp(i);
    // Items are joined with two spaces until the next would pass 79 columns: 70 + 8 + 2 = 80
    // starts a new line. The last line takes everything left over, so the array of four is never
    // overrun.
    if (current.size() + item.size() + 2 > static_cast<size_t>(COLUMNS) && count < HELP_LINES - 1) {
      lines[count++] = current;
      current.clear();
    }
    current += (current.empty() ? "" : "  ") + item;
  }
  lines[count++] = current;
  drawTextLines(lines, count, static_cast<int>(displayInfo.maxY) - count * LINE_HEIGHT - 2);
}

void drawScreen(const EditState& state, const BuilderPlace& place) {
  // Must stay ahead of all drawing, or the marks and figures would show the draft as it was before
  // the last key.
  screen.figures = measureDraft(state.draft, place.digit);
  // The race leaves its cars' XOR mode and lines behind.
  setwritemode(WRITE_COPY);
  setlinestyle(LINE_SOLID, 0, THICKNESS_NORMAL);
  cleardevice();
  planViewport();
  if (screen.figures.laidOut) drawPlan();
  drawCursorMark(state);
  drawOpenEnd();
  if (!screen.panelHidden) drawPanel(state, place);
  drawHelp();
  planViewport();
  presentFrame();
}

int fieldCount(const EditState& state) {
  return state.cursor == 0 ? static_cast<int>(SETTING_FIELD_COUNT) : static_cast<int>(PART_FIELD_COUNT);
}

DraftPart newPart(const EditState& state, const BuilderPlace& place, BuilderCommand command) {
  const DraftPart* here = state.cursor > 0 ? &state.draft.parts[state.cursor - 1] : nullptr;
  // A part of class 0 gives no usable class either, so the new part gets class 4 there too.
  const int16_t radiusClass = here != nullptr && here->radiusClass > 0 ? here->radiusClass : NEW_CLASS;
  // Comes before the piece mode branch, so a copy is exact even when its sizes are no sum of
  // pieces.
  if (command == COMMAND_ADD_COPY && here != nullptr) return *here;
  if (screen.pieceMode) {
    return newPiecePart(*place.pieces, command != COMMAND_ADD_STRAIGHT, command == COMMAND_ADD_RIGHT ? 'R' : 'L',
                        radiusClass);
  }
  if (command == COMMAND_ADD_LEFT) return DraftPart{'M', 0, 'N', radiusClass, 'L', NEW_CURVE_DEGREES};
  if (command == COMMAND_ADD_RIGHT) return DraftPart{'M', 0, 'N', radiusClass, 'R', NEW_CURVE_DEGREES};
  return DraftPart{'M', NEW_STRAIGHT_MM, 'N', radiusClass, 'L', 0};
}

// Reads a line of text into text (size bytes) on the panel's last line:
// Enter keeps it, Esc or the end of input keeps the text as it was.
void editText(const EditState& state, const BuilderPlace& place, const char* label, char* text, int size) {
  std::string typed = text;
  for (;;) {
    screen.message = std::string(label) + ": " + typed + "_   (Enter keeps, Esc drops)";
    drawScreen(state, place);
    const int key = getch();
    if (key == KEY_INPUT_CLOSED || key == KEY_ESC) break;
    // Extended keys arrive as two codes; the second is swallowed, as it would otherwise be taken
    // as a typed character.
    if (key == KEY_EXTENDED) {
      (void)getch();
      continue;
    }
    if (key == KEY_ENTER) {
      std::snprintf(text, static_cast<size_t>(size), "%s", typed.c_str());
      break;
    }
    if (key == KEY_BACKSPACE) {
      if (!typed.empty()) typed.pop_back();
    } else if (key >= KEY_SPACE && typed.size() + 1 < static_cast<size_t>(size)) {
      typed += static_cast<char>(key);
    }
  }
  screen.message.clear();
}

// On failure unsaved stays as it was, so leaving with changes still asks; the reason goes to the
// panel's message.
bool save(const EditState& state, const BuilderPlace& place) {
  std::string error;
  if (!saveDraft(place.savePath, state.draft, place.digit, error)) {
    screen.message = "not saved: " + error;
    return false;
  }
  screen.unsaved = false;
  screen.message = std::string("saved as Tr") + place.digit + " in " + place.savePath;
  return true;
}

// The edit a step makes on the field under the cursor.
Edit stepEdit(const EditState& state, const BuilderPlace& place, int step) {
  if (state.cursor == 0) return settingsEdit(stepSetting(state.draft, screen.field, step));
  const DraftPart& part = state.draft.parts[state.cursor - 1];
  if (screen.pieceMode)
    return changeEdit(stepPieceField(*place.pieces, part, screen.field, step, state.draft.partCount));
  return changeEdit(stepPartField(part, screen.field, step, state.draft.partCount));
}

// What a key does to the state; false when it leaves the builder (exit
// says how).
bool applyKey(EditState* state, const BuilderPlace& place, const BuilderKey& key, BuilderExit* exit) {
  // A reference, not a copy: once *state is assigned, now shows the new state too. Anything needed
  // from before the edit has to be read first, as onStart and count are below.
  const EditState& now = *state;
  switch (key.command) {
    case COMMAND_NONE: break;
    case COMMAND_MOVE: {
      const bool onStart = now.cursor == 0;
      *state = applyEdit(now, cursorEdit(static_cast<int16_t>(key.step)));
      // Field numbers mean different things on the start and on a part, so crossing between them
      // goes back to the first field.
      if ((state->cursor == 0) != onStart) screen.field = 0;
      break;
    }
    case COMMAND_NEXT_FIELD: screen.field = (screen.field + 1) % fieldCount(now); break;
    case COMMAND_STEP: *state = applyEdit(now, stepEdit(now, place, key.step)); break;
    case COMMAND_ADD_STRAIGHT:
    case COMMAND_ADD_LEFT:
    case COMMAND_ADD_RIGHT:
    case COMMAND_ADD_COPY: {
      const int16_t count = now.draft.partCount;
      if (now.cursor == 0) screen.field = 0;
      *state = applyEdit(now, addEdit(newPart(now, place, key.command)));
      // A refused part shows only as an unchanged part count.
      if (state->draft.partCount == count) screen.message = "a track has at most 39 parts";
      break;
    }
    case COMMAND_DELETE: *state = applyEdit(now, deleteEdit()); break;
    case COMMAND_UNDO: *state = applyEdit(now, undoEdit()); break;
    case COMMAND_REDO: *state = applyEdit(now, redoEdit()); break;
    // The three texts are written straight into the draft instead of through applyEdit, so marking
    // them unsaved is left to the comparison in runBuilderKeys.
    case COMMAND_NAME: editText(now, place, "name", state->draft.name, DRAFT_TEXT_SIZE); break;
    case COMMAND_DESCRIPTION: editText(now, place, "description", state->draft.description, DRAFT_TEXT_SIZE); break;
    case COMMAND_CLOSING_TEXT:
      editText(now, place, "closing text", state->draft.closingText, static_cast<int>(sizeof now.draft.closingText));
      break;
    case COMMAND_PIECE_MODE:
      if (place.pieces == nullptr) {
        // piecesError must be a real string whenever pieces is nullptr, since it is appended here.
        screen.message = std::string("no piece mode: ") + place.piecesError;
      } else {
        screen.pieceMode = !screen.pieceMode;
        screen.message = screen.pieceMode ? "piece mode: the steps and new parts take only the catalogue's pieces"
                                          : "free mode: any length and angle";
      }
      break;
    case COMMAND_SAVE: save(now, place); break;
    // The figures were measured by the drawScreen just before this key, so they describe the draft
    // about to be saved. A failed save stays in the builder with its message instead of racing.
    case COMMAND_RACE:
      // A track the layout refuses would end the program in the race.
      if (!screen.figures.laidOut) {
        screen.message = "a track that cannot be laid out cannot be raced";
      } else if (save(now, place)) {
        *exit = BUILDER_RACE;
        return false;
      }
      break;
    case COMMAND_PANEL: screen.panelHidden = !screen.panelHidden; break;
    case COMMAND_LEAVE:
      // The first Esc with unsaved changes only asks; the second leaves, provided no other key
      // came between, because runBuilderKeys clears leaveAsked for those.
      if (!screen.unsaved || screen.leaveAsked) {
        *exit = BUILDER_LEAVE;
        return false;
      }
      screen.leaveAsked = true;
      screen.message = "changes not saved: Esc again leaves without them, W saves";
      break;
  }
  return true;
}

// The keys of one run of the builder, until it is left or races.
BuilderExit runBuilderKeys(EditState* state, const BuilderPlace& place) {
  screen.leaveAsked = false;
  if (screen.field >= fieldCount(*state)) screen.field = 0;
  for (;;) {
    drawScreen(*state, place);
    int code = getch();
    if (code == KEY_INPUT_CLOSED) {
      // What the player made is kept, also when the window goes away.
      if (screen.unsaved) save(*state, place);
      return BUILDER_LEAVE;
    }
    const bool extended = code == KEY_EXTENDED;
    if (extended) code = getch();
    const BuilderKey key = builderKey(code, extended);
    if (key.command != COMMAND_NONE) screen.message.clear();
    if (key.command != COMMAND_LEAVE) screen.leaveAsked = false;
    // applyKey changes the draft in place, so the comparison needs a full copy from before the
    // key.
    const TrackDraft before = state->draft;
    BuilderExit exit = BUILDER_LEAVE;
    const bool stays = applyKey(state, place, key, &exit);
    // Compared with the draft before this key, not with the saved one: undoing back to what was
    // saved still counts as a change.
    if (!draftsEqual(before, state->draft)) screen.unsaved = true;
    if (!stays) return exit;
    // An edit other than a cursor move may also change which fields apply; field 7 of the start
    // would lie beyond a part's last, 5.
    if (screen.field >= fieldCount(*state)) screen.field = 0;
  }
}

}  // namespace

void keepUnsavedDraft() {
  if (screen.running != nullptr && screen.unsaved) save(*screen.running, screen.place);
}

BuilderExit runBuilder(EditState* state, const BuilderPlace& place) {
  screen.running = state;
  screen.place = place;
  const BuilderExit exit = runBuilderKeys(state, place);
  // From here on keepUnsavedDraft does nothing, so it can't follow a state the caller has since
  // given up.
  screen.running = nullptr;
  return exit;
}
