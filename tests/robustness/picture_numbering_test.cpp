// Pictures saved with F12 get the first free number and never replace a
// file that is there (a link in its place: picture_link_test.cpp).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "plan/display_setup.h"
#include "raster/screen.h"
#include "temp_folder.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string, just as an empty file does, so a comparison
// with "" cannot tell the two apart.
std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The temporary stream closes at the end of the statement, so the bytes are written out before the
// next picture is saved.
void put(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

class NumberedPicture : public testing::Test {
 protected:
  TempFolder folder{"tavo-pictures-"};
  fs::path dir;

  void SetUp() override {
    dir = folder.path;
    screenUseHeadless(true);
    setupGraphics('v');
  }

  std::string save() {
    std::string error;
    std::string path = screenSaveNumberedPicture(dir.string().c_str(), error);
    // A path and an error message exclude each other: exactly one of the two must be empty.
    EXPECT_EQ(path.empty(), !error.empty()) << error;
    return path;
  }
};

TEST_F(NumberedPicture, SkipsEveryNameThatIsTakenAndReplacesNothing) {
  put(dir / "tavo-0001.png", "first picture");
  put(dir / "tavo-0003.png", "third picture");

  // With 1 and 3 taken, the first save fills the gap at 2; the second finds 1 to 3 taken and gets
  // 4.
  EXPECT_EQ(save(), (dir / "tavo-0002.png").generic_string());
  EXPECT_EQ(save(), (dir / "tavo-0004.png").generic_string());

  EXPECT_EQ(contents(dir / "tavo-0001.png"), "first picture");
  EXPECT_EQ(contents(dir / "tavo-0003.png"), "third picture");
  EXPECT_EQ(contents(dir / "tavo-0004.png").substr(0, 8), "\x89PNG\r\n\x1a\n");
}

TEST_F(NumberedPicture, AllNumbersTakenGivesAMessageAndKeepsThemAll) {
  // Empty files are enough, as a name counts as taken whatever its file holds.
  for (int n = 1; n <= 9999; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "tavo-%04d.png", n);
    put(dir / name, "");
  }
  std::string error;
  EXPECT_EQ(screenSaveNumberedPicture(dir.string().c_str(), error), "");
  EXPECT_FALSE(error.empty());
  // Still zero bytes long: the last number was not reused for the picture.
  EXPECT_EQ(fs::file_size(dir / "tavo-9999.png"), 0u);
}

}  // namespace
