// The tavo executable: the front end's options, then the program's run.
#include <cstdio>
#include <string>

#include "flow/front_end_options.h"
#include "flow/program_flow.h"
#include "platform/end_signals.h"
#include "platform/pictures_folder.h"
#include "platform/platform_doors.h"
#include "platform/standard_streams.h"
#include "platform/window_text_console.h"
#include "raster/screen.h"
#include "session/race_records.h"
#include "session/race_results.h"
#include "session/race_session.h"
#include "session/records_view.h"
#include "session/run_timings.h"
#include "support/console.h"
#include "support/program_exit.h"

namespace {

// A picture that cannot be written is reported; the run goes on to its
// report, and its status tells of the failure.
void writeScreenshot() {
  if (!screenWriteScreenshot()) noteExitFailure(EXIT_STATUS_FAILURE);
}

}  // namespace

int main(int argc, char** argv) {
  keepStandardStreamsOpen();
  installPlatformDoors();
  catchEndSignals();
  FrontEndOptions options;
  char error[256];
  if (parseFrontEndOptions(argc, argv, &options, error, sizeof error) != 0) {
    std::fprintf(stderr, "%s\n", error);
    if (options.unknownOption) std::fprintf(stderr, "\n%s", frontEndUsage());
    return EXIT_STATUS_USAGE;
  }
  if (options.help) {
    std::fputs(frontEndUsage(), stdout);
    programExit(0);
  }
  if (options.records) programExit(printRecordsTable());
  if (options.version) {
    std::puts("tavo " TAVO_VERSION);
    programExit(0);
  }
  std::string timingsError;
  if (options.timingsPath != nullptr && !beginRunTimings(options.timingsPath, timingsError)) {
    std::fprintf(stderr, "tavo: %s\n", timingsError.c_str());
    return EXIT_STATUS_USAGE;
  }
  screenUseHeadless(options.headless);
  if (options.screenshotPath != nullptr) {
    screenSetScreenshotPath(options.screenshotPath);
    setBeforeGraphicsClose(writeScreenshot);
  }
  setDatabasePath(options.databasePath);
  if (options.netHost || options.joinHost[0] != '\0') {
    NetPlaySettings net;
    net.host = options.netHost;
    net.joinHost = options.joinHost[0] != '\0' ? options.joinHost : nullptr;
    net.port = options.netPort;
    net.version = TAVO_VERSION;
    net.scripted = options.scriptPath != nullptr;
    setNetPlay(net);
  }
  if (options.edit) setTrackEditing(options.editDigit, options.piecesPath);
  RaceSessionSettings session;
  session.headless = options.headless;
  session.scriptPath = options.scriptPath;
  session.recordPath = options.recordPath;
  session.replayPath = options.replayPath;
  session.framesPerSecond = options.framesPerSecond;
  // Before the session: its recording says so, and a played script may set it.
  setRaceMeeting(options.meeting);
  std::string sessionError;
  if (!beginRaceSession(session, sessionError)) {
    std::fprintf(stderr, "tavo: %s\n", sessionError.c_str());
    return EXIT_STATUS_USAGE;
  }
  setRaceRecordsKept(keepsRecords(options));
  // Without a terminal (a desktop launcher leaves standard input at
  // /dev/null) the whole run happens in the window, unless its options
  // bring their own streams.
  const bool fromTheDesktop = !bringsOwnStreams(options) && startedWithoutTerminal() && displayPresent();
  // A launcher's working directory is nobody's choice: F12's pictures go
  // into the user's pictures folder instead.
  if (fromTheDesktop) setPictureFolder(picturesFolder());
  if (options.window || fromTheDesktop) {
    std::string windowError;
    if (!beginWindowTextConsole(windowError) && options.window) {
      std::fprintf(stderr, "tavo: cannot open the window: %s\n", windowError.c_str());
      return EXIT_STATUS_FAILURE;
    }
  }
  programExit(runProgram(options.argc, options.argv));
}
