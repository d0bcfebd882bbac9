/*
 * Checks that a single program argument yields its first character, with no change of case and no
 * test for known letters, while other argument counts yield 0.
 */
#include <gtest/gtest.h>

#include "plan/display_setup.h"

namespace {

TEST(AdapterLetter, OnlyArgumentGivesItsFirstCharacter) {
  struct Case {
    int argc;
    // Four slots hold the longest row, three arguments and the closing null.
    const char* argv[4];
    char expected;
  };
  const Case cases[] = {
      {2, {"tavo", "c", nullptr}, 'c'},    {2, {"tavo", "H", nullptr}, 'H'},
      {2, {"tavo", "v", nullptr}, 'v'},    {2, {"tavo", "hercules", nullptr}, 'h'},
      {2, {"tavo", "x", nullptr}, 'x'},    {2, {"tavo", "", nullptr}, 0},
      {1, {"tavo", nullptr}, 0},           {3, {"tavo", "c", "v", nullptr}, 0},
      {3, {"tavo", "v", "x", nullptr}, 0}, {0, {nullptr}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(adapterLetterFromArgs(c.argc, c.argv), c.expected) << "argc " << c.argc;
}

}  // namespace
