// A save that fails on a full disk (a file-size limit, which only POSIX
// systems set) leaves the user's database as it was.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <string>

#include "builder/track_draft.h"
#include "builder/track_save.h"
#include "edit_cases.h"
#include "test_files.h"

namespace {

TEST(TrackSave, AFailedSaveLeavesTheFileAsItWas) {
  const std::string path = testing::TempDir() + "full-disk.gb1";
  writeFile(path, "@Tr1\r\neins\r\n");
  // A file-size limit fails the writes as a full disk would, also for root.
  rlimit before{};
  getrlimit(RLIMIT_FSIZE, &before);
  void (*handler)(int) = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = before;
  small.rlim_cur = 16;
  setrlimit(RLIMIT_FSIZE, &small);
  std::string error;
  const bool saved = saveDraft(path.c_str(), smallDraft(), '1', error);
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, handler);
  EXPECT_FALSE(saved);
  EXPECT_NE(error.find("full-disk.gb1"), std::string::npos) << error;
  EXPECT_EQ(readFile(path), "@Tr1\r\neins\r\n");
  std::string notAFolder = path + "/mine.gb1";
  EXPECT_FALSE(saveDraft(notAFolder.c_str(), smallDraft(), '1', error));
}

}  // namespace
