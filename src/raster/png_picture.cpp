/*
 * Writes an index buffer as a palette PNG through libpng into a stdio file that the caller has
 * opened. The input is checked and the palette and row tables are built before libpng starts; the
 * callbacks then carry its output to the file and its errors back. An error reported by libpng or
 * by a write callback ends in pngError, which stores the message and jumps to the setjmp in
 * writePalettePng, where the libpng structures are released.
 */
#include "raster/png_picture.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstring>
#include <vector>

namespace {

// Where libpng's bytes go, and the system's reason when they could not.
struct PngTarget {
  std::FILE* file;
  int writeErrno;
};

void pngWrite(png_structp png, png_bytep data, png_size_t length) {
  auto* target = static_cast<PngTarget*>(png_get_io_ptr(png));
  if (std::fwrite(data, 1, length, target->file) != length) {
    // A short write need not set errno, so EIO stands in: a nonzero writeErrno is what marks a
    // failure of the file rather than of libpng.
    target->writeErrno = errno != 0 ? errno : EIO;
    png_error(png, "write error");
  }
}

void pngFlush(png_structp png) {
  auto* target = static_cast<PngTarget*>(png_get_io_ptr(png));
  if (std::fflush(target->file) != 0) {
    target->writeErrno = errno != 0 ? errno : EIO;
    png_error(png, "write error");
  }
}

void pngError(png_structp png, png_const_charp message) {
  auto* error = static_cast<std::string*>(png_get_error_ptr(png));
  *error = message;
  // libpng requires that its error handler does not return.
  png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp) {}

}  // namespace

bool writePalettePng(std::FILE* file, const uint8_t* indices, int width, int height, const Rgb* palette, int colours,
                     std::string& error) {
  if (!pngHasPicture(indices, width, height, colours, error)) return false;
  // Everything with a destructor lives outside the part that libpng may
  // leave by longjmp.
  std::vector<png_color> entries(static_cast<size_t>(colours));
  for (int i = 0; i < colours; ++i) entries[i] = {palette[i].r, palette[i].g, palette[i].b};
  std::vector<png_bytep> rows(static_cast<size_t>(height));
  // The rows point into the caller's buffer, which must therefore stay valid until the image is
  // written; the cast only satisfies libpng's row type.
  for (int y = 0; y < height; ++y) rows[y] = const_cast<png_bytep>(indices + static_cast<size_t>(y) * width);
  // volatile: read after libpng may have left by longjmp.
  volatile const int bitDepth = pngBitDepth(colours);

  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, pngError, pngWarning);
  if (png == nullptr) {
    error = "out of memory";
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    error = "out of memory";
    return false;
  }
  PngTarget target = {file, 0};
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    // The system's reason replaces the plain "write error" that pngError stored.
    if (target.writeErrno != 0) error = std::strerror(target.writeErrno);
    return false;
  }
  png_set_write_fn(png, &target, pngWrite, pngFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), bitDepth,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, entries.data(), colours);
  png_write_info(png, info);
  png_set_packing(png);  // one index per byte in, packed bits out
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Bytes may still sit in stdio's buffer, so a full disk can show up only at this flush.
  if (std::fflush(file) != 0 || std::ferror(file)) {
    error = std::strerror(errno != 0 ? errno : EIO);
    return false;
  }
  return true;
}
