// Key mapping and section lookup over a table built from the input: the
// first NUL-separated piece is the key, every further piece a section text.
// Checked against the rules themselves: a normalised key holds no byte that
// ends a key, normalising again changes nothing, and findSection returns
// the first section whose key line equals the key.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support/section_lookup.h"

namespace {

bool isKeyEnd(char c) { return c == '\0' || c == '\n'; }

size_t keyLength(const char* text) {
  size_t n = 0;
  while (!isKeyEnd(text[n])) ++n;
  return n;
}

const char* expectedSection(const std::vector<char*>& table, const char* key) {
  size_t length = keyLength(key);
  for (char* text : table) {
    if (text == nullptr) break;
    // The first bytes must agree before the key lines are compared, so an
    // empty key ended by NUL finds no empty key line (which begins with LF).
    if (text[0] != key[0]) continue;
    if (keyLength(text) == length && std::memcmp(text, key, length) == 0) return text;
  }
  return nullptr;
}

bool endsKey(unsigned char c) {
  bool german = c == 0x81 || c == 0x84 || c == 0x8E || c == 0x94 || c == 0x99 || c == 0x9A || c == 0xE1;
  return c <= 0x20 || (c >= 0x80 && !german);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> pieces(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      pieces.emplace_back();
    } else {
      pieces.back().push_back(static_cast<char>(data[i]));
    }
  }
  // Each text in a block of its own exact size, so that a read past its NUL
  // is caught.
  std::vector<char*> table;
  for (size_t i = 1; i < pieces.size(); ++i) {
    char* text = static_cast<char*>(std::malloc(pieces[i].size() + 1));
    std::memcpy(text, pieces[i].c_str(), pieces[i].size() + 1);
    table.push_back(text);
  }
  table.push_back(nullptr);

  const std::string& rawKey = pieces[0];
  char* key = static_cast<char*>(std::malloc(rawKey.size() + 1));
  std::memcpy(key, rawKey.c_str(), rawKey.size() + 1);

  if (findSection(table.data(), key) != expectedSection(table, key)) std::abort();

  normaliseKey(key);
  size_t length = std::strlen(key);
  if (length > rawKey.size()) std::abort();
  for (size_t i = 0; i < length; ++i) {
    if (endsKey(static_cast<unsigned char>(key[i]))) std::abort();
  }
  std::string once(key);
  normaliseKey(key);
  if (once != key) std::abort();
  if (findSection(table.data(), key) != expectedSection(table, key)) std::abort();

  // One character at the start of a key of exactly one byte: the mapping
  // must not look before it.
  if (size > 0) {
    char* single = static_cast<char*>(std::malloc(1));
    single[0] = static_cast<char>(data[0]);
    unsigned char mapped = normaliseKeyChar(data[0], single, 0);
    if (mapped != 0 && endsKey(mapped)) std::abort();
    std::free(single);
  }

  std::free(key);
  for (char* text : table) std::free(text);
  return 0;
}
