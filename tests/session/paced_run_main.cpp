// Not a test: the program run inside a race session, as the front end runs
// it, for measuring what a paced race costs (`/usr/bin/time`) and for trying
// scripts and recordings by hand.
//   session_paced_run [--headless] [--script F | --replay F] [--record F] [--fps N] [--screenshot F]
//                     [--keep-records] [c|h|v]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "flow/program_flow.h"
#include "platform/platform_doors.h"
#include "platform/standard_streams.h"
#include "raster/screen.h"
#include "session/race_records.h"
#include "session/race_session.h"
#include "support/console.h"

namespace {
void writeScreenshot() { screenWriteScreenshot(); }
}  // namespace

int main(int argc, char** argv) {
  keepStandardStreamsOpen();
  installPlatformDoors();
  RaceSessionSettings settings;
  bool keepRecords = false;  // even in a scripted run, which keeps none in the game
  char* rest[8] = {argv[0]};
  int restCount = 1;
  for (int i = 1; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "--headless") == 0) {
      settings.headless = true;
    } else if (std::strcmp(argv[i], "--script") == 0 && hasValue) {
      settings.scriptPath = argv[++i];
    } else if (std::strcmp(argv[i], "--replay") == 0 && hasValue) {
      settings.replayPath = argv[++i];
    } else if (std::strcmp(argv[i], "--record") == 0 && hasValue) {
      settings.recordPath = argv[++i];
    } else if (std::strcmp(argv[i], "--screenshot") == 0 && hasValue) {
      screenSetScreenshotPath(argv[++i]);
      setBeforeGraphicsClose(writeScreenshot);
    } else if (std::strcmp(argv[i], "--keep-records") == 0) {
      keepRecords = true;
    } else if (std::strcmp(argv[i], "--fps") == 0 && hasValue) {
      settings.framesPerSecond = std::atoi(argv[++i]);
    } else if (restCount < 8) {
      rest[restCount++] = argv[i];
    }
  }
  screenUseHeadless(settings.headless);
  std::string error;
  if (!beginRaceSession(settings, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  setRaceRecordsKept(keepRecords);
  programExit(runProgram(restCount, rest));
}
