// The house reads from the top: flow; session; platform; builder, raster and race;
// plan; track; support. Every #include under src/ and tools/ must point down
// that list (or stay in its own folder), and only the platform touches the
// system's window, terminal and browser headers. A wrong include fails here
// with its file and line, before it can grow into a cycle.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The folders each folder may include besides itself.
const std::map<std::string, std::set<std::string>> MAY_INCLUDE = {
    {"support", {}},
    {"track", {"support"}},
    {"plan", {"track", "support"}},
    // The rasteriser implements the plan's graphics door.
    {"raster", {"plan", "support"}},
    {"race", {"plan", "track", "support"}},
    {"platform", {"raster", "support"}},
    // The track builder: its drafts and edits, and its screen drawn through
    // the plan's graphics door.
    {"builder", {"plan", "track", "support"}},
    {"session", {"platform", "raster", "race", "plan", "track", "support"}},
    {"flow", {"session", "platform", "builder", "raster", "race", "plan", "track", "support"}},
    // The tools are programs of their own beside the game; only its entry is
    // out of their reach.
    {"tools", {"session", "platform", "builder", "raster", "race", "plan", "track", "support"}},
};

// What the platform may take from the ground floor: the console door and the
// services beside it, never the maker's database routines, which belong to
// the game.
const std::set<std::string> GAME_ROUTINES_OF_SUPPORT = {
    "support/text_database.h",
    "support/section_lookup.h",
    "support/error_report.h",
    "support/program_path.h",
};

// System headers that only the platform may include.
// Windows's own (the C runtime's io.h is no part of it).
const std::regex SYSTEM_ONLY_FOR_PLATFORM(
    R"(^(SDL[^/]*\.h|SDL2/.*|termios\.h|emscripten.*|X11/.*|windows\.h|win[a-z0-9]*\.h|shlobj\.h|shellapi\.h|timeapi\.h|mmsystem\.h|xinput\.h|enet/.*)$)");

struct Include {
  std::string file;  // relative to the source root, e.g. "src/race/race_loop.cpp"
  int line;
  std::string target;  // as written between the quotes or brackets
  bool quoted;
};

// The folder a source file lives in: "race" for src/race/x.cpp, "tools" for tools/x.cpp.
std::string folderOf(const std::string& file) {
  if (file.rfind("tools/", 0) == 0) return "tools";
  const auto slash = file.find('/', 4);
  return file.substr(4, slash - 4);
}

// The folder an include names, or "" when it names none (a header beside the file).
std::string folderNamed(const std::string& target) {
  const auto slash = target.find('/');
  return slash == std::string::npos ? "" : target.substr(0, slash);
}

std::vector<Include> includesUnder(const fs::path& root, const std::vector<std::string>& folders) {
  static const std::regex INCLUDE(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::vector<Include> found;
  for (const std::string& folder : folders) {
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
      std::ifstream in(entry.path());
      std::string text;
      int line = 0;
      while (std::getline(in, text)) {
        ++line;
        std::smatch m;
        if (std::regex_search(text, m, INCLUDE)) {
          found.push_back({fs::relative(entry.path(), root).generic_string(), line, m[2].str(), m[1] == "\""});
        }
      }
    }
  }
  return found;
}

// Why an include breaks the house, or "" when it is fine.
std::string faultOf(const Include& inc) {
  const std::string from = folderOf(inc.file);
  if (!inc.quoted) {
    if (from != "platform" && std::regex_match(inc.target, SYSTEM_ONLY_FOR_PLATFORM))
      return "only src/platform touches the window, terminal and browser";
    return "";
  }
  const std::string to = folderNamed(inc.target);
  if (to.empty() || to == from) return "";
  const auto allowed = MAY_INCLUDE.find(from);
  if (allowed == MAY_INCLUDE.end()) return "a folder the layout does not know: add it to the house first";
  if (to == "flow") return "nothing outside src/flow includes the program's entry";
  if (!allowed->second.count(to)) return "points up from " + from + " into " + to;
  if (from == "platform" && GAME_ROUTINES_OF_SUPPORT.count(inc.target))
    return "the platform takes only the doors and services of support, not the game's routines";
  return "";
}

const fs::path SOURCE_ROOT = TAVO_SOURCE_DIR;

TEST(IncludeDirection, EveryIncludeOfTheProgramAndToolsPointsDown) {
  const std::vector<Include> includes = includesUnder(SOURCE_ROOT, {"src", "tools"});
  ASSERT_GT(includes.size(), 100u) << "the sources were not found under " << SOURCE_ROOT;
  for (const Include& inc : includes) {
    const std::string fault = faultOf(inc);
    EXPECT_EQ(fault, "") << inc.file << ":" << inc.line << ": #include " << (inc.quoted ? '"' : '<') << inc.target
                         << (inc.quoted ? '"' : '>');
  }
}

TEST(IncludeDirection, EveryFolderOfTheProgramHasItsPlaceInTheHouse) {
  for (const auto& entry : fs::directory_iterator(SOURCE_ROOT / "src")) {
    if (!entry.is_directory()) continue;
    const std::string folder = entry.path().filename().string();
    EXPECT_TRUE(MAY_INCLUDE.count(folder)) << "src/" << folder << " has no place in the include rule";
  }
}

// The rule itself, on includes that must fail and includes that must pass, so
// that a loosened table cannot go unnoticed.
TEST(IncludeDirection, TheRuleRefusesWhatPointsUpAndKeepsWhatPointsDown) {
  struct Case {
    Include inc;
    bool fine;
  };
  const Case cases[] = {
      {{"src/track/track_geometry.cpp", 1, "support/console.h", true}, true},
      {{"src/race/race_loop.cpp", 1, "plan/graphics.h", true}, true},
      {{"src/raster/pixel.cpp", 1, "plan/graphics.h", true}, true},
      {{"src/platform/window.cpp", 1, "raster/presenter.h", true}, true},
      {{"src/platform/window.cpp", 1, "SDL.h", false}, true},
      {{"src/session/race_session.cpp", 1, "race/race_hooks.h", true}, true},
      {{"src/flow/main.cpp", 1, "session/race_session.h", true}, true},
      {{"tools/tavo_check.cpp", 1, "track/track_check.h", true}, true},
      {{"src/plan/track_drawing.cpp", 1, "track_drawing.h", true}, true},
      {{"src/support/error_report.cpp", 1, "flow/program_flow.h", true}, false},
      {{"tools/tavo_check.cpp", 1, "flow/front_end_options.h", true}, false},
      {{"src/plan/text_strip.h", 1, "race/race_data.h", true}, false},
      {{"src/race/race_loop.cpp", 1, "session/race_session.h", true}, false},
      {{"src/race/race_loop.cpp", 1, "raster/screen.h", true}, false},
      {{"src/raster/graphics_setup.cpp", 1, "platform/wall_clock.h", true}, false},
      {{"src/track/section_reader.cpp", 1, "plan/plan_coords.h", true}, false},
      {{"src/platform/window.cpp", 1, "race/race_data.h", true}, false},
      {{"src/platform/window.cpp", 1, "support/section_lookup.h", true}, false},
      {{"src/raster/screen.cpp", 1, "SDL.h", false}, false},
      {{"src/flow/main.cpp", 1, "termios.h", false}, false},
      {{"src/plan/display_setup.cpp", 1, "emscripten.h", false}, false},
      {{"src/platform/win_window.cpp", 1, "windows.h", false}, true},
      {{"src/support/replacing_file.cpp", 1, "windows.h", false}, false},
      {{"src/raster/screen.cpp", 1, "winuser.h", false}, false},
      {{"src/session/race_records.cpp", 1, "shlobj.h", false}, false},
      {{"src/platform/win_frame_sleep.cpp", 1, "timeapi.h", false}, true},
      {{"src/support/system_compat.h", 1, "io.h", false}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(faultOf(c.inc).empty(), c.fine) << c.inc.file << " including " << c.inc.target;
  }
}

}  // namespace
