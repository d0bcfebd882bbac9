// Small files the program keeps between runs in the user's data folder:
// where that folder is, and a lock that serialises the programs that change
// a file. (They are written whole with support/replacing_file.h.)
#pragma once

#include <cstddef>
#include <string>

// $XDG_DATA_HOME/tavo when XDG_DATA_HOME is an absolute path, else
// $HOME/.local/share/tavo (HOME, or the password database); "" when
// neither is known.
std::string userDataFolder();
// $HOME, else the password database's; "" when neither is known.
std::string homeFolder();

// Creates path and the folders above it that are missing (new ones 0700).
bool makeFolders(const std::string& path, std::string& error);

// Takes an exclusive lock on the file at path (created when missing, never
// through a symbolic link),
// waiting at most waitMs. Returns a handle for unlockFile, or -1 with the
// reason in error.
int lockFile(const std::string& path, int waitMs, std::string& error);
void unlockFile(int handle);

enum class FileRead { Read, Missing, TooLarge, Failed };
// The whole file, when it is a regular file of at most maxBytes (a
// symbolic link is followed to it).
FileRead readSmallFile(const std::string& path, size_t maxBytes, std::string& bytes, std::string& error);

// Makes support/replacing_file.h put a whole file over the old one with
// the system's own call where the C library cannot (Windows). Called by
// installPlatformDoors.
void installFileReplacing();

// Renames path to path + suffix + "-N" with the first N that is free and
// returns the new path, or "" with the reason in error.
std::string setFileAside(const std::string& path, const char* suffix, std::string& error);
