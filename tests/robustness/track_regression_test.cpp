// Track sections the track fuzzer found faults with. Absurd numbers make
// absurd tracks; they must still give defined results (the sanitizer build
// of the suite reports any undefined arithmetic on the way).
#include <gtest/gtest.h>

#include <string>

#include "fatal_guard.h"
#include "plan/plan_fit.h"
#include "track/section_reader.h"
#include "track/track.h"
#include "track/track_check.h"
#include "track/track_geometry.h"

namespace {

struct SectionCase {
  const char* name;
  std::string text;  // the section after its key line and two free lines
};

void PrintTo(const SectionCase& c, std::ostream* os) { *os << c.name; }

void readAndLayOut(void* context) {
  resetTrack();
  sectionCursor = static_cast<const std::string*>(context)->c_str();
  readTrack();
  layOutTrack();
}

class FuzzedTrackSection : public testing::TestWithParam<SectionCase> {};

TEST_P(FuzzedTrackSection, ChecksGiveDefinedResults) {
  std::string text = GetParam().text;
  GuardedRun run = runGuarded(readAndLayOut, &text);
  ASSERT_FALSE(run.exited) << run.out;
  for (const PlanMode& mode : PLAN_MODES) {
    // The plate lies at the far end of the 32-bit range: it cannot fit.
    EXPECT_NE(planCutSides(mode), 0u) << mode.name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    FoundByFuzzing, FuzzedTrackSection,
    testing::Values(
        // Straights of kind 'A' with angles whose sine is next to 0 push the
        // plate to the 32-bit limit; the plate minus the distance of the
        // 1 m marks overflowed.
        SectionCase{"plate_at_the_32_bit_limit",
                    "+\n-\n%0000009894818437321924\n-\nA%\n533639\n-\nA%\n6373\n-\nA%\n24-1\n9\nA%\n"
                    "24-1\n2\nA%\n5324\n-\nA%\n24-1\n9\nA%\n24-1\n2\nm%\n5133\n*\ne'\n2\nA%\n53\n"}),
    [](const testing::TestParamInfo<SectionCase>& param) { return std::string(param.param.name); });

}  // namespace
