// Changing one field of a part or of the track's settings by a step, as the
// builder's keys do: numbers move by the step and stay in the range the
// format and the layout take, letters go round their choices whatever the
// step. Pure functions of a value and a step.
#pragma once

#include <cstdint>

#include "builder/track_draft.h"

enum PartField { FIELD_STRAIGHT, FIELD_KIND, FIELD_CLASS, FIELD_TURN, FIELD_ANGLE, FIELD_COVER, PART_FIELD_COUNT };

enum SettingField {
  SETTING_START_X,
  SETTING_START_Y,
  SETTING_HEADING,
  SETTING_START_PART,
  SETTING_COUNTING_POINT,
  SETTING_COVER_PART_0,
  SETTING_COVER_SIDE_0,
  SETTING_COVER_PART_1,
  SETTING_COVER_SIDE_1,
  SETTING_FIELD_COUNT
};

// The field's name as the screen shows it.
const char* partFieldName(int field);
const char* settingFieldName(int field);

// part with field moved by step; partCount bounds a reference (kinds A,
// < and >) to the parts that exist.
DraftPart stepPartField(const DraftPart& part, int field, int step, int16_t partCount);

// The draft with a setting moved by step (the parts stay as they are).
TrackDraft stepSetting(const TrackDraft& draft, int field, int step);

// A part as the screen shows it: "M2000 N4L180", "A1 N4L90".
void partText(const DraftPart& part, char* text, int size);
