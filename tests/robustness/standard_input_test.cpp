// Standard input that ends or is missing wherever the program reads keys:
// nothing waits for a key that cannot come.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "program_run.h"

namespace {

constexpr char PROMPT[] = "Welche Bahn (1-9) ? ";
constexpr char ABORT_LINE[] = "\n* Programm-Abbruch *\n";
constexpr char CLOSING_SEPARATOR[] = "----------------------------------------------------\n";

struct InputEnd {
  const char* name;
  StandardInput input;
  const char* text;  // keys before the end, all of them ignored where they arrive
};

// Test names in the output instead of bytes.
void PrintTo(const InputEnd& c, std::ostream* os) { *os << c.name; }

class InputEndsAt : public testing::TestWithParam<InputEnd> {};

// At the track prompt the end of input is Esc: the closing notice, no track.
TEST_P(InputEndsAt, TrackPromptActsAsEsc) {
  ProgramDirectory dir;
  ProgramResult result = runTavo(dir.run(GetParam().input, GetParam().text));
  ASSERT_FALSE(result.timedOut);
  ASSERT_TRUE(result.exited) << "ended by signal " << result.signal << "\n" << result.err;
  EXPECT_EQ(result.status, 0);
  size_t prompt = result.out.find(PROMPT);
  ASSERT_NE(prompt, std::string::npos) << result.out;
  EXPECT_TRUE(endsWith(result.out, CLOSING_SEPARATOR)) << result.out;
  EXPECT_EQ(result.out.find("nicht gefunden", prompt), std::string::npos);
}

// In the error report the end of input is E: the report ends at once.
TEST_P(InputEndsAt, ErrorReportActsAsE) {
  ProgramDirectory dir(false);
  ProgramResult result = runTavo(dir.run(GetParam().input, GetParam().text));
  ASSERT_FALSE(result.timedOut);
  ASSERT_TRUE(result.exited) << "ended by signal " << result.signal << "\n" << result.err;
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.out.find("Fehler bei Programmstelle: Tl - open"), std::string::npos);
  EXPECT_TRUE(endsWith(result.out, ABORT_LINE)) << result.out;
}

INSTANTIATE_TEST_SUITE_P(Inputs, InputEndsAt,
                         testing::Values(InputEnd{"closed", StandardInput::Closed, ""},
                                         InputEnd{"dev_null", StandardInput::DevNull, ""},
                                         InputEnd{"empty_pipe", StandardInput::Text, ""},
                                         InputEnd{"after_ignored_keys", StandardInput::Text, "x0 \r\n\x1b[A"}),
                         [](const testing::TestParamInfo<InputEnd>& param) { return std::string(param.param.name); });

// With standard input closed, the database took its descriptor number, and
// the error report read the rest of a faulty database as its keys. A
// database that never ends shows it (a device of zeros: no section mark,
// and never an E): the report waited there for ever instead of ending at
// the end of standard input.
TEST(ClosedStandardInput, ErrorReportDoesNotReadTheDatabaseAsKeys) {
  ProgramDirectory dir(false);
  ProgramRun run = dir.run(StandardInput::Closed);
  run.argv.insert(run.argv.end(), {"--database", "/dev/zero"});
  run.timeLimitSeconds = 10;
  ProgramResult result = runTavo(run);
  ASSERT_FALSE(result.timedOut) << "the report waited for keys from the database";
  ASSERT_TRUE(result.exited) << result.err;
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.out.find("Fehler bei Programmstelle: Tl - z1"), std::string::npos) << result.out;
  EXPECT_TRUE(endsWith(result.out, ABORT_LINE)) << result.out;
}

}  // namespace
