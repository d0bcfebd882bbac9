// Game controllers in the window, with SDL's virtual joysticks on the dummy
// video driver: the keys each pad types for its lane, the trigger's three
// levels, held keys repeating, pads plugged in and out, and a race in which
// a pad drives the left lane.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "plan/car_drawing.h"
#include "plan/display_setup.h"
#include "plan/graphics.h"
#include "plan/plan_coords.h"
#include "plan/text_strip.h"
#include "plan/track_drawing.h"
#include "platform/gamepad.h"
#include "race/race_data.h"
#include "race/race_hooks.h"
#include "race/race_loop.h"
#include "race_fixture.h"
#include "raster/screen.h"
#include "support/console.h"
#include "support/console_driver.h"
#include "support/key_input.h"

namespace {

constexpr int ESC = 27;

class Gamepads : public testing::Test {
 public:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    keyQueueReset();
    // The test's own hold on the joysticks: its virtual pads outlive the
    // window closing the game controllers (a new window finds them again).
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    screenUseHeadless(false);
    screenSetScale(1);
    int driver = DRIVER_VGA;
    int mode = MODE_VGA_640x480;
    initgraph(&driver, &mode, "");
    ASSERT_EQ(graphresult(), GRAPH_OK) << SDL_GetError();
  }
  void TearDown() override {
    while (!pads.empty()) unplug(0);
    closegraph();
    screenUseHeadless(true);
    setClockSource(nullptr);
    setRaceHooks(RaceHooks{});
    keyQueueReset();
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  }

  struct VirtualPad {
    int index;
    SDL_Joystick* joystick;
  };
  std::vector<VirtualPad> pads;

  // Plugs in a pad with every button and axis of a game controller.
  void plugIn() {
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    ASSERT_NE(joystick, nullptr) << SDL_GetError();
    pads.push_back({index, joystick});
    // A virtual joystick's axes rest in the middle; a trigger at rest is at
    // its end (the game controller's trigger reads 0 there).
    trigger(pads.size() - 1, 0);
    keys();  // the window sees the pad arrive
  }
  void unplug(size_t which) {
    const SDL_JoystickID id = SDL_JoystickInstanceID(pads[which].joystick);
    SDL_JoystickClose(pads[which].joystick);
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    pads.erase(pads.begin() + static_cast<long>(which));
  }
  void press(size_t pad, SDL_GameControllerButton button) { setButton(pad, button, 1); }
  void release(size_t pad, SDL_GameControllerButton button) { setButton(pad, button, 0); }
  void setButton(size_t pad, SDL_GameControllerButton button, Uint8 state) {
    SDL_JoystickSetVirtualButton(pads[pad].joystick, button, state);
    SDL_JoystickUpdate();
  }
  // value as the game controller reads the trigger, 0 to 32767 (the
  // joystick's axis behind it runs from -32768).
  void trigger(size_t pad, int value) {
    SDL_JoystickSetVirtualAxis(pads[pad].joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT,
                               static_cast<Sint16>(value * 2 - 32767));
    SDL_JoystickUpdate();
  }
  // The key codes the window has queued by now.
  std::vector<int> keys() {
    std::vector<int> codes;
    while (kbhit()) codes.push_back(getch());
    return codes;
  }
  std::vector<int> keysAfter(size_t pad, SDL_GameControllerButton button) {
    press(pad, button);
    std::vector<int> codes = keys();
    release(pad, button);
    keys();
    return codes;
  }
};

using Codes = std::vector<int>;

TEST_F(Gamepads, EachPadTypesTheKeysOfItsLane) {
  plugIn();
  plugIn();
  struct Case {
    size_t pad;
    SDL_GameControllerButton button;
    int key;
  } cases[] = {
      {0, SDL_CONTROLLER_BUTTON_X, 'Q'},     {0, SDL_CONTROLLER_BUTTON_A, 'W'},
      {0, SDL_CONTROLLER_BUTTON_B, 'E'},     {1, SDL_CONTROLLER_BUTTON_X, 'I'},
      {1, SDL_CONTROLLER_BUTTON_A, 'O'},     {1, SDL_CONTROLLER_BUTTON_B, 'P'},
      {0, SDL_CONTROLLER_BUTTON_START, 'L'}, {1, SDL_CONTROLLER_BUTTON_START, 'R'},
      {0, SDL_CONTROLLER_BUTTON_Y, 'B'},     {1, SDL_CONTROLLER_BUTTON_Y, 'B'},
      {0, SDL_CONTROLLER_BUTTON_BACK, ESC},  {1, SDL_CONTROLLER_BUTTON_BACK, ESC},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pad " << c.pad << " button " << c.button);
    EXPECT_EQ(keysAfter(c.pad, c.button), Codes{c.key});
  }
  EXPECT_EQ(keysAfter(0, SDL_CONTROLLER_BUTTON_DPAD_UP), Codes{}) << "other buttons type nothing";
  EXPECT_EQ(keysAfter(0, SDL_CONTROLLER_BUTTON_LEFTSHOULDER), Codes{});
}

TEST_F(Gamepads, TheTriggerChoosesOffSlowAndFast) {
  plugIn();
  trigger(0, 4000);
  EXPECT_EQ(keys(), Codes{}) << "a touch of the trigger is still off";
  trigger(0, 16000);
  EXPECT_EQ(keys(), Codes{'W'});
  trigger(0, 32767);
  EXPECT_EQ(keys(), Codes{'E'});
  // Near an edge the level stays where it is.
  trigger(0, PAD_TRIGGER_FAST - 1000);
  trigger(0, PAD_TRIGGER_FAST + 1000);
  EXPECT_EQ(keys(), Codes{});
  trigger(0, 16000);
  EXPECT_EQ(keys(), Codes{'W'});
  trigger(0, 0);
  EXPECT_EQ(keys(), Codes{'Q'});
  for (const auto& [zone, value, expected] : std::vector<std::tuple<int, int, int>>{{0, 9499, 0},
                                                                                    {0, 9500, 1},
                                                                                    {1, 6499, 0},
                                                                                    {1, 6501, 1},
                                                                                    {0, 32767, 2},
                                                                                    {2, 22499, 1},
                                                                                    {2, 0, 0},
                                                                                    {1, 25500, 2},
                                                                                    {2, 22500, 2}})
    EXPECT_EQ(padTriggerZone(zone, value), expected) << zone << " " << value;
}

TEST_F(Gamepads, AHeldLevelRepeatsAsAHeldKeyDoes) {
  plugIn();
  press(0, SDL_CONTROLLER_BUTTON_B);
  EXPECT_EQ(keys(), Codes{'E'});
  gamepadsPoll(SDL_GetTicks64() + PAD_REPEAT_MS + 1);
  EXPECT_EQ(keys(), Codes{'E'});
  release(0, SDL_CONTROLLER_BUTTON_B);
  keys();
  gamepadsPoll(SDL_GetTicks64() + 10 * PAD_REPEAT_MS);
  EXPECT_EQ(keys(), Codes{}) << "a released button repeats nothing";
  press(0, SDL_CONTROLLER_BUTTON_X);
  keys();
  gamepadsPoll(SDL_GetTicks64() + 10 * PAD_REPEAT_MS);
  EXPECT_EQ(keys(), Codes{}) << "the brake toggles, so it never repeats";
}

TEST_F(Gamepads, PadsComeAndGoWhileTheProgramRuns) {
  plugIn();
  plugIn();
  EXPECT_EQ(keysAfter(1, SDL_CONTROLLER_BUTTON_A), Codes{'O'});
  // The first pad goes while it drives: its car is let roll.
  press(0, SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(keys(), Codes{'W'});
  unplug(0);
  EXPECT_EQ(keys(), Codes{'Q'});
  EXPECT_EQ(keysAfter(0, SDL_CONTROLLER_BUTTON_A), Codes{'O'}) << "the second pad keeps the right lane";
  plugIn();  // takes the free left lane
  EXPECT_EQ(keysAfter(1, SDL_CONTROLLER_BUTTON_A), Codes{'W'});
  plugIn();  // a third pad drives nothing
  EXPECT_EQ(keysAfter(2, SDL_CONTROLLER_BUTTON_A), Codes{});
}

// The race loop reads the window's keys; the pad's Start begins a race on
// its lane against the computer, A drives it at the slow level.
int32_t frame = 0;
int32_t frameClock() { return 1000 + frame / 60; }

TEST_F(Gamepads, APadDrivesTheLeftLaneInARace) {
  plugIn();
  loadTrackText(OVAL_SECTION);
  initAngleTable();
  setupGraphics('v');  // a new window, which finds the pad again
  keys();
  drawStatusLine("Rennbahn");
  drawPlan();
  resetRaceData();
  resetCarDrawing();
  frame = 0;
  setClockSource(frameClock);
  static Gamepads* test = nullptr;
  test = this;
  RaceHooks hooks{};
  hooks.frameBegins = [] {
    ++frame;
    if (frame == 10) test->press(0, SDL_CONTROLLER_BUTTON_START);
    if (frame == 11) test->release(0, SDL_CONTROLLER_BUTTON_START);
    if (frame == 300) test->press(0, SDL_CONTROLLER_BUTTON_A);  // after the start signal
    if (frame == 60 * 40) test->press(0, SDL_CONTROLLER_BUTTON_BACK);
    if (frame == 60 * 40 + 1) test->release(0, SDL_CONTROLLER_BUTTON_BACK);
    if (frame == 60 * 40 + 2) test->press(0, SDL_CONTROLLER_BUTTON_BACK);
    if (frame > 60 * 41) keyQueueClose();  // whatever happened, the loop ends
  };
  setRaceHooks(hooks);
  runRace();
  EXPECT_LT(frame, 60 * 41) << "the pad's Back left the race and the menu";
  EXPECT_EQ(race.computerDrives[1], 0) << "back in the menu";
  // About 37 s at the slow level on the oval: laps of about 6 s.
  EXPECT_GE(race.laps[0], 4);
  EXPECT_GT(race.laps[1], race.laps[0]) << "the computer drove the right lane, faster";
}

}  // namespace
