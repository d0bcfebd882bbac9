// The path of a file in the program's own directory, so that the database is
// found beside the executable wherever the program is started from.
#pragma once

// The directory part of path, separator included ('\', ':' or '/'), or "".
const char* programDirectory(const char* path);

// The path of fileName in the directory of argv[0]; when argv[0] names no
// directory (started through PATH) the executable's real location is used;
// with no argv[0] at all, fileName itself. The result lives until the next call.
const char* programFilePath(const char* fileName, int argc, char** argv);

// Where the program's shipped file fileName lies: beside the executable (a
// build, or a copy of the program with its database), else where an
// install puts it, share/tavo under the executable's directory's parent
// (PREFIX/bin/tavo reads PREFIX/share/tavo/fileName). When neither file is
// there: the installed path if its folder exists (an install that lost its
// file), otherwise the one beside the executable, so that the error report
// names the place where the file was expected. The result lives until the
// next call.
const char* shippedFilePath(const char* fileName, int argc, char** argv);
