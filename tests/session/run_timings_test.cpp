// --timings: the phases of a run in their order and one line per race frame,
// as the benchmark reads them.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "program_run.h"

namespace {

// A name seen twice would keep its last time in phases but appear twice in phaseOrder, so the
// comparison of the order also catches repeats. Entry i of starts and of ends belongs to frame i +
// 1. The ends stay text because a "-" can stand where a number is expected.
struct Timings {
  std::map<std::string, long long> phases;
  std::vector<std::string> phaseOrder;
  // Stays -1 when the text has no "frames" line, which no real count can equal.
  long frames = -1;
  std::vector<long long> starts;
  std::vector<std::string> ends;
};

Timings parseTimings(const std::string& text) {
  Timings t;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string kind;
    words >> kind;
    if (kind == "phase") {
      std::string name;
      long long at = 0;
      words >> name >> at;
      t.phases[name] = at;
      t.phaseOrder.push_back(name);
    } else if (kind == "frames") {
      words >> t.frames;
    } else if (kind == "frame") {
      long long start = 0;
      std::string end;
      words >> start >> end;
      t.starts.push_back(start);
      t.ends.push_back(end);
    }
  }
  return t;
}

// The script and the program in the case's own folder: CTest runs the
// cases side by side.
ProgramResult runTimed(const ProgramDirectory& dir, const std::string& script, const std::string& timings) {
  const std::string scriptPath = dir.path + "/script.txt";
  writeFile(scriptPath, script);
  ProgramRun run = dir.run(StandardInput::DevNull);
  // The timings path is passed on as given, so a case can name a file in a folder that does not
  // exist.
  run.argv.insert(run.argv.end(), {"--headless", "--script", scriptPath, "--timings", timings});
  run.timeLimitSeconds = 60;
  return runTavo(run);
}

TEST(RunTimings, EveryPhaseInOrderAndEveryRaceFrameOnce) {
  ProgramDirectory dir;
  const std::string path = dir.path + "/timings.txt";
  const ProgramResult run = runTimed(dir, "keys 4\nat 2 B\nat 180 W\nat 180.1 O\nend 900\n", path);
  ASSERT_EQ(run.status, 0) << run.err;
  const Timings t = parseTimings(readFile(path));
  EXPECT_EQ(t.phaseOrder, (std::vector<std::string>{"main", "database", "layout", "plan", "race", "exit"}));
  for (size_t i = 1; i < t.phaseOrder.size(); ++i)
    EXPECT_LE(t.phases.at(t.phaseOrder[i - 1]), t.phases.at(t.phaseOrder[i])) << t.phaseOrder[i];
  // The input ends in frame 900: the loop ends there.
  EXPECT_EQ(t.frames, 900);
  // An assertion, because front() and back() below need at least one entry.
  ASSERT_EQ(t.starts.size(), 900u);
  EXPECT_GE(t.starts.front(), t.phases.at("plan"));
  // Frames may touch but not overlap: each starts no earlier than the one before it, ends no
  // earlier than it starts, and ends by the start of the next.
  for (size_t i = 0; i < t.starts.size(); ++i) {
    if (i > 0) {
      EXPECT_LE(t.starts[i - 1], t.starts[i]) << "frame " << i + 1;
    }
    // Stops the case here, since std::stoll throws on "-".
    ASSERT_NE(t.ends[i], "-") << "frame " << i + 1;
    EXPECT_LE(t.starts[i], std::stoll(t.ends[i])) << "frame " << i + 1;
    if (i + 1 < t.starts.size()) {
      EXPECT_LE(std::stoll(t.ends[i]), t.starts[i + 1]) << "frame " << i + 1;
    }
  }
  // The last frame has no successor to bound it, so the time of "race" does.
  EXPECT_LE(std::stoll(t.ends.back()), t.phases.at("race"));
}

TEST(RunTimings, APathThatCannotBeWrittenStopsTheProgramBeforeItStarts) {
  ProgramDirectory dir;
  const ProgramResult run = runTimed(dir, "keys 4\nend 10\n", dir.path + "/no-such-folder/timings.txt");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("cannot write the timings"), std::string::npos) << run.err;
  // The question for the track never reached the output, so the program stopped before asking it.
  EXPECT_EQ(run.out.find("Welche Bahn"), std::string::npos);
}

}  // namespace
