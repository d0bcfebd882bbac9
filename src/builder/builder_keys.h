// The builder's keys: one table gives what each key does and the help the
// screen lists, so that every key the builder takes is on its screen.
#pragma once

enum BuilderCommand {
  COMMAND_NONE,
  COMMAND_MOVE,        // the cursor by step parts (a large step: to the start or the last part)
  COMMAND_NEXT_FIELD,  // the field that the steps change
  COMMAND_STEP,        // the field by step
  COMMAND_ADD_STRAIGHT,
  COMMAND_ADD_LEFT,
  COMMAND_ADD_RIGHT,
  COMMAND_ADD_COPY,
  COMMAND_DELETE,
  COMMAND_UNDO,
  COMMAND_REDO,
  COMMAND_NAME,
  COMMAND_DESCRIPTION,
  COMMAND_CLOSING_TEXT,
  COMMAND_PIECE_MODE,
  COMMAND_SAVE,
  COMMAND_RACE,
  COMMAND_PANEL,
  COMMAND_LEAVE,
};

struct BuilderKey {
  int code;       // as getch gives it; the second code of a cursor or function key
  bool extended;  // the code came after KEY_EXTENDED
  BuilderCommand command;
  int step;
  const char* help;  // "Up/Down part" for the first of the keys it names, else nullptr
};

// The command of a key; COMMAND_NONE for a key the builder does not take.
BuilderKey builderKey(int code, bool extended);

// The help texts of the table in its order, for the screen.
int builderKeyHelpCount();
const char* builderKeyHelp(int index);
