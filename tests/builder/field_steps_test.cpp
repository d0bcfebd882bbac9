// The builder's keys change one field by a step: numbers stay in the range
// the format and the layout take, letters go round their choices; every
// command the builder has is on its screen's list of keys.
#include "builder/field_steps.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "builder/builder_keys.h"
#include "support/key_codes.h"

namespace {

// One key press on one field: the part before it, the field, the signed step, and the part's text
// afterwards.
struct PartStepCase {
  const char* what;
  DraftPart part;
  int field;
  int step;
  const char* after;  // as the screen shows the part
};

// The size of the step counts only for a length in mm and for the angle. A reference, the class
// and the letters move by one choice in the step's direction, so -100 on class 4 gives class 3.
TEST(FieldSteps, APartsFieldMovesWithinItsRange) {
  const DraftPart oval{'M', 2000, 'N', 4, 'L', 180};
  const PartStepCase cases[] = {
      {"a straight grows", oval, FIELD_STRAIGHT, 100, "M2100 N4L180"},
      {"a straight stops at 0", DraftPart{'M', 5, 'N', 4, 'L', 0}, FIELD_STRAIGHT, -10, "M0 N4L0"},
      {"a straight stops below five digits", DraftPart{'M', 9990, 'N', 4, 'L', 0}, FIELD_STRAIGHT, 100, "M9999 N4L0"},
      {"a reference moves by one part", DraftPart{'A', 1, 'N', 4, 'L', 90}, FIELD_STRAIGHT, 100, "A2 N4L90"},
      {"a reference stays on the parts there are", DraftPart{'A', 3, 'N', 4, 'L', 90}, FIELD_STRAIGHT, 1, "A3 N4L90"},
      {"a reference stays on part 1 at least", DraftPart{'A', 1, 'N', 4, 'L', 90}, FIELD_STRAIGHT, -1, "A1 N4L90"},
      {"the kind goes round: M to A, the length becomes part 1", oval, FIELD_KIND, 1, "A1 N4L180"},
      {"the kind goes back: M to >", oval, FIELD_KIND, -10, ">1 N4L180"},
      {"from > round to M: a straight of a metre", DraftPart{'>', 2, 'N', 4, 'L', 90}, FIELD_KIND, 1, "M1000 N4L90"},
      {"from A to <: the reference stays", DraftPart{'A', 2, 'N', 4, 'L', 90}, FIELD_KIND, 1, "<2 N4L90"},
      {"the class by one, whatever the step", oval, FIELD_CLASS, -100, "M2000 N3L180"},
      {"the class stops at 4", oval, FIELD_CLASS, 1, "M2000 N4L180"},
      {"the class reaches 0 (the checker names it)", DraftPart{'M', 0, 'N', 1, 'L', 0}, FIELD_CLASS, -1, "M0 N0L0"},
      {"the turn changes", oval, FIELD_TURN, 10, "M2000 N4R180"},
      {"the angle by the step", oval, FIELD_ANGLE, -10, "M2000 N4L170"},
      {"the angle stops at a full turn", oval, FIELD_ANGLE, 200, "M2000 N4L360"},
      {"the angle stops at 0", oval, FIELD_ANGLE, -200, "M2000 N4L0"},
      {"the cover flag changes", oval, FIELD_COVER, -1, "M2000 J4L180"},
  };
  for (const PartStepCase& c : cases) {
    char text[40];
    // The 3 is the number of parts in the draft, the upper limit for a reference: A3 stepped up
    // stays A3.
    partText(stepPartField(c.part, c.field, c.step, 3), text, sizeof text);
    EXPECT_STREQ(text, c.after) << c.what;
  }
}

TEST(FieldSteps, TheSettingsMoveWithinTheirRange) {
  TrackDraft draft = emptyDraft();
  // Only the count is set, not the parts, since it is what limits the part numbers below.
  draft.partCount = 3;
  EXPECT_EQ(stepSetting(draft, SETTING_START_X, 100).startX, 1100);
  EXPECT_EQ(stepSetting(draft, SETTING_START_Y, -2000).startY, 0);
  // A heading wraps where a part's angle stops: 0 - 10 gives 350, and 0 + 100 + 300 = 400 gives
  // 40. Both lines begin at 0 because stepSetting leaves the draft it is given unchanged.
  EXPECT_EQ(stepSetting(draft, SETTING_HEADING, -10).startHeading, 350);
  EXPECT_EQ(stepSetting(stepSetting(draft, SETTING_HEADING, 100), SETTING_HEADING, 300).startHeading, 40);
  EXPECT_EQ(stepSetting(draft, SETTING_START_PART, 100).startPart, 2);
  EXPECT_EQ(stepSetting(draft, SETTING_START_PART, -1).startPart, 1);
  EXPECT_EQ(stepSetting(draft, SETTING_COUNTING_POINT, -1000).startLineOffset, 0);
  EXPECT_EQ(stepSetting(draft, SETTING_COVER_PART_1, 1).coverPart[1], 1);
  // A cover edge's part goes down to 0, while the start part stops at 1.
  EXPECT_EQ(stepSetting(draft, SETTING_COVER_PART_0, -1).coverPart[0], 0);
  draft.coverPart[0] = 3;
  EXPECT_EQ(stepSetting(draft, SETTING_COVER_PART_0, 1).coverPart[0], 3);
  EXPECT_EQ(stepSetting(draft, SETTING_COVER_SIDE_0, 1).coverSide[0], 'L');
  EXPECT_EQ(stepSetting(draft, SETTING_COVER_SIDE_1, -1).coverSide[1], 'L');
}

TEST(BuilderKeys, EveryCommandIsOnTheScreensList) {
  std::set<int> listed;
  std::set<std::string> helps;
  for (int code = 0; code < 256; ++code) {
    // The same code can mean different things with and without the extended prefix, so both are
    // tried.
    for (bool extended : {false, true}) {
      const BuilderKey key = builderKey(code, extended);
      // A key without a help text does not count, but one listed key is enough for a command that
      // has several.
      if (key.command != COMMAND_NONE && key.help != nullptr) listed.insert(key.command);
    }
  }
  // Relies on the commands being numbered without gaps from COMMAND_NONE to COMMAND_LEAVE; a
  // command numbered after COMMAND_LEAVE would not be checked.
  for (int command = COMMAND_NONE + 1; command <= COMMAND_LEAVE; ++command) {
    EXPECT_TRUE(listed.count(command)) << "command " << command << " has no key on the screen's list";
  }
  // insert reports false for a text already in the set, so a help line listed twice fails with its
  // index.
  for (int i = 0; i < builderKeyHelpCount(); ++i) EXPECT_TRUE(helps.insert(builderKeyHelp(i)).second) << i;
  // Letters in either case; a cursor key only after its first code.
  EXPECT_EQ(builderKey('S', false).command, COMMAND_ADD_STRAIGHT);
  EXPECT_EQ(builderKey(KEY_F2, false).command, COMMAND_NONE);  // the sign <
  EXPECT_EQ(builderKey(KEY_F2, true).command, COMMAND_NAME);
}

}  // namespace
