// The tavo executable: the front end's options, then the program's run.
#include <cstdio>

#include "flow/console.h"
#include "flow/front_end_options.h"
#include "flow/program_flow.h"
#include "platform/screen.h"

namespace {

// A picture that cannot be written is reported; the run goes on to its report.
void writeScreenshot() { screenWriteScreenshot(); }

}  // namespace

int main(int argc, char** argv) {
  keepStandardStreamsOpen();
  FrontEndOptions options;
  char error[256];
  if (parseFrontEndOptions(argc, argv, &options, error, sizeof error) != 0) {
    std::fprintf(stderr, "%s\n", error);
    return 2;
  }
  if (options.help) {
    std::fputs(frontEndUsage(), stdout);
    return 0;
  }
  if (options.version) {
    std::puts("tavo " TAVO_VERSION);
    return 0;
  }
  screenUseHeadless(options.headless);
  if (options.screenshotPath != nullptr) {
    screenSetScreenshotPath(options.screenshotPath);
    setBeforeGraphicsClose(writeScreenshot);
  }
  programExit(runProgram(options.argc, options.argv));
}
