// The path of a file in the program's directory, from the program's own path.
#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <string>

#include "case_label.h"
#include "support/program_path.h"

namespace {

// The directory of the running executable, separator included.
std::string executableFolder() {
  char path[4096];
#ifdef _WIN32
  const long length = static_cast<long>(GetModuleFileNameA(nullptr, path, sizeof path));
#else
  // readlink adds no terminating NUL, so the returned length is the only mark of where the path
  // ends.
  const long length = static_cast<long>(readlink("/proc/self/exe", path, sizeof path - 1));
#endif
  // Covers both systems' failure values, 0 from GetModuleFileNameA and -1 from readlink.
  if (length <= 0) return "";
  std::string whole(path, static_cast<size_t>(length));
  // The + 1 keeps the separator: in /opt/tavo/tavo the last one is at index 9, so 10 characters
  // stay, /opt/tavo/. Without a separator npos + 1 wraps to 0 and the result is empty.
  return whole.substr(0, whole.find_last_of("/\\") + 1);
}

struct PathCase {
  std::string programPath;
  std::string result;
};

// GoogleTest finds this overload through the namespace of its argument. A:TAVO.EXE is printed as
// A_3ATAVO_2EEXE.
void PrintTo(const PathCase& c, std::ostream* os) { *os << caseLabel(c.programPath); }

class ProgramFilePath : public testing::TestWithParam<PathCase> {};

TEST_P(ProgramFilePath, JoinsTheProgramsDirectoryAndTheName) {
  std::string arg0 = GetParam().programPath;
  char* argv[] = {arg0.data(), nullptr};
  EXPECT_EQ(std::string(programFilePath("TAVO.GB1", 1, argv)), GetParam().result);
}

// 60 characters, 68 with TAVO.GB1 behind them, to show that a long folder comes through uncut.
const std::string LONG_FOLDER = "/home/spieler/spiele/rennbahnen/modelle-im-massstab-1-zu-32/";

// Slash, backslash and colon all count as separators, whatever system the test runs on. The last
// one stays: A:TAVO.EXE is cut behind the colon and gives A:TAVO.GB1.
INSTANTIATE_TEST_SUITE_P(ProgramPaths, ProgramFilePath,
                         testing::Values(PathCase{"C:\\SPIELE\\TAVO.EXE", "C:\\SPIELE\\TAVO.GB1"},
                                         PathCase{"A:TAVO.EXE", "A:TAVO.GB1"},
                                         PathCase{"/usr/games/tavo", "/usr/games/TAVO.GB1"},
                                         PathCase{"./tavo", "./TAVO.GB1"},
                                         PathCase{"a\\b/c:d\\e/tavo", "a\\b/c:d\\e/TAVO.GB1"},  // the last of any kind
                                         PathCase{"C:\\", "C:\\TAVO.GB1"}, PathCase{"/", "/TAVO.GB1"},
                                         PathCase{LONG_FOLDER + "tavo", LONG_FOLDER + "TAVO.GB1"}));

TEST(ProgramFilePath, WithoutAFolderTheExecutablesOwnFolderIsUsed) {
  // Started through PATH: argv[0] is a bare name, the file lies beside the executable.
  char name[] = "TAVO.EXE";
  char* argv[] = {name, nullptr};
  std::string folder = executableFolder();
  // An empty folder would shrink the expected value to the bare name, so the test stops here
  // instead.
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(std::string(programFilePath("TAVO.GB1", 1, argv)), folder + "TAVO.GB1");
}

TEST(ProgramFilePath, WithoutAProgramPathTheNameItselfIsUsed) {
  const char* name = "TAVO.GB1";
  char empty[] = "";
  char* emptyArgv[] = {empty, nullptr};
  char* noArgs[] = {nullptr};
  // Both sides are char pointers, so the addresses are compared: the caller's own pointer must
  // come back, not a copy. The four calls cover an empty argv[0], a count of 0, a null argv[0] and
  // a null argv.
  EXPECT_EQ(programFilePath(name, 1, emptyArgv), name);
  EXPECT_EQ(programFilePath(name, 0, noArgs), name);
  EXPECT_EQ(programFilePath(name, 1, noArgs), name);
  EXPECT_EQ(programFilePath(name, 0, nullptr), name);
}

TEST(ProgramFilePath, SecondCallOverwritesTheFirst) {
  char first[] = "C:\\SPIELE\\TAVO.EXE";
  char second[] = "A:TAVO.EXE";
  char* argv1[] = {first, nullptr};
  char* argv2[] = {second, nullptr};
  const char* one = programFilePath("TAVO.GB1", 1, argv1);
  const char* two = programFilePath("X.DAT", 1, argv2);
  // Both results share one buffer, so a caller must copy the first before asking again; here it
  // already reads A:X.DAT.
  EXPECT_EQ(one, two);
  EXPECT_EQ(std::string(one), "A:X.DAT");
}

struct FolderCase {
  std::string path;
  std::string folder;
};

void PrintTo(const FolderCase& c, std::ostream* os) { *os << caseLabel(c.path); }

class ProgramDirectory : public testing::TestWithParam<FolderCase> {};

TEST_P(ProgramDirectory, EverythingUpToTheLastSeparator) {
  std::string path = GetParam().path;
  EXPECT_EQ(std::string(programDirectory(path.c_str())), GetParam().folder);
  EXPECT_EQ(path, GetParam().path);  // the path itself is left as it was
}

// A path without a separator gives an empty folder, and one that ends in a separator, such as
// dir/sub/, comes back whole.
INSTANTIATE_TEST_SUITE_P(Paths, ProgramDirectory,
                         testing::Values(FolderCase{"C:\\SPIELE\\TAVO.EXE", "C:\\SPIELE\\"},
                                         FolderCase{"A:TAVO.EXE", "A:"}, FolderCase{"TAVO.EXE", ""}, FolderCase{"", ""},
                                         FolderCase{"\\", "\\"}, FolderCase{":", ":"},
                                         FolderCase{"dir/sub/", "dir/sub/"}, FolderCase{"x/y", "x/"},
                                         FolderCase{LONG_FOLDER + "TAVO.EXE", LONG_FOLDER}));

TEST(ProgramDirectory, SecondCallOverwritesTheFirst) {
  const char* one = programDirectory("C:\\SPIELE\\TAVO.EXE");
  const char* two = programDirectory("A:TAVO.EXE");
  EXPECT_EQ(one, two);
  EXPECT_EQ(std::string(one), "A:");
}

}  // namespace
