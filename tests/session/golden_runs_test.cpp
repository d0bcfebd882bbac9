// Whole scripted runs of the built program, compared byte for byte with
// what they printed when they were last reviewed: standard output with the
// track prompt, the bells and the end-of-run report, and standard error with
// every lane message ("log lanes"). Each case is three files in
// tests/session/golden: NAME.script, the run's script (its comment says what
// happens), and NAME.out and NAME.err, what it printed. TAVO_UPDATE_GOLDEN=1
// rewrites the .out and .err files; read their diff before committing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "golden.h"
#include "program_run.h"

namespace {

struct GoldenRun {
  const char* name;
  const char* adapterLetter;  // the screen the program is told to use
  const char* option;         // one more option, or null
};

void PrintTo(const GoldenRun& run, std::ostream* out) { *out << run.name; }

const GoldenRun GOLDEN_RUNS[] = {
    {"tr1-two-players", "v", nullptr},   {"tr5-against-the-computer", "h", nullptr},
    {"tr9-demonstration", "c", nullptr}, {"tr1-lead-lost", "v", nullptr},
    {"tr9-dead-heat", "v", nullptr},     {"tr1-meeting", "v", "--meeting"},
};

class ScriptedRun : public testing::TestWithParam<GoldenRun> {};

TEST_P(ScriptedRun, PrintsWhatWasReviewed) {
  const GoldenRun& golden = GetParam();
  const std::string script = goldenPath("session", std::string(golden.name) + ".script");
  std::vector<std::string> args = {"--headless", "--script", script, golden.adapterLetter};
  if (golden.option != nullptr) args.push_back(golden.option);
  ProgramRun run = programRun(builtExecutable(), args);
  run.input = StandardInput::DevNull;
  run.timeLimitSeconds = 60;
  const ProgramResult result = runTavo(run);
  ASSERT_FALSE(result.timedOut);
  ASSERT_TRUE(result.exited) << "ended by signal " << result.signal;
  EXPECT_EQ(result.status, 0) << result.err;
  expectMatchesGoldenText(goldenPath("session", std::string(golden.name) + ".out"), result.out);
  expectMatchesGoldenText(goldenPath("session", std::string(golden.name) + ".err"), result.err);
}

INSTANTIATE_TEST_SUITE_P(Golden, ScriptedRun, testing::ValuesIn(GOLDEN_RUNS),
                         [](const testing::TestParamInfo<GoldenRun>& param) {
                           std::string name;
                           for (const char* c = param.param.name; *c != '\0'; ++c) name += *c == '-' ? '_' : *c;
                           return name;
                         });

}  // namespace
