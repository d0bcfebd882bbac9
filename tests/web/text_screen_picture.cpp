// Not a test: draws a text (UTF-8, as the native program prints it) on the
// text screen and writes the screen as a palette PNG, the picture the
// page's canvas must show after the same text (tests/web/web_test.js).
// With LINES_BACK, as the run's last wait shows it: with the note below the
// last text, the view scrolled back that many lines (as far as there are);
// how far it is scrolled back goes to standard output.
//   text_screen_picture TEXT_FILE PNG_FILE [LINES_BACK]
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/last_text_wait.h"
#include "raster/graphics_state.h"
#include "raster/palette.h"
#include "raster/png_picture.h"
#include "raster/text_screen.h"
#include "support/cp437.h"
#include "support/utf8.h"

namespace {

// Back to the code page 437 bytes the program wrote; control codes stay.
std::string cp437Of(const std::string& utf8) {
  std::string bytes;
  Utf8Decoder decoder;
  for (const char c : utf8) {
    const int32_t cp = utf8Feed(&decoder, static_cast<unsigned char>(c));
    if (cp < 0) continue;
    const int byte = cp < 0x20 ? static_cast<int>(cp) : unicodeToCp437(static_cast<uint32_t>(cp));
    if (byte >= 0) bytes.push_back(static_cast<char>(byte));
  }
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fputs("usage: text_screen_picture TEXT_FILE PNG_FILE [LINES_BACK]\n", stderr);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string bytes = cp437Of(text);
  textScreenWrite(bytes.data(), bytes.size());
  if (argc == 4) {
    textScreenSetNote(LAST_TEXT_NOTE);
    textScreenScroll(std::atoi(argv[3]));
    std::printf("%d\n", textScreenLinesBack());
  }
  Framebuffer fb;
  textScreenRender(fb);
  Rgb palette[16];
  for (int i = 0; i < 16; ++i) palette[i] = paletteColour(DRIVER_VGA, i);
  std::FILE* out = std::fopen(argv[2], "wb");
  if (out == nullptr) {
    std::perror(argv[2]);
    return 1;
  }
  std::string error;
  const bool written = writePalettePng(out, fb.pixels.data(), fb.width, fb.height, palette, 16, error);
  if (std::fclose(out) != 0 || !written) {
    std::fprintf(stderr, "text_screen_picture: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
