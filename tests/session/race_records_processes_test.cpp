// The records of runs side by side, and files that are not what they
// seem: runs in processes of their own (fork), a lock behind a symbolic
// link, a disk that fills up (a file-size limit). POSIX calls all, so
// these stay out of the Windows build.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/data_file.h"
#include "records_fixture.h"
#include "session/race_records.h"
#include "temp_folder.h"

namespace {

TEST_F(RecordsFolder, RunsSideBySideLoseNoRecord) {
  constexpr int RUNS = 6;
  std::vector<pid_t> children;
  for (int i = 0; i < RUNS; ++i) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Each run has a record of a track of its own; they all end at once.
      keep({raceOf(false, 10, 150 + i, true, 9, 150)}, static_cast<char>('1' + i));
      _exit(0);
    }
    children.push_back(child);
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const std::vector<TrackRecord> table = stored();
  ASSERT_EQ(table.size(), static_cast<size_t>(RUNS));
  for (int i = 0; i < RUNS; ++i) {
    EXPECT_EQ(table[i].trackDigit, '1' + i);
    EXPECT_EQ(table[i].bestLapMs, (150 + i) * 40);
  }
}

TEST_F(RecordsFolder, ALockHeldForGoodGivesUpAndLeavesTheFile) {
  ASSERT_EQ(keep({raceOf(false, 1, 200, true, 0, 1)}).empty(), false);
  const std::string before = readWholeFile(file);
  std::string error;
  const int held = lockFile(folder + "/records.lock", 0, error);
  ASSERT_GE(held, 0) << error;
  // The real wait once, and the wait the tests may shorten it to.
  struct Case {
    const char* wait;  // TAVO_RECORDS_LOCK_WAIT_MS, nullptr: unset
    double atLeast, below;
  } cases[] = {{nullptr, RECORDS_LOCK_WAIT_MS / 1000.0, 60}, {"100", 0.1, RECORDS_LOCK_WAIT_MS / 1000.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wait != nullptr ? c.wait : "the real wait");
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (c.wait != nullptr)
        setenv("TAVO_RECORDS_LOCK_WAIT_MS", c.wait, 1);
      else
        unsetenv("TAVO_RECORDS_LOCK_WAIT_MS");
      // Another program: the lock is per open file, so the child opens its own.
      const std::string notice = keep({raceOf(false, 1, 100, true, 0, 1)});
      _exit(notice.empty() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "no record announced without the lock";
    EXPECT_GE(waited.count(), c.atLeast);
    EXPECT_LT(waited.count(), c.below);
    EXPECT_EQ(readWholeFile(file), before);
  }
  unlockFile(held);
}

// A link where the lock belongs is not followed: nothing is created
// outside the folder.
TEST_F(RecordsFolder, ALinkInThePlaceOfTheLockIsNotFollowed) {
  std::string error;
  ASSERT_TRUE(makeFolders(folder, error)) << error;
  std::filesystem::create_directory(temp.path + "/elsewhere");
  const std::string outside = temp.path + "/elsewhere/lock";
  std::filesystem::create_symlink(outside, folder + "/records.lock");
  testing::internal::CaptureStderr();
  EXPECT_EQ(keep({raceOf(false, 1, 200, true, 0, 1)}), "");
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(std::filesystem::exists(outside)) << "created through the link";
  EXPECT_NE(err.find(folder + "/records.lock is a symbolic link"), std::string::npos) << err;
  EXPECT_FALSE(std::filesystem::exists(file));
}

// A damaged file on a full disk: the new file cannot be written, and the
// damaged one stays where it was, with the records it holds for the next run.
TEST_F(RecordsFolder, ADamagedFileStaysWhenTheNewOneCannotBeWritten) {
  std::string error;
  ASSERT_TRUE(makeFolders(folder, error)) << error;
  const std::string damaged = "tavo records 1\nTr5 00000007 lane 1 fps 25 lap 9000 race 95000\nTr5 0000garbage\n";
  temp.write("data/tavo/records.txt", damaged);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A file-size limit fails the write as a full disk does.
    signal(SIGXFSZ, SIG_IGN);
    const struct rlimit limit = {16, 16};
    setrlimit(RLIMIT_FSIZE, &limit);
    _exit(keep({raceOf(false, 1, 200, true, 0, 1)}).empty() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a record announced that was not kept";
  EXPECT_EQ(readWholeFile(file), damaged);
  EXPECT_FALSE(std::filesystem::exists(file + ".damaged-1"));
  for (const auto& item : std::filesystem::directory_iterator(folder))
    EXPECT_EQ(item.path().filename().string().find(".partial"), std::string::npos) << item.path();
}

}  // namespace
