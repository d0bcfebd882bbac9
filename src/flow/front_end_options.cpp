/*
 * Reads the command line into one options structure and answers questions about the result. A
 * single pass matches each argument that begins with '-' against a table, takes its value from
 * behind '=' or from the next argument, and moves the other words together at the front of argv.
 * Combinations that exclude each other are checked after the pass, so the order of the options
 * does not matter. The first error ends the parse with a message and the usage status; 0 means
 * success. The help text is built here too, with its limits taken from the same constants that the
 * parser uses.
 */
#include "flow/front_end_options.h"

#include "platform/frame_pacer.h"
#include "platform/net_transport.h"
#include "support/program_exit.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Says what an option does, not how it is spelled: "-h" and "--help" share one kind.
enum OptionKind {
  FLAG_HEADLESS,
  FLAG_HELP,
  FLAG_VERSION,
  FLAG_NO_RECORDS,
  FLAG_MEETING,
  FLAG_RECORDS,
  PATH_SCRIPT,
  PATH_RECORD,
  PATH_REPLAY,
  PATH_SCREENSHOT,
  PATH_DATABASE,
  FLAG_WINDOW,
  PATH_TIMINGS,
  NUMBER_FPS,
  FLAG_EDIT,
  PATH_PIECES,
  NET_HOST,
  NET_JOIN
};

struct OptionEntry {
  const char* name;
  OptionKind kind;
  // False also for --edit and --host: their value is optional, and they are dealt with before the
  // general checks that use this field.
  bool takesValue;
};

// The order of the entries is free, because a name has to match up to the argument's end or its
// '='. So "--records" is not taken for "--record".
constexpr OptionEntry OPTIONS[] = {
    {"--headless", FLAG_HEADLESS, false},
    {"--help", FLAG_HELP, false},
    {"--version", FLAG_VERSION, false},
    {"--script", PATH_SCRIPT, true},
    {"--record", PATH_RECORD, true},
    {"--replay", PATH_REPLAY, true},
    {"--screenshot", PATH_SCREENSHOT, true},
    {"--fps", NUMBER_FPS, true},
    {"--no-records", FLAG_NO_RECORDS, false},
    {"--database", PATH_DATABASE, true},
    {"--window", FLAG_WINDOW, false},
    {"-h", FLAG_HELP, false},
    {"--timings", PATH_TIMINGS, true},
    {"--meeting", FLAG_MEETING, false},
    {"--records", FLAG_RECORDS, false},
    {"--edit", FLAG_EDIT, false},
    {"--pieces", PATH_PIECES, true},
    {"--host", NET_HOST, false},
    {"--join", NET_JOIN, true},
};

// Takes null, so that the caller can pass a next argument that may not be there. "12" is refused
// because of its second character.
bool isTrackDigit(const char* text) { return text != nullptr && text[0] >= '1' && text[0] <= '9' && text[1] == '\0'; }

// Matches "--name" or "--name=value"; sets *value to what follows '='.
bool matches(const char* arg, const char* name, const char** value) {
  // The character after the name decides: NUL means no value, '=' a value, anything else a
  // different option. "--fps=" yields an empty value, not null, and so does not fall back on the
  // next argument.
  size_t length = std::strlen(name);
  if (std::strncmp(arg, name, length) != 0) return false;
  if (arg[length] == '\0') {
    *value = nullptr;
    return true;
  }
  if (arg[length] == '=') {
    *value = arg + length + 1;
    return true;
  }
  return false;
}

// The number must fill the whole text: "60x" stops strtol at the 'x' and is refused. A number too
// large for long comes back as the largest long and fails the range check.
bool parseFrameRate(const char* text, int* out) {
  if (text == nullptr || *text == '\0') return false;
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  if (*end != '\0' || value < FRAME_RATE_MIN || value > FRAME_RATE_MAX) return false;
  *out = static_cast<int>(value);
  return true;
}

// Stricter than strtol, which would also take leading blanks and a sign.
bool allDigits(const char* text) {
  if (text == nullptr || *text == '\0') return false;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9') return false;
  }
  return true;
}

bool parsePort(const char* text, uint16_t* out) {
  // Five digits are enough for 65535 and keep the value far from overflow: "70000" gets as far as
  // the range check, "000080" is refused here for its length.
  if (!allDigits(text) || std::strlen(text) > 5) return false;
  const long value = std::strtol(text, nullptr, 10);
  if (value < 1 || value > 65535) return false;
  *out = static_cast<uint16_t>(value);
  return true;
}

// HOST or HOST:PORT; the host's name is copied into out.
bool parseJoinAddress(const char* text, char* out, size_t size, uint16_t* port) {
  // "HOST:7000" is split at its last colon, giving length 4 and the port text "7000". Without a
  // colon the whole text is the host and *port keeps the value it had.
  const char* colon = std::strrchr(text, ':');
  const size_t length = colon != nullptr ? static_cast<size_t>(colon - text) : std::strlen(text);
  // Refuses ":7000", which has no host, and a name that would leave no room for the NUL; a name is
  // never cut short.
  if (length == 0 || length >= size) return false;
  if (colon != nullptr && !parsePort(colon + 1, port)) return false;
  std::memcpy(out, text, length);
  out[length] = '\0';
  return true;
}

}  // namespace

// Changes argv: afterwards argv[0] to argv[o->argc - 1] are the program's name and the words that
// are no options. The path fields point into the argument strings, which have to live as long as
// the options are used. When an option is repeated, the last value stands; error is written only
// on failure.
int parseFrontEndOptions(int argc, char** argv, FrontEndOptions* o, char* error, int size) {
  *o = FrontEndOptions{};
  o->argv = argv;
  // The program's name stays in place; argc may be 0, and then nothing is kept.
  o->argc = argc > 0 ? 1 : 0;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (arg[0] != '-') {
      // o->argc never runs ahead of i, so no argument is overwritten before it has been read.
      // "tavo --window v" ends with "v" in argv[1] and a count of 2.
      argv[o->argc++] = argv[i];
      continue;
    }
    const OptionEntry* option = nullptr;
    const char* value = nullptr;
    for (const OptionEntry& candidate : OPTIONS) {
      if (matches(arg, candidate.name, &value)) {
        option = &candidate;
        break;
      }
    }
    if (option == nullptr) {
      // Set beside the usage status so that the caller can tell an unknown option from other
      // errors.
      o->unknownOption = true;
      std::snprintf(error, static_cast<size_t>(size), "tavo: unknown option '%s' (see tavo --help)", arg);
      return EXIT_STATUS_USAGE;
    }
    // --edit takes a track digit, as --edit=N or as the next argument.
    if (option->kind == FLAG_EDIT) {
      // The next argument is used only when it is a single digit from 1 to 9: in "--edit v" the
      // "v" stays behind as an ordinary word. A value given with '=' has no such way out and is
      // refused below if it is wrong.
      if (value == nullptr && isTrackDigit(i + 1 < argc ? argv[i + 1] : nullptr)) value = argv[++i];
      if (value != nullptr && !isTrackDigit(value)) {
        std::snprintf(error, static_cast<size_t>(size), "tavo: --edit takes a track from 1 to 9");
        return EXIT_STATUS_USAGE;
      }
      o->edit = true;
      // NUL records that no track was named.
      o->editDigit = value != nullptr ? value[0] : '\0';
      continue;
    }
    // --host takes a port, as --host=PORT or as the next argument.
    if (option->kind == NET_HOST) {
      // Any run of digits is taken as the port, even one out of range, so "--host 70000" gets the
      // error below instead of leaving the number behind as an ordinary word.
      if (value == nullptr && allDigits(i + 1 < argc ? argv[i + 1] : nullptr)) value = argv[++i];
      if (value != nullptr && !parsePort(value, &o->netPort)) {
        std::snprintf(error, static_cast<size_t>(size), "tavo: --host takes a port from 1 to 65535");
        return EXIT_STATUS_USAGE;
      }
      o->netHost = true;
      continue;
    }
    // "--window=1" ends here.
    if (!option->takesValue && value != nullptr) {
      std::snprintf(error, static_cast<size_t>(size), "tavo: option '%s' takes no value", option->name);
      return EXIT_STATUS_USAGE;
    }
    if (option->takesValue && value == nullptr) {
      if (i + 1 >= argc) {
        std::snprintf(error, static_cast<size_t>(size), "tavo: option '%s' needs a value", option->name);
        return EXIT_STATUS_USAGE;
      }
      // Takes the next argument whatever it looks like, even when it begins with '-'; the
      // increment keeps the loop from reading it again as an option.
      value = argv[++i];
    }
    // From here on value is not null for the kinds that take one, so the cases use it unchecked.
    switch (option->kind) {
      case FLAG_HEADLESS: o->headless = true; break;
      case FLAG_HELP: o->help = true; break;
      case FLAG_VERSION: o->version = true; break;
      case FLAG_NO_RECORDS: o->noRecords = true; break;
      case FLAG_MEETING: o->meeting = true; break;
      case FLAG_RECORDS: o->records = true; break;
      case PATH_SCRIPT: o->scriptPath = value; break;
      case PATH_RECORD: o->recordPath = value; break;
      case PATH_REPLAY: o->replayPath = value; break;
      case PATH_SCREENSHOT: o->screenshotPath = value; break;
      case PATH_DATABASE: o->databasePath = value; break;
      case FLAG_WINDOW: o->window = true; break;
      // This kind and NET_HOST were finished above and never get here; their cases keep the switch
      // complete.
      case FLAG_EDIT: break;
      case NET_HOST: break;
      case NET_JOIN:
        if (!parseJoinAddress(value, o->joinHost, sizeof o->joinHost, &o->netPort)) {
          std::snprintf(error, static_cast<size_t>(size),
                        "tavo: --join takes HOST or HOST:PORT (a port from 1 to 65535)");
          return EXIT_STATUS_USAGE;
        }
        break;
      case PATH_PIECES: o->piecesPath = value; break;
      case PATH_TIMINGS: o->timingsPath = value; break;
      case NUMBER_FPS:
        if (!parseFrameRate(value, &o->framesPerSecond)) {
          std::snprintf(error, static_cast<size_t>(size), "tavo: --fps needs a whole number from %d to %d",
                        FRAME_RATE_MIN, FRAME_RATE_MAX);
          return EXIT_STATUS_USAGE;
        }
        break;
    }
  }
  if (o->scriptPath != nullptr && o->replayPath != nullptr) {
    std::snprintf(error, static_cast<size_t>(size), "tavo: --script and --replay cannot be used together");
    return EXIT_STATUS_USAGE;
  }
  // An empty joinHost means that --join was not given, since parseJoinAddress accepts no empty
  // host.
  const bool network = o->netHost || o->joinHost[0] != '\0';
  if (o->netHost && o->joinHost[0] != '\0') {
    std::snprintf(error, static_cast<size_t>(size), "tavo: --host and --join cannot be used together");
    return EXIT_STATUS_USAGE;
  }
  if (network && (o->replayPath != nullptr || o->edit)) {
    std::snprintf(error, static_cast<size_t>(size), "tavo: --host and --join cannot be used with --replay or --edit");
    return EXIT_STATUS_USAGE;
  }
  // 0 can stand for "no port given" because parsePort refuses it. This serves both --host and a
  // --join without ":PORT".
  if (network && o->netPort == 0) o->netPort = NET_DEFAULT_PORT;
  if (o->window && bringsOwnStreams(*o)) {
    std::snprintf(error, static_cast<size_t>(size),
                  "tavo: --window cannot be used with --headless, --script or --replay");
    return EXIT_STATUS_USAGE;
  }
  return 0;
}

// Also used by the parser itself, to refuse --window together with any of these three.
bool bringsOwnStreams(const FrontEndOptions& o) {
  return o.headless || o.scriptPath != nullptr || o.replayPath != nullptr;
}

// Unlike bringsOwnStreams this leaves --headless out: a headless run without a script or a replay
// still keeps records.
bool keepsRecords(const FrontEndOptions& o) {
  return !o.noRecords && o.scriptPath == nullptr && o.replayPath == nullptr;
}

// The text lives in a static buffer, so the caller frees nothing, and each call writes the same
// buffer again.
const char* frontEndUsage() {
  static char text[4096];
  // The arguments after the text fill its %d places in order: the lowest, highest and default
  // rate, the rate from which slow cars stop in curves (one above the highest), the default again,
  // then the port. A new %d needs its argument at the same place in that row. Text beyond the
  // buffer's size would be cut off, so a longer help text may need a larger buffer.
  std::snprintf(text, sizeof text,
                "Usage: tavo [OPTIONS] [c|h|v]\n"
                "Slot-car race track simulation at scale 1:32.\n"
                "\n"
                "  c, h, v            force the CGA (640x200), Hercules (720x348) or VGA (640x480) screen\n"
                "                     (when it is the only argument besides the options, in any place;\n"
                "                     otherwise VGA is detected)\n"
                "  --database FILE    race the tracks of FILE instead of the shipped TAVO.GB1\n"
                "  --edit [N]         build track N (1 to 9; default: the first one free) in the\n"
                "                     window and save it into your own tracks (--database FILE, else\n"
                "                     tracks.gb1 in your data folder); its screen lists its keys\n"
                "  --pieces FILE      the builder's piece catalogue instead of the shipped pieces.txt\n"
                "  --window           the whole run in the window, the texts too (as when started\n"
                "                     from a desktop menu, without a terminal)\n"
                "  --headless         draw into memory only, no window (tests, scripted runs)\n"
                "  --script FILE      keys and a virtual clock from FILE (see docs/race.md)\n"
                "  --record FILE      record this session's frames and keys into FILE\n"
                "  --replay FILE      play a recorded session back\n"
                "  --fps N            pace the race at N frames per second, %d to %d (default %d).\n"
                "                     A car moves through a curve in whole degrees a frame: from %d\n"
                "                     on, a car at the slow level stops in the curves, at 1 a fast one.\n"
                "                     At %d both lanes are about equally fast at the slow level.\n"
                "  --meeting          B starts a meeting of two heats for two players: after the\n"
                "                     first race the players change lanes (the keys stay with the\n"
                "                     lanes) and race again; the window title says who drives\n"
                "                     which lane, the closing notice adds up both heats\n"
                "  --host [PORT]      race a friend over the network: wait for one to join at PORT\n"
                "                     (default %d); you choose the track and drive the left lane\n"
                "  --join HOST[:PORT] race the friend who hosts at HOST over the network; you drive\n"
                "                     the right lane (I O P) of the host's track. Both screens show\n"
                "                     the same race; the window title shows the round trip\n"
                "  --screenshot FILE  write the screen as a PNG picture when the race ends\n"
                "  --no-records       keep no records of this run (scripted runs and replays keep none)\n"
                "  --records          print the players' records (best lap and 10-lap race per track,\n"
                "                     lane and pace) and end\n"
                "  --timings FILE     write when each phase ended and each race frame began into FILE\n"
                "                     (for scripts/bench.sh)\n"
                "  -h, --help         show this text\n"
                "  --version          show the version\n"
                "\n"
                "Keys: Q W E (left lane) and I O P (right lane): motor off (pressed again:\n"
                "brake), slow, fast;\n"
                "L or R: race against the computer, B: two players (with --meeting: the next heat),\n"
                "Esc: back / quit.\n"
                "The track database TAVO.GB1 is read from the program's own directory, or when\n"
                "installed from ../share/tavo beside it.\n",
                FRAME_RATE_MIN, FRAME_RATE_MAX, DEFAULT_FRAME_RATE, FRAME_RATE_MAX + 1, DEFAULT_FRAME_RATE,
                NET_DEFAULT_PORT);
  return text;
}
