// The front end's option parser on any command line (the input's
// NUL-separated pieces are the arguments, the first byte the size of the
// error buffer). It must return 0 or 2, write a terminated message within
// the buffer, and leave the non-option arguments, in their order.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "flow/front_end_options.h"

namespace {

// Every argument that starts with a dash is an option ("-h" too) or refused.
bool isOption(const std::string& arg) { return !arg.empty() && arg[0] == '-'; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  int errorSize = data[0] % 128;
  std::vector<std::string> args(1);
  for (size_t i = 1; i < size; ++i) {
    if (data[i] == 0) {
      args.emplace_back();
    } else {
      args.back().push_back(static_cast<char>(data[i]));
    }
  }
  if (args.size() > 64) return 0;

  // Each argument in a block of its own size, and argv ended by a null
  // entry as the system gives it.
  std::vector<char*> argv;
  for (const std::string& arg : args) {
    char* copy = static_cast<char*>(std::malloc(arg.size() + 1));
    std::memcpy(copy, arg.c_str(), arg.size() + 1);
    argv.push_back(copy);
  }
  std::vector<char*> owned = argv;
  argv.push_back(nullptr);
  int argc = static_cast<int>(args.size());

  char* error = static_cast<char*>(std::malloc(static_cast<size_t>(errorSize) + 1));
  std::memset(error, 'x', static_cast<size_t>(errorSize) + 1);
  FrontEndOptions options;
  int status = parseFrontEndOptions(argc, argv.data(), &options, error, errorSize);
  if (status != 0 && status != 2) std::abort();
  if (error[errorSize] != 'x') std::abort();  // wrote beyond the size it was given
  if (status == 2 && errorSize > 0 && std::memchr(error, '\0', static_cast<size_t>(errorSize)) == nullptr) {
    std::abort();
  }

  if (status == 0) {
    // What remains is argv[0] and the non-options, in their order; an
    // argument can only be missing when it was the value of the option
    // before it ("--script FILE").
    size_t next = 0;
    for (size_t i = 0; i < args.size(); ++i) {
      bool kept = next < static_cast<size_t>(options.argc) && owned[i] == options.argv[next];
      if (kept) {
        if (i > 0 && isOption(args[i])) std::abort();
        ++next;
        continue;
      }
      if (i == 0) std::abort();
      bool mayBeValue = isOption(args[i - 1]) && args[i - 1].find('=') == std::string::npos;
      if (!isOption(args[i]) && !mayBeValue) std::abort();
    }
    if (next != static_cast<size_t>(options.argc)) std::abort();
    if (options.framesPerSecond != 0 &&
        (options.framesPerSecond < FRAME_RATE_MIN || options.framesPerSecond > FRAME_RATE_MAX)) {
      std::abort();
    }
  }

  std::free(error);
  for (char* copy : owned) std::free(copy);
  return 0;
}
