// The front end's own options: taken off the command line, the rest kept in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/front_end_options.h"

namespace {

// One command line and what parsing it must give. The rows fill the fields by position, so a new
// field belongs at the end with a default; rows that stop after kept thereby expect no headless
// run, a rate of 0 and null paths.
struct OptionsCase {
  const char* name;
  std::vector<std::string> args;  // argv[1...]
  // 0 for an accepted command line, 2 for a refused one; with 2 the error is the only other field
  // compared.
  int status;
  std::string error;              // when status is 2
  std::vector<std::string> kept;  // arguments that are no options, argv[0] excluded
  bool headless = false;
  int fps = 0;
  const char* script = nullptr;
  const char* replay = nullptr;
};

// CTest names the cases by what this prints.
void PrintTo(const OptionsCase& c, std::ostream* os) { *os << c.name; }

// The outcome of one parse() call. The error and kept strings are copies, but paths in options can
// point into the argument storage of parse(), so check them before the next call.
struct Parsed {
  int status;
  FrontEndOptions options;
  std::string error;
  std::vector<std::string> kept;
};

// Builds a real argument vector, with "tavo" put in front, and runs the parser on it. For {"v",
// "--headless"} the parser gets an argc of 3, and kept comes back as {"v"}.
Parsed parse(const std::vector<std::string>& args) {
  // Static, so that pointers the options hold into the arguments outlive this call. The next call
  // refills both vectors and ends their validity.
  static std::vector<std::string> storage;
  static std::vector<char*> argv;
  storage = args;
  storage.insert(storage.begin(), "tavo");
  argv.clear();
  // The pointers are taken only after the insert above, which may move the strings.
  for (std::string& arg : storage) argv.push_back(arg.data());
  // The closing null follows the convention for argv and is not counted in the argc passed below.
  argv.push_back(nullptr);
  Parsed p;
  char error[256] = "";
  p.status = parseFrontEndOptions(static_cast<int>(storage.size()), argv.data(), &p.options, error, sizeof error);
  p.error = error;
  // Kept arguments are collected only on success; after a refusal the list stays empty, whatever
  // the command line held.
  if (p.status == 0) {
    EXPECT_STREQ(p.options.argv[0], "tavo");
    // Starts at 1 because argv[0] has just been checked as the program name. The parser's own argc
    // sets the end, so an option it failed to take off would show up here.
    for (int i = 1; i < p.options.argc; ++i) p.kept.emplace_back(p.options.argv[i]);
  }
  return p;
}

class FrontEndOptionsTable : public testing::TestWithParam<OptionsCase> {};

// --edit takes the next argument only when it is a track's digit: an
// adapter letter after it stays the adapter letter.
TEST(FrontEndOptions, EditTakesATrackDigitWhenOneFollows) {
  // The digit is a character, with '\0' for no track chosen. "7" is taken, while "10" is more than
  // one digit and stays an ordinary argument. The joined form has no such way out: the table below
  // has --edit=0 and --edit=v refused.
  const struct {
    std::vector<std::string> args;
    char digit;
    std::vector<std::string> kept;
  } cases[] = {
      {{"--edit"}, '\0', {}},         {{"--edit", "7"}, '7', {}},       {{"--edit=3", "h"}, '3', {"h"}},
      {{"--edit", "h"}, '\0', {"h"}}, {{"--edit", "10"}, '\0', {"10"}},
  };
  for (const auto& c : cases) {
    Parsed p = parse(c.args);
    ASSERT_EQ(p.status, 0) << p.error;
    EXPECT_TRUE(p.options.edit);
    EXPECT_EQ(p.options.editDigit, c.digit) << c.args.back();
    EXPECT_EQ(p.kept, c.kept) << c.args.back();
  }
}

// --host takes the next argument only when it is a port; --join a host
// with or without one. Both play on the default port without one.
TEST(FrontEndOptions, HostAndJoinTakeTheirPortsAndAreRefusedWhereTheyCannotBe) {
  // A number after --host counts as its port even when it is out of range: 65536 is refused, not
  // kept as an argument, whereas "v" is kept. The rows mark both ends of the range, with 65535
  // accepted and 0 refused. The last three rows pair an option with one it cannot be used with.
  const struct {
    std::vector<std::string> args;
    int status;
    bool host;
    const char* joinHost;
    int port;
    std::vector<std::string> kept;
  } cases[] = {
      {{"--host"}, 0, true, "", 31532, {}},
      {{"--host", "4000", "v"}, 0, true, "", 4000, {"v"}},
      {{"--host=65535"}, 0, true, "", 65535, {}},
      {{"--host", "v"}, 0, true, "", 31532, {"v"}},
      {{"--join", "friend.example"}, 0, false, "friend.example", 31532, {}},
      {{"--join=10.0.0.2:7"}, 0, false, "10.0.0.2", 7, {}},
      {{"--host=0"}, 2, false, "", 0, {}},
      {{"--host", "65536"}, 2, false, "", 0, {}},
      {{"--host=x"}, 2, false, "", 0, {}},
      {{"--join", ":4000"}, 2, false, "", 0, {}},
      {{"--join", "friend:"}, 2, false, "", 0, {}},
      {{"--join", "friend:99999"}, 2, false, "", 0, {}},
      {{"--join"}, 2, false, "", 0, {}},
      {{"--host", "--join", "friend"}, 2, false, "", 0, {}},
      {{"--host", "--replay", "r.txt"}, 2, false, "", 0, {}},
      {{"--join", "friend", "--edit"}, 2, false, "", 0, {}},
  };
  for (const auto& c : cases) {
    const std::string line = testing::PrintToString(c.args);
    Parsed p = parse(c.args);
    ASSERT_EQ(p.status, c.status) << line << ": " << p.error;
    // The remaining columns of a refused row are fillers and are not compared.
    if (c.status != 0) continue;
    EXPECT_EQ(p.options.netHost, c.host) << line;
    // An unused join host is an empty string, not null; EXPECT_STREQ tells the two apart.
    EXPECT_STREQ(p.options.joinHost, c.joinHost) << line;
    EXPECT_EQ(p.options.netPort, c.port) << line;
    EXPECT_EQ(p.kept, c.kept) << line;
  }
}

// Runs each row of the table below. The status is asserted first, since it decides which of the
// other fields mean anything.
TEST_P(FrontEndOptionsTable, Parses) {
  const OptionsCase& c = GetParam();
  Parsed p = parse(c.args);
  ASSERT_EQ(p.status, c.status) << p.error;
  if (c.status != 0) {
    EXPECT_EQ(p.error, c.error);
    return;
  }
  EXPECT_EQ(p.kept, c.kept);
  EXPECT_EQ(p.options.headless, c.headless);
  EXPECT_EQ(p.options.framesPerSecond, c.fps);
  // Two null pointers count as equal here, but null and "" do not, so a row without a script
  // demands that the path was left null.
  EXPECT_STREQ(p.options.scriptPath, c.script);
  EXPECT_STREQ(p.options.replayPath, c.replay);
}

// Shared by the rows whose rate is present but unusable. 2 and 99 pass and 1 and 100 fail; an
// empty value, as in "--fps=", gets this message too, while "--fps" with nothing after it is told
// that it needs a value.
const std::string FPS_RANGE = "tavo: --fps needs a whole number from 2 to 99";

// Letters stand before, after and on both sides of an option, to show that taking options off
// leaves the order alone. A row that sets a late field must spell out those before it, as
// ReplayJoined does with false, 0 and nullptr.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, FrontEndOptionsTable,
    testing::Values(
        OptionsCase{"None", {}, 0, "", {}}, OptionsCase{"AdapterLetter", {"v"}, 0, "", {"v"}},
        OptionsCase{"HeadlessBeforeLetter", {"--headless", "v"}, 0, "", {"v"}, true},
        OptionsCase{"HeadlessAfterLetter", {"v", "--headless"}, 0, "", {"v"}, true},
        OptionsCase{"TwoArgumentsKeptInOrder", {"c", "--headless", "v"}, 0, "", {"c", "v"}, true},
        OptionsCase{"SingleDashUnknown", {"-x"}, 2, "tavo: unknown option '-x' (see tavo --help)", {}},
        OptionsCase{"LoneDashUnknown", {"v", "-"}, 2, "tavo: unknown option '-' (see tavo --help)", {}},
        OptionsCase{"WindowWithHeadless",
                    {"--window", "--headless"},
                    2,
                    "tavo: --window cannot be used with --headless, --script or --replay",
                    {}},
        OptionsCase{"WindowWithScript",
                    {"--script=k", "--window"},
                    2,
                    "tavo: --window cannot be used with --headless, --script or --replay",
                    {}},
        OptionsCase{"WindowWithRecord", {"--window", "--record", "r"}, 0, "", {}},
        OptionsCase{"DatabaseMissing", {"--database"}, 2, "tavo: option '--database' needs a value", {}},
        OptionsCase{"EditTrackZero", {"--edit=0"}, 2, "tavo: --edit takes a track from 1 to 9", {}},
        OptionsCase{"EditTakesNoWord", {"--edit=v"}, 2, "tavo: --edit takes a track from 1 to 9", {}},
        OptionsCase{"FpsSeparate", {"--fps", "30"}, 0, "", {}, false, 30},
        OptionsCase{"FpsJoined", {"--fps=30", "h"}, 0, "", {"h"}, false, 30},
        OptionsCase{"FpsLowest", {"--fps=2"}, 0, "", {}, false, 2},
        OptionsCase{"FpsHighest", {"--fps=99"}, 0, "", {}, false, 99},
        OptionsCase{"FpsZero", {"--fps", "0"}, 2, FPS_RANGE, {}},
        OptionsCase{"FpsOneStopsTheFastLevel", {"--fps", "1"}, 2, FPS_RANGE, {}},
        OptionsCase{"FpsHundredStopsTheSlowLevel", {"--fps=100"}, 2, FPS_RANGE, {}},
        OptionsCase{"FpsNotANumber", {"--fps", "x"}, 2, FPS_RANGE, {}},
        OptionsCase{"FpsTrailingText", {"--fps", "30x"}, 2, FPS_RANGE, {}},
        OptionsCase{"FpsEmpty", {"--fps="}, 2, FPS_RANGE, {}},
        OptionsCase{"FpsMissing", {"--fps"}, 2, "tavo: option '--fps' needs a value", {}},
        OptionsCase{"ScriptMissing", {"v", "--script"}, 2, "tavo: option '--script' needs a value", {}},
        OptionsCase{"Script", {"--script", "keys.txt"}, 0, "", {}, false, 0, "keys.txt"},
        OptionsCase{"ReplayJoined", {"--replay=run.rec"}, 0, "", {}, false, 0, nullptr, "run.rec"},
        OptionsCase{"ScriptWithReplay",
                    {"--script", "a", "--replay", "b"},
                    2,
                    "tavo: --script and --replay cannot be used together",
                    {}},
        OptionsCase{"Unknown", {"--bogus"}, 2, "tavo: unknown option '--bogus' (see tavo --help)", {}},
        OptionsCase{
            "LongerNameIsUnknown", {"--headlessly"}, 2, "tavo: unknown option '--headlessly' (see tavo --help)", {}},
        OptionsCase{"FlagWithValue", {"--headless=1"}, 2, "tavo: option '--headless' takes no value", {}}));

// Both can be given at once, and the parser only notes them; it does not stop at the first.
TEST(FrontEndOptions, HelpAndVersionAreFlags) {
  Parsed p = parse({"--help", "--version"});
  ASSERT_EQ(p.status, 0);
  EXPECT_TRUE(p.options.help);
  EXPECT_TRUE(p.options.version);
  EXPECT_FALSE(p.options.headless);
}

// The unknownOption flag separates a name the parser does not know from a known option used
// wrongly. Both give status 2, so the status alone cannot tell them apart.
TEST(FrontEndOptions, ShortHelpIsHelpAndOnlyThatDashOptionIsKnown) {
  Parsed p = parse({"-h"});
  ASSERT_EQ(p.status, 0);
  EXPECT_TRUE(p.options.help);
  EXPECT_FALSE(p.options.unknownOption);
  p = parse({"-hx"});
  EXPECT_EQ(p.status, 2);
  EXPECT_TRUE(p.options.unknownOption);
  p = parse({"--fps"});  // a known option without its value: no usage needed
  EXPECT_EQ(p.status, 2);
  EXPECT_FALSE(p.options.unknownOption);
}

// A value in its own argument is taken off together with its option: "my.gb1" must not turn up in
// kept, though it has no dash, and the "h" after it must.
TEST(FrontEndOptions, DatabaseAndWindowBesideTheAdapterLetter) {
  Parsed p = parse({"--database", "my.gb1", "h", "--window"});
  ASSERT_EQ(p.status, 0) << p.error;
  EXPECT_STREQ(p.options.databasePath, "my.gb1");
  EXPECT_TRUE(p.options.window);
  EXPECT_EQ(p.kept, std::vector<std::string>{"h"});
  p = parse({"--database=../x.GB1"});
  ASSERT_EQ(p.status, 0);
  EXPECT_STREQ(p.options.databasePath, "../x.GB1");
  EXPECT_FALSE(p.options.window);
}

// The separate and the joined form are mixed on one line, so a value taken wrongly would shift the
// options after it.
TEST(FrontEndOptions, RecordScreenshotAndTimingsTakeTheirPaths) {
  Parsed p = parse({"--record", "out.rec", "--screenshot=plan.png", "--timings", "run.txt"});
  ASSERT_EQ(p.status, 0);
  EXPECT_STREQ(p.options.recordPath, "out.rec");
  EXPECT_STREQ(p.options.screenshotPath, "plan.png");
  EXPECT_STREQ(p.options.timingsPath, "run.txt");
  EXPECT_TRUE(p.kept.empty());
}

// Playing keys from a script or a recording turns records off without --no-records being given.
// Recording a race, a set frame rate or a headless run does not.
TEST(FrontEndOptions, RecordsAreKeptUnlessTurnedOffOrARaceIsPlayedBack) {
  struct Case {
    std::vector<std::string> args;
    bool kept;
  } cases[] = {{{}, true},
               {{"--record", "out.rec", "--fps", "30"}, true},
               {{"--no-records"}, false},
               {{"--script", "race.txt"}, false},
               {{"--replay", "out.rec"}, false},
               {{"--headless", "v"}, true}};
  for (const Case& c : cases) {
    Parsed p = parse(c.args);
    ASSERT_EQ(p.status, 0) << p.error;
    EXPECT_EQ(keepsRecords(p.options), c.kept) << testing::PrintToString(c.args);
  }
  EXPECT_EQ(parse({"--no-records=yes"}).error, "tavo: option '--no-records' takes no value");
}

// Unlike keepsRecords, this is true for --headless as well as for --script and --replay. The last
// row gathers options that must leave it false even together.
TEST(FrontEndOptions, TheHeadlessScreenAndTheOwnKeysKeepTheStreams) {
  struct Case {
    std::vector<std::string> args;
    bool own;
  } cases[] = {{{}, false},
               {{"--headless"}, true},
               {{"--script", "race.txt"}, true},
               {{"--replay", "out.rec"}, true},
               {{"--record", "out.rec"}, false},  // the recorder keeps whatever keys the program reads
               {{"--fps", "30", "--no-records", "--screenshot", "p.png", "--timings", "t.txt", "v"}, false}};
  for (const Case& c : cases) {
    Parsed p = parse(c.args);
    ASSERT_EQ(p.status, 0) << p.error;
    EXPECT_EQ(bringsOwnStreams(p.options), c.own) << testing::PrintToString(c.args);
  }
}

// Calls the parser directly, because parse() always puts a program name in front. With an argc of
// 0 even argv[0] is null, and the result must still be a success with nothing kept.
TEST(FrontEndOptions, NoArgumentVectorAtAll) {
  char* argv[] = {nullptr};
  FrontEndOptions options;
  char error[64] = "";
  EXPECT_EQ(parseFrontEndOptions(0, argv, &options, error, sizeof error), 0);
  EXPECT_EQ(options.argc, 0);
}

// The option is 302 characters long, far more than the message buffer holds, so the parser has to
// respect the size it is given.
TEST(FrontEndOptions, LongUnknownOptionIsCutToTheMessageRoom) {
  std::string option = "--" + std::string(300, 'x');
  std::vector<char*> argv = {const_cast<char*>("tavo"), option.data(), nullptr};
  FrontEndOptions options;
  char error[32];
  EXPECT_EQ(parseFrontEndOptions(2, argv.data(), &options, error, sizeof error), 2);
  // 31 characters and the terminating null fill the 32 bytes. The text before the option takes 22
  // of them, leaving room for "--" and seven x.
  EXPECT_EQ(std::string(error), std::string("tavo: unknown option '--xxxxxxx").substr(0, 31));
}

}  // namespace
