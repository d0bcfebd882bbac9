// The cars between two race frames: a composed picture puts each car at
// the pose in between with the same XOR drawing, and taking it back leaves
// the race's framebuffer exactly as it was.
#include "raster/glide_lines.h"

#include <optional>
#include <ostream>
#include <string>

#include "graphics_fixture.h"
#include "plan/car_glide.h"
#include "raster/graphics_state.h"

namespace {

struct Pose {
  int x1, y1, x2, y2;
};

constexpr int COLOURS[2] = {14, 13};

// A plan-like background with the viewport the cars are drawn in.
void drawBackground() {
  setviewport(0, 0, 639, 479, 1);
  setwritemode(WRITE_COPY);
  setfillstyle(FILL_SOLID, 2);
  bar(0, 0, 639, 479);
  setfillstyle(FILL_SOLID, 0);
  bar(40, 40, 600, 70);
  setviewport(20, 30, 619, 449, 1);
}

void xorCar(int slot, const Pose& p) {
  setwritemode(WRITE_XOR);
  setcolor(COLOURS[slot]);
  setlinestyle(LINE_SOLID, 0, THICKNESS_THICK);
  line(p.x1, p.y1, p.x2, p.y2);
}

// The race's way of moving its cars in one frame: erase, draw, show.
class CarGlide : public HeadlessVga {
 protected:
  std::optional<Pose> shown[2];

  void SetUp() override {
    HeadlessVga::SetUp();
    drawBackground();
  }

  void move(int slot, std::optional<Pose> to, bool placed = false) {
    if (shown[slot]) {
      xorCar(slot, *shown[slot]);
      glideCarErased(static_cast<int16_t>(slot));
    }
    if (placed) glideCarPlaced(static_cast<int16_t>(slot));
    if (to) {
      xorCar(slot, *to);
      glideCarDrawn(static_cast<int16_t>(slot), to->x1, to->y1, to->x2, to->y2);
    }
    shown[slot] = to;
  }

  // The picture the race itself would have drawn with the cars at these poses.
  static std::vector<uint8_t> raceDrawn(std::optional<Pose> car0, std::optional<Pose> car1) {
    const std::vector<uint8_t> saved = screenPixels();
    drawBackground();
    if (car0) xorCar(0, *car0);
    if (car1) xorCar(1, *car1);
    std::vector<uint8_t> picture = screenPixels();
    gfx.screen.pixels = saved;
    return picture;
  }
};

struct BetweenCase {
  const char* name;
  double fraction;
  Pose car0;  // where lane 0's car is expected between (10, 100)-(22, 104) and (30, 100)-(43, 110)
  Pose car1;  // lane 1's, between (12, 106)-(24, 110) and (20, 106)-(33, 116): the two overlap
};

void PrintTo(const BetweenCase& c, std::ostream* out) { *out << c.name; }

class CarGlideBetween : public CarGlide, public ::testing::WithParamInterface<BetweenCase> {};

TEST_P(CarGlideBetween, ShowsEachCarAtThePoseInBetweenAndTakesItBack) {
  const BetweenCase& c = GetParam();
  move(0, Pose{10, 100, 22, 104});
  move(1, Pose{12, 106, 24, 110});
  presentFrame();
  move(0, Pose{30, 100, 43, 110});
  move(1, Pose{20, 106, 33, 116});
  presentFrame();
  const std::vector<uint8_t> race = screenPixels();
  ASSERT_TRUE(glideHasMotion());

  glideCompose(c.fraction);
  const std::vector<uint8_t> between = screenPixels();
  const std::vector<uint8_t> expected = raceDrawn(c.car0, c.car1);
  EXPECT_EQ(between, expected) << describeDifferences(expected, between);
  glideUndo();
  EXPECT_EQ(screenPixels(), race) << describeDifferences(race, screenPixels());
}

INSTANTIATE_TEST_SUITE_P(Fractions, CarGlideBetween,
                         ::testing::Values(BetweenCase{"start", 0.0, {10, 100, 22, 104}, {12, 106, 24, 110}},
                                           BetweenCase{"quarter", 0.25, {15, 100, 27, 106}, {14, 106, 26, 112}},
                                           BetweenCase{"half", 0.5, {20, 100, 33, 107}, {16, 106, 29, 113}},
                                           BetweenCase{"end", 1.0, {30, 100, 43, 110}, {20, 106, 33, 116}},
                                           BetweenCase{"beyond", 1.7, {30, 100, 43, 110}, {20, 106, 33, 116}}),
                         [](const ::testing::TestParamInfo<BetweenCase>& p) { return std::string(p.param.name); });

// A car that shows in only one of the two frames, or was put back to the
// start between them, stays as the race drew it; the other car glides.
struct StillCase {
  const char* name;
  std::optional<Pose> before;
  std::optional<Pose> after;
  bool placed;
};

void PrintTo(const StillCase& c, std::ostream* out) { *out << c.name; }

class CarGlideStill : public CarGlide, public ::testing::WithParamInterface<StillCase> {};

TEST_P(CarGlideStill, ACarWithoutTwoPosesStaysAsTheRaceDrewIt) {
  const StillCase& c = GetParam();
  move(0, c.before);
  move(1, Pose{100, 200, 112, 200});
  presentFrame();
  move(0, c.after, c.placed);
  move(1, Pose{120, 200, 132, 200});
  presentFrame();
  const std::vector<uint8_t> race = screenPixels();
  glideCompose(0.5);
  const std::vector<uint8_t> expected = raceDrawn(c.after, Pose{110, 200, 122, 200});
  EXPECT_EQ(screenPixels(), expected) << describeDifferences(expected, screenPixels());
  glideUndo();
  EXPECT_EQ(screenPixels(), race);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CarGlideStill,
    ::testing::Values(StillCase{"goes_under_the_cover", Pose{10, 100, 22, 100}, std::nullopt, false},
                      StillCase{"comes_out_from_under_it", std::nullopt, Pose{30, 100, 42, 100}, false},
                      StillCase{"put_back_to_the_start", Pose{300, 300, 312, 300}, Pose{10, 100, 22, 100}, true}),
    [](const ::testing::TestParamInfo<StillCase>& p) { return std::string(p.param.name); });

TEST_F(CarGlide, NothingGlidesOnceTheScreenIsClearedOrNoCarMoves) {
  move(0, Pose{10, 100, 22, 104});
  presentFrame();
  move(0, Pose{10, 100, 22, 104});
  presentFrame();
  EXPECT_FALSE(glideHasMotion()) << "the car stands";
  move(0, Pose{30, 100, 42, 104});
  presentFrame();
  EXPECT_TRUE(glideHasMotion());
  cleardevice();
  EXPECT_FALSE(glideHasMotion());
  const std::vector<uint8_t> cleared = screenPixels();
  glideCompose(0.5);
  EXPECT_EQ(screenPixels(), cleared) << "no line of the lost picture is taken out of the new one";
}

}  // namespace
