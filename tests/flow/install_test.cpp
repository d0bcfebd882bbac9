// The installed program: cmake --install into a fresh prefix, then the
// programs run from another folder find their database in the prefix, the
// desktop entry is valid, and the icon, manual pages and documents are
// there. Also how the build puts the database beside the executables
// without replacing an edited one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "program_run.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

int run(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A short prefix: the error report keeps 40 characters of a file name.
class Installed : public testing::Test {
 protected:
  TempFolder prefix{"tv"};
  TempFolder elsewhere{"tavo-elsewhere-"};

  void SetUp() override {
    ASSERT_EQ(run(std::string(TAVO_CMAKE_COMMAND) + " --install " + TAVO_BINARY_DIR + " --prefix " + prefix.path +
                  " > " + elsewhere.path + "/install.log 2>&1"),
              0)
        << readWholeFile(elsewhere.path + "/install.log");
  }

  std::string at(const std::string& relative) const { return prefix.path + "/" + relative; }

  // The installed tavo, started from another folder.
  ProgramResult tavo(const std::vector<std::string>& args, const std::string& keys, bool throughPath = false) {
    ProgramRun r = programRun(at("bin/tavo"), args, keys);
    r.workingDirectory = elsewhere.path;
    if (throughPath) r.argv[0] = "tavo";  // as the shell starts it when bin is on PATH
    return runTavo(r);
  }
};

TEST_F(Installed, EveryFileIsInItsPlace) {
  for (const char* file : {"bin/tavo", "bin/tavo-check"}) {
    EXPECT_TRUE(fs::is_regular_file(at(file))) << file;
    EXPECT_EQ(run("test -x " + at(file)), 0) << file;
  }
  EXPECT_EQ(readWholeFile(at("share/tavo/TAVO.GB1")), readWholeFile(TAVO_SOURCE_DIR "/data/TAVO.GB1"));
  for (const char* doc : {"README.md", "race.md", "tracks.md", "graphics.md", "behaviours.md"})
    EXPECT_FALSE(readWholeFile(at(std::string("share/doc/tavo/") + doc)).empty()) << doc;
  EXPECT_EQ(readWholeFile(at("share/man/man6/tavo.6")).rfind(".TH TAVO 6", 0), 0u);
  EXPECT_EQ(readWholeFile(at("share/man/man1/tavo-check.1")).rfind(".TH TAVO-CHECK 1", 0), 0u);

  // The icon: a 128 x 128 PNG (signature, then the header chunk's size fields).
  const std::string icon = readWholeFile(at("share/icons/hicolor/128x128/apps/tavo.png"));
  ASSERT_GE(icon.size(), 24u);
  EXPECT_EQ(icon.substr(0, 8), "\x89PNG\r\n\x1A\n");
  EXPECT_EQ(icon.substr(12, 4), "IHDR");
  EXPECT_EQ(icon.substr(16, 8), std::string("\0\0\0\x80\0\0\0\x80", 8));
}

TEST_F(Installed, TheDesktopEntryIsValidAndStartsTheProgramWithoutATerminal) {
  const std::string entry = at("share/applications/tavo.desktop");
  const std::string text = readWholeFile(entry);
  EXPECT_NE(text.find("\nExec=tavo\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nIcon=tavo\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nTerminal=false\n"), std::string::npos) << text;
  // A meeting for two starts from the launcher's menu too.
  EXPECT_NE(text.find("\n[Desktop Action meeting]\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nExec=tavo --meeting\n"), std::string::npos) << text;
  ASSERT_TRUE(haveTool("desktop-file-validate")) << "desktop-file-utils is missing (scripts/install-deps.sh --test)";
  EXPECT_EQ(run("desktop-file-validate " + entry), 0);
}

TEST_F(Installed, RunsFromAnotherFolderWithTheInstalledDatabase) {
  for (bool throughPath : {false, true}) {
    const ProgramResult r = tavo({"--headless"}, "1", throughPath);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Bahn 1:  Rundkurs"), std::string::npos) << r.out;
  }
  ProgramRun check = programRun(at("bin/tavo-check"), {});
  check.workingDirectory = elsewhere.path;
  const ProgramResult c = runTavo(check);
  EXPECT_EQ(c.status, 0) << c.out;
  EXPECT_EQ(c.out.rfind(at("bin/../share/tavo/TAVO.GB1"), 0), std::string::npos);
  EXPECT_EQ(c.out.rfind(at("share/tavo/TAVO.GB1"), 0), 0u) << c.out;
  EXPECT_NE(c.out.find("all 9 tracks ok"), std::string::npos) << c.out;
}

TEST_F(Installed, TracksOfOnesOwnAreCheckedAndRacedFromTheirFile) {
  std::string tracks = readWholeFile(TAVO_SOURCE_DIR "/data/TAVO.GB1");
  const size_t closing = tracks.find("Rundkurs\r\n");
  ASSERT_NE(closing, std::string::npos);
  tracks.replace(closing, 8, "Mein Kurs");
  const std::string file = elsewhere.write("meine.GB1", tracks);

  ProgramRun check = programRun(at("bin/tavo-check"), {"meine.GB1"});
  check.workingDirectory = elsewhere.path;
  const ProgramResult c = runTavo(check);
  EXPECT_EQ(c.status, 0) << c.out;
  // The report ends with the command that races them, and that command works.
  const std::string command = at("bin/tavo") + " --database meine.GB1";
  EXPECT_NE(c.out.find("\nrace them with:  " + command + "\n"), std::string::npos) << c.out;
  EXPECT_EQ(c.out.substr(c.out.size() - command.size() - 1), command + "\n");

  const ProgramResult r = tavo({"--database", "meine.GB1", "--headless"}, "1");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Bahn 1:  Mein Kurs"), std::string::npos) << r.out;
}

TEST_F(Installed, AMissingDatabaseIsReportedWhereTheInstallKeepsIt) {
  fs::remove(at("share/tavo/TAVO.GB1"));
  const ProgramResult r = tavo({}, "E");
  EXPECT_EQ(r.status, 1);
  const std::string path = at("share/tavo/TAVO.GB1");
  ASSERT_LE(path.size(), 40u);
  EXPECT_NE(r.out.find("\n" + path + " nicht gefunden."), std::string::npos) << r.out;
}

// --- The database beside the build's executables ---------------------------------

struct CopyCase {
  const char* name;
  const char* before;  // the file beside the executables, nullptr: none
  const char* stamp;   // an older shipped database the build copied first, nullptr: none
  const char* after;   // the file afterwards
  bool warns;
};
void PrintTo(const CopyCase& c, std::ostream* out) { *out << c.name; }

class BuildCopy : public testing::TestWithParam<CopyCase> {};

TEST_P(BuildCopy, NeverReplacesAnEditedDatabase) {
  const CopyCase& c = GetParam();
  TempFolder folder("tavo-copy-");
  const std::string source = folder.write("shipped.GB1", "new shipped tracks\r\n");
  const std::string target = folder.path + "/TAVO.GB1";
  // The build's own copy of an older shipped database: its checksum is the
  // stamp. Made the way the build makes it, by the script itself.
  if (c.stamp != nullptr) {
    const std::string old = folder.write("old.GB1", c.stamp);
    ASSERT_EQ(run(std::string(TAVO_CMAKE_COMMAND) + " -DSOURCE=" + old + " -DTARGET=" + target + " -P " +
                  TAVO_SOURCE_DIR "/cmake/copy_database.cmake"),
              0);
  }
  if (c.before != nullptr) folder.write("TAVO.GB1", c.before);
  const std::string log = folder.path + "/log.txt";
  ASSERT_EQ(run(std::string(TAVO_CMAKE_COMMAND) + " -DSOURCE=" + source + " -DTARGET=" + target + " -P " +
                TAVO_SOURCE_DIR "/cmake/copy_database.cmake > " + log + " 2>&1"),
            0);
  EXPECT_EQ(readWholeFile(target), c.after);
  const std::string said = readWholeFile(log);
  EXPECT_EQ(said.find("was kept") != std::string::npos, c.warns) << said;
  if (c.warns) {
    EXPECT_NE(said.find("--database"), std::string::npos) << said;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BuildCopy,
    testing::Values(CopyCase{"FirstBuild", nullptr, nullptr, "new shipped tracks\r\n", false},
                    CopyCase{"UneditedOlderCopyIsUpdated", nullptr, "old tracks\r\n", "new shipped tracks\r\n", false},
                    CopyCase{"EditedCopyIsKept", "my own tracks\r\n", "old tracks\r\n", "my own tracks\r\n", true},
                    CopyCase{"EditedWithoutStampIsKept", "my own tracks\r\n", nullptr, "my own tracks\r\n", true},
                    CopyCase{"AlreadyTheShippedOne", "new shipped tracks\r\n", nullptr, "new shipped tracks\r\n",
                             false}),
    [](const testing::TestParamInfo<CopyCase>& p) { return std::string(p.param.name); });

}  // namespace

namespace {

// The README's gallery shows the plans as the program draws them now
// (scripts/gallery.sh makes them again when the drawing changes).
TEST(Gallery, EveryPictureIsWhatTheProgramDrawsToday) {
  TempFolder folder("tavo-gallery-");
  for (int digit = 1; digit <= 9; ++digit) {
    const std::string script = folder.write("track.txt", "keys " + std::to_string(digit) + "\nend 1\n");
    const std::string picture = folder.path + "/track.png";
    ProgramRun r = programRun(TAVO_BINARY_DIR "/tavo",
                              {"--headless", "--script", script, "--database", TAVO_SOURCE_DIR "/data/TAVO.GB1",
                               "--screenshot", picture, "--no-records"});
    r.input = StandardInput::DevNull;
    const ProgramResult result = runTavo(r);
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string stored =
        readWholeFile(std::string(TAVO_SOURCE_DIR "/docs/gallery/track") + std::to_string(digit) + ".png");
    ASSERT_FALSE(stored.empty()) << digit;
    EXPECT_TRUE(readWholeFile(picture) == stored) << "track " << digit << ": run scripts/gallery.sh";
  }
  const std::string readme = readWholeFile(TAVO_SOURCE_DIR "/README.md");
  for (int digit = 1; digit <= 9; ++digit)
    EXPECT_NE(readme.find("docs/gallery/track" + std::to_string(digit) + ".png"), std::string::npos) << digit;
}

}  // namespace
