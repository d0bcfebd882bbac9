// tavo-icon's icon file for the Windows programs: a directory of PNG
// pictures, each the same bytes tavo-icon writes as a PNG file of that size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_run.h"
#include "temp_folder.h"

namespace {

const std::string ICON_TOOL = TAVO_BINARY_DIR "/tools/tavo-icon";
const std::string DATABASE = TAVO_SOURCE_DIR "/data/TAVO.GB1";

ProgramResult drawIcon(const std::string& sizes, const std::string& out) {
  ProgramRun run = programRun(ICON_TOOL, {DATABASE, "9", sizes, out});
  run.input = StandardInput::DevNull;
  return runTavo(run);
}

uint32_t little(const std::string& bytes, size_t at, int count) {
  uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

TEST(IconFile, HoldsThePngPictureOfEachSizeInItsDirectory) {
  TempFolder folder("tavo-icon-");
  const std::vector<int> sizes = {16, 48, 256};
  ASSERT_EQ(drawIcon("16,48,256", folder.path + "/tavo.ico").status, 0);
  const std::string icon = readWholeFile(folder.path + "/tavo.ico");
  ASSERT_GE(icon.size(), 6u + 16 * sizes.size());
  EXPECT_EQ(little(icon, 0, 2), 0u);
  EXPECT_EQ(little(icon, 2, 2), 1u) << "an icon, not a cursor";
  ASSERT_EQ(little(icon, 4, 2), sizes.size());
  size_t next = 6 + 16 * sizes.size();  // the pictures follow the directory, in its order
  for (size_t i = 0; i < sizes.size(); ++i) {
    SCOPED_TRACE(sizes[i]);
    const size_t entry = 6 + 16 * i;
    // 256 does not fit the byte: it is written 0.
    EXPECT_EQ(little(icon, entry, 1), static_cast<uint32_t>(sizes[i] % 256));
    EXPECT_EQ(little(icon, entry + 1, 1), static_cast<uint32_t>(sizes[i] % 256));
    EXPECT_EQ(little(icon, entry + 4, 2), 1u) << "planes";
    const uint32_t length = little(icon, entry + 8, 4);
    const uint32_t offset = little(icon, entry + 12, 4);
    EXPECT_EQ(offset, next);
    ASSERT_LE(size_t{offset} + length, icon.size());
    const std::string png = folder.path + "/" + std::to_string(sizes[i]) + ".png";
    ASSERT_EQ(drawIcon(std::to_string(sizes[i]), png).status, 0);
    EXPECT_EQ(icon.substr(offset, length), readWholeFile(png));
    next = size_t{offset} + length;
  }
  EXPECT_EQ(next, icon.size()) << "nothing after the last picture";
}

TEST(IconFile, RefusesSizesItCannotHold) {
  TempFolder folder("tavo-icon-");
  const struct {
    const char* sizes;
    const char* out;
  } refused[] = {
      {"16,300", "x.ico"},  // over an icon file's largest
      {"8", "x.ico"},       // under the smallest
      {"16,", "x.ico"},     // a list that ends in nothing
      {"16;32", "x.ico"},   // not a list
      {"16,32", "x.png"},   // a PNG file holds one picture
      {"2000", "x.png"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(std::string(c.sizes) + " " + c.out);
    const ProgramResult result = drawIcon(c.sizes, folder.path + "/" + c.out);
    EXPECT_EQ(result.status, 2) << result.err;
    EXPECT_NE(result.err.find("SIZE must be"), std::string::npos) << result.err;
  }
}

}  // namespace
