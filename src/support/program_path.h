// The path of a file in the program's own directory, so that the database is
// found beside the executable wherever the program is started from.
#pragma once

// The directory part of path, separator included ('\', ':' or '/'), or "".
const char* programDirectory(const char* path);

// The path of fileName in the directory of argv[0]; when argv[0] names no
// directory (started through PATH) the executable's real location is used;
// with no argv[0] at all, fileName itself. The result lives until the next call.
const char* programFilePath(const char* fileName, int argc, char** argv);
