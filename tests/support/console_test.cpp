// The console core: what reaches the installed driver, and the null console
// that a program has before (or without) one.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "support/console.h"
#include "support/console_driver.h"
#include "support/key_input.h"

namespace {

// Checks the console core with a driver whose functions append a short word to one shared string,
// which is then compared with the text expected for a call. The fixture empties that string and
// the key queue before a test, and afterwards takes out the driver, bell hook and clock source,
// since these outlive a test. Other tests follow the values that a driver or an override returns,
// and what stands in where a driver is absent or leaves a part out.
std::string calls;  // what the recording driver was asked, in order

void recordWrite(const char* text, size_t length) { calls += "write(" + std::string(text, length) + ")"; }
void recordClearScreen() { calls += "clrscr"; }
void recordClearLine() { calls += "clreol"; }
void recordErrorLine(const char* line, size_t length) { calls += "error(" + std::string(line, length) + ")"; }
void recordFlush() { calls += "flush"; }
void recordRing() { calls += "ring"; }
void recordHook() { calls += "hook"; }
// Any value but 0 would do: 0 is what the null console answers, so EIO proves that the driver was
// asked.
int failedWrite() { return EIO; }
// A key source returns nothing and hands its key over through the shared queue; the two letters
// tell which source was used.
void typeA(int) { keyQueuePush('a'); }
void typeB(int) { keyQueuePush('b'); }
int32_t clockAt41() { return 41; }
int32_t clockAt7() { return 7; }
const char* somePath() { return "/opt/tavo/tavo"; }

const ConsoleDriver RECORDING = {
    .write = recordWrite,
    .clearScreen = recordClearScreen,
    .clearToEndOfLine = recordClearLine,
    .writeErrorLine = recordErrorLine,
    .flush = recordFlush,
    .outputError = failedWrite,
    .ringBell = recordRing,
    .keys = typeA,
    .clock = clockAt41,
    .executablePath = somePath,
};

class Console : public testing::Test {
 protected:
  void SetUp() override {
    calls.clear();
    keyQueueReset();
  }
  void TearDown() override {
    installConsole(nullptr);
    setBellHook(nullptr);
    setClockSource(nullptr);
    keyQueueReset();
  }
};

TEST_F(Console, TheNullConsoleShowsNothingHasNoKeysAndNoClock) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  conWrite("text");
  conPrintf("%d", 42);
  conPutc(BELL);
  clrscr();
  clreol();
  errno = ENOENT;
  conPerror("file");
  conFlush();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(conOutputError(), 0);
  EXPECT_EQ(wallClockSeconds(), 0);
  EXPECT_EQ(executablePath(), nullptr);
  // No keys is the end of input: nothing waits for a key that cannot come.
  EXPECT_NE(kbhit(), 0);
  EXPECT_EQ(getch(), KEY_INPUT_CLOSED);
}

struct ConsoleCall {
  const char* what;
  void (*call)();
  const char* driverSees;
};

// The records are joined without separators, so an expected text fixes the order as well as the
// content: BELL leaves write(\a), flush, ring and hook, read as write(\a)flushringhook.
const ConsoleCall CALLS[] = {
    {"a literal text stays as it is", [] { conWrite("100% \\n"); }, "write(100% \\n)"},
    {"a format is formatted once", [] { conPrintf("Tr%d %s", 7, "ok"); }, "write(Tr7 ok)"},
    {"a plain byte is only written", [] { conPutc('x'); }, "write(x)"},
    {"the bell is written, flushed, rung, then the hook", [] { conPutc(BELL); }, "write(\a)flushringhook"},
    {"the screen is cleared", [] { clrscr(); }, "clrscr"},
    {"the line is cleared", [] { clreol(); }, "clreol"},
    {"the error line carries the system's text",
     [] {
       // The text after the colon is made from errno, so it is set directly before the call, where
       // nothing can change it in between.
       errno = ENOENT;
       conPerror("TAVO.GB1");
     },
     "error(TAVO.GB1: No such file or directory\n)"},
    {"a flush is passed on", [] { conFlush(); }, "flush"},
};

TEST_F(Console, EachCallReachesTheInstalledDriver) {
  installConsole(&RECORDING);
  setBellHook(recordHook);
  for (const ConsoleCall& c : CALLS) {
    calls.clear();
    c.call();
    EXPECT_EQ(calls, c.driverSees) << c.what;
  }
  EXPECT_EQ(conOutputError(), EIO);
  EXPECT_STREQ(executablePath(), "/opt/tavo/tavo");
}

TEST_F(Console, ALongFormattedTextReachesTheDriverWhole) {
  installConsole(&RECORDING);
  // With the two brackets the text has 2002 characters and must arrive in one write; cut short or
  // sent in pieces, it would leave another record.
  const std::string line(2000, '=');
  conPrintf("<%s>", line.c_str());
  EXPECT_EQ(calls, "write(<" + line + ">)");
}

TEST_F(Console, AClockSourceOverridesTheConsolesClockUntilRemoved) {
  installConsole(&RECORDING);
  EXPECT_EQ(wallClockSeconds(), 41);
  setClockSource(clockAt7);
  EXPECT_EQ(wallClockSeconds(), 7);
  setClockSource(nullptr);
  EXPECT_EQ(wallClockSeconds(), 41);
}

TEST_F(Console, TheConsolesKeysComeBackWhenAnotherSourceIsRemoved) {
  installConsole(&RECORDING);
  EXPECT_EQ(getch(), 'a');
  setKeySource(typeB);
  EXPECT_EQ(getch(), 'b');
  setKeySource(nullptr);
  EXPECT_EQ(getch(), 'a');
}

TEST_F(Console, ADriverThatLeavesAPartOutHasTheNullConsolesPart) {
  // The members not named here are null pointers, so BELL leaves write(\a) alone, with no flush or
  // ring behind it.
  const ConsoleDriver onlyText = {.write = recordWrite};
  installConsole(&onlyText);
  conPutc(BELL);
  clrscr();
  conFlush();
  EXPECT_EQ(calls, "write(\a)");
  EXPECT_EQ(wallClockSeconds(), 0);
  EXPECT_EQ(getch(), KEY_INPUT_CLOSED);
}

}  // namespace
