// A symbolic link left where the next picture's name is (pointing nowhere
// yet) counts as a taken name: no picture is written through it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "plan/display_setup.h"
#include "raster/screen.h"
#include "temp_folder.h"

namespace {

TEST(NumberedPicture, ALinkInThePlaceOfANameIsNotWrittenThrough) {
  TempFolder folder("tavo-pictures-");
  const std::filesystem::path dir = folder.path;
  std::filesystem::create_symlink(dir / "victim", dir / "tavo-0001.png");
  screenUseHeadless(true);
  setupGraphics('v');
  std::string error;
  EXPECT_EQ(screenSaveNumberedPicture(folder.path.c_str(), error), (dir / "tavo-0002.png").string()) << error;
  EXPECT_FALSE(std::filesystem::exists(dir / "victim")) << "a picture was written through the link";
}

}  // namespace
