// The program's own path as the system gives it: very long, beyond what
// one system call takes, absent. The database is found beside the
// executable where the path allows it; otherwise the program falls back to
// the current directory and says clearly when it is not there.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "program_run.h"

namespace {

constexpr char PROMPT[] = "Welche Bahn (1-9) ? ";
constexpr char ABORT_LINE[] = "\n* Programm-Abbruch *\n";
constexpr char CLOSING_SEPARATOR[] = "----------------------------------------------------\n";
// A string, not a literal: assigning the literal "/" makes GCC 12 warn
// falsely of overlapping copies (-Wrestrict) in an optimised build.
const std::string ROOT_DIRECTORY = "/";

// A chain of directories of 200-character names below base, made one step
// at a time so that it may grow longer than a path the system takes at
// once; tavo and the database are copied into the deepest one.
struct DeepDirectory {
  std::vector<std::string> steps;  // base, then each name
  std::string fullPath;

  DeepDirectory(const std::string& base, size_t minimumLength) {
    steps.push_back(base);
    fullPath = base;
    int dirFd = open(base.c_str(), O_RDONLY | O_DIRECTORY);
    for (int i = 0; fullPath.size() < minimumLength; ++i) {
      std::string name = std::to_string(i) + std::string(200, 'd');
      mkdirat(dirFd, name.c_str(), 0755);
      int next = openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY);
      close(dirFd);
      dirFd = next;
      steps.push_back(name);
      fullPath += "/" + name;
    }
    copyInto(dirFd, builtExecutable(), "tavo", 0755);
    copyInto(dirFd, shippedDatabase(), "TAVO.GB1", 0644);
    close(dirFd);
  }

  static void copyInto(int dirFd, const std::string& from, const char* name, mode_t mode) {
    std::string bytes = readFile(from);
    int fd = openat(dirFd, name, O_WRONLY | O_CREAT | O_TRUNC, mode);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    close(fd);
  }
};

void expectPromptAndClosing(const ProgramResult& result) {
  ASSERT_FALSE(result.timedOut);
  ASSERT_TRUE(result.exited) << "ended by signal " << result.signal << "\n" << result.err;
  EXPECT_EQ(result.status, 0) << result.out;
  EXPECT_NE(result.out.find(PROMPT), std::string::npos) << result.out;
  EXPECT_TRUE(endsWith(result.out, CLOSING_SEPARATOR));
}

TEST(ProgramPath, DirectoryOfThreeThousandCharactersFindsTheDatabase) {
  ProgramDirectory base(false);
  DeepDirectory deep(base.path, 3000);
  ASSERT_LT(deep.fullPath.size(), 4000u);
  ProgramRun run;
  run.executable = deep.fullPath + "/tavo";
  run.argv = {run.executable};
  run.input = StandardInput::Closed;
  run.workingDirectory = ROOT_DIRECTORY;
  expectPromptAndClosing(runTavo(run));
}

// The database's path would not fit a path the system opens: the program
// falls back to the bare name in the current directory.
TEST(ProgramPath, DirectoryBeyondTheSystemsPathLimitFallsBackToTheCurrentDirectory) {
  ProgramDirectory base(false);
  DeepDirectory deep(base.path, 4200);
  ProgramRun run;
  run.argv = {deep.fullPath + "/tavo"};
  run.executableSteps = deep.steps;
  run.input = StandardInput::Closed;

  run.workingDirectory = base.path;  // no database here
  ProgramResult missing = runTavo(run);
  ASSERT_TRUE(missing.exited) << "ended by signal " << missing.signal << "\n" << missing.err;
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.out.find("Fehler bei Programmstelle: Tl - open"), std::string::npos) << missing.out;
  EXPECT_NE(missing.out.find("TAVO.GB1 nicht gefunden."), std::string::npos) << missing.out;
  EXPECT_TRUE(endsWith(missing.out, ABORT_LINE));

  std::filesystem::copy_file(shippedDatabase(), base.databasePath());
  expectPromptAndClosing(runTavo(run));
}

TEST(ProgramPath, NoArgumentsAtAllOpensTheDatabaseInTheCurrentDirectory) {
  ProgramDirectory dir;
  ProgramRun run = dir.run(StandardInput::Closed);
  run.argv.clear();
  run.workingDirectory = dir.path;
  expectPromptAndClosing(runTavo(run));
}

TEST(ProgramPath, ProgramNameOfTenThousandCharactersWithoutDirectory) {
  ProgramDirectory dir;
  ProgramRun run = dir.run(StandardInput::Closed);
  run.argv = {std::string(10000, 't')};  // no separator: the real location is used
  run.workingDirectory = ROOT_DIRECTORY;
  expectPromptAndClosing(runTavo(run));
}

}  // namespace
