// A file that the program writes whole or not at all. Written to a
// temporary file in the same directory and renamed over the path only when
// it is complete, so that a full disk, a size limit or a crash leaves an
// earlier file at the path as it was. A path that names a device or a FIFO
// is written in place (it cannot be replaced, and a reader may be waiting).
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

struct ReplacingFile {
  std::FILE* file = nullptr;  // open between a successful open and commit or abandon
  std::string path;           // the path asked for
  std::string target;         // the file the result takes the place of (a link's target)
  std::string temporary;      // where it is written meanwhile; empty: in place
  int error = 0;              // errno of the first failure, 0 while none
  bool noReplace = false;     // an existing file at the path is never replaced
  bool complete = false;      // written, on the disk and closed: only the rename is left
};

// Opens path for writing. noReplace: a file that already exists at the path
// is never replaced (commit then fails with EEXIST). False with file.error
// set when nothing can be written there.
bool replacingFileOpen(ReplacingFile& file, const char* path, bool noReplace);

// Appends bytes and hands them to the system, so that they are kept even if
// the process is killed next. False (and file.error) on the first failure;
// nothing is written after one.
bool replacingFileWrite(ReplacingFile& file, const void* bytes, size_t size);
bool replacingFileWrite(ReplacingFile& file, const std::string& text);

// Makes the written file the one at the path: flushed to the disk, closed,
// and renamed over the path. False with file.error when any step fails;
// the temporary file is then removed and an earlier file stays as it was.
bool replacingFileCommit(ReplacingFile& file);

// The first half of the commit: flushed to the disk and closed, but not yet
// at the path, so that the caller can still move the earlier file away
// knowing that the new one is whole. Commit then only renames. False with
// file.error (the temporary file stays until commit or abandon).
bool replacingFileComplete(ReplacingFile& file);

// Closes and removes what was written (nothing happens to the path).
void replacingFileAbandon(ReplacingFile& file);

// Removes the temporary files that runs killed while writing path left
// beside it (NAME.partial, NAME.partial-N). Only for a caller that holds a
// lock proving that no other run writes path now.
void replacingFileRemoveLeftovers(const char* path);

// The rename that puts the whole file over the old one in one step: the C
// library's, which replaces a file on POSIX systems; Windows's runtime
// refuses an existing target, so its platform installs the system's own.
// Returns 0 or an errno; nullptr restores the C library's.
using RenameOver = int (*)(const char* from, const char* to);
void setRenameOver(RenameOver rename);

// "path: reason" for a message, from file.error.
std::string replacingFileReason(const ReplacingFile& file);
