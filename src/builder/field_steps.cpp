/*
 * Works out the value that follows when one field is stepped. The two step functions copy what
 * they get, adjust the chosen field in the copy and return it, so callers keep the old value; an
 * unknown field number returns the copy unchanged. Numbers go through clamp, except the heading,
 * which wraps, and letters go through cycled, which uses only the sign of the step.
 */
#include "builder/field_steps.h"

#include <cstdio>

namespace {

// Indexed by PartField, so the order must follow the enum; the setting names below depend on
// SettingField alike.
constexpr const char* PART_FIELD_NAMES[PART_FIELD_COUNT] = {"straight", "kind", "class", "turn", "angle", "cover"};
constexpr const char* SETTING_FIELD_NAMES[SETTING_FIELD_COUNT] = {"start x",      "start y",        "heading",
                                                                  "start part",   "counting point", "cover part 1",
                                                                  "cover side 1", "cover part 2",   "cover side 2"};

constexpr char KINDS[] = "MA<>";
constexpr int16_t MAX_STRAIGHT_MM = 9999;
constexpr int16_t PLAN_MAX_MM = 6400;
constexpr int16_t HIGHEST_CLASS = 4;
constexpr int16_t FULL_TURN = 360;

// Takes int so that the sum of a value and a step is limited before it is narrowed: 9950 + 100
// becomes 9999.
int16_t clamp(int value, int low, int high) {
  if (value < low) value = low;
  if (value > high) value = high;
  return static_cast<int16_t>(value);
}

// The next (or, for a negative step, the previous) letter of choices.
char cycled(char letter, const char* choices, int step) {
  int count = 0;
  int at = 0;
  for (; choices[count] != '\0'; ++count) {
    if (choices[count] == letter) at = count;
  }
  // Going back is going forward by count - 1: from < in MA<> that is (2 + 3) % 4 = 1, the A. An
  // unknown letter counts as the first.
  const int move = step > 0 ? 1 : count - 1;
  return choices[(at + move) % count];
}

}  // namespace

const char* partFieldName(int field) { return field >= 0 && field < PART_FIELD_COUNT ? PART_FIELD_NAMES[field] : ""; }

const char* settingFieldName(int field) {
  return field >= 0 && field < SETTING_FIELD_COUNT ? SETTING_FIELD_NAMES[field] : "";
}

DraftPart stepPartField(const DraftPart& part, int field, int step, int16_t partCount) {
  DraftPart next = part;
  switch (field) {
    case FIELD_STRAIGHT:
      if (part.kind == 'M') {
        next.lengthOrRef = clamp(part.lengthOrRef + step, 0, MAX_STRAIGHT_MM);
      } else {
        // A reference moves one part at a time, whatever the step.
        next.lengthOrRef = clamp(part.lengthOrRef + (step > 0 ? 1 : -1), 1, partCount > 0 ? partCount : 1);
      }
      break;
    case FIELD_KIND:
      // Only a change to or from M resets the number; among the three reference kinds the part
      // referred to stays.
      next.kind = cycled(part.kind, KINDS, step);
      // A straight of a given length and a reference are different numbers.
      if ((next.kind == 'M') != (part.kind == 'M')) next.lengthOrRef = next.kind == 'M' ? 1000 : 1;
      break;
    case FIELD_CLASS: next.radiusClass = clamp(part.radiusClass + (step > 0 ? 1 : -1), 0, HIGHEST_CLASS); break;
    case FIELD_TURN: next.turn = cycled(part.turn, "LR", step); break;
    case FIELD_ANGLE: next.arcAngle = clamp(part.arcAngle + step, 0, FULL_TURN); break;
    case FIELD_COVER: next.coverFlag = cycled(part.coverFlag, "NJ", step); break;
    default: break;
  }
  return next;
}

TrackDraft stepSetting(const TrackDraft& draft, int field, int step) {
  TrackDraft next = draft;
  // An empty draft still gets the range 1 to 1, so the low bound never passes the high one.
  const int16_t lastPart = draft.partCount > 0 ? draft.partCount : 1;
  const int partStep = step > 0 ? 1 : -1;
  switch (field) {
    case SETTING_START_X: next.startX = clamp(draft.startX + step, 0, PLAN_MAX_MM); break;
    case SETTING_START_Y: next.startY = clamp(draft.startY + step, 0, PLAN_MAX_MM); break;
    // The remainder of a negative number is negative, hence the added turn: heading 0 stepped by
    // -15 gives -15 + 360 = 345.
    case SETTING_HEADING:
      // Whole turns are the same heading: it goes round 0 to 359.
      next.startHeading = static_cast<int16_t>(((draft.startHeading + step) % FULL_TURN + FULL_TURN) % FULL_TURN);
      break;
    case SETTING_START_PART: next.startPart = clamp(draft.startPart + partStep, 1, lastPart); break;
    case SETTING_COUNTING_POINT: next.startLineOffset = clamp(draft.startLineOffset + step, 0, MAX_STRAIGHT_MM); break;
    case SETTING_COVER_PART_0:
    case SETTING_COVER_PART_1: {
      int16_t& part = next.coverPart[field == SETTING_COVER_PART_0 ? 0 : 1];
      part = clamp(part + partStep, 0, draft.partCount);
      break;
    }
    case SETTING_COVER_SIDE_0:
    case SETTING_COVER_SIDE_1: {
      char& side = next.coverSide[field == SETTING_COVER_SIDE_0 ? 0 : 1];
      side = cycled(side, "LR", step);
      break;
    }
    default: break;
  }
  return next;
}

void partText(const DraftPart& part, char* text, int size) {
  std::snprintf(text, static_cast<size_t>(size), "%c%d %c%c%c%d", part.kind, part.lengthOrRef, part.coverFlag,
                static_cast<char>('0' + part.radiusClass), part.turn, part.arcAngle);
}
