// A file written whole or not at all: the earlier file at the path stays
// until the new one is complete and a name that is taken is never replaced
// when that is asked for (links, devices and permissions:
// replacing_file_links_test.cpp).
#include "support/replacing_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "support/system_compat.h"
#include "temp_folder.h"

namespace {

// Follows a replacement from open through write to commit or abandon and looks at the folder in
// between: the bytes gather under a temporary name beside the target, and the path changes only at
// the commit. One ReplacingFile carries the temporary name and the error from step to step. The
// existence check uses lstat, so a link whose target is gone still counts as present.
bool exists(const std::string& path) {
  struct stat s;
  return lstat(path.c_str(), &s) == 0;
}

TEST(ReplacingFile, TheEarlierFileStaysUntilTheNewOneIsComplete) {
  TempFolder folder("tavo-replace-");
  const std::string path = folder.write("rec.txt", "earlier");
  ReplacingFile file;
  ASSERT_TRUE(replacingFileOpen(file, path.c_str(), false)) << replacingFileReason(file);
  EXPECT_EQ(file.temporary, path + ".partial");
  ASSERT_TRUE(replacingFileWrite(file, std::string("new ")));
  ASSERT_TRUE(replacingFileWrite(file, std::string("lines\n")));
  EXPECT_EQ(readWholeFile(path), "earlier") << "replaced before it was complete";
  // Read by name while the file is still open, so the bytes of both writes must already have been
  // handed to the system.
  EXPECT_EQ(readWholeFile(path + ".partial"), "new lines\n") << "written through at once";
  ASSERT_TRUE(replacingFileCommit(file)) << replacingFileReason(file);
  EXPECT_EQ(readWholeFile(path), "new lines\n");
  EXPECT_FALSE(exists(path + ".partial"));
}

TEST(ReplacingFile, AbandonedLeavesTheEarlierFileAndNoTrace) {
  TempFolder folder("tavo-replace-");
  const std::string path = folder.write("end.png", "earlier");
  ReplacingFile file;
  ASSERT_TRUE(replacingFileOpen(file, path.c_str(), false));
  ASSERT_TRUE(replacingFileWrite(file, std::string("half")));
  replacingFileAbandon(file);
  EXPECT_EQ(readWholeFile(path), "earlier");
  EXPECT_FALSE(exists(path + ".partial"));
}

TEST(ReplacingFile, ATemporaryNameLeftByAKilledRunIsKept) {
  TempFolder folder("tavo-replace-");
  const std::string path = folder.path + "/rec.txt";
  folder.write("rec.txt.partial", "what a killed run left");
  ReplacingFile file;
  ASSERT_TRUE(replacingFileOpen(file, path.c_str(), false));
  // With .partial taken, the next name tried is .partial-2, and the leftover is neither reused nor
  // removed.
  EXPECT_EQ(file.temporary, path + ".partial-2");
  ASSERT_TRUE(replacingFileCommit(file));
  EXPECT_EQ(readWholeFile(path + ".partial"), "what a killed run left");
}

TEST(ReplacingFile, ATakenNameIsNeverReplacedWhenAskedSo) {
  TempFolder folder("tavo-replace-");
  const std::string path = folder.write("tavo-0001.png", "earlier");
  ReplacingFile file;
  EXPECT_FALSE(replacingFileOpen(file, path.c_str(), true));
  EXPECT_EQ(file.error, EEXIST);
  // Taken while the new file was written: the commit fails, nothing is lost.
  const std::string other = folder.path + "/tavo-0002.png";
  // The same object is opened again after its failed open, this time on a free name, so the open
  // succeeds.
  ASSERT_TRUE(replacingFileOpen(file, other.c_str(), true));
  ASSERT_TRUE(replacingFileWrite(file, std::string("new")));
  // Stands for another program that creates the name between open and commit; the check made at
  // the open no longer holds, so the commit has to find the name taken by itself.
  folder.write("tavo-0002.png", "came first");
  EXPECT_FALSE(replacingFileCommit(file));
  EXPECT_EQ(file.error, EEXIST);
  EXPECT_EQ(readWholeFile(other), "came first");
  EXPECT_FALSE(exists(other + ".partial"));
}

TEST(ReplacingFile, APathThatCannotBeWrittenSaysWhy) {
  TempFolder folder("tavo-replace-");
  ReplacingFile file;
  EXPECT_FALSE(replacingFileOpen(file, (folder.path + "/no/such/rec.txt").c_str(), false));
  EXPECT_EQ(file.error, ENOENT);
  // The path is an existing folder. The error must now be EISDIR, not the ENOENT left by the open
  // before.
  EXPECT_FALSE(replacingFileOpen(file, folder.path.c_str(), false));
  EXPECT_EQ(file.error, EISDIR);
}

}  // namespace
