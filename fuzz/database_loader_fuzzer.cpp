// The text database loader on any file content, with the program's section
// limit. A load either returns a well-formed table or ends in the error
// report (status 1); it never reads or writes out of bounds.
#include <fcntl.h>
#include <sanitizer/allocator_interface.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "failure_seam.h"
#include "support/text_database.h"

namespace {

// The loader keeps what it allocates by design (the program ends after one
// load). Over millions of inputs that would grow without bound, so the
// target notes every block allocated during a load and frees it afterwards.
constexpr int MAX_TRACKED = 256;
struct Allocations {
  const volatile void* blocks[MAX_TRACKED];
  int count;
  bool tracking;
  bool overflowed;
};
Allocations allocations;

void onMalloc(const volatile void* block, size_t) {
  if (!allocations.tracking) return;
  if (allocations.count == MAX_TRACKED) {
    allocations.overflowed = true;
    return;
  }
  allocations.blocks[allocations.count++] = block;
}

void onFree(const volatile void* block) {
  if (!allocations.tracking) return;
  for (int i = 0; i < allocations.count; ++i) {
    if (allocations.blocks[i] == block) {
      allocations.blocks[i] = allocations.blocks[--allocations.count];
      return;
    }
  }
}

void freeTracked() {
  allocations.tracking = false;
  for (int i = 0; i < allocations.count; ++i) std::free(const_cast<void*>(allocations.blocks[i]));
  allocations.count = 0;
}

int databaseFd = -1;
char databasePath[64];

void writeDatabase(const uint8_t* data, size_t size) {
  if (ftruncate(databaseFd, 0) != 0) std::abort();
  size_t done = 0;
  while (done < size) {
    ssize_t n = pwrite(databaseFd, data + done, size - done, static_cast<off_t>(done));
    if (n <= 0) std::abort();
    done += static_cast<size_t>(n);
  }
}

// The loader's own descriptor stays open when a load fails (the program
// would end there); this is the descriptor number it will get.
int nextFreeDescriptor() {
  int probe = dup(databaseFd);
  if (probe < 0) std::abort();
  close(probe);
  return probe;
}

void checkTable(TextDatabase table, bool dataHasNul) {
  for (int k = 0; table[k] != nullptr; ++k) {
    if (k >= DATABASE_SECTION_LIMIT) std::abort();  // more sections than the limit allows
    // Each section text is its lines, each followed by LF, then NUL ("@@"
    // gives a section of no lines). A NUL byte in the data would end the C
    // string early, so the ending is only checked for data without one.
    size_t length = std::strlen(table[k]);
    if (!dataHasNul && length > 0 && table[k][length - 1] != '\n') std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  installFailureSeam();
  databaseFd = memfd_create("tavo-database", MFD_CLOEXEC);
  if (databaseFd < 0) std::abort();
  std::snprintf(databasePath, sizeof databasePath, "/proc/self/fd/%d", databaseFd);
  // The read window is allocated by the first load and kept: let that happen
  // here, outside the tracked loads.
  static const uint8_t warmUp[] = "@x\r\n";
  writeDatabase(warmUp, sizeof warmUp - 1);
  TextDatabase warmUpTable = loadTextDatabase(databasePath, DATABASE_SECTION_LIMIT);
  std::free(warmUpTable[0]);
  std::free(warmUpTable);
  if (__sanitizer_install_malloc_and_free_hooks(onMalloc, onFree) == 0) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  writeDatabase(data, size);
  int loaderFd = nextFreeDescriptor();
  TextDatabase volatile table = nullptr;
  allocations.count = 0;
  allocations.tracking = true;
  int status = runThroughSeam([&] { table = loadTextDatabase(databasePath, DATABASE_SECTION_LIMIT); });
  allocations.tracking = false;
  if (status == -1) {
    checkTable(table, std::memchr(data, 0, size) != nullptr);
  } else {
    if (status != 1) std::abort();
    if (fcntl(loaderFd, F_GETFD) != -1) close(loaderFd);
  }
  if (allocations.overflowed) std::abort();
  freeTracked();
  return 0;
}
