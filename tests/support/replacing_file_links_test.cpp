// What only POSIX files have, kept when a file is replaced whole: a link
// keeps pointing where it did, a device is written in place, the file's
// permissions stay. (Windows's runtime has none of them.)
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "support/replacing_file.h"
#include "temp_folder.h"

namespace {

// Replaces files through open, write and commit, then asks the system what became of the things
// around the contents: mode bits, a symbolic link, a character device. The first two tests work in
// a temporary folder, the last on the system's /dev/full.
TEST(ReplacingFile, TheNewFileHasThePermissionsOfTheOneItReplaces) {
  TempFolder folder("tavo-replace-");
  const std::string path = folder.write("rec.txt", "earlier");
  // Under the common umask 022 a file created with 0666 gets 0644, so 0600 afterwards points to
  // the earlier file's mode.
  chmod(path.c_str(), 0600);
  ReplacingFile file;
  ASSERT_TRUE(replacingFileOpen(file, path.c_str(), false)) << replacingFileReason(file);
  ASSERT_TRUE(replacingFileWrite(file, std::string("new")));
  ASSERT_TRUE(replacingFileCommit(file)) << replacingFileReason(file);
  struct stat s;
  ASSERT_EQ(stat(path.c_str(), &s), 0);
  EXPECT_EQ(s.st_mode & 0777, 0600u);
}

TEST(ReplacingFile, ALinkKeepsPointingAtItsTargetWhichGetsTheContents) {
  TempFolder folder("tavo-replace-");
  std::filesystem::create_directory(folder.path + "/real");
  const std::string target = folder.write("real/rec.txt", "earlier");
  const std::string link = folder.path + "/rec.txt";
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  ReplacingFile file;
  ASSERT_TRUE(replacingFileOpen(file, link.c_str(), false));
  ASSERT_TRUE(replacingFileWrite(file, std::string("new")));
  ASSERT_TRUE(replacingFileCommit(file));
  // is_symlink looks at the link itself; had the new file taken the link's place, a regular file
  // would be found here.
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(readWholeFile(target), "new");
}

TEST(ReplacingFile, ADeviceIsWrittenInPlaceAndItsFailureTold) {
  struct stat full;
  if (stat("/dev/full", &full) != 0 || !S_ISCHR(full.st_mode)) GTEST_SKIP() << "no /dev/full here";
  ReplacingFile file;
  ASSERT_TRUE(replacingFileOpen(file, "/dev/full", false));
  EXPECT_TRUE(file.temporary.empty());
  // /dev/full refuses written bytes with ENOSPC, and the failed write must make the later commit
  // fail too.
  EXPECT_FALSE(replacingFileWrite(file, std::string("bytes")));
  EXPECT_EQ(file.error, ENOSPC);
  EXPECT_EQ(replacingFileReason(file), "/dev/full: No space left on device");
  EXPECT_FALSE(replacingFileCommit(file));
  ASSERT_EQ(stat("/dev/full", &full), 0);
  EXPECT_TRUE(S_ISCHR(full.st_mode));
}

}  // namespace
