// The folder F12 saves into from a desktop launch: the user's pictures
// folder as user-dirs.dirs names it, else the home folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/pictures_folder.h"
#include "temp_folder.h"

namespace {

struct FolderCase {
  // Also the test's name through the generator below, so it must be unique and free of spaces and
  // punctuation.
  const char* name;
  const char* dirsFile;  // the text of user-dirs.dirs ("ROOT" stands for the home folder); null: none
  const char* made;      // a folder made below the home folder first, or null
  const char* expected;  // below the home folder; "" is the home folder itself
};

// googletest finds this by the argument's type and prints the name instead of the struct's raw
// bytes.
void PrintTo(const FolderCase& c, std::ostream* out) { *out << c.name; }

class PicturesFolder : public testing::TestWithParam<FolderCase> {};

std::string replaced(std::string text, const std::string& word, const std::string& by) {
  // The search goes on behind the inserted text, so a replacement that contains the word is not
  // replaced again. The word must not be empty, or the loop would find it forever.
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + by.size()))
    text.replace(at, word.size(), by);
  return text;
}

TEST_P(PicturesFolder, IsTheUsersOwnOrTheHomeFolder) {
  const FolderCase& c = GetParam();
  TempFolder home("tavo-pictures-");
  std::filesystem::create_directories(home.path + "/.config");
  // Cases with a refused line still make the folder, so their fall back to home comes from the
  // line and not from a missing folder.
  if (c.made != nullptr) std::filesystem::create_directories(home.path + "/" + c.made);
  if (c.dirsFile != nullptr) home.write(".config/user-dirs.dirs", replaced(c.dirsFile, "ROOT", home.path));
  const char* oldHome = std::getenv("HOME");
  // Copied at once, because setenv below may invalidate the pointer getenv gave; the pointer
  // itself then only tells whether the variable was set.
  const std::string savedHome = oldHome != nullptr ? oldHome : "";
  const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
  const std::string savedConfig = oldConfig != nullptr ? oldConfig : "";
  setenv("HOME", home.path.c_str(), 1);
  // If set, it would take the place of $HOME/.config and lead the lookup away from the file
  // written above.
  unsetenv("XDG_CONFIG_HOME");
  const std::string folder = picturesFolder();
  if (oldHome != nullptr) setenv("HOME", savedHome.c_str(), 1);
  if (oldConfig != nullptr) setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
  // The strings are compared exactly, so the home folder is expected without a trailing slash.
  const std::string expected = std::string(c.expected).empty() ? home.path : home.path + "/" + c.expected;
  EXPECT_EQ(folder, expected);
}

// In EscapedQuote the file holds a backslash before each inner quote, while the folder's name has
// the quotes alone.
INSTANTIATE_TEST_SUITE_P(
    Files, PicturesFolder,
    testing::Values(
        FolderCase{"NoFile", nullptr, nullptr, ""},
        FolderCase{"UnderHome", "# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "Bilder",
                   "Bilder"},
        FolderCase{"Absolute", "XDG_PICTURES_DIR=\"ROOT/elsewhere/pics\"\n", "elsewhere/pics", "elsewhere/pics"},
        FolderCase{"TheLastLineCounts",
                   "XDG_PICTURES_DIR=\"$HOME/Old\"\nXDG_MUSIC_DIR=\"$HOME/Musik\"\nXDG_PICTURES_DIR=\"$HOME/New\"\n",
                   "New", "New"},
        FolderCase{"EscapedQuote", "XDG_PICTURES_DIR=\"$HOME/My \\\"Pics\\\"\"\n", "My \"Pics\"", "My \"Pics\""},
        FolderCase{"MissingFolder", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", nullptr, ""},
        FolderCase{"OtherVariable", "XDG_PICTURES_DIR=\"$XDG_DATA_HOME/Bilder\"\n", "Bilder", ""},
        FolderCase{"Relative", "XDG_PICTURES_DIR=\"Bilder\"\n", "Bilder", ""},
        FolderCase{"NotAssigned", "XDG_PICTURES_DIR_X=\"$HOME/Bilder\"\n", "Bilder", ""}),
    [](const testing::TestParamInfo<FolderCase>& param) { return std::string(param.param.name); });

}  // namespace
