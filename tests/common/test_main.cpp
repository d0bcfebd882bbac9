// The main of the test executables: the program's own console and window
// behind the doors, as the program's main installs them, then the tests.
#include <gtest/gtest.h>

#include "platform/platform_doors.h"

int main(int argc, char** argv) {
  installPlatformDoors();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
