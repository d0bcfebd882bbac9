// The whole run in the window, started as a desktop launcher starts it
// (standard input /dev/null, output into a file, no terminal) on the X
// server: the window's pixels are read back with xwd, every text cell is
// matched against our font, and the characters are compared with what the
// same run prints on a terminal. Keys are typed into the window with xdotool.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "program_run.h"
#include "raster/font8x8.h"
#include "support/cp437.h"
#include "temp_folder.h"
#include "terminal_run.h"

namespace {

using Clock = std::chrono::steady_clock;
using Screen = std::vector<std::string>;  // 25 rows, code page 437, trailing blanks cut

constexpr int COLUMNS = 80;
constexpr int ROWS = 25;
constexpr auto SCREEN_WAIT = std::chrono::seconds(30);

std::string trimmed(std::string line) {
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

// --- What the terminal shows ---------------------------------------------------

// The window's own line below the last text while it waits for the last key.
const std::string LAST_KEY_NOTE =
    "Taste dr\x81"
    "cken zum Beenden \xFA Bild\x18/Bild\x19, \x18/\x19, Mausrad: bl\x84ttern";

// The 80 x 25 screen that the terminal's output leaves, written for this test
// apart from the program's text screen: UTF-8 back to code page 437, the
// clear-screen and clear-to-line-end sequences, line breaks, wrapping and
// scrolling. With linesBack, the window's view scrolled back that far
// through what left the screen (the lines scrolled off the top, the written
// rows of a cleared screen); with note, as the window's last wait shows it:
// the note on the line below the last text, the view up a line for it when
// the text reaches the bottom row.
std::vector<std::string> terminalLines(const std::string& utf8, bool note) {
  std::vector<std::string> rows(ROWS, std::string(COLUMNS, ' '));
  std::vector<std::string> kept;
  int row = 0;
  int column = 0;
  auto lastWritten = [&] {
    int last = -1;
    for (int r = 0; r < ROWS; ++r)
      if (!trimmed(rows[static_cast<size_t>(r)]).empty()) last = r;
    return last;
  };
  auto newLine = [&] {
    column = 0;
    if (++row == ROWS) {
      kept.push_back(trimmed(rows.front()));
      rows.erase(rows.begin());
      rows.emplace_back(COLUMNS, ' ');
      row = ROWS - 1;
    }
  };
  for (size_t i = 0; i < utf8.size();) {
    if (utf8.compare(i, 7, "\x1B[2J\x1B[H") == 0) {
      for (int r = 0, last = lastWritten(); r <= last; ++r) kept.push_back(trimmed(rows[static_cast<size_t>(r)]));
      rows.assign(ROWS, std::string(COLUMNS, ' '));
      row = column = 0;
      i += 7;
      continue;
    }
    if (utf8.compare(i, 3, "\x1B[K") == 0) {
      for (int c = column; c < COLUMNS; ++c) rows[static_cast<size_t>(row)][static_cast<size_t>(c)] = ' ';
      i += 3;
      continue;
    }
    const auto lead = static_cast<unsigned char>(utf8[i]);
    uint32_t code = lead;
    size_t length = 1;
    if (lead >= 0xF0) {
      length = 4;
      code = lead & 0x07;
    } else if (lead >= 0xE0) {
      length = 3;
      code = lead & 0x0F;
    } else if (lead >= 0xC0) {
      length = 2;
      code = lead & 0x1F;
    }
    for (size_t k = 1; k < length && i + k < utf8.size(); ++k)
      code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += length;
    if (code == '\n') {
      newLine();
      continue;
    }
    if (code == '\r') {
      column = 0;
      continue;
    }
    if (code == '\a') continue;
    const int byte = code < 0x20 ? static_cast<int>(code) : unicodeToCp437(code);
    rows[static_cast<size_t>(row)][static_cast<size_t>(column)] = static_cast<char>(byte < 0 ? '?' : byte);
    if (++column == COLUMNS) newLine();
  }
  for (std::string& r : rows) r = trimmed(r);
  std::vector<std::string> lines = kept;
  const int last = lastWritten();
  lines.insert(lines.end(), rows.begin(), rows.end());
  if (note) {
    if (last == ROWS - 1) lines.emplace_back();
    lines[kept.size() + static_cast<size_t>(last + 1)] = LAST_KEY_NOTE;
  }
  return lines;
}

Screen terminalScreen(const std::string& utf8, int linesBack = 0, bool note = false) {
  const std::vector<std::string> lines = terminalLines(utf8, note);
  const int first = std::max(0, static_cast<int>(lines.size()) - ROWS - linesBack);
  return Screen(lines.begin() + first, lines.begin() + first + ROWS);
}

// --- What the window shows -------------------------------------------------------

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
  uint32_t at(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * width + x) * 3;
    return (uint32_t{rgb[i]} << 16) | (uint32_t{rgb[i + 1]} << 8) | rgb[i + 2];
  }
};

// The window's content through xwd. Its file holds a header of 32-bit
// big-endian fields, a colour table, then the pixels row by row; on a
// true-colour screen each pixel is the red, green and blue masks' bits.
bool capture(const std::string& window, Picture& picture) {
  const std::string xwd = commandOutput("xwd -silent -id " + window + " 2>/dev/null");
  auto field = [&](size_t index) -> uint32_t {
    const size_t at = index * 4;
    if (xwd.size() < at + 4) return 0;
    uint32_t v = 0;
    for (size_t k = 0; k < 4; ++k) v = (v << 8) | static_cast<unsigned char>(xwd[at + k]);
    return v;
  };
  const uint32_t headerSize = field(0);
  const uint32_t version = field(1);
  const uint32_t width = field(4);
  const uint32_t height = field(5);
  const uint32_t byteOrder = field(7);  // 0: least significant byte first
  const uint32_t bitsPerPixel = field(11);
  const uint32_t bytesPerLine = field(12);
  const uint32_t masks[3] = {field(14), field(15), field(16)};
  const uint32_t colours = field(19);
  if (version != 7 || (bitsPerPixel != 32 && bitsPerPixel != 24) || width == 0 || height == 0) return false;
  const size_t start = headerSize + static_cast<size_t>(colours) * 12;
  if (xwd.size() < start + static_cast<size_t>(bytesPerLine) * height) return false;
  picture.width = static_cast<int>(width);
  picture.height = static_cast<int>(height);
  picture.rgb.assign(static_cast<size_t>(width) * height * 3, 0);
  const size_t bytes = bitsPerPixel / 8;
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) {
      const size_t at = start + static_cast<size_t>(y) * bytesPerLine + x * bytes;
      uint32_t pixel = 0;
      for (size_t k = 0; k < bytes; ++k) {
        const uint32_t b = static_cast<unsigned char>(xwd[at + k]);
        pixel |= byteOrder == 0 ? b << (8 * k) : b << (8 * (bytes - 1 - k));
      }
      for (int c = 0; c < 3; ++c) {
        uint32_t value = pixel & masks[c];
        uint32_t mask = masks[c];
        while (mask != 0 && (mask & 1) == 0) {
          mask >>= 1;
          value >>= 1;
        }
        picture.rgb[(static_cast<size_t>(y) * width + x) * 3 + static_cast<size_t>(c)] = static_cast<uint8_t>(value);
      }
    }
  return true;
}

// The 4:3 rectangle the window draws its 640 x 400 text mode into, found
// as the window finds it: as large as fits, snapped to whole multiples of
// 640 when that loses little.
struct Rect {
  int x, y, w, h;
};
Rect pictureRect(int outW, int outH) {
  int w = outW;
  int h = outW * 3 / 4;
  if (h > outH) {
    h = outH;
    w = outH * 4 / 3;
  }
  if (w >= 640) {
    const int snapped = w / 640 * 640;
    if (snapped * 10 >= w * 9) {
      w = snapped;
      h = snapped * 3 / 4;
    }
  }
  return {(outW - w) / 2, (outH - h) / 2, w, h};
}

// Glyph rows to the code page 437 byte that has them; the printable
// characters first, so that they win over any look-alike.
// A glyph's eight rows packed into one number, row 0 in the top byte.
uint64_t packed(const uint8_t rows[8]) {
  uint64_t v = 0;
  for (int y = 0; y < 8; ++y) v = (v << 8) | rows[y];
  return v;
}

const std::map<uint64_t, char>& glyphCodes() {
  static const std::map<uint64_t, char> codes = [] {
    std::map<uint64_t, char> m;
    std::vector<int> order;
    for (int c = 32; c < 127; ++c) order.push_back(c);
    for (int c = 128; c < 256; ++c) order.push_back(c);
    for (int c = 0; c < 32; ++c) order.push_back(c);
    for (int c : order) {
      const Glyph& g = glyphFor(static_cast<unsigned char>(c));
      m.emplace(packed(g.rows), static_cast<char>(c));
    }
    return m;
  }();
  return codes;
}

// Reads the 80 x 25 characters off the picture; a cell that is no glyph of
// ours reads as '\x7F' and so never matches. The underline cursor is taken
// off its cell first.
bool readScreen(const Picture& picture, Screen& screen) {
  const Rect pic = pictureRect(picture.width, picture.height);
  if (pic.w <= 0 || pic.h <= 0) return false;
  const uint32_t background = picture.at(pic.x + pic.w / 2, pic.y + pic.h - 1);
  if (background != 0) return false;  // not the text screen (the plan, or nothing yet)
  screen.assign(ROWS, "");
  for (int row = 0; row < ROWS; ++row) {
    std::string line;
    for (int column = 0; column < COLUMNS; ++column) {
      uint8_t rows[8] = {};
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
          // The middle of framebuffer pixel (column * 8 + x, row * 16 + 2y + 1).
          const int fx = column * 8 + x;
          const int fy = row * 16 + 2 * y + 1;
          const int ox = pic.x + (2 * fx + 1) * pic.w / (2 * 640);
          const int oy = pic.y + (2 * fy + 1) * pic.h / (2 * 400);
          if (picture.at(ox, oy) != 0) rows[y] |= static_cast<uint8_t>(0x80 >> x);
        }
      if (rows[7] == 0xFF) rows[7] = 0;  // the cursor
      const auto found = glyphCodes().find(packed(rows));
      line += found != glyphCodes().end() ? found->second : '\x7F';
    }
    screen[static_cast<size_t>(row)] = trimmed(line);
  }
  return true;
}

std::string shown(const Screen& screen) {
  std::string text;
  for (size_t i = 0; i < screen.size(); ++i)
    text += std::to_string(i) + "|" + cp437TextToUtf8(screen[i].c_str()) + "\n";
  return text;
}

// --- The program started as a launcher starts it ---------------------------------

// A copy of the built program in where, with database beside it unless
// that is empty; its path.
std::string installIn(const TempFolder& where, const std::string& database) {
  const std::string executable = where.path + "/tavo";
  std::filesystem::copy_file(TAVO_BINARY_DIR "/tavo", executable);
  if (!database.empty()) where.write("TAVO.GB1", database);
  return executable;
}

// What differs between the window's run and the terminal's, taken out of
// the window's screen before it is compared (nullptr: nothing).
using Normal = std::function<Screen(Screen)>;

class FromTheDesktop : public testing::Test {
 protected:
  TempFolder folder{"tavo-desktop-"};
  pid_t child = -1;
  std::string window;
  int status = -1;
  // When set: the launched program's home folder and working directory.
  std::string home;
  std::string workingDirectory;

  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X server (the suite runs under xvfb-run)";
    for (const char* tool : {"xdotool", "xwd"})
      if (!haveTool(tool)) GTEST_SKIP() << tool << " is missing (scripts/install-deps.sh --test)";
  }

  void TearDown() override {
    if (child > 0) {
      kill(child, SIGKILL);
      waitpid(child, nullptr, 0);
    }
  }

  std::string install(const std::string& database) { return installIn(folder, database); }

  // No terminal, standard input /dev/null, the output into files: as a
  // desktop menu or a file manager starts a program.
  void launch(const std::string& executable, const std::vector<std::string>& args = {}) {
    child = fork();
    if (child == 0) {
      setsid();
      const int null = open("/dev/null", O_RDONLY);
      const int out = open((folder.path + "/out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int err = open((folder.path + "/err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (null < 0 || out < 0 || err < 0) _exit(126);
      dup2(null, STDIN_FILENO);
      dup2(out, STDOUT_FILENO);
      dup2(err, STDERR_FILENO);
      setenv("SDL_VIDEODRIVER", "x11", 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      setenv("XDG_DATA_HOME", (folder.path + "/data").c_str(), 1);
      if (!home.empty()) setenv("HOME", home.c_str(), 1);
      if (!home.empty()) unsetenv("XDG_CONFIG_HOME");
      if (!workingDirectory.empty() && chdir(workingDirectory.c_str()) != 0) _exit(126);
      // In a sanitizer build: the database is kept to the end by design, and
      // Xlib's input method keeps blocks the leak check cannot place.
      setenv("ASAN_OPTIONS", "detect_leaks=0", 0);
      std::vector<char*> argv{const_cast<char*>(executable.c_str())};
      for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
      argv.push_back(nullptr);
      execv(executable.c_str(), argv.data());
      _exit(127);
    }
    window.clear();
    const auto deadline = Clock::now() + SCREEN_WAIT;
    while (Clock::now() < deadline && window.empty()) {
      const std::string ids =
          commandOutput("xdotool search --onlyvisible --pid " + std::to_string(child) + " 2>/dev/null");
      window = ids.substr(0, ids.find('\n'));
      if (window.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_FALSE(window.empty()) << "no window appeared; running: " << running() << "\nout:\n"
                                 << readWholeFile(folder.path + "/out.txt") << "err:\n"
                                 << readWholeFile(folder.path + "/err.txt");
  }

  void type(const std::string& key) {
    ASSERT_EQ(std::system(("xdotool key --window " + window + " " + key).c_str()), 0) << key;
  }

  // Waits until the text screen, through normal, shows what is wanted;
  // returns what it showed last, through normal.
  Screen waitForScreen(const Screen& wanted, const Normal& normal) {
    const auto normalised = [&](const Screen& screen) { return normal ? normal(screen) : screen; };
    Screen screen;
    const auto deadline = Clock::now() + SCREEN_WAIT;
    while (Clock::now() < deadline) {
      Picture picture;
      if (capture(window, picture) && readScreen(picture, screen) && normalised(screen) == wanted) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    return normalised(screen);
  }

  bool running() { return child > 0 && waitpid(child, &status, WNOHANG) == 0; }

  // Waits until the window shows text with line on it.
  bool waitForLine(const std::string& line) {
    const Normal found = [&](const Screen& screen) {
      for (const std::string& row : screen)
        if (row.find(line) != std::string::npos) return Screen{line};
      return Screen{};
    };
    return waitForScreen({line}, found) == Screen{line};
  }

  // Waits until the window shows the plan instead of text.
  bool waitForThePlan() {
    const auto deadline = Clock::now() + SCREEN_WAIT;
    while (Clock::now() < deadline) {
      Picture picture;
      Screen screen;
      if (capture(window, picture) && !readScreen(picture, screen)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }

  // Waits for the end of the program; false while it runs on.
  bool ended() {
    const auto deadline = Clock::now() + SCREEN_WAIT;
    while (Clock::now() < deadline && running()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (running()) return false;
    child = -1;
    return true;
  }

  // After the last text the window waits for a key; then the program ends.
  void expectWaitsForAKeyThenEnds(int expectedStatus) {
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    ASSERT_TRUE(running()) << "the window closed before a key was pressed";
    // The window may be gone before xdotool sends the key's release, which
    // it then reports as an error of its own: its status says nothing here.
    const int ignored = std::system(("xdotool key --window " + window + " space 2>/dev/null").c_str());
    (void)ignored;
    const auto deadline = Clock::now() + SCREEN_WAIT;
    while (Clock::now() < deadline && running()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_FALSE(running()) << "no end after the key";
    child = -1;
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), expectedStatus);
    // Nothing went to the streams a launcher leaves: the window had it all.
    EXPECT_EQ(readWholeFile(folder.path + "/out.txt"), "");
  }

  void expectScreen(const Screen& wanted, const Normal& normal = nullptr) {
    const Screen screen = waitForScreen(wanted, normal);
    EXPECT_EQ(screen, wanted) << "window:\n" << shown(screen) << "terminal:\n" << shown(wanted);
  }

  // The same program on a terminal of its own, in another folder with the
  // same database.
  TerminalRun onTerminal(const std::string& database, const std::string& waitFor, const std::string& keys,
                         const std::vector<std::string>& args = {}) {
    TempFolder other("tavo-terminal-");
    TerminalRun run = runOnTerminal(installIn(other, database), waitFor, keys, args, true);
    EXPECT_TRUE(run.sawPrompt) << run.out;
    return run;
  }
};

const std::string PROMPT = "Welche Bahn (1-9) ? ";

// The terminal's screen up to and including the first place of text.
Screen terminalScreenUpTo(const std::string& out, const std::string& text) {
  const size_t at = out.find(text);
  return terminalScreen(at == std::string::npos ? out : out.substr(0, at + text.size()));
}

// One key at the prompt, and the screens that follow.
struct PromptKeyCase {
  const char* name;
  const char* database;  // nullptr: the shipped one
  const char* terminalKey;
  const char* windowKey;     // the same key as xdotool names it
  int status;                // of both runs
  const char* terminalLine;  // a line the terminal shows; nullptr: only the screens are compared
};

void PrintTo(const PromptKeyCase& c, std::ostream* out) { *out << c.name; }

class FromTheDesktopPromptKey : public FromTheDesktop, public testing::WithParamInterface<PromptKeyCase> {};

TEST_P(FromTheDesktopPromptKey, ShowsWhatTheTerminalShowsThenWaitsForAKey) {
  const PromptKeyCase& c = GetParam();
  const std::string database =
      c.database != nullptr ? std::string(c.database) : readWholeFile(TAVO_SOURCE_DIR "/data/TAVO.GB1");
  const TerminalRun terminal = onTerminal(database, PROMPT, c.terminalKey);
  ASSERT_EQ(terminal.status, c.status) << terminal.out;
  if (c.terminalLine != nullptr) {
    ASSERT_NE(terminal.out.find(c.terminalLine), std::string::npos) << terminal.out;
  }
  launch(install(database));
  expectScreen(terminalScreenUpTo(terminal.out, PROMPT));
  type(c.windowKey);
  expectScreen(terminalScreen(terminal.out, 0, true));
  expectWaitsForAKeyThenEnds(c.status);
}

INSTANTIATE_TEST_SUITE_P(Runs, FromTheDesktopPromptKey,
                         testing::Values(PromptKeyCase{"IntroductionAndPromptThenEscAndTheClosingNotice", nullptr,
                                                       "\x1B", "Escape", 0, nullptr},
                                         PromptKeyCase{"MissingSectionEndsItsLine", "@Tr1\r\nOval\r\nfrei\r\n0\r\n",
                                                       "7", "7", 1, "Tr7 nicht gefunden\n"}),
                         [](const testing::TestParamInfo<PromptKeyCase>& p) { return std::string(p.param.name); });

TEST_F(FromTheDesktop, ErrorReportWaitsForEAndShowsTheSystemsLine) {
  // No database beside the program.
  const std::string waitFor = "- bitte Taste E";
  const TerminalRun terminal = onTerminal("", waitFor, "E");
  ASSERT_EQ(terminal.status, 1) << terminal.out;
  ASSERT_NE(terminal.out.find("-: No such file or directory"), std::string::npos) << terminal.out;
  launch(install(""));
  // The folder names differ between the two runs; the lines that hold them
  // are compared without them.
  auto withoutFolder = [](Screen screen, const std::string& folderPath) {
    for (std::string& row : screen) {
      const size_t at = row.find(folderPath);
      if (at != std::string::npos) row = row.substr(0, at) + "<folder>" + row.substr(at + folderPath.size());
    }
    return screen;
  };
  const size_t folderAt = terminal.out.find("/tmp/tavo-terminal-");
  ASSERT_NE(folderAt, std::string::npos) << terminal.out;
  const std::string terminalFolder = terminal.out.substr(folderAt, std::string("/tmp/tavo-terminal-XXXXXX").size());
  Screen wanted = withoutFolder(terminalScreenUpTo(terminal.out,
                                                   "dr\xC3\xBC"
                                                   "cken -"),
                                terminalFolder);
  // Find the window's folder in the same place and take it out the same way.
  const Normal windowFolderOut = [&](const Screen& screen) { return withoutFolder(screen, folder.path); };
  expectScreen(wanted, windowFolderOut);
  type("Escape");  // not E: the report goes on waiting
  type("e");
  wanted = withoutFolder(terminalScreen(terminal.out, 0, true), terminalFolder);
  expectScreen(wanted, windowFolderOut);
  expectWaitsForAKeyThenEnds(1);
}

TEST_F(FromTheDesktop, RaceInTheSameWindowThenTheEndReport) {
  const std::string database = readWholeFile(TAVO_SOURCE_DIR "/data/TAVO.GB1");
  // The race discards keys typed ahead of it, so the run to compare with
  // takes its keys from a script: track 1, and the race left at frame 30.
  TempFolder other("tavo-scripted-");
  const std::string executable = installIn(other, database);
  const std::string script = other.write("race.txt", "keys 1\nend 30\n");
  ProgramRun scripted = programRun(executable, {"--headless", "--script", script});
  scripted.input = StandardInput::DevNull;
  const ProgramResult terminal = runTavo(scripted);
  ASSERT_EQ(terminal.status, 0) << terminal.out << terminal.err;
  launch(install(database));
  expectScreen(terminalScreenUpTo(terminal.out, PROMPT));
  type("1");
  // The plan is drawn in the same window: the text screen is gone.
  ASSERT_TRUE(waitForThePlan()) << "the plan did not appear";
  EXPECT_EQ(commandOutput("xdotool search --onlyvisible --pid " + std::to_string(child)).substr(0, window.size()),
            window)
      << "the window was opened anew";
  // The race discards the keys waiting when it begins, and the plan shows
  // a moment before: Esc is typed again while the plan is still there.
  auto lastEsc = Clock::now();
  type("Escape");
  // The frame rate measured may differ between the two runs.
  auto withoutRate = [](Screen screen) {
    for (std::string& row : screen)
      if (row.rfind("Computerleistung:  ", 0) == 0) row = "Computerleistung:  N" + row.substr(row.find(" Bilder"));
    return screen;
  };
  const Screen wanted = withoutRate(terminalScreen(terminal.out, 0, true));
  Screen screen;
  const auto reportDeadline = Clock::now() + SCREEN_WAIT;
  while (Clock::now() < reportDeadline) {
    Picture picture;
    if (!capture(window, picture)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
      continue;
    }
    if (!readScreen(picture, screen)) {
      if (Clock::now() - lastEsc > std::chrono::milliseconds(1500)) {
        type("Escape");
        lastEsc = Clock::now();
      }
    } else if (withoutRate(screen) == wanted) {
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
  }
  EXPECT_EQ(withoutRate(screen), wanted) << "window:\n" << shown(screen) << "terminal:\n" << shown(wanted);
  // What scrolled off (the introduction, the track's report) is paged back
  // to and forth with the keys and the wheel; none of them ends the wait.
  const struct {
    const char* key;  // as xdotool names it; "wheel-up" and "wheel-down" for the wheel
    int lines;        // back
  } paging[] = {{"Prior", 24},   {"Up", 1},    {"wheel-down", -3}, {"Next", -24},
                {"wheel-up", 3}, {"Down", -1}, {"Next", -24}};
  const int mostBack = static_cast<int>(terminalLines(terminal.out, true).size()) - ROWS;
  ASSERT_GT(mostBack, 3) << "the report has scrolled the start off";
  int linesBack = 0;
  for (const auto& step : paging) {
    SCOPED_TRACE(step.key);
    const std::string key = step.key;
    if (key.rfind("wheel-", 0) == 0) {
      const std::string button = key == "wheel-up" ? "4" : "5";
      ASSERT_EQ(std::system(("xdotool mousemove --window " + window + " 100 100 click " + button).c_str()), 0);
    } else {
      type(key);
    }
    linesBack = std::clamp(linesBack + step.lines, 0, mostBack);
    expectScreen(withoutRate(terminalScreen(terminal.out, linesBack, true)), withoutRate);
  }
  expectWaitsForAKeyThenEnds(0);
}

// A recorded window run: the keys typed into the window at the prompt and
// in the race go into the recording, and its replay, headless, shows the
// very report and closing notice (the race's times, counted in frames) that
// the window showed.
TEST_F(FromTheDesktop, ARecordingOfTheWindowRunReplaysTheSameRace) {
  const std::string recording = folder.path + "/window.rec";
  const std::string executable = install(readWholeFile(TAVO_SOURCE_DIR "/data/TAVO.GB1"));
  launch(executable, {"--record", recording, "--no-records"});
  ASSERT_TRUE(waitForLine("Welche Bahn (1-9) ?"));
  type("1");
  ASSERT_TRUE(waitForThePlan()) << "the plan did not appear";
  // Keys waiting when the race begins are dropped: R (the computer drives
  // the left lane, laps with times) once the race is surely under way.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  type("r");
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  type("o");
  std::this_thread::sleep_for(std::chrono::seconds(8));
  // Esc to the menu and Esc out, again while the plan is still there.
  Screen screen;
  auto lastEsc = Clock::now() - std::chrono::seconds(10);
  const auto reportDeadline = Clock::now() + SCREEN_WAIT;
  while (Clock::now() < reportDeadline) {
    Picture picture;
    if (capture(window, picture) && readScreen(picture, screen) &&
        std::find(screen.begin(), screen.end(), LAST_KEY_NOTE) != screen.end())
      break;
    if (Clock::now() - lastEsc > std::chrono::milliseconds(1500) && !readScreen(picture, screen)) {
      type("Escape");
      lastEsc = Clock::now();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
  }
  expectWaitsForAKeyThenEnds(0);
  ProgramRun run = programRun(executable, {"--headless", "--replay", recording});
  run.input = StandardInput::DevNull;
  const ProgramResult replayed = runTavo(run);
  ASSERT_EQ(replayed.status, 0) << replayed.out << replayed.err;
  // The frame rate measured may differ between the two runs.
  auto withoutRate = [](Screen lines) {
    for (std::string& row : lines)
      if (row.rfind("Computerleistung:  ", 0) == 0) row = "Computerleistung:  N" + row.substr(row.find(" Bilder"));
    return lines;
  };
  const Screen wanted = withoutRate(terminalScreen(replayed.out, 0, true));
  EXPECT_EQ(withoutRate(screen), wanted) << "window:\n" << shown(screen) << "replay:\n" << shown(wanted);
  EXPECT_NE(replayed.out.find("links Computer"), std::string::npos) << replayed.out;
  const std::string recorded = readWholeFile(recording);
  EXPECT_NE(recorded.find("\nkeys 1\n"), std::string::npos) << recorded;
}

// A logout's signal while the window runs, in the race or while its last
// screen waits for a key: the window closes at once, and the end the player
// could not read (the report, the closing notice) is kept in the data folder
// and in standard output, which is a file here; the next run in the window
// names that file in its title.
struct CutCase {
  const char* name;
  bool inARace;  // else at the prompt: Esc, then the closing notice waits for its key
  int signal;
};

void PrintTo(const CutCase& c, std::ostream* out) { *out << c.name; }

class FromTheDesktopCut : public FromTheDesktop, public testing::WithParamInterface<CutCase> {};

TEST_P(FromTheDesktopCut, TheEndNotSeenIsKeptAndNamedByTheNextRun) {
  const CutCase& c = GetParam();
  const std::string executable = install(readWholeFile(TAVO_SOURCE_DIR "/data/TAVO.GB1"));
  launch(executable);
  ASSERT_TRUE(waitForLine("Welche Bahn (1-9) ?"));
  if (c.inARace) {
    type("1");
    ASSERT_TRUE(waitForThePlan()) << "the plan did not appear";
  } else {
    type("Escape");
    ASSERT_TRUE(waitForLine("Gute Fahrt!"));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  ASSERT_EQ(kill(child, c.signal), 0);
  ASSERT_TRUE(ended()) << "still running after the signal";
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), c.signal);
  const std::string kept = folder.path + "/data/tavo/last-run.txt";
  const std::string text = readWholeFile(kept);
  EXPECT_NE(text.find("Gute Fahrt!"), std::string::npos) << text;
  EXPECT_NE(text.find("Welche Bahn (1-9) ? "), std::string::npos) << "the screen's text before the end\n" << text;
  if (c.inARace) {
    EXPECT_NE(text.find("Computerleistung:  "), std::string::npos) << "the report\n" << text;
  }
  EXPECT_NE(readWholeFile(folder.path + "/out.txt").find(text), std::string::npos) << "standard output, a file";
  EXPECT_NE(readWholeFile(folder.path + "/err.txt").find(kept), std::string::npos)
      << readWholeFile(folder.path + "/err.txt");

  launch(executable);
  ASSERT_TRUE(waitForLine("Welche Bahn (1-9) ?"));
  EXPECT_NE(commandOutput("xdotool getwindowname " + window).find(kept), std::string::npos)
      << commandOutput("xdotool getwindowname " + window);
  type("Escape");
  ASSERT_TRUE(waitForLine("Gute Fahrt!"));
  expectWaitsForAKeyThenEnds(0);
}

INSTANTIATE_TEST_SUITE_P(Signals, FromTheDesktopCut,
                         testing::Values(CutCase{"TermInTheRace", true, SIGTERM},
                                         CutCase{"HupWhileTheLastScreenWaits", false, SIGHUP},
                                         CutCase{"TermWhileTheLastScreenWaits", false, SIGTERM}),
                         [](const testing::TestParamInfo<CutCase>& p) { return std::string(p.param.name); });

// The rule's other side: with a display there, keys from a pipe or a file,
// the headless screen and scripts keep the standard streams as before.
TEST_F(FromTheDesktop, KeysFromAPipeHeadlessAndScriptsKeepTheStreams) {
  const std::string executable = install(readWholeFile(TAVO_SOURCE_DIR "/data/TAVO.GB1"));
  const std::string script = folder.write("esc.txt", "keys Esc\n");
  setenv("SDL_VIDEODRIVER", "x11", 1);
  struct Case {
    const char* name;
    StandardInput input;
    std::vector<std::string> args;
  };
  const Case cases[] = {
      {"pipe", StandardInput::Text, {}},
      {"headless", StandardInput::DevNull, {"--headless"}},
      {"closed and headless", StandardInput::Closed, {"--headless"}},
      {"script", StandardInput::DevNull, {"--script", script}},
  };
  for (const Case& c : cases) {
    ProgramRun run = programRun(executable, c.args, "\x1B");
    run.input = c.input;
    const ProgramResult result = runTavo(run);
    EXPECT_EQ(result.status, 0) << c.name << result.err;
    EXPECT_NE(result.out.find("Welche Bahn (1-9) ? "), std::string::npos) << c.name;
    EXPECT_NE(result.out.find("Gute Fahrt!"), std::string::npos) << c.name << result.out;
  }
  setenv("SDL_VIDEODRIVER", "dummy", 1);
}

// F12 from a desktop launch: the picture goes into the user's pictures
// folder, not the launcher's working directory, and the title says where.
TEST_F(FromTheDesktop, F12SavesIntoThePicturesFolderAndSaysSoInTheTitle) {
  home = folder.path + "/home";
  workingDirectory = folder.path + "/launcher";
  std::filesystem::create_directories(home + "/.config");
  std::filesystem::create_directories(home + "/Bilder");
  std::filesystem::create_directories(workingDirectory);
  folder.write("home/.config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
  launch(install(readWholeFile(TAVO_SOURCE_DIR "/data/TAVO.GB1")));
  ASSERT_TRUE(waitForLine("Welche Bahn (1-9) ?"));
  type("F12");
  const std::string picture = home + "/Bilder/tavo-0001.png";
  const auto deadline = Clock::now() + SCREEN_WAIT;
  while (Clock::now() < deadline && !std::filesystem::exists(picture))
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(std::filesystem::exists(picture));
  EXPECT_TRUE(std::filesystem::is_empty(workingDirectory)) << "nothing in the launcher's folder";
  std::string title;
  for (auto until = Clock::now() + SCREEN_WAIT; Clock::now() < until;
       std::this_thread::sleep_for(std::chrono::milliseconds(50))) {
    title = commandOutput("xdotool getwindowname " + window);
    if (title.find("Bild gespeichert") != std::string::npos) break;
  }
  EXPECT_EQ(title, "Bild gespeichert: " + picture + " - tavo\n");
  type("Escape");
  ASSERT_TRUE(waitForLine("Gute Fahrt!"));
  expectWaitsForAKeyThenEnds(0);
}

}  // namespace
