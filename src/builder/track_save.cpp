#include "builder/track_save.h"

#include <cerrno>
#include <cstring>

#include "support/replacing_file.h"
#include "support/section_lookup.h"
#include "support/whole_file.h"
#include "track/track_section.h"

namespace {

// Where the section whose key line begins at offset at ends: at the next
// line that begins with '@', or the end of the file.
size_t sectionEnd(const std::string& file, size_t at) {
  const size_t next = file.find("\n@", at);
  return next == std::string::npos ? file.size() : next + 1;
}

bool keyLineIs(const std::string& file, size_t at, const char* key) {
  const size_t end = file.find_first_of("\r\n", at);
  std::string line = file.substr(at + 1, (end == std::string::npos ? file.size() : end) - at - 1);
  normaliseKey(line.data());
  return std::strcmp(line.c_str(), key) == 0;
}

}  // namespace

std::string databaseWithDraft(const std::string& file, const TrackDraft& draft, char digit) {
  char key[TRACK_KEY_SIZE];
  trackSectionKey(digit, key);
  const std::string section = sectionFileText(draft, digit);
  for (size_t at = file.rfind('@', 0) == 0 ? 0 : file.find("\n@"); at != std::string::npos;
       at = file.find("\n@", at + 1)) {
    if (file[at] == '\n') ++at;
    if (keyLineIs(file, at, key)) return file.substr(0, at) + section + file.substr(sectionEnd(file, at));
  }
  // A last line without its line end would join the new section's key line.
  std::string before = file;
  if (!before.empty() && before.back() != '\n') before += "\r\n";
  return before + section;
}

bool saveDraft(const char* path, const TrackDraft& draft, char digit, std::string& error) {
  // Read whole and closed before the new file takes its name: Windows
  // replaces no file that is still open.
  std::string file;
  if (!readWholeFile(path, file) && errno != ENOENT) {
    error = std::string(path) + ": " + std::strerror(errno);
    return false;
  }
  ReplacingFile out;
  const std::string bytes = databaseWithDraft(file, draft, digit);
  if (!replacingFileOpen(out, path, false) || !replacingFileWrite(out, bytes) || !replacingFileCommit(out)) {
    error = replacingFileReason(out);
    if (out.file != nullptr) replacingFileAbandon(out);
    return false;
  }
  return true;
}
