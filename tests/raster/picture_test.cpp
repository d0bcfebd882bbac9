// PNG pictures of the framebuffer.
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "graphics_fixture.h"
#include "raster/png_stored.h"
#include "raster/screen.h"

namespace {

namespace fs = std::filesystem;

// Saves the framebuffer as PNG files and reads them back with libpng, so that the pictures are
// judged by an independent decoder. The Pictures tests draw, save through the screen functions and
// compare the decoded indices with the screen, or provoke a failure and look for a reason. The
// StoredPng tests bypass the screen and feed generated indices and palettes straight to the
// uncompressed encoder. Both groups rely on readPng, which unpacks to one index per byte, the same
// layout that screenPixels returns.
struct PngImage {
  int width = 0;
  int height = 0;
  int paletteSize = 0;
  std::vector<png_color> palette;
  std::vector<uint8_t> indices;
};

// Reads a palette PNG back with libpng, one index per byte.
bool readPng(const std::string& path, PngImage& image) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports a fatal error by jumping back here, where setjmp then returns non-zero; this
  // branch releases the reader and the file.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_read_info(png, info);
  // A picture of another colour type takes the same way out as a libpng error, so the clean-up
  // stands in one place.
  if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE) longjmp(png_jmpbuf(png), 1);
  // Files with few colours pack several pixels into a byte, eight of them at two colours. Packing
  // mode makes libpng spread them to one per byte, and it must be requested before
  // png_read_update_info for the row layout to follow.
  png_set_packing(png);
  png_read_update_info(png, info);
  image.width = static_cast<int>(png_get_image_width(png, info));
  image.height = static_cast<int>(png_get_image_height(png, info));
  png_colorp palette = nullptr;
  png_get_PLTE(png, info, &palette, &image.paletteSize);
  // The palette pointer refers to memory that libpng owns and frees with the info structure, so
  // the entries are copied out first.
  image.palette.assign(palette, palette + image.paletteSize);
  image.indices.resize(static_cast<size_t>(image.width) * image.height);
  std::vector<png_bytep> rows(static_cast<size_t>(image.height));
  // The row pointers lead into image.indices, so libpng decodes straight into it; resizing the
  // vector after this point would leave them dangling.
  for (int y = 0; y < image.height; ++y) rows[y] = &image.indices[static_cast<size_t>(y) * image.width];
  png_read_image(png, rows.data());
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  return true;
}

// Gives each test an open VGA screen and an empty directory of its own.
class Pictures : public HeadlessVga {
 protected:
  void SetUp() override {
    HeadlessVga::SetUp();
    dir = fs::path(TAVO_BINARY_DIR) / "picture_test" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Pictures left by an earlier run would occupy numbers and change the names that the
    // numbered-picture test expects.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void drawSomething() {
    setcolor(14);
    line(0, 0, 639, 479);
    setfillstyle(FILL_SOLID, 2);
    bar(10, 400, 20, 479);
  }
  fs::path dir;
};

TEST_F(Pictures, PalettePngHoldsTheIndicesAndTheEgaColours) {
  drawSomething();
  std::string error;
  const std::string path = (dir / "vga.png").string();
  ASSERT_TRUE(screenSavePicture(path.c_str(), PictureShape::Pixels, error)) << error;
  PngImage image;
  ASSERT_TRUE(readPng(path, image));
  EXPECT_EQ(image.width, 640);
  EXPECT_EQ(image.height, 480);
  EXPECT_EQ(image.paletteSize, 16);
  // In the Pixels shape one picture pixel stands for one screen pixel, so the two vectors match
  // byte for byte, in size as well.
  EXPECT_EQ(image.indices, screenPixels());
  EXPECT_EQ(image.palette[14].red, 0xFF);
  EXPECT_EQ(image.palette[14].green, 0xFF);
  EXPECT_EQ(image.palette[14].blue, 0x55);
  EXPECT_EQ(image.palette[6].green, 0x55);  // brown, not dark yellow
}

TEST_F(Pictures, FourByThreePicturesRepeatRowsOfTheTwoColourModes) {
  struct Case {
    const char* name;
    int driver, mode;
    int width, height;  // of the screen; the picture is width x width * 3 / 4
  } cases[] = {{"CGA", DRIVER_CGA, MODE_CGA_640x200, 640, 200},
               {"Hercules", DRIVER_HERCULES, MODE_HERCULES_720x348, 720, 348}};
  // Nine bits count to 511, while eight would stop at 255.
  constexpr int BITS = 9;  // enough for the 348 rows
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // SetUp has opened the VGA screen, which must give way to the mode of this case.
    closegraph();
    openHeadless(c.driver, c.mode);
    // Each screen row carries its own number in binary in its first pixels,
    // so that each picture row tells which screen row it repeats.
    setcolor(1);
    // A line from a point to itself sets one pixel. Row 5, binary 101, lights columns 0 and 2.
    for (int y = 0; y < c.height; ++y)
      for (int bit = 0; bit < BITS; ++bit)
        if ((y >> bit) & 1) line(bit, y, bit, y);
    std::string error;
    const std::string path = (dir / (std::string(c.name) + ".png")).string();
    ASSERT_TRUE(screenSavePicture(path.c_str(), PictureShape::FourByThree, error)) << error;
    PngImage image;
    ASSERT_TRUE(readPng(path, image));
    ASSERT_EQ(image.width, c.width);
    // 640 columns give 480 picture rows, and 720 give 540.
    ASSERT_EQ(image.height, c.width * 3 / 4);
    EXPECT_EQ(image.paletteSize, 2);
    EXPECT_EQ(image.palette[0].red, 0);
    EXPECT_EQ(image.palette[1].red, 0xFF);
    // Every screen row, in order, each as often as the others or once more.
    std::vector<int> repeats(static_cast<size_t>(c.height), 0);
    int last = 0;
    for (int y = 0; y < image.height; ++y) {
      int row = 0;
      for (int bit = 0; bit < BITS; ++bit) row |= image.indices[static_cast<size_t>(y) * image.width + bit] << bit;
      // Nine bits can decode to a number beyond the last screen row, so this must stop the test
      // before the number indexes repeats.
      ASSERT_LT(row, c.height) << "picture row " << y;
      ASSERT_GE(row, last) << "picture row " << y << " goes back";
      ASSERT_LE(row, last + 1) << "picture row " << y << " skips a screen row";
      ++repeats[static_cast<size_t>(row)];
      last = row;
    }
    EXPECT_EQ(last, c.height - 1);
    // 480 / 200 is 2, so CGA rows appear two or three times; 540 / 348 is 1, so Hercules rows
    // appear once or twice. As the quotient is at least 1, a screen row that was left out fails
    // too, even row 0, which the order checks alone would let pass.
    const int fewest = image.height / c.height;
    for (int row = 0; row < c.height; ++row) {
      EXPECT_GE(repeats[static_cast<size_t>(row)], fewest) << "screen row " << row;
      EXPECT_LE(repeats[static_cast<size_t>(row)], fewest + 1) << "screen row " << row;
    }
  }
}

TEST_F(Pictures, MissingDirectoryIsAnErrorWithAReason) {
  std::string error;
  const std::string path = (dir / "no-such-dir" / "x.png").string();
  EXPECT_FALSE(screenSavePicture(path.c_str(), PictureShape::Pixels, error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(fs::exists(path));
  screenSetScreenshotPath(path.c_str());
  // Capturing has to start before the call, because the screenshot function returns only success
  // or failure and names the path on stderr.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(screenWriteScreenshot());
  EXPECT_NE(testing::internal::GetCapturedStderr().find(path), std::string::npos);
  screenSetScreenshotPath(nullptr);
  EXPECT_TRUE(screenWriteScreenshot());  // nothing asked, nothing to fail
}

TEST_F(Pictures, ScreenshotPathGetsTheCurrentScreen) {
  drawSomething();
  const std::string path = (dir / "shot.png").string();
  screenSetScreenshotPath(path.c_str());
  EXPECT_TRUE(screenWriteScreenshot());
  screenSetScreenshotPath(nullptr);
  PngImage image;
  ASSERT_TRUE(readPng(path, image));
  EXPECT_EQ(image.indices, screenPixels());
}

TEST_F(Pictures, NumberedPicturesTakeTheFirstFreeNumberAndNeverOverwrite) {
  drawSomething();
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // first picture looks for a free number.
  std::ofstream(dir / "tavo-0002.png") << "keep me";
  std::string error;
  EXPECT_EQ(screenSaveNumberedPicture(dir.c_str(), error), (dir / "tavo-0001.png").string()) << error;
  // Number 1 was taken by the call above and 2 by the text file, which leaves 3.
  EXPECT_EQ(screenSaveNumberedPicture(dir.c_str(), error), (dir / "tavo-0003.png").string()) << error;
  std::ifstream kept(dir / "tavo-0002.png");
  std::string text;
  std::getline(kept, text);
  EXPECT_EQ(text, "keep me");
  PngImage image;
  ASSERT_TRUE(readPng((dir / "tavo-0003.png").string(), image));
  EXPECT_EQ(image.height, 480);
}

TEST_F(Pictures, NumberedPictureInAMissingDirectoryFailsCleanly) {
  std::string error;
  // An empty name is how this function reports failure.
  EXPECT_EQ(screenSaveNumberedPicture((dir / "gone").c_str(), error), "");
  EXPECT_FALSE(error.empty());
}

TEST_F(Pictures, ADirectoryThatIsAFileIsAnError) {
  // The path exists but is a regular file, so nothing can be created below it.
  std::ofstream(dir / "plain") << "not a directory";
  std::string error;
  EXPECT_FALSE(screenSavePicture((dir / "plain" / "x.png").c_str(), PictureShape::Pixels, error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(screenSaveNumberedPicture((dir / "plain").c_str(), error), "");
  EXPECT_FALSE(error.empty());
}

}  // namespace

namespace {

// The page's pictures come from the uncompressed encoder (no libpng there):
// libpng must read back exactly the indices and the palette, for every bit
// depth, for rows that end inside a byte, and for data of several blocks.
TEST(StoredPng, LibpngReadsBackTheSameIndicesAndPalette) {
  struct Case {
    int width, height, colours;
  };
  // Seven pixels at 1 bit, 13 at 2 bits (26 bits) and 9 at 4 bits (36 bits) all end inside a byte.
  // 300 x 400 at 8 bits is 120,000 bytes, more than the 65,535 that one stored deflate block can
  // carry.
  const Case cases[] = {{1, 1, 2}, {7, 3, 2}, {13, 5, 4}, {9, 4, 16}, {640, 480, 16}, {300, 400, 256}, {720, 348, 2}};
  const fs::path dir = fs::path(TAVO_BINARY_DIR) / "picture_test" / "stored";
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const Case& c : cases) {
    std::vector<uint8_t> indices(static_cast<size_t>(c.width) * c.height);
    uint32_t seed = 12345u + static_cast<uint32_t>(c.width);
    for (uint8_t& index : indices) {
      seed = seed * 1103515245u + 12345u;
      // The low bits of such a generator repeat after short periods, so the index comes from the
      // upper half; the remainder keeps it inside the palette.
      index = static_cast<uint8_t>((seed >> 16) % static_cast<uint32_t>(c.colours));
    }
    std::vector<Rgb> palette(static_cast<size_t>(c.colours));
    // Red, green and blue follow different formulas so that swapped channels show: entry 1 is 7,
    // 254, 4. The casts wrap at 256, so entry 40 has red 280 - 256 = 24.
    for (int i = 0; i < c.colours; ++i)
      palette[i] = {static_cast<uint8_t>(i * 7), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 3 + 1)};
    const std::string path = (dir / (std::to_string(c.width) + "x" + std::to_string(c.colours) + ".png")).string();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::string error;
    const bool written =
        writeStoredPalettePng(file, indices.data(), c.width, c.height, palette.data(), c.colours, error);
    // The caller owns the file. Closing it here flushes the buffered bytes before readPng opens
    // the path, and happens even when writing failed.
    std::fclose(file);
    ASSERT_TRUE(written) << error;
    PngImage image;
    ASSERT_TRUE(readPng(path, image)) << path;
    EXPECT_EQ(image.width, c.width);
    EXPECT_EQ(image.height, c.height);
    ASSERT_EQ(image.paletteSize, c.colours);
    EXPECT_EQ(image.indices, indices) << path;
    for (int i = 0; i < c.colours; ++i) {
      EXPECT_EQ(image.palette[i].red, palette[i].r);
      EXPECT_EQ(image.palette[i].green, palette[i].g);
      EXPECT_EQ(image.palette[i].blue, palette[i].b);
    }
  }
}

// Each call has just one bad argument, in turn a width of 0, a palette of 0 colours and null
// indices, so each refusal has a single cause.
TEST(StoredPng, NothingToEncodeIsRefused) {
  std::vector<uint8_t> out;
  std::string error;
  const uint8_t index = 0;
  const Rgb black{0, 0, 0};
  EXPECT_FALSE(encodeStoredPalettePng(&index, 0, 1, &black, 1, out, error));
  EXPECT_FALSE(encodeStoredPalettePng(&index, 1, 1, &black, 0, out, error));
  EXPECT_FALSE(encodeStoredPalettePng(nullptr, 1, 1, &black, 1, out, error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
