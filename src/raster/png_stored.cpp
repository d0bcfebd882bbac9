/*
 * Builds a complete palette PNG in memory without a compressor, and optionally writes it to a
 * file. The indices are packed into scanlines, the scanlines are cut into stored deflate blocks
 * inside a zlib stream, and that stream becomes the IDAT chunk between the header, palette and end
 * chunks. Two checksums are involved: Adler-32 covers the unpacked scanline bytes, while a CRC-32
 * closes each chunk.
 */
#include "raster/png_stored.h"

#include <algorithm>
#include <array>

#include "raster/png_picture.h"

namespace {

// A stored block gives its length in 16 bits, so it can hold no more than this.
constexpr size_t STORED_BLOCK_MAX = 65535;

// Entry n is the result of eight shift-and-XOR steps on the byte n, so that crc32 needs one lookup
// per byte instead of eight steps per byte.
std::array<uint32_t, 256> makeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

const std::array<uint32_t, 256> CRC_TABLE = makeCrcTable();

uint32_t crc32(const uint8_t* data, size_t length) {
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < length; ++i) c = CRC_TABLE[(c ^ data[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// a is 1 plus the sum of the bytes, b the sum of the successive values of a. Reducing both at
// every byte keeps the sums far below 32 bits. A single zero byte gives a = 1 and b = 1, hence
// 0x00010001.
uint32_t adler32(const std::vector<uint8_t>& data) {
  uint32_t a = 1;
  uint32_t b = 0;
  for (uint8_t byte : data) {
    a = (a + byte) % 65521u;
    b = (b + a) % 65521u;
  }
  return (b << 16) | a;
}

void putBigEndian(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

// type must have at least four characters. The length field counts the data alone, but the CRC
// also covers the type, hence the 4 added to its length.
void putChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  putBigEndian(out, static_cast<uint32_t>(data.size()));
  const size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  putBigEndian(out, crc32(&out[typeAt], data.size() + 4));
}

}  // namespace

bool encodeStoredPalettePng(const uint8_t* indices, int width, int height, const Rgb* palette, int colours,
                            std::vector<uint8_t>& out, std::string& error) {
  if (!pngHasPicture(indices, width, height, colours, error)) return false;
  const int bitDepth = pngBitDepth(colours);
  const int perByte = 8 / bitDepth;
  // Rounded up so that a partly filled last byte counts: 5 pixels at 4 bits, two per byte, take (5
  // + 1) / 2 = 3 bytes.
  const size_t rowBytes = (static_cast<size_t>(width) + perByte - 1) / perByte;

  // The scanlines: filter type 0, then the indices packed from the high bit.
  std::vector<uint8_t> raw;
  raw.reserve((rowBytes + 1) * height);
  const uint8_t mask = static_cast<uint8_t>((1u << bitDepth) - 1);
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);
    const uint8_t* row = indices + static_cast<size_t>(y) * width;
    for (size_t b = 0; b < rowBytes; ++b) {
      uint8_t byte = 0;
      for (int k = 0; k < perByte; ++k) {
        const size_t x = b * perByte + k;
        const uint8_t index = x < static_cast<size_t>(width) ? static_cast<uint8_t>(row[x] & mask) : 0;
        // The leftmost pixel takes the highest bits: at 4 bits, indices 3 and 10 shift by 4 and 0
        // and give 0x3A. Positions past the width are filled with 0.
        byte = static_cast<uint8_t>(byte | index << (8 - bitDepth * (k + 1)));
      }
      raw.push_back(byte);
    }
  }

  // zlib around deflate's stored blocks: header, blocks, Adler-32.
  std::vector<uint8_t> zlib = {0x78, 0x01};
  size_t at = 0;
  do {
    // For 640 x 350 at 4 bits, raw holds 321 * 350 = 112350 bytes: one block of 65535, then a last
    // one of 46815.
    const size_t length = std::min(STORED_BLOCK_MAX, raw.size() - at);
    const bool last = at + length == raw.size();
    // Bit 0 marks the final block and the two type bits are 0 for stored. The rest of the byte is
    // padding, because a stored block's length starts on a byte boundary.
    zlib.push_back(last ? 1 : 0);
    zlib.push_back(static_cast<uint8_t>(length & 0xFF));
    zlib.push_back(static_cast<uint8_t>(length >> 8));
    // The length's complement follows it, low byte first like the length itself; a decoder checks
    // one against the other.
    zlib.push_back(static_cast<uint8_t>(~length & 0xFF));
    zlib.push_back(static_cast<uint8_t>((~length >> 8) & 0xFF));
    zlib.insert(zlib.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                raw.begin() + static_cast<std::ptrdiff_t>(at + length));
    at += length;
  } while (at < raw.size());
  putBigEndian(zlib, adler32(raw));

  std::vector<uint8_t> header;
  putBigEndian(header, static_cast<uint32_t>(width));
  putBigEndian(header, static_cast<uint32_t>(height));
  header.push_back(static_cast<uint8_t>(bitDepth));
  header.push_back(3);  // colour type: palette
  header.push_back(0);  // deflate
  header.push_back(0);  // adaptive filtering (every row uses none)
  header.push_back(0);  // no interlace
  std::vector<uint8_t> entries;
  for (int i = 0; i < colours; ++i) {
    entries.push_back(palette[i].r);
    entries.push_back(palette[i].g);
    entries.push_back(palette[i].b);
  }

  out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  putChunk(out, "IHDR", header);
  putChunk(out, "PLTE", entries);
  putChunk(out, "IDAT", zlib);
  putChunk(out, "IEND", {});
  return true;
}

bool writeStoredPalettePng(std::FILE* file, const uint8_t* indices, int width, int height, const Rgb* palette,
                           int colours, std::string& error) {
  std::vector<uint8_t> bytes;
  if (!encodeStoredPalettePng(indices, width, height, palette, colours, bytes, error)) return false;
  // The flush belongs to the test: a failure to write buffered bytes would otherwise go unreported
  // here.
  if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fflush(file) != 0 || std::ferror(file)) {
    error = "write error";
    return false;
  }
  return true;
}
